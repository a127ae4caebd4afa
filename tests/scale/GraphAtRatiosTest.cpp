// The response graph at each whole pixel ratio: painted over its kept
// background it shows, pixel for pixel, what drawing it whole shows, with
// or without a marked band, wherever the band lies; and so does its window
// at every step of a drag, where each paint starts from the last, also with
// every band bypassed under the "All Bypass" banner. At every ratio the
// banner is stroked once and copied, and looks as stroking it does.
#include "OutputGraph.h"
#include "ScaleSupport.h"

#include "TestReset.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Every band of the shown output at 0 dB, which bypasses it: the graph shows
// its banner.
void BypassShownOutput(graphtest::OutputGraph& g)
{
    for (int band = 0; band < 31; ++band) {
        CFilter& f = *g.data->GetOut(0).GetBand(band);
        f.SetBypass(1);
        f.SetGain(0.0);
    }
    ASSERT_TRUE(g.data->GetOut(0).UpdateAllBypassed());
}

class GraphAtRatios : public StartUpTest, public graphtest::OutputGraph, public ::testing::WithParamInterface<int> {
protected:
    QImage Painted()
    {
        const int ratio = GetParam();
        QImage image(graph.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        graph.render(&image);
        return image;
    }
};

TEST_P(GraphAtRatios, OverItsKeptBackgroundTheGraphLooksAsDrawnWhole)
{
    // Each case: the marked band (-1 for none), its gain and frequency.
    const struct {
        int band;
        double gain;
        int freq;
    } cases[] = {
        {-1, 0, 0}, {12, 9.0, 1000}, {12, -11.0, 1000}, {0, 6.0, 20}, {30, -6.0, 20000}, {18, 12.0, 5300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band * 100 + c.gain);
        if (c.band >= 0) {
            CFilter& f = *data->GetOut(0).GetBand(c.band);
            f.SetGain(c.gain);
            f.SetFreq(c.freq, 0);
            f.SetBypass(0);
        }
        // A new background for each case.
        data->GetOut(1).GetBand(6)->SetGain(c.gain / 2 + c.band / 4.0);
        graph.m_pHitFilter = nullptr;
        graph.Redraw(c.band);
        // The first paint of a background draws it; the next keeps it.
        const QImage drawn = Painted();
        const QImage kept = Painted();
        EXPECT_EQ(kept, drawn);
    }
}

TEST_P(GraphAtRatios, DraggedInAWindowTheGraphShowsWhatDrawingItWholeShows)
{
    scaletest::ShowAt(graph, GetParam());
    graphtest::ExpectEveryDragStepDrawnWhole(*this, GetParam());
}

TEST_P(GraphAtRatios, WithEveryBandBypassedEveryDragStepShowsWhatDrawingItWholeShows)
{
    // The first steps keep the band at 0 dB under the banner; the next take
    // it, and the banner, away.
    BypassShownOutput(*this);
    scaletest::ShowAt(graph, GetParam());
    graphtest::ExpectEveryDragStepDrawnWhole(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ratios, GraphAtRatios, ::testing::Values(1, 2, 3));

class BannerAtRatios : public StartUpTest, public graphtest::OutputGraph, public ::testing::WithParamInterface<double> {
protected:
    QImage Blank() const
    {
        const qreal ratio = GetParam();
        QImage image((QSizeF(graph.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        return image;
    }
};

TEST_P(BannerAtRatios, TheBannerIsStrokedOnceAndLooksAsStrokingItDoes)
{
    // Tall enough that the markers on the 0 dB line lie below the banner, and
    // no other output's curve crosses it.
    graph.resize(1100, 460);
    for (int& flag : g_graphOutputFlags)
        flag = 0;
    BypassShownOutput(*this);
    scaletest::ShowAt(graph, GetParam());
    // A drag along 0 dB: the band moves, still bypassed, and every step
    // repaints the plot.
    const PlotRect h = data->GetOut(0).GetBand(12)->GetHandleRect();
    QPoint at((h.left + h.right) / 2, (h.top + h.bottom) / 2);
    scaletest::MouseAt(&graph, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    for (int step = 0; step < 5; ++step) {
        at += QPoint(9, 0);
        scaletest::MouseAt(&graph, at, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    scaletest::MouseAt(&graph, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(data->GetOut(0).UpdateAllBypassed());
    QImage copied = Blank();
    graph.render(&copied);
    EXPECT_EQ(graph.BannerDrawings(), 1);

    // Recorded, the graph strokes the banner; played back at the ratio, the
    // banner and its glow look the same. (Played back, texts and curves fall
    // a little differently, so only the banner's box is held against the
    // copy.)
    QPicture recorded;
    graph.render(&recorded);
    QImage stroked = Blank();
    QPainter(&stroked).drawPicture(0, 0, recorded);
    // The banner lies in the plot's top two fifths; the markers' texts below
    // pass through its grey too.
    QRect fill;
    for (int y = 0; y < copied.height() * 2 / 5; ++y)
        for (int x = 0; x < copied.width(); ++x)
            if (copied.pixel(x, y) == qRgb(155, 155, 155))
                fill |= QRect(x, y, 1, 1);
    ASSERT_GT(fill.width(), 200);
    const int glow = static_cast<int>(std::ceil(4.5 * GetParam()));
    const QRect box = fill.adjusted(-glow, -glow, glow, glow);
    int most = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb a = copied.pixel(x, y), b = stroked.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    }
    // Composed in a picture first, the seven faint strokes round a few
    // levels apart; a banner out of place would differ by a hundred.
    EXPECT_LE(most, 6);
}

INSTANTIATE_TEST_SUITE_P(Ratios, BannerAtRatios, ::testing::ValuesIn(scaletest::kRatios));

} // namespace
