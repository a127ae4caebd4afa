// What an output strip posts to the view when its controls are used, and the
// speaker-position popup it prepares. The strip's parent records what
// arrives, as the view would receive it.
#include "OutRoute_Dlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "SpeakerMenu.h"
#include "StripLinkGroups.h"
#include "StripLinkHost.h"
#include "Sync.h"
#include "TestReset.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <cstring>

namespace {

// Every callback of the link host does nothing, so a link click can only change the groups' own
// state, which the tests read back from `groups`.
struct QuietHost final : StripLinkHost {
    void MuteLinkMembers(int, bool) override {}
    void CopyOutputAndSend(int, int) override {}
    void RefreshGroupStrips(int, int) override {}
    void SetStripSelected(int, bool) override {}
    void MakeCurrentOutput(int) override {}
    void RedrawGraph() override {}
    void ShowGroupOnStrips(int, int) override {}
};

// The strip's output index; every message the strip posts to the view must carry it as wParam,
// which Posted checks.
constexpr int kOutput = 2;

class OutRouteStrip : public StartUpTest {
protected:
    // Drawing objects and link globals are reset before the strip exists; the strip is a child of
    // the recorder so its posts land there, and the window must be active before clicks and keys
    // can move the focus.
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        ResetStripLinkGlobals();
        view.resize(200, 260);
        strip = new COutRoute_Dlg(&view);
        strip->setGeometry(0, 0, 91, 210);
        strip->SetIndex(kOutput);
        strip->SetOutput(&data.GetOut(kOutput));
        strip->SetLinkGroups(&groups, &host);
        strip->SetBackBitmap(1151);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // The popup built by PreparePositionMenu is destroyed after each test.
    void TearDown() override { DestroySpeakerMenu(); }

    QWidget* Ctrl(int id) const { return FindCtrl(strip, id); }
    // What reached the view of one message, wParam checked to be the output.
    std::vector<intptr_t> Posted(unsigned msg)
    {
        // The strip handles its controls' posts first, then posts on.
        QCoreApplication::sendPostedEvents(strip, WindowEvent::EventType());
        // The lParams of every message of this kind recorded so far in the test, not only the
        // newest; callers compare sizes before and after an action.
        std::vector<intptr_t> values;
        for (const RecordedMessage& m : view.Of(msg)) {
            EXPECT_EQ(m.wParam, kOutput);
            values.push_back(m.lParam);
        }
        return values;
    }

