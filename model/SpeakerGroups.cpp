/*
 * Keeps small pieces of state beside the current preset image and the output map: the link test of
 * an output, the lock markers in each output block, a clamp on the high-pass of tweeter outputs,
 * the speaker-group table, the channel selection and two bits of one system setting byte.
 * BuildSpeakerGroups first clears every group through SpeakerGroupById, then walks the outputs in
 * order and files each one under the group of its map position. Last, it marks groups with two or
 * three members as valid and classifies the front ones with KindOf. FixTweeterCrossover takes the
 * positions from the output map, so the map must already hold the positions of the image being
 * fixed.
 */
#include "SpeakerGroups.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "OutputMap.h"

#include <algorithm>
#include <cstring>

SpeakerGroups g_speakerGroups;
ChannelSelection g_channelSelection;

namespace {

// Marks an empty flag, member slot, front kind or front position, and no channel selection.
constexpr int NONE = -1;

// The tweeter and high positions whose high-pass the start-up clamp guards.
constexpr int kHighPositions[] = {POS_FL_TWEETER, POS_FR_TWEETER, POS_RL_TWEETER,
                                  POS_RR_TWEETER, POS_C_TWEETER};
constexpr uint16_t MIN_XOVER_HZ = 20;
constexpr uint16_t MAX_XOVER_HZ = 20000;
constexpr uint8_t SLOPE_12DB = 1;

constexpr int FRONT_STORED_POSITIONS = 3;

enum FrontKind { KIND_TWEETER = 1, KIND_TWEETER_WOOFER = 2, KIND_NO_TWEETER = 3, KIND_THREE_WAY = 4 };

// Front right positions are front left + 6.
int SideOffset(int id)
{
    return id == GROUP_FRONT_RIGHT ? FRONT_RIGHT_OFFSET : 0;
}

// Called for groups of two or three members.
int KindOf(const FrontSpeakerGroup& group, int members, int sideOffset)
{
    if (members == 3)
        return KIND_THREE_WAY;
    // Example on the right side: offset 6 gives tweeter 7 and woofer 9. Positions {9, 7} give
    // KIND_TWEETER_WOOFER, {8, 7} give KIND_TWEETER, and {8, 9} give KIND_NO_TWEETER.
    const int tweeter = POS_FL_TWEETER + sideOffset;
    const int woofer = POS_FL_WOOFER + sideOffset;
    const int first = group.position[0];
    const int second = group.position[1];
    if (first != tweeter && second != tweeter)
        return KIND_NO_TWEETER;
    const int other = first == tweeter ? second : first;
    return other == woofer ? KIND_TWEETER_WOOFER : KIND_TWEETER;
}

uint8_t* OutputBlock(int output)
{
    return g_curPresetImage + OutputOffset(output);
}

}  // namespace

int IsOutputLinked(int output)
{
    if (output < 0 || output >= OUTPUT_COUNT)
        return 0;
    // An output counts as linked when any other output shares its g_linkGroup value; an index out
    // of range gives 0.
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        if (k != output && g_linkGroup[k] == g_linkGroup[output])
            return 1;
    return 0;
}

int IsAnyOutputLocked()
{
    // Any one output block carrying LOCK_MARK in the current image is enough.
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        if (OutputBlock(k)[OUT_LOCK_MARKER] == LOCK_MARK)
            return 1;
    return 0;
}

void SetOutputLockMarkers(bool locked)
{
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        OutputBlock(k)[OUT_LOCK_MARKER] = locked ? LOCK_MARK : OPEN_MARK;
}

// A tweeter with its high-pass below the audio band (or switched off) would
// get the full low end, so stored presets are brought back into range.
int FixTweeterCrossover()
{
    return FixTweeterCrossover(g_curPresetImage);
}

int FixTweeterCrossover(uint8_t* image)
{
    int changed = 0;
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        if (std::find(std::begin(kHighPositions), std::end(kHighPositions), MapPosition(k)) ==
            std::end(kHighPositions))
            continue;
        uint8_t* xover = image + OutputOffset(k) + OUT_XOVER;
        // A copy of the crossover item taken before editing, so that the result sets a bit only
        // for outputs whose bytes really differ.
        uint8_t before[ITEM_SIZE];
        std::memcpy(before, xover, ITEM_SIZE);
        // Example: a high-pass of 10 and a low-pass of 0 become 20 and 20000. A low-pass of 5000
        // is kept, since only a low-pass that is also below 20 is moved to the top of the band.
        if (ReadU16LE(xover + XO_HP_FREQ) < MIN_XOVER_HZ) {
            WriteU16LE(xover + XO_HP_FREQ, MIN_XOVER_HZ);
            if (ReadU16LE(xover + XO_LP_FREQ) < MIN_XOVER_HZ)
                WriteU16LE(xover + XO_LP_FREQ, MAX_XOVER_HZ);
        }
        if (xover[XO_HP_SLOPE] == SLOPE_OFF)
            xover[XO_HP_SLOPE] = SLOPE_12DB;
        if (std::memcmp(before, xover, ITEM_SIZE) != 0)
            changed |= 1 << k;
    }
    return changed;
}

