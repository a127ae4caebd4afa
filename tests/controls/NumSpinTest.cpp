/*
 * Tests CNumSpin, a spin control that steps a CNumEdit buddy, and CSpinBtn, the zoned button a
 * read-only field can create to step a spin. The fixture sets an edit and a spin side by side on a
 * page that records messages. It records prompts instead of showing them and swaps the spin's
 * notify and repeat timers for manual timers, so each test fires ticks by hand. A test sets the
 * field through Field, drives keys, presses or ticks, then checks the buddy's value, the spin's
 * own position and the WM_COMMAND and WM_SPIN_DELTA messages the page received. SpinBtnTest adds
 * the button under the same field.
 */
#include "NumSpin.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Language.h"
#include "NumEdit.h"
#include "Prompt.h"
#include "Skins.h"
#include "SpinBtn.h"
#include "TestReset.h"
#include "Units.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Control ids, so a recorded command shows which control sent it.
constexpr int kEditId = 1400;
constexpr int kSpinId = 1401;
constexpr int kButtonId = 1402;

// What the page records each time the spin tells its parent of a step: the spin's id with
// BN_CLICKED, and 0 as the last field.
const RecordedMessage kSpinCommand{WM_COMMAND, MakeWParam(kSpinId, BN_CLICKED), 0};
// The same command carrying the field's id, recorded when a press on the field's button counts as
// the field's click.
const RecordedMessage kEditCommand{WM_COMMAND, MakeWParam(kEditId, BN_CLICKED), 0};

// One recorded prompt: its text, box type and caption code.
struct Prompted {
    std::string text;
    int type;
    int code;
};

class NumSpinTest : public StartUpTest {
protected:
    // The prompt is installed first and answers IDOK, so a prompt raised anywhere in a test is
    // recorded and never blocks. The spin sits 2 pixels right of the 80-wide edit. The timer
    // pointers stay valid only while the spin that owns them lives. Focus ends on `other`, so no
    // test starts with the field focused.
    void SetUp() override
    {
        InstallPrompt([this](const std::string& text, int type, int code) {
            prompts.push_back({text, type, code});
            return IDOK;
        });
        page.resize(300, 200);
        other = new QWidget(&page);
        other->setFocusPolicy(Qt::StrongFocus);
        edit = new CNumEdit(&page);
        SetCtrlId(edit, kEditId);
        edit->setGeometry(10, 10, 80, 20);
        spin = new CNumSpin(&page);
        SetCtrlId(spin, kSpinId);
        spin->setGeometry(92, 10, 16, 20);
        spin->SetBuddy(edit);
        auto notify = std::make_unique<ManualTimer>();
        notifyTimer = notify.get();
        spin->SetNotifyTimer(std::move(notify));
        auto repeat = std::make_unique<ManualTimer>();
        repeatTimer = repeat.get();
        spin->SetRepeatTimer(std::move(repeat));
        page.show();
        page.activateWindow();
        // The window must be active before any test sends it input; if it is not, the test stops
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        other->setFocus();
    }
    // Kind, then range, then position. SetRange resets the buddy's value and takes its step mode
    // from the buddy's kind, so setting the kind after it would leave the old mode. Setting the
    // position before it would have the position overwritten.
    void Field(int kind, int min, int max, int value, const char* unit = "")
    {
        edit->SetKind(kind, unit);
        spin->SetRange(min, max);
        spin->SetPos(value);
    }

    // The buddy's arrow keys: steps taken without the mouse.
    void KeyStep(Qt::Key key) { QTest::keyClick(edit, key); }

    // The spin is 16 x 20: y = 3 lies in its upper half (the up arrow) and y = 17 in its lower
    // half.
    void PressArrow(bool up) { QTest::mousePress(spin, Qt::LeftButton, {}, QPoint(8, up ? 3 : 17)); }
    void ReleaseArrow(bool up) { QTest::mouseRelease(spin, Qt::LeftButton, {}, QPoint(8, up ? 3 : 17)); }

