/*
 * Tests CBitButton, the skinned push button. They cover which bitmap id it picks for each mix of
 * enabled, checked, hover, pressed and highlight; that a click leaves the check to its owner; and
 * that it takes the size of the chosen state's skin each time it is drawn. They also check where
 * its text lands when a state has no bitmap, which button styles it skins, and how control
 * kClickReportId reports clicks to its parent through a timer the test fires by hand. Every button
 * is a child of a MessageRecorder, whose Of() gives the messages of one kind that the parent
 * received.
 */
#include "BitButton.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Skins.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Ids the choice table looks for; they need no picture.
constexpr int kNormal = 101, kHover = 102, kPressed = 103;
// The checked, disabled and highlight ids continue the sequence, so each row of the table below
// expects a number that names exactly one state.
constexpr int kCheckedNormal = 104, kCheckedHover = 105, kCheckedPressed = 106;
constexpr int kDisabled = 107, kDisabledChecked = 108;
constexpr int kHighlight = 109, kHighlightChecked = 110;

class BitButtonTest : public ::testing::Test {
protected:
    // The parent owns the button and frees it at the end of the test. The parent is shown so that
    // mouse events reach the button and grab() paints it.
    CBitButton* MakeButton()
    {
        auto* button = new CBitButton(&parent);
        button->setGeometry(20, 20, 60, 24);
        parent.show();
        return button;
    }

    // (5, 5) lies inside the 60 by 24 button, so the move makes it hovered; the press in the tests
    // uses the same point.
    void Hover(CBitButton* button) { SendMove(button, QPoint(5, 5)); }

    MessageRecorder parent;
};

struct ChoiceCase {
    const char* name;
    bool enabled;
    int check;
    bool hover;
    bool pressed;
    bool highlight;
    int expected;
};

// The rows fix the order of precedence. Disabled outranks every other state, including highlight
// on a checked button. Hover outranks highlight. Checked switches each look to its checked id.
// Pressed is tried only together with hover, as a real press happens.
constexpr ChoiceCase kChoices[] = {
    {"normal", true, 0, false, false, false, kNormal},
    {"hover", true, 0, true, false, false, kHover},
    {"pressed", true, 0, true, true, false, kPressed},
    {"highlight", true, 0, false, false, true, kHighlight},
    {"highlight yields to hover", true, 0, true, false, true, kHover},
    {"checked", true, 1, false, false, false, kCheckedNormal},
    {"checked hover", true, 1, true, false, false, kCheckedHover},
    {"checked pressed", true, 1, true, true, false, kCheckedPressed},
    {"checked highlight", true, 1, false, false, true, kHighlightChecked},
    {"disabled", false, 0, false, false, false, kDisabled},
    {"disabled checked", false, 1, false, false, false, kDisabledChecked},
    {"disabled checked highlight", false, 1, false, false, true, kDisabledChecked},
};

TEST_F(BitButtonTest, ChoosesTheBitmapOfEachState)
{
    for (const ChoiceCase& c : kChoices) {
        // Each row gets a fresh button, deleted at the end of the row, so a hover or press from
        // one row cannot leak into the next.
        CBitButton* button = MakeButton();
        button->SetBitmaps(kNormal, kHover, kPressed, kCheckedNormal, kCheckedHover, kCheckedPressed);
        button->SetDisabledBitmaps(kDisabled, kDisabledChecked);
        button->SetHighlightBitmaps(kHighlight, kHighlightChecked);
        button->SetCheck(c.check);
        button->SetHighlight(c.highlight);
        if (c.hover)
            Hover(button);
        if (c.pressed)
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        // Enabled is set last, after hover and press have been sent, and the chosen id is then
        // read at once.
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->CurrentBitmapId(), c.expected) << c.name;
        delete button;
    }
}

// A checked button whose checked ids are all 0 falls back to the unchecked ids for normal, hover
// and pressed.
TEST_F(BitButtonTest, CheckedIdsOfZeroShowTheUncheckedBitmaps)
{
    CBitButton* button = MakeButton();
    button->SetBitmaps(kNormal, kHover, kPressed, 0, 0, 0);
    button->SetCheck(1);
    EXPECT_EQ(button->CurrentBitmapId(), kNormal);
    Hover(button);
    EXPECT_EQ(button->CurrentBitmapId(), kHover);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->CurrentBitmapId(), kPressed);
}

