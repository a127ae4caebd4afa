/*
 * Implements the output channel's setters, link propagation, position presets, mix rows, side
 * block, equaliser access, curve and archive. Stores go through small helpers that take
 * g_csCommand, and public methods that call other locking methods take it again on the same
 * thread. Link propagation runs only for the object published in g_linkOutputs at its own channel
 * index, and it reaches the outputs whose g_linkGroup entry matches. The receiving outputs store
 * without propagating further. Speaker positions index a 25-entry preset table. Curve
 * recalculation refreshes the zero line, sums the filters and hands the result to the plot.
 */
#include "KTV_OutData.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "OutputMap.h"
#include "Sync.h"
#include "TextCodec.h"

#include <algorithm>
#include <cassert>
#include <iterator>

// Zero-initialised, so every entry is null until a data set publishes its outputs.
// ForEachLinkedOutput skips null entries and any object that is not the entry for its own channel.
CKTV_OutData* g_linkOutputs[OUTPUT_COUNT] = {};
uint8_t g_xoverTable[OUTPUT_COUNT][ITEM_SIZE] = {};

namespace {

constexpr int OUTPUT_LAST_BAND = OUTPUT_BAND_COUNT - 1;
// Both crossover filters travel as this one item, and RestoreBandNumbers gives it to both after a
// load.
constexpr int OUTPUT_CROSSOVER_SLOT = OUT_ITEM_CROSSOVER;

// High-pass drag variants: tweeters keep their cutoff up high, the rest drag freely.
constexpr int HANDLE_MODE_TWEETER = 11;
constexpr int HANDLE_MODE_PLAIN = 12;

// Every preset uses Bessel filters at 12 dB/oct on both sides.
constexpr int PRESET_FAMILY = FAMILY_BESSEL;
constexpr int PRESET_SLOPE = 1;

// hpHz and lpHz become the high-pass and low-pass frequencies in SetOutputMapPreset. handleMode
// goes to the high-pass filter in SetOutputMapPosition and SetOutputMapPreset.
struct CrossoverPreset {
    int hpHz;
    int lpHz;
    int handleMode;
};

constexpr CrossoverPreset PRESET_NONE{20, 20000, HANDLE_MODE_PLAIN};
constexpr CrossoverPreset PRESET_TWEETER{3400, 20000, HANDLE_MODE_TWEETER};
constexpr CrossoverPreset PRESET_MIDRANGE{600, 1900, HANDLE_MODE_PLAIN};
constexpr CrossoverPreset PRESET_WOOFER{70, 320, HANDLE_MODE_PLAIN};
constexpr CrossoverPreset PRESET_MID_TWEETER{600, 20000, HANDLE_MODE_PLAIN};
constexpr CrossoverPreset PRESET_MID_WOOFER{70, 1900, HANDLE_MODE_PLAIN};
constexpr CrossoverPreset PRESET_FULL_RANGE{70, 20000, HANDLE_MODE_PLAIN};
constexpr CrossoverPreset PRESET_SUBWOOFER{30, 50, HANDLE_MODE_PLAIN};

// The crossover preset of each speaker position 0..24.
constexpr CrossoverPreset g_positionPresets[POSITION_COUNT] = {
    PRESET_NONE,
    // front left: tweeter, midrange, woofer, mid+tweeter, mid+woofer, full range
    PRESET_TWEETER, PRESET_MIDRANGE, PRESET_WOOFER, PRESET_MID_TWEETER, PRESET_MID_WOOFER, PRESET_FULL_RANGE,
    // front right
    PRESET_TWEETER, PRESET_MIDRANGE, PRESET_WOOFER, PRESET_MID_TWEETER, PRESET_MID_WOOFER, PRESET_FULL_RANGE,
    // rear left, rear right, centre: tweeter, woofer, full range
    PRESET_TWEETER, PRESET_WOOFER, PRESET_FULL_RANGE,
    PRESET_TWEETER, PRESET_WOOFER, PRESET_FULL_RANGE,
    PRESET_TWEETER, PRESET_WOOFER, PRESET_FULL_RANGE,
    // left, right and mono subwoofer
    PRESET_SUBWOOFER, PRESET_SUBWOOFER, PRESET_SUBWOOFER,
};

// Every position setter refuses a position for which this returns null, so a uint8_t such as 25 or
// 200 falls past the table and changes nothing.
const CrossoverPreset* PresetOf(int position)
{
    return position >= 0 && position < POSITION_COUNT ? &g_positionPresets[position] : nullptr;
}

// Outputs 1, 3 and 5 carry the left input side by default, 2, 4 and 6 the right.
constexpr int SIDE_DEFAULT_OUTPUTS = 6;

// A copied output takes the mix levels of inputs 1..6 only.
constexpr int COPIED_MIX_INPUTS = 6;

} // namespace