    // Only the WM_COMMAND messages the page got, in the order they came.
    std::vector<RecordedMessage> Commands() { return page.Of(WM_COMMAND); }

    // Parent of every control, recording the messages they send to it.
    MessageRecorder page;
    QWidget* other = nullptr;
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
    ManualTimer* notifyTimer = nullptr;
    ManualTimer* repeatTimer = nullptr;
    // Every prompt since SetUp, in order.
    std::vector<Prompted> prompts;
};

// The buddy held 1000 in a range up to 20000. SetRange(0, 600) puts it back to 0 and copies its
// kind, 8, into the step mode. The range outputs start at -1, so a call that sets nothing fails.
TEST_F(NumSpinTest, SetRangeResetsTheBuddyAndTakesItsKindAsStepMode)
{
    edit->SetKind(8, "");
    edit->SetRange(0, 20000);
    edit->SetValue(1000);
    spin->SetRange(0, 600);
    EXPECT_EQ(edit->GetValue(), 0);
    EXPECT_EQ(spin->GetStepMode(), 8);
    int lower = -1, upper = -1;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 600);
}

// The spin keeps its own position: a new range moves only the buddy's value,
// and the next arrow steps from where the spin stood.
TEST_F(NumSpinTest, SetRangeLeavesTheSpinsPositionForTheNextStep)
{
    // After 300 in 0..600, the new range 0..500 shows 0 in the buddy. The spin still stands at
    // 300, so Up gives 301 rather than 1. No prompt is raised, because 300 lies inside the new
    // range.
    Field(6, 0, 600, 300, "ms");
    spin->SetRange(0, 500);
    EXPECT_EQ(edit->GetValue(), 0);
    EXPECT_EQ(spin->GetPos(), 300);
    KeyStep(Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 301);
    EXPECT_TRUE(prompts.empty());
}

// 700 above the maximum gives 600 and an English prompt with an OK box. Once g_bChinese is set, -1
// gives 0 and the Chinese text and caption code.
TEST_F(NumSpinTest, SetPosOutsideTheRangeTellsTheUserAndLimits)
{
    Field(4, 0, 600, 10);
    spin->SetPos(700);
    EXPECT_EQ(spin->GetValue(), 600);
    g_bChinese = 1;
    spin->SetPos(-1);
    EXPECT_EQ(spin->GetValue(), 0);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "Set Pos Error!");
    EXPECT_EQ(prompts[0].type, MB_OK);
    EXPECT_EQ(prompts[0].code, PROMPT_CAPTION_EN);
    EXPECT_EQ(prompts[1].text, "设定Pos错误!");
    EXPECT_EQ(prompts[1].code, PROMPT_CAPTION_CN);
}

// Keyboard steps show the value at once and tell the parent each time.
TEST_F(NumSpinTest, ArrowKeysStepByTheBuddysKind)
{
    // A start value, a key and the values expected after each press of that key in turn; the name
    // labels failures.
    struct StepCase {
        const char* name;
        int kind;
        int min;
        int max;
        int from;
        Qt::Key key;
        std::vector<int> values;
    };
    // The numbers show the rules. Kind 4 steps by 1 and stops at the range's ends. Kind 40 steps
    // by 1 below 11 and by 5 from 11, so 8 climbs 9, 10, 11, 16, 21, and 21 falls 16, 11, 6, 5.
    // Kinds 8 and 9 step along the frequency grid: 1000 goes up to 1030 and down to 972.
    const StepCase cases[] = {
        {"plain", 4, 0, 100, 50, Qt::Key_Up, {51, 52}},
        {"plain at the end", 4, 0, 100, 100, Qt::Key_Up, {100}},
        {"ratio up", 40, 1, 191, 8, Qt::Key_Up, {9, 10, 11, 16, 21}},
        {"ratio down", 40, 1, 191, 21, Qt::Key_Down, {16, 11, 6, 5}},
        {"Hz up from 1 kHz", 8, 20, 20000, 1000, Qt::Key_Up, {1030, 1060}},
        {"Hz down from 1 kHz", 8, 20, 20000, 1000, Qt::Key_Down, {972, 944}},
        {"Hz at the top", 9, 20, 20000, 20000, Qt::Key_Up, {20000}},
        {"Hz at the bottom", 4, 20, 20000, 20, Qt::Key_Down, {20}},
    };
    // Field resets the range and position for each case, so cases do not carry over.
    for (const StepCase& c : cases) {
        Field(c.kind, c.min, c.max, c.from);
        for (int expected : c.values) {
            const size_t before = Commands().size();
            KeyStep(c.key);
            EXPECT_EQ(edit->GetValue(), expected) << c.name;
            EXPECT_EQ(spin->GetPos(), expected) << c.name;
            // Each key press adds exactly one command, even where the value stays put at an end of
            // the range.
            ASSERT_EQ(Commands().size(), before + 1) << c.name;
            EXPECT_EQ(Commands().back(), kSpinCommand) << c.name;
        }
    }
    // Outside delay step mode no step posts a delta, and no step here leaves the range, so nothing
    // prompts.
    EXPECT_TRUE(page.Of(WM_SPIN_DELTA).empty());
    EXPECT_TRUE(prompts.empty());
}

