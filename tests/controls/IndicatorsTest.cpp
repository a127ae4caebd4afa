/*
 * Renders three indicator widgets offscreen and checks their look pixel by pixel: the segmented
 * level lamp, the blinking link label and the framed group box. Each test builds a widget, drives
 * it through its public setters, grabs it with Picture and compares sampled pixels or colour
 * counts against fixed colours. The lamp tests read segments through LitSegments, which samples at
 * positions fixed by kLampWidth and kSegmentPitch, so CalcLayout runs after the resize and before
 * any sampling. The blink test drives the widget's single timer by hand with FireTimer instead of
 * waiting on real time.
 */
#include "ControlTestSupport.h"
#include "Drawing.h"
#include "SLamp.h"
#include "Show_Link.h"
#include "SxGroupBox.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QImage>
#include <QTest>
#include <QTimerEvent>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

namespace {

QImage Picture(QWidget& widget)
{
    // Converting to RGB32 makes every pixel opaque, so pixel() can be compared directly with qRgb
    // values, which carry full alpha.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A 130-pixel lamp has segments 10 pixels wide, 11 apart.
constexpr int kLampWidth = 130;
constexpr int kSegmentPitch = 11;
const QRgb kOff = qRgb(102, 102, 102);
// Segments 0 to 8 light green and 9 to 11 light in three warmer colours; kOff is the unlit grey
// shared by all of them.
const QRgb kOnColours[CSLamp::kSegments] = {
    qRgb(0, 200, 51), qRgb(0, 200, 51), qRgb(0, 200, 51),   qRgb(0, 200, 51),   qRgb(0, 200, 51), qRgb(0, 200, 51),
    qRgb(0, 200, 51), qRgb(0, 200, 51), qRgb(0, 200, 51), qRgb(255, 204, 74), qRgb(255, 127, 39), qRgb(237, 0, 0),
};

// Samples the middle of each segment on row 4, e.g. x = 3 * 11 + 5 = 38 for segment 3. Any colour
// other than kOff or that segment's own on colour fails the test, so a shifted layout or a wrong
// palette shows up as well as a wrong set.
std::set<int> LitSegments(CSLamp& lamp)
{
    const QImage image = Picture(lamp);
    std::set<int> lit;
    for (int i = 0; i < CSLamp::kSegments; ++i) {
        const QRgb p = image.pixel(i * kSegmentPitch + 5, 4);
        EXPECT_TRUE(p == kOff || p == kOnColours[i]) << "segment " << i;
        if (p == kOnColours[i])
            lit.insert(i);
    }
    return lit;
}

// Counts paintEvent calls, so the tests can tell a synchronous repaint from a queued update, which
// only paints once events are processed.
class CountingLamp : public CSLamp {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        CSLamp::paintEvent(event);
    }
};

} // namespace

