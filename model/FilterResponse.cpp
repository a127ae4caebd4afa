// The band's magnitude response at the 241 grid frequencies: peaking bands and
// shelves as one second-order section (the Audio EQ Cookbook biquads), high-
// and low-pass filters as cascades of up to four sections taken from the
// device's section tables by family and slope. The device runs at 96 kHz.
#include "Filter.h"

#include <array>
#include <cmath>

namespace {

// Evaluation frequency of a grid point: w = 2 pi f / 96000, with the device's
// rounded 2 pi.
constexpr double EVAL_TWO_PI = 6.2831852;
constexpr double SAMPLE_RATE = 96000.0;
// Design frequency: w0 = F x this (the device's own constant, which differs
// slightly from EVAL_TWO_PI / SAMPLE_RATE).
constexpr double DESIGN_W0_PER_HZ = 6.544985e-05;
constexpr double HALF_LN2 = 0.34657359;
// Guard for a vanishing leading denominator coefficient.
constexpr double A0_GUARD = 1e-10;
// A section's power ratio is held within +-300 dB so that a zero magnitude or
// a zero denominator still gives a finite level for the plot.
constexpr double MIN_POWER_RATIO = 1e-30;
constexpr double MAX_POWER_RATIO = 1e30;

constexpr int SECTION_SLOTS = 4;
constexpr int ROW_COUNT = 8;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};
using Cascade = std::array<Biquad, SECTION_SLOTS>;   // unused slots stay unity

// cos and sin of every grid point's evaluation frequency.
struct GridTrig {
    std::array<double, FREQ_POINTS> cosw;
    std::array<double, FREQ_POINTS> sinw;
};

const GridTrig& Trig()
{
    static const GridTrig trig = [] {
        GridTrig t{};
        for (int i = 0; i < FREQ_POINTS; ++i) {
            const double w = EVAL_TWO_PI * g_freqTable[i] / SAMPLE_RATE;
            t.cosw[i] = std::cos(w);
            t.sinw[i] = std::sin(w);
        }
        return t;
    }();
    return trig;
}

// --- Section tables ------------------------------------------------------------

// Damping values d0..d3 of one row (0 = unity slot) and the divisor of the
// design frequency (1 where the row has none).
struct DampingRow {
    std::array<double, SECTION_SLOTS> d;
    double divisor;
};

constexpr DampingRow kLinkwitzRileyRows[ROW_COUNT] = {
    {{1.0}, 1.0},
    {{1.0}, 1.0},
    {{1.0, 0.70422535211}, 1.0},
    {{0.70422535211, 0.70422535211}, 1.0},
    {{1.0, 0.62, 0.62}, 1.0},
    {{1.0, 0.5, 0.5}, 1.0},
    {{1.0, 0.453134315, 0.92592592593, 0.453134315}, 1.0},
    {{0.92592592593, 0.373134315, 0.92592592593, 0.373134315}, 1.0},
};

constexpr DampingRow kButterworthHighPassRows[ROW_COUNT] = {
    {{0.70422535}, 1.0},
    {{0.70422535}, 1.0},
    {{1.0, 0.5}, 1.0},
    {{0.92592593, 0.38167939}, 1.0},
    {{1.0, 0.8064616129, 0.3086417953}, 1.0},
    {{0.96153846, 0.70422535211, 0.2590673575}, 1.0},
    {{1.0, 0.90909090909, 0.625, 0.2222222222}, 1.0},
    {{0.98039126, 0.83333333, 0.55555556, 0.1953125}, 1.0},
};

constexpr DampingRow kButterworthLowPassRows[ROW_COUNT] = {
    {{1.0}, 1.0},
    {{0.70422535}, 1.0},
    {{1.0, 0.5}, 1.0},
    {{0.92592593, 0.38167939}, 1.0},
    {{1.0, 0.8064616129, 0.3086417953}, 1.0},
    {{0.96153846, 0.70422535211, 0.2590673575}, 1.0},
    {{1.0, 0.90909090909, 0.625, 0.2222222222}, 1.0},
    {{0.98039216, 0.83333333, 0.55555556, 0.1953125}, 1.0},
};

