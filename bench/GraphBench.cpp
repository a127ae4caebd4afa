// The response graph offscreen: a full repaint with every output flagged
// (the shown curve over the seven other grey ones the graph draws), and one
// drag step (the band's drag in the model, then the plot repainted).
// Goal on this machine: repaint under 8 ms, drag step under 16 ms, also at a
// pixel ratio of 2 (argument "ratio"), which paints four times the pixels.
//
// The drag step is measured twice: the model's drag and the plot rendered
// into a picture, and ("InWindow") as a window on a screen of that ratio
// takes it, a move of the pressed mouse that the graph drags the band by and
// repaints through its backing store. "AllBypassed": every band of the shown
// output bypassed, as in a fresh program, so the graph shows its banner; the
// band is dragged along 0 dB, where it stays bypassed.
#include "CFStatic.h"

#include "BenchScreens.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace {

constexpr QSize kGraph(1180, 230);

struct GraphFixture {
    // The graph painted in the device pixels of a screen of that ratio.
    explicit GraphFixture(int ratio, int flagged = OUTPUT_COUNT, bool shownBypassed = false)
        : image(kGraph * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        image.setDevicePixelRatio(ratio);
        InitData();
        for (int n = 0; n < OUTPUT_COUNT; ++n) {
            for (int band = 0; band < 31 && !(n == 0 && shownBypassed); band += 5) {
                CFilter& f = *data->GetOut(n).GetBand(band);
                f.SetGain((band % 2 ? 4.0 : -4.0) + n * 0.5);
                f.SetBypass(0);
            }
            g_graphOutputFlags[n] = n < flagged;
        }
        graph.resize(kGraph);
        graph.AttachData(data.get(), CFStatic::KIND_OUTPUT);
        graph.ShowOutput(0);
        graph.Redraw(10);
    }
    void Render(const QRect& area)
    {
        graph.render(&image, area.topLeft(), QRegion(area));
    }

    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    CFStatic graph;
    QImage image;
};

// Arguments: how many outputs are flagged (0 draws the shown curve alone),
// the pixel ratio.
void BM_GraphFullRepaint(benchmark::State& state)
{
    GraphFixture f(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.Render(f.graph.rect());
        benchmark::DoNotOptimize(f.image.constBits());
    }
}
BENCHMARK(BM_GraphFullRepaint)
    ->ArgNames({"flagged", "ratio"})
    ->ArgsProduct({{0, OUTPUT_COUNT}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// Arguments: the pixel ratio; whether the shown output's bands are all
// bypassed (the band then moves along 0 dB only).
void DragStep(benchmark::State& state, bool bypassed)
{
    GraphFixture f(static_cast<int>(state.range(0)), OUTPUT_COUNT, bypassed);
    CFilter& band = *f.data->GetOut(0).GetBand(10);
    const PlotRect h = band.GetHandleRect();
    const PlotPoint start{(h.left + h.right) / 2, (h.top + h.bottom) / 2};
    band.BeginDrag(start);
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 40) * 3;
        band.DragBand({start.x + dx, start.y - (bypassed ? 0 : dx / 4)});
        f.Render(f.graph.PlotArea());
        benchmark::DoNotOptimize(f.image.constBits());
    }
}
void BM_GraphDragStep(benchmark::State& state) { DragStep(state, false); }
void BM_GraphDragStepAllBypassed(benchmark::State& state) { DragStep(state, true); }
BENCHMARK(BM_GraphDragStep)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphDragStepAllBypassed)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void DragStepInWindow(benchmark::State& state, bool bypassed)
{
    const int ratio = static_cast<int>(state.range(0));
    GraphFixture f(ratio, OUTPUT_COUNT, bypassed);
    ShowOnBenchScreen(f.graph, ratio);
    const PlotRect h = f.data->GetOut(0).GetBand(10)->GetHandleRect();
    const QPoint start((h.left + h.right) / 2, (h.top + h.bottom) / 2);
    SendMouse(f.graph, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    SendMouse(f.graph, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 40) * 3;
        SendMouse(f.graph, QEvent::MouseMove, start + QPoint(dx, bypassed ? 0 : -dx / 4), Qt::NoButton,
                  Qt::LeftButton);
    }
    SendMouse(f.graph, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}
void BM_GraphDragStepInWindow(benchmark::State& state) { DragStepInWindow(state, false); }
void BM_GraphDragStepAllBypassedInWindow(benchmark::State& state) { DragStepInWindow(state, true); }
BENCHMARK(BM_GraphDragStepInWindow)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphDragStepAllBypassedInWindow)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
