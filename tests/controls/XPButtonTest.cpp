/*
 * Checks how CXPButton chooses its picture, sizes itself, repaints, reports mouse-overs and sends
 * auto-repeat ticks. Each test gets a fresh button as a child of a MessageRecorder, which keeps
 * the messages the button sends its parent so tests can count them with Of. Mouse entry, leaving
 * and presses come from SendMove, SendLeave and QTest rather than a real pointer. The repeat
 * fixture hands the button a ManualTimer, so ticks happen only when a test calls Fire.
 */
#include "XPButton.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Skins.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Given to the button so the parent's messages can be matched back to it: it comes back as the
// lParam of mouse-over reports and inside each repeat tick.
constexpr int kCtrlId = 1413;
// Distinct ids for each picture slot, so CurrentBitmapId shows which slot the button chose.
constexpr int kOnNormal = 201, kOnHover = 202, kOnPressed = 203;
constexpr int kOffNormal = 204, kOffHover = 205, kOffPressed = 206;
constexpr int kDisabledOn = 207, kDisabledOff = 208, kFixedOn = 209, kFixedOff = 210;

class XPButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new CXPButton(&parent);
        SetCtrlId(button, kCtrlId);
        button->setGeometry(20, 20, 52, 18);
        parent.show();
    }

    void Enter(QPoint at = QPoint(5, 5)) { SendMove(button, at); }
    void Leave() { SendLeave(button); }

    MessageRecorder parent;
    CXPButton* button = nullptr;
};

// One row per state. Disabled wins over fixed ('disabled on' also sets fixed), and the fixed look
// wins over hover and press.
struct ChoiceCase {
    const char* name;
    int check;
    bool hover;
    bool pressed;
    bool fixed;
    bool disabled;
    int expected;
};

constexpr ChoiceCase kChoices[] = {
    {"on", 1, false, false, false, false, kOnNormal},
    {"on hover", 1, true, false, false, false, kOnHover},
    {"on pressed", 1, true, true, false, false, kOnPressed},
    {"off", 0, false, false, false, false, kOffNormal},
    {"off hover", 0, true, false, false, false, kOffHover},
    {"off pressed", 0, true, true, false, false, kOffPressed},
    {"fixed on, whatever the mouse", 1, true, true, true, false, kFixedOn},
    {"fixed off", 0, false, false, true, false, kFixedOff},
    {"disabled on", 1, false, false, true, true, kDisabledOn},
    {"disabled off", 0, false, false, false, true, kDisabledOff},
};

TEST_F(XPButtonTest, ChoosesTheBitmapOfEachState)
{
    for (const ChoiceCase& c : kChoices) {
        // Each case rebuilds the button so that hover, press and check state cannot carry over
        // from the case before. SetUp is called by hand because all cases run inside one test.
        delete button;
        SetUp();
        button->SetBitmaps(kOnNormal, kOnHover, kOnPressed, kOffNormal, kOffHover, kOffPressed);
        button->SetDisabledBitmaps(kDisabledOn, kDisabledOff);
        button->SetFixedBitmaps(kFixedOn, kFixedOff);
        button->SetCheck(c.check);
        button->SetFixedLook(c.fixed);
        if (c.hover)
            Enter();
        if (c.pressed)
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        // Disabled last, after the mouse input, since Qt does not deliver mouse events to a
        // disabled widget.
        button->SetDisabled(c.disabled);
        EXPECT_EQ(button->CurrentBitmapId(), c.expected) << c.name;
        EXPECT_EQ(button->isEnabled(), !c.disabled) << c.name;
    }
}

TEST_F(XPButtonTest, FreshButtonIsOn)
{
    EXPECT_EQ(button->GetCheck(), 1);
}

TEST_F(XPButtonTest, ButtonWithoutOffBitmapsKeepsItsLastPictureWhenSwitchedOff)
{
    // Ids from the skin table. The zeros leave the off slots empty, so switching off reports id 0
    // and the button keeps painting the on picture.
    button->SetBitmaps(9033, 9034, 9035, 0, 0, 0);
    const QImage on = button->grab().toImage();
    button->SetCheck(0);
    EXPECT_EQ(button->CurrentBitmapId(), 0);
    EXPECT_EQ(button->grab().toImage(), on);
}

