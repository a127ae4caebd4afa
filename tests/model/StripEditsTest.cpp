// What the strips' edits change in the data set: values, pending flags, the
// link group, the output map and the system bytes; values out of range
// change nothing, but for a polarity or a gain.
#include "StripEdits.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "OutputMap.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class StripEditsTest : public StartUpTest {
protected:
    // Clears every pending flag after construction, so a test sees only the flags its own edits
    // raise.
    StripEditsTest()
    {
        g_editFlag = 1;
        data.SetAllPending(0);
    }
    CKTV_OutData& Out(int k) { return data.GetOut(k); }

    // Declared before edits, so it is fully constructed when edits binds to it; members initialise
    // in declaration order.
    CKTV_Data data;
    StripEdits edits{data};
};

// An edit writes only a new value inside its range, and the pending flag is set exactly when it
// writes. Polarity accepts 2, while On accepts only 0 and 1. A delay is stored doubled: 960
// becomes 1920 and 1 becomes 2, while 961 and -1 are refused.
TEST_F(StripEditsTest, BasicEditsWriteOnlyNewValuesInRange)
{
    enum class What { On, Polarity, Delay };
    struct Case {
        What what;
        int output;
        int value;
        bool written;
        int stored;   // what the model holds afterwards
    };
    // Outputs start on, polarity 0, delay 0.
    const Case cases[] = {
        {What::On, 2, 0, true, 0},          {What::On, 2, 1, false, 1},
        {What::On, 2, 2, false, 1},         {What::On, 12, 0, false, 1},
        {What::Polarity, 3, 1, true, 1},    {What::Polarity, 3, 0, false, 0},
        {What::Polarity, -1, 1, false, 0},  {What::Polarity, 3, 2, true, 2},
        {What::Delay, 4, 960, true, 1920},
        {What::Delay, 4, 1, true, 2},       {What::Delay, 4, 0, false, 0},
        {What::Delay, 4, 961, false, 0},    {What::Delay, 4, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.what) << " output " << c.output << " value " << c.value);
        // A fresh data set per case keeps the stated start values (on, polarity 0, delay 0) for
        // every case.
        CKTV_Data fresh;
        StripEdits e{fresh};
        fresh.SetAllPending(0);
        bool written = false;
        int stored = 0;
        // For an output index out of range the check falls back to output 0, which these cases
        // expect to stay unchanged.
        const int k = IsOutputIndex(c.output) ? c.output : 0;
        switch (c.what) {
        case What::On:
            written = e.SetOn(c.output, c.value);
            stored = fresh.GetOut(k).GetOn();
            break;
        case What::Polarity:
            written = e.SetPolarity(c.output, c.value);
            stored = fresh.GetOut(k).GetPolarity();
            break;
        case What::Delay:
            written = e.SetDelay(c.output, c.value);
            stored = fresh.GetOut(k).GetDelay();
            break;
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(fresh.GetOut(k).GetBasicPending(), c.written ? 1 : 0);
    }
}

TEST_F(StripEditsTest, ANewGainSwitchesTheOutputOnAndReachesItsLinkGroup)
{
    // Output 5 takes output 2's group id, so the gain edit on 2 is expected to reach 5 as well,
    // but not output 3.
    g_linkGroup[5] = g_linkGroup[2];   // outputs 2 and 5 form one group
    Out(2).SetOn(0);
    data.SetAllPending(0);

    const GainEdit edit = edits.SetGain(2, 450);
    EXPECT_TRUE(edit.changed);
    EXPECT_TRUE(edit.switchedOn);
    EXPECT_EQ(Out(2).GetGain(), 450);
    EXPECT_EQ(Out(2).GetOn(), 1);
    EXPECT_EQ(Out(5).GetGain(), 450);
    EXPECT_EQ(Out(2).GetBasicPending(), 1);
    EXPECT_EQ(Out(5).GetBasicPending(), 1);
    EXPECT_EQ(Out(3).GetBasicPending(), 0);

    data.SetAllPending(0);
    // The same gain again writes nothing and raises no pending flag.
    const GainEdit again = edits.SetGain(2, 450);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(Out(2).GetBasicPending(), 0);
    // Beyond the strip's range the gain is stored as given.
    for (int gain : {-1, 601}) {
        EXPECT_TRUE(edits.SetGain(2, gain).changed);
        EXPECT_EQ(Out(2).GetGain(), gain);
    }
    EXPECT_FALSE(edits.SetGain(12, 100).changed);
}

TEST_F(StripEditsTest, AnInputToggleBringsBackTheRememberedLevelOr100)
{
    struct Case {
        int input;
        bool on;
        int remembered;
        int kept;    // the level to remember afterwards
        int mixed;   // the output's mix level afterwards
    };
    const Case cases[] = {
        {1, true, 0, 100, 100},   {1, false, 100, 100, 0}, {1, true, 100, 100, 100},
        {9, true, 35, 35, 35},    {9, false, 35, 35, 0},   {16, true, 0, 100, 100},
        {7, true, 250, 100, 100},  // a level no column holds counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " on " << c.on << " remembered " << c.remembered);
        // Switching an input off sets its mix level to 0 and returns the level to remember.
        // Switching it on restores the remembered level, or 100 when none is held. Output 3 is
        // reused across the cases, but each case passes its own remembered level.
        EXPECT_EQ(edits.ToggleMixInput(3, c.input, c.on, c.remembered), c.kept);
        EXPECT_EQ(Out(3).GetMixInLevel(c.input), c.mixed);
        EXPECT_EQ(edits.IsMixInputOn(3, c.input), c.mixed != 0);
    }
    // Inputs 0 and 17 and output 12 are outside the accepted ranges, so the call returns -1.
    EXPECT_EQ(edits.ToggleMixInput(3, 0, true, 50), -1);
    EXPECT_EQ(edits.ToggleMixInput(3, 17, true, 50), -1);
    EXPECT_EQ(edits.ToggleMixInput(12, 1, true, 50), -1);
}

