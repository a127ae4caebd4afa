#include "BitmapSlider.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "NumEdit.h"
#include "Skins.h"
#include "Units.h"
#include "KeyWalk.h"

#include <QDialog>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kSliderId = 1300;
// Catalogue pictures standing in for the pages' fader skins.
constexpr int kThumb = 9050;           // 28 x 28
constexpr int kActiveThumb = 9053;
constexpr int kDisabledThumb = 9056;
constexpr int kChannel = 9000;         // 76 x 22, a horizontal track
constexpr int kActiveChannel = 9001;

// A vertical fader without a track picture: 28 x 228 pixels, so the thumb's
// centre runs from y 14 to y 214, two pixels per step of 0..100.
constexpr int kLength = 228;
int CentreOf(int pos)
{
    return 14 + 2 * pos;
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.resize(300, 300);
        slider = new CBitmapSlider(&page);
        SetCtrlId(slider, kSliderId);
        slider->setGeometry(10, 10, 28, kLength);
        slider->SetThumbBitmaps(kThumb, kActiveThumb, false, 0, 0, 0);
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        slider->SetMovingTimer(std::move(owned));
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        // The window gave its first field the focus; start without it.
        page.setFocus();
        moving = page.Of(WM_SLIDER_MOVING).size();
    }

    // The slider holds the focus already, so taking it posts nothing more.
    void Focus()
    {
        slider->setFocus();
        moving = page.Of(WM_SLIDER_MOVING).size();
    }

    // The moving reports since the start or the last Focus.
    std::vector<RecordedMessage> NewMoving()
    {
        const std::vector<RecordedMessage> all = page.Of(WM_SLIDER_MOVING);
        return {all.begin() + static_cast<std::ptrdiff_t>(moving), all.end()};
    }
    std::vector<RecordedMessage> Moved() { return page.Of(WM_SLIDER_MOVED); }

    void Press(QPoint at) { QTest::mousePress(slider, Qt::LeftButton, {}, at); }
    void Drag(QPoint to) { SendMove(slider, to, Qt::LeftButton); }
    void Release(QPoint at) { QTest::mouseRelease(slider, Qt::LeftButton, {}, at); }

    void Wheel(int delta)
    {
        QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(slider, &wheel);
    }

    static RecordedMessage Msg(unsigned msg, int pos) { return {msg, kSliderId, pos}; }

    MessageRecorder page;
    CBitmapSlider* slider = nullptr;
    ManualTimer* timer = nullptr;
    size_t moving = 0;
};

TEST_F(SliderTest, ValueMappingsConvertBetweenOwnerValuesAndPositions)
{
    struct MappingCase {
        int code;
        int value;
        int stored;
    };
    const MappingCase cases[] = {
        {0, 100, 0}, {0, 0, 100}, {0, 30, 70}, {10, 180, 0}, {10, 80, 100},
        {33, 0, 0},  {33, 64, 64}, {34, 20, 0}, {34, 120, 100},
    };
    for (const MappingCase& c : cases) {
        slider->SetValueMapping(c.code);
        slider->SetPos(c.value);
        EXPECT_EQ(slider->StoredPos(), c.stored) << "code " << c.code << " value " << c.value;
        EXPECT_EQ(slider->GetPos(), c.value) << "code " << c.code;
    }
}

TEST_F(SliderTest, SetPosStoresOutOfRangeValuesAndTheNextKeyClampsThem)
{
    slider->SetValueMapping(33);
    slider->SetPos(130);
    EXPECT_EQ(slider->StoredPos(), 130);
    Focus();
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(slider->StoredPos(), 100);
}

TEST_F(SliderTest, SettingThePositionDrawsTheSliderOnlyWhenTheThumbMoves)
{
    // Stored position = value, so a new range alone moves the thumb.
    slider->SetValueMapping(33);
    slider->SetPos(40);
    const struct {
        const char* what;
        std::function<void()> set;
        bool drawn;
    } cases[] = {
        {"the same value", [&] { slider->SetPos(40); }, false},
        {"another value", [&] { slider->SetPos(41); }, true},
        {"the same value on a range changed without a redraw", [&] {
             slider->SetRange(0, 50, false);
             slider->SetPos(41);
         }, true},
        {"the same value again", [&] { slider->SetPos(41); }, false},
        {"the same place counted from the maximum", [&] { slider->SetInvertedPos(50 - 41); }, false},
    };
    for (const auto& c : cases) {
        PaintRecorder paints;
        c.set();
        EXPECT_EQ(paints.Count(slider) > 0, c.drawn) << c.what;
    }
}

