// The strips' numbered link groups: what each kind of click does to the
// groups, the outputs' link ids, the image byte the device reads and the
// strips' selection; and the joint-debug leave and dissolve commands.
#include "StripLinkGroups.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LinkIds.h"
#include "OutputMap.h"
#include "StripLinkHost.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingHost final : StripLinkHost {
    void MuteLinkMembers(int source, bool mute) override
    {
        calls.push_back("mute " + std::to_string(source) + (mute ? " on" : " off"));
    }
    void CopyOutputAndSend(int from, int to) override
    {
        calls.push_back("copy " + std::to_string(from) + ">" + std::to_string(to));
    }
    void RefreshGroupStrips(int source, int) override { calls.push_back("refresh " + std::to_string(source)); }
    void SetStripSelected(int output, bool on) override { selected[output] = on; }
    void MakeCurrentOutput(int output) override
    {
        g_curOutput = output;
        calls.push_back("current " + std::to_string(output));
    }
    void RedrawGraph() override {}
    void ShowGroupOnStrips(int, int) override {}

    std::vector<std::string> calls;
    bool selected[12] = {};
};

class StripLinkGroupsTest : public StartUpTest {
protected:
    StripLinkGroupsTest() { ResetStripLinkGlobals(); }

    int outEdited[12] = {};
    int used[12] = {};
    int size[12] = {};
    int mask[12] = {};
    LinkPendingEntry pending[12] = {};
    CKTV_Data data;
    RecordingHost host;
    StripLinkGroups groups{{outEdited, used, size, mask, pending}, data, host};

    // The group number the device reads for output n.
    int ImageGroup(int n) const { return g_curPresetImage[OutputOffset(n) + OUT_LINK_GROUP]; }
    void Single(int n) { groups.Click(n, LinkClick::Single); }
    void Double(int n) { groups.Click(n, LinkClick::Double); }
    void Right(int n) { groups.Click(n, LinkClick::Right); }
};

TEST_F(StripLinkGroupsTest, AFirstSingleClickStartsGroupOneWithoutChangingTheCurrentOutput)
{
    g_curOutput = 0;
    Single(3);
    EXPECT_TRUE(groups.IsChecked(3));
    EXPECT_EQ(groups.ShownGroup(3), 0);
    EXPECT_EQ(g_linkGroup[3], StripGroupLinkId(0));
    EXPECT_EQ(g_linkStarter, 3);
    EXPECT_EQ(g_statusFlags[SF_LINK_GROUP_FORMING], 1);
    EXPECT_EQ(g_curOutput, 0);
    EXPECT_EQ(used[0], 1);
    EXPECT_EQ(size[0], 1);
    EXPECT_EQ(mask[0], 1 << 3);
    EXPECT_EQ(ImageGroup(3), 1);
    EXPECT_EQ(data.GetOut(3).GetLimPending(), 1);
}

TEST_F(StripLinkGroupsTest, ANextSingleClickJoinsTheGroupBeingFormedCopyingItsStartersSettings)
{
    g_curOutput = 0;
    Single(3);
    host.calls.clear();
    Single(5);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mute 3 on", "copy 3>5", "mute 3 off", "refresh 3"}));
    EXPECT_EQ(g_linkGroup[5], g_linkGroup[3]);
    EXPECT_TRUE(groups.IsChecked(5));
    EXPECT_EQ(groups.ShownGroup(5), 0);
    EXPECT_EQ(size[0], 2);
    EXPECT_EQ(mask[0], (1 << 3) | (1 << 5));
    EXPECT_EQ(g_lrLinkActive, 1);
    EXPECT_EQ(ImageGroup(5), 1);
}

TEST_F(StripLinkGroupsTest, ADoubleClickStartsTheNextFreeGroupAndMakesTheOutputCurrent)
{
    g_curOutput = 0;
    Single(3);
    Double(7);
    EXPECT_EQ(groups.ShownGroup(7), 1);
    EXPECT_EQ(g_curOutput, 7);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(host.selected[i], i == 7) << i;
    EXPECT_EQ(ImageGroup(7), 2);
}

TEST_F(StripLinkGroupsTest, ASuspendedMemberRejoinsUntilItIsEdited)
{
    g_curOutput = 0;
    Single(3);
    Single(5);
    Single(6);

    // Suspend 5: it keeps its place in the mask but leaves the count.
    Single(5);
    EXPECT_FALSE(groups.IsChecked(5));
    EXPECT_TRUE(groups.IsPending(5));
    EXPECT_EQ(g_linkGroup[5], 5);
    EXPECT_EQ(ImageGroup(5), 0);
    EXPECT_EQ(size[0], 2);
    EXPECT_NE(mask[0] & (1 << 5), 0);
    EXPECT_EQ(g_statusFlags[SF_LINK_GROUP_FORMING], 0);

    // Untouched: back into group 1, copied from its lowest active member.
    host.calls.clear();
    Single(5);
    EXPECT_TRUE(groups.IsChecked(5));
    EXPECT_EQ(groups.ShownGroup(5), 0);
    EXPECT_EQ(host.calls[1], "copy 3>5");
    EXPECT_EQ(size[0], 3);

    // Edited while suspended: it starts a group of its own instead.
    Single(5);
    groups.MarkEdited(5);
    Single(5);
    EXPECT_TRUE(groups.IsChecked(5));
    EXPECT_EQ(groups.ShownGroup(5), 1);
    EXPECT_EQ(mask[0] & (1 << 5), 0);
}

