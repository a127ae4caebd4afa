// Small routines beside the device image: the link test of an output, the
// lock markers, the tweeter crossover clamp, the speaker groups derived from
// the positions and the channel selection.
#pragma once

#include <cstdint>
#include <functional>

constexpr int GROUP_MEMBERS = 12;

struct SpeakerGroup {
    int flag;                      // 0 with two or three members, else -1
    int member[GROUP_MEMBERS];     // k when output k belongs, else -1
};

struct FrontSpeakerGroup {
    int flag;
    int kind;                      // 1 tweeter pair, 2 tweeter+woofer, 3 pair without tweeter, 4 three members
    int position[3];               // positions of the first three members
    int member[GROUP_MEMBERS];
};

struct SpeakerGroups {
    SpeakerGroup centre;
    FrontSpeakerGroup frontLeft;
    FrontSpeakerGroup frontRight;
    SpeakerGroup rearLeft;
    SpeakerGroup rearRight;
    SpeakerGroup subwoofer;
};
extern SpeakerGroups g_speakerGroups;

// One group of the table, by its id (SpeakerGroupId of OutputMap.h): where its
// state and members live, and the kind and positions of a front group.
struct SpeakerGroupRef {
    int* flag;                  // -1 no group, 0 not linked, 1 linked
    int* member;                // GROUP_MEMBERS entries
    FrontSpeakerGroup* front;   // null for the groups without kind and positions
};
// All null for GROUP_NONE and any other id outside the table.
SpeakerGroupRef SpeakerGroupById(int id);

struct ChannelSelection {
    int selection;                 // -1 none
    int flags[12];
};
extern ChannelSelection g_channelSelection;

int IsOutputLinked(int output);
int IsAnyOutputLocked();
void SetOutputLockMarkers(bool locked);
// Brings the tweeter outputs' crossovers of the current image into the audio
// band; bit k of the result is set when output k's crossover changed.
int FixTweeterCrossover();
// The same on an image of IMAGE_SIZE bytes that is not yet the current one
// (a file being loaded), by the positions of the output map.
int FixTweeterCrossover(uint8_t* image);
// Rebuilds the groups from the output map, then runs hideWindow when given.
void BuildSpeakerGroups(const std::function<void()>& hideWindow = nullptr);
void ResetChannelSelection();

// Access to the setting byte g_sysMisc[1].
int GetMiscSetting();
int GetMiscSettingHigh();
void SetMiscSettingBit0(bool on);
void SetMiscSettingBit1(bool on);