TEST(SLamp, LevelAndFlagBitsLightTheirSegments)
{
    // As the expected sets show, the low nibble 1 to 9 lights that many segments from 0, 0x40
    // lights 9, 0x20 lights 10 and 0x10 lights 11; so 0x35 lights 0 to 4 plus 10 and 11, while a
    // low nibble of 10 to 15 leaves the level segments as they were.
    const struct {
        std::vector<int> levels;   // applied in order
        std::set<int> lit;
    } cases[] = {
        {{0x35}, {0, 1, 2, 3, 4, 10, 11}},
        {{0}, {}},
        {{9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {{0x40}, {9}},
        {{0x70}, {9, 10, 11}},
        {{3, 12}, {0, 1, 2}},            // 10..15 keep the level segments
        {{3, 0x1F}, {0, 1, 2, 11}},
        {{9, 0x10}, {11}},
    };
    for (const auto& c : cases) {
        // A fresh lamp for each case, because a new lamp starts with every segment lit and levels
        // from an earlier case would otherwise carry over.
        CSLamp lamp;
        lamp.resize(kLampWidth, 8);
        lamp.CalcLayout();
        for (int level : c.levels)
            lamp.SetLevel(level);
        EXPECT_EQ(LitSegments(lamp), c.lit) << c.levels.back();
    }
}

TEST(SLamp, StartsAllLitAndClearTurnsEverySegmentOff)
{
    CSLamp lamp;
    lamp.resize(kLampWidth, 8);
    lamp.CalcLayout();
    EXPECT_EQ(LitSegments(lamp).size(), 12u);
    lamp.Clear();
    EXPECT_TRUE(LitSegments(lamp).empty());
    const QImage image = Picture(lamp);
    // Only row 4 is sampled for segments; row 0 and the column at x 10, between segments 0 and 1,
    // keep the lamp's grey body even when every segment is cleared.
    EXPECT_EQ(image.pixel(5, 0), qRgb(127, 127, 127)) << "the top row stays lamp grey";
    EXPECT_EQ(image.pixel(10, 4), qRgb(127, 127, 127)) << "one-pixel gap";
}

TEST(SLamp, RepaintsAtOnceOnlyWhenASegmentChanges)
{
    CountingLamp lamp;
    lamp.resize(kLampWidth, 8);
    lamp.CalcLayout();
    lamp.show();
    // Waits until the window is exposed, so repaints actually reach paintEvent and can be counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lamp));
    lamp.SetLevel(3);
    QCoreApplication::processEvents();
    // Baseline taken after level 3 has painted and queued updates are drained.
    const int paints = lamp.paints;

    // Repeating 3, then 13, whose low nibble keeps the level segments and which carries no flag
    // bit, changes no segment, so neither call may paint, not even after processEvents.
    lamp.SetLevel(3);
    lamp.SetLevel(13);
    QCoreApplication::processEvents();
    EXPECT_EQ(lamp.paints, paints);

    // Going from three to four lit segments repaints synchronously, and nothing extra is queued
    // after it.
    lamp.SetLevel(4);
    EXPECT_EQ(lamp.paints, paints + 1) << "painted before SetLevel returns";
    QCoreApplication::processEvents();
    EXPECT_EQ(lamp.paints, paints + 1);

    // A clear paints at once and leaves the next level to paint, even one
    // that changes nothing.
    lamp.Clear();
    EXPECT_EQ(lamp.paints, paints + 2) << "painted before Clear returns";
    QCoreApplication::processEvents();
    const int cleared = lamp.paints;
    lamp.SetLevel(0);
    EXPECT_EQ(lamp.paints, cleared + 1);
    lamp.SetLevel(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(lamp.paints, cleared + 1);
}

TEST(Show_Link, BlinksOnItsTimerAndStopBlinkAlwaysEndsInTheSteadyText)
{
    const QRgb kBack = qRgb(76, 76, 76);
    const QRgb kSteady = qRgb(250, 250, 250);
    const QRgb kRed = qRgb(255, 0, 0);
    // Tick counts 0 to 3 cover each phase twice: odd counts end in the red phase, even counts in
    // the steady light text, and StopBlink has to restore the steady text from either phase.
    for (int ticks : {0, 1, 2, 3}) {
        CShow_Link link;
        link.resize(130, 20);
        link.SetTextFont(ArialFont(16, 700));
        link.SetText(QStringLiteral("Not connected"));
        link.StartBlink();
        const auto timers = Timers(&link);
        ASSERT_EQ(timers.size(), 1);
        // The timer is never left to run; each FireTimer call below stands for one tick.
        EXPECT_EQ(timers.front().interval, 1001);
        for (int i = 0; i < ticks; ++i)
            FireTimer(&link);
        const QImage blinking = Picture(link);
        const bool redPhase = ticks % 2 == 1;
        // More than five pixels within 20 of a colour counts as text drawn in that colour, which
        // allows for antialiased glyph edges.
        EXPECT_EQ(CountNearColour(blinking, QColor(kRed), 20) > 5, redPhase) << ticks;
        EXPECT_EQ(CountNearColour(blinking, QColor(kSteady), 20) > 5, !redPhase) << ticks;

        link.StopBlink();
        EXPECT_TRUE(Timers(&link).isEmpty());
        const QImage steady = Picture(link);
        // Pixel (0,0) lies outside the text, so it shows the link's background grey.
        EXPECT_EQ(steady.pixel(0, 0), kBack);
        EXPECT_EQ(CountNearColour(steady, QColor(kRed), 20), 0) << ticks;
        EXPECT_GT(CountNearColour(steady, QColor(kSteady), 20), 5) << ticks;
    }
}

TEST(Show_Link, TextLeavesTheRightmostNineteenPixelsFree)
{
    CShow_Link link;
    link.resize(60, 20);
    link.SetText(QStringLiteral("MMMMMMMMMMMMMMM"));
    const QImage image = Picture(link);
    // The right 19 columns, x 41 to 59, must hold all 380 pixels in the exact background grey,
    // even though fifteen M's are far wider than the 60-pixel link.
    EXPECT_EQ(CountNearColour(image.copy(60 - 19, 0, 19, 20), QColor(76, 76, 76), 0), 19 * 20);
}

TEST(Show_Link, AutomaticCheckBoxAndRadioStylesLeaveTheLookToTheSystem)
{
    const struct {
        unsigned style;
        int kind;
    } cases[] = {{0x00, CShow_Link::OwnerDrawn}, {0x01, CShow_Link::OwnerDrawn},
                 {0x03, CShow_Link::SystemCheckBox}, {0x09, CShow_Link::SystemRadio}};
    for (const auto& c : cases) {
        CShow_Link link;
        link.resize(130, 20);
        link.SetText(QStringLiteral("Link"));
        link.SetButtonStyle(c.style);
        EXPECT_EQ(link.GetDrawKind(), c.kind) << c.style;
        // Only the owner-drawn kind fills its corner with the link's grey, so a different corner
        // colour means the platform style painted it.
        const bool ownDrawn = Picture(link).pixel(0, 0) == qRgb(76, 76, 76);
        EXPECT_EQ(ownDrawn, c.kind == CShow_Link::OwnerDrawn) << c.style;
    }
}

namespace {
// The title's ink: pixels in the title colour.
QRect TitleBox(const QImage& image, QRgb colour)
{
    // Grows the box by every pixel exactly in the colour; with no such pixel it stays a null
    // QRect, which isValid reports as false.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}
}

TEST(SxGroupBox, TitleSitsOnTheFrameByAlignmentAndADisabledBoxHasNone)
{
    const QRgb kTitle = qRgb(0, 0, 200);
    const struct {
        int align;
        int expectedAlign;
    } cases[] = {{256, 256}, {300, 256}, {512, 512}, {768, 768}, {0, 256}};
    for (const auto& c : cases) {
        CSxGroupBox box;
        box.resize(200, 80);
        box.SetText(QStringLiteral("Update File"), false);
        box.SetTitleColor(RGB(0, 0, 200), false);
        box.SetTitleAlign(c.align);
        const QRect title = TitleBox(Picture(box), kTitle);
        ASSERT_TRUE(title.isValid()) << c.align;
        if (c.expectedAlign == 256)
            EXPECT_NEAR(title.left(), 8, 2) << c.align;
        else if (c.expectedAlign == 512)
            EXPECT_NEAR(title.right(), 200 - 8, 2) << c.align;
        else
            EXPECT_NEAR(title.center().x(), 100, 2) << c.align;
        // Together with the next check this says the title's ink covers row 7, where the frame's
        // top line runs.
        EXPECT_LE(title.top(), 7) << "centred on the top line";
        EXPECT_GE(title.bottom(), 7);

        box.setEnabled(false);
        EXPECT_FALSE(TitleBox(Picture(box), kTitle).isValid()) << "no title while disabled";
    }
}

TEST(SxGroupBox, FrameLooksDrawInTheGivenPens)
{
    const QRgb kShadow = qRgb(200, 0, 0);
    const QRgb kHighlight = qRgb(0, 200, 0);
    const struct {
        int look;
        QRgb leftColumn0;   // x 0, middle height
        QRgb leftColumn1;   // x 1
        QRgb bottomRow;     // y height - 1
    } cases[] = {
        {CSxGroupBox::FRAME_ETCHED, kShadow, kHighlight, kShadow},
        {99, kShadow, kHighlight, kShadow},   // unknown looks draw etched
        {CSxGroupBox::FRAME_SINGLE, kShadow, 0, 0},
    };
    for (const auto& c : cases) {
        CSxGroupBox box;
        box.resize(100, 60);
        box.SetFrameColors(RGB(200, 0, 0), RGB(0, 200, 0), true);
        box.SetFrameLook(c.look);
        const QImage image = Picture(box);
        EXPECT_EQ(image.pixel(0, 30), c.leftColumn0) << c.look;
        // A zero expectation means that pixel isn't checked, so for the single look only the
        // shadow column at x 0 is asserted.
        if (c.leftColumn1) {
            EXPECT_EQ(image.pixel(1, 30), c.leftColumn1) << c.look;
        }
        if (c.bottomRow) {
            EXPECT_EQ(image.pixel(50, 59), c.bottomRow) << c.look;
        }
    }
    // Only the first colour is compared with an untouched box; the second keeps the value passed.
    CSxGroupBox box;
    box.SetFrameColors(0, RGB(1, 2, 3), false);
    CSxGroupBox plain;
    EXPECT_EQ(box.GetFrameColors().first, plain.GetFrameColors().first) << "0 is the system colour";
    EXPECT_EQ(box.GetFrameColors().second, RGB(1, 2, 3));
}

TEST(SxGroupBox, TheFrameIsTheOneTheBoxWasPlacedWithUntilItIsAttachedAgain)
{
    const QRgb kShadow = qRgb(200, 0, 0);
    CSxGroupBox box;
    box.SetFrameColors(RGB(200, 0, 0), RGB(0, 200, 0), false);
    box.resize(100, 60);
    // Before any Reattach, the size first given to the box fixes the frame, here with its bottom
    // line on row 59.
    EXPECT_EQ(Picture(box).pixel(50, 59), kShadow);

    // Each step, and the row the frame's bottom shadow line is then drawn on.
    const struct {
        const char* step;
        std::function<void()> apply;
        int bottom;
    } steps[] = {
        {"grown", [&] { box.resize(100, 80); }, 59},
        {"attached again", [&] { box.Reattach(); }, 79},
    };
    // The steps run in order on the same box, so Reattach sees the 80-pixel height set by the step
    // before; each step also checks that the other candidate row has no shadow on it.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.apply();
        const QImage image = Picture(box);
        EXPECT_EQ(image.pixel(50, s.bottom), kShadow);
        EXPECT_NE(image.pixel(50, s.bottom == 59 ? 79 : 59), kShadow);
    }
}