TEST_F(XPButtonTest, GrowsToItsBitmapInPlace)
{
    button->setGeometry(30, 40, 20, 8);
    button->SetBitmaps(9033, 9034, 9035, 9030, 9031, 9032);
    // Only the size changes, to the skin's own; the top-left corner stays at 30,40.
    EXPECT_EQ(button->geometry(), QRect(30, 40, FindSkin(9033)->width, FindSkin(9033)->height));
    // The whole bitmap at its own size, nothing of a stretch to the old size.
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32),
              LoadBitmap(9033).toImage().convertToFormat(QImage::Format_RGB32));
}

// Disabled pictures set without a redraw show at the button's next paint.
TEST_F(XPButtonTest, EachPaintChoosesThePictureAgain)
{
    button->SetBitmaps(9033, 9034, 9035, 9030, 9031, 9032);
    button->SetDisabledBitmaps(9033, 9030);
    button->SetDisabled(true);
    const auto picture = [](const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(picture(button->grab()), picture(LoadBitmap(9033)));
    button->SetDisabledBitmaps(9034, 9031);
    EXPECT_EQ(picture(button->grab()), picture(LoadBitmap(9034)));
    ASSERT_NE(picture(LoadBitmap(9034)), picture(LoadBitmap(9033)));
}

TEST_F(XPButtonTest, ReportsTheMouseOncePerEntry)
{
    button->EnableMouseNotify(true);
    Enter(QPoint(5, 5));
    // A second move while still inside is the same entry and sends nothing.
    Enter(QPoint(9, 6));
    EXPECT_EQ(parent.Of(WM_CTRL_MOUSEOVER).size(), 1u);

    Leave();
    Enter(QPoint(7, 7));
    const auto reports = parent.Of(WM_CTRL_MOUSEOVER);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].lParam, kCtrlId);

    Leave();
    Enter(QPoint(7, 7));
    EXPECT_EQ(parent.Of(WM_CTRL_MOUSEOVER).size(), 2u) << "entering at the last reported point sends nothing";
}

class XPButtonRepeatTest : public XPButtonTest {
protected:
    void SetUp() override
    {
        XPButtonTest::SetUp();
        // The button takes ownership. The raw pointer stays valid for as long as the button lives,
        // which covers the whole test.
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        button->SetRepeatTimer(std::move(owned));
    }

    std::vector<RecordedMessage> Ticks() { return parent.Of(WM_XPBTN_REPEAT); }
    // The expected tick: the repeat message with the control id and the tick number n, counted
    // from 1 for each press.
    static RecordedMessage Tick(int n) { return {WM_XPBTN_REPEAT, kCtrlId, n}; }

    ManualTimer* timer = nullptr;
};

TEST_F(XPButtonRepeatTest, HeldButtonPostsNumberedTicksUntilReleased)
{
    button->SetAutoRepeat(true);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // A press with auto-repeat on starts the timer at the button's repeat period.
    EXPECT_EQ(timer->interval, CXPButton::kRepeatMs);
    timer->Fire();
    timer->Fire();
    timer->Fire();
    EXPECT_EQ(Ticks(), (std::vector{Tick(1), Tick(2), Tick(3)}));

    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(timer->active);
    // Release both stops the timer and zeroes the count.
    EXPECT_EQ(button->GetRepeatCount(), 0);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    timer->Fire();
    EXPECT_EQ(Ticks().back(), Tick(1)) << "the next press counts from 1 again";
}

TEST_F(XPButtonRepeatTest, WithoutAutoRepeatAPressStartsNoTicks)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // starts counts every time the timer is started, so zero means no repeat was ever armed.
    EXPECT_EQ(timer->starts, 0);
}

TEST_F(XPButtonRepeatTest, TicksStopWhenTheHeldButtonIsDisabledOrHidden)
{
    button->SetAutoRepeat(true);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Disabling, and below hiding, must each stop the timer even though no release arrives.
    button->setEnabled(false);
    EXPECT_FALSE(timer->active);

    button->setEnabled(true);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    button->hide();
    EXPECT_FALSE(timer->active);
}

}