TEST_F(BitButtonTest, PressedLookShowsOnlyWhileTheMouseIsOverTheButton)
{
    CBitButton* button = MakeButton();
    button->SetBitmaps(kNormal, kHover, kPressed, 0, 0, 0);
    Hover(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 200 is past the 60-pixel width, and the left button is still held. The button stays
    // pressed but shows the normal look until the pointer comes back.
    QMouseEvent dragOff(QEvent::MouseMove, QPointF(200, 5), button->mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &dragOff);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentBitmapId(), kNormal);
}

TEST_F(BitButtonTest, ClickLeavesTheCheckStateToTheOwner)
{
    CBitButton* button = MakeButton();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->GetCheck(), 0);
}

// Each time it is drawn too, whatever size its owner gave it since.
TEST_F(BitButtonTest, TakesTheSizeOfEachStatesBitmapWhenDrawn)
{
    // The expected size is the width and height of the skin stored under that id.
    const auto skinSize = [](int id) { return QSize(FindSkin(id)->width, FindSkin(id)->height); };
    CBitButton* button = MakeButton();
    const QPoint place = button->pos();
    // Hover and pressed share 9010, and the checked hover and pressed ids are 0.
    button->SetBitmaps(9000, 9010, 9010, 9030, 0, 0);
    // setGeometry's 60 by 24 holds until a paint picks the state's bitmap.
    EXPECT_EQ(button->size(), QSize(60, 24)) << "not before it is drawn";
    button->grab();
    EXPECT_EQ(button->size(), skinSize(9000));
    Hover(button);
    EXPECT_EQ(button->size(), skinSize(9000)) << "not before it is drawn";
    button->grab();
    EXPECT_EQ(button->size(), skinSize(9010));
    // The leave ends the hover, so the checked normal skin 9030 is the one chosen.
    SendLeave(button);
    button->SetCheck(1);
    button->grab();
    EXPECT_EQ(button->size(), skinSize(9030));
    // The owner's 90 by 40 is undone at the next draw, and the position stays where MakeButton put
    // it.
    button->resize(90, 40);
    button->grab();
    EXPECT_EQ(button->size(), skinSize(9030));
    EXPECT_EQ(button->pos(), place);
}

// Columns and rows that differ from the button face.
struct InkBounds {
    int left = -1;
    int top = -1;
};

// Scans columns left to right and stops at the first column with any pixel that differs from face.
// It then scans rows top to bottom in the same way. A field left at -1 means every pixel matched
// face. For "W" centred in the 60-wide button, the first inked column lies past 10.
InkBounds FindInk(const QImage& image, QRgb face)
{
    InkBounds ink;
    for (int x = 0; x < image.width() && ink.left < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != face) {
                ink.left = x;
                break;
            }
    for (int y = 0; y < image.height() && ink.top < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face) {
                ink.top = y;
                break;
            }
    return ink;
}

TEST_F(BitButtonTest, StateWithoutBitmapIsButtonFaceAndStillShowsItsText)
{
    CBitButton* button = MakeButton();
    button->setText("W");
    // Red for the normal state only; a test with no bitmaps draws the normal state, so only this
    // colour matters.
    button->SetTextColors(RGB(255, 0, 0), 0, 0, 0, 0, 0);
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With no bitmap set, the button is filled with its palette's button colour, so the corner
    // pixel must match it exactly.
    const QRgb face = button->palette().button().color().rgb();
    EXPECT_EQ(image.pixel(0, 0), face);
    const InkBounds ink = FindInk(image, face);
    EXPECT_GT(ink.left, 10) << "centred text";
    EXPECT_GE(ink.top, 0) << "the text is drawn";
}

TEST_F(BitButtonTest, DisabledTextFollowsItsAlignmentAndIndent)
{
    CBitButton* button = MakeButton();
    button->setText("W");
    button->SetDisabledTextColor(RGB(0, 0, 255));
    // With left alignment and an indent of 10, ink must start at column 10; the bound of 12 allows
    // for the glyph's own left margin.
    button->SetDisabledTextAlign(0);   // DT_LEFT
    button->SetDisabledTextIndent(10);
    button->setEnabled(false);
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const InkBounds ink = FindInk(image, button->palette().button().color().rgb());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12);
}

