// The joint-debug dialog over twelve real strips: the lists it opens with in
// each mode, the moves, the partner question, "<<" and what OK writes and
// posts.
#include "JoDeSet_Dlg.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "JoDeGroup.h"
#include "JoDeNameNode.h"
#include "JodeListCtrl.h"
#include "OutRoute_Dlg.h"
#include "Prompt.h"
#include "TestReset.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// Fixture for the joint-debug dialog: twelve output strips are children of the recording window
// `view`, and `page` records the copy message the dialog posts on OK. Prompts go into `questions`
// and are answered with `answer`.
class JoDeSetDlgTest : public StartUpTest {
protected:
    // Drawing objects are made before any strip or dialog is built. English is selected so that
    // row names and question text match the English strings below.
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        g_bChinese = 0;
        for (int i = 0; i < 12; ++i) {
            auto* strip = new COutRoute_Dlg(&view);
            strip->SetIndex(i);
            // Each strip starts as a group of itself (output 2 has mask 0b100), so `Mask(o) == 1
            // << o` later means nothing was written for o.
            strip->SetMemberMask(1 << i);
            strips.push_back(strip);
        }
        // The hook keeps each prompt's text and returns `answer`, so a test sets its reply (IDYES
        // unless changed) before the dialog asks.
        InstallPrompt([this](const std::string& text, int, int) {
            questions.push_back(text);
            return answer;
        });
    }
    // Removes the hook, because its lambda captures this fixture and must not be called after the
    // fixture is gone.
    void TearDown() override { InstallPrompt(nullptr); }

    // Gives every named output the union mask of the group. `Group({2, 4})` gives strips 2 and 4
    // the mask 0b10100. Strips that are not named keep their old masks.
    void Group(std::initializer_list<int> outputs)
    {
        int mask = 0;
        for (int o : outputs)
            mask |= 1 << o;
        for (int o : outputs)
            strips[o]->SetMemberMask(mask);
    }
    // Fills the fields a strip sets before opening the dialog. Exactly one of new-group and
    // join-group is 1. OnInitDialog runs last because it builds the lists from these fields. Copy
    // messages land in `page`.
    void Open(int channel, bool newGroup) { Open(dlg, channel, newGroup); }
    // Sets a dialog up for an output as the strip opening it does.
    void Open(CJoDeSet_Dlg& d, int channel, bool newGroup)
    {
        d.m_pStrip = strips[channel];
        d.m_nCurChannel = channel;
        d.m_bNewGroup = newGroup ? 1 : 0;
        d.m_bJoinGroup = newGroup ? 0 : 1;
        d.m_pCopyTarget = &page;
        d.OnInitDialog();
    }
    // Column 0 holds the row's number (or group number in join mode) and column 1 holds the
    // channel name.
    static Rows RowsOf(const QTableWidget* list)
    {
        Rows rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows.push_back({list->item(r, 0)->text(), list->item(r, 1)->text()});
        return rows;
    }
    // Selects whole rows through the model, then calls OnClickLeft as a click would, so the dialog
    // takes that selection as what moves.
    void SelectLeft(std::initializer_list<int> rows)
    {
        QTableWidget* list = dlg.LeftList();
        list->clearSelection();
        for (int r : rows)
            list->selectionModel()->select(list->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dlg.OnClickLeft();
    }
    int Mask(int output) const { return strips[output]->MemberMask(); }

    MessageRecorder view;
    MessageRecorder page;
    std::vector<COutRoute_Dlg*> strips;
    std::vector<std::string> questions;
    int answer = IDYES;
    // Declared after the strips and recorders, so it is destroyed before `view` deletes its child
    // strips, which `m_pStrip` points into.
    CJoDeSet_Dlg dlg{nullptr};
};

