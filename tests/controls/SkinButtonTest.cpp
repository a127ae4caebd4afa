/*
 * Tests CxSkinButton, a skinned button whose pictures come from the skin catalogue, set up as a
 * child of a MessageRecorder parent that records what the button sends it. The tests cover how the
 * button stores its settings, how it draws when disabled, and how a picture becomes a mask and
 * then a region that decides which clicks hit. They also cover check changes, which reach other
 * radio buttons through posted messages, so many tests call sendPostedEvents before reading
 * states. The rest covers dragging off a pressed button, the Space key, the repeat timer and the
 * hover text colour.
 */
#include "xSkinButton.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Skins.h"

#include <QBitmap>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr int kCtrlId = 1837;
// The round skin: its normal picture doubles as the mask.
constexpr int kRoundNormal = 9050, kRoundHover = 9051, kRoundPressed = 9052, kRoundChecked = 9053;
constexpr int kRoundDisabled = 9056;
constexpr int kPlainNormal = 9000, kPlainHover = 9001, kPlainPressed = 9002;

constexpr unsigned BS_AUTOCHECKBOX = 3;
constexpr unsigned BS_AUTORADIOBUTTON = 9;

// The parent is shown in SetUp, before any button is added, and it owns every button created with
// it as parent, so the tests delete only the buttons they want gone before the next loop pass.
class SkinButtonTest : public ::testing::Test {
protected:
    // Every button gets the same control id and the round skin drawn at its own size, so its 28 x
    // 28 geometry matches the picture and the mask. A style of 0 gives a push button, which
    // ignores SetCheck.
    CxSkinButton* AddButton(QPoint at, unsigned style = 0)
    {
        auto* button = new CxSkinButton(&parent);
        SetCtrlId(button, kCtrlId);
        button->SetButtonStyle(style);
        button->setGeometry(QRect(at, QSize(28, 28)));
        button->SetSkin(kRoundNormal, kRoundPressed, kRoundHover, kRoundDisabled, kRoundChecked, kRoundNormal,
                        CxSkinButton::DrawOwnSize, 0, 0);
        button->show();
        return button;
    }

    void SetUp() override { parent.show(); }

    MessageRecorder parent;
};

TEST_F(SkinButtonTest, SkinSettingsAreKeptInRange)
{
    struct Case {
        short drawMode;
        short margin;
        int storedMode;
        int storedMargin;
    };
    // Draw mode 5 is stored as 2 and -1 as 0; a margin of -3 is stored as 0 while 4 is kept, so
    // mode is held in 0..2 and the margin is never negative.
    const Case cases[] = {{5, -3, 2, 0}, {-1, 4, 0, 4}, {1, 0, 1, 0}, {2, 2, 2, 2}};
    for (const Case& c : cases) {
        CxSkinButton button;
        button.SetSkin(kPlainNormal, 0, 0, 0, 0, 0, c.drawMode, 0, c.margin);
        EXPECT_EQ(button.GetDrawMode(), c.storedMode) << c.drawMode;
        EXPECT_EQ(button.GetFocusMargin(), c.storedMargin) << c.margin;
    }
}