TEST_F(SliderTest, APressBesideTheThumbStepsOnceAndTheRestOfThePressMovesNothing)
{
    Focus();
    slider->SetValueMapping(33);
    slider->SetPos(50);
    Press(QPoint(14, 20));   // above the thumb
    EXPECT_EQ(slider->StoredPos(), 49);
    EXPECT_FALSE(slider->IsDragging());
    Drag(QPoint(14, 200));
    EXPECT_EQ(slider->StoredPos(), 49);
    timer->Fire();
    EXPECT_EQ(NewMoving(), (std::vector{Msg(WM_SLIDER_MOVING, 49)}));
    Release(QPoint(14, 200));
    EXPECT_EQ(Moved(), (std::vector{Msg(WM_SLIDER_MOVED, 49)}));
    EXPECT_FALSE(timer->active);

    Press(QPoint(14, 220));   // below the thumb
    EXPECT_EQ(slider->StoredPos(), 50);
}

// The slider stands on a notifying static: the second press of a double
// click reaches it as a double click, which it does not handle. The static
// tells its parent, and nothing moves: no step, no drag, no timer.
TEST_F(SliderTest, TheSecondPressOfADoubleClickMovesNothingAndOnlyTellsTheParent)
{
    slider->SetValueMapping(33);
    const struct {
        const char* where;
        QPoint at;
        int after;
    } cases[] = {
        {"on the track beside the thumb", QPoint(14, 20), 49},
        {"on the thumb", QPoint(14, CentreOf(50)), 50},
    };
    for (const auto& c : cases) {
        slider->SetPos(50);
        const size_t moved = Moved().size();
        QTest::mousePress(slider, Qt::LeftButton, {}, c.at);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, c.at);
        QTest::mouseDClick(slider, Qt::LeftButton, {}, c.at);
        EXPECT_FALSE(slider->IsDragging()) << c.where;
        EXPECT_FALSE(timer->active) << c.where;
        QTest::mouseRelease(slider, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(slider->StoredPos(), c.after) << c.where;
        // Each release is reported, the second with the same position.
        EXPECT_EQ(Moved().size(), moved + 2) << c.where;
    }
    // The first press is a click of the notifying static, the second its double click.
    const RecordedMessage clicked{WM_COMMAND, MakeWParam(kSliderId, STN_CLICKED), 0};
    const RecordedMessage doubleClicked{WM_COMMAND, MakeWParam(kSliderId, STN_DBLCLK), 0};
    EXPECT_EQ(page.Of(WM_COMMAND), (std::vector{clicked, doubleClicked, clicked, doubleClicked}));
}

// Its static has the notify style: a left press, wherever it falls, tells the
// parent of the click; no other button does, nor a press the disabled slider
// ignores.
TEST_F(SliderTest, ALeftPressTellsTheParentOfTheStaticsClick)
{
    slider->SetValueMapping(33);
    slider->SetPos(50);
    const struct {
        const char* name;
        QPoint at;
        Qt::MouseButton button;
        bool enabled;
        int clicks;
    } cases[] = {
        {"thumb", QPoint(14, CentreOf(50)), Qt::LeftButton, true, 1},
        {"track", QPoint(14, 20), Qt::LeftButton, true, 1},
        {"right button", QPoint(14, CentreOf(50)), Qt::RightButton, true, 0},
        {"disabled", QPoint(14, CentreOf(50)), Qt::LeftButton, false, 0},
    };
    for (const auto& c : cases) {
        slider->Enable(c.enabled);
        const size_t before = page.Of(WM_COMMAND).size();
        QTest::mouseClick(slider, c.button, {}, c.at);
        const std::vector<RecordedMessage> told = page.Of(WM_COMMAND);
        ASSERT_EQ(told.size() - before, static_cast<size_t>(c.clicks)) << c.name;
        if (c.clicks) {
            EXPECT_EQ(told.back(), (RecordedMessage{WM_COMMAND, MakeWParam(kSliderId, STN_CLICKED), 0})) << c.name;
        }
    }
    slider->Enable(true);
}