    // Per-output tables of twelve, zeroed, that StripLinkGroups uses as its storage; the tests
    // read outEdited[kOutput] to see whether the strip marked its output edited.
    int outEdited[12] = {};
    int used[12] = {};
    int size[12] = {};
    int mask[12] = {};
    LinkPendingEntry pending[12] = {};
    CKTV_Data data;
    QuietHost host;
    // Declared after the tables, data and host, so all of them are built before the groups are
    // built from them.
    StripLinkGroups groups{{outEdited, used, size, mask, pending}, data, host};
    MessageRecorder view;
    // The strip's parent is `view`, so Qt deletes it with the view and the fixture never deletes
    // it.
    COutRoute_Dlg* strip = nullptr;
};

TEST_F(OutRouteStrip, TheButtonsPostTheOppositeOfWhatTheOutputHoldsAndShowItAtOnce)
{
    // Each case: the button, the message expected, how the output is set first, the lParam that
    // must be posted and the look the strip must show at once; on and polarity post the opposite
    // of what the output holds, so output on (1) posts 0.
    const struct {
        const char* name;
        int id;
        unsigned msg;
        std::function<void()> prepare;
        intptr_t posted;
        std::function<bool()> shown;
    } cases[] = {
        {"on, output on", COutRoute_Dlg::IDC_ON, WM_OUTSTRIP_ONOFF, [&] { data.GetOut(kOutput).SetOn(1); }, 0,
         [&] { return !strip->IsOn(); }},
        {"on, output off", COutRoute_Dlg::IDC_ON, WM_OUTSTRIP_ONOFF, [&] { data.GetOut(kOutput).SetOn(0); }, 1,
         [&] { return strip->IsOn(); }},
        {"polarity, normal", COutRoute_Dlg::IDC_POLARITY, WM_OUTSTRIP_POLARITY,
         [&] { data.GetOut(kOutput).SetPolarity(0); }, 1, [&] { return strip->IsInverted(); }},
        {"polarity, inverted", COutRoute_Dlg::IDC_POLARITY, WM_OUTSTRIP_POLARITY,
         [&] { data.GetOut(kOutput).SetPolarity(1); }, 0, [&] { return !strip->IsInverted(); }},
        {"select", COutRoute_Dlg::IDC_SELECT, WM_OUTPUT_SELECT, [] {}, 0, [&] { return !strip->IsSelected(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // The count before the click, because Posted returns the whole history of the message.
        const size_t before = Posted(c.msg).size();
        QTest::mouseClick(Ctrl(c.id), Qt::LeftButton, {}, QPoint(3, 3));
        const std::vector<intptr_t> posted = Posted(c.msg);
        ASSERT_EQ(posted.size(), before + 1);
        EXPECT_EQ(posted.back(), c.posted);
        EXPECT_TRUE(c.shown());
    }
    // The muted look is on the button before the view has answered.
    data.GetOut(kOutput).SetOn(1);
    QTest::mouseClick(Ctrl(COutRoute_Dlg::IDC_ON), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(static_cast<CBitButton*>(Ctrl(COutRoute_Dlg::IDC_ON))->CurrentBitmapId(), 528);
}

TEST_F(OutRouteStrip, AGainFromTheSliderOrTheEditIsPostedAndMarksTheOutputEdited)
{
    auto* slider = static_cast<CBitmapSlider*>(Ctrl(COutRoute_Dlg::IDC_GAIN_SLIDER));
    auto* edit = static_cast<CNumEdit*>(Ctrl(COutRoute_Dlg::IDC_GAIN_EDIT));
    // A known gain first, so the slider's thumb sits at a known place before it is clicked.
    strip->SetGain(300);

    // A click into the slider without dragging posts the gain it shows.
    const QPoint thumb = slider->ThumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb);
    std::vector<intptr_t> gains = Posted(WM_OUTSTRIP_GAIN);
    ASSERT_FALSE(gains.empty());
    // The posted gain is the slider's own position, the output is marked edited through the
    // groups' table, and the focus moves to the gain edit.
    EXPECT_EQ(gains.back(), slider->GetPos());
    EXPECT_EQ(outEdited[kOutput], 1);
    EXPECT_TRUE(edit->hasFocus());

    // Typed and committed with Enter: the slider follows, nothing closes.
    outEdited[kOutput] = 0;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    edit->selectAll();
    // Typed in dB: -10 is stored as (-10 + 60) * 10 = 500, and the slider and the shown gain
    // follow it.
    QTest::keyClicks(edit, QStringLiteral("-10"));
    QTest::keyClick(edit, Qt::Key_Return);
    gains = Posted(WM_OUTSTRIP_GAIN);
    EXPECT_EQ(gains.back(), 500);
    EXPECT_EQ(slider->GetPos(), 500);
    EXPECT_EQ(strip->ShownGain(), 500);
    EXPECT_EQ(outEdited[kOutput], 1);
    // Enter leaves the focus on the strip itself and the strip stays visible.
    EXPECT_TRUE(strip->hasFocus());
    EXPECT_TRUE(strip->isVisible());
}

TEST_F(OutRouteStrip, ADelayIsPostedInStepsWhateverTheUnitAndMarksNothingEdited)
{
    auto* edit = static_cast<CNumEdit*>(Ctrl(COutRoute_Dlg::IDC_DELAY_EDIT));
    const struct {
        int unit;
        const char* typed;
        intptr_t steps;
    } cases[] = {{1, "1", 48}, {2, "34.3", 48}, {3, "13.5", 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        strip->SetDelayUnit(c.unit);
        // The edit's kind counts from 0 while the strip's unit counts from 1.
        EXPECT_EQ(edit->GetKind(), c.unit - 1);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Tab commits the typed delay just as Enter would.
        QTest::keyClick(edit, Qt::Key_Tab);
        const std::vector<intptr_t> delays = Posted(WM_OUTSTRIP_DELAY);
        ASSERT_FALSE(delays.empty());
        EXPECT_NEAR(delays.back(), c.steps, 1);
        EXPECT_EQ(strip->ShownDelay(), delays.back());
        // Back to 0, so each case starts from the same shown delay.
        strip->SetDelay(0);
    }
    // Unlike a gain, no delay edit marks the output edited.
    EXPECT_EQ(outEdited[kOutput], 0);
}

TEST_F(OutRouteStrip, ThePositionPopupShowsWhatThisOutputMayChooseAndLeavesTheMapAsItWas)
{
    {
        // The map is changed only while g_csCommand is held by the lock, which is released at the
        // end of the block.
        CommandLock lock(g_csCommand);
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = 0;
        // All positions cleared and the states recomputed, so only the two choices below are taken
        // in the map.
        RecomputeOutputMapStates();
        MapPosition(kOutput) = 3;         // FL-Woofer: this output's own
        ChooseSpeakerPosition(3, kOutput);
        MapPosition(5) = 7;               // FR-Tweeter: another output's
        ChooseSpeakerPosition(7, 5);
    }
    // A copy of the map, to prove that preparing the popup only reads it.
    uint8_t before[OUTPUT_MAP_SIZE];
    std::memcpy(before, g_outputMap, sizeof before);

    strip->PreparePositionMenu();
    EXPECT_EQ(std::memcmp(before, g_outputMap, sizeof before), 0);
    const struct {
        int position;
        bool checked;
        bool enabled;
    } items[] = {{0, false, true}, {3, true, true}, {7, true, false}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.position);
        EXPECT_EQ(SpeakerMenuItem(i.position)->isChecked(), i.checked);
        EXPECT_EQ(SpeakerMenuItem(i.position)->isEnabled(), i.enabled);
    }
    // Positions away from this output's own group show their state as it is.
    for (int p = 13; p <= MAX_POSITION; ++p) {
        SCOPED_TRACE(p);
        if (before[p] == STATE_FREE || before[p] == STATE_DISABLED) {
            EXPECT_FALSE(SpeakerMenuItem(p)->isChecked());
            EXPECT_EQ(SpeakerMenuItem(p)->isEnabled(), before[p] == STATE_FREE);
        }
    }

    // Choosing the own position posts nothing; another position posts it.
    strip->OnPositionCommand(POSITION_MENU_ID_BASE + 3);
    EXPECT_TRUE(Posted(WM_OUTSTRIP_POSITION).empty());
    strip->OnPositionCommand(POSITION_MENU_ID_BASE + 13);
    EXPECT_EQ(Posted(WM_OUTSTRIP_POSITION), (std::vector<intptr_t>{13}));
    strip->OnPositionCommand(POSITION_MENU_ID_BASE + 0);
    EXPECT_EQ(Posted(WM_OUTSTRIP_POSITION), (std::vector<intptr_t>{13, 0}));
    // None for an output without a position is no change either.
    {
        CommandLock lock(g_csCommand);
        // With position 3 released and the output at 0, choosing 0 is no change, so the history
        // stays at two.
        ReleaseSpeakerPosition(3, kOutput);
        MapPosition(kOutput) = 0;
    }
    strip->OnPositionCommand(POSITION_MENU_ID_BASE + 0);
    EXPECT_EQ(Posted(WM_OUTSTRIP_POSITION).size(), 2u);
}

TEST_F(OutRouteStrip, CopyPasteKeysAndEscapeChangeNothing)
{
    QWidget* on = Ctrl(COutRoute_Dlg::IDC_ON);
    // Copy and paste keys on a button and Escape in an edit must neither close the strip nor post
    // a gain or a channel copy.
    QTest::keyClick(on, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(on, Qt::Key_V, Qt::ControlModifier);
    auto* edit = static_cast<CNumEdit*>(Ctrl(COutRoute_Dlg::IDC_GAIN_EDIT));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(strip->hasFocus());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(Posted(WM_OUTSTRIP_GAIN).empty());
    EXPECT_TRUE(view.Of(WM_CHANNEL_COPY).empty());
}

TEST_F(OutRouteStrip, TheLanguageSwapsThePolarityPictureAndTheLinkButtonShowsItsGroup)
{
    auto* polarity = static_cast<CBitButton*>(Ctrl(COutRoute_Dlg::IDC_POLARITY));
    const struct {
        bool chinese;
        bool inverted;
        int bitmap;
    } cases[] = {{true, false, 4380}, {false, false, 4370}, {false, true, 4373}, {true, true, 4383}};
    for (const auto& c : cases) {
        strip->SetPolarity(c.inverted);
        strip->ApplyLanguage(c.chinese);
        EXPECT_EQ(polarity->CurrentBitmapId(), c.bitmap);
    }

    // A link click through the strip's own button message.
    g_bChinese = 1;
    // A single link click sent the way the link button reports it, delivered at once by
    // sendPostedEvents.
    PostWindowMessage(strip, WM_BITBTN_CLICK, static_cast<intptr_t>(LinkClick::Single), 0);
    QCoreApplication::sendPostedEvents(strip);
    auto* link = static_cast<CBitButton*>(Ctrl(COutRoute_Dlg::IDC_LINK));
    EXPECT_EQ(link->GetCheck(), 1);
    EXPECT_EQ(groups.ShownGroup(kOutput), 0);
    EXPECT_FALSE(link->isVisible());
}

TEST_F(OutRouteStrip, ALinkClickOfAnotherKindRepeatsTheKindOfTheLastClick)
{
    constexpr intptr_t kOther = 0x0200;   // neither single, double nor right
    constexpr auto kSingle = static_cast<intptr_t>(LinkClick::Single);
    constexpr auto kDouble = static_cast<intptr_t>(LinkClick::Double);
    constexpr auto kRight = static_cast<intptr_t>(LinkClick::Right);
    // Traced: a first click of another kind acts as a single click while the last click stays 0; a
    // single click records 1; a double click records 2; a right click frees the output but leaves
    // 2 recorded, so the next click of another kind acts as a double click.
    const struct {
        const char* name;
        intptr_t click;
        bool checked;
        int lastClick;
    } steps[] = {
        {"another kind first: as a single click, a new group", kOther, true, 0},
        {"a single click suspends", kSingle, false, 1},
        {"another kind after it: a single click again", kOther, true, 1},
        {"a double click moves to a new group", kDouble, true, 2},
        {"a right click frees", kRight, false, 2},
        {"another kind after it: a double click again", kOther, true, 2},
    };
    g_curOutput = 0;
    auto* link = static_cast<CBitButton*>(Ctrl(COutRoute_Dlg::IDC_LINK));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        PostWindowMessage(strip, WM_BITBTN_CLICK, step.click, 0);
        QCoreApplication::sendPostedEvents(strip);
        EXPECT_EQ(link->GetCheck(), step.checked ? 1 : 0);
        EXPECT_EQ(groups.IsChecked(kOutput), step.checked);
        EXPECT_EQ(groups.LastClick(kOutput), step.lastClick);
    }
}

} // namespace