TEST_F(BitButtonTest, TopOffsetModeMovesTheTextDown)
{
    CBitButton* button = MakeButton();
    // 40 pixels high, so the glyph still fits below an offset of 12. Ink starting between rows 12
    // and 18 shows that the offset, not centring, placed the text.
    button->setGeometry(20, 20, 60, 40);
    button->setText("W");
    button->SetTextColors(RGB(255, 0, 0), 0, 0, 0, 0, 0);
    button->SetTextTopOffset(true, 12);
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const InkBounds ink = FindInk(image, button->palette().button().color().rgb());
    EXPECT_GE(ink.top, 12);
    EXPECT_LE(ink.top, 18);
}

TEST_F(BitButtonTest, OnlyOrdinaryPushButtonStylesAreSkinned)
{
    struct {
        unsigned style;
        CBitButton::Mode mode;
    } const cases[] = {
        {0x00, CBitButton::OwnerDrawn},       // push button
        {0x01, CBitButton::OwnerDrawn},       // default push button
        {0x02, CBitButton::OwnerDrawn},       // check box the owner manages
        {0x03, CBitButton::SystemCheckBox},   // automatic check box
        {0x09, CBitButton::SystemRadio},      // automatic radio button
        {0x0B, CBitButton::SystemCheckBox},   // already owner-drawn: 0x0B & 3 == 3
        {0x303, CBitButton::SystemCheckBox},  // alignment bits do not count
    };
    // One button is reused: each SetButtonStyle replaces the previous style before its mode is
    // read.
    CBitButton* button = MakeButton();
    for (const auto& c : cases) {
        button->SetButtonStyle(c.style);
        EXPECT_EQ(button->ButtonMode(), c.mode) << "style " << c.style;
    }
}

// Control 2830 with its click timer in the test's hand.
class ClickReportTest : public BitButtonTest {
protected:
    // The ManualTimer goes into the button, which owns it from here on. The raw pointer kept here
    // stays valid while the parent still holds the button.
    void SetUp() override
    {
        button = MakeButton();
        SetCtrlId(button, CBitButton::kClickReportId);
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        button->SetClickTimer(std::move(owned));
    }

    std::vector<RecordedMessage> Clicks() { return parent.Of(WM_BITBTN_CLICK); }
    // The expected report carries the click kind, taken from the mouse message ids, with 0 as its
    // last value.
    static RecordedMessage Click(unsigned kind) { return {WM_BITBTN_CLICK, kind, 0}; }

    CBitButton* button = nullptr;
    ManualTimer* timer = nullptr;
};

TEST_F(ClickReportTest, SingleClickIsReportedWhenTheTimerRunsOut)
{
    // A left click only starts the timer: nothing reaches the parent until Fire() stands in for it
    // running out.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Clicks().empty());
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(timer->interval, CBitButton::kClickTimerMs);

    timer->Fire();
    EXPECT_EQ(Clicks(), std::vector{Click(WM_LBUTTONDOWN)});
    EXPECT_FALSE(timer->active) << "one report per press";
}

TEST_F(ClickReportTest, DoubleClickWithinTheTimerIsReportedOnceAsDoubleClick)
{
    // The second press arrives before the timer fires, so the pending report becomes a single
    // double-click report.
    DoubleClick(button, QPoint(5, 5));
    timer->Fire();
    EXPECT_EQ(Clicks(), std::vector{Click(WM_LBUTTONDBLCLK)});
}

TEST_F(ClickReportTest, DoubleClickAfterTheTimerIsReportedAsClickThenDoubleClick)
{
    // Firing between the two clicks closes the first report, so the later double click is reported
    // on its own.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    timer->Fire();
    DoubleClick(button, QPoint(5, 5));
    timer->Fire();
    EXPECT_EQ(Clicks(), (std::vector{Click(WM_LBUTTONDOWN), Click(WM_LBUTTONDBLCLK)}));
}

TEST_F(ClickReportTest, RightClickIsReportedAtOnce)
{
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Clicks(), std::vector{Click(WM_RBUTTONDOWN)});
    EXPECT_FALSE(timer->active);
}

TEST_F(ClickReportTest, OtherButtonsReportNoClicks)
{
    // 2829 is not kClickReportId: the timer is never started, and firing it anyway reports
    // nothing.
    SetCtrlId(button, 2829);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    timer->Fire();
    EXPECT_EQ(timer->starts, 0);
    EXPECT_TRUE(Clicks().empty());
}

}
