// Refreshing the whole mixer page: the twelve columns take their sixteen
// levels from the channel objects (as after a preset arrives), then the page
// with its ten visible columns is painted. Goal: well inside one 60 Hz frame
// (16 ms) for load and paint together.
//
//   mixer_bench [benchmark flags]
//
// Without a display the page is painted offscreen.
#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "MixInPutCom.h"
#include "PlatformGlobals.h"

#include <benchmark/benchmark.h>

#include <QPixmap>


namespace {

constexpr double kGoalMs = 16.0;

struct Mixer {
    Mixer()
    {
        InitData();
        CreateSharedDrawingObjects();
        data.LoadFromImage(g_curPresetImage, 0);
        page.SetData(&data);
        page.resize(1280, 449);
        page.CreateColumns();
    }
    // A different level in every cell, so each refresh changes every row.
    void Vary(int round)
    {
        for (int out = 0; out < OUTPUT_COUNT; ++out)
            for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
                data.GetOut(out).SetMixInLevel(input, static_cast<uint8_t>((out * 7 + input * 3 + round) % 101));
    }
    CKTV_Data data;
    CMixInPutCom page{nullptr};
};

// paint: the page is painted after each load, as the screen would show it.
void Refresh(benchmark::State& state, bool paint)
{
    Mixer mixer;
    QPixmap target(mixer.page.size());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mixer.Vary(++round);
        state.ResumeTiming();
        mixer.page.LoadColumns();
        if (paint)
            mixer.page.render(&target);
    }
    state.counters["goal_ms"] = kGoalMs;
}

void LoadColumns(benchmark::State& state)
{
    Refresh(state, false);
}

void LoadAndPaint(benchmark::State& state)
{
    Refresh(state, true);
}

// What the mixer page adds to the program's start: the page and its twelve
// columns built, placed and loaded.
void BuildPage(benchmark::State& state)
{
    InitData();
    CreateSharedDrawingObjects();
    CKTV_Data data;
    data.LoadFromImage(g_curPresetImage, 0);
    for (auto _ : state) {
        CMixInPutCom page{nullptr};
        page.SetData(&data);
        page.resize(1280, 449);
        page.CreateColumns();
    }
}

// The first build also draws the pictures the columns use.
BENCHMARK(BuildPage)->Name("BuildPageFirst")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildPage)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