TEST_F(StripLinkGroupsTest, AnEditedOutputJoinsTheCurrentOutputsGroupWhenItsButtonIsChecked)
{
    g_curOutput = 2;
    Single(2);   // the current output starts group 1
    Single(4);   // 4 joins the current output's group
    Single(4);   // suspended
    groups.MarkEdited(4);
    Single(4);
    EXPECT_EQ(g_linkGroup[4], g_linkGroup[2]);
    EXPECT_EQ(size[0], 2);
}

TEST_F(StripLinkGroupsTest, TheLastActiveMemberLeavingDissolvesTheGroupAndFreesItsSuspendedMembers)
{
    g_curOutput = 0;
    Single(3);
    Single(5);
    Single(5);   // 5 suspended
    ASSERT_TRUE(groups.IsPending(5));

    Right(3);    // the last active member goes for good
    EXPECT_FALSE(groups.IsChecked(3));
    EXPECT_EQ(g_linkGroup[3], 3);
    EXPECT_EQ(used[0], 0);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(mask[0], 0);
    EXPECT_FALSE(groups.IsPending(5));
    EXPECT_EQ(groups.FindFreeSlot(), 0);

    // With no group left, a suspension leaves nothing pending either.
    Single(8);
    Single(8);
    EXPECT_FALSE(groups.IsPending(8));
    EXPECT_EQ(used[0], 0);
}

TEST_F(StripLinkGroupsTest, ARightClickOnAFreeOutputChangesNothing)
{
    Right(4);
    EXPECT_FALSE(groups.IsChecked(4));
    EXPECT_EQ(g_linkGroup[4], 4);
    EXPECT_EQ(data.GetOut(4).GetLimPending(), 0);
    EXPECT_EQ(groups.LastClick(4), 0);
}

TEST_F(StripLinkGroupsTest, AFullGroupTableRefusesAThirteenthGroup)
{
    for (int g = 0; g < 12; ++g)
        used[g] = 1;
    EXPECT_EQ(groups.FindFreeSlot(), -1);
    Single(2);
    EXPECT_FALSE(groups.IsChecked(2));
    EXPECT_EQ(g_linkGroup[2], 2);
    EXPECT_EQ(ImageGroup(2), 0);
    EXPECT_EQ(size[0], 0);
}

TEST_F(StripLinkGroupsTest, AJoinFromAnOutputOfAnotherGroupingSendsTheIdItTakesOver)
{
    g_curOutput = 2;
    Single(2);   // the current output's button is checked
    const struct {
        const char* name;
        int sourceId;   // what another part of the program left in the current output's id
        int joiner;
    } cases[] = {
        {"its own index again", 2, 4},
        {"a joint-debug group of outputs 1 and 3", MaskLinkId(2, 0b101), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_linkGroup[2] = c.sourceId;
        Single(c.joiner);
        EXPECT_EQ(g_linkGroup[c.joiner], c.sourceId);
        EXPECT_EQ(ImageGroup(c.joiner), c.sourceId & 0xFF);
    }
}

TEST_F(StripLinkGroupsTest, NoGroupTakesInAnUngroupedOutputWhoseIndexEqualsItsNumber)
{
    // Group 1 (index 0) formed by outputs 3 and 5: output 1 keeps an id of its own.
    g_curOutput = 0;
    Single(3);
    Single(5);
    for (int i = 0; i < 12; ++i) {
        const bool member = i == 3 || i == 5;
        EXPECT_EQ(g_linkGroup[i] == g_linkGroup[3], member) << i;
    }
    // Joint-debug ids never meet either kind.
    EXPECT_EQ(MaskLinkId(2, 1 << 2), 2);
    EXPECT_GE(MaskLinkId(2, 0b101), kMaskIdBase);
    EXPECT_EQ(StripGroupOfLinkId(MaskLinkId(1, 0b11)), -1);
}

TEST_F(StripLinkGroupsTest, JointDebugLeaveAndDissolveRewriteTheMembersMasks)
{
    std::array<int, 12> masks{};
    for (int i = 0; i < 12; ++i)
        masks[i] = 1 << i;
    const int group = 0b10110;   // outputs 2, 3 and 5
    for (int i : {1, 2, 4})
        masks[i] = group;

    const struct {
        const char* name;
        std::vector<MaskChange> changes;
        std::vector<MaskChange> expected;
    } cases[] = {
        {"leave", StripLinkGroups::LeaveJointGroup(masks, 2), {{1, 0b10010}, {2, 0b100}, {4, 0b10010}}},
        {"dissolve", StripLinkGroups::DissolveJointGroup(masks, 2), {{1, 0b10}, {2, 0b100}, {4, 0b10000}}},
        {"output 9 alone", StripLinkGroups::LeaveJointGroup(masks, 8), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.changes, c.expected) << c.name;
}

} // namespace
