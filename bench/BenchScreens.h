// The screens the widget benchmarks run on (WidgetBenchMain.cpp).
#pragma once

class QScreen;

// Offscreen, one screen for each pixel ratio 1..kBenchRatios.
constexpr int kBenchRatios = 2;

// The screen of that pixel ratio; the primary screen where the caller chose
// a platform of its own.
QScreen* BenchScreen(int ratio);
