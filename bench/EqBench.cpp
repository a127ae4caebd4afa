// The drag path of the response graph: on every mouse move one band of an
// output's 33 filters (31 bands, high-pass, low-pass) is recomputed and the
// channel's curve is summed again.
#include "DataDefine.h"
#include "KTVEQ.h"

#include <benchmark/benchmark.h>

namespace {

const PlotRect kPlot{40, 10, 640, 250};

// An output set as a user leaves it: some bands boosted or cut, crossovers on.
void BuildTunedOutput(CKTVEQ& eq)
{
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    eq.SetPlotRect(kPlot);
    for (int i = 0; i < 31; i += 3)
        eq.GetAt(i).SetGainIndex(140 + 10 * (i % 13));
    eq.GetHpf().SetFreq(80, 0);
    eq.GetHpf().SetSlope(3, 0);
    eq.GetLpf().SetFreq(12000, 0);
}

} // namespace

static void BM_OutputEqDragStep(benchmark::State& state)
{
    ClearProgramState();
    InitData();
    CKTVEQ eq;
    BuildTunedOutput(eq);
    CFilter& band = eq.GetAt(17);
    const PlotPoint start = band.GetHandleRect().Center();
    band.BeginDrag(start);
    int step = 0;
    for (auto _ : state) {
        // Alternate between two rows so every move changes the gain.
        const PlotPoint pt{start.x + (step & 1) * 7, start.y - 30 - (step & 1) * 10};
        band.DragBand(pt);
        eq.SumCurve();
        benchmark::DoNotOptimize(eq.GetCurve().data());
        ++step;
    }
}
BENCHMARK(BM_OutputEqDragStep);

static void BM_OutputEqSumCurve(benchmark::State& state)
{
    ClearProgramState();
    InitData();
    CKTVEQ eq;
    BuildTunedOutput(eq);
    for (auto _ : state) {
        eq.SumCurve();
        benchmark::DoNotOptimize(eq.GetCurve().data());
    }
}
BENCHMARK(BM_OutputEqSumCurve);