TEST_F(SkinButtonTest, WithoutADisabledPictureTheNormalOneIsShownDisabled)
{
    auto* button = new CxSkinButton(&parent);
    button->setGeometry(10, 10, 76, 22);
    // No disabled picture is given, so the disabled button must fall back to the normal picture,
    // stretched over 76 x 22.
    button->SetSkin(kPlainNormal, kPlainPressed, kPlainHover, 0, 0, 0, CxSkinButton::DrawStretched, 0, 0);
    button->setEnabled(false);
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32),
              LoadBitmap(kPlainNormal).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(SkinButtonTest, DisabledTextIsEmbossedInTheHighlightThenTheGreyTextColour)
{
    auto* button = new CxSkinButton(&parent);
    button->setGeometry(10, 10, 76, 22);
    button->SetSkin(kPlainNormal, kPlainPressed, kPlainHover, 0, 0, 0, CxSkinButton::DrawStretched, 0, 0);
    button->setText(QStringLiteral("WWW"));
    QPalette colours = button->palette();
    // The palette's disabled Text role is set to green, which is neither counted colour, so grey
    // pixels can only come from GRAY_TEXT_COLOR and highlight pixels only from the Highlight role.
    const QColor highlight(255, 0, 255), grey = FromColorref(GRAY_TEXT_COLOR);
    colours.setColor(QPalette::Highlight, highlight);
    colours.setColor(QPalette::Disabled, QPalette::Text, Qt::green);
    button->setPalette(colours);
    button->setEnabled(false);

    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int highlighted = 0, greyed = 0;
    // Only exact matches are counted, so antialiased edges add nothing; wide letters leave enough
    // solid pixels of each colour.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            highlighted += shown.pixel(x, y) == highlight.rgb();
            greyed += shown.pixel(x, y) == grey.rgb();
        }
    }
    EXPECT_GT(highlighted, 0);
    EXPECT_GT(greyed, 0);
}

TEST_F(SkinButtonTest, RegionHoldsEveryRunThatIsNotWhite)
{
    QImage allWhite(6, 4, QImage::Format_RGB32);
    allWhite.fill(Qt::white);
    EXPECT_TRUE(CxSkinButton::RegionFromMask(allWhite).isEmpty());

    // A plus sign of black on white: two runs make up its three rows.
    QImage plus(5, 3, QImage::Format_RGB32);
    plus.fill(Qt::white);
    for (int x = 0; x < 5; ++x)
        plus.setPixel(x, 1, qRgb(0, 0, 0));
    plus.setPixel(2, 0, qRgb(0, 0, 0));
    // The near-black pixel at (2,2) still counts with the default colour, since every pixel that
    // is not white is in. With black passed as the colour, only exact black is left out: 15 pixels
    // minus the 6 black ones leaves 9, including (2,2).
    plus.setPixel(2, 2, qRgb(10, 10, 10));
    const QRegion expected = QRegion(0, 1, 5, 1) + QRegion(2, 0, 1, 1) + QRegion(2, 2, 1, 1);
    EXPECT_EQ(CxSkinButton::RegionFromMask(plus), expected);
    EXPECT_EQ(CxSkinButton::RegionFromMask(plus, qRgb(0, 0, 0)),
              QRegion(0, 0, 5, 3) - QRegion(0, 1, 5, 1) - QRegion(2, 0, 1, 1));
}

TEST_F(SkinButtonTest, MaskOfARoundPictureLeavesTheCornersOut)
{
    // The mask is white where the picture is outside the button and black inside it.
    const QImage mask = CxSkinButton::MaskFromPicture(LoadBitmap(kRoundNormal));
    ASSERT_EQ(mask.size(), QSize(28, 28));
    EXPECT_EQ(mask.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(27, 27), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(14, 14), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(14, 0), qRgb(0, 0, 0)) << "the antialiased rim belongs to the button";
}

