// A mixer column: each row control changes the output's mix level and tells
// the page what happened, in order; a press elsewhere than the current
// output's column asks for that output; default mixes come from the speaker
// position; the levels shown are the channel object's.
#include "RouteMixCom.h"

#include "BitmapSlider.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "InputPagesTestSupport.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

using inputpages::Message;

// Fixture: a column for output kOutput of data loaded from the preset image, posting to a
// recorder; the constructor drains the recorder so each test sees only its own messages.
class RouteMixCom : public StartUpTest {
protected:
    RouteMixCom()
    {
        CreateSharedDrawingObjects();
        data.LoadFromImage(g_curPresetImage, 0);
        g_editFlag = 1;
        // Page, output number and channel object are set before InitColumn and LoadLevels, which
        // run with them in place.
        column.m_pMixPage = &page;
        column.m_nOutput = kOutput;
        column.m_pOutData = &data.GetOut(kOutput);
        column.InitColumn();
        column.LoadLevels();
        column.resize(92, 441);
        (void)page.Take();
    }
    // The next channel change the worker would send; the preset's rename to
    // "Custom" that the first change brings is passed over.
    FrameRequest NextChange()
    {
        FrameRequest next = data.SendNextChange();
        // Only System requests on SYS_PRESET_NAME are skipped; the first request of any other kind
        // or channel is returned.
        while (next.kind == FrameRequest::System && next.channel == SYS_PRESET_NAME)
            next = data.SendNextChange();
        return next;
    }

    // Tests set g_curOutput to this value or to 0 to make the column current or not.
    static constexpr int kOutput = 2;
    CKTV_Data data;
    inputpages::MessageRecorder page;
    CRouteMixCom column{nullptr};
};

// The message a level change posts: output and input packed by MakeWParam, the level as the third
// field; Level(2, 5, 100) is row 5 of output 2 set to 100.
Message Level(int output, int input, int level)
{
    return {WM_MIX_LEVEL, MakeWParam(output, input), level};
}
Message Hilite(int input)
{
    return {WM_MIX_HILITE_INPUT, input, 0};
}

// Each case changes one row, delivers posted events, then checks the messages, the channel object,
// the row, the shown level, the slider, LevelRef and the next request the data would send.
TEST_F(RouteMixCom, EachRowControlSetsTheLevelAndReportsItWithItsRow)
{
    struct Case {
        const char* source;
        int row;
        std::function<void(CRouteMixCom&, int row)> change;
        int level;
        std::vector<Message> posted;
        int item;   // the mix group marked pending; 0 none
    };
    const Case cases[] = {
        // Rows 5..10 are in no default mix, so every level here is new.
        {"typed 150 and Tab", 5,
         [](CRouteMixCom& c, int k) {
             // Focusing the edit posts Hilite(5) ahead of the level, and the typed 150 is
             // committed as 100, so the case expects level 100.
             c.RowEdit(k)->setFocus();
             c.RowEdit(k)->selectAll();
             QTest::keyClicks(c.RowEdit(k), "150");
             QTest::keyClick(c.RowEdit(k), Qt::Key_Tab);
         },
         100, {Hilite(5), Level(kOutput, 5, 100)}, OUT_ITEM_MIX_1_8},
        {"spin step", 9, [](CRouteMixCom& c, int k) { c.RowSpin(k)->StepBy(7); }, 7, {Level(kOutput, 9, 7)},
         OUT_ITEM_MIX_9_16},
        {"slider drag", 6,
         [](CRouteMixCom& c, int k) {
             c.RowSlider(k)->SetPos(40);
             // Posting WM_SLIDER_MOVING with the row's slider id is what makes the column read the
             // slider's position and report it.
             PostWindowMessage(&c, WM_SLIDER_MOVING, CRouteMixCom::SliderId(k), 0);
         },
         40, {Level(kOutput, 6, 40)}, OUT_ITEM_MIX_1_8},
        {"slider taking the focus unmoved", 8,
         [](CRouteMixCom& c, int k) { PostWindowMessage(&c, WM_SLIDER_MOVING, CRouteMixCom::SliderId(k), 0); }, 0,
         {Level(kOutput, 8, 0)}, 0},
    };
    // The column must be the active window so focus and key events reach its edits.
    column.show();
    column.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&column));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        c.change(column, c.row);
        // Delivers the posted slider messages before anything is checked.
        QCoreApplication::sendPostedEvents(&column);
        EXPECT_EQ(page.Take(), c.posted);
        EXPECT_EQ(data.GetOut(kOutput).GetMixInLevel(c.row), c.level);
        EXPECT_EQ(column.RowLevel(c.row), c.level);
        EXPECT_EQ(column.ShownLevel(c.row), c.level);
        EXPECT_EQ(column.RowSlider(c.row)->GetPos(), c.level);
        // LevelRef names the row changed last.
        EXPECT_EQ(column.LevelRef().input, c.row);
        const FrameRequest next = NextChange();
        // Rows 1..8 mark OUT_ITEM_MIX_1_8 and rows 9..16 OUT_ITEM_MIX_9_16; item 0, a level set to
        // the value it already had, marks nothing, so the next request is only a status poll.
        if (c.item)
            EXPECT_EQ(next, FrameRequest::ItemWrite(BLOCK_OUTPUT, kOutput, c.item));
        else
            EXPECT_EQ(next, FrameRequest::Status());
    }
}

