// The band's settings: setters with their recompute and pending rules, the
// sent-frequency stepping, the texts and the archive record.
#include "Filter.h"

#include "Archive.h"
#include "DataDefine.h"
#include "Language.h"
#include "TwoLanguageText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A gain index is (dB + 20) * 10: -20 dB is index 0, 0 dB is 200 and +20 dB is 400.
constexpr double GAIN_MIN_DB = -20.0;
constexpr double GAIN_MAX_DB = 20.0;
constexpr double GAIN_STEP_DB = 0.1;
// A bandwidth index is (octaves - 0.05) / 0.01: 0.05 oct is 0, the default 0.65 is 60 and 3.00 is
// 295.
constexpr double BANDWIDTH_MIN_OCT = 0.05;
constexpr double BANDWIDTH_MAX_OCT = 3.00;
constexpr double BANDWIDTH_STEP_OCT = 0.01;
constexpr double DEFAULT_BANDWIDTH_OCT = 0.65;
// Shelves may not sit on the far side of this frequency.
constexpr int SHELF_LIMIT_HZ = 2000;
// Above this Q the text drops to two decimals.
constexpr double Q_TWO_DECIMALS_ABOVE = 10.0;

// TextOf indexes these by the family and type members, and an index outside a table gives an empty
// text.
constexpr TwoLanguageText kFamilyTexts[] = {
    {"宁克", "Link_Ril"},
    {"巴特沃斯", "Butter_W"},
    {"贝塞尔", "Bessel"},
};

constexpr TwoLanguageText kTypeTexts[] = {
    {"参量均衡", "PEQ"},
    {"低架", "Lo_Shf"},
    {"高架", "Hi_Shf"},
};

// Entry n is (n + 1) * 6 dB/oct for n = 0..7. Entry 8 is the off slope.
constexpr const char* kSlopeTexts[FILTER_SLOPE_MAX + 1] = {
    "6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
    "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF",
};

// Two-slope mode offers 12 and 24 dB/oct only.
constexpr int TWO_SLOPE_12 = 1;
// In two-slope mode slope 1 shows entry 1 (12 dB/oct) and slope 2 shows entry 3 (24 dB/oct).
constexpr int TWO_SLOPE_24 = 2;

// Shelf slopes 0 and 1 are accepted by ApplyShelf and shown by GetShelfSlopeText.
constexpr int SHELF_SLOPE_COUNT = 2;   // 6 and 12 dB/oct

template <size_t N>
std::string TextOf(const TwoLanguageText (&table)[N], int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return {};
    return table[index].Current();
}

// Device and file values enter through these.
int SanitizeFreq(int hz)
{
    return std::clamp(hz, FILTER_MIN_FREQ, FILTER_MAX_FREQ);
}

double SanitizeGain(double db)
{
    // A NaN gain becomes 0 dB. Anything else is clamped to -20..20.
    return std::isnan(db) ? 0.0 : std::clamp(db, GAIN_MIN_DB, GAIN_MAX_DB);
}

double SanitizeBandwidth(double octaves)
{
    // A NaN bandwidth falls back to the 0.65-octave default.
    return std::isnan(octaves) ? DEFAULT_BANDWIDTH_OCT
                               : std::clamp(octaves, BANDWIDTH_MIN_OCT, BANDWIDTH_MAX_OCT);
}

// Any nonzero archived value reads as 1.
int Flag(int32_t v)
{
    return v != 0 ? 1 : 0;
}

std::string FormatQ(double q)
{
    // Example: Q 12.5 shows as "12.50", Q 1.414 as "1.414".
    return FormatFixed(q, q > Q_TWO_DECIMALS_ABOVE ? 2 : 3);
}

} // namespace

CFilter::CFilter() = default;

// --- Getters -----------------------------------------------------------------

int CFilter::GetGainIndex() const
{
    // Either bypass reports the 0 dB index whatever gain is stored.
    if (m_bTempBypass || m_bBypass)
        return GAIN_INDEX_0DB;
    // A gain set beyond the table, or not a number, still gives a step of it.
    const int step = TruncToInt((m_dGain - GAIN_MIN_DB) * 100 / 10 + 0.5);
    return std::clamp(step, 0, GAIN_INDEX_MAX);
}

int CFilter::GetBandwidthIndex() const
{
    // The added 0.05 only absorbs representation error of the 0.01 steps.
    const int step = TruncToInt((m_dBandwidth - BANDWIDTH_MIN_OCT) / BANDWIDTH_STEP_OCT + 0.05);
    return std::clamp(step, 0, BANDWIDTH_INDEX_MAX);
}

int CFilter::GetShelfIndex() const
{
    // The inverse of SetShelf: 0 is peaking (and any other type), 1..2 are low shelf slopes 0..1,
    // 3..4 are high shelf slopes 0..1.
    switch (m_nType) {
    case FILTER_LOW_SHELF: return 1 + m_nSlope;
    case FILTER_HIGH_SHELF: return 3 + m_nSlope;
    default: return 0;
    }
}

