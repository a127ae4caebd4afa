// One band's 241-point response: recomputed on every edit and on every mouse
// move of a drag in the response graph.
#include "DataDefine.h"
#include "Filter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr PlotRect kPlot = {40, 10, 640, 250};

void BM_FilterPeakingResponse(benchmark::State& state)
{
    CFilter f;
    f.SetFreq(1000, 0);
    f.SetGainIndex(260);
    f.SetBandwidthIndex(95);
    f.SetPlotSize(kPlot);
    for (auto _ : state) {
        f.UpdateResponse();
        benchmark::DoNotOptimize(f.GetResponse().data());
    }
}
BENCHMARK(BM_FilterPeakingResponse);

// The most sections a filter has: four, here a 48 dB/oct Butterworth low-pass.
void BM_FilterCrossoverResponse(benchmark::State& state)
{
    CFilter f;
    f.SetType(FILTER_LOW_PASS);
    f.SetEqBand(0);
    f.SetFamily(FAMILY_BUTTERWORTH, 0);
    f.SetSlope(7, 0);
    f.SetFreq(2000, 0);
    f.SetPlotSize(kPlot);
    for (auto _ : state) {
        f.UpdateResponse();
        benchmark::DoNotOptimize(f.GetResponse().data());
    }
}
BENCHMARK(BM_FilterCrossoverResponse);

// One mouse move of a band drag, alternating between two spots so every step
// changes the band.
void BM_FilterDragBandStep(benchmark::State& state)
{
    CFilter f;
    f.SetFreq(1000, 0);
    f.SetGainIndex(260);
    f.SetPlotSize(kPlot);
    f.BeginDrag(f.GetHandleRect().Center());
    const PlotPoint spots[2] = {{340, 80}, {420, 60}};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.DragBand(spots[i]));
        i ^= 1;
    }
}
BENCHMARK(BM_FilterDragBandStep);

} // namespace
