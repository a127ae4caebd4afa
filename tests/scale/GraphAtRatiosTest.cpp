// The response graph at each whole pixel ratio: painted over its kept
// background it shows, pixel for pixel, what drawing it whole shows, with
// or without a marked band, wherever the band lies; and so does its window
// at every step of a drag, where each paint starts from the last.
#include "OutputGraph.h"
#include "ScaleSupport.h"

#include "TestReset.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(Ratios, GraphAtRatios, ::testing::Values(1, 2, 3));

} // namespace
