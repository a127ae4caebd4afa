/*
 * Checks CFilter's dB responses against a reference computed here from analog prototype sections.
 * It then pins down spot values, grid snapping, exact flatness and slope-index aliases. Make
 * pushes a Settings record through the setters in a fixed order. ReferenceResponse maps each grid
 * frequency in g_freqTable through a pre-warped bilinear transform and sums the sections' dB
 * levels. GetResponse holds one dB value per grid point.
 */
#include "DataDefine.h"
#include "Filter.h"
#include "TestReset.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;

// The device's constants: evaluation at w = 6.2831852 f / 96000, design at
// w0 = F x 6.544985e-05.
constexpr double EVAL_TWO_PI = 6.2831852;
constexpr double SAMPLE_RATE = 96000;
constexpr double DESIGN_W0_PER_HZ = 6.544985e-05;

class FilterResponseTest : public StartUpTest {};

// Reference: each section is its analog prototype H(s), s normalised to the
// design frequency, taken through the pre-warped bilinear transform, i.e.
// evaluated at s = j tan(w / 2) / tan(w0 / 2). This is a different path from
// the digital coefficients the model evaluates.
using Prototype = std::function<Complex(Complex)>;

// At s = j the magnitude is 1/(2d), the same as LowPass2 with that d.
Prototype HighPass2(double d) { return [d](Complex s) { return s * s / (s * s + 2 * d * s + 1.0); }; }
Prototype LowPass2(double d) { return [d](Complex s) { return 1.0 / (s * s + 2 * d * s + 1.0); }; }
Prototype HighPass1(double d) { return [d](Complex s) { return s / (s + d); }; }
Prototype LowPass1(double d) { return [d](Complex s) { return 1.0 / (1.0 + d * s); }; }
// With q = 0 this is the first-order section 1/(1 + p s), which the Bessel rows use for an odd
// pole.
Prototype BesselPair(double p, double q) { return [p, q](Complex s) { return 1.0 / (q * s * s + p * s + 1.0); }; }

Prototype Peaking(double gainDb, double octaves, double designHz)
{
    // A is the square root of the linear gain: at s = j the section reduces to (j A invQ)/(j
    // invQ/A) = A², so a +6 dB setting peaks at 6 dB.
    const double A = std::pow(10.0, gainDb / 40);
    const double w0 = designHz * DESIGN_W0_PER_HZ;
    // 1/Q of the cookbook's bandwidth form.
    const double invQ = 2 * std::sinh(std::log(2.0) / 2 * octaves * w0 / std::sin(w0));
    return [A, invQ](Complex s) { return (s * s + s * (A * invQ) + 1.0) / (s * s + s * (invQ / A) + 1.0); };
}

double ShelfInvQ(double A, double shelfSlope)
{
    // With shelfSlope 1 the first term vanishes and the result is sqrt(2) at any gain; with 0.5
    // and 0 dB (A = 1) it is sqrt(4) = 2.
    return std::sqrt((A + 1 / A) * (1 / shelfSlope - 1) + 2);
}

Prototype LowShelf(double gainDb, double shelfSlope)
{
    const double A = std::pow(10.0, gainDb / 40);
    const double k = std::sqrt(A) * ShelfInvQ(A, shelfSlope);
    // Tends to A² as s goes to 0 and to 1 as s grows, so the gain sits below the design frequency;
    // HighShelf swaps the two ends.
    return [A, k](Complex s) { return A * (s * s + k * s + A) / (A * s * s + k * s + 1.0); };
}

Prototype HighShelf(double gainDb, double shelfSlope)
{
    const double A = std::pow(10.0, gainDb / 40);
    const double k = std::sqrt(A) * ShelfInvQ(A, shelfSlope);
    return [A, k](Complex s) { return A * (A * s * s + k * s + 1.0) / (s * s + k * s + A); };
}

std::vector<double> ReferenceResponse(double designHz, const std::vector<Prototype>& sections)
{
    // Dividing by tan(w0/2) sends the design frequency to about s = j, where each prototype is
    // normalised.
    const double tanHalfW0 = std::tan(designHz * DESIGN_W0_PER_HZ / 2);
    std::vector<double> db(FREQ_POINTS);
    for (int i = 0; i < FREQ_POINTS; ++i) {
        const double w = EVAL_TWO_PI * g_freqTable[i] / SAMPLE_RATE;
        const Complex s(0, std::tan(w / 2) / tanHalfW0);
        double sum = 0;
        for (const Prototype& h : sections)
            sum += 20 * std::log10(std::abs(h(s)));
        db[i] = sum;
    }
    return db;
}

