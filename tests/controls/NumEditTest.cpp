/*
 * Drives CNumEdit fields on a live, active page with real mouse, key and input-method events, and
 * checks the text each field shows, the value it holds and the WM_COMMAND messages its owner
 * receives. Each test builds fields through MakeEdit from a FieldSetup preset. It then leaves the
 * field by the page's Enter, Escape or Tab handling, by Tab order, or by giving the focus to the
 * page's second line edit, and reads back text, GetValue and the commands OwnerPage recorded.
 * OwnerPage also notes which widget held the focus as each command arrived, so a test can tell
 * whether a click notified before or after the focus moved.
 */
#include "NumEdit.h"

#include "BitmapSlider.h"
#include "ControlTestSupport.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "SpinBtn.h"
#include "TestReset.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Default control id. kEditCommand is built from it, so a field made with any other id sends
// commands that do not compare equal to kEditCommand.
constexpr int kEditId = 1200;

// A page as the program's pages behave: Enter, Escape and Tab give the focus
// to the page itself, so a field being edited takes its typed value.
class OwnerPage : public MessageRecorder, public KeyPreTranslator {
public:
    // Which widget had the focus when each WM_COMMAND arrived.
    std::vector<QWidget*> focusAtCommand;

protected:
    bool event(QEvent* event) override
    {
        // The focus owner is noted at the moment the WM_COMMAND event arrives, before the event
        // goes on to the recorder, so a click's command can be seen to come before the field takes
        // the focus.
        if (event->type() == WindowEvent::EventType() && static_cast<WindowEvent*>(event)->Message() == WM_COMMAND)
            focusAtCommand.push_back(QApplication::focusWidget());
        return MessageRecorder::event(event);
    }
    bool PreTranslateMessage(QKeyEvent* key) override
    {
        // Enter, Escape and Tab are taken from whichever field has the focus and the focus moves
        // to the page, so the field loses it and takes its typed value. Every other key returns
        // false and goes on to the field.
        if (!IsEnterKey(key) && !IsEscapeKey(key) && !IsTabKey(key))
            return false;
        setFocus();
        return true;
    }
};

// Arguments MakeEdit hands to a field. MakeEdit applies scale and offset first, then kind with
// unit, then the range.
struct FieldSetup {
    int kind;
    int min;
    int max;
    double scale;
    double offset;
    const char* unit;
};

// Delay in steps of 1/48 ms: 5 steps is 5/48 = 0.1042 ms, shown as 0.104, and 960 steps is 20 ms.
constexpr FieldSetup kDelayMs{0, 0, 960, 0, 0, "ms"};
// Level shown as value × 0.1 − 60: 600 shows 0.0, 565 shows −3.5 and 720 shows 12.0.
constexpr FieldSetup kLevel{10, 0, 720, 0.1, 60, ""};
constexpr FieldSetup kHz{8, 20, 20000, 0, 0, ""};
// The shown Q falls as the value rises: value 0 shows 28.85, value 60 shows 2.201 and value 295
// shows 0.404.
constexpr FieldSetup kQ{11, 0, 295, 0, 0, ""};
// Gain with an OFF word: value 0 shows OFF and value 57 shows −3dB (57 − 60).
constexpr FieldSetup kGainOff{25, 0, 72, 1, 60, ""};

