#include "Units.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

// The device's frequency grid. Its values are the device's own (not a formula):
// responses are computed at exactly these points.
const double g_freqTable[FREQ_POINTS] = {
    19.7, 20.3, 20.9, 21.5, 22.1, 22.7, 23.4, 24.1, 24.8, 25.5, 26.3, 27,  // 0
    27.8, 28.7, 29.5, 30.4, 31.3, 32.2, 33.1, 34.1, 35.1, 36.1, 37.2, 38.3,
    39.4, 40.5, 41.7, 42.9, 44.2, 45.5, 46.8, 48.2, 49.6, 51.1, 52.6, 54.1,  // 24
    55.7, 57.3, 59, 60.7, 62.5, 64.3, 66.2, 68.2, 70.2, 72.2, 74.3, 76.5,
    78.7, 81.1, 83.4, 85.9, 88.4, 91, 93.6, 96.4, 99.2, 102, 105, 108,  // 48
    111, 115, 118, 121, 125, 129, 132, 136, 140, 144, 149, 153,
    158, 162, 167, 172, 179, 182, 187, 193, 198, 204, 210, 216,  // 72
    223, 229, 236, 243, 250, 257, 265, 273, 281, 289, 297, 306,
    315, 324, 334, 344, 354, 364, 375, 386, 397, 409, 420, 433,  // 96
    445, 459, 472, 486, 500, 515, 530, 545, 561, 578, 595, 612,
    630, 648, 667, 687, 707, 728, 749, 771, 794, 817, 841, 866,  // 120
    891, 917, 944, 972, 1000, 1030, 1060, 1090, 1123, 1155, 1190, 1224,
    1260, 1297, 1335, 1374, 1414, 1456, 1498, 1542, 1587, 1634, 1682, 1731,  // 144
    1782, 1834, 1888, 1943, 2000, 2059, 2119, 2181, 2245, 2311, 2378, 2448,
    2520, 2594, 2670, 2748, 2828, 2911, 2997, 3084, 3175, 3268, 3364, 3462,  // 168
    3564, 3668, 3776, 3886, 4000, 4117, 4238, 4362, 4490, 4621, 4757, 4896,
    5000, 5187, 5339, 5496, 5657, 5823, 5993, 6169, 6350, 6536, 6727, 6924,  // 192
    7127, 7336, 7551, 7772, 8000, 8234, 8476, 8724, 8980, 9243, 9514, 9792,
    10079, 10374, 10679, 10992, 11314, 11645, 11987, 12338, 12699, 13071, 13454, 13849,  // 216
    14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585,
    20000,  // 240
};

// Q of a bandwidth of N = 0.05 + 0.01 i octaves: sqrt(2^N) / (2^N - 1), rounded
// to three decimals. Listed rather than computed so the rounding is the
// device's (index 226 lies a hair above 0.5625).
const double g_octaveQTable[Q_TABLE_SIZE] = {
    28.852, 24.043, 20.608, 18.031, 16.027, 14.424, 13.112, 12.019, 11.094, 10.301,  // 0
    9.614, 9.012, 8.482, 8.010, 7.588, 7.208, 6.864, 6.551, 6.266, 6.004,  // 10
    5.764, 5.541, 5.336, 5.144, 4.966, 4.800, 4.645, 4.499, 4.362, 4.233,  // 20
    4.112, 3.997, 3.889, 3.786, 3.688, 3.595, 3.507, 3.423, 3.343, 3.266,  // 30
    3.193, 3.123, 3.056, 2.992, 2.930, 2.871, 2.814, 2.759, 2.707, 2.656,  // 40
    2.607, 2.560, 2.515, 2.471, 2.428, 2.387, 2.348, 2.309, 2.272, 2.236,  // 50
    2.201, 2.167, 2.134, 2.102, 2.071, 2.041, 2.012, 1.983, 1.955, 1.928,  // 60
    1.902, 1.877, 1.852, 1.827, 1.804, 1.780, 1.758, 1.736, 1.714, 1.693,  // 70
    1.673, 1.653, 1.633, 1.614, 1.596, 1.577, 1.559, 1.542, 1.525, 1.508,  // 80
    1.492, 1.475, 1.460, 1.444, 1.429, 1.414, 1.400, 1.385, 1.371, 1.358,  // 90
    1.344, 1.331, 1.318, 1.305, 1.293, 1.280, 1.268, 1.256, 1.245, 1.233,  // 100
    1.222, 1.211, 1.200, 1.189, 1.179, 1.168, 1.158, 1.148, 1.138, 1.128,  // 110
    1.119, 1.109, 1.100, 1.091, 1.082, 1.073, 1.064, 1.056, 1.047, 1.039,  // 120
    1.031, 1.023, 1.015, 1.007, 0.999, 0.991, 0.984, 0.976, 0.969, 0.961,  // 130
    0.954, 0.947, 0.940, 0.933, 0.927, 0.920, 0.913, 0.907, 0.900, 0.894,  // 140
    0.887, 0.881, 0.875, 0.869, 0.863, 0.857, 0.851, 0.845, 0.840, 0.834,  // 150
    0.828, 0.823, 0.817, 0.812, 0.807, 0.801, 0.796, 0.791, 0.786, 0.781,  // 160
    0.776, 0.771, 0.766, 0.761, 0.757, 0.752, 0.747, 0.742, 0.738, 0.733,  // 170
    0.729, 0.724, 0.720, 0.716, 0.711, 0.707, 0.703, 0.699, 0.695, 0.690,  // 180
    0.686, 0.682, 0.678, 0.674, 0.671, 0.667, 0.663, 0.659, 0.655, 0.652,  // 190
    0.648, 0.644, 0.641, 0.637, 0.633, 0.630, 0.626, 0.623, 0.620, 0.616,  // 200
    0.613, 0.609, 0.606, 0.603, 0.600, 0.596, 0.593, 0.590, 0.587, 0.584,  // 210
    0.581, 0.577, 0.574, 0.571, 0.568, 0.565, 0.563, 0.560, 0.557, 0.554,  // 220
    0.551, 0.548, 0.545, 0.543, 0.540, 0.537, 0.534, 0.532, 0.529, 0.526,  // 230
    0.524, 0.521, 0.518, 0.516, 0.513, 0.511, 0.508, 0.506, 0.503, 0.501,  // 240
    0.498, 0.496, 0.493, 0.491, 0.489, 0.486, 0.484, 0.482, 0.479, 0.477,  // 250
    0.475, 0.473, 0.470, 0.468, 0.466, 0.464, 0.461, 0.459, 0.457, 0.455,  // 260
    0.453, 0.451, 0.449, 0.447, 0.445, 0.442, 0.440, 0.438, 0.436, 0.434,  // 270
    0.432, 0.430, 0.428, 0.427, 0.425, 0.423, 0.421, 0.419, 0.417, 0.415,  // 280
    0.413, 0.411, 0.410, 0.408, 0.406, 0.404,  // 290
};