TEST_F(RouteMixCom, APressAsksForItsOutputUnlessItIsTheCurrentOne)
{
    struct Case {
        int current;
        QWidget* (*target)(CRouteMixCom&);
        std::vector<Message> posted;
    };
    // A press on the column itself; the slider target adds the slider's own Hilite(4) after the
    // column's messages.
    auto background = [](CRouteMixCom& c) -> QWidget* { return &c; };
    auto slider4 = [](CRouteMixCom& c) -> QWidget* { return c.RowSlider(4); };
    const Case cases[] = {
        {0, background, {{WM_MIX_COLUMN_CLICK, kOutput, 0}, Hilite(0)}},
        {0, slider4, {{WM_MIX_COLUMN_CLICK, kOutput, 0}, Hilite(0), Hilite(4)}},
        {kOutput, background, {}},
        {kOutput, slider4, {Hilite(4)}},
    };
    for (const Case& c : cases) {
        g_curOutput = c.current;
        QWidget* target = c.target(column);
        // Press and release at (2, 2) in the target's own coordinates.
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(page.Take(), c.posted) << c.current;
    }
}

TEST_F(RouteMixCom, DefaultMixFollowsTheSpeakerPositionAndPostsNothing)
{
    struct Case {
        int position;
        std::vector<int> full;   // rows at 100, all others 0
    };
    const Case cases[] = {
        {0, {}},
        {1, {1, 11, 13, 15}},
        {7, {2, 12, 14, 16}},
        {13, {3, 11, 13, 15}},
        {16, {4, 12, 14, 16}},
        {19, {1, 2, 11, 12, 13, 14, 15, 16}},
        {22, {1, 11, 13, 15}},
        {23, {2, 12, 14, 16}},
        {24, {1, 2, 11, 12, 13, 14, 15, 16}},
        {25, {1, 2, 11, 12, 13, 14, 15, 16}},   // no default: the levels stay
    };
    // Cases run in order on one column, so position 25, which has no default, must keep the levels
    // position 24 left.
    for (const Case& c : cases) {
        column.SetDefaultMix(c.position);
        for (int k = 1; k <= 16; ++k) {
            // Rows in full expect 100, every other row 0; position 7 gives rows 2, 12, 14 and 16
            // at 100.
            const int expected = std::count(c.full.begin(), c.full.end(), k) ? 100 : 0;
            EXPECT_EQ(column.RowLevel(k), expected) << c.position << " row " << k;
            EXPECT_EQ(column.ShownLevel(k), expected) << c.position << " row " << k;
            EXPECT_EQ(data.GetOut(kOutput).GetMixInLevel(k), expected) << c.position << " row " << k;
        }
    }
    // No case, including the one that changes nothing, posts to the page.
    EXPECT_TRUE(page.Take().empty());
}

TEST_F(RouteMixCom, LoadLevelsShowsTheChannelsLevelsAndTouchesNothingElse)
{
    // Setting the level on the channel object queues a change; NextChange consumes it so the final
    // check sees only what LoadLevels causes.
    data.GetOut(kOutput).SetMixInLevel(7, 33);
    (void)NextChange();
    // The row is made to disagree with the channel object, 90 against 33, so LoadLevels has
    // something to overwrite.
    column.SetRowLevel(7, 90);
    column.LoadLevels();
    EXPECT_EQ(column.ShownLevel(7), 33);
    EXPECT_EQ(column.RowLevel(7), 33);
    EXPECT_TRUE(page.Take().empty());
    EXPECT_EQ(NextChange(), FrameRequest::Status());
}

TEST_F(RouteMixCom, TheCurrentOutputsColumnWearsTheBrightSkin)
{
    g_curOutput = 0;
    column.ApplySliderSkins();
    const QImage normal = column.grab().toImage();
    g_curOutput = kOutput;
    // Skins are cleared before being applied again with kOutput current, and the two grabs must
    // differ.
    column.ClearSliderSkins();
    column.ApplySliderSkins();
    const QImage current = column.grab().toImage();
    EXPECT_NE(normal, current);
    EXPECT_TRUE(column.IsCurrent());
}

TEST_F(RouteMixCom, EnterEscapeAndTabCommitTheTypedLevelAndCloseNothing)
{
    column.show();
    column.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&column));
    // Pre-incremented per key, so the three keys type 11, 12 and 13 and each commit is a new
    // value.
    int level = 10;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab}) {
        CNumEdit* edit = column.RowEdit(1);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(++level));
        QTest::keyClick(edit, key);
        // After any of the three keys the column holds the focus and stays visible.
        EXPECT_TRUE(column.hasFocus()) << key;
        EXPECT_TRUE(column.isVisible()) << key;
        EXPECT_EQ(data.GetOut(kOutput).GetMixInLevel(1), level) << key;
    }
}

} // namespace