// --- Setters -------------------------------------------------------------------

void CFilter::SetSentFreq(int hz)
{
    // A sent frequency of zero or below becomes the minimum, so the ratio tests in SetFreq and
    // StepSentFreq never divide by zero.
    m_nSentFreq = hz > 0 ? hz : FILTER_MIN_FREQ;
}

void CFilter::Replace()
{
    if (m_bEqBand)
        UpdateBandHandle();
    else
        UpdateCutoffHandle();
}

void CFilter::MarkPendingFromEdit()
{
    m_bPending = g_editFlag;
}

void CFilter::SetFreq(int hz, int fromUser)
{
    hz = SanitizeFreq(hz);
    // Guards the divisions below against a zero sent frequency.
    if (m_nSentFreq <= 0)
        m_nSentFreq = FILTER_MIN_FREQ;

    if (m_bEqBand) {
        m_nFreq = hz;
        // A value from the device or a file, or any value while edits are off, becomes the sent
        // frequency at once and needs no stepping.
        if (!fromUser || g_editFlag == 0)
            m_nSentFreq = hz;
        // A move within an octave reaches the device at once; a larger one is
        // left to the stepping, an octave per send.
        if (m_nFreq >= m_nSentFreq) {
            // Example with sent at 1000: 1800 gives 1 and is sent at once, while 2500 gives 2 and
            // stays for StepSentFreq to double toward. Downward, 600/1000 = 0.6 follows, but 400
            // does not.
            if (m_nFreq / m_nSentFreq < 2)
                m_nSentFreq = m_nFreq;
        } else if (static_cast<double>(m_nFreq) / m_nSentFreq >= 0.5) {
            m_nSentFreq = m_nFreq;
        }
        UpdateBandHandle();
    } else {
        m_nFreq = hz;
        if (!fromUser) {
            m_nSentFreq = hz;
        } else {
            if (m_pSlider)
                m_pSlider->SetPosFromFrequency(m_nFreq);
            // Only upward moves within an octave follow at once.
            if (m_nFreq >= m_nSentFreq && m_nFreq / m_nSentFreq < 2)
                m_nSentFreq = m_nFreq;
            if (g_editFlag == 0)
                m_nSentFreq = m_nFreq;
        }
        UpdateCutoffHandle();
    }

    // The response is recomputed for every source. Only user edits mark the filter pending.
    UpdateResponse();
    if (fromUser)
        MarkPendingFromEdit();
}