// The high-pass is built at FILTER_MIN_FREQ with the given drag variant, and the low-pass at
// FILTER_MAX_FREQ.
CKTV_OutData::CKTV_OutData(int hpHandleMode)
{
    BuildEq(OUTPUT_LAST_BAND, OUTPUT_CROSSOVER_SLOT, hpHandleMode, FILTER_MIN_FREQ, FILTER_MAX_FREQ);
}

// --- Stores under the lock --------------------------------------------------------------

template <class T>
void CKTV_OutData::StoreEdit(T& field, T value, int& pending)
{
    // The pending flag takes g_editFlag rather than 1. A store made while g_editFlag is 0
    // therefore changes the value without queuing a frame.
    CommandLock lock(g_csCommand);
    field = value;
    pending = g_editFlag;
}

void CKTV_OutData::StoreFlag(int& flag, int value)
{
    CommandLock lock(g_csCommand);
    flag = value;
}

// --- Construction and identity ------------------------------------------------------

void CKTV_OutData::BuildEq(int lastBand, int crossoverSlot, int hpHandleMode, int hpHz, int lpHz)
{
    CommandLock lock(g_csCommand);
    m_eq.BuildOutputEq(lastBand, crossoverSlot, hpHandleMode, hpHz, lpHz);
}

void CKTV_OutData::ResetPendingState()
{
    CommandLock lock(g_csCommand);
    // Unlike SetAllPending, this also clears the name flag.
    m_bNamePending = m_bSidePending = m_bBasicPending = 0;
    m_bLimPending = m_bMixRow2Pending = m_bMixRow1Pending = 0;
    for (int i = 0; i < m_eq.GetCount(); ++i) {
        CFilter& f = m_eq.GetAt(i);
        f.SetSentFreq(f.GetFreq());
        f.StepSentFreq(0);   // equal frequencies: the flag drops
    }
}

void CKTV_OutData::SetName(const std::string& name) { StoreEdit(m_strName, name, m_bNamePending); }

// An out-of-range index is clamped first, so 15 becomes 11 and -1 becomes 0.
void CKTV_OutData::SetChannelIndex(int index)
{
    // The index picks a block of the image: it stays within the twelve.
    m_nChannelIndex = std::clamp(index, 0, OUTPUT_COUNT - 1);
    // Outputs 6..11 keep both sides off.
    if (m_nChannelIndex >= SIDE_DEFAULT_OUTPUTS)
        return;
    // Index 0 (output 1) switches IN L on at level 1, and index 3 (output 4) switches IN R on. The
    // other side keeps its defaults: off, at level 50.
    if (m_nChannelIndex % 2 == 0) {
        m_bInLOff = 0;
        m_nInL = 1;
    } else {
        m_bInROff = 0;
        m_nInR = 1;
    }
}

// --- Link propagation ---------------------------------------------------------------

// Runs fn on every other output of this output's link group. Only the data set
// whose outputs are published in g_linkOutputs links: a scratch set (a file
// being read, a copy) never edits the live outputs.
template <class Fn>
void CKTV_OutData::ForEachLinkedOutput(Fn&& fn)
{
    // An output whose channel index does not match its own entry in g_linkOutputs links nothing,
    // so the index must be set before linking can work.
    const int self = m_nChannelIndex;
    if (g_linkOutputs[self] != this)
        return;
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        CKTV_OutData* other = g_linkOutputs[i];
        // An output alone in its group finds no match, and fn never runs.
        if (i != self && other && g_linkGroup[i] == g_linkGroup[self])
            fn(*other);
    }
}