SpeakerGroupRef SpeakerGroupById(int id)
{
    SpeakerGroups& g = g_speakerGroups;
    switch (id) {
    case GROUP_CENTRE: return {&g.centre.flag, g.centre.member, nullptr};
    case GROUP_FRONT_LEFT: return {&g.frontLeft.flag, g.frontLeft.member, &g.frontLeft};
    case GROUP_FRONT_RIGHT: return {&g.frontRight.flag, g.frontRight.member, &g.frontRight};
    case GROUP_REAR_LEFT: return {&g.rearLeft.flag, g.rearLeft.member, nullptr};
    case GROUP_REAR_RIGHT: return {&g.rearRight.flag, g.rearRight.member, nullptr};
    case GROUP_SUBWOOFER: return {&g.subwoofer.flag, g.subwoofer.member, nullptr};
    default: return {nullptr, nullptr, nullptr};
    }
}

void BuildSpeakerGroups(const std::function<void()>& hideWindow)
{
    // Every group is cleared first, so an output whose position changed does not stay in its old
    // group.
    for (int id = 0; id < GROUP_COUNT; ++id) {
        const SpeakerGroupRef group = SpeakerGroupById(id);
        *group.flag = NONE;
        std::fill_n(group.member, GROUP_MEMBERS, NONE);
        if (group.front) {
            group.front->kind = NONE;
            std::fill(std::begin(group.front->position), std::end(group.front->position), NONE);
        }
    }

    int members[GROUP_COUNT] = {};
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        const int position = MapPosition(k);
        const int id = SpeakerGroupOf(position);
        if (id == GROUP_NONE)
            continue;
        const SpeakerGroupRef group = SpeakerGroupById(id);
        // Members are indexed by output number, so output 5 sets member[5] = 5 and the other slots
        // stay -1.
        group.member[k] = k;
        // Files and the device may hold more members than the menus allow;
        // only the first three positions are kept.
        if (group.front && members[id] < FRONT_STORED_POSITIONS)
            group.front->position[members[id]] = position;
        // The count keeps rising past three, so a group with four or more members is left invalid
        // below even though only three positions are stored.
        ++members[id];
    }

    for (int id = 0; id < GROUP_COUNT; ++id) {
        const SpeakerGroupRef group = SpeakerGroupById(id);
        // A group with one member, or with four or more, keeps flag -1, and its front kind stays
        // -1.
        const bool valid = members[id] == 2 || members[id] == 3;
        *group.flag = valid ? 0 : NONE;
        if (group.front && valid)
            group.front->kind = KindOf(*group.front, members[id], SideOffset(id));
    }

    // hideWindow runs only after the whole table is rebuilt.
    if (hideWindow)
        hideWindow();
}

void ResetChannelSelection()
{
    g_channelSelection.selection = NONE;
    std::fill(std::begin(g_channelSelection.flags), std::end(g_channelSelection.flags), 0);
}

namespace {
constexpr int MISC_SETTING = 1;
constexpr uint8_t MISC_BIT0 = 1;
constexpr uint8_t MISC_BIT1 = 2;

void SetMiscBit(uint8_t bit, bool on)
{
    uint8_t& byte = g_sysMisc[MISC_SETTING];
    // Only the given bit changes; the other bits of the byte keep their values.
    byte = on ? (byte | bit) : (byte & ~bit);
}
}  // namespace

int GetMiscSetting()
{
    return g_sysMisc[MISC_SETTING];
}

int GetMiscSettingHigh()
{
    // The shift drops bit 0, so a byte of 3 gives 1 and a byte of 1 gives 0.
    return g_sysMisc[MISC_SETTING] >> 1;
}

void SetMiscSettingBit0(bool on)
{
    SetMiscBit(MISC_BIT0, on);
}

void SetMiscSettingBit1(bool on)
{
    SetMiscBit(MISC_BIT1, on);
}
