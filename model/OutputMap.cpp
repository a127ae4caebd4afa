#include "OutputMap.h"

#include "DataDefine.h"
#include "FrameRequest.h"
#include "Language.h"

uint8_t g_outputMap[OUTPUT_MAP_SIZE];
uint8_t g_outputMapSaved[OUTPUT_MAP_SIZE];
LinkPair g_linkPairs[LINK_PAIR_COUNT];
LinkPair g_linkPairsLeftFirst[LINK_PAIR_COUNT];
int g_lrLinkActive;
int g_outputMapLocked;

// The English texts keep "&&": they are shown where a single '&' would mark a
// mnemonic.
constexpr SpeakerPositionText g_speakerPositionTexts[POSITION_COUNT] = {
    {"NULL", "空", "NULL", "空"},
    {"FL-Tweeter", "前置左高频", "Tweeter", "高频"},
    {"FL-Midrange", "前置左中频", "Midrange", "中频"},
    {"FL-Woofer", "前置左低频", "Woofer", "低频"},
    {"FL-M && T", "前置左中高频", "Midrange Tweeter", "中高频"},
    {"FL-M && WF", "前置左中低频", "Midrange Woofer", "中低频"},
    {"FL-Full", "前置左全频", "Full", "全频"},
    {"FR-Tweeter", "前置右高频", "Tweeter", "高频"},
    {"FR-Midrange", "前置右中频", "Midrange", "中频"},
    {"FR-Woofer", "前置右低频", "Woofer", "低频"},
    {"FR-M && T", "前置右中高频", "Midrange Tweeter", "中高频"},
    {"FR-M && WF", "前置右中低频", "Midrange Woofer", "中低频"},
    {"FR-Full", "前置右全频", "Full", "全频"},
    {"RL-Tweeter", "后置左高频", "Tweeter", "高频"},
    {"RL-Woofer", "后置左低频", "Woofer", "低频"},
    {"RL-Full", "后置左全频", "Full", "全频"},
    {"RR-Tweeter", "后置右高频", "Tweeter", "高频"},
    {"RR-Woofer", "后置右低频", "Woofer", "低频"},
    {"RR-Full", "后置右全频", "Full", "全频"},
    {"C-Tweeter", "中置高频", "Tweeter", "高频"},
    {"C-Woofer", "中置低频", "Woofer", "低频"},
    {"C-Full", "中置全频", "Full", "全频"},
    {"L-Subwoofer", "左超低频", "L-Subwoofer", "左超低"},
    {"R-Subwoofer", "右超低频", "R-Subwoofer", "右超低"},
    {"Subwoofer", "超低频", "Subwoofer", "超低"},
};