// Only the left button is the slider's; another button neither focuses it
// nor moves it.
TEST_F(SliderTest, OnlyALeftPressFocusesTheSlider)
{
    slider->SetValueMapping(33);
    slider->SetPos(50);
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(slider, b, {}, QPoint(14, 20));
        EXPECT_FALSE(slider->hasFocus()) << b;
    }
    EXPECT_EQ(slider->StoredPos(), 50);
    EXPECT_TRUE(NewMoving().empty());
    EXPECT_TRUE(Moved().empty());
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(14, 20));
    EXPECT_TRUE(slider->hasFocus());
}

TEST_F(SliderTest, ADragReportsMovingOncePerTickAndMovedAtTheRelease)
{
    Focus();
    slider->SetValueMapping(33);
    slider->SetPos(50);
    Press(QPoint(14, CentreOf(50) + 3));   // grabbed 3 pixels below its centre
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(timer->interval, CBitmapSlider::kMovingTimerMs);
    EXPECT_EQ(slider->StoredPos(), 50);
    Drag(QPoint(14, CentreOf(60) + 3));
    EXPECT_EQ(slider->StoredPos(), 60);
    timer->Fire();
    Drag(QPoint(14, CentreOf(70) + 3));
    Drag(QPoint(14, CentreOf(80) + 3));
    timer->Fire();
    timer->Fire();   // nothing moved since the last tick
    Drag(QPoint(14, 1000));
    EXPECT_EQ(slider->StoredPos(), 100);
    Release(QPoint(14, 1000));
    EXPECT_EQ(NewMoving(), (std::vector{Msg(WM_SLIDER_MOVING, 60), Msg(WM_SLIDER_MOVING, 80)}));
    EXPECT_EQ(Moved(), (std::vector{Msg(WM_SLIDER_MOVED, 100)}));
}

// The thumb's place moved, the position not: the tick still reports it.
TEST_F(SliderTest, ADragThatMovesTheThumbLessThanAStepStillReportsMoving)
{
    Focus();
    slider->SetValueMapping(33);
    slider->SetPos(50);
    Press(QPoint(14, CentreOf(50)));
    Drag(QPoint(14, CentreOf(50) + 1));
    EXPECT_EQ(slider->StoredPos(), 50);
    timer->Fire();
    EXPECT_EQ(NewMoving(), (std::vector{Msg(WM_SLIDER_MOVING, 50)}));
}

TEST_F(SliderTest, AQuickClickOnTheThumbOfAFocusedSliderPostsOnlyMoved)
{
    Focus();
    slider->SetValueMapping(33);
    slider->SetPos(50);
    Press(QPoint(14, CentreOf(50)));
    Release(QPoint(14, CentreOf(50)));
    EXPECT_TRUE(NewMoving().empty());
    EXPECT_EQ(Moved(), (std::vector{Msg(WM_SLIDER_MOVED, 50)}));
}

TEST_F(SliderTest, KeysMoveThePositionWithinTheRangeAndPostMoved)
{
    struct KeyCase {
        int from;
        Qt::Key key;
        int to;
    };
    const KeyCase cases[] = {
        {95, Qt::Key_PageDown, 100}, {50, Qt::Key_PageDown, 63}, {50, Qt::Key_PageUp, 37},
        {5, Qt::Key_PageUp, 0},      {40, Qt::Key_End, 100},     {40, Qt::Key_Home, 0},
        {40, Qt::Key_Left, 39},      {40, Qt::Key_Up, 39},       {0, Qt::Key_Up, 0},
        {40, Qt::Key_Right, 41},     {40, Qt::Key_Down, 41},     {100, Qt::Key_Down, 100},
    };
    Focus();
    slider->SetValueMapping(33);
    for (const KeyCase& c : cases) {
        slider->SetPos(c.from);
        const size_t before = Moved().size();
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->StoredPos(), c.to) << c.from << " key " << c.key;
        ASSERT_EQ(Moved().size(), before + 1);
        EXPECT_EQ(Moved().back(), Msg(WM_SLIDER_MOVED, c.to));
    }
    QTest::keyClick(slider, Qt::Key_A);
    EXPECT_EQ(Moved().size(), std::size(cases)) << "other keys post nothing";
}

TEST_F(SliderTest, OneWheelNotchStepsOnceAndEveryWheelMessagePostsMoved)
{
    slider->SetValueMapping(33);
    slider->SetPos(50);
    Wheel(120);
    EXPECT_EQ(slider->StoredPos(), 49);
    Wheel(-120);
    Wheel(-120);
    EXPECT_EQ(slider->StoredPos(), 51);
    Wheel(240);
    EXPECT_EQ(slider->StoredPos(), 51);
    EXPECT_EQ(Moved(), (std::vector{Msg(WM_SLIDER_MOVED, 49), Msg(WM_SLIDER_MOVED, 50), Msg(WM_SLIDER_MOVED, 51),
                                    Msg(WM_SLIDER_MOVED, 51)}));
}