TEST_F(NumSpinTest, AFrequencyFieldStepsThroughEveryWholeGridFrequencyBothWays)
{
    // Starting at 20, Up must visit each whole frequency of g_freqTable in turn up to 20000. The
    // guard of FREQ_POINTS presses keeps a step that never moves from looping forever.
    Field(8, 20, 20000, 20);
    std::vector<int> up{20};
    for (int guard = 0; guard < FREQ_POINTS && up.back() < 20000; ++guard) {
        KeyStep(Qt::Key_Up);
        up.push_back(edit->GetValue());
    }
    std::vector<int> grid;
    // The expected list: each table frequency truncated to int, skipping those below 20 and any
    // that repeat the previous whole value.
    for (double hz : g_freqTable)
        if (hz >= 20 && (grid.empty() || static_cast<int>(hz) != grid.back()))
            grid.push_back(static_cast<int>(hz));
    EXPECT_EQ(up, grid);
    // Down from 20000 must visit the same frequencies in reverse.
    std::vector<int> down{20000};
    for (int guard = 0; guard < FREQ_POINTS && down.back() > 20; ++guard) {
        KeyStep(Qt::Key_Down);
        down.push_back(edit->GetValue());
    }
    EXPECT_EQ(down, std::vector<int>(grid.rbegin(), grid.rend()));
}

// The spin stood at 1000, but the typed 500 is the step's start: Up gives 515, and the text shows
// the value with its Hz unit.
TEST_F(NumSpinTest, TypingIntoTheBuddyAndThenAnArrowStepsFromTheTypedValue)
{
    Field(8, 20, 20000, 1000);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("500"));
    KeyStep(Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 515);
    EXPECT_EQ(edit->text(), QStringLiteral("515Hz"));
}