// Only outputs 0 to 7 are listed. Opening output 2 leaves seven rows, numbered 1 to 7, running
// from Channel1 to Channel8 without Channel3.
TEST_F(JoDeSetDlgTest, ALoneOutputOpensAsGroupOneWithTheOtherSevenToChooseFrom)
{
    Open(2, true);
    EXPECT_EQ(RowsOf(dlg.RightList()), (Rows{{"1", "Channel3"}}));
    const Rows left = RowsOf(dlg.LeftList());
    ASSERT_EQ(left.size(), 7u);
    EXPECT_EQ(left.front(), (std::pair<QString, QString>{"1", "Channel1"}));
    EXPECT_EQ(left.back(), (std::pair<QString, QString>{"7", "Channel8"}));
    EXPECT_TRUE(dlg.Button(CJoDeSet_Dlg::IDC_MOVE_RIGHT)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Button(CJoDeSet_Dlg::IDC_MOVE_GROUP1)->isVisibleTo(&dlg));
}

TEST_F(JoDeSetDlgTest, MovingAChannelIntoAGroupAndOkRewritesTheMasksAndAsksForTheCopy)
{
    // The left list is then Channel1, 2, 4, 6, 7, 8, so row 4 is Channel7. After the move five
    // rows remain, and they are renumbered up to "5".
    Group({2, 4});
    Open(2, true);
    EXPECT_EQ(RowsOf(dlg.RightList()), (Rows{{"1", "Channel3"}, {"1", "Channel5"}}));
    SelectLeft({4});   // Channel7
    dlg.OnMoveRight();
    EXPECT_EQ(RowsOf(dlg.RightList()), (Rows{{"1", "Channel3"}, {"1", "Channel5"}, {"1", "Channel7"}}));
    EXPECT_EQ(RowsOf(dlg.LeftList()).back().first, QStringLiteral("5"));   // renumbered
    dlg.OnOK();
    // Outputs 2, 4 and 6 make the mask 4 + 16 + 64 = 84. The copy message carries the opened
    // channel, 2, as wParam.
    const int group = (1 << 2) | (1 << 4) | (1 << 6);
    for (int o : {2, 4, 6})
        EXPECT_EQ(Mask(o), group) << o;
    EXPECT_EQ(page.Of(WM_LINKGROUP_COPY), (std::vector<RecordedMessage>{{WM_LINKGROUP_COPY, 2, 0}}));
}

TEST_F(JoDeSetDlgTest, ASelectedMemberOfAnotherGroupBringsAQuestionAboutItsPartners)
{
    // With Channel1 already on the right, left row 0 is Channel2, output 1, whose partner is
    // output 3 (Channel4).
    Group({1, 3});   // outputs 2 and 4
    const struct {
        int answer;
        Rows right;
        int maskOf4;
    } cases[] = {
        {IDYES, {{"1", "Channel1"}, {"1", "Channel2"}, {"1", "Channel4"}}, 0b1011},
        {IDNO, {{"1", "Channel1"}, {"1", "Channel2"}}, 0b1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case restores the groups and strip 0's mask, because the previous case's OK rewrote
        // them.
        Group({1, 3});
        strips[0]->SetMemberMask(1);
        questions.clear();
        answer = c.answer;
        CJoDeSet_Dlg fresh(nullptr);
        Open(fresh, 0, true);
        QTableWidget* list = fresh.LeftList();
        list->selectionModel()->select(list->model()->index(0, 0),   // Channel2
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        fresh.OnClickLeft();
        fresh.OnMoveRight();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "Channel2与Channel4  joint debugging, whether to add unselected joint debugging item?");
        EXPECT_EQ(RowsOf(fresh.RightList()), c.right);
        fresh.OnOK();
        EXPECT_EQ(Mask(3), c.maskOf4);
    }
}

TEST_F(JoDeSetDlgTest, JoinModeListsTheOtherGroupsAndLinksOnlyTheChosenOne)
{
    Group({1, 3});   // group 1: outputs 2 and 4
    Group({5, 6});   // group 2: outputs 6 and 7
    // Join mode shows only the opening channel on the left, and lists the other groups' members on
    // the right under their group numbers 1 and 2.
    Open(0, false);
    EXPECT_EQ(RowsOf(dlg.LeftList()), (Rows{{"1", "Channel1"}}));
    EXPECT_EQ(RowsOf(dlg.RightList()), (Rows{{"1", "Channel2"}, {"1", "Channel4"}, {"2", "Channel6"}, {"2", "Channel7"}}));
    EXPECT_FALSE(dlg.Button(CJoDeSet_Dlg::IDC_MOVE_RIGHT)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Button(CJoDeSet_Dlg::IDC_MOVE_GROUP3)->isVisibleTo(&dlg));

    // A move into a group that has no member: OK says why, writes nothing
    // and leaves the dialog open.
    SelectLeft({0});
    dlg.MoveToGroup(4);
    // The dialog is shown so that `isVisible` after OK proves OK kept it open.
    dlg.show();
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(page.Of(WM_LINKGROUP_COPY).empty());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(">>1"), std::string::npos);
    EXPECT_EQ(Mask(0), 1);
    // Reset undoes the failed move before the valid one is tried.
    dlg.OnReset();

    SelectLeft({0});
    dlg.MoveToGroup(2);
    questions.clear();
    dlg.OnOK();
    // Outputs 0, 5 and 6 make 1 + 32 + 64 = 97. Group 1 (outputs 1 and 3) keeps 0b1010.
    const int group = 1 | (1 << 5) | (1 << 6);
    for (int o : {0, 5, 6})
        EXPECT_EQ(Mask(o), group) << o;
    EXPECT_EQ(Mask(1), 0b1010);
    EXPECT_EQ(page.Of(WM_LINKGROUP_COPY), (std::vector<RecordedMessage>{{WM_LINKGROUP_COPY, 5, 1}}));
}