// What a linked output takes from an edited one; it does not pass it on.
void CKTV_OutData::TakeLinkedBasic(int16_t gain, uint8_t eqMode)
{
    // StoreGain and ApplyEqMode do not propagate, so an edit reaches each linked output once and
    // never bounces back.
    StoreGain(gain);
    if (m_nEqMode != eqMode)
        ApplyEqMode(eqMode);
    m_bBasicPending = g_editFlag;
}

// --- Basic group ----------------------------------------------------------------------

void CKTV_OutData::StoreGain(int16_t gain)
{
    // Gain 0 is the muted state: storing 0 sets the mute flag, and any other value, such as 600,
    // clears it.
    m_nGain = gain;
    m_bMuted = gain == 0 ? 1 : 0;
}

// Only the 31 equaliser bands take the fixed-frequency mode. The two crossover filters after them
// keep theirs.
void CKTV_OutData::ApplyEqMode(uint8_t mode)
{
    m_nEqMode = mode;
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
        m_eq.GetAt(j).SetFixedFreqMode(mode);
}

// The linked outputs receive both the new gain and this output's current EQ mode, so a gain edit
// also brings their modes into line.
void CKTV_OutData::SetGain(int16_t gain)
{
    CommandLock lock(g_csCommand);
    StoreGain(gain);
    ForEachLinkedOutput([&](CKTV_OutData& o) { o.TakeLinkedBasic(m_nGain, m_nEqMode); });
    m_bBasicPending = g_editFlag;
}

void CKTV_OutData::SetEqMode(uint8_t mode)
{
    CommandLock lock(g_csCommand);
    ApplyEqMode(mode);
    ForEachLinkedOutput([&](CKTV_OutData& o) { o.TakeLinkedBasic(m_nGain, m_nEqMode); });
    m_bBasicPending = g_editFlag;
}

// Only the flag changes and m_nGain is kept, so GetGain returns the gain again once the mute is
// cleared.
void CKTV_OutData::SetMute(int muted) { StoreEdit(m_bMuted, muted, m_bBasicPending); }

void CKTV_OutData::SetDelay(int16_t delay) { StoreEdit(m_nDelay, delay, m_bBasicPending); }

void CKTV_OutData::SetOn(uint8_t on) { StoreEdit(m_nOn, on, m_bBasicPending); }

void CKTV_OutData::SetPolarity(uint8_t polarity) { StoreEdit(m_nPolarity, polarity, m_bBasicPending); }

// --- Speaker position -------------------------------------------------------------------

void CKTV_OutData::SetOutputMapPosition(uint8_t position)
{
    const CrossoverPreset* preset = PresetOf(position);
    if (!preset)
        return;
    CommandLock lock(g_csCommand);
    m_nPosition = position;
    // Only the drag variant changes. The crossover frequencies stay as they are and no flag is
    // raised.
    m_eq.GetHpf().SetHandleMode(preset->handleMode);
}

// Position 2, for example, gives the midrange preset: high-pass 600 and low-pass 1900, both Bessel
// at slope 1. Each filter store is made as a user edit.
void CKTV_OutData::SetOutputMapPreset(uint8_t position)
{
    const CrossoverPreset* preset = PresetOf(position);
    if (!preset)
        return;
    CommandLock lock(g_csCommand);
    m_nPosition = position;
    CFilter& hp = m_eq.GetHpf();
    CFilter& lp = m_eq.GetLpf();
    hp.SetHandleMode(preset->handleMode);
    hp.SetFreq(preset->hpHz, 1);
    hp.SetFamily(PRESET_FAMILY, 1);
    hp.SetSlope(PRESET_SLOPE, 1);
    lp.SetFreq(preset->lpHz, 1);
    lp.SetFamily(PRESET_FAMILY, 1);
    lp.SetSlope(PRESET_SLOPE, 1);
}

// A null record is refused, like an unknown position, before the lock is taken.
void CKTV_OutData::SetOutputMapCrossover(uint8_t position, const uint8_t* record)
{
    if (!PresetOf(position) || !record)
        return;
    CommandLock lock(g_csCommand);
    m_nPosition = position;
    LoadCrossoverAsEdit(record);
}