TEST_F(NumSpinTest, DelayArrowKeysStepByTheShownUnitAndPostTheDelta)
{
    // `step` is the delta the step must post (+1 or -1). `max` defaults to 960, the range's top in
    // each case that does not override it.
    struct DelayCase {
        int kind;
        const char* unit;
        int from;
        Qt::Key key;
        int step;
        int expected;
        int max = 960;
    };
    // StepDelayIndexCm and StepDelayIndexInch give the position a distance step reaches from a
    // start. Each case posts its delta, including the two whose value cannot move: 500 at a
    // maximum of 500, and 0 going down.
    const DelayCase cases[] = {
        {0, "ms", 100, Qt::Key_Up, 1, 101},
        {1, "cm", 500, Qt::Key_Up, 1, 500, 500},   // the next whole cm lies beyond the spin's range
        {1, "cm", 100, Qt::Key_Up, 1, StepDelayIndexCm(100, 1)},
        {1, "cm", 960, Qt::Key_Down, -1, StepDelayIndexCm(960, -1)},
        {2, "in", 100, Qt::Key_Up, 1, StepDelayIndexInch(100, 1)},
        {2, "in", 0, Qt::Key_Down, -1, 0},
    };
    for (const DelayCase& c : cases) {
        // The step mode is set after Field, because the SetRange inside Field copies the buddy's
        // kind into it.
        Field(c.kind, 0, c.max, c.from, c.unit);
        spin->SetStepMode(CNumSpin::kDelayStepMode);
        const std::string before = edit->text().toStdString();
        const size_t deltas = page.Of(WM_SPIN_DELTA).size();
        KeyStep(c.key);
        EXPECT_EQ(edit->GetValue(), c.expected) << "kind " << c.kind << " from " << c.from;
        EXPECT_EQ(spin->GetPos(), c.expected) << "kind " << c.kind << " from " << c.from;
        // For cm and inch, a step that moves the value also changes the text, since it shows the
        // next whole unit.
        if (c.kind != 0 && c.expected != c.from) {
            EXPECT_NE(edit->text().toStdString(), before) << "a distance step shows the next whole unit";
        }
        ASSERT_EQ(page.Of(WM_SPIN_DELTA).size(), deltas + 1);
        // The delta carries the spin's id, then the step's sign.
        EXPECT_EQ(page.Of(WM_SPIN_DELTA).back(), (RecordedMessage{WM_SPIN_DELTA, kSpinId, c.step}));
        EXPECT_EQ(Commands().back(), kSpinCommand);
    }
}

TEST_F(NumSpinTest, AHeldArrowShowsEachStepAndTellsTheParentOnTheTimerAndAtRelease)
{
    // The press steps 0 to 1 at once but tells nothing yet. Counting each repeat tick as 100 ms,
    // as the comments do, the first four ticks step nothing. The next four reach 5, and two more
    // reach 7. Parents hear on each notify tick (400 ms, 800 ms) and at release: three commands.
    // Release then stops both timers.
    Field(33, 0, 10000, 0);
    PressArrow(true);
    EXPECT_EQ(edit->GetValue(), 1) << "the press steps at once";
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(notifyTimer->interval, CNumSpin::kNotifyPeriodMs);
    for (int tick = 0; tick < 4; ++tick)
        repeatTimer->Fire();
    notifyTimer->Fire();   // 400 ms
    EXPECT_EQ(Commands().size(), 1u);
    for (int tick = 0; tick < 4; ++tick)
        repeatTimer->Fire();   // the repeat starts at 500 ms
    EXPECT_EQ(edit->GetValue(), 5);
    notifyTimer->Fire();   // 800 ms
    repeatTimer->Fire();
    repeatTimer->Fire();
    ReleaseArrow(true);   // 1 s
    EXPECT_EQ(edit->GetValue(), 7);
    EXPECT_EQ(Commands(), (std::vector{kSpinCommand, kSpinCommand, kSpinCommand}));
    EXPECT_FALSE(notifyTimer->active);
    EXPECT_FALSE(repeatTimer->active);
}

// Two quick clicks on an arrow are two steps, each told at its release: the
// second press of the double click is a press.
TEST_F(NumSpinTest, TwoQuickClicksOnAnArrowStepTwiceAndTellTwice)
{
    // A double click on an arrow steps two, 100 to 102 or to 98, with one command per click, and
    // leaves no repeat running.
    for (const bool up : {true, false}) {
        Field(33, 0, 200, 100);
        const size_t before = Commands().size();
        DoubleClick(spin, QPoint(8, up ? 3 : 17));
        EXPECT_EQ(edit->GetValue(), up ? 102 : 98) << up;
        EXPECT_EQ(Commands().size() - before, 2u) << up;
        EXPECT_FALSE(repeatTimer->active) << up;
    }
}