class NumEditTest : public StartUpTest {
protected:
    void SetUp() override
    {
        page.resize(300, 120);
        other = new QLineEdit(&page);
        other->setGeometry(10, 60, 80, 20);
        page.show();
        page.activateWindow();
        // Focus only takes effect in an active window, so SetUp waits for activation and stops the
        // test early if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }

    // SetValue comes after SetRange because SetRange resets the value to the minimum. setTabOrder
    // makes the page's second line edit the next stop after the field, so Tab leaves to it.
    CNumEdit* MakeEdit(const FieldSetup& f, int value, int id = kEditId)
    {
        auto* edit = new CNumEdit(&page);
        SetCtrlId(edit, id);
        edit->setGeometry(10, 10, 80, 20);
        edit->SetScale(f.scale);
        edit->SetOffset(f.offset);
        edit->SetKind(f.kind, f.unit);
        edit->SetRange(f.min, f.max);
        edit->SetValue(value);
        edit->show();
        QWidget::setTabOrder(edit, other);
        return edit;
    }

    // The first click selects the whole text, so typing replaces it.
    void ClickAndType(CNumEdit* edit, const QString& typed)
    {
        // (5, 5) lies inside the 80 × 20 field that MakeEdit places, near its left end.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(edit, typed);
    }

    // Returns a new vector on each call, so tests compare a size taken before an action with one
    // taken after it.
    std::vector<RecordedMessage> Commands() { return page.Of(WM_COMMAND); }

    OwnerPage page;
    QLineEdit* other = nullptr;
};

// The one notification a field sends its owner, built from kEditId and BN_CLICKED, with 0 as the
// last value.
const RecordedMessage kEditCommand{WM_COMMAND, MakeWParam(kEditId, BN_CLICKED), 0};

TEST_F(NumEditTest, SetValueShowsAValueInRangeIgnoresOthersAndNeverNotifies)
{
    CNumEdit* edit = MakeEdit(kDelayMs, 5);
    EXPECT_EQ(edit->text(), QStringLiteral("0.104MS"));
    // 961 lies above the 960 maximum, so the value stays 5 and the text stays unchanged. 0 is the
    // minimum and is taken.
    edit->SetValue(961);
    EXPECT_EQ(edit->GetValue(), 5);
    EXPECT_EQ(edit->text(), QStringLiteral("0.104MS"));
    edit->SetValue(0);
    EXPECT_EQ(edit->text(), QStringLiteral("0.000MS"));
    // No SetValue call, whether taken or ignored, sends a command.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(NumEditTest, SetValueOfTheShownValueDrawsNothingButStillReplacesTypedText)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    {
        // Paints are counted only inside this block, before any typing starts.
        PaintRecorder paints;
        edit->SetValue(1000);
        EXPECT_EQ(paints.Count(edit), 0);
        edit->SetValue(2000);
        EXPECT_GT(paints.Count(edit), 0);
    }
    // The typed 5 is still pending. SetValue with the already-held 2000 must still discard it and
    // show 2000Hz, so skipping an equal value saves only the paint.
    ClickAndType(edit, "5");   // typed, not taken yet
    edit->SetValue(2000);
    EXPECT_EQ(edit->text(), QStringLiteral("2000Hz"));
    EXPECT_EQ(edit->GetValue(), 2000);
}

TEST_F(NumEditTest, SetRangeResetsTheValueToTheMinimumWithoutRedisplay)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    // The new range 10..20 excludes 1000. The value drops to the minimum 10, but the text keeps
    // showing 1000Hz until the next SetValue.
    edit->SetRange(10, 20);
    EXPECT_EQ(edit->GetValue(), 10);
    EXPECT_EQ(edit->text(), QStringLiteral("1000Hz"));
}

