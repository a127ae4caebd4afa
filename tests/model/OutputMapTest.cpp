/*
 * Tests the speaker-position map. Each of the twelve outputs holds a position from 0 to 24, where
 * 0 is none. g_outputMap keeps one state per position, and choosing or releasing a position
 * updates those states by rules for the front, rear, centre and subwoofer groups. The fixture sets
 * positions through MapPosition and prints the states as grouped digit strings, so each rule case
 * is a string of ops plus an expected string. Other tests cover dropping repeated positions,
 * pairing mirror outputs for linking, side and group lookups, names in each language, and
 * rebuilding the map from the positions the device sends in g_sysOutputMap.
 */
#include "DataDefine.h"
#include "FrameRequest.h"
#include "Language.h"
#include "OutputMap.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Positions = std::array<int, MAP_OUTPUTS>;

// Adds position and state helpers on top of the start-up reset.
class OutputMapTest : public StartUpTest {
protected:

    // Writes the twelve outputs' positions directly and leaves the states alone; callers reset or
    // recompute the states themselves.
    static void SetPositions(const Positions& positions)
    {
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = static_cast<uint8_t>(positions[k]);
    }

    static Positions GetPositions()
    {
        Positions positions{};
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            positions[k] = MapPosition(k);
        return positions;
    }

    // States of positions 1..24 grouped as front left, front right, rear left,
    // rear right, centre and subwoofers: "233131 333131 333 333 333 333".
    static std::string States()
    {
        // The last position of each group; positions run 1..24, and index 0 (none) is not printed.
        static constexpr int kGroupEnds[] = {6, 12, 15, 18, 21, 24};
        std::string text;
        int position = 1;
        for (int end : kGroupEnds) {
            if (!text.empty())
                text += ' ';
            for (; position <= end; ++position)
                text += static_cast<char>('0' + g_outputMap[position]);
        }
        return text;
    }

    // Every position free and unassigned.
    static void EmptyMap()
    {
        // Resets the states, then sets every output's position to 0.
        ResetOutputMapStates();
        SetPositions({});
    }

    // "+p" chooses position p, "-p" releases it.
    static void Run(const std::string& ops)
    {
        // Ops are separated by spaces; the number after the sign goes through stoi, and output 0
        // is passed for every op.
        std::istringstream in(ops);
        std::string op;
        while (in >> op) {
            const int position = std::stoi(op.substr(1));
            if (op[0] == '+')
                ChooseSpeakerPosition(position, 0);
            else
                ReleaseSpeakerPosition(position, 0);
        }
    }
};

TEST_F(OutputMapTest, StartUpMapMarksFullRangesAndSubwoofersChosenAndTheirPartsDisabled)
{
    // Outputs 1..4 and 9..10 start with positions; the other six have none, which is why state 0
    // starts chosen.
    EXPECT_EQ(GetPositions(), (Positions{6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0}));
    EXPECT_EQ(g_outputMap[0], STATE_CHOSEN);   // outputs 5 to 8, 11 and 12 have none
    EXPECT_EQ(States(), "111112 111112 112 112 333 221");
    // The saved map matches the live one in the MAP_OUTPUTS bytes from MAP_POSITIONS.
    EXPECT_EQ(std::memcmp(g_outputMapSaved + MAP_POSITIONS, g_outputMap + MAP_POSITIONS,
                          MAP_OUTPUTS),
              0);
}

// ops uses Run's syntax, and states uses the group layout that States prints.
struct RuleCase {
    const char* ops;
    const char* states;
};

// Each sequence starts from an empty map; the expected states follow the
// rules column by column, each test seeing the states changed before it.
constexpr RuleCase kRuleCases[] = {
    // front choose
    {"+1", "233131 333131 333 333 333 333"},
    {"+1 +5", "211121 311131 333 333 333 333"},
    {"+3 +1", "232111 333111 333 333 333 333"},
    {"+4 +3", "112211 113311 333 333 333 333"},
    {"+8", "333111 323111 333 333 333 333"},
    {"+1 +9", "233111 332111 333 333 333 333"},
    // front release
    {"+1 +5 -1", "311121 311131 333 333 333 333"},
    {"+1 +5 -1 -5", "333333 333333 333 333 333 333"},
    {"+7 +11 -7", "311131 311121 333 333 333 333"},
    {"+2 +1 -2", "233131 333131 333 333 333 333"},
    {"+4 +3 -4", "332311 333311 333 333 333 333"},
    {"+6 +12 -6", "111113 111112 333 333 333 333"},
    {"+6 +12 -6 -12", "333333 333333 333 333 333 333"},
    // rear
    {"+13", "333333 333333 231 331 333 333"},
    {"+13 +14", "333333 333333 221 331 333 333"},
    {"+13 +14 -13", "333333 333333 321 331 333 333"},
    {"+13 +14 -13 -14", "333333 333333 333 333 333 333"},
    {"+13 +17", "333333 333333 231 321 333 333"},
    {"+13 +17 -17", "333333 333333 231 331 333 333"},
    {"+15 +18 -15", "333333 333333 113 112 333 333"},
    {"+15 +18 -15 -18", "333333 333333 333 333 333 333"},
    // centre and subwoofers: no side copy
    {"+19", "333333 333333 333 333 231 333"},
    {"+20", "333333 333333 333 333 321 333"},
    {"+19 +20 -19", "333333 333333 333 333 321 333"},
    {"+19 +20 -19 -20", "333333 333333 333 333 333 333"},
    {"+21", "333333 333333 333 333 112 333"},
    {"+21 -21", "333333 333333 333 333 333 333"},
    {"+22 +23", "333333 333333 333 333 333 221"},
    {"+22 +23 -23", "333333 333333 333 333 333 231"},
    {"+24", "333333 333333 333 333 333 112"},
};