void CFilter::SetType(int type)
{
    // The type is clamped into its table. Pending is marked for every call, with no fromUser test.
    m_nType = std::clamp(type, 0, FILTER_TYPE_MAX);
    // A new low-pass starts open; the stepping brings it down.
    if (m_nType == FILTER_LOW_PASS)
        m_nSentFreq = FILTER_MAX_FREQ;
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetSlope(int slope, int fromUser)
{
    m_nSlope = std::clamp(slope, 0, FILTER_SLOPE_MAX);
    UpdateResponse();
    if (fromUser)
        MarkPendingFromEdit();
}

void CFilter::SetFamily(int family, int fromUser)
{
    m_nFamily = std::clamp(family, 0, FILTER_FAMILY_MAX);
    UpdateResponse();
    if (fromUser)
        MarkPendingFromEdit();
}

void CFilter::SetGainIndex(int step)
{
    // Example: step 200 gives 0 dB and bypasses the band, while step 230 gives 3.0 dB and clears
    // both bypasses.
    step = std::clamp(step, 0, GAIN_INDEX_MAX);
    m_dGain = step * GAIN_STEP_DB + GAIN_MIN_DB;
    // 0 dB means bypassed; any other gain takes the band out of both bypasses.
    if (m_dGain != 0.0) {
        m_bBypass = 0;
        m_bTempBypass = 0;
    } else {
        m_bBypass = 1;
    }
    if (m_bEqBand)
        UpdateBandHandle();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetBandwidthIndex(int step)
{
    step = std::clamp(step, 0, BANDWIDTH_INDEX_MAX);
    // Example: step 60 gives 0.65 oct.
    m_dBandwidth = step * BANDWIDTH_STEP_OCT + BANDWIDTH_MIN_OCT;
    if (m_bEqBand)
        UpdateWidthHandles();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetBypass(int bypass)
{
    // A temporarily bypassed band leaves its temporary bypass first. If its gain is 0 dB it stays
    // bypassed with nothing marked pending.
    if (m_bTempBypass) {
        m_bTempBypass = 0;
        if (m_dGain == 0.0)
            return;
    } else if (m_bBypass == bypass || m_dGain == 0.0) {
        return;   // a 0 dB band stays bypassed
    }
    m_bBypass = bypass;
    if (!bypass)
        m_bTempBypass = 0;
    Replace();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetTempBypass(int on)
{
    // On saves the current temporary flag, and off restores that saved value rather than clearing
    // it. No pending flag is touched.
    if (on) {
        m_bSavedTempBypass = m_bTempBypass;
        m_bTempBypass = on;
    } else {
        m_bTempBypass = m_bSavedTempBypass;
    }
    // A band bypassed on its own looks the same either way.
    if (!m_bBypass) {
        Replace();
        UpdateResponse();
    }
}

void CFilter::SetFixedFreqMode(int fixedFreq)
{
    m_bFixedFreq = fixedFreq;
    // With fixed frequency, GetCurveLabel shows a peaking band's gain only.
    UpdateBandHandle();
}

void CFilter::ResetBand(int hz)
{
    // Both frequencies are set equal, so nothing is left to step. Type, slope and pending stay as
    // they were.
    m_nFreq = m_nSentFreq = SanitizeFreq(hz);
    m_dBandwidth = DEFAULT_BANDWIDTH_OCT;
    m_dGain = 0.0;
    m_bBypass = 1;
    UpdateBandHandle();   // places the width handles too
    UpdateResponse();
}

void CFilter::SetGain(double db)
{
    // The gain is taken raw, unclamped and unstepped, and the bypass flags are left alone, unlike
    // SetGainIndex.
    m_dGain = db;
    if (m_bEqBand)
        UpdateBandHandle();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetBandwidth(double octaves)
{
    m_dBandwidth = octaves;
    if (m_bEqBand)
        UpdateWidthHandles();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::ApplyShelf(int type, int slope)
{
    // A slope other than 0 or 1 changes nothing, not even the type.
    if (slope < 0 || slope >= SHELF_SLOPE_COUNT)
        return;
    m_nType = type;
    m_nSlope = slope;
    // Example: a low shelf at 5000 Hz moves to 2000 Hz, and a high shelf at 500 Hz moves to 2000
    // Hz. The sent frequency is not touched.
    if (type == FILTER_LOW_SHELF)
        m_nFreq = std::min(m_nFreq, SHELF_LIMIT_HZ);
    else
        m_nFreq = std::max(m_nFreq, SHELF_LIMIT_HZ);
}

void CFilter::SetShelf(int index)
{
    // An index outside 0..4 changes no setting, yet the handle is still relaid and pending still
    // marked.
    if (index == 0)
        m_nType = FILTER_PEAKING;
    else if (index == 1 || index == 2)
        ApplyShelf(FILTER_LOW_SHELF, index - 1);
    else if (index == 3 || index == 4)
        ApplyShelf(FILTER_HIGH_SHELF, index - 3);
    UpdateBandHandle();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetLowShelf(int slope)
{
    ApplyShelf(FILTER_LOW_SHELF, slope);
    UpdateBandHandle();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::SetHighShelf(int slope)
{
    ApplyShelf(FILTER_HIGH_SHELF, slope);
    UpdateBandHandle();
    UpdateResponse();
    MarkPendingFromEdit();
}

void CFilter::StepSentFreq(int value)
{
    if (m_nSentFreq <= 0)
        m_nSentFreq = FILTER_MIN_FREQ;
    // Only when the sent frequency has caught up does the flag take the caller's value.
    if (m_nFreq == m_nSentFreq) {
        m_bPending = value;
        return;
    }
    // Example up: freq 5000 from sent 1000 steps to 2000, then 4000, then 5000. Down: freq 200
    // from 1000 steps to 500, then 250, then 200. The upward test uses integer division.
    if (m_nFreq / m_nSentFreq >= 2)
        m_nSentFreq *= 2;
    else if (static_cast<double>(m_nFreq) / m_nSentFreq <= 0.5)
        m_nSentFreq /= 2;
    else
        m_nSentFreq = m_nFreq;
    m_bPending = 1;   // pending until the sent frequency has arrived
}

// --- Texts -----------------------------------------------------------------------

std::string CFilter::GetFreqText() const
{
    return std::to_string(m_nFreq) + "Hz";
}

std::string CFilter::GetGainText() const
{
    // A bypassed band always shows "0.0dB", whatever gain is stored.
    return (m_bTempBypass || m_bBypass ? std::string("0.0") : FormatFixed(m_dGain, 1)) + "dB";
}

std::string CFilter::GetBandwidthText() const
{
    return FormatFixed(m_dBandwidth, 2) + "Oct";
}

std::string CFilter::GetQText() const
{
    // Q comes from the table entry at the bandwidth index, so it moves in 0.01-octave steps.
    return FormatQ(g_octaveQTable[GetBandwidthIndex()]);
}

std::string CFilter::GetFamilyText() const
{
    return TextOf(kFamilyTexts, m_nFamily);
}

std::string CFilter::GetTypeText() const
{
    return TextOf(kTypeTexts, m_nType);
}

std::string CFilter::GetShelfSlopeText() const
{
    if (m_nSlope < 0 || m_nSlope >= SHELF_SLOPE_COUNT)
        return {};
    return kSlopeTexts[m_nSlope];
}

std::string CFilter::GetSlopeText() const
{
    if (m_bTwoSlopes) {
        if (m_nSlope == TWO_SLOPE_12 || m_nSlope == TWO_SLOPE_24)
            return kSlopeTexts[m_nSlope == TWO_SLOPE_12 ? 1 : 3];
        return {};
    }
    if (m_nSlope < 0 || m_nSlope > FILTER_SLOPE_MAX)
        return {};
    return kSlopeTexts[m_nSlope];
}

std::string CFilter::GetCurveLabel()
{
    const std::string f = std::to_string(m_nFreq);
    const std::string g = m_bTempBypass || m_bBypass ? std::string("0.0") : FormatFixed(m_dGain, 1);
    const std::string q = FormatQ(g_octaveQTable[GetBandwidthIndex()]);

    switch (m_nType) {
    case FILTER_PEAKING:
        m_strLabel = m_bFixedFreq ? g + "dB" : f + "Hz " + q + "Q " + g + "dB";
        break;
    case FILTER_LOW_SHELF:
    case FILTER_HIGH_SHELF:
        m_strLabel = (m_nType == FILTER_LOW_SHELF ? "Lo " : "Hi ") + f + "Hz " +
                     GetShelfSlopeText() + " " + g + "dB";
        break;
    case FILTER_HIGH_PASS:
    case FILTER_LOW_PASS:
        // A cut filter at the off slope (8) shows only the off text in the current language.
        m_strLabel = m_nSlope == FILTER_SLOPE_OFF ? std::string(Tr("关闭", "OFF")) : f + "Hz ";
        break;
    default:
        break;
    }
    return m_strLabel;
}

// --- Archive and copy --------------------------------------------------------

bool CFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This field order is the record layout, and load reads the same order.
        ar << static_cast<int32_t>(m_nType) << static_cast<int32_t>(m_nFreq)
           << static_cast<int32_t>(m_nSentFreq) << m_dGain
           << static_cast<int32_t>(m_bTempBypass) << static_cast<int32_t>(m_bBypass)
           << m_dBandwidth << static_cast<int32_t>(m_nFamily) << static_cast<int32_t>(m_nSlope)
           << static_cast<int32_t>(m_nBandNumber);
        UpdateAfterRecord();
        return !ar.IsFailed();
    }

    int32_t type = 0, freq = 0, sentFreq = 0, tempBypass = 0, bypass = 0;
    int32_t family = 0, slope = 0, bandNumber = 0;
    double gain = 0.0, bandwidth = 0.0;
    ar >> type >> freq >> sentFreq >> gain >> tempBypass >> bypass >> bandwidth >> family >> slope >>
        bandNumber;
    // A short read leaves every member unchanged.
    if (ar.IsFailed())
        return false;

    // A file may hold anything: keep every value within its table.
    m_nType = std::clamp<int>(type, 0, FILTER_TYPE_MAX);
    m_nFreq = SanitizeFreq(freq);
    // A stored sent frequency of zero or below loads as the minimum frequency.
    SetSentFreq(sentFreq);
    m_dGain = SanitizeGain(gain);
    m_bTempBypass = Flag(tempBypass);
    m_bBypass = Flag(bypass);
    m_dBandwidth = SanitizeBandwidth(bandwidth);
    m_nFamily = std::clamp<int>(family, 0, FILTER_FAMILY_MAX);
    m_nSlope = std::clamp<int>(slope, 0, FILTER_SLOPE_MAX);
    // The band number is taken without any range check.
    m_nBandNumber = bandNumber;
    UpdateAfterRecord();
    return true;
}

// Storing lays the band out again just as loading does.
void CFilter::UpdateAfterRecord()
{
    Replace();
    if (m_bEqBand)
        UpdateWidthHandles();
    UpdateResponse();
}

// Pending, band number and fixed-frequency mode stay the target's own. Nothing is marked pending.
void CFilter::CopyFrom(const CFilter& source)
{
    m_nType = source.m_nType;
    m_nFreq = source.m_nFreq;
    m_dGain = source.m_dGain;
    m_bBypass = source.m_bBypass;
    m_bTempBypass = source.m_bTempBypass;
    m_dBandwidth = source.m_dBandwidth;
    m_nFamily = source.m_nFamily;
    m_nSlope = source.m_nSlope;
    // The copy is sent as it stands, not stepped from the source's last send.
    m_nSentFreq = source.m_nFreq;
    Replace();
    UpdateResponse();
}
