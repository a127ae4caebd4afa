#include "ControlTestSupport.h"
#include "Drawing.h"
#include "GradientProgressCtrl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <thread>

namespace {

constexpr COLORREF kBackground = RGB(128, 128, 128);

QImage Picture(CGradientProgressCtrl& bar)
{
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The ramp has no green; the grey background has.
bool IsRamp(QRgb pixel)
{
    return qGreen(pixel) == 0;
}

int RampPixelsInRow(const QImage& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += IsRamp(image.pixel(x, y));
    return count;
}

} // namespace

TEST(GradientProgressCtrl, PositionSetFromAnotherThreadShowsOnceEventsAreProcessed)
{
    CGradientProgressCtrl bar;
    bar.resize(255, 12);
    bar.SetBkColor(kBackground);
    bar.SetRange(0, 110);

    std::thread worker([&bar] { bar.SetPos(55); });
    worker.join();
    EXPECT_EQ(bar.GetCurrentPos(), 55) << "stored at once";
    EXPECT_EQ(bar.value(), 0) << "the window takes it on its own thread";

    QCoreApplication::processEvents();
    EXPECT_EQ(bar.value(), 55);
    EXPECT_EQ(RampPixelsInRow(Picture(bar), 6), 128);
}

// A transfer sets the position for every frame from the worker; the bar is
// painted once for all that reach it in one pass of the event loop, and shows
// the last of them.
TEST(GradientProgressCtrl, PositionsSetWithinOnePassArePaintedOnce)
{
    constexpr int kFrames = 1000;
    CGradientProgressCtrl bar;
    bar.resize(255, 12);
    bar.SetBkColor(kBackground);
    bar.SetRange(0, kFrames);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::processEvents();
    int paints = 0;
    EventCounter countPaints(&bar, QEvent::Paint, paints);

    std::thread worker([&bar] {
        for (int pos = 1; pos <= kFrames; ++pos)
            bar.SetPos(pos);
    });
    worker.join();
    EXPECT_EQ(paints, 0) << "nothing paints before the window thread takes the positions";
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(bar.value(), kFrames);
    EXPECT_EQ(RampPixelsInRow(Picture(bar), 6), 255);
}

TEST(GradientProgressCtrl, RampIsCutOffAtThePosition)
{
    const struct {
        int lower, upper, pos, width;
        int rampPixels;
    } cases[] = {
        {0, 110, 55, 255, 128},    // the band ending at 128 is the first to pass 127.5
        {0, 100, 0, 255, 0},       // at the lower bound: empty
        {0, 100, 100, 255, 255},   // full
        {0, 100, 150, 255, 255},   // above the upper bound: clamped, full
        {10, 100, 5, 255, 0},      // below the lower bound: empty
        {0, 100, 1, 204, 3},       // at least the first band shows
        {0, 100, 50, 204, 103},
        {0, 100, 100, 1023, 1022},   // the last band ends a pixel short
    };
    for (const auto& c : cases) {
        CGradientProgressCtrl bar;
        bar.resize(c.width, 10);
        bar.SetBkColor(kBackground);
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.pos);
        const QImage image = Picture(bar);
        EXPECT_EQ(RampPixelsInRow(image, 5), c.rampPixels) << c.pos << " of " << c.upper;
        if (c.rampPixels < c.width) {
            EXPECT_EQ(image.pixel(c.width - 1, 5), FromColorref(kBackground).rgb());
        }
    }
}

TEST(GradientProgressCtrl, FullBarRunsFromRedToBlueAndAVerticalOneFromTheTop)
{
    CGradientProgressCtrl bar;
    bar.resize(255, 10);
    bar.SetPos(100);
    QImage image = Picture(bar);
    EXPECT_EQ(image.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(254, 5), qRgb(1, 0, 254));
    EXPECT_EQ(image.pixel(127, 5), qRgb(128, 0, 127));

    CGradientProgressCtrl vertical;
    vertical.setOrientation(Qt::Vertical);
    vertical.resize(10, 255);
    vertical.SetBkColor(kBackground);
    vertical.SetRange(0, 110);
    vertical.SetPos(55);
    image = Picture(vertical);
    EXPECT_EQ(image.pixel(5, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 127), qRgb(128, 0, 127));
    EXPECT_EQ(image.pixel(5, 128), FromColorref(kBackground).rgb());
}

TEST(GradientProgressCtrl, SetRangeEmptiesTheBar)
{
    CGradientProgressCtrl bar;
    bar.resize(100, 10);
    bar.SetBkColor(kBackground);
    bar.SetPos(80);
    bar.SetRange(0, 50);
    EXPECT_EQ(bar.GetCurrentPos(), 0);
    EXPECT_EQ(bar.GetRangeUpper(), 50);
    EXPECT_EQ(RampPixelsInRow(Picture(bar), 5), 0);
}