// Frequencies are read as 16-bit little-endian values at their item offsets, and family and slope
// as one byte each. This takes no lock of its own; SetOutputMapCrossover calls it with g_csCommand
// held.
void CKTV_OutData::LoadCrossoverAsEdit(const uint8_t* record)
{
    CFilter& hp = m_eq.GetHpf();
    CFilter& lp = m_eq.GetLpf();
    hp.SetFreq(ReadU16LE(record + XO_HP_FREQ), 1);
    hp.SetFamily(record[XO_HP_FAMILY], 1);
    hp.SetSlope(record[XO_HP_SLOPE], 1);
    lp.SetFreq(ReadU16LE(record + XO_LP_FREQ), 1);
    lp.SetFamily(record[XO_LP_FAMILY], 1);
    lp.SetSlope(record[XO_LP_SLOPE], 1);
}

void CKTV_OutData::SetOutputMapPositionPending(uint8_t position)
{
    if (!PresetOf(position))
        return;
    CommandLock lock(g_csCommand);
    m_nPosition = position;
    m_bBasicPending = 1;
}

// --- Crossover --------------------------------------------------------------------------

void CKTV_OutData::SetCrossover(const uint8_t* record)
{
    if (!record)
        return;
    CommandLock lock(g_csCommand);
    m_eq.UnpackCrossover(record);
}

BandSlot CKTV_OutData::GetCrossover() const
{
    return m_eq.PackCrossover();
}

// --- Limiter ------------------------------------------------------------------------------

void CKTV_OutData::SetLimValue(int16_t& field, int16_t value)
{
    // An equal value returns before any store, so setting a threshold of 420 to 420 leaves the
    // limiter flag as it was.
    CommandLock lock(g_csCommand);
    if (field == value)
        return;
    field = value;
    m_bLimPending = g_editFlag;
}

void CKTV_OutData::SetLimThreshold(int16_t value) { SetLimValue(m_lim.threshold, value); }
void CKTV_OutData::SetLimAttack(int16_t value) { SetLimValue(m_lim.attack, value); }
void CKTV_OutData::SetLimRelease(int16_t value) { SetLimValue(m_lim.release, value); }

void CKTV_OutData::SetLimiter(const LimiterRecord& lim)
{
    CommandLock lock(g_csCommand);
    m_lim = lim;
}

// Unlike SetLimValue there is no equality check, so a linked output raises its limiter flag even
// when its values already match.
void CKTV_OutData::SetLimiterLinked(int16_t threshold, int16_t attack, int16_t release)
{
    CommandLock lock(g_csCommand);
    m_lim = {threshold, attack, release};
    m_bLimPending = g_editFlag;
}

// Copies this output's three limiter values; the linked outputs do not pass them on.
void CKTV_OutData::LinkLimiter()
{
    CommandLock lock(g_csCommand);
    ForEachLinkedOutput([&](CKTV_OutData& o) { o.SetLimiterLinked(m_lim.threshold, m_lim.attack, m_lim.release); });
}

void CKTV_OutData::SetDynamicsRecord(const DynamicsRecord& record)
{
    CommandLock lock(g_csCommand);
    m_dynamics = record;
    // The dynamics record has no item of its own and rides on the limiter group's flag.
    m_bLimPending = g_editFlag;
}

void CKTV_OutData::LinkDynamicsRecord()
{
    CommandLock lock(g_csCommand);
    ForEachLinkedOutput([&](CKTV_OutData& o) { o.SetDynamicsRecord(m_dynamics); });
}

// --- Slot ids --------------------------------------------------------------------------------

void CKTV_OutData::StoreSlot(uint8_t& field, uint8_t slot)
{
    // A slot of 37 or above is refused before the lock, and the old id stays.
    if (slot >= OUT_ITEM_COUNT)
        return;
    CommandLock lock(g_csCommand);
    field = slot;
}

void CKTV_OutData::SetBasicSlot(uint8_t slot) { StoreSlot(m_nBasicSlot, slot); }

void CKTV_OutData::SetLimSlot(uint8_t slot) { StoreSlot(m_nLimSlot, slot); }

void CKTV_OutData::SetMixRow1Slot(uint8_t slot) { StoreSlot(m_nMixRow1Slot, slot); }

