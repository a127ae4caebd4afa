// The output page offscreen: RefreshChannel of one whole output (31 band
// rows, the crossover, the settings and the graph, painted), and a change of
// the current output as the view makes it (the page refreshed and painted
// for the next output). Goal: each under 16 ms, one frame at 60 Hz, also at
// a pixel ratio of 2 (argument "ratio"), which paints four times the pixels.
//
// Each is measured twice: with the whole page rendered into a picture after
// the step, and ("InWindow") as a window on a screen of that ratio paints
// it, through its backing store, where the step left it to be painted.
#include "OutputDlg.h"

#include "BenchScreens.h"

#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <memory>

namespace {

// The page's controls copy the shared fonts as they are built.
struct SharedDrawing {
    SharedDrawing() { CreateSharedDrawingObjects(); }
};

constexpr QSize kPage(1280, 665);

struct PageFixture : SharedDrawing {
    // The page painted in the device pixels of a screen of that ratio.
    explicit PageFixture(int ratio) : image(kPage * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        image.setDevicePixelRatio(ratio);
        for (int n = 0; n < OUTPUT_COUNT; ++n) {
            for (int band = 0; band < COutputDlg::kBands; band += 3) {
                CFilter& f = *data->GetOut(n).GetBand(band);
                f.SetGain((band % 2 ? 3.0 : -3.0) + n * 0.5);
                f.SetBypass(0);
            }
            data->GetOut(n).GetHpf()->SetFreq(40 + 10 * n, 0);
            g_graphOutputFlags[n] = 1;
        }
        page.resize(kPage);
        page.SetData(data.get());
        page.RefreshAll();
    }
    void Paint()
    {
        page.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    COutputDlg page{nullptr};
    QImage image;
};

// The page as a window on the screen of that ratio.
struct WindowFixture : PageFixture {
    explicit WindowFixture(int ratio) : PageFixture(ratio)
    {
        ShowOnBenchScreen(page, ratio);
        Paint();
    }
    // What the step left to be painted, painted as the event loop would.
    void Paint()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
};

template <typename Fixture>
void RefreshChannel(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.page.RefreshChannel();
        f.Paint();
    }
}

template <typename Fixture>
void ChangeOfCurrentOutput(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % OUTPUT_COUNT;
        g_curOutput = next;
        f.page.RedrawLinkedCurves(next);
        f.page.RefreshChannel();
        f.Paint();
    }
    g_curOutput = 0;
}

void BM_RefreshChannel(benchmark::State& state) { RefreshChannel<PageFixture>(state); }
BENCHMARK(BM_RefreshChannel)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ChangeOfCurrentOutput(benchmark::State& state) { ChangeOfCurrentOutput<PageFixture>(state); }
BENCHMARK(BM_ChangeOfCurrentOutput)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RefreshChannelInWindow(benchmark::State& state) { RefreshChannel<WindowFixture>(state); }
BENCHMARK(BM_RefreshChannelInWindow)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ChangeOfCurrentOutputInWindow(benchmark::State& state) { ChangeOfCurrentOutput<WindowFixture>(state); }
BENCHMARK(BM_ChangeOfCurrentOutputInWindow)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