TEST_F(OutputMapTest, ChooseAndReleaseSequencesGiveTheRuleStates)
{
    for (const RuleCase& c : kRuleCases) {
        // Each case starts from an empty map, so only its own ops count; for example, "+1" leaves
        // position 1 at 2 and positions 4 and 6 at 1, and the right group mirrors this at 10 and
        // 12.
        EmptyMap();
        Run(c.ops);
        EXPECT_EQ(States(), c.states) << c.ops;
    }
}

TEST_F(OutputMapTest, ReleasingNoneKeepsItChosenOnlyWhileAnotherOutputHasNone)
{
    // Output 4 releases none, but start-up outputs 6..8 still have none, so state 0 stays chosen.
    ReleaseSpeakerPosition(POS_NONE, 4);   // outputs 6 to 8 still have none
    EXPECT_EQ(g_outputMap[0], STATE_CHOSEN);

    // Every output except the first now has a position, so releasing the first one's none frees
    // state 0.
    SetPositions({0, 12, 15, 18, 1, 2, 3, 13, 22, 23, 19, 20});
    ReleaseSpeakerPosition(POS_NONE, 0);
    EXPECT_EQ(g_outputMap[0], STATE_FREE);

    ChooseSpeakerPosition(POS_NONE, 0);
    EXPECT_EQ(g_outputMap[0], STATE_CHOSEN);
}

TEST_F(OutputMapTest, PositionsOutsideTheTableChangeNoState)
{
    uint8_t before[OUTPUT_MAP_SIZE];
    std::memcpy(before, g_outputMap, sizeof before);
    // Out-of-range positions, negatives included, leave every state as it was for both calls.
    for (int position : {25, 26, 255, -1}) {
        ChooseSpeakerPosition(position, 0);
        ReleaseSpeakerPosition(position, 0);
        EXPECT_EQ(std::memcmp(before, g_outputMap, sizeof before), 0) << position;
    }

    Positions positions = GetPositions();
    // Output 5 holding 25 is skipped by the recompute, which rebuilds the same position states as
    // before.
    positions[4] = 25;
    ResetOutputMapStates();
    SetPositions(positions);
    RecomputeOutputMapStates();
    EXPECT_EQ(std::memcmp(before, g_outputMap, MAP_POSITIONS), 0);
}

struct DuplicateCase {
    Positions before;
    Positions after;
    bool changed;
};