namespace {

struct PositionLayout {
    int8_t side;     // OutputSide
    int8_t mirror;   // -1 none
    int8_t group;    // SpeakerGroupId
};

constexpr int8_t L = SIDE_LEFT, R = SIDE_RIGHT, N = SIDE_NONE;

constexpr PositionLayout kLayout[POSITION_COUNT] = {
    {N, -1, GROUP_NONE},
    {L, 7, GROUP_FRONT_LEFT},  {L, 8, GROUP_FRONT_LEFT},   {L, 9, GROUP_FRONT_LEFT},
    {L, 10, GROUP_FRONT_LEFT}, {L, 11, GROUP_FRONT_LEFT},  {L, 12, GROUP_NONE},
    {R, 1, GROUP_FRONT_RIGHT}, {R, 2, GROUP_FRONT_RIGHT},  {R, 3, GROUP_FRONT_RIGHT},
    {R, 4, GROUP_FRONT_RIGHT}, {R, 5, GROUP_FRONT_RIGHT},  {R, 6, GROUP_NONE},
    {L, 16, GROUP_REAR_LEFT},  {L, 17, GROUP_REAR_LEFT},   {L, 18, GROUP_NONE},
    {R, 13, GROUP_REAR_RIGHT}, {R, 14, GROUP_REAR_RIGHT},  {R, 15, GROUP_NONE},
    {N, -1, GROUP_CENTRE},     {N, -1, GROUP_CENTRE},      {N, -1, GROUP_NONE},
    {L, 23, GROUP_SUBWOOFER},  {R, 22, GROUP_SUBWOOFER},   {N, -1, GROUP_NONE},
};

bool IsPosition(int position) { return position >= 0 && position <= MAX_POSITION; }
bool IsOutput(int output) { return output >= 0 && output < MAP_OUTPUTS; }

uint8_t& S(int position) { return g_outputMap[position]; }

// A chosen position stays chosen; anything else becomes free.
uint8_t Free(uint8_t state) { return state == STATE_CHOSEN ? STATE_CHOSEN : STATE_FREE; }

// The mirror of every position of one side takes the side's state: a chosen
// position leaves its mirror free, and a mirror that is chosen itself stays so.
void CopySide(int first, int count)
{
    for (int k = first; k < first + count; ++k) {
        uint8_t& mirror = S(kLayout[k].mirror);
        if (mirror != STATE_CHOSEN)
            mirror = S(k) == STATE_CHOSEN ? STATE_FREE : S(k);
    }
}

// New state of one position under a choose rule: a fixed state, or (state 0)
// disabled when one of the parts in disableIf is chosen and Free otherwise.
struct ChooseCell {
    uint8_t state;
    uint8_t disableIf;
};

// --- Front: parts numbered as the left positions; the right side adds 6 ----

enum FrontPart { TWEETER = 1, MID, WOOFER, MID_TWEETER, MID_WOOFER, FULL };
constexpr int FRONT_PARTS = 6;

constexpr uint8_t Bit(int part) { return static_cast<uint8_t>(1u << part); }

// A front part counts as chosen when either side has it.
bool FrontChosen(uint8_t parts)
{
    for (int part = TWEETER; part < FULL; ++part)
        if ((parts & Bit(part)) &&
            (S(part) == STATE_CHOSEN || S(part + FRONT_RIGHT_OFFSET) == STATE_CHOSEN))
            return true;
    return false;
}

void Apply(const ChooseCell& cell, uint8_t& state)
{
    if (cell.state)
        state = cell.state;
    else
        state = cell.disableIf && FrontChosen(cell.disableIf) ? STATE_DISABLED : Free(state);
}

constexpr ChooseCell C{STATE_CHOSEN, 0}, D{STATE_DISABLED, 0}, F{0, 0};
constexpr ChooseCell DisableIf(uint8_t parts) { return {0, parts}; }

// Row: the part chosen; columns: the new states of parts 1..6, applied in order.
constexpr ChooseCell kFrontChoose[FRONT_PARTS][FRONT_PARTS] = {
    {C, DisableIf(Bit(MID_WOOFER)), DisableIf(Bit(MID_WOOFER)), D,
     DisableIf(Bit(MID) | Bit(WOOFER)), D},
    {F, C, F, D, D, D},
    {DisableIf(Bit(MID_TWEETER)), DisableIf(Bit(MID_TWEETER)), C,
     DisableIf(Bit(MID) | Bit(TWEETER)), D, D},
    {D, D, F, C, D, D},
    {F, D, D, D, C, D},
    {D, D, D, D, D, C},
};

// One step of a front release: the part becomes free unless one of
// unlessChosen is chosen, or (when set) while part onlyIfFree is not free.
struct ReleaseStep {
    uint8_t part;          // 0 ends the row
    uint8_t unlessChosen;
    uint8_t onlyIfFree;
};

constexpr int RELEASE_STEPS = 4;
constexpr ReleaseStep kFrontRelease[FRONT_PARTS - 1][RELEASE_STEPS] = {
    {{TWEETER, 0, 0}, {MID_TWEETER, Bit(MID) | Bit(TWEETER) | Bit(MID_WOOFER), 0}},
    {{MID, 0, 0}, {MID_TWEETER, Bit(MID), TWEETER}, {MID_WOOFER, Bit(MID), WOOFER}},
    {{WOOFER, 0, 0}, {MID_WOOFER, Bit(MID) | Bit(WOOFER) | Bit(MID_TWEETER), 0}},
    {{MID_TWEETER, 0, 0}, {TWEETER, Bit(MID_TWEETER), 0}, {MID, Bit(MID_TWEETER), 0},
     {MID_WOOFER, Bit(MID_TWEETER) | Bit(WOOFER), 0}},
    {{MID_WOOFER, 0, 0}, {MID, Bit(MID_WOOFER), 0}, {WOOFER, Bit(MID_WOOFER), 0},
     {MID_TWEETER, Bit(MID_WOOFER) | Bit(TWEETER), 0}},
};

constexpr uint8_t ALL_PARTIALS =
    Bit(TWEETER) | Bit(MID) | Bit(WOOFER) | Bit(MID_TWEETER) | Bit(MID_WOOFER);

// offset 0 for the left side, FRONT_RIGHT_OFFSET for the right.
void ChooseFront(int part, int offset)
{
    for (int column = TWEETER; column <= FULL; ++column)
        Apply(kFrontChoose[part - 1][column - 1], S(column + offset));
    CopySide(TWEETER + offset, FRONT_PARTS);
}

void ReleaseFront(int part, int offset)
{
    if (part == FULL) {
        const int otherFull = FULL + FRONT_RIGHT_OFFSET - offset;
        if (S(otherFull) != STATE_CHOSEN)
            for (int p = TWEETER; p < FULL; ++p)
                S(p + offset) = STATE_FREE;
        S(FULL + offset) = STATE_FREE;
    } else {
        for (const ReleaseStep& step : kFrontRelease[part - 1]) {
            if (!step.part)
                break;
            if (FrontChosen(step.unlessChosen))
                continue;
            if (step.onlyIfFree && S(step.onlyIfFree + offset) != STATE_FREE)
                continue;
            S(step.part + offset) = STATE_FREE;
        }
        S(FULL + offset) = FrontChosen(ALL_PARTIALS) ? STATE_DISABLED : STATE_FREE;
    }
    CopySide(TWEETER + offset, FRONT_PARTS);
}

// --- Three-position places: high, low and full range ---------------------
// The rear sides mirror each other; centre and subwoofers have no mirror.

struct TriplePlace {
    int high;
    int mirrorOffset;   // 0: no mirror, no side copy
};
constexpr int FIRST_TRIPLE = 13;
constexpr int TRIPLE_SIZE = 3;
constexpr TriplePlace kTriples[] = {
    {13, +3},   // rear left
    {16, -3},   // rear right
    {19, 0},    // centre
    {22, 0},    // left, right and mono subwoofer
};

// Row: the slot chosen (high, low, full); columns: new states of the three.
constexpr ChooseCell kTripleChoose[TRIPLE_SIZE][TRIPLE_SIZE] = {
    {C, F, D},
    {F, C, D},
    {D, D, C},
};

enum TripleSlot { HIGH, LOW, FULL_RANGE };

bool HighOrLowChosen(int high)
{
    return S(high + HIGH) == STATE_CHOSEN || S(high + LOW) == STATE_CHOSEN;
}

// The rear looks at both sides' partial speakers, centre and subwoofers at their own.
bool TriplePartChosen(const TriplePlace& place)
{
    return HighOrLowChosen(place.high) ||
           (place.mirrorOffset && HighOrLowChosen(place.high + place.mirrorOffset));
}

void ChooseTriple(const TriplePlace& place, int slot)
{
    for (int column = 0; column < TRIPLE_SIZE; ++column)
        Apply(kTripleChoose[slot][column], S(place.high + column));
    if (place.mirrorOffset)
        CopySide(place.high, TRIPLE_SIZE);
}

void ReleaseTriple(const TriplePlace& place, int slot)
{
    uint8_t& full = S(place.high + FULL_RANGE);
    if (slot == FULL_RANGE) {
        const bool mirrorFullChosen =
            place.mirrorOffset && S(place.high + place.mirrorOffset + FULL_RANGE) == STATE_CHOSEN;
        if (!mirrorFullChosen) {
            S(place.high + HIGH) = STATE_FREE;
            S(place.high + LOW) = STATE_FREE;
        }
        full = STATE_FREE;
    } else {
        S(place.high + slot) = STATE_FREE;
        full = TriplePartChosen(place) ? STATE_DISABLED : STATE_FREE;
    }
    if (place.mirrorOffset)
        CopySide(place.high, TRIPLE_SIZE);
}

// Runs the front or the three-position rule of a position 1..24.
template <typename FrontRule, typename TripleRule>
void DispatchRule(int position, FrontRule front, TripleRule triple)
{
    if (position < FIRST_TRIPLE) {
        const int offset = position > FULL ? FRONT_RIGHT_OFFSET : 0;
        front(position - offset, offset);
    } else {
        const int index = position - FIRST_TRIPLE;
        triple(kTriples[index / TRIPLE_SIZE], index % TRIPLE_SIZE);
    }
}

bool AnyOtherOutputUnassigned(int output)
{
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        if (k != output && MapPosition(k) == POS_NONE)
            return true;
    return false;
}

// Pairs each output whose position has a mirror with the first later output
// holding that mirror; pairs beyond the table's six are dropped.
int FillLinkPairs(LinkPair (&pairs)[LINK_PAIR_COUNT])
{
    for (LinkPair& pair : pairs)
        pair.used = 0;
    int found = 0;
    for (int i = 0; i < MAP_OUTPUTS - 1; ++i) {
        const int mirror = MirrorPosition(MapPosition(i));
        if (mirror < 0)
            continue;
        for (int j = i + 1; j < MAP_OUTPUTS; ++j) {
            if (MapPosition(j) != mirror)
                continue;
            found = 1;
            for (LinkPair& pair : pairs) {
                if (!pair.used) {
                    pair = {i, j, 1};
                    break;
                }
            }
            break;
        }
    }
    return found;
}

}  // namespace

