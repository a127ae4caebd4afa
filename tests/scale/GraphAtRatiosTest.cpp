// The response graph at each whole pixel ratio: painted over its kept
// background it shows, pixel for pixel, what drawing it whole shows, with
// or without a marked band, wherever the band lies; and so does its window
// at every step of a drag, where each paint starts from the last.
#include "ScaleSupport.h"

#include "CFStatic.h"
#include "DataDefine.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "TestReset.h"

#include <QBackingStore>

#include <memory>

namespace {

class GraphAtRatios : public StartUpTest, public ::testing::WithParamInterface<int> {
protected:
    GraphAtRatios()
    {
        for (int n = 0; n < OUTPUT_COUNT; ++n) {
            for (int band = 0; band < 31; band += 6) {
                CFilter& f = *data->GetOut(n).GetBand(band);
                f.SetGain((band % 4 ? 4.0 : -4.0) + n * 0.5);
                f.SetBypass(0);
            }
            g_graphOutputFlags[n] = 1;
        }
        graph.resize(1100, 230);
        graph.AttachData(data.get(), CFStatic::KIND_OUTPUT);
        graph.ShowOutput(0);
    }

    QImage Painted()
    {
        const int ratio = GetParam();
        QImage image(graph.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        graph.render(&image);
        return image;
    }

    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    CFStatic graph;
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
    const int ratio = GetParam();
    scaletest::ShowAt(graph, ratio);
    // What the window shows: a deep copy, as one that shares the surface's
    // pixels would give the next paint new ones.
    const auto shown = [&] { return static_cast<const QImage*>(graph.backingStore()->paintDevice())->copy(); };
    const auto whole = [&] {
        QImage image(graph.size() * ratio, shown().format());
        image.setDevicePixelRatio(ratio);
        graph.render(&image);
        return image;
    };
    const PlotRect h = data->GetOut(0).GetBand(12)->GetHandleRect();
    QPoint at((h.left + h.right) / 2, (h.top + h.bottom) / 2);
    scaletest::MouseAt(&graph, at, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    scaletest::MouseAt(&graph, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // Steps of a pixel and leaps across the plot, over other bands' markers,
    // to its edges and beyond them. Between two of them, another band
    // changed and a paint of part of the plot, which leaves the rest showing
    // the band as it was (and whose smoothed pixels at its edge Qt's
    // clipping moves by one level, so the next step is the one held against
    // the whole); between two others, a paint of the whole window.
    const QPoint steps[] = {{1, 0},    {0, 1},    {3, -2}, {40, -30},   {-300, 90}, {-2000, 0},
                            {0, -500}, {2500, 0}, {0, 600}, {-600, -120}, {5, 5},    {-170, 40}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        at += steps[i];
        scaletest::MouseAt(&graph, at, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(shown(), whole());
        if (i == 4) {
            data->GetOut(0).GetBand(24)->SetGain(10.0);
            graph.update(graph.PlotArea().adjusted(200, 40, -500, -60));
        }
        if (i == 8)
            graph.update();
        QCoreApplication::processEvents();
    }
    scaletest::MouseAt(&graph, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

INSTANTIATE_TEST_SUITE_P(Ratios, GraphAtRatios, ::testing::Values(1, 2, 3));

} // namespace