void CKTV_OutData::SetNameSlot(uint8_t slot) { StoreSlot(m_nNameSlot, slot); }

// --- Mix levels ----------------------------------------------------------------------------

void CKTV_OutData::SetMixInLevel(int input, uint8_t level)
{
    // Inputs 1..8 map to row 1 and inputs 9..16 to row 2. Input 11, for example, is m_mixRow2[2]
    // and raises only row 2's flag. An equal level returns without raising either flag.
    if (input < 1 || input > MIX_INPUT_COUNT)
        return;
    CommandLock lock(g_csCommand);
    const bool firstRow = input <= MIX_ROW_SIZE;
    uint8_t& stored = firstRow ? m_mixRow1[input - 1] : m_mixRow2[input - 1 - MIX_ROW_SIZE];
    if (stored == level)
        return;
    stored = level;
    (firstRow ? m_bMixRow1Pending : m_bMixRow2Pending) = g_editFlag;
}

uint8_t CKTV_OutData::GetMixInLevel(int input) const
{
    if (input < 1 || input > MIX_INPUT_COUNT)
        return 0;
    return input <= MIX_ROW_SIZE ? m_mixRow1[input - 1] : m_mixRow2[input - 1 - MIX_ROW_SIZE];
}

void CKTV_OutData::SetMixRow1(const MixRow& row)
{
    CommandLock lock(g_csCommand);
    m_mixRow1 = row;
}

void CKTV_OutData::SetMixRow2(const MixRow& row)
{
    CommandLock lock(g_csCommand);
    m_mixRow2 = row;
}

// --- Side block ------------------------------------------------------------------------------

void CKTV_OutData::StoreSideOff(int& offFlag, uint8_t& level, int off)
{
    // Switching a side off sets its level to 0. Switching it on sets the level to 1, not back to
    // its earlier value.
    CommandLock lock(g_csCommand);
    offFlag = off;
    level = off ? 0 : 1;
    m_bSidePending = g_editFlag;
}

// The off flag is derived only where a pointer is given (side levels 3 and 4): level 0 switches it
// off and anything else switches it on. Whichever level was set, LinkSideLevels then pushes IN L,
// IN R and side level 5 to the linked outputs.
void CKTV_OutData::StoreSideLevel(uint8_t& level, uint8_t value, int* offFlag)
{
    CommandLock lock(g_csCommand);
    level = value;
    if (offFlag)
        *offFlag = value == 0 ? 1 : 0;
    LinkSideLevels();
    m_bSidePending = g_editFlag;
}

void CKTV_OutData::SetInLOff(int off) { StoreSideOff(m_bInLOff, m_nInL, off); }
void CKTV_OutData::SetInROff(int off) { StoreSideOff(m_bInROff, m_nInR, off); }
void CKTV_OutData::SetInLLevel(uint8_t level) { StoreSideLevel(m_nInL, level, nullptr); }
void CKTV_OutData::SetInRLevel(uint8_t level) { StoreSideLevel(m_nInR, level, nullptr); }
void CKTV_OutData::SetSideLevel5(uint8_t level) { StoreSideLevel(m_nSideLevel5, level, nullptr); }
void CKTV_OutData::SetSideLevel3(uint8_t level) { StoreSideLevel(m_nSideLevel3, level, &m_bLevel3Off); }
void CKTV_OutData::SetSideLevel4(uint8_t level) { StoreSideLevel(m_nSideLevel4, level, &m_bLevel4Off); }
void CKTV_OutData::SetSideBalance(uint8_t percent) { StoreEdit(m_nSideBalance, percent, m_bSidePending); }
void CKTV_OutData::SetSideSwitches(uint8_t bits) { StoreEdit(m_nSideSwitches, bits, m_bSidePending); }
void CKTV_OutData::SetLevel3Off(int off) { StoreEdit(m_bLevel3Off, off, m_bSidePending); }
void CKTV_OutData::SetLevel4Off(int off) { StoreEdit(m_bLevel4Off, off, m_bSidePending); }
void CKTV_OutData::SetLevel5Off(int off) { StoreEdit(m_bLevel5Off, off, m_bSidePending); }