constexpr DampingRow kBesselHighPassRows[ROW_COUNT] = {
    {{0.70422535}, 1.2683112435},
    {{0.70422535}, 1.2683112435},
    {{0.756, 0.72463768}, 1.2854981442},
    {{0.96153846, 0.61728395}, 1.5006420029},
    {{0.6656, 0.8928571428, 0.54347826}, 1.3854981442},
    {{0.980392156, 0.819672131, 0.490196}, 1.5554981442},
    {{0.5937, 0.943396226415, 0.757575757576, 0.4424778761}, 1.5554981442},
    {{0.98039216, 0.89285714, 0.70422535, 0.40650406}, 1.679120141},
};

// Bessel low-pass: analog sections 1 / (q s^2 + p s + 1), p = 0 a unity slot.
// Row 0 is not used: the 6 dB/oct Bessel low-pass is the common first-order row.
struct BesselPairRow {
    std::array<double, SECTION_SLOTS> p;
    std::array<double, SECTION_SLOTS> q;
    double divisor;
};

constexpr BesselPairRow kBesselLowPassRows[ROW_COUNT] = {
    {{}, {}, 1.0},
    {{1.0}, {0.3333333333}, 1.3616541287},
    {{0.5693712514, 0.430628846}, {0.154812441, 0}, 1.75567236868},
    {{0.369, 0.6278294896}, {0.087858766, 0.109408}, 2.1139176749},
    {{0.6656, 1.1402, 0.6216}, {0, 0.4128, 0.3245}, 1.0},
    {{1.2217, 0.9686, 0.5131}, {0.3887, 0.3505, 0.2756}, 1.0},
    {{0.5937, 1.0944, 0.8304, 0.4332}, {0, 0.3395, 0.3011, 0.2381}, 1.0},
    {{0.117235677, 0.226516664, 0.3067559, 0.3494916166},
     {0.02064747, 0.0259273886, 0.0294683265, 0.031272257}, 3.17961723751},
};

// Bessel rows are reordered against the slope index.
constexpr int kBesselHighPassRowOf[ROW_COUNT] = {0, 1, 2, 3, 6, 7, 4, 5};
constexpr int kBesselLowPassRowOf[ROW_COUNT] = {0, 1, 2, 3, 7, 6, 4, 5};

// Rows whose slot 0 is a first-order section (odd orders).
constexpr bool kFirstOrderSlot0[ROW_COUNT] = {true, false, true, false, true, false, true, false};

// Shelf design: the corner factor on the set frequency and the shelf slope S,
// by type (low, high) and slope index (6, 12 dB/oct).
struct ShelfDesign {
    double factor;
    double s;
};

constexpr ShelfDesign kShelfDesigns[2][2] = {
    {{2.0, 0.5}, {1.2727272727, 1.3}},
    {{0.4545454546, 0.5}, {0.76923076923, 1.3}},
};

// --- Sections --------------------------------------------------------------------

double GuardA0(double a0)
{
    return a0 == 0.0 ? A0_GUARD : a0;
}

Biquad PeakingSection(double freqHz, double gainDb, double octaves)
{
    const double A = std::pow(10.0, gainDb / 40);
    const double w0 = freqHz * DESIGN_W0_PER_HZ;
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    const double alpha = sn * std::sinh(HALF_LN2 * octaves * w0 / sn);
    return {1 + alpha * A, -2 * cs, 1 - alpha * A, 1 + alpha / A, -2 * cs, 1 - alpha / A};
}

Biquad LowShelfSection(double freqHz, double gainDb, double shelfSlope)
{
    const double A = std::pow(10.0, gainDb / 40);
    const double w0 = freqHz * DESIGN_W0_PER_HZ;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / shelfSlope - 1) + 2);
    const double r = 2 * std::sqrt(A) * alpha;
    return {A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c),
            A * ((A + 1) - (A - 1) * c - r), (A + 1) + (A - 1) * c + r,
            -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - r};
}

Biquad HighShelfSection(double freqHz, double gainDb, double shelfSlope)
{
    const double A = std::pow(10.0, gainDb / 40);
    const double w0 = freqHz * DESIGN_W0_PER_HZ;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / shelfSlope - 1) + 2);
    const double r = 2 * std::sqrt(A) * alpha;
    return {A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c),
            A * ((A + 1) + (A - 1) * c - r), (A + 1) - (A - 1) * c + r,
            2 * ((A - 1) - (A + 1) * c),     (A + 1) - (A - 1) * c - r};
}

