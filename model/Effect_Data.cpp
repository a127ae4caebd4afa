/*
 * Keeps an effect block's name, eleven one-byte parameters and its filters in step with the
 * 152-byte effect region of a device image. LoadFromImage reads the region's name, parameter
 * bytes, crossover item and band slots into the object, and WriteToRegion writes them back the
 * same way. The senders repack a single part into the current image while holding g_csCommand,
 * then return the frame request for that item or for the whole block. s_paramBytes ties each
 * parameter member to its byte; its first five entries form group A, so WriteParams can write
 * either group as an index range. Setters copy g_editFlag into the matching pending flag, and
 * Serialize archives a separate member list.
 */
#include "Effect_Data.h"

#include "Archive.h"
#include "DataDefine.h"
#include "Sync.h"
#include "TextCodec.h"
#include "TextFields.h"
#include "Units.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Index of the last band, passed to BuildEffectEq together with the crossover parameter id and the
// top frequency.
constexpr int EFFECT_LAST_BAND = EFFECT_BAND_COUNT - 1;
constexpr int EFFECT_CROSSOVER_SLOT = 8;   // the parameter id both crossover filters carry

constexpr int BALANCE_CENTRE = 100;        // "OFF"; below leans right, above left
constexpr int BALANCE_MAX = 195;
constexpr int DELAY_MS_PER_STEP = 2;
constexpr double TIME_S_PER_STEP = 0.1;

std::string Percent(int value) { return std::to_string(value) + "%"; }

} // namespace

// The order matters: WriteParams walks entries by index, so entries 0..4 (balance, delay, levels A
// and B, count) are group A and entries 5..10 are group B. Only the low byte is stored, so a value
// above 255 keeps its low 8 bits. On load each byte comes back as 0..255.
const CEffect_Data::ParamByte CEffect_Data::s_paramBytes[] = {
    {&CEffect_Data::m_nBalance, EFF_BALANCE},  {&CEffect_Data::m_nDelay, EFF_DELAY},
    {&CEffect_Data::m_nLevelA, EFF_LEVEL_A},   {&CEffect_Data::m_nLevelB, EFF_LEVEL_B},
    {&CEffect_Data::m_nCount, EFF_COUNT},      {&CEffect_Data::m_nTime, EFF_TIME},
    {&CEffect_Data::m_nLevelC, EFF_LEVEL_C},   {&CEffect_Data::m_nValue, EFF_VALUE},
    {&CEffect_Data::m_nLevelD, EFF_LEVEL_D},   {&CEffect_Data::m_nLevelE, EFF_LEVEL_E},
    {&CEffect_Data::m_nPreDelay, EFF_PRE_DELAY},
};

// Level E is not archived; the all-bypassed flag is.
int CEffect_Data::* const CEffect_Data::s_archivedInts[] = {
    &CEffect_Data::m_nBalance, &CEffect_Data::m_nDelay,  &CEffect_Data::m_nLevelA,
    &CEffect_Data::m_nLevelB,  &CEffect_Data::m_nCount,  &CEffect_Data::m_nTime,
    &CEffect_Data::m_nLevelC,  &CEffect_Data::m_nValue,  &CEffect_Data::m_nLevelD,
    &CEffect_Data::m_nPreDelay, &CEffect_Data::m_bAllBypassed,
};

CEffect_Data::CEffect_Data()
{
    m_eq.BuildEffectEq(EFFECT_LAST_BAND, EFFECT_CROSSOVER_SLOT, FILTER_MAX_FREQ);
}

// --- Device image -----------------------------------------------------------------------

void CEffect_Data::LoadFromImage(const uint8_t* region)
{
    // The name comes from the fixed 8-byte field at region offset 144.
    m_strName = FixedToCString(region + EFF_NAME, EFFECT_NAME_SIZE);
    for (const ParamByte& p : s_paramBytes)
        this->*p.member = region[p.offset];
    // The crossover item at region offset 120 holds both cut filters.
    LoadCrossover(region + EFF_XOVER);
    for (int i = 0; i < EFFECT_BAND_COUNT; ++i)
        m_eq.UnpackBand(region + EFF_BANDS + ITEM_SIZE * i, i);
}

void CEffect_Data::LoadCrossover(const uint8_t* item)
{
    m_eq.UnpackCrossover(item);
}