// Only the three levels move. The linked outputs' off flags stay as they were, while their side
// flags take g_editFlag.
void CKTV_OutData::LinkSideLevels()
{
    CommandLock lock(g_csCommand);
    ForEachLinkedOutput([&](CKTV_OutData& o) {
        o.m_nInL = m_nInL;
        o.m_nInR = m_nInR;
        o.m_nSideLevel5 = m_nSideLevel5;
        o.m_bSidePending = g_editFlag;
    });
}

// The bytes are read in the order IN L, IN R, side level 5, side level 4. For example, {0, 30, 80,
// 0} switches IN L and side level 4 off and leaves IN R on at 30.
void CKTV_OutData::SetSideBytes(const uint8_t* bytes)
{
    if (!bytes)
        return;
    CommandLock lock(g_csCommand);
    uint8_t* const levels[] = {&m_nInL, &m_nInR, &m_nSideLevel5, &m_nSideLevel4};
    int* const offFlags[] = {&m_bInLOff, &m_bInROff, &m_bLevel5Off, &m_bLevel4Off};
    for (size_t k = 0; k < std::size(levels); ++k) {
        *levels[k] = bytes[k];
        *offFlags[k] = bytes[k] == 0 ? 1 : 0;
    }
}

void CKTV_OutData::SetSideByte(uint8_t value)
{
    CommandLock lock(g_csCommand);
    m_nSideByte = value;
}

// --- Pending flags ----------------------------------------------------------------------------

void CKTV_OutData::SetNamePending(int v) { StoreFlag(m_bNamePending, v); }
void CKTV_OutData::SetSidePending(int v) { StoreFlag(m_bSidePending, v); }
void CKTV_OutData::SetBasicPending(int v) { StoreFlag(m_bBasicPending, v); }
void CKTV_OutData::SetLimPending(int v) { StoreFlag(m_bLimPending, v); }
void CKTV_OutData::SetMixRow2Pending(int v) { StoreFlag(m_bMixRow2Pending, v); }
void CKTV_OutData::SetMixRow1Pending(int v) { StoreFlag(m_bMixRow1Pending, v); }

// The name flag is not touched here.
void CKTV_OutData::SetAllPending(int value)
{
    CommandLock lock(g_csCommand);
    m_bSidePending = m_bBasicPending = m_bLimPending = value;
    m_bMixRow2Pending = m_bMixRow1Pending = value;
    for (int i = 0; i < m_eq.GetCount(); ++i)
        m_eq.GetAt(i).StepSentFreq(value);
}

// --- Equaliser -----------------------------------------------------------------------------------

CFilter* CKTV_OutData::GetBand(int index)
{
    // With 33 filters, index 31 is the high-pass and 32 the low-pass; -1 or 33 gives null.
    return index >= 0 && index < m_eq.GetCount() ? &m_eq.GetAt(index) : nullptr;
}

CFilter* CKTV_OutData::GetHpf()
{
    return &m_eq.GetAt(GetHpfIndex());
}

CFilter* CKTV_OutData::GetLpf()
{
    return &m_eq.GetAt(GetLpfIndex());
}

int CKTV_OutData::GetHpfIndex() const
{
    // The high-pass sits second to last, which with 33 filters is index 31.
    const int index = m_eq.GetCount() - 2;
    assert(m_eq.GetAt(index).GetType() == FILTER_HIGH_PASS);
    return index;
}

int CKTV_OutData::GetLpfIndex() const
{
    const int index = m_eq.GetCount() - 1;
    assert(m_eq.GetAt(index).GetType() == FILTER_LOW_PASS);
    return index;
}

void CKTV_OutData::BypassAllBands(int on)
{
    CommandLock lock(g_csCommand);
    for (int i = 0; i < m_eq.GetCount(); ++i)
        m_eq.GetAt(i).SetTempBypass(on);
}

int CKTV_OutData::UpdateAllBypassed()
{
    // The full filter count is passed, so the crossover filters count toward all-bypassed.
    m_bAllBypassed = m_eq.AllBypassed(m_eq.GetCount());
    return m_bAllBypassed;
}

// --- Link copies -------------------------------------------------------------------------------