// Fields follow the brace order of the case tables; the defaults are gain index 200 (0 dB) and
// bandwidth index 60 (0.65 octaves).
struct Settings {
    int type;
    int hz;
    int family = 0;
    int slope = 2;
    int twoSlopes = 0;
    int gainIndex = 200;
    int bandwidthIndex = 60;
};

CFilter Make(const Settings& s)
{
    CFilter f;
    // The type goes first because SetType on a low-pass moves the sent frequency to 20000; the
    // final SetFreq with flag 0 is a load that sets both frequencies. Types below FILTER_HIGH_PASS
    // are EQ bands.
    f.SetType(s.type);
    f.SetEqBand(s.type < FILTER_HIGH_PASS);
    f.SetTwoSlopeMode(s.twoSlopes);
    f.SetFamily(s.family, 0);
    f.SetSlope(s.slope, 0);
    f.SetBandwidthIndex(s.bandwidthIndex);
    f.SetGainIndex(s.gainIndex);
    f.SetFreq(s.hz, 0);
    return f;
}

bool IsFlat(const CFilter& f)
{
    // Exact comparison with 0.0: any ripple, however small, counts as not flat.
    return std::all_of(f.GetResponse().begin(), f.GetResponse().end(), [](double db) { return db == 0.0; });
}