TEST_F(SkinButtonTest, ClicksOutsideTheMaskMissTheButton)
{
    auto* button = new CxSkinButton(&parent);
    button->setGeometry(40, 30, 50, 50);
    // The 50 x 50 geometry is asked for, but own-size drawing shrinks the button to the picture's
    // 28 x 28 and keeps its top-left corner.
    button->SetSkin(kRoundNormal, kRoundPressed, kRoundHover, 0, 0, kRoundNormal, CxSkinButton::DrawOwnSize, 0, 0);
    button->show();
    EXPECT_EQ(button->size(), QSize(28, 28)) << "own-size drawing takes the mask's size";
    EXPECT_EQ(button->pos(), QPoint(40, 30));
    EXPECT_EQ(button->mask(), button->WindowRegion());
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    struct Case {
        QPoint at;
        bool hits;
    };
    // Three corners lie outside the round mask; the centre and a point near the top rim lie
    // inside. The expected count grows only on hits, so each miss must leave the click count
    // unchanged.
    const Case cases[] = {{{1, 1}, false}, {{26, 26}, false}, {{1, 26}, false}, {{14, 14}, true}, {{14, 2}, true}};
    int expected = 0;
    for (const Case& c : cases) {
        WindowClick(button, c.at);
        expected += c.hits;
        EXPECT_EQ(clicks.count(), expected) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(SkinButtonTest, CheckingARadioButtonUnchecksTheOthersOfItsGroup)
{
    CxSkinButton* radios[] = {AddButton({0, 0}, BS_AUTORADIOBUTTON), AddButton({40, 0}, BS_AUTORADIOBUTTON),
                              AddButton({80, 0}, BS_AUTORADIOBUTTON)};
    radios[0]->SetCheck(1);
    // Delivers whatever the first check posted, so the second check starts from a settled group.
    QCoreApplication::sendPostedEvents();
    radios[1]->SetCheck(1);
    EXPECT_EQ(radios[0]->GetCheck(), 1) << "unchecked by a posted message, not at once";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    EXPECT_EQ(radios[2]->GetCheck(), 0);

    // A release over a radio button checks it.
    QTest::mouseClick(radios[2], Qt::LeftButton, {}, QPoint(14, 14));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(radios[2]->GetCheck(), 1);
    EXPECT_EQ(radios[1]->GetCheck(), 0);

    // A push button keeps a check state of 0 whatever SetCheck asks.
    CxSkinButton* push = AddButton({120, 0});
    push->SetCheck(1);
    EXPECT_EQ(push->GetCheck(), 0);
}

TEST_F(SkinButtonTest, TwoRadioGroupsOnOneParentUncheckOnlyTheirOwnMembers)
{
    CxSkinButton* radios[] = {AddButton({0, 0}, BS_AUTORADIOBUTTON), AddButton({40, 0}, BS_AUTORADIOBUTTON),
                              AddButton({80, 0}, BS_AUTORADIOBUTTON), AddButton({120, 0}, BS_AUTORADIOBUTTON)};
    // Both groups are non-exclusive, so QButtonGroup itself unchecks nothing and every uncheck
    // seen comes from the buttons, limited to their own group.
    QButtonGroup first, second;
    first.setExclusive(false);
    second.setExclusive(false);
    first.addButton(radios[0]);
    first.addButton(radios[1]);
    second.addButton(radios[2]);
    second.addButton(radios[3]);
    radios[0]->SetCheck(1);
    radios[2]->SetCheck(1);
    QCoreApplication::sendPostedEvents();

    // Each check and the check states of the four buttons after it.
    const struct {
        int checked;
        int after[4];
    } cases[] = {{1, {0, 1, 1, 0}}, {3, {0, 1, 0, 1}}, {0, {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked);
        radios[c.checked]->SetCheck(1);
        QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(radios[i]->GetCheck(), c.after[i]) << i;
    }
}

TEST_F(SkinButtonTest, DraggingOffBeforeReleasingLeavesNoClickAndNoCheck)
{
    // A push button, a radio button and a check box each go through the same press, drag off, back
    // on, off and release.
    for (unsigned style : {0u, BS_AUTORADIOBUTTON, BS_AUTOCHECKBOX}) {
        CxSkinButton* button = AddButton({10, 10}, style);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(14, 14));
        EXPECT_TRUE(button->isDown());
        SendMove(button, QPoint(60, 60), Qt::LeftButton);
        EXPECT_FALSE(button->isDown()) << "shown unpushed off the button";
        SendMove(button, QPoint(14, 14), Qt::LeftButton);
        EXPECT_TRUE(button->isDown()) << "pushed again over it";
        SendMove(button, QPoint(60, 60), Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 60));
        // Flushes posted messages, so a check that a release might post would land before the
        // asserts.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(button->isDown()) << style;
        EXPECT_FALSE(button->IsPressed()) << style;
        EXPECT_EQ(button->GetCheck(), 0) << style;
        EXPECT_EQ(clicks.count(), 0) << style;
        delete button;
    }
}

TEST_F(SkinButtonTest, SpaceTogglesACheckBoxAndSetsARadioButton)
{
    struct Case {
        unsigned style;
        int afterOne;
        int afterTwo;
        int afterHeld;   // one more key-down, repeated as a held key gives it
    };
    // A check box toggles on each key-down, so 1, 0, then 1 on the held repeat; a radio button
    // only sets, staying at 1; a push button stays at 0.
    const Case cases[] = {{BS_AUTOCHECKBOX, 1, 0, 1}, {BS_AUTORADIOBUTTON, 1, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        CxSkinButton* button = AddButton({10, 10}, c.style);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(button->GetCheck(), c.afterOne) << c.style;
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(button->GetCheck(), c.afterTwo) << c.style;
        // The last argument marks this key-down as an autorepeat.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(button, &held);
        EXPECT_EQ(button->GetCheck(), c.afterHeld) << c.style;
        delete button;
    }
}

TEST_F(SkinButtonTest, HeldButtonRepeatsToItsParentUntilReleased)
{
    CxSkinButton* button = AddButton({10, 10});
    // The button owns the manual timer once handed over; the raw pointer lets the test fire ticks
    // and read the interval and active flag.
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* ticks = timer.get();
    button->SetRepeatTimer(std::move(timer));
    button->SetRepeat(7);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_TRUE(ticks->active);
    EXPECT_EQ(ticks->interval, CxSkinButton::kRepeatMs);
    ticks->Fire();
    ticks->Fire();
    // Two fired ticks give two identical repeat messages carrying the control id and the 7 given
    // to SetRepeat.
    const std::vector<RecordedMessage> expected(2, RecordedMessage{WM_SKINBTN_REPEAT, kCtrlId, 7});
    EXPECT_EQ(parent.Of(WM_SKINBTN_REPEAT), expected);

    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_FALSE(ticks->active);

    // A press that loses the focus never sees its release: the repeat stops there.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_TRUE(ticks->active);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(button, &out);
    EXPECT_FALSE(ticks->active);
    EXPECT_FALSE(button->IsPressed());

    // A press its owner lets go of sees no release either.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_TRUE(ticks->active);
    button->ReleasePress();
    EXPECT_FALSE(ticks->active);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(SkinButtonTest, HoverTextColourWhileHoveredOrPressed)
{
    auto* button = new CxSkinButton(&parent);
    button->setGeometry(10, 10, 76, 22);
    button->SetSkin(kPlainNormal, kPlainPressed, kPlainHover, 0, 0, 0, CxSkinButton::DrawStretched, 0, 0);
    button->setText(QStringLiteral("WWW"));
    // SetTextColor returns the previous colour: black before any is set here, and the blue
    // afterwards.
    EXPECT_EQ(button->SetTextColor(RGB(0, 0, 200)), RGB(0, 0, 0));
    button->show();

    // Counts pixels within 60 of the colour, as CountNearColour measures it, in a fresh grab so
    // each call sees the latest drawing.
    const auto textPixels = [&](COLORREF colour) {
        return CountNearColour(button->grab().toImage(), FromColorref(colour), 60);
    };
    EXPECT_GT(textPixels(RGB(0, 0, 200)), 10);
    // Red is the hover text colour though this test never sets it; it must not show before the
    // pointer arrives.
    EXPECT_EQ(textPixels(RGB(255, 0, 0)), 0);
    SendMove(button, QPoint(5, 5));
    EXPECT_TRUE(button->IsHover());
    EXPECT_GT(textPixels(RGB(255, 0, 0)), 10);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The hover flag clears on the press, but the text keeps the red while pressed.
    EXPECT_FALSE(button->IsHover()) << "pressing ends the hover look";
    EXPECT_GT(textPixels(RGB(255, 0, 0)), 10);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    SendLeave(button);
    EXPECT_EQ(textPixels(RGB(255, 0, 0)), 0);

    // A new text colour waits for the next paint.
    PaintRecorder paints;
    EXPECT_EQ(button->SetTextColor(RGB(0, 150, 0)), RGB(0, 0, 200));
    EXPECT_EQ(paints.Count(button), 0);
}

}