namespace {

// The trailing return 0 covers a value outside the enum.
int LinkedValueOf(const CFilter& f, CKTV_OutData::LinkedValue what)
{
    using V = CKTV_OutData::LinkedValue;
    switch (what) {
    case V::Freq: return f.GetFreq();
    case V::Width: return f.GetBandwidthIndex();
    case V::Gain: return f.GetGainIndex();
    case V::Bypass: return f.GetBypass();
    case V::Family: return f.GetFamily();
    case V::Slope: return f.GetSlope();
    }
    return 0;
}

void SetLinkedValue(CFilter& f, CKTV_OutData::LinkedValue what, int value)
{
    using V = CKTV_OutData::LinkedValue;
    switch (what) {
    case V::Freq: f.SetFreq(value, 1); break;
    case V::Width: f.SetBandwidthIndex(value); break;
    case V::Gain: f.SetGainIndex(value); break;
    case V::Bypass: f.SetBypass(value); break;
    case V::Family: f.SetFamily(value, 1); break;
    case V::Slope: f.SetSlope(value, 1); break;
    }
}

} // namespace

// The value is read once from this output, then clamped against each linked output's own opposite
// crossover filter. A high-pass value of 5000 meeting a linked low-pass value of 3000 is stored as
// 3000. Band values pass unchanged.
void CKTV_OutData::CopyFilterToLinked(int index, LinkedValue what)
{
    CommandLock lock(g_csCommand);
    const CFilter* source = GetBand(index);
    if (!source)
        return;
    const int value = LinkedValueOf(*source, what);
    ForEachLinkedOutput([&](CKTV_OutData& o) {
        int v = value;
        // Each output's high-pass stays at or below its own low-pass.
        if (what == LinkedValue::Freq && index == GetHpfIndex())
            v = std::min(v, o.GetLpf()->GetFreqValue());
        else if (what == LinkedValue::Freq && index == GetLpfIndex())
            v = std::max(v, o.GetHpf()->GetFreqValue());
        SetLinkedValue(*o.GetBand(index), what, v);
    });
}

// Only bands 0..30 get past this check, so the crossover clamp in CopyFilterToLinked never applies
// on this path.
void CKTV_OutData::CopyBandToLinked(int band)
{
    if (band < 0 || band >= OUTPUT_BAND_COUNT)
        return;
    CommandLock lock(g_csCommand);
    // The three values are copied in turn, all under one hold of g_csCommand.
    for (LinkedValue what : {LinkedValue::Freq, LinkedValue::Width, LinkedValue::Gain})
        CopyFilterToLinked(band, what);
}

// --- Curve ------------------------------------------------------------------------------------------

void CKTV_OutData::SetCurveRect(const PlotRect& rect)
{
    // The rectangle reaches both the plot and the filter set before the rebuild at the end, so the
    // rebuild sees the new rectangle.
    m_plot.SetPlot(rect);
    m_eq.SetPlotRect(rect);
    RecalcCurve();
}

void CKTV_OutData::UpdateZeroLine()
{
    m_plot.UpdateZeroLine();
}

// The set's curves already hang from the same 0 dB line as the zero line.
void CKTV_OutData::RecalcCurve()
{
    UpdateZeroLine();
    m_eq.SumCurveFloat();
    m_plot.TakeSmooth(m_eq);
}

// The integer curve shows one band alone; the smooth curve keeps the sum.
void CKTV_OutData::RecalcBandCurve(int band)
{
    // The bound is the filter count rather than the band count, so the crossover filters 31 and 32
    // can also be drawn alone.
    if (band < 0 || band >= m_eq.GetCount())
        return;
    UpdateZeroLine();
    m_eq.BandCurve(band);
    m_plot.TakePoints(m_eq);
    m_plot.TakeSmooth(m_eq);
}

// --- Copy and archive ----------------------------------------------------------------------------

void CKTV_OutData::CopyEqAndDynamics(const CKTV_OutData& from)
{
    // Copying onto itself is skipped. Gain goes through StoreGain, so the mute flag follows the
    // copied gain rather than the source's flag. The curve is rebuilt at the end.
    if (&from == this)
        return;
    CommandLock lock(g_csCommand);
    m_eq.CopyFrom(from.m_eq);
    StoreGain(from.m_nGain);
    ApplyEqMode(from.m_nEqMode);
    m_lim = from.m_lim;
    RecalcCurve();
}