// In the first row, output 1 keeps its 7 and outputs 3 and 5 drop to none; the third row, the
// start-up map, has no repeat and reports no change.
constexpr DuplicateCase kDuplicateCases[] = {
    {{7, 0, 7, 0, 7, 0, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
    {{1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 3, 3}, {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0}, true},
    {{6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0}, {6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0}, false},
};

TEST_F(OutputMapTest, RemoveDuplicatePositionsKeepsTheFirstOutputOfEachPosition)
{
    for (const DuplicateCase& c : kDuplicateCases) {
        SetPositions(c.before);
        EXPECT_EQ(RemoveDuplicatePositions(), c.changed);
        EXPECT_EQ(GetPositions(), c.after);
        // A second pass finds nothing, so one call removes every repeat.
        EXPECT_FALSE(RemoveDuplicatePositions());
    }
}

struct PairCase {
    Positions positions;
    std::vector<std::array<int, 2>> pairs;
    std::vector<std::array<int, 2>> leftFirst;
};

// Lists only the used entries, as (output, partner).
std::vector<std::array<int, 2>> UsedPairs(const LinkPair (&table)[LINK_PAIR_COUNT])
{
    std::vector<std::array<int, 2>> used;
    for (const LinkPair& pair : table)
        if (pair.used)
            used.push_back({pair.output, pair.partner});
    return used;
}

TEST_F(OutputMapTest, LinkPairsJoinMirrorPositionsAndLeftFirstPutsTheLeftOutputFirst)
{
    // In the first row, output 0 at 7 and output 1 at 1 form pair (0,1), and the left-first table
    // puts output 1, the left one, first; positions 19, 20, 21 and 24 pair with nothing.
    const PairCase cases[] = {
        {{7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{0, 1}}, {{1, 0}}},
        {{6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0},
         {{0, 1}, {2, 3}, {8, 9}},
         {{0, 1}, {2, 3}, {8, 9}}},
        {{12, 6, 18, 15, 0, 0, 0, 0, 23, 22, 0, 0},
         {{0, 1}, {2, 3}, {8, 9}},
         {{1, 0}, {3, 2}, {9, 8}}},
        {{19, 20, 21, 24, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}},
        // Eleven overlapping pairs: the table keeps the first six.
        {{1, 7, 1, 7, 1, 7, 1, 7, 1, 7, 1, 7},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}},
         {{0, 1}, {2, 1}, {2, 3}, {4, 3}, {4, 5}, {6, 5}}},
    };
    for (const PairCase& c : cases) {
        SetPositions(c.positions);
        // Fills both tables with used placeholder entries, so a stale slot would show unless each
        // search rewrites or clears it.
        for (int i = 0; i < LINK_PAIR_COUNT; ++i)
            g_linkPairs[i] = g_linkPairsLeftFirst[i] = {-1, -1, 1};
        // Both searches return 1 when they find any pair and 0 otherwise.
        const int expected = c.pairs.empty() ? 0 : 1;
        EXPECT_EQ(FindLinkPairs(), expected);
        EXPECT_EQ(FindLinkPairsLeftFirst(), expected);
        EXPECT_EQ(UsedPairs(g_linkPairs), c.pairs);
        EXPECT_EQ(UsedPairs(g_linkPairsLeftFirst), c.leftFirst);
    }
}

TEST_F(OutputMapTest, OutputSideFollowsThePositionsSide)
{
    // Cases sit at the ends of each range: 1..6, 13..15 and 22 are left; 7..12, 16..18 and 23 are
    // right; none, 19, 21, 24 and 25 have no side.
    const struct {
        int position;
        int side;
    } cases[] = {
        {1, SIDE_LEFT},  {6, SIDE_LEFT},   {13, SIDE_LEFT},  {15, SIDE_LEFT},  {22, SIDE_LEFT},
        {7, SIDE_RIGHT}, {12, SIDE_RIGHT}, {16, SIDE_RIGHT}, {18, SIDE_RIGHT}, {23, SIDE_RIGHT},
        {0, SIDE_NONE},  {19, SIDE_NONE},  {21, SIDE_NONE},  {24, SIDE_NONE},  {25, SIDE_NONE},
    };
    for (const auto& c : cases) {
        MapPosition(3) = static_cast<uint8_t>(c.position);
        EXPECT_EQ(GetOutputSide(3), c.side) << c.position;
    }
    // An output index outside the twelve gives no side.
    EXPECT_EQ(GetOutputSide(MAP_OUTPUTS), SIDE_NONE);
    EXPECT_EQ(GetOutputSide(-1), SIDE_NONE);
}

TEST_F(OutputMapTest, SameSpeakerGroupCoversFrontRearAndCentrePartsOnly)
{
    // Parts on one side of the front share a group (1 with 5, 7 with 11), as do rear parts and 19
    // with 20; 1 with 6, left with right, 21, the subwoofers and none do not.
    const struct {
        int position;
        int other;
        int same;
    } cases[] = {
        {1, 5, 1},  {5, 2, 1},  {7, 11, 1}, {13, 14, 1}, {17, 16, 1}, {19, 20, 1},
        {1, 6, 0},  {1, 7, 0},  {13, 16, 0}, {15, 13, 0}, {21, 19, 0}, {22, 23, 0},
        {0, 0, 0},  {24, 24, 0},
    };
    for (const auto& c : cases) {
        MapPosition(0) = static_cast<uint8_t>(c.position);
        MapPosition(1) = static_cast<uint8_t>(c.other);
        EXPECT_EQ(IsSameSpeakerGroup(0, 1), c.same) << c.position << " " << c.other;
    }
    EXPECT_EQ(IsSameSpeakerGroup(0, MAP_OUTPUTS), 0);
}

TEST_F(OutputMapTest, FirstEightOutputsCountAsAssignedOnlyWithAPosition)
{
    // The start-up map gives outputs 1..4 positions.
    EXPECT_EQ(AnyOutputOf1To8Assigned(), 1);
    SetPositions({0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 21});
    EXPECT_EQ(AnyOutputOf1To8Assigned(), 0);
    // A single position among the first eight is enough.
    MapPosition(7) = 1;
    EXPECT_EQ(AnyOutputOf1To8Assigned(), 1);
}

