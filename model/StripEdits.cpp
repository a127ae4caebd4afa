/*
 * Edits one output strip: on/off, polarity, delay, gain, mix inputs, speaker position, default mix
 * and link groups. Each edit first checks the output index and its value range. The basic setters
 * write only when the value differs and return whether they wrote, so callers can skip values that
 * did not change. Position edits run the output map's release and choose rules under g_csCommand
 * and copy the new position into g_sysOutputMap. TakeLinkPairs copies along the left-first pairs
 * that FindLinkPairsLeftFirst filled and merges the destination into the source's link group.
 */
#include "StripEdits.h"

#include "KTV_Data.h"
#include "OutputMap.h"
#include "Sync.h"

#include <cstring>

namespace {

// Writes value into one basic setting of the output when it differs.
template <class T>
bool WriteIfNew(CKTV_OutData& out, T (CKTV_OutData::*get)() const, void (CKTV_OutData::*set)(T), int value)
{
    // The getter's value is compared as an int; value is cast to T only when it is written.
    if ((out.*get)() == value)
        return false;
    (out.*set)(static_cast<T>(value));
    return true;
}

} // namespace

bool StripEdits::SetOn(int output, int on)
{
    return IsOutputIndex(output) && IsSwitchValue(on) &&
           WriteIfNew(m_data.GetOut(output), &CKTV_OutData::GetOn, &CKTV_OutData::SetOn, on);
}

bool StripEdits::SetPolarity(int output, int polarity)
{
    return IsOutputIndex(output) &&
           WriteIfNew(m_data.GetOut(output), &CKTV_OutData::GetPolarity, &CKTV_OutData::SetPolarity, polarity);
}

bool StripEdits::SetDelay(int output, int stripDelay)
{
    // A strip delay is stored doubled: strip value 5 writes 10. The range is checked on the strip
    // value, before doubling.
    return IsOutputIndex(output) && stripDelay >= 0 && stripDelay <= STRIP_DELAY_MAX &&
           WriteIfNew(m_data.GetOut(output), &CKTV_OutData::GetDelay, &CKTV_OutData::SetDelay, 2 * stripDelay);
}

GainEdit StripEdits::SetGain(int output, int gain)
{
    GainEdit edit;
    if (!IsOutputIndex(output))
        return edit;
    CKTV_OutData& out = m_data.GetOut(output);
    // The lock is held from the compare through both writes until return.
    CommandLock lock(g_csCommand);
    if (out.GetGain() == gain)
        return edit;
    edit.changed = true;
    // A gain edit always switches the output on, and switchedOn tells the caller that it was off
    // before.
    edit.switchedOn = out.GetOn() == 0;
    out.SetGain(static_cast<int16_t>(gain));
    out.SetOn(1);
    return edit;
}

int StripEdits::ToggleMixInput(int output, int input, bool on, int remembered)
{
    if (!IsOutputIndex(output) || !IsMixInput(input))
        return -1;
    // The level is worked out even when switching off and is returned, so the caller can remember
    // it for the next switch-on.
    const int level = ToggledMixLevel(on, remembered);
    m_data.GetOut(output).SetMixInLevel(input, static_cast<uint8_t>(on ? level : 0));
    return level;
}

int StripEdits::ToggledMixLevel(bool on, int remembered)
{
    // A remembered level the column should never hold counts as none.
    const int level = remembered >= 0 && remembered <= MIX_LEVEL_MAX ? remembered : 0;
    // Examples: switching on with a remembered 0, or with an out-of-range value, gives
    // MIX_LEVEL_MAX; switching on with 3 gives 3. Switching off returns the remembered level while
    // the column is written 0.
    return on && level == 0 ? MIX_LEVEL_MAX : level;
}

bool StripEdits::IsMixInputOn(int output, int input) const
{
    return IsOutputIndex(output) && m_data.GetOut(output).GetMixInLevel(input) != 0;
}

bool StripEdits::SetPosition(int output, int position)
{
    if (!IsOutputIndex(output) || position < 0 || position > MAX_POSITION)
        return false;
    CommandLock lock(g_csCommand);
    // The release rule must run with the old position before it is overwritten; the choose rule
    // then marks the new one.
    ReleaseSpeakerPosition(MapPosition(output), output);
    MapPosition(output) = static_cast<uint8_t>(position);
    ChooseSpeakerPosition(position, output);
    // Keeping the device bytes equal to the map means a later RebuildOutputMap reads back the same
    // position.
    g_sysOutputMap[output] = static_cast<uint8_t>(position);
    return true;
}

bool StripEdits::ApplyDefaultMix(int output, int position)
{
    if (!IsOutputIndex(output) || position < 0 || position > MAX_POSITION)
        return false;
    // The default rows are kept as block bytes; a scratch block reads them out.
    // A position without a default row keeps the levels it has.
    CKTV_OutData& out = m_data.GetOut(output);
    // The scratch block is loaded with the current levels, so a position without a default row
    // writes the same levels back.
    uint8_t block[OUTPUT_SIZE] = {};
    for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
        block[OUT_MIX_1_8 + input - 1] = out.GetMixInLevel(input);
    SetDefaultMixRow(block, position);
    for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
        out.SetMixInLevel(input, block[OUT_MIX_1_8 + input - 1]);
    return true;
}

int StripEdits::LinkGroupOf(int output)
{
    if (!IsOutputIndex(output))
        return -1;
    CommandLock lock(g_csCommand);
    return g_linkGroup[output];
}

std::vector<int> StripEdits::LinkGroupMembers(int group)
{
    std::vector<int> members;
    CommandLock lock(g_csCommand);
    // Outputs are collected in ascending order; an unknown group id gives an empty list.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (g_linkGroup[i] == group)
            members.push_back(i);
    return members;
}

std::vector<LinkCopy> StripEdits::TakeLinkPairs(int direction)
{
    std::vector<LinkCopy> copies;
    // Direction 0 copies from pair.output to pair.partner, and direction 1 the other way; any
    // other value copies nothing.
    if (direction != 0 && direction != 1)
        return copies;
    CommandLock lock(g_csCommand);
    for (const LinkPair& pair : g_linkPairsLeftFirst) {
        if (!pair.used || !IsOutputIndex(pair.output) || !IsOutputIndex(pair.partner))
            continue;
        const LinkCopy copy = direction == 0 ? LinkCopy{pair.output, pair.partner} : LinkCopy{pair.partner, pair.output};
        // The destination joins the source's group: ids are group numbers,
        // so an output already grouped keeps its partners.
        g_linkGroup[copy.to] = g_linkGroup[copy.from];
        copies.push_back(copy);
    }
    return copies;
}
