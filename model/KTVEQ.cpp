#include "KTVEQ.h"

#include "Archive.h"
#include "ByteOrder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Gain word of a band slot = gain index + 400 (600 is 0 dB).
constexpr int GAIN_WORD_OFFSET = GAIN_WORD_0DB - GAIN_INDEX_0DB;

// A summed curve is drawn within +-12 dB; anything this far off the plot only
// has to stay an int after the pixel conversion.
constexpr double SUM_LIMIT_DB = 1000.0;

double PlotSafeDb(double db)
{
    if (std::isnan(db))
        return -SUM_LIMIT_DB;
    return std::clamp(db, -SUM_LIMIT_DB, SUM_LIMIT_DB);
}

int16_t ReadS16LE(const uint8_t* p) { return static_cast<int16_t>(ReadU16LE(p)); }

// One half of a crossover item: u16 sent frequency, family, slope.
void PackFilterHalf(const CFilter& f, uint8_t* half)
{
    WriteU16LE(half, static_cast<uint16_t>(f.GetSentFreq()));
    half[2] = f.GetFamilyByte();
    half[3] = f.GetSlopeByte();
}

// The filter's setters hold device values within their tables.
void UnpackFilterHalf(CFilter& f, const uint8_t* half)
{
    f.SetFreq(ReadU16LE(half), 0);
    f.SetFamily(half[2], 0);
    f.SetSlope(half[3], 0);
    f.StepSentFreq(0);
}

} // namespace

// How a builder sets up its two crossover filters; -1 leaves a field at the
// filter's default.
struct CKTVEQ::CrossoverSetup {
    int slope;
    int family;
    int fromUser;
    int twoSlopes;
    bool eqBandAfterShape;   // the inputs flag the filter after its slope and family, the rest before
};

CFilter& CKTVEQ::GetAt(int index)
{
    assert(index >= 0 && index < GetCount());
    return m_filters[static_cast<size_t>(index)];
}

const CFilter& CKTVEQ::GetAt(int index) const
{
    assert(index >= 0 && index < GetCount());
    return m_filters[static_cast<size_t>(index)];
}

CFilter& CKTVEQ::GetHpf()
{
    CFilter& f = GetAt(GetCount() - 2);
    assert(f.GetType() == FILTER_HIGH_PASS);
    return f;
}

CFilter& CKTVEQ::GetLpf()
{
    CFilter& f = GetAt(GetCount() - 1);
    assert(f.GetType() == FILTER_LOW_PASS);
    return f;
}

// --- Builders -------------------------------------------------------------------

CFilter& CKTVEQ::AppendFilter()
{
    return m_filters.emplace_back();
}

void CKTVEQ::AppendCrossover(int type, int hz, int slot, const CrossoverSetup& setup, int handleMode)
{
    CFilter& f = AppendFilter();
    f.SetType(type);
    if (!setup.eqBandAfterShape)
        f.SetEqBand(0);
    if (setup.slope >= 0)
        f.SetSlope(setup.slope, setup.fromUser);
    if (setup.family >= 0)
        f.SetFamily(setup.family, setup.fromUser);
    if (setup.eqBandAfterShape)
        f.SetEqBand(0);
    f.SetFreq(hz, setup.fromUser);
    f.SetBandNumber(slot);
    if (setup.twoSlopes)
        f.SetTwoSlopeMode(1);
    if (handleMode >= 0)
        f.SetHandleMode(handleMode);
}

void CKTVEQ::AppendCrossovers(int slot, int hpHz, int lpHz, const CrossoverSetup& setup, int hpMode, int lpMode)
{
    AppendCrossover(FILTER_HIGH_PASS, hpHz, slot, setup, hpMode);
    AppendCrossover(FILTER_LOW_PASS, lpHz, slot, setup, lpMode);
}

namespace {

constexpr int NO_HANDLE_MODE = -1;
constexpr int EFFECT_HANDLE_MODE = 8;
constexpr int OUTPUT_LP_HANDLE_MODE = 12;

} // namespace