TEST_F(NumSpinTest, APressThatChangesNothingTellsNothing)
{
    // At the maximum, the key step still sends a command; that is why it is counted before the
    // press. A mouse press that moves nothing sends no command on the notify tick or at release.
    Field(4, 0, 100, 100);
    KeyStep(Qt::Key_Up);   // a keyboard step tells the parent itself
    const size_t before = Commands().size();
    PressArrow(true);
    notifyTimer->Fire();
    ReleaseArrow(true);
    EXPECT_EQ(Commands().size(), before);
}

TEST_F(NumSpinTest, AHeldArrowTakesLargerStepsTheLongerItIsHeld)
{
    // Worked from the press: ticks 1 to 4 step nothing, ticks 5 to 19 take 15 steps of 1, ticks 20
    // to 49 take 30 steps of 5, and tick 50 one of 20, giving 186.
    Field(33, 0, 10000, 0);
    PressArrow(true);   // 1
    for (int tick = 1; tick <= 50; ++tick)
        repeatTimer->Fire();
    // 0.5 s to 1.9 s: 15 steps of 1; 2 s to 4.9 s: 30 steps of 5; at 5 s one of 20.
    EXPECT_EQ(edit->GetValue(), 1 + 15 + 150 + 20);
    // Moving onto the other arrow with the button held stops the stepping: the next tick leaves
    // 186.
    SendMove(spin, QPoint(8, 17), Qt::LeftButton);   // off the held arrow
    repeatTimer->Fire();
    EXPECT_EQ(edit->GetValue(), 186);
    ReleaseArrow(false);
}

TEST_F(NumSpinTest, HeldDelayArrowsStepSingle48thsAndPostNoDelta)
{
    // In delay mode a held arrow moves one index, 100 to 101, not to a whole unit. It tells its
    // parent once, at release, and posts no delta.
    Field(1, 0, 960, 100, "cm");
    spin->SetStepMode(CNumSpin::kDelayStepMode);
    PressArrow(true);
    EXPECT_EQ(edit->GetValue(), 101);
    ReleaseArrow(true);
    EXPECT_EQ(Commands(), (std::vector{kSpinCommand}));
    EXPECT_TRUE(page.Of(WM_SPIN_DELTA).empty());
}

TEST_F(NumSpinTest, StepByTakesPlainStepsWithoutRatiosOrSnapping)
{
    // StepBy(1) moves kind 40 from 11 to 12, not 16, and kind 8 from 1000 to 1001, not 1030. In
    // delay mode StepBy(-1) reaches StepDelayIndexCm(100, -1) and posts one delta of -1. Each of
    // the three calls sends one command.
    Field(40, 1, 191, 11);
    spin->StepBy(1);
    EXPECT_EQ(edit->GetValue(), 12);
    Field(8, 20, 20000, 1000);
    spin->StepBy(1);
    EXPECT_EQ(edit->GetValue(), 1001);
    Field(1, 0, 960, 100, "cm");
    spin->SetStepMode(CNumSpin::kDelayStepMode);
    spin->StepBy(-1);
    EXPECT_EQ(edit->GetValue(), StepDelayIndexCm(100, -1));
    EXPECT_EQ(page.Of(WM_SPIN_DELTA), (std::vector<RecordedMessage>{{WM_SPIN_DELTA, kSpinId, -1}}));
    EXPECT_EQ(Commands().size(), 3u);
}