// Takes no lock itself. SendAll reaches it through WriteAllToImage while holding g_csCommand.
void CEffect_Data::WriteToRegion(uint8_t* region)
{
    // A name that does not fit is refused with a message; the field keeps its old name.
    CStringToFixed(region + EFF_NAME, EFFECT_NAME_SIZE, m_strName);
    // Range 0..11 covers every parameter, both groups.
    WriteParams(region, 0, static_cast<int>(std::size(s_paramBytes)));
    const BandSlot crossover = m_eq.PackCrossover();
    std::memcpy(region + EFF_XOVER, crossover.data(), crossover.size());
    for (int i = 0; i < EFFECT_BAND_COUNT; ++i) {
        const BandSlot slot = m_eq.PackBand(i);
        std::memcpy(region + EFF_BANDS + ITEM_SIZE * i, slot.data(), slot.size());
    }
}

void CEffect_Data::WriteAllToImage()
{
    // The effect region starts at image offset 32.
    WriteToRegion(g_curPresetImage + EFFECT_OFFSET);
}

std::optional<FrameRequest> CEffect_Data::PackCrossover(bool send)
{
    CommandLock lock(g_csCommand);
    const BandSlot crossover = m_eq.PackCrossover();
    // Writes to image bytes 152..159 (32 + 120), whether or not a frame is wanted.
    std::memcpy(g_curPresetImage + EFFECT_OFFSET + EFF_XOVER, crossover.data(), crossover.size());
    if (!send)
        return std::nullopt;
    return ItemFrame(EFFECT_CROSSOVER_SLOT);
}

// Writes entries first..last-1. For example, SendGroupA's 0..5 fills region bytes 128, 129, 130,
// 131 and 134.
void CEffect_Data::WriteParams(uint8_t* region, int first, int last) const
{
    for (int k = first; k < last; ++k)
        region[s_paramBytes[k].offset] = static_cast<uint8_t>(this->*s_paramBytes[k].member);
}

FrameRequest CEffect_Data::ItemFrame(int item) const
{
    return FrameRequest::ItemWrite(BLOCK_EFFECT, m_nChannel, item);
}

// --- Item senders ------------------------------------------------------------------------

FrameRequest CEffect_Data::SendName()
{
    CommandLock lock(g_csCommand);
    // Image bytes 176..183 (32 + 144).
    CStringToFixed(g_curPresetImage + EFFECT_OFFSET + EFF_NAME, EFFECT_NAME_SIZE, m_strName);
    return ItemFrame(m_nNameItem);
}

FrameRequest CEffect_Data::SendGroupA()
{
    CommandLock lock(g_csCommand);
    WriteParams(g_curPresetImage + EFFECT_OFFSET, 0, GROUP_A_PARAMS);
    return ItemFrame(m_nGroupAItem);
}

FrameRequest CEffect_Data::SendGroupB()
{
    CommandLock lock(g_csCommand);
    WriteParams(g_curPresetImage + EFFECT_OFFSET, GROUP_A_PARAMS, static_cast<int>(std::size(s_paramBytes)));
    return ItemFrame(m_nGroupBItem);
}

std::optional<FrameRequest> CEffect_Data::SendBand(int band, int item)
{
    // 152 / 8 gives 19 items, so items 0..18 are accepted. A rejected call returns before taking
    // the lock.
    constexpr int REGION_ITEMS = EFFECT_SIZE / ITEM_SIZE;
    if (band < 0 || band >= EFFECT_BAND_COUNT || item < 0 || item >= REGION_ITEMS)
        return std::nullopt;
    CommandLock lock(g_csCommand);
    const BandSlot slot = m_eq.PackBand(band);
    // Band b goes to image offset 32 + 8 b.
    std::memcpy(g_curPresetImage + EFFECT_OFFSET + EFF_BANDS + ITEM_SIZE * band, slot.data(), slot.size());
    return ItemFrame(item);
}

std::optional<FrameRequest> CEffect_Data::SendAll(int preset)
{
    // Preset bytes 0..6 are accepted: 0 for the current data, 1..6 for stored presets.
    if (preset < 0 || preset > PRESET_COUNT)
        return std::nullopt;
    CommandLock lock(g_csCommand);
    WriteAllToImage();
    return FrameRequest::BlockWrite(BLOCK_EFFECT, m_nChannel, preset);
}

// --- Curve -------------------------------------------------------------------------------

void CEffect_Data::UpdateCurveGeometry(const PlotRect& plot)
{
    // The plot and the EQ both take the new rectangle before the curve is recomputed against it.
    m_plot.SetPlot(plot);
    m_eq.SetPlotRect(plot);
    UpdateCurve();
}