int CKTVEQ::RebuildBands(int lastBand, int tableSize, int (*freqOf)(int), void (*shape)(CFilter&, int, int))
{
    // A last band beyond its frequency table is held at the table's end.
    const int last = std::clamp(lastBand, 0, tableSize - 1);
    m_filters.clear();
    m_filters.reserve(static_cast<size_t>(last) + 3);
    for (int i = 0; i <= last; ++i) {
        CFilter& f = AppendFilter();
        f.SetFreq(freqOf(i), 1);
        if (shape)
            shape(f, i, last);
        f.SetBandNumber(i);
    }
    return last;
}

void CKTVEQ::BuildMicEq(int lastBand, int slot, int lpHz)
{
    // The outer bands are 6 dB/oct shelves; with a single band the high shelf wins.
    RebuildBands(lastBand, AXIS_FREQ_COUNT, [](int i) { return g_axisFreq[i]; }, [](CFilter& f, int band, int last) {
        const int shelves[][2] = {{0, FILTER_LOW_SHELF}, {last, FILTER_HIGH_SHELF}};
        for (const auto& [shelf, type] : shelves) {
            if (band == shelf) {
                f.SetSlope(0, 1);
                f.SetType(type);
            }
        }
    });
    AppendCrossovers(slot, FILTER_MIN_FREQ, lpHz, {0, FAMILY_BESSEL, 1, 1, true}, NO_HANDLE_MODE, NO_HANDLE_MODE);
}

void CKTVEQ::BuildMusicEq(int lastBand, int slot, int lpHz)
{
    // The lower bands spread over the whole range, the rest sit on third octaves.
    RebuildBands(lastBand, ISO_BAND_COUNT,
                 [](int i) { return i < AXIS_FREQ_COUNT ? g_axisFreq[i] : g_isoBandFreq[i]; });
    AppendCrossovers(slot, FILTER_MIN_FREQ, lpHz, {0, FAMILY_BESSEL, 1, 1, true}, NO_HANDLE_MODE, NO_HANDLE_MODE);
}

void CKTVEQ::BuildEffectEq(int lastBand, int slot, int lpHz)
{
    RebuildBands(lastBand, EFFECT_BAND_COUNT, [](int i) { return g_effectBandFreq[i]; });
    // The slope stays at the filter's default.
    AppendCrossovers(slot, FILTER_MIN_FREQ, lpHz, {-1, FAMILY_BESSEL, 1, 1, false}, EFFECT_HANDLE_MODE,
                     EFFECT_HANDLE_MODE);
}

void CKTVEQ::BuildOutputEq(int lastBand, int slot, int hpMode, int hpHz, int lpHz)
{
    RebuildBands(lastBand, ISO_BAND_COUNT, [](int i) { return g_isoBandFreq[i]; });
    // Family and slope stay at the filter's defaults (Linkwitz-Riley, slope index 2).
    AppendCrossovers(slot, hpHz, lpHz, {-1, -1, 0, 0, false}, hpMode, OUTPUT_LP_HANDLE_MODE);
}

// --- Curves -------------------------------------------------------------------------

int CKTVEQ::AllBypassed(int count) const
{
    for (int i = 0; i < count; ++i)
        if (GetAt(i).GetBypass() == 0)
            return 0;
    return 1;
}

void CKTVEQ::SetPlotRect(const PlotRect& rect)
{
    m_nPlotHeight = rect.Height();
    m_nPlotWidth = rect.Width();
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curve[i] = {PLOT_LEFT + FreqToX(g_freqTable[i], m_nPlotWidth), m_nPlotHeight / 2};
    for (CFilter& f : m_filters)
        f.SetPlotSize(rect);
}

namespace {

// The sum of every filter's response at each grid point.
std::array<double, FREQ_POINTS> SumResponses(const std::vector<CFilter>& filters)
{
    std::array<double, FREQ_POINTS> sum{};
    for (const CFilter& f : filters) {
        const auto& r = f.GetResponse();
        for (int i = 0; i < FREQ_POINTS; ++i)
            sum[i] += r[i];
    }
    for (double& s : sum)
        s = PlotSafeDb(s);
    return sum;
}

} // namespace

void CKTVEQ::SumCurve()
{
    const auto sum = SumResponses(m_filters);
    for (int i = 0; i < FREQ_POINTS; ++i) {
        m_curve[i].y = DbToY(sum[i], m_nPlotHeight) + PLOT_TOP;
        m_curveF[i].y = static_cast<float>(DbToYExact(sum[i], m_nPlotHeight) + PLOT_TOP);
    }
}

