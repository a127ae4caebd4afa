// The output map: the speaker position of each output and, per position, a
// state telling the position menus what may still be chosen; the rules that
// keep the layout consistent, and the left/right link pairs.
#pragma once

#include <array>
#include <cstdint>

constexpr int POSITION_COUNT = 25;          // 0 none, 1..24
constexpr int MAX_POSITION = 24;
constexpr int OUTPUT_MAP_SIZE = 38;
constexpr int MAP_POSITIONS = 26;           // index of output 1's position
constexpr int MAP_OUTPUTS = 12;
constexpr int LINK_PAIR_COUNT = 6;

// States of a position.
constexpr uint8_t STATE_DISABLED = 1;   // cannot be chosen now
constexpr uint8_t STATE_CHOSEN = 2;     // an output has it
constexpr uint8_t STATE_FREE = 3;

// Positions the crossover clamp and the front group kinds look at.
enum SpeakerPositionId {
    POS_NONE = 0,
    POS_FL_TWEETER = 1,
    POS_FL_WOOFER = 3,
    POS_FR_TWEETER = 7,
    POS_RL_TWEETER = 13,
    POS_RR_TWEETER = 16,
    POS_C_TWEETER = 19,
};
constexpr int FRONT_RIGHT_OFFSET = 6;       // front right position = front left + 6

extern uint8_t g_outputMap[OUTPUT_MAP_SIZE];
extern uint8_t g_outputMapSaved[OUTPUT_MAP_SIZE];

// Position of output k (0..11) in the map.
inline uint8_t& MapPosition(int output) { return g_outputMap[MAP_POSITIONS + output]; }

struct SpeakerPositionText {
    const char* english;
    const char* chinese;
    const char* englishMenu;
    const char* chineseMenu;
};
extern const SpeakerPositionText g_speakerPositionTexts[POSITION_COUNT];
constexpr int POSITION_MENU_ID_BASE = 4100;
constexpr int POSITION_TEXT_EN_BASE = 6200;
constexpr int POSITION_TEXT_CN_BASE = 6300;

// The text of a position in the current language; "" outside 0..24.
const char* SpeakerPositionName(int position);

// The mirror position on the other side, or -1.
int MirrorPosition(int position);

enum OutputSide { SIDE_NONE = -1, SIDE_LEFT = 0, SIDE_RIGHT = 1 };
// The side of a position; SIDE_NONE for centre, mono subwoofer, none and out of range.
int PositionSide(int position);

// Speaker groups: the partial speakers of one place that work together.
// Full ranges, the mono subwoofer and position 0 belong to none.
enum SpeakerGroupId {
    GROUP_NONE = -1,
    GROUP_CENTRE,
    GROUP_FRONT_LEFT,
    GROUP_FRONT_RIGHT,
    GROUP_REAR_LEFT,
    GROUP_REAR_RIGHT,
    GROUP_SUBWOOFER,
    GROUP_COUNT
};
int SpeakerGroupOf(int position);

struct LinkPair {
    int output;
    int partner;
    int used;
};
extern LinkPair g_linkPairs[LINK_PAIR_COUNT];
extern LinkPair g_linkPairsLeftFirst[LINK_PAIR_COUNT];
extern int g_lrLinkActive;
extern int g_outputMapLocked;

// Every state and position byte to 3; callers write the positions right after.
void ResetOutputMapStates();
// Applies the choose rule of every output's position in output order.
void RecomputeOutputMapStates();
// Position 0 marks "none" as chosen; positions outside 0..24 change nothing.
// The output is not needed by the rules; callers pass it for symmetry.
void ChooseSpeakerPosition(int position, int output);
// Called with the old position before the output's new one is stored.
void ReleaseSpeakerPosition(int position, int output);
int AnyOutputOf1To8Assigned();
// Later outputs repeating an earlier output's position lose it; true when any did.
bool RemoveDuplicatePositions();

// The two system frames that carry the device's speaker positions: the first
// those of outputs 1..8, the second those of outputs 9..12.
constexpr int POSITION_FRAME_COUNT = 2;
using PositionFrames = std::array<bool, POSITION_FRAME_COUNT>;
// The system sub-type of position frame i.
int PositionFrameSubType(int frame);
// Caller holds g_csCommand. The map's positions of outputs 0..received-1 from
// the device's bytes (g_sysOutputMap; past the last position means none), the
// others keep theirs; duplicates removed, the result written back to the
// device's bytes. Returns the frames whose outputs changed. The map's states
// are left to the caller's RecomputeOutputMapStates.
PositionFrames RebuildOutputMap(int received);
// Caller holds g_csCommand. The whole map again from the device's positions,
// its states recomputed; unless keepLock the map lock ends. True when a
// repeated position was removed (both position frames must go back).
bool RecheckDevicePositions(bool keepLock);

int FindLinkPairs();
int FindLinkPairsLeftFirst();
int GetOutputSide(int output);
int IsSameSpeakerGroup(int output, int other);