void CEffect_Data::UpdateCurve()
{
    // Summing must come first: the plot copies its points and smooth points from the summed EQ.
    m_eq.SumCurve();
    m_plot.TakePoints(m_eq);
    m_plot.TakeSmooth(m_eq);
}

// --- Bypass and pending ----------------------------------------------------------------

void CEffect_Data::UpdateAllBypassed()
{
    m_bAllBypassed = m_eq.AllBypassed(m_eq.GetCount());
}

void CEffect_Data::SetAllPending(int value)
{
    // Each flag takes the given value outright, so 0 clears all of them.
    m_bNamePending = value;
    m_bGroupAPending = value;
    m_bGroupBPending = value;
    // No scan walks the effect's filters (it travels in whole blocks): their
    // flags are set as they are, not stepped.
    for (int i = 0; i < m_eq.GetCount(); ++i)
        m_eq.GetAt(i).SetPending(value);
}

void CEffect_Data::SetAllTempBypass(int on)
{
    for (int i = 0; i < m_eq.GetCount(); ++i)
        m_eq.GetAt(i).SetTempBypass(on);
}

// --- Archive -------------------------------------------------------------------------------

bool CEffect_Data::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The name is stored in GBK and converted back to UTF-8 on load.
        ar << Utf8ToGbk(m_strName);
        // Each entry is written as a 32-bit value in s_archivedInts order, which is also the order
        // load reads back.
        for (int CEffect_Data::* member : s_archivedInts)
            ar << static_cast<int32_t>(this->*member);
        // The filter records follow. Their result is the result of the whole store.
        return m_eq.Serialize(ar);
    }

    // Read everything first; the object changes only when the whole record is there.
    std::string name;
    ar >> name;
    int32_t values[std::size(s_archivedInts)] = {};
    for (int32_t& v : values)
        ar >> v;
    // The name and ints are assigned only after both the ints and the filter records were read
    // without failure.
    if (ar.IsFailed() || !m_eq.Serialize(ar))
        return false;
    m_strName = GbkToUtf8(name);
    for (size_t k = 0; k < std::size(s_archivedInts); ++k)
        this->*s_archivedInts[k] = values[k];
    return true;
}

// --- Parameters --------------------------------------------------------------------------

void CEffect_Data::SetName(const std::string& name)
{
    m_strName = name;
    // The flag takes g_editFlag's value, so a change made while it is 0 also clears any earlier
    // pending name.
    m_bNamePending = g_editFlag;
}

void CEffect_Data::SetGroupA(int& member, int value)
{
    member = value;
    m_bGroupAPending = g_editFlag;
}

void CEffect_Data::SetGroupB(int& member, int value)
{
    member = value;
    m_bGroupBPending = g_editFlag;
}

// --- Texts ---------------------------------------------------------------------------------

std::string CEffect_Data::GetBalanceText() const
{
    // Example: 20 gives "R_80%", 100 gives "OFF", 150 gives "L_50%". Anything above 195 gives an
    // empty text.
    if (m_nBalance < BALANCE_CENTRE)
        return "R_" + Percent(BALANCE_CENTRE - m_nBalance);
    if (m_nBalance == BALANCE_CENTRE)
        return "OFF";
    if (m_nBalance <= BALANCE_MAX)
        return "L_" + Percent(m_nBalance - BALANCE_CENTRE);
    return {};
}

// Example: the default 84 steps gives "168ms".
std::string CEffect_Data::GetDelayText() const { return std::to_string(m_nDelay * DELAY_MS_PER_STEP) + "ms"; }
std::string CEffect_Data::GetLevelAText() const { return Percent(m_nLevelA); }
std::string CEffect_Data::GetLevelBText() const { return Percent(m_nLevelB); }
std::string CEffect_Data::GetLevelCText() const { return Percent(m_nLevelC); }
std::string CEffect_Data::GetLevelDText() const { return Percent(m_nLevelD); }
std::string CEffect_Data::GetLevelEText() const { return Percent(m_nLevelE); }
std::string CEffect_Data::GetCountText() const { return std::to_string(m_nCount); }
// Example: the default 18 steps gives "1.8s".
std::string CEffect_Data::GetTimeText() const { return FormatFixed(m_nTime * TIME_S_PER_STEP, 1) + "s"; }
std::string CEffect_Data::GetValueText() const { return std::to_string(m_nValue); }
std::string CEffect_Data::GetPreDelayText() const { return std::to_string(m_nPreDelay) + "ms"; }