void CKTVEQ::SumCurveFloat()
{
    const auto sum = SumResponses(m_filters);
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curveF[i].y = static_cast<float>(DbToYExact(sum[i], m_nPlotHeight) + PLOT_TOP);
}

void CKTVEQ::SumCurveInt()
{
    const auto sum = SumResponses(m_filters);
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curve[i].y = DbToY(sum[i], m_nPlotHeight) + PLOT_TOP;
}

void CKTVEQ::BandCurve(int index)
{
    const auto& r = GetAt(index).GetResponse();
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curve[i].y = DbToY(PlotSafeDb(r[i]), m_nPlotHeight) + PLOT_TOP;
}

// --- Copies and the archive ----------------------------------------------------------

void CKTVEQ::CopyFrom(const CKTVEQ& source)
{
    const int n = std::min(GetCount(), source.GetCount());
    for (int i = 0; i < n; ++i)
        GetAt(i).CopyFrom(source.GetAt(i));
}

bool CKTVEQ::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (CFilter& f : m_filters)
            f.Serialize(ar);
        return true;
    }
    // Check the whole record before any filter changes.
    const size_t need = m_filters.size() * FILTER_ARCHIVE_SIZE;
    if (ar.IsFailed() || ar.Remaining() < need) {
        // Read past the end so the archive itself reports the failure.
        std::vector<uint8_t> rest(ar.Remaining() + 1);
        ar.Read(rest.data(), rest.size());
        return false;
    }
    for (CFilter& f : m_filters) {
        if (!f.Serialize(ar))
            return false;
    }
    return true;
}

// --- Device image ---------------------------------------------------------------------

BandSlot CKTVEQ::PackBand(int index) const
{
    const CFilter& f = GetAt(index);
    BandSlot slot{};
    WriteU16LE(slot.data() + BAND_FREQ, static_cast<uint16_t>(f.GetSentFreq()));
    // A bypassed band always travels as 0 dB; its own gain stays in the model only.
    const int gainWord = f.GetBypass() ? GAIN_WORD_0DB : f.GetGainIndex() + GAIN_WORD_OFFSET;
    WriteU16LE(slot.data() + BAND_GAIN, static_cast<uint16_t>(gainWord));
    WriteU16LE(slot.data() + BAND_WIDTH, static_cast<uint16_t>(f.GetBandwidthIndex()));
    slot[BAND_SLOPE] = f.GetSlopeByte();
    slot[BAND_TYPE] = f.GetTypeByte();
    return slot;
}

// The filter's setters hold every value within its table (frequency 20 to
// 20000 Hz, gain and bandwidth steps, slope, type), so a damaged slot cannot
// reach past a table or divide by zero.
void CKTVEQ::UnpackBand(const uint8_t* slot, int index)
{
    CFilter& f = GetAt(index);
    f.SetGainIndex(ReadS16LE(slot + BAND_GAIN) - GAIN_WORD_OFFSET);
    f.SetBandwidthIndex(ReadS16LE(slot + BAND_WIDTH));
    f.SetSlope(slot[BAND_SLOPE], 1);
    f.SetType(slot[BAND_TYPE]);
    // Set and sent frequency both take the slot's value, so the step clears pending.
    f.SetFreq(ReadS16LE(slot + BAND_FREQ), 0);
    f.StepSentFreq(0);
}

BandSlot CKTVEQ::PackCrossover() const
{
    BandSlot item{};
    PackFilterHalf(GetAt(GetCount() - 2), item.data() + XO_HP_FREQ);
    PackFilterHalf(GetAt(GetCount() - 1), item.data() + XO_LP_FREQ);
    return item;
}

void CKTVEQ::UnpackCrossover(const uint8_t* item)
{
    UnpackFilterHalf(GetAt(GetCount() - 2), item + XO_HP_FREQ);
    UnpackFilterHalf(GetAt(GetCount() - 1), item + XO_LP_FREQ);
}

bool CKTVEQ::StepPendingCrossover()
{
    bool any = false;
    for (int i = GetCount() - 2; i < GetCount(); ++i) {
        CFilter& f = GetAt(i);
        if (f.GetPending()) {
            f.StepSentFreq(0);
            any = true;
        }
    }
    return any;
}