// Every way of leaving the field takes what was typed: the page's Enter and
// Escape, Tab to the next field, and a click elsewhere.
TEST_F(NumEditTest, TypedValueIsTakenWhenTheFieldIsLeftInAnyWay)
{
    // Each way of leaving gets a fresh field so no state carries over. Enter and Escape reach the
    // page's PreTranslateMessage. Tab follows the order set by MakeEdit. The last entry moves the
    // focus directly.
    const std::pair<const char*, std::function<void(CNumEdit*)>> leaves[] = {
        {"enter", [](CNumEdit* e) { QTest::keyClick(e, Qt::Key_Return); }},
        {"escape", [](CNumEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }},
        {"tab", [](CNumEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"focus elsewhere", [this](CNumEdit*) { other->setFocus(); }},
    };
    for (const auto& [name, leave] : leaves) {
        CNumEdit* edit = MakeEdit(kDelayMs, 5);
        // 1.5 ms is 1.5 × 48 = 72 steps, shown with three decimals as 1.500MS.
        ClickAndType(edit, QStringLiteral("1.5"));
        ASSERT_TRUE(edit->hasFocus()) << name;
        const size_t before = Commands().size();
        leave(edit);
        EXPECT_FALSE(edit->hasFocus()) << name;
        EXPECT_EQ(edit->text(), QStringLiteral("1.500MS")) << name;
        // Each way of leaving adds exactly one command, the field's own.
        ASSERT_EQ(Commands().size(), before + 1) << name;
        EXPECT_EQ(Commands().back(), kEditCommand) << name;
        EXPECT_EQ(edit->GetValue(), 72) << name;
        EXPECT_FALSE(edit->IsPending()) << name;
        // Deleting the field before the next pass leaves at most one field with kEditId on the
        // page.
        delete edit;
    }
}

TEST_F(NumEditTest, TypedDigitsSignAndPointBecomeTheValueLimitedToTheRange)
{
    struct TypingCase {
        FieldSetup field;
        int value;
        const char* typed;
        int expected;
        const char* shown;
    };
    // Worked cases: 25 ms exceeds 20 ms, so it is limited to 960. For kLevel, .5 gives (0.5 + 60)
    // / 0.1 = 605, and +99 gives (99 + 60) / 0.1 = 1590, limited to 720. 2.2 takes the nearest Q
    // step, 60, which shows 2.201.
    const TypingCase cases[] = {
        {kDelayMs, 5, "1.5", 72, "1.500MS"},
        {kDelayMs, 5, "25", 960, "20.000MS"},
        {kDelayMs, 5, "-1", 0, "0.000MS"},
        {kDelayMs, 5, "abc", 0, "0.000MS"},   // no number reads as 0
        {kLevel, 600, "-3.5", 565, "-3.5"},
        {kLevel, 600, ".5", 605, "0.5"},
        {kLevel, 600, "+99", 720, "12.0"},
        {kHz, 1000, "50000", 20000, "20000Hz"},
        {kHz, 1000, "1e3", 20, "20Hz"},   // whole Hz: the exponent ends the number, 1 Hz is limited
        {kQ, 0, "2.2", 60, "2.201"},
        {kGainOff, 60, "OFF", 0, "OFF"},
        {kHz, 1000, "OFF", 1000, "OFF"},   // a Hz field leaves the OFF word alone
    };
    for (const TypingCase& c : cases) {
        CNumEdit* edit = MakeEdit(c.field, c.value);
        // The first click selected all of the text, so the typing replaces it. Moving the focus to
        // the other line edit then takes the typed value.
        ClickAndType(edit, QString::fromUtf8(c.typed));
        other->setFocus();
        EXPECT_EQ(edit->GetValue(), c.expected) << c.typed;
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.typed;
        delete edit;
    }
}

TEST_F(NumEditTest, WideCharactersInsertNothing)
{
    CNumEdit* edit = MakeEdit(kDelayMs, 5);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    // Neither the wide character in a key event nor the input-method commit may enter the field.
    // The plain 1 typed between them replaces the selection.
    QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("中"));
    QCoreApplication::sendEvent(edit, &chinese);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("关闭"));
    QCoreApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    other->setFocus();
    // The remaining 1 reads as 1 ms, which is 48 steps of 1/48 ms.
    EXPECT_EQ(edit->GetValue(), 48);
}

TEST_F(NumEditTest, LeavingWithoutTypingKeepsTheValueAndSendsOnlyTheClick)
{
    // 20 is in range for both setups: it is kHz's minimum and 20/48 ms for the delay. The click
    // alone notifies, and leaving without typing adds no command.
    for (const FieldSetup& field : {kDelayMs, kHz}) {
        CNumEdit* edit = MakeEdit(field, 20);
        const size_t before = Commands().size();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
        other->setFocus();
        EXPECT_EQ(Commands().size(), before + 1) << "kind " << field.kind;
        EXPECT_EQ(edit->GetValue(), 20) << "kind " << field.kind;
        delete edit;
    }
}