TEST_F(SliderTest, TakingTheFocusPostsMovingAndLightsTheBuddy)
{
    auto* buddy = new CNumEdit(&page);
    slider->SetBuddyEdit(buddy);
    slider->SetValueMapping(33);
    slider->SetPos(42);
    SendWindowMessage(slider, WM_SLIDER_TAKEFOCUS, 0, 0);
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_TRUE(slider->HasFocusMark());
    EXPECT_TRUE(slider->ShowsActiveThumb());
    EXPECT_TRUE(buddy->IsHighlight());
    EXPECT_EQ(NewMoving(), (std::vector{Msg(WM_SLIDER_MOVING, 42)}));
    page.setFocus();
    EXPECT_FALSE(slider->HasFocusMark());
    EXPECT_FALSE(buddy->IsHighlight());
}

TEST_F(SliderTest, ADisabledSliderIgnoresInputAndDisablingEndsADrag)
{
    Focus();
    slider->SetValueMapping(33);
    slider->SetPos(50);
    Press(QPoint(14, CentreOf(50)));
    slider->Enable(false);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FALSE(timer->active);
    Drag(QPoint(14, CentreOf(80)));
    Release(QPoint(14, CentreOf(80)));
    QTest::keyClick(slider, Qt::Key_Down);
    Wheel(-120);
    EXPECT_EQ(slider->StoredPos(), 50);
    EXPECT_TRUE(Moved().empty());
    EXPECT_TRUE(slider->isEnabled()) << "the window itself stays enabled";
}