TEST_F(StripEditsTest, AMixToggleMarksOnlyItsRowAndOnlyWhenTheLevelChanges)
{
    // Input 11 is in output 1's start-up mix.
    edits.ToggleMixInput(0, 11, false, 100);
    // Input 11 lies in the second mix row, so only that row's pending flag is raised.
    EXPECT_EQ(Out(0).GetMixRow2Pending(), 1);
    EXPECT_EQ(Out(0).GetMixRow1Pending(), 0);
    data.SetAllPending(0);
    // Input 11 is already off, so the level does not change and no flag is raised.
    edits.ToggleMixInput(0, 11, false, 100);
    EXPECT_EQ(Out(0).GetMixRow2Pending(), 0);
}

TEST_F(StripEditsTest, APositionMovesInTheMapAndTheDevicesBytes)
{
    // The old position is captured to check that its entry in g_outputMap is released; position 0
    // is exempt from that check.
    const int old = MapPosition(4);
    ASSERT_NE(old, 22);
    ASSERT_TRUE(edits.SetPosition(4, 22));
    EXPECT_EQ(MapPosition(4), 22);
    EXPECT_EQ(g_sysOutputMap[4], 22);
    EXPECT_EQ(g_outputMap[22], STATE_CHOSEN);
    if (old != 0) {
        EXPECT_NE(g_outputMap[old], STATE_CHOSEN);
    }

    // Negative positions and those of 25 or more are refused and leave both the map slot and
    // g_sysOutputMap at 22.
    for (int position : {-1, 25, 255}) {
        EXPECT_FALSE(edits.SetPosition(4, position));
        EXPECT_EQ(MapPosition(4), 22);
        EXPECT_EQ(g_sysOutputMap[4], 22);
    }
    EXPECT_FALSE(edits.SetPosition(12, 1));
}

TEST_F(StripEditsTest, ADefaultMixGivesThePositionsInputs100AndTheRest0)
{
    struct Case {
        int position;
        std::vector<int> full;
    };
    const Case cases[] = {
        {0, {}},
        {1, {1, 11, 13, 15}},
        {9, {2, 12, 14, 16}},
        {14, {3, 11, 13, 15}},
        {19, {1, 2, 11, 12, 13, 14, 15, 16}},
        {23, {2, 12, 14, 16}},
    };
    // Every case checks all MIX_INPUT_COUNT inputs of output 6. A default mix must therefore also
    // zero the inputs an earlier case set to 100; position 19 sets eight inputs, and position 23
    // expects only four.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(edits.ApplyDefaultMix(6, c.position));
        for (int input = 1; input <= MIX_INPUT_COUNT; ++input) {
            const bool full = std::find(c.full.begin(), c.full.end(), input) != c.full.end();
            EXPECT_EQ(Out(6).GetMixInLevel(input), full ? 100 : 0) << "input " << input;
        }
    }
    EXPECT_FALSE(edits.ApplyDefaultMix(6, 25));
    EXPECT_FALSE(edits.ApplyDefaultMix(-1, 1));
}

TEST_F(StripEditsTest, LinkPairsCopyInTheirDirectionAndJoinTheSourcesGroup)
{
    // Clears every pair so that only the four set below take part.
    for (LinkPair& pair : g_linkPairsLeftFirst)
        pair = {0, 0, 0};
    g_linkPairsLeftFirst[0] = {0, 1, 1};
    g_linkPairsLeftFirst[2] = {4, 6, 1};
    g_linkPairsLeftFirst[3] = {8, 9, 0};     // unused
    g_linkPairsLeftFirst[4] = {10, 12, 1};   // no output 13: skipped

    struct Case {
        int direction;
        std::vector<LinkCopy> copies;
    };
    const Case cases[] = {
        {0, {{0, 1}, {4, 6}}},
        {1, {{1, 0}, {6, 4}}},
        {2, {}},
    };
    // Direction 0 copies the first output to the second, direction 1 the reverse, and 2 copies
    // nothing. Each copy puts the target into the source's group. The unused pair (8, 9) and the
    // pair naming output 12 leave outputs 9 and 10 in their own groups.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Resets the groups before each direction; the checks on outputs 9 and 10 expect each
        // output back in a group of its own id.
        data.InitLinkGroups();
        EXPECT_EQ(StripEdits::TakeLinkPairs(c.direction), c.copies);
        for (const LinkCopy& copy : c.copies)
            EXPECT_EQ(g_linkGroup[copy.to], copy.from);
        EXPECT_EQ(g_linkGroup[9], 9);
        EXPECT_EQ(g_linkGroup[10], 10);
    }
}

TEST_F(StripEditsTest, GroupMembersAreTheOutputsWithTheGroupsId)
{
    // Output 7 keeps its own id, so the group with id 7 lists 3, 7 and 11 in ascending order. An
    // id held by no output gives an empty list, and an output index out of range gives -1.
    g_linkGroup[3] = 7;
    g_linkGroup[11] = 7;
    EXPECT_EQ(StripEdits::LinkGroupMembers(7), (std::vector<int>{3, 7, 11}));
    EXPECT_EQ(StripEdits::LinkGroupMembers(0), (std::vector<int>{0}));
    EXPECT_TRUE(StripEdits::LinkGroupMembers(40).empty());
    EXPECT_EQ(StripEdits::LinkGroupOf(11), 7);
    EXPECT_EQ(StripEdits::LinkGroupOf(12), -1);
}

} // namespace