const char* SpeakerPositionName(int position)
{
    if (!IsPosition(position))
        return "";
    const SpeakerPositionText& text = g_speakerPositionTexts[position];
    return Tr(text.chinese, text.english);
}

int MirrorPosition(int position)
{
    return IsPosition(position) ? kLayout[position].mirror : -1;
}

int PositionSide(int position)
{
    return IsPosition(position) ? kLayout[position].side : int{SIDE_NONE};
}

int SpeakerGroupOf(int position)
{
    return IsPosition(position) ? kLayout[position].group : int{GROUP_NONE};
}

void ResetOutputMapStates()
{
    for (uint8_t& byte : g_outputMap)
        byte = STATE_FREE;
}

void RecomputeOutputMapStates()
{
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        ChooseSpeakerPosition(MapPosition(k), k);
}

void ChooseSpeakerPosition(int position, int /*output*/)
{
    if (position == POS_NONE)
        S(POS_NONE) = STATE_CHOSEN;
    else if (IsPosition(position))
        DispatchRule(position, ChooseFront, ChooseTriple);
}

void ReleaseSpeakerPosition(int position, int output)
{
    if (position == POS_NONE)
        S(POS_NONE) = AnyOtherOutputUnassigned(output) ? STATE_CHOSEN : STATE_FREE;
    else if (IsPosition(position))
        DispatchRule(position, ReleaseFront, ReleaseTriple);
}