// Second-order section from a damping value (alpha = sin(w0) x d).
Biquad DampedHighPassSection(double c, double s, double d)
{
    const double alpha = s * d;
    return {(1 + c) / 2, -(1 + c), (1 + c) / 2, GuardA0(1 + alpha), -2 * c, 1 - alpha};
}

Biquad DampedLowPassSection(double c, double s, double d)
{
    const double alpha = s * d;
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, GuardA0(1 + alpha), -2 * c, 1 - alpha};
}

// First-order sections by the bilinear transform, t = tan(w0 / 2).
Biquad FirstOrderHighPassSection(double t, double d)
{
    return {1, -1, 0, GuardA0(d * t + 1), d * t - 1, 0};
}

Biquad FirstOrderLowPassSection(double t, double d)
{
    return {t, t, 0, GuardA0(t + d), t - d, 0};
}

// 1 / (q s^2 + p s + 1) by the bilinear transform, K = tan(w0 / 2).
Biquad BesselLowPassSection(double K, double p, double q)
{
    const double K2 = K * K;
    return {K2, 2 * K2, K2, K2 + p * K + q, 2 * K2 - 2 * q, K2 - p * K + q};
}

struct DesignAngles {
    double c, s, t;
};

DesignAngles AnglesOf(double freqHz)
{
    const double w0 = freqHz * DESIGN_W0_PER_HZ;
    return {std::cos(w0), std::sin(w0), std::tan(w0 / 2)};
}

Cascade DampingCascade(const DampingRow& row, int rowNumber, double freqHz, bool highPass)
{
    const DesignAngles a = AnglesOf(freqHz / row.divisor);
    Cascade cascade{};
    for (int j = 0; j < SECTION_SLOTS; ++j) {
        if (row.d[j] == 0.0)
            continue;
        cascade[j] = highPass ? DampedHighPassSection(a.c, a.s, row.d[j])
                              : DampedLowPassSection(a.c, a.s, row.d[j]);
    }
    if (kFirstOrderSlot0[rowNumber])
        cascade[0] = highPass ? FirstOrderHighPassSection(a.t, row.d[0])
                              : FirstOrderLowPassSection(a.t, row.d[0]);
    return cascade;
}

Cascade BesselLowPassCascade(const BesselPairRow& row, double freqHz)
{
    const double K = AnglesOf(freqHz / row.divisor).t;
    Cascade cascade{};
    for (int j = 0; j < SECTION_SLOTS; ++j) {
        if (row.p[j] != 0.0)
            cascade[j] = BesselLowPassSection(K, row.p[j], row.q[j]);
    }
    return cascade;
}

// --- Evaluation ------------------------------------------------------------------

bool IsUnity(const Biquad& s)
{
    return s.b0 == s.a0 && s.b1 == 0 && s.b2 == 0 && s.a1 == 0 && s.a2 == 0;
}

// A section divided through by a0.
Biquad Normalised(const Biquad& s)
{
    return {s.b0 / s.a0, s.b1 / s.a0, s.b2 / s.a0, 1.0, s.a1 / s.a0, s.a2 / s.a0};
}

// |H(e^jw)|^2 of a normalised section at one grid point, held within the
// plot's range.
double PowerRatio(const Biquad& s, double cosw, double sinw)
{
    const double nr = (s.b0 + s.b2) * cosw + s.b1, ni = (s.b0 - s.b2) * sinw;
    const double dr = (1 + s.a2) * cosw + s.a1, di = (1 - s.a2) * sinw;
    const double ratio = (nr * nr + ni * ni) / (dr * dr + di * di);
    if (!(ratio >= MIN_POWER_RATIO))   // also catches 0 / 0
        return MIN_POWER_RATIO;
    return ratio > MAX_POWER_RATIO ? MAX_POWER_RATIO : ratio;
}

