// Start-up reset, grid lookups and frame building: work on every start and on
// every edit that reaches the device.
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "Units.h"

#include <benchmark/benchmark.h>

static void BM_InitData(benchmark::State& state)
{
    for (auto _ : state) {
        InitData();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InitData);

static void BM_FreqToGridIndex(benchmark::State& state)
{
    double hz = 20.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FreqToGridIndex(hz));
        hz = hz < 20000.0 ? hz * 1.01 : 20.0;
    }
}
BENCHMARK(BM_FreqToGridIndex);

static void BM_BuildOutputBlockFrame(benchmark::State& state)
{
    InitData();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildBlockFrame(0, BLOCK_OUTPUT, 3, true, false));
}
BENCHMARK(BM_BuildOutputBlockFrame);