const int g_isoBandFreq[ISO_BAND_COUNT] = {
    20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
    12500, 16000, 20000,
};

const int g_axisFreq[AXIS_FREQ_COUNT] = {
    20, 32, 53, 87, 143, 235, 386, 632, 1035, 1696, 2778, 4551, 7455, 12210, 20000,
};

const int g_effectBandFreq[EFFECT_BAND_COUNT] = { 100, 1000, 10000 };

const double g_delayStepMs = 1.0 / DELAY_STEPS_PER_MS;
const uint8_t g_deviceAddress = 1;

namespace {

constexpr double PLOT_DB_RANGE = 24;      // +12 dB at the top to -12 dB at the bottom
constexpr double PLOT_DB_TOP = 12;
constexpr double PLOT_FREQ_MIN = 20;
constexpr double PLOT_FREQ_MAX = 20000;

// Speed of sound as the delay panel shows distances: base + 0.6 (T - 50) m/s
// at the device's temperature value 75 (25 degrees C).
constexpr double SOUND_TEMPERATURE = 75;
constexpr double SOUND_BASE = 331;
constexpr double SOUND_BASE_INCH_END = 331.4;   // the inch display's base at 20 ms
constexpr double DELAY_END_MS = 20;
constexpr double FEET_PER_METRE = 3.2808;
constexpr double INCHES_PER_METRE = 39.3696;

// Delay text: beyond this many steps the device counts whole milliseconds.
constexpr int DELAY_TEXT_STEP_LIMIT = 476;
constexpr double DELAY_TEXT_MS_OFFSET = 466;
constexpr double DELAY_TEXT_MS_PER_STEP = 0.021;
constexpr double DELAY_TEXT_COARSE_FROM_MS = 10;

constexpr int RATIO_INDEX_MAX = 191;

int ClampDelayIndex(int index)
{
    return std::clamp(index, 0, DELAY_INDEX_MAX);
}

double SoundSpeed(double base)
{
    return base + 0.6 * (SOUND_TEMPERATURE - 50);
}

double DelayIndexMs(int index)
{
    return index == DELAY_INDEX_MAX ? DELAY_END_MS : index * g_delayStepMs;
}

// Distances are shown as whole units, rounded as "%0.0f" rounds: to nearest,
// ties to even, on the exact binary value (nearbyint in the default mode).
int RoundShown(double v)
{
    return TruncToInt(std::nearbyint(v));
}

int ShownCm(int index)
{
    return RoundShown(SoundSpeed(SOUND_BASE) / 1000 * DelayIndexMs(index) * 100);
}

int ShownInch(int index)
{
    const double base = index == DELAY_INDEX_MAX ? SOUND_BASE_INCH_END : SOUND_BASE;
    return RoundShown(SoundSpeed(base) / 1000 * DelayIndexMs(index) * FEET_PER_METRE * 12);
}

bool AtStepEnd(int index, int step)
{
    return step == 0 || (step > 0 && index == DELAY_INDEX_MAX) || (step < 0 && index == 0);
}

// Moves index by step until the shown distance differs by a whole unit, or an
// end of the range is reached. index lies in range and is not at the end that
// step moves toward.
int WalkToNextShown(int index, int step, int (*shown)(int))
{
    // A step across the whole range lands on an end anyway; this keeps
    // index + step from overflowing.
    step = std::clamp(step, -DELAY_INDEX_MAX, DELAY_INDEX_MAX);
    const int start = shown(index);
    int n = ClampDelayIndex(index + step);
    for (;;) {
        const int d = shown(n);
        if (step > 0 ? d - start >= 1 : d - start <= -1)
            return n;
        n += step;
        if (n >= DELAY_INDEX_MAX)
            return DELAY_INDEX_MAX;
        if (n < 0)
            return 0;
    }
}

} // namespace

