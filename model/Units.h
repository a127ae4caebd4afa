// The shared numeric vocabulary: the 241-point frequency grid, the
// octave-to-Q table, the fixed band frequencies and the conversions between
// gain, frequency, plot pixels and delay steps. Free functions over constant
// tables; none keeps state.
#pragma once

#include <cstdint>
#include <string>

constexpr int FREQ_POINTS = 241;
constexpr int Q_TABLE_SIZE = 296;
constexpr int ISO_BAND_COUNT = 31;
constexpr int AXIS_FREQ_COUNT = 15;
constexpr int EFFECT_BAND_COUNT = 3;
constexpr int DELAY_STEPS_PER_MS = 48;
constexpr int DELAY_INDEX_MAX = 960;   // 20 ms in steps of 1/48 ms

extern const double g_freqTable[FREQ_POINTS];
extern const double g_octaveQTable[Q_TABLE_SIZE];
extern const int g_isoBandFreq[ISO_BAND_COUNT];
extern const int g_axisFreq[AXIS_FREQ_COUNT];
extern const int g_effectBandFreq[EFFECT_BAND_COUNT];
extern const double g_delayStepMs;
extern const uint8_t g_deviceAddress;

// Truncation toward zero that stays defined for NaN (0) and for values
// beyond int (the nearest end).
int TruncToInt(double v);

// Plot mapping: 20 Hz..20 kHz logarithmic over the width (a decade per third),
// +12 dB..-12 dB linear over the height, +12 dB at the top. A plot too small
// to divide (height <= 0, width < 3) maps to y 0 dB 0, x 0 and 20 Hz; a
// frequency <= 0 maps to x 0.
int DbToY(double db, int height);
double DbToYExact(double db, int height);
double YToDb(int y, int height);
int FreqToX(double hz, int width);
double FreqToXExact(double hz, int width);
int XToFreq(int x, int width);

// Nearest grid index 0..240; a tie goes to the upper index.
int FreqToGridIndex(double hz);
// First bandwidth index 0..294 whose Q is not above q; 295 when there is none.
int QToBandwidthIndex(double q);
// Q of a bandwidth index; the index is clamped to 0..295.
double GetOctaveQ(int index);

// The next delay index (0..960) whose distance, shown in whole centimetres or
// inches, differs from that of index. Index is clamped to 0..960 first; a zero
// step, or a step past the end, returns it unchanged.
int StepDelayIndexCm(int index, int step);
int StepDelayIndexInch(int index, int step);

// Limiter ratio index rounded to the device's steps, at most 191. The two are
// one function under the names their callers use.
int SnapRatioIndex(int n);
int SnapRatioIndexB(int n);

// A delay in steps as text, e.g. "2.100ms" or "11.0ms": formatted into out,
// which is returned.
std::string FormatDelayStepsText(std::string out, int steps);

// Fixed-point text of a number, always with '.' whatever the process locale.
std::string FormatFixed(double value, int decimals);