TEST_F(NumEditTest, EveryClickNotifiesBeforeTheFirstOneTakesTheFocusAndSelectsAll)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    // The focus starts elsewhere so this is a first click. focusAtCommand then shows that the
    // command arrived while the other line edit still held the focus.
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands().front(), kEditCommand);
    EXPECT_EQ(page.focusAtCommand.front(), other) << "told before the focus moves";
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());

    // A second click places the caret.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(70, 5));
    // The second click still notifies, but it clears the selection and places the caret instead.
    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_FALSE(edit->hasSelectedText());

    // A double click selects the whole text again once the events settle.
    DoubleClick(edit, QPoint(5, 5));
    // The double click's reselection appears only after pending events run, so they are processed
    // before the selection is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->selectedText(), edit->text());
}

TEST_F(NumEditTest, TheOwnerReadsTypedTextInRangeOnlyAndOnce)
{
    CNumEdit* edit = MakeEdit(kDelayMs, 5);
    ClickAndType(edit, QStringLiteral("25"));
    // GetValue while the field is being typed in reads the text. 25 ms is out of range, so the old
    // 5 comes back, and the pending typing is consumed either way. 1.5 typed next is in range and
    // reads as 72.
    EXPECT_TRUE(edit->IsPending());
    EXPECT_EQ(edit->GetValue(), 5) << "beyond 20 ms is refused while the field is being typed in";
    EXPECT_FALSE(edit->IsPending());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.5"));
    EXPECT_EQ(edit->GetValue(), 72);
}

TEST_F(NumEditTest, StepByLimitsShowsAndNotifies)
{
    CNumEdit* edit = MakeEdit(kLevel, 715);
    // 715 + 10 = 725 is limited to 720, which shows 720 × 0.1 − 60 = 12.0. −1000 is limited to 0.
    // Each step sends one command even when it hits a limit.
    edit->StepBy(10);
    EXPECT_EQ(edit->GetValue(), 720);
    EXPECT_EQ(edit->text(), QStringLiteral("12.0"));
    edit->StepBy(-1000);
    EXPECT_EQ(edit->GetValue(), 0);
    EXPECT_EQ(Commands(), (std::vector<RecordedMessage>{kEditCommand, kEditCommand}));
}

TEST_F(NumEditTest, HighlightFollowsTheFocusWithBlackTextOnTheHighlightColour)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    EXPECT_EQ(edit->TextColour(), QColor(Qt::white));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(edit->IsHighlight());
    EXPECT_EQ(edit->TextColour(), QColor(Qt::black));
    edit->deselect();
    // Deselecting removes the selection colour, so the grabbed image shows the field's own
    // background. More than half of its pixels must lie within 2 of kHighlightColour.
    const QImage picture = edit->grab().toImage();
    const int highlighted = CountNearColour(picture, FromColorref(CNumEdit::kHighlightColour), 2);
    EXPECT_GT(highlighted, picture.width() * picture.height() / 2);
    other->setFocus();
    EXPECT_FALSE(edit->IsHighlight());
    EXPECT_EQ(edit->TextColour(), QColor(Qt::white));
}

TEST_F(NumEditTest, MixerLevelTextIsBlackOnlyForTheCurrentOutput)
{
    int columnOutput = 3;
    // With id 2860, the text colour follows whether the field's output equals g_curOutput: black
    // when equal and grey otherwise. The same call on a field with id 2861 leaves its text white.
    CNumEdit* level = MakeEdit(kHz, 1000, 2860);
    level->SetMixerOutput(&columnOutput);
    g_curOutput = 3;
    EXPECT_EQ(level->TextColour(), QColor(Qt::black));
    g_curOutput = 4;
    EXPECT_EQ(level->TextColour(), QColor(128, 128, 128));
    CNumEdit* plain = MakeEdit(kHz, 1000, 2861);
    plain->SetMixerOutput(&columnOutput);
    EXPECT_EQ(plain->TextColour(), QColor(Qt::white));
}

TEST_F(NumEditTest, TheBuddySliderShowsTheFieldsFocus)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    auto* slider = new CBitmapSlider(&page);
    edit->SetBuddySlider(slider);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(slider->HasFocusMark());
    other->setFocus();
    EXPECT_FALSE(slider->HasFocusMark());
}