// No pending flag is raised and the curve is not recalculated here. The mute flag is copied as
// stored, not derived from the gain.
void CKTV_OutData::Copy(const CKTV_OutData& from)
{
    if (&from == this)
        return;
    CommandLock lock(g_csCommand);
    m_strName = from.m_strName;
    m_nOn = from.m_nOn;
    m_nPolarity = from.m_nPolarity;
    m_nGain = from.m_nGain;
    m_bMuted = from.m_bMuted;
    m_nDelay = from.m_nDelay;
    m_nPosition = from.m_nPosition;
    m_lim = from.m_lim;
    m_nSpareByte = from.m_nSpareByte;
    m_nInL = from.m_nInL;
    m_bInLOff = from.m_bInLOff;
    m_nInR = from.m_nInR;
    m_bInROff = from.m_bInROff;
    m_nSideLevel5 = from.m_nSideLevel5;
    m_bLevel5Off = from.m_bLevel5Off;
    m_nSideBalance = from.m_nSideBalance;
    m_eq.CopyFrom(from.m_eq);
    // Only the first COPIED_MIX_INPUTS entries of row 1 are taken, so inputs 7..16 keep their
    // levels.
    std::copy_n(from.m_mixRow1.begin(), COPIED_MIX_INPUTS, m_mixRow1.begin());
}

uint8_t CKTV_OutData::KnownPosition(uint8_t position)
{
    // A position above MAX_POSITION, such as 200, is stored as POS_NONE.
    return position <= MAX_POSITION ? position : static_cast<uint8_t>(POS_NONE);
}

// Band numbers are the items the bands travel as; they are fixed by the
// channel, so a file cannot send a band's bytes to another item.
void CKTV_OutData::RestoreBandNumbers()
{
    // Bands 0..30 get the numbers 0..30, and both crossover filters share OUTPUT_CROSSOVER_SLOT.
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
        m_eq.GetAt(j).SetBandNumber(j);
    m_eq.GetHpf().SetBandNumber(OUTPUT_CROSSOVER_SLOT);
    m_eq.GetLpf().SetBandNumber(OUTPUT_CROSSOVER_SLOT);
}

bool CKTV_OutData::Serialize(CArchive& ar)
{
    CommandLock lock(g_csCommand);
    if (ar.IsStoring()) {
        // The field order here must match the load below exactly. The mute and off flags are not
        // written, because a load derives them from the gain and the levels.
        ar << Utf8ToGbk(m_strName) << m_nOn << m_nPolarity << m_nGain << m_nDelay << m_nPosition << m_nInL << m_nInR
           << m_nSideLevel5 << m_nSideBalance << m_lim.attack << m_lim.threshold << m_lim.release
           << static_cast<int32_t>(m_bAllBypassed);
        return m_eq.Serialize(ar);
    }

    // Read the scalar fields first; the object changes only when the whole record is there.
    std::string name;
    uint8_t on = 0, polarity = 0, position = 0, inL = 0, inR = 0, level5 = 0, balance = 0;
    int16_t gain = 0, delay = 0;
    LimiterRecord lim;
    int32_t allBypassed = 0;
    ar >> name >> on >> polarity >> gain >> delay >> position >> inL >> inR >> level5 >> balance >> lim.attack >>
        lim.threshold >> lim.release >> allBypassed;
    if (ar.IsFailed() || !m_eq.Serialize(ar))
        return false;
    // Band numbers read from the file are overwritten right after the filters load.
    RestoreBandNumbers();
    m_strName = GbkToUtf8(name);
    m_nOn = on;
    m_nPolarity = polarity;
    // A loaded gain of 0 comes back muted.
    StoreGain(gain);
    m_nDelay = delay;
    m_nPosition = KnownPosition(position);
    m_nInL = inL;
    m_nInR = inR;
    m_nSideLevel5 = level5;
    m_nSideBalance = balance;
    // A zero level loads as that side switched off.
    m_bInLOff = inL == 0 ? 1 : 0;
    m_bInROff = inR == 0 ? 1 : 0;
    m_bLevel5Off = level5 == 0 ? 1 : 0;
    m_lim = lim;
    m_bAllBypassed = allBypassed;
    return true;
}