TEST_F(OutputMapTest, PositionNamesFollowTheLanguage)
{
    // Positions 25 and −1 have the empty name in either language.
    EXPECT_STREQ(SpeakerPositionName(0), "NULL");
    EXPECT_STREQ(SpeakerPositionName(4), "FL-M && T");
    EXPECT_STREQ(SpeakerPositionName(24), "Subwoofer");
    EXPECT_STREQ(SpeakerPositionName(25), "");
    g_bChinese = 1;
    EXPECT_STREQ(SpeakerPositionName(0), "空");
    EXPECT_STREQ(SpeakerPositionName(4), "前置左中高频");
    EXPECT_STREQ(SpeakerPositionName(-1), "");
}

// --- Rebuild from the device's positions -----------------------------------------------

TEST_F(OutputMapTest, TheRebuildTakesTheReceivedPositionsDropsRepeatsAndMarksTheFramesThatChanged)
{
    struct Case {
        const char* what;
        Positions before;     // the map's positions
        Positions received;   // g_sysOutputMap
        int count;            // outputs received
        Positions map;        // afterwards
        Positions device;     // g_sysOutputMap afterwards
        PositionFrames changed;
    };
    // In the third row, 40 is past the last position and becomes none, and output 9's 7 repeats
    // output 2, so only the second frame is marked; in the last row, only eight outputs are taken,
    // so 9..12 stay as they were in both the map and g_sysOutputMap.
    const Case cases[] = {
        {"all twelve, no repeat", {}, {1, 7, 18, 0, 0, 0, 0, 0, 22, 23, 0, 0}, MAP_OUTPUTS,
         {1, 7, 18, 0, 0, 0, 0, 0, 22, 23, 0, 0}, {1, 7, 18, 0, 0, 0, 0, 0, 22, 23, 0, 0}, {false, false}},
        {"a repeat among 1..8", {}, {1, 7, 1, 18, 0, 0, 0, 0, 0, 0, 0, 0}, MAP_OUTPUTS,
         {1, 7, 0, 18, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 7, 0, 18, 0, 0, 0, 0, 0, 0, 0, 0}, {true, false}},
        {"9..12 repeat 1..8, past the last position is none", {}, {1, 7, 0, 0, 0, 0, 0, 0, 7, 23, 40, 0},
         MAP_OUTPUTS, {1, 7, 0, 0, 0, 0, 0, 0, 0, 23, 0, 0}, {1, 7, 0, 0, 0, 0, 0, 0, 0, 23, 0, 0},
         {false, true}},
        {"the first frame alone leaves 9..12 as they were", {0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 0, 24},
         {22, 1, 1, 30, 0, 0, 0, 0, 1, 22, 7, 30}, 8, {22, 1, 0, 0, 0, 0, 0, 0, 22, 23, 0, 24},
         {22, 1, 0, 0, 0, 0, 0, 0, 1, 22, 7, 30}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPositions(c.before);
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            g_sysOutputMap[k] = static_cast<uint8_t>(c.received[k]);
        EXPECT_EQ(RebuildOutputMap(c.count), c.changed);
        EXPECT_EQ(GetPositions(), c.map);
        Positions device{};
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            device[k] = g_sysOutputMap[k];
        EXPECT_EQ(device, c.device);
    }
}

TEST_F(OutputMapTest, TheRecheckSaysWhetherItRemovedARepeatAndKeepsTheLockOnRequest)
{
    struct Case {
        Positions received;
        bool keepLock;
        bool corrected;
        int lockAfter;
    };
    const Case cases[] = {
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, false, 0},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, false, 1},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 3}, true, true, 1},
    };
    for (const Case& c : cases) {
        // Each case starts locked; keepLock true leaves the lock set, and false clears it.
        g_outputMapLocked = 1;
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            g_sysOutputMap[k] = static_cast<uint8_t>(c.received[k]);
        EXPECT_EQ(RecheckDevicePositions(c.keepLock), c.corrected);
        EXPECT_EQ(g_outputMapLocked, c.lockAfter);
        // The repeated 3 at output 12 is removed; in the other cases it was 0 already.
        EXPECT_EQ(GetPositions()[11], 0);
        // The states follow the positions.
        for (int position : {1, 2})
            EXPECT_EQ(g_outputMap[position], STATE_CHOSEN) << position;
    }
    // Leaves the lock cleared once the cases are done.
    g_outputMapLocked = 0;
}

TEST_F(OutputMapTest, ThePositionFramesAreTheTwoSpeakerTypeSubTypes)
{
    // Frame 0 maps to SYS_SPK_TYPE_A and frame 1 to SYS_SPK_TYPE_B.
    EXPECT_EQ(PositionFrameSubType(0), SYS_SPK_TYPE_A);
    EXPECT_EQ(PositionFrameSubType(1), SYS_SPK_TYPE_B);
}

}  // namespace