int AnyOutputOf1To8Assigned()
{
    constexpr int FIRST_EIGHT = 8;
    for (int k = 0; k < FIRST_EIGHT; ++k)
        if (MapPosition(k) != POS_NONE)
            return 1;
    return 0;
}

bool RemoveDuplicatePositions()
{
    bool changed = false;
    for (int i = 0; i < MAP_OUTPUTS - 1; ++i) {
        const uint8_t position = MapPosition(i);
        if (position == POS_NONE)
            continue;
        for (int j = i + 1; j < MAP_OUTPUTS; ++j) {
            if (MapPosition(j) == position) {
                MapPosition(j) = POS_NONE;
                changed = true;
            }
        }
    }
    return changed;
}

namespace {

struct PositionFrame {
    int subType;
    int firstOutput;
};
constexpr PositionFrame kPositionFrames[POSITION_FRAME_COUNT] = {
    {SYS_SPK_TYPE_A, 0},
    {SYS_SPK_TYPE_B, 8},
};

int PositionFrameOf(int output)
{
    return output < kPositionFrames[1].firstOutput ? 0 : 1;
}

uint8_t ReceivedPosition(uint8_t byte)
{
    return byte <= MAX_POSITION ? byte : static_cast<uint8_t>(POS_NONE);
}

} // namespace

int PositionFrameSubType(int frame)
{
    return kPositionFrames[frame].subType;
}

PositionFrames RebuildOutputMap(int received)
{
    uint8_t positions[MAP_OUTPUTS];
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        positions[k] = k < received ? ReceivedPosition(g_sysOutputMap[k]) : MapPosition(k);

    ResetOutputMapStates();
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        MapPosition(k) = positions[k];
    RemoveDuplicatePositions();

    PositionFrames changed{};
    for (int k = 0; k < MAP_OUTPUTS; ++k) {
        if (k >= received) {
            // Not received this time: such an output keeps its position even
            // when it repeats a received one; its own frame decides.
            MapPosition(k) = positions[k];
            continue;
        }
        if (MapPosition(k) != positions[k])
            changed[PositionFrameOf(k)] = true;
        g_sysOutputMap[k] = MapPosition(k);
    }
    return changed;
}

bool RecheckDevicePositions(bool keepLock)
{
    const PositionFrames changed = RebuildOutputMap(MAP_OUTPUTS);
    RecomputeOutputMapStates();
    if (!keepLock)
        g_outputMapLocked = 0;
    return changed[0] || changed[1];
}

int FindLinkPairs()
{
    return FillLinkPairs(g_linkPairs);
}

int FindLinkPairsLeftFirst()
{
    const int found = FillLinkPairs(g_linkPairsLeftFirst);
    if (!found)
        return 0;
    for (LinkPair& pair : g_linkPairsLeftFirst) {
        if (pair.used && GetOutputSide(pair.output) == SIDE_RIGHT) {
            const int first = pair.output;
            pair.output = pair.partner;
            pair.partner = first;
        }
    }
    return found;
}

int GetOutputSide(int output)
{
    return IsOutput(output) ? PositionSide(MapPosition(output)) : SIDE_NONE;
}

int IsSameSpeakerGroup(int output, int other)
{
    if (!IsOutput(output) || !IsOutput(other))
        return 0;
    const int group = SpeakerGroupOf(MapPosition(output));
    // The subwoofers count as a group only for the speaker-group table.
    if (group == GROUP_NONE || group == GROUP_SUBWOOFER)
        return 0;
    return SpeakerGroupOf(MapPosition(other)) == group ? 1 : 0;
}
