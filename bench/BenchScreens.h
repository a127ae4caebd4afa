// The screens the widget benchmarks run on (WidgetBenchMain.cpp).
#pragma once

class QScreen;
class QWidget;

// Offscreen, one screen for each pixel ratio 1..kBenchRatios.
constexpr int kBenchRatios = 2;

// The screen of that pixel ratio; the primary screen where the caller chose
// a platform of its own.
QScreen* BenchScreen(int ratio);

// Shows the window on the screen of that ratio and waits until it is
// exposed, its first paint done.
void ShowOnBenchScreen(QWidget& window, int ratio);