// The slider keeps the dialog's keys whether it is enabled or not: Enter on
// a focused slider never presses the dialog's default button.
TEST_F(SliderTest, AFocusedSliderKeepsTheDialogsKeysEnabledOrNot)
{
    QDialog dialog;
    MarkDialogWindow(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    SetDefaultButton(ok);
    auto* fader = new CBitmapSlider(&dialog);
    fader->setGeometry(10, 40, 28, kLength);
    fader->SetThumbBitmaps(kThumb, kActiveThumb, false, 0, 0, 0);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (bool enabled : {true, false}) {
        fader->Enable(enabled);
        fader->setFocus();
        QTest::keyClick(fader, Qt::Key_Return);
        EXPECT_EQ(pressed, 0) << (enabled ? "enabled" : "disabled");
        EXPECT_TRUE(dialog.isVisible());
    }
    // Tab is the dialog's: it moves the focus on.
    fader->Enable(true);
    fader->setFocus();
    QTest::keyClick(fader, Qt::Key_Tab);
    EXPECT_TRUE(ok->hasFocus());
}

// Only the wheel's up and down turns are the slider's; a sideways turn goes
// on to the window beneath, as a message the slider does not handle.
TEST_F(SliderTest, ASidewaysWheelGoesOnToTheParent)
{
    int parentWheels = 0;
    EventCounter countWheels(&page, QEvent::Wheel, parentWheels);
    slider->SetValueMapping(33);
    slider->SetPos(50);
    QWheelEvent sideways(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(120, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window system hands it over: a wheel a widget leaves goes on.
    QSpontaneKeyEvent::setSpontaneous(&sideways);
    QApplication::instance()->notify(slider, &sideways);
    EXPECT_EQ(slider->StoredPos(), 50);
    EXPECT_TRUE(Moved().empty());
    EXPECT_EQ(parentWheels, 1);
}

// The last move of a drag, or of a press on the track beside the thumb, is
// still reported when the slider is disabled before the next tick; nothing
// ticks after it.
TEST_F(SliderTest, DisablingAPressedSliderReportsItsPendingMoveAndStopsTheTimer)
{
    const struct {
        const char* name;
        bool drag;
        int reported;
    } cases[] = {
        {"a drag of the thumb", true, 60},
        {"a press on the track", false, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Focus();
        slider->Enable(true);
        slider->SetValueMapping(33);
        slider->SetPos(50);
        NewMoving();
        Press(QPoint(14, CentreOf(c.drag ? 50 : 80)));
        if (c.drag)
            Drag(QPoint(14, CentreOf(60)));
        slider->Enable(false);
        EXPECT_EQ(NewMoving(), (std::vector{Msg(WM_SLIDER_MOVING, c.reported)}));
        EXPECT_FALSE(timer->active);
    }
}

TEST_F(SliderTest, MouseMovesAreReportedOnlyWhileNotDragging)
{
    slider->EnableMouseNotify(true);
    SendMove(slider, QPoint(5, 5));
    SendMove(slider, QPoint(5, 5));
    SendMove(slider, QPoint(5, 6));
    EXPECT_EQ(page.Of(WM_CTRL_MOUSEOVER).size(), 2u);
    EXPECT_EQ(page.Of(WM_CTRL_MOUSEOVER).front().lParam, kSliderId);
    Press(QPoint(14, CentreOf(0)));
    Drag(QPoint(14, CentreOf(10)));
    EXPECT_EQ(page.Of(WM_CTRL_MOUSEOVER).size(), 2u);
}

// The slider's size is taken when its pictures are set: the track's, or
// without a track the window's then. A later resize of the window moves no
// part of its travel.
TEST_F(SliderTest, TheTravelIsMeasuredWhenThePicturesAreSet)
{
    slider->SetValueMapping(33);
    slider->SetPos(100);
    const QRect bottom = slider->ThumbRect();
    slider->resize(28, 2 * kLength);
    EXPECT_EQ(slider->ThumbRect(), bottom) << "without a track";
    Press(QPoint(14, CentreOf(100)));
    EXPECT_TRUE(slider->IsDragging()) << "the thumb is where it was drawn";
    Release(QPoint(14, CentreOf(100)));

    ASSERT_TRUE(slider->SetChannelBitmaps(kChannel, kActiveChannel, false, 0, 0, 0));
    slider->SetVertical(false);
    const QRect end = slider->ThumbRect();
    slider->resize(300, 22);
    EXPECT_EQ(slider->ThumbRect(), end) << "with a track";
}

// A range of nothing divides nothing by zero: the thumb stays at the top.
TEST_F(SliderTest, ASliderWithoutARangeKeepsItsThumbAtTheTop)
{
    Focus();
    slider->SetRange(0, 0, true);
    QTest::keyClick(slider, Qt::Key_Down);
    Press(QPoint(14, 100));
    Drag(QPoint(14, 150));
    Release(QPoint(14, 150));
    EXPECT_EQ(slider->StoredPos(), 0);
    EXPECT_EQ(slider->ThumbRect().top(), 0);
}

TEST_F(SliderTest, AHorizontalSliderRunsFromTheLeftAndDrawsTheThumbAtTheTopMargin)
{
    ASSERT_TRUE(slider->SetChannelBitmaps(kChannel, kActiveChannel, false, 0, 0, 0));
    EXPECT_EQ(slider->size(), QSize(76, 22)) << "the slider takes the track's size";
    slider->SetVertical(false);
    slider->SetMargins(0, 2, 0, 0);
    slider->SetRange(0, 48, true);
    slider->SetValueMapping(33);
    slider->SetPos(10);   // travel 48 pixels: the centre at x 24
    EXPECT_EQ(slider->ThumbRect(), QRect(10, 2, 28, 28));
    Press(QPoint(60, 10));
    EXPECT_EQ(slider->StoredPos(), 11);
    Release(QPoint(60, 10));
}

TEST_F(SliderTest, TheActiveTrackLiesBeforeTheThumbAndThePlainTrackAfterIt)
{
    ASSERT_TRUE(slider->SetChannelBitmaps(kChannel, kActiveChannel, false, 0, 0, 0));
    slider->SetVertical(false);
    slider->SetRange(0, 48, false);
    slider->SetThumbBitmaps(0, 0, false, 0, 0, 0);
    slider->SetValueMapping(33);
    slider->SetPos(24);   // the split at the thumb's centre, x 38
    const QImage picture = slider->grab().toImage();
    const QImage plain = LoadBitmap(kChannel).toImage();
    const QImage active = LoadBitmap(kActiveChannel).toImage();
    ASSERT_NE(plain.pixel(10, 11), active.pixel(10, 11));
    EXPECT_EQ(picture.pixel(10, 11), active.pixel(10, 11));
    EXPECT_EQ(picture.pixel(60, 11), plain.pixel(60, 11));
    slider->Enable(false);
    EXPECT_EQ(slider->grab().toImage().pixel(10, 11), plain.pixel(10, 11)) << "disabled: the plain track whole";
}

TEST_F(SliderTest, TheKeyColourOfATransparentTrackLetsThePageShowThrough)
{
    page.setAutoFillBackground(true);
    QPalette colours = page.palette();
    colours.setColor(QPalette::Window, Qt::magenta);
    page.setPalette(colours);
    slider->SetThumbBitmaps(0, 0, false, 0, 0, 0);
    ASSERT_TRUE(slider->SetChannelBitmaps(kChannel, 0, true, CBitmapSlider::kKeyFromPixel, 0, 0));
    const QImage picture = page.grab(slider->geometry()).toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::magenta)) << "the frame colour is the key";
    EXPECT_NE(picture.pixelColor(38, 11), QColor(Qt::magenta));
}

TEST_F(SliderTest, ADisabledSliderDrawsItsDisabledThumb)
{
    slider->SetDisabledThumbBitmap(kDisabledThumb);
    slider->SetValueMapping(33);
    slider->SetPos(0);
    const QImage enabled = slider->grab().toImage();
    slider->Enable(false);
    const QImage disabled = slider->grab().toImage();
    const QImage disabledThumb = LoadBitmap(kDisabledThumb).toImage();
    EXPECT_EQ(disabled.pixel(14, 14), disabledThumb.pixel(14, 14));
    EXPECT_NE(enabled.pixel(14, 14), disabled.pixel(14, 14));
}

TEST_F(SliderTest, MissingPicturesAreReportedAndLeaveNoImage)
{
    EXPECT_FALSE(slider->SetChannelBitmaps(123456, 0, false, 0, 0, 0));
    EXPECT_FALSE(slider->SetChannelBitmaps(kChannel, 123456, false, 0, 0, 0));
    EXPECT_FALSE(slider->SetThumbBitmaps(123456, 0, false, 0, 0, 0));
    EXPECT_TRUE(slider->SetThumbBitmaps(kThumb, 0, false, 0, 0, 0));
    EXPECT_TRUE(slider->SetThumbBitmaps(kThumb, kActiveThumb, false, 0, 0, 0)) << "the same thumb: nothing to do";
    slider->setFocus();
    EXPECT_FALSE(slider->ShowsActiveThumb());
}

TEST_F(SliderTest, FrequencySlidersCountGridPointsFromTheirMaximum)
{
    slider->SetRange(0, 240, false);
    slider->SetValueMapping(1);
    slider->SetPosFromFrequency(1000);
    EXPECT_EQ(slider->StoredPos(), 240 - 136);
    EXPECT_EQ(slider->GetPosFrequency(), 1000);
    slider->SetPosFromFrequency(30000);
    EXPECT_EQ(slider->StoredPos(), 0);
    EXPECT_EQ(slider->GetPosFrequency(), 20000);

    slider->SetRange(0, 48, false);
    slider->SetValueMapping(2);   // the top of the grid, from index 192
    slider->SetPosFromFrequency(5000);
    EXPECT_EQ(slider->StoredPos(), 48);
    EXPECT_EQ(slider->GetPosFrequency(), 5000);
    slider->SetValueMapping(0);
    slider->SetPosFromFrequency(5000);
    EXPECT_EQ(slider->StoredPos(), 48) << "other codes keep the position";
    slider->SetInvertedPos(500);   // far outside: the frequency stays on the grid
    EXPECT_EQ(slider->GetPosFrequency(), static_cast<int>(g_freqTable[240]));
}

} // namespace

TEST_F(SliderTest, TheFocusShowsAsTheThumbWithOrWithoutTheFocusRectangleFlag)
{
    slider->setFocus();
    const QImage drawn = slider->grab().toImage();
    slider->SetDrawFocusRect(false, true);
    EXPECT_EQ(slider->grab().toImage(), drawn);
    slider->SetDrawFocusRect(true, false);
    EXPECT_EQ(slider->grab().toImage(), drawn);
}

// Without an active thumb the focused slider keeps showing its thumb.
TEST_F(SliderTest, AFocusedSliderWithoutAnActiveThumbShowsItsThumb)
{
    slider->SetThumbBitmaps(0, 0, false, 0, 0, 0);
    ASSERT_TRUE(slider->SetThumbBitmaps(kThumb, 0, false, 0, 0, 0));
    const QImage unfocused = slider->grab().toImage();
    slider->setFocus();
    ASSERT_TRUE(slider->HasFocusMark());
    EXPECT_EQ(slider->grab().toImage(), unfocused);
}
