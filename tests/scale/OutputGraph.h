// The output page's response graph on its own, with bands set on every
// output, and a drag across it in its window checked step by step against
// the graph drawn whole: the scale tests' window on each ratio's screen and
// the X11 tests' window on the X server share them.
#pragma once

#include "ScaleSupport.h"

#include "CFStatic.h"
#include "DataDefine.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>

#include <iterator>
#include <memory>

namespace graphtest {

struct OutputGraph {
    OutputGraph()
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

    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    CFStatic graph;
};

// Drags a band of the shown graph's window at ratio by steps of a pixel and
// leaps across the plot, over other bands' markers, to its edges and beyond
// them; after each step its window shows what drawing it whole shows. Between
// two steps, another band changed and a paint of part of the plot, which
// leaves the rest showing the band as it was (and whose smoothed pixels at its
// edge Qt's clipping moves by one level, so the next step is the one held
// against the whole); between two others, a paint of the whole window.
inline void ExpectEveryDragStepDrawnWhole(OutputGraph& g, int ratio)
{
    CFStatic& graph = g.graph;
    // What the window shows: a deep copy, as one that shares the surface's
    // pixels would give the next paint new ones.
    const auto shown = [&] { return static_cast<const QImage*>(graph.backingStore()->paintDevice())->copy(); };
    const auto whole = [&] {
        QImage image(graph.size() * ratio, shown().format());
        image.setDevicePixelRatio(ratio);
        graph.render(&image);
        return image;
    };
    const PlotRect h = g.data->GetOut(0).GetBand(12)->GetHandleRect();
    QPoint at((h.left + h.right) / 2, (h.top + h.bottom) / 2);
    scaletest::MouseAt(&graph, at, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    scaletest::MouseAt(&graph, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    const QPoint steps[] = {{1, 0},    {0, 1},    {3, -2}, {40, -30},   {-300, 90}, {-2000, 0},
                            {0, -500}, {2500, 0}, {0, 600}, {-600, -120}, {5, 5},    {-170, 40}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        at += steps[i];
        scaletest::MouseAt(&graph, at, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(shown(), whole());
        if (i == 4) {
            g.data->GetOut(0).GetBand(24)->SetGain(10.0);
            graph.update(graph.PlotArea().adjusted(200, 40, -500, -60));
        }
        if (i == 8)
            graph.update();
        QCoreApplication::processEvents();
    }
    scaletest::MouseAt(&graph, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

} // namespace graphtest