int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

int DbToY(double db, int height)
{
    return TruncToInt(DbToYExact(db, height) + 0.5);
}

double DbToYExact(double db, int height)
{
    if (height <= 0)
        return 0;
    return height / PLOT_DB_RANGE * (PLOT_DB_TOP - db);
}

double YToDb(int y, int height)
{
    if (height <= 0)
        return 0;
    const double d = PLOT_DB_TOP - PLOT_DB_RANGE * y / height;
    return d > 0 ? d + 0.5 : d - 0.5;
}

int FreqToX(double hz, int width)
{
    return TruncToInt(FreqToXExact(hz, width));
}

double FreqToXExact(double hz, int width)
{
    const int decade = width / 3;
    if (decade <= 0 || !(hz > 0))
        return 0;
    return std::log10(hz / PLOT_FREQ_MIN) * decade;
}

int XToFreq(int x, int width)
{
    const int decade = width / 3;
    if (decade <= 0)
        return static_cast<int>(PLOT_FREQ_MIN);
    const double f = PLOT_FREQ_MIN * std::pow(10.0, static_cast<double>(x) / decade);
    return static_cast<int>(std::clamp(f, PLOT_FREQ_MIN, PLOT_FREQ_MAX));
}

int FreqToGridIndex(double hz)
{
    for (int i = 0; i < FREQ_POINTS; ++i) {
        if (g_freqTable[i] < hz)
            continue;
        if (i == 0)
            return 0;
        // A tie goes to the upper entry.
        return hz - g_freqTable[i - 1] < g_freqTable[i] - hz ? i - 1 : i;
    }
    return FREQ_POINTS - 1;
}

int QToBandwidthIndex(double q)
{
    for (int i = 0; i < Q_TABLE_SIZE - 1; ++i) {
        if (q >= g_octaveQTable[i])
            return i;
    }
    return Q_TABLE_SIZE - 1;
}

double GetOctaveQ(int index)
{
    return g_octaveQTable[std::clamp(index, 0, Q_TABLE_SIZE - 1)];
}

int StepDelayIndexCm(int index, int step)
{
    index = ClampDelayIndex(index);
    if (AtStepEnd(index, step))
        return index;
    return WalkToNextShown(index, step, ShownCm);
}

int StepDelayIndexInch(int index, int step)
{
    index = ClampDelayIndex(index);
    if (AtStepEnd(index, step))
        return index;
    const int n = WalkToNextShown(index, step, ShownInch);
    if (n <= 0 || n >= DELAY_INDEX_MAX)
        return n;
    // Inside the range the index snaps to the time of the whole inch shown,
    // at the speed of the 20 ms end.
    const double ms = ShownInch(n) / INCHES_PER_METRE * 1000 / SoundSpeed(SOUND_BASE_INCH_END);
    if (ms >= DELAY_END_MS)
        return DELAY_INDEX_MAX;
    return ClampDelayIndex(TruncToInt(ms * DELAY_STEPS_PER_MS + 0.5));
}

int SnapRatioIndex(int n)
{
    if (n > 11 && (n - 1) % 10 != 0 && (n - 1) % 10 != 5)
        n = n / 10 * 10 + 6;
    return std::min(n, RATIO_INDEX_MAX);
}

int SnapRatioIndexB(int n)
{
    return SnapRatioIndex(n);
}

std::string FormatDelayStepsText(std::string out, int steps)
{
    const double ms = steps > DELAY_TEXT_STEP_LIMIT ? steps - DELAY_TEXT_MS_OFFSET
                                                    : steps * DELAY_TEXT_MS_PER_STEP;
    out = FormatFixed(ms, ms >= DELAY_TEXT_COARSE_FROM_MS ? 1 : 3) + "ms";
    return out;
}

std::string FormatFixed(double value, int decimals)
{
    // Room for the largest double in fixed notation with the most decimals.
    char buf[400];
    decimals = std::clamp(decimals, 0, 40);
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    return std::string(buf, end);
}