// After a move and then Reset, the dialog reports no change, and OK leaves every mask alone and
// posts no copy.
TEST_F(JoDeSetDlgTest, ResetRestoresTheOpeningListsAndOkThenWritesNothing)
{
    Open(2, true);
    const Rows left = RowsOf(dlg.LeftList());
    const Rows right = RowsOf(dlg.RightList());
    SelectLeft({0, 1});
    dlg.OnMoveRight();
    ASSERT_TRUE(dlg.IsChanged());
    dlg.OnReset();
    EXPECT_FALSE(dlg.IsChanged());
    EXPECT_EQ(RowsOf(dlg.LeftList()), left);
    EXPECT_EQ(RowsOf(dlg.RightList()), right);
    dlg.OnOK();
    EXPECT_TRUE(page.Of(WM_LINKGROUP_COPY).empty());
    for (int o = 0; o < 12; ++o)
        EXPECT_EQ(Mask(o), 1 << o);
}

TEST_F(JoDeSetDlgTest, OnlyALeftClickWithoutADragTellsWhatMoves)
{
    const struct {
        const char* name;
        Qt::MouseButton button;
        bool drag;
    } cases[] = {
        {"a right click on Channel4", Qt::RightButton, false},
        {"a left press on Channel1 dragged to Channel5", Qt::LeftButton, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJoDeSet_Dlg fresh(nullptr);
        Open(fresh, 2, true);
        fresh.show();
        QTableWidget* list = fresh.LeftList();
        // The centre of a row's name cell is used, so the clicks land on the channel text.
        auto row = [&](int r) { return list->visualRect(list->model()->index(r, 1)).center(); };
        // Channel2 is what the last click chose.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(1));
        if (c.drag) {
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row(0));
            QTest::mouseMove(list->viewport(), row(3));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row(3));
        } else {
            // A right click on Channel4, like the drag from Channel1 to Channel5, must leave
            // Channel2 as the choice. That is why only Channel2 joins Channel3.
            QTest::mouseClick(list->viewport(), c.button, {}, row(2));
        }
        fresh.OnMoveRight();
        EXPECT_EQ(RowsOf(fresh.RightList()), (Rows{{"1", "Channel2"}, {"1", "Channel3"}}));
    }
}