TEST_F(FilterResponseTest, SectionsMatchTheirAnalogPrototypesOverTheWholeGrid)
{
    struct Case {
        const char* what;
        Settings setup;
        double designHz;
        std::vector<Prototype> sections;
    };
    // Gain index 260 is +6 dB, 80 is −12 and 400 is +20; bandwidth index 95 is 1 octave, 0 is 0.05
    // and 295 is 3. Where the model snaps or scales the setting, designHz carries the frequency
    // the reference designs at, such as 62.5 for a set 63 Hz.
    const Case cases[] = {
        {"peaking +6 dB 1 oct 1000 Hz", {FILTER_PEAKING, 1000, 0, 2, 0, 260, 95}, 1000, {Peaking(6, 1.0, 1000)}},
        {"peaking -12 dB 0.05 oct snaps 63 Hz to 62.5", {FILTER_PEAKING, 63, 0, 2, 0, 80, 0}, 62.5,
         {Peaking(-12, 0.05, 62.5)}},
        {"peaking +20 dB 3 oct 15000 Hz", {FILTER_PEAKING, 15000, 0, 2, 0, 400, 295}, 15102,
         {Peaking(20, 3.0, 15102)}},
        {"low shelf 6 dB/oct +6 dB 100 Hz", {FILTER_LOW_SHELF, 100, 0, 0, 0, 260}, 200, {LowShelf(6, 0.5)}},
        {"high shelf 12 dB/oct -9 dB 8000 Hz", {FILTER_HIGH_SHELF, 8000, 0, 1, 0, 110}, 8000 * 0.76923076923,
         {HighShelf(-9, 1.3)}},
        {"Linkwitz-Riley high-pass 24", {FILTER_HIGH_PASS, 1000, 0, 3}, 1000,
         {HighPass2(0.70422535211), HighPass2(0.70422535211)}},
        {"Butterworth high-pass 12", {FILTER_HIGH_PASS, 250, 1, 1}, 250, {HighPass2(0.70422535)}},
        {"Butterworth high-pass 6", {FILTER_HIGH_PASS, 60, 1, 0}, 60, {HighPass1(0.70422535)}},
        {"Linkwitz-Riley low-pass 18", {FILTER_LOW_PASS, 2000, 0, 2}, 2000, {LowPass1(1.0), LowPass2(0.70422535211)}},
        {"Linkwitz-Riley low-pass 42", {FILTER_LOW_PASS, 700, 0, 6}, 700,
         {LowPass1(1.0), LowPass2(0.453134315), LowPass2(0.92592592593), LowPass2(0.453134315)}},
        {"Butterworth low-pass 48", {FILTER_LOW_PASS, 5000, 1, 7}, 5000,
         {LowPass2(0.98039216), LowPass2(0.83333333), LowPass2(0.55555556), LowPass2(0.1953125)}},
        {"Linkwitz-Riley high-pass, two-slope index 1 is 24", {FILTER_HIGH_PASS, 120, 0, 1, 1}, 120,
         {HighPass1(1.0), HighPass2(0.70422535211)}},
        {"Bessel high-pass index 4 computes the seven-pole row", {FILTER_HIGH_PASS, 100, 2, 4}, 100 / 1.5554981442,
         {HighPass1(0.5937), HighPass2(0.943396226415), HighPass2(0.757575757576), HighPass2(0.4424778761)}},
        {"Bessel high-pass index 7 computes the six-pole row", {FILTER_HIGH_PASS, 300, 2, 7}, 300 / 1.5554981442,
         {HighPass2(0.980392156), HighPass2(0.819672131), HighPass2(0.490196)}},
        {"Bessel high-pass 12", {FILTER_HIGH_PASS, 90, 2, 1}, 90 / 1.2683112435, {HighPass2(0.70422535)}},
        {"Bessel low-pass 6 is the common first-order row", {FILTER_LOW_PASS, 4000, 2, 0}, 4000, {LowPass1(1.0)}},
        {"Bessel low-pass 12", {FILTER_LOW_PASS, 800, 2, 1}, 800 / 1.3616541287, {BesselPair(1.0, 0.3333333333)}},
        {"Bessel low-pass 18", {FILTER_LOW_PASS, 3000, 2, 2}, 3000 / 1.75567236868,
         {BesselPair(0.5693712514, 0.154812441), BesselPair(0.430628846, 0)}},
        {"Bessel low-pass index 5 computes row 6", {FILTER_LOW_PASS, 3000, 2, 5}, 3000,
         {BesselPair(0.5937, 0), BesselPair(1.0944, 0.3395), BesselPair(0.8304, 0.3011), BesselPair(0.4332, 0.2381)}},
        {"Bessel low-pass index 4 computes row 7", {FILTER_LOW_PASS, 10000, 2, 4}, 10000 / 3.17961723751,
         {BesselPair(0.117235677, 0.02064747), BesselPair(0.226516664, 0.0259273886),
          BesselPair(0.3067559, 0.0294683265), BesselPair(0.3494916166, 0.031272257)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CFilter f = Make(c.setup);
        const std::vector<double> want = ReferenceResponse(c.designHz, c.sections);
        // Finds the grid point with the largest error and asserts only there, so one message names
        // the worst index, and passing there means every point passes.
        int worst = 0;
        for (int i = 1; i < FREQ_POINTS; ++i)
            if (std::abs(f.GetResponse()[i] - want[i]) > std::abs(f.GetResponse()[worst] - want[worst]))
                worst = i;
        EXPECT_NEAR(f.GetResponse()[worst], want[worst], 1e-6) << "worst at grid index " << worst;
    }
}

TEST_F(FilterResponseTest, SpotValuesAtTheCentreAndTheCutoff)
{
    const CFilter peak = Make({FILTER_PEAKING, 1000, 0, 2, 0, 260, 95});
    const auto& r = peak.GetResponse();
    // Grid index 136 holds the 1000 Hz centre: the peak reaches 6 dB there and no point lies
    // higher.
    EXPECT_NEAR(r[136], 6.0, 1e-3);
    EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(), 136);

    struct Case {
        const char* what;
        Settings setup;
        double db;
    };
    // At that same cutoff point Linkwitz-Riley filters sit near −6 dB and Butterworth near −3 dB,
    // within 0.1 dB.
    const Case cases[] = {
        {"Linkwitz-Riley high-pass 24", {FILTER_HIGH_PASS, 1000, 0, 3}, -6.0},
        {"Linkwitz-Riley low-pass 24", {FILTER_LOW_PASS, 1000, 0, 3}, -6.0},
        {"Linkwitz-Riley high-pass 12", {FILTER_HIGH_PASS, 1000, 0, 1}, -6.0},
        {"Butterworth high-pass 12", {FILTER_HIGH_PASS, 1000, 1, 1}, -3.0},
        {"Butterworth low-pass 12", {FILTER_LOW_PASS, 1000, 1, 1}, -3.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Make(c.setup).GetResponse()[136], c.db, 0.1) << c.what;
}

TEST_F(FilterResponseTest, PeakingCentreSnapsToTheGrid)
{
    // 1010 Hz and 1000 Hz give identical responses, so the peaking centre comes from the grid
    // rather than the exact setting.
    EXPECT_EQ(Make({FILTER_PEAKING, 1010, 0, 2, 0, 260, 95}).GetResponse(),
              Make({FILTER_PEAKING, 1000, 0, 2, 0, 260, 95}).GetResponse());
}

TEST_F(FilterResponseTest, FlatCasesAreExactlyZeroEverywhere)
{
    struct Case {
        const char* what;
        std::function<void(CFilter&)> setup;
    };
    // Gain index 300 is +10 dB, so bypass alone must flatten those bands. Types 3 and 4 are
    // high-pass and low-pass, and slope index 8 is off. At 20 or 20000 Hz even slope index 7 gives
    // exactly zero.
    const Case cases[] = {
        {"bypassed peaking", [](CFilter& f) { f.SetGainIndex(300); f.SetBypass(1); }},
        {"peaking under bypass-all", [](CFilter& f) { f.SetGainIndex(300); f.SetTempBypass(1); }},
        {"bypassed shelf", [](CFilter& f) { f.SetLowShelf(0); f.SetGainIndex(300); f.SetBypass(1); }},
        {"shelf at 0 dB not bypassed",
         [](CFilter& f) { f.SetHighShelf(1); f.SetGainIndex(300); f.SetGain(0.0); }},
        {"high-pass at 20 Hz", [](CFilter& f) { f.SetType(3); f.SetSlope(7, 0); f.SetFreq(20, 0); }},
        {"low-pass at 20000 Hz", [](CFilter& f) { f.SetType(4); f.SetSlope(7, 0); f.SetFreq(20000, 0); }},
        {"high-pass slope off", [](CFilter& f) { f.SetType(3); f.SetFreq(1000, 0); f.SetSlope(8, 0); }},
        {"low-pass slope off", [](CFilter& f) { f.SetType(4); f.SetFreq(1000, 0); f.SetSlope(8, 0); }},
        {"crossover ignores bypass", [](CFilter& f) { f.SetType(3); f.SetFreq(20, 0); f.SetBypass(0); }},
    };
    for (const Case& c : cases) {
        CFilter f;
        c.setup(f);
        EXPECT_TRUE(IsFlat(f)) << c.what;
    }
    // A real 1000 Hz high-pass stays shaped with bypass set, unlike the peaking and shelf cases.
    CFilter crossover;
    crossover.SetType(FILTER_HIGH_PASS);
    crossover.SetFreq(1000, 0);
    crossover.SetBypass(1);
    EXPECT_FALSE(IsFlat(crossover)) << "a crossover filter ignores the bypass flags";
}

TEST_F(FilterResponseTest, TwoSlopeIndices1And2BothCompute24dBPerOctave)
{
    for (int type : {FILTER_HIGH_PASS, FILTER_LOW_PASS}) {
        for (int family : {0, 1, 2}) {
            // In two-slope mode, slope indices 1 and 2 give equal responses for every family and
            // both crossover types.
            EXPECT_EQ(Make({type, 500, family, 1, 1}).GetResponse(), Make({type, 500, family, 2, 1}).GetResponse())
                << "type " << type << " family " << family;
        }
    }
}

TEST_F(FilterResponseTest, BesselHighPassSlopes4And6SwapOutsideTwoSlopeMode)
{
    // Bessel high-pass index 4 outside two-slope mode matches index 6 inside it, and the reverse.
    EXPECT_EQ(Make({FILTER_HIGH_PASS, 200, 2, 4}).GetResponse(), Make({FILTER_HIGH_PASS, 200, 2, 6, 1}).GetResponse());
    EXPECT_EQ(Make({FILTER_HIGH_PASS, 200, 2, 6}).GetResponse(), Make({FILTER_HIGH_PASS, 200, 2, 4, 1}).GetResponse());
}

// Every reachable setting gives finite levels, so the plot conversion never
// sees infinity or NaN, and the curve follows the response in pixels.
TEST_F(FilterResponseTest, EveryCrossoverSettingGivesFiniteLevelsAndMatchingCurve)
{
    // 21 and 19999 Hz sit just inside the 20 and 20000 Hz ends that flatten the response. ASSERT
    // stops at the first failing point instead of repeating the failure across the loop.
    for (int type : {FILTER_HIGH_PASS, FILTER_LOW_PASS}) {
        for (int family = 0; family <= FILTER_FAMILY_MAX; ++family) {
            for (int slope = 0; slope <= FILTER_SLOPE_MAX; ++slope) {
                for (int twoSlopes : {0, 1}) {
                    for (int hz : {21, 1000, 19999}) {
                        CFilter f = Make({type, hz, family, slope, twoSlopes});
                        f.SetPlotSize({40, 10, 640, 250});
                        for (int i = 0; i < FREQ_POINTS; ++i) {
                            const double db = f.GetResponse()[i];
                            ASSERT_TRUE(std::isfinite(db));
                            // The plot spans y = 10 to 250, so the height is 240 and each y is
                            // shifted by the top edge 10; curve point i + 1 carries response point
                            // i.
                            ASSERT_EQ(f.GetCurve()[i + 1].y, DbToY(db, 240) + 10);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(FilterResponseTest, ShelfSlopeBeyond12dBIsDrawnAsThe12dBShelf)
{
    // Gain index 280 is +8 dB; shelf slope index 5, as it can arrive from the device, draws the
    // same as index 1, the 12 dB/oct shelf.
    CFilter steep = Make({FILTER_LOW_SHELF, 300, 0, 1, 0, 280});
    CFilter fromDevice = Make({FILTER_LOW_SHELF, 300, 0, 5, 0, 280});
    EXPECT_EQ(steep.GetResponse(), fromDevice.GetResponse());
}

} // namespace