// The cascade's level in dB at every grid point: the sum of its sections'.
void EvaluateCascade(const Cascade& cascade, std::array<double, FREQ_POINTS>& out)
{
    Biquad live[SECTION_SLOTS];
    int count = 0;
    for (const Biquad& s : cascade) {
        if (!IsUnity(s))
            live[count++] = Normalised(s);
    }
    const GridTrig& trig = Trig();
    for (int i = 0; i < FREQ_POINTS; ++i) {
        double power = 1.0;
        for (int j = 0; j < count; ++j)
            power *= PowerRatio(live[j], trig.cosw[i], trig.sinw[i]);
        out[i] = 10 * std::log10(power);
    }
}

int CrossoverRow(int slope, bool twoSlopes)
{
    // Two-slope mode offers 12 and 24 dB/oct: both indices 1 and 2 are 24.
    const int row = twoSlopes && slope == 1 ? 2 : slope;
    return row < 0 ? 0 : (row >= ROW_COUNT ? ROW_COUNT - 1 : row);
}

} // namespace

void CFilter::UpdateResponse()
{
    switch (m_nType) {
    case FILTER_PEAKING:
    case FILTER_LOW_SHELF:
    case FILTER_HIGH_SHELF:
        if (m_bTempBypass || m_bBypass)
            m_dResponse.fill(0.0);
        else if (m_nType == FILTER_PEAKING)
            CalcPeaking();
        else
            CalcShelf();
        break;
    case FILTER_HIGH_PASS:
        if (m_nFreq == FILTER_MIN_FREQ || m_nSlope == FILTER_SLOPE_OFF)
            m_dResponse.fill(0.0);
        else
            CalcHighPass();
        break;
    case FILTER_LOW_PASS:
        if (m_nFreq == FILTER_MAX_FREQ || m_nSlope == FILTER_SLOPE_OFF)
            m_dResponse.fill(0.0);
        else
            CalcLowPass();
        break;
    default:
        break;
    }
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_ptCurve[i + 1].y = DbToY(m_dResponse[i], m_nPlotHeight) + PLOT_TOP;
}

void CFilter::CalcPeaking()
{
    // The centre snaps to the grid, so a peak lands on a plotted point.
    const double centre = g_freqTable[FreqToGridIndex(m_nFreq)];
    EvaluateCascade({PeakingSection(centre, m_dGain, m_dBandwidth)}, m_dResponse);
}

void CFilter::CalcShelf()
{
    if (m_dGain == 0.0) {
        m_dResponse.fill(0.0);
        return;
    }
    // Slope indices beyond 12 dB/oct can only come from the device; they are
    // drawn as the steepest shelf.
    const int slope = m_nSlope <= 0 ? 0 : 1;
    const bool low = m_nType == FILTER_LOW_SHELF;
    const ShelfDesign& design = kShelfDesigns[low ? 0 : 1][slope];
    const double corner = m_nFreq * design.factor;
    EvaluateCascade({low ? LowShelfSection(corner, m_dGain, design.s)
                         : HighShelfSection(corner, m_dGain, design.s)},
                    m_dResponse);
}

void CFilter::CalcHighPass()
{
    int row = CrossoverRow(m_nSlope, m_bTwoSlopes);
    const DampingRow* table = kLinkwitzRileyRows;
    if (m_nFamily == FAMILY_BUTTERWORTH) {
        table = kButterworthHighPassRows;
    } else if (m_nFamily == FAMILY_BESSEL) {
        table = kBesselHighPassRows;
        if (!m_bTwoSlopes)
            row = kBesselHighPassRowOf[row];
    }
    EvaluateCascade(DampingCascade(table[row], row, m_nFreq, true), m_dResponse);
}

void CFilter::CalcLowPass()
{
    int row = CrossoverRow(m_nSlope, m_bTwoSlopes);
    if (m_nFamily == FAMILY_BESSEL) {
        row = kBesselLowPassRowOf[row];
        if (row != 0) {
            EvaluateCascade(BesselLowPassCascade(kBesselLowPassRows[row], m_nFreq), m_dResponse);
            return;
        }
    }
    const DampingRow* table = m_nFamily == FAMILY_BUTTERWORTH ? kButterworthLowPassRows
                                                               : kLinkwitzRileyRows;
    EvaluateCascade(DampingCascade(table[row], row, m_nFreq, false), m_dResponse);
}