TEST_F(JoDeSetDlgTest, EnterAppliesAsOkDoesAndEscapeClosesWithoutApplying)
{
    const struct {
        Qt::Key key;
        int result;
        bool applied;
    } cases[] = {{Qt::Key_Return, QDialog::Accepted, true}, {Qt::Key_Escape, QDialog::Rejected, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Masks are reset on every pass, since the Return case applies and changes them.
        strips[2]->SetMemberMask(1 << 2);
        strips[6]->SetMemberMask(1 << 6);
        CJoDeSet_Dlg fresh(nullptr);
        Open(fresh, 2, true);
        fresh.show();
        fresh.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
        QTableWidget* list = fresh.LeftList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(5, 1)).center());   // Channel7
        fresh.OnMoveRight();
        // The key goes to the focused list, so Return and Escape have to reach the dialog's OK and
        // close handling through it. Applying gives output 6 the mask 4 + 64 = 68.
        ASSERT_TRUE(list->hasFocus());
        QTest::keyClick(list, c.key);
        EXPECT_FALSE(fresh.isVisible());
        EXPECT_EQ(fresh.result(), c.result);
        EXPECT_EQ(Mask(6), c.applied ? (1 << 2) | (1 << 6) : 1 << 6);
    }
}

TEST_F(JoDeSetDlgTest, TheGroupRecordNameNodesAndQuietListKeepTheirSmallContracts)
{
    CJoDeGroup group;
    group.SetMember(1);
    group.SetMember(9);
    EXPECT_EQ(group.IsMember(1), 1);
    // Member 9 is not reported as a member. The member text spells the channel in lowercase and
    // ends with a space.
    EXPECT_EQ(group.IsMember(9), 0);
    EXPECT_EQ(group.GetMemberText(), QStringLiteral("channel2 "));
    group.Clear();
    EXPECT_EQ(group.HasMembers(), 0);

    std::unique_ptr<CJoDeNameNode> head;
    AppendNameNode(head, CreateNameNode());
    AppendNameNode(head, CreateNameNode());
    // Two appends make a chain of exactly two nodes, and freeing the chain empties `head`.
    ASSERT_TRUE(head && head->next);
    EXPECT_FALSE(head->next->next);
    FreeNameNodes(head);
    EXPECT_FALSE(head);

    CJodeListCtrl list;
    EXPECT_EQ(list.m_colour1, 0xFF000000u);
    EXPECT_EQ(list.GetSelectedRowCount(), 0);
}

} // namespace

namespace {

TEST_F(JoDeSetDlgTest, TheStripsLeaveAndDissolveCommandsRewriteMasksAndLinkIds)
{
    // Outputs 1, 3 and 4 share 0b11010. When output 3 leaves, it is alone again and the other two
    // keep 0b10010.
    Group({1, 3, 4});
    strips[3]->OnLinkMenuCommand(COutRoute_Dlg::ID_LEAVE_LINK_GROUP);
    EXPECT_EQ(Mask(3), 1 << 3);
    EXPECT_EQ(Mask(1), 0b10010);
    EXPECT_EQ(Mask(4), 0b10010);
    // After leaving, an output's link id is its own index, and the remaining members share an id
    // different from output 1's index.
    EXPECT_EQ(g_linkGroup[3], 3);
    EXPECT_EQ(g_linkGroup[1], g_linkGroup[4]);
    EXPECT_NE(g_linkGroup[1], 1);

    // Dissolving from any member returns each member to its own mask and its own link id.
    strips[1]->OnLinkMenuCommand(COutRoute_Dlg::ID_DISSOLVE_LINK_GROUP);
    for (int o : {1, 4}) {
        EXPECT_EQ(Mask(o), 1 << o);
        EXPECT_EQ(g_linkGroup[o], o);
    }
}

TEST_F(JoDeSetDlgTest, TheStripsLinkMenuOpensTheDialogFilled)
{
    Rows right;
    bool moveRightShown = false;
    // The zero-delay timer runs once the modal dialog's event loop has started. It reads the open
    // dialog and rejects it, so OnLinkMenuCommand can return.
    QTimer::singleShot(0, [&] {
        auto* opened = dynamic_cast<CJoDeSet_Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(opened, nullptr);
        right = RowsOf(opened->RightList());
        moveRightShown = opened->Button(CJoDeSet_Dlg::IDC_MOVE_RIGHT)->isVisibleTo(opened);
        opened->reject();
    });
    strips[2]->OnLinkMenuCommand(COutRoute_Dlg::ID_NEW_LINK_GROUP);
    EXPECT_EQ(right, (Rows{{"1", "Channel3"}}));
    EXPECT_TRUE(moveRightShown);
}

} // namespace