TEST_F(NumEditTest, AReadOnlyFieldShowsItsCompanionButtonWithItsText)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    // The companion button is created hidden, covering the field's whole rect under id 1201. It
    // shows only while the field is read-only, mirrors the field's text, and is active in its
    // middle zone while the field has the focus.
    edit->CreateSpinButton(1201);
    CSpinBtn* button = edit->SpinButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(CtrlId(button), 1201);
    EXPECT_EQ(button->geometry(), edit->rect());
    edit->SetEditReadOnly(true);
    EXPECT_FALSE(button->isHidden());
    edit->SetValue(2000);
    EXPECT_EQ(button->text(), QStringLiteral("2000Hz"));
    edit->setFocus();
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(button->CurrentZone(), CSpinBtn::ZoneMiddle);
    other->setFocus();
    EXPECT_FALSE(button->IsActive());
    edit->SetEditReadOnly(false);
    EXPECT_TRUE(button->isHidden());
}

TEST_F(NumEditTest, ALanguageSwitchSwapsTheOffWordAndLeavesOtherTexts)
{
    CNumEdit* off = MakeEdit(kGainOff, 0);
    CNumEdit* level = MakeEdit(kGainOff, 57);
    CNumEdit* delay = MakeEdit(kDelayMs, 5);
    EXPECT_EQ(off->text(), QStringLiteral("OFF"));
    off->CreateSpinButton(1201);
    off->SetEditReadOnly(true);
    // After the switch, the OFF field and its companion button show the Chinese word.
    // RefreshOffText on the delay field also redraws its unit in Chinese, while the −3dB level
    // keeps its text.
    g_bChinese = 1;
    for (CNumEdit* edit : {off, level, delay})
        edit->RefreshOffText();
    EXPECT_EQ(off->text(), QStringLiteral("关闭"));
    EXPECT_EQ(off->SpinButton()->text(), QStringLiteral("关闭")) << "the companion shows the field's text";
    EXPECT_EQ(level->text(), QStringLiteral("-3dB"));
    EXPECT_EQ(delay->text(), QStringLiteral("0.104毫秒"));
    // Setting English again lets the OFF word switch back.
    g_bChinese = 0;
    off->RefreshOffText();
    EXPECT_EQ(off->text(), QStringLiteral("OFF"));
}

TEST_F(NumEditTest, ShowEditActsOnlyOnHideAndShow)
{
    CNumEdit* edit = MakeEdit(kHz, 1000);
    // ShowEdit returns 1 only after SW_SHOW. SW_HIDE returns 0, and a command of 1 returns 0 and
    // leaves the field hidden.
    EXPECT_EQ(edit->ShowEdit(SW_HIDE), 0);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(edit->ShowEdit(1), 0);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(edit->ShowEdit(SW_SHOW), 1);
    EXPECT_FALSE(edit->isHidden());
    edit->hide();   // someone else hid it: the next show brings it back in line
    EXPECT_EQ(edit->ShowEdit(SW_SHOW), 1);
    EXPECT_FALSE(edit->isHidden());
}

// Whether the field is visible decides, not its own hidden flag: inside a
// hidden parent a field shown by hand is not visible, so a hide asks nothing.
TEST_F(NumEditTest, ShowEditHidesOnlyAFieldThatIsVisible)
{
    auto* box = new QWidget(&page);
    box->hide();
    auto* edit = new CNumEdit(box);
    // show() clears the field's own hidden flag, but inside the hidden box it is still not
    // visible. ShowEdit(SW_HIDE) therefore does nothing, and showing the box reveals the field.
    EXPECT_EQ(edit->ShowEdit(SW_HIDE), 0);
    edit->show();
    EXPECT_EQ(edit->ShowEdit(SW_HIDE), 0);
    box->show();
    EXPECT_TRUE(edit->isVisible());
}

TEST_F(NumEditTest, RoundHalfUpRoundsAsTheDelayFieldsShow)
{
    // Halves go up: 0.0125 at three decimals gives 0.013, and 2.5 at none gives 3, not the even 2.
    EXPECT_DOUBLE_EQ(CNumEdit::RoundHalfUp(0.0125, 3), 0.013);
    EXPECT_DOUBLE_EQ(CNumEdit::RoundHalfUp(2.5, 0), 3.0);
}

} // namespace