TEST_F(NumSpinTest, ADelaySpinOverAFieldWithoutADelayUnitKeepsTheFieldsValue)
{
    // In delay mode over a kind-4 field, Up moves the spin to 101, leaves the buddy at 100 and
    // still sends the command.
    Field(4, 0, 960, 100);
    spin->SetStepMode(CNumSpin::kDelayStepMode);
    KeyStep(Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(spin->GetPos(), 101) << "the spin's own position took the step";
    EXPECT_EQ(Commands().back(), kSpinCommand);
}

// The companion button of a read-only ratio field, stepping the spin.
class SpinBtnTest : public NumSpinTest {
protected:
    // Field 0..100 at 50 with a read-only button. The four bitmaps give a 56 x 20 button. Its
    // repeat and hover timers are manual. No spin target is set here: the tests that step call
    // SetSpinTarget first.
    void SetUp() override
    {
        NumSpinTest::SetUp();
        Field(4, 0, 100, 50);
        edit->CreateSpinButton(kButtonId);
        edit->SetEditReadOnly(true);
        button = edit->SpinButton();
        button->SetBitmaps(9010, 9011, 9012, 9013);   // 56 x 20
        auto repeat = std::make_unique<ManualTimer>();
        repeat_ = repeat.get();
        button->SetRepeatTimer(std::move(repeat));
        auto hover = std::make_unique<ManualTimer>();
        hover_ = hover.get();
        button->SetHoverTimer(std::move(hover));
    }

    // Focusing the field is what makes its button active.
    void Activate()
    {
        edit->setFocus();
        ASSERT_TRUE(button->IsActive());
    }
    // The field takes the press through a posted event, which is delivered here so the press has
    // had its effect before the test checks.
    void Press(QPoint at)
    {
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QCoreApplication::sendPostedEvents(edit);
    }

    CSpinBtn* button = nullptr;
    ManualTimer* repeat_ = nullptr;
    ManualTimer* hover_ = nullptr;
    // For the 56-pixel width: x = 4 lies in the left zone (0 to 9), 28 in the middle (10 to 44)
    // and 52 in the right (45 to 55).
    const QPoint left{4, 10};
    const QPoint middle{28, 10};
    const QPoint right{52, 10};
};

// The left zone is 10 wide, the middle 35 and the right 11. A move into the left zone shows the
// second bitmap, and leaving the button returns the zone to the middle.
TEST_F(SpinBtnTest, TheZonesAreAFifthAndAHalfOfTheWidthAtEachSide)
{
    EXPECT_EQ(button->size(), QSize(56, 20));
    EXPECT_EQ(button->ZoneRect(CSpinBtn::ZoneLeft), QRect(0, 0, 10, 20));
    EXPECT_EQ(button->ZoneRect(CSpinBtn::ZoneMiddle), QRect(10, 0, 35, 20));
    EXPECT_EQ(button->ZoneRect(CSpinBtn::ZoneRight), QRect(45, 0, 11, 20));
    Activate();
    SendMove(button, left);
    EXPECT_EQ(button->CurrentZone(), CSpinBtn::ZoneLeft);
    EXPECT_EQ(button->CurrentBitmapId(), 9011);
    SendMove(button, right);
    EXPECT_EQ(button->CurrentZone(), CSpinBtn::ZoneRight);
    SendLeave(button);
    EXPECT_EQ(button->CurrentZone(), CSpinBtn::ZoneMiddle);
}

TEST_F(SpinBtnTest, HoldingASideZoneStepsEveryRepeatAfterTheMouseRests)
{
    // The press sends the field's click and focuses the field but steps nothing. It starts the
    // hover timer. When that fires, the repeat timer starts, and each repeat on the left zone
    // steps down one: 50, then 49, then 48, each step sending the spin's command.
    edit->SetSpinTarget(kButtonId, spin);
    Activate();
    SendMove(button, left);
    Press(left);
    EXPECT_EQ(Commands(), (std::vector{kEditCommand})) << "the press is the field's click";
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(hover_->interval, CSpinBtn::kHoverAfterPressMs);
    EXPECT_EQ(edit->GetValue(), 50) << "a press alone steps nothing";
    hover_->Fire();
    EXPECT_EQ(repeat_->interval, CSpinBtn::kRepeatPeriodMs);
    repeat_->Fire();
    repeat_->Fire();
    EXPECT_EQ(edit->GetValue(), 48);
    EXPECT_EQ(Commands().back(), kSpinCommand);
    // While the button is held over the middle, ticks step nothing, yet the repeat keeps running
    // until the release.
    SendMove(button, middle, Qt::LeftButton);
    repeat_->Fire();
    EXPECT_EQ(edit->GetValue(), 48) << "the middle zone steps nothing";
    EXPECT_TRUE(repeat_->active);
    QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(repeat_->active);
}

TEST_F(SpinBtnTest, WithoutATargetHeldZonesStepNothing)
{
    // Without SetSpinTarget, hover and repeat ticks on the right zone leave 50.
    Activate();
    SendMove(button, right);
    Press(right);
    hover_->Fire();
    repeat_->Fire();
    EXPECT_EQ(edit->GetValue(), 50);
    QTest::mouseRelease(button, Qt::LeftButton, {}, right);
}

TEST_F(SpinBtnTest, ADoubleClickOnTheRightZoneStepsOnceAndTheWheelNever)
{
    // A double click on the right zone steps up once, 50 to 51. A wheel turn over the button moves
    // nothing.
    edit->SetSpinTarget(kButtonId, spin);
    Activate();
    SendMove(button, right);
    QTest::mouseDClick(button, Qt::LeftButton, {}, right);
    EXPECT_EQ(edit->GetValue(), 51);
    QWheelEvent wheel(QPointF(right), button->mapToGlobal(QPointF(right)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(button, &wheel);
    EXPECT_EQ(edit->GetValue(), 51);
}

TEST_F(SpinBtnTest, APressOnAnInactiveButtonActivatesItThroughTheField)
{
    // One press on the inactive button focuses the field, and the button becomes active through
    // it.
    EXPECT_FALSE(button->IsActive());
    Press(middle);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(button->IsActive());
    QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
}

// The zone follows the mouse's moves only: a press where the mouse has not
// been seen moving keeps the zone the button had.
TEST_F(SpinBtnTest, APressOrDoubleClickStepsByTheZoneOfTheLastMove)
{
    // The press at x = 4 comes with no move, so the zone stays the middle and the ticks step
    // nothing. The double click at the right zone also steps nothing. Only after the move to the
    // left does a double click, even at the right zone's point, step down to 49.
    edit->SetSpinTarget(kButtonId, spin);
    Activate();
    Press(left);
    EXPECT_EQ(button->CurrentZone(), CSpinBtn::ZoneMiddle);
    hover_->Fire();
    repeat_->Fire();
    EXPECT_EQ(edit->GetValue(), 50) << "the middle zone steps nothing";
    QTest::mouseRelease(button, Qt::LeftButton, {}, left);
    QTest::mouseDClick(button, Qt::LeftButton, {}, right);
    EXPECT_EQ(edit->GetValue(), 50);
    SendMove(button, left);
    QTest::mouseDClick(button, Qt::LeftButton, {}, right);
    EXPECT_EQ(edit->GetValue(), 49) << "the zone the mouse moved to";
}

// A press engages the button only until its field has taken the press: only
// then does a wheel over the button go on (left unaccepted) to the field.
TEST_F(SpinBtnTest, TheWheelGoesOnToTheFieldOnlyUntilTheFieldHasTakenThePress)
{
    // True when the button leaves the wheel event unaccepted, so the event would go on to the
    // field.
    const auto passedOn = [this] {
        QWheelEvent event(QPointF(middle), button->mapToGlobal(QPointF(middle)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(button, &event);
        return !event.isAccepted();
    };
    Activate();
    EXPECT_FALSE(passedOn()) << "not engaged before a press";
    QTest::mousePress(button, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(passedOn()) << "engaged by the press";
    // Delivering the posted events lets the field take the press, after which the button accepts
    // the wheel again.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(passedOn()) << "the field has taken the press";
    EXPECT_EQ(edit->GetValue(), 50) << "the wheel never steps";
    QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
}

// Automatic check boxes and radio buttons are the system's to draw; every
// other style draws the skin, at the skin's size.
TEST_F(SpinBtnTest, TheStyleSaysWhoDrawsTheButtonAndASkinnedOneTakesItsSkinsSize)
{
    // Style 0x03 and 0x09 give system drawing. Style 0x00 draws the skin: after a paint, the
    // button resized to 80 x 30 is back at the skin's 56 x 20 and shows the skin exactly. The
    // system-drawn ones keep 80 x 30, and their top-left 56 x 20 differs from the skin.
    const QImage skin = LoadBitmap(9010).toImage().convertToFormat(QImage::Format_RGB32);
    struct {
        unsigned style;
        int mode;
    } const cases[] = {
        {0x00, BUTTON_DRAWN_BY_ITSELF},
        {0x03, BUTTON_SYSTEM_CHECKBOX},   // automatic check box
        {0x09, BUTTON_SYSTEM_RADIO},      // automatic radio button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        button->SetButtonStyle(c.style);
        EXPECT_EQ(button->DrawMode(), c.mode);
        button->setText(QString());
        button->resize(80, 30);   // placed by its owner after the skins were given
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (c.mode == BUTTON_DRAWN_BY_ITSELF) {
            EXPECT_EQ(button->size(), QSize(56, 20)) << "drawing fits the button to its skin";
            EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32), skin);
        } else {
            EXPECT_EQ(button->size(), QSize(80, 30));
            EXPECT_NE(shown.copy(0, 0, 56, 20), skin);
        }
    }
}

// The field's text stands centred in the whole button, over the zones and a
// little high while enabled, at the field's own size wherever it fits.
TEST_F(SpinBtnTest, TheTextIsCentredInTheWholeButtonAtTheFieldsSizeWhileItFits)
{
    // CaptionRoom is the button less its bottom 5 pixels, 80 x 12 here. The text's ink, found
    // against the bare picture, must centre near x = 40 and y = 6, the middle of that room, within
    // 2 pixels.
    button->SetBitmaps(804, 805, 806, 807);   // 80 x 17, the delay fields' step buttons
    const QFont font = ArialFont(14, 400);
    button->setFont(font);
    button->setText(QString());
    const QImage bare = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setText(QStringLiteral("20.000ms"));
    ASSERT_EQ(button->size(), QSize(80, 17));
    EXPECT_EQ(button->CaptionFont().pixelSize(), font.pixelSize());
    EXPECT_EQ(button->CaptionRoom(), QRect(0, 0, 80, 12));

    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Bounding box of every pixel that differs from the bare picture.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != bare.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 40, 2);
    EXPECT_NEAR(ink.center().y(), 6, 2);

    // Longer than the button: smaller, never past its sides.
    button->setText(QStringLiteral("20.000ms 20.000ms"));
    EXPECT_LT(button->CaptionFont().pixelSize(), font.pixelSize());
    EXPECT_LE(QFontMetrics(button->CaptionFont()).horizontalAdvance(button->text()), 80);
}

TEST_F(SpinBtnTest, WithoutSkinsTheButtonShowsTheFaceAndWhiteText)
{
    // An unskinned 80 x 24 button: over half its 1920 pixels must be exactly the palette's button
    // colour, and more than 5 near white.
    auto* plain = new CSpinBtn(&page);
    plain->setGeometry(0, 100, 80, 24);
    plain->setText(QStringLiteral("1000Hz"));
    const QImage picture = plain->grab().toImage();
    EXPECT_GT(CountNearColour(picture, plain->palette().button().color(), 0), 80 * 24 / 2);
    EXPECT_GT(CountNearColour(picture, Qt::white, 5), 5);
}

// Disabling the field disables only the field's own window: the button over
// it keeps its skin and its white raised text.
TEST_F(SpinBtnTest, AFieldDisabledLeavesItsButtonsLook)
{
    // After the field is disabled, the button still shows its first bitmap and the same
    // 5-pixel-short caption room, and paints exactly as before.
    const QImage enabled = button->grab().toImage();
    edit->EnableEdit(false);
    EXPECT_EQ(button->CurrentBitmapId(), 9010);
    EXPECT_EQ(button->CaptionRoom(), button->rect().adjusted(0, 0, 0, -5));
    EXPECT_EQ(button->grab().toImage(), enabled);
}

} // namespace
