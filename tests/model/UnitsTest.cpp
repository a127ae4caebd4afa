/*
 * Checks the unit conversions and fixed tables that the plot and edit pages share. It covers the
 * frequency grid and the Q table, the mapping between dB or Hz and plot pixels, and the
 * nearest-entry searches into those tables. It also covers delay-index stepping in centimetres and
 * inches, ratio snapping, and text formatting. Most tests list cases as small structs holding an
 * input and the expected result, then loop over them. Each check streams the case into its failure
 * message, so a failing line names the index or value that broke. The global arrays are read
 * directly and also through their accessor functions.
 */
#include "DataDefine.h"
#include "TestReset.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An empty fixture: these tests need only what StartUpTest gives them.
class UnitsTest : public StartUpTest {};

TEST_F(UnitsTest, GridIsTheDeviceTableNotAFormula)
{
    struct Case { int index; double hz; };
    // EXPECT_EQ compares doubles exactly, so each grid entry must equal its literal, e.g. index
    // 193 must be 5187 and not 5187.3. The cases pin both ends (0 gives 19.7 Hz, 240 gives 20000
    // Hz) and the neighbourhoods of 1 kHz and 5 kHz.
    const Case cases[] = {
        { 0, 19.7 }, { 11, 27 }, { 76, 179 }, { 136, 1000 }, { 192, 5000 }, { 193, 5187 },
        { 216, 10079 }, { 239, 19585 }, { 240, 20000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_freqTable[c.index], c.hz) << "index " << c.index;
    // Strict ascent over every one of the FREQ_POINTS entries means no two indices share a
    // frequency.
    for (int i = 1; i < FREQ_POINTS; ++i)
        EXPECT_LT(g_freqTable[i - 1], g_freqTable[i]) << "index " << i;
}

TEST_F(UnitsTest, OctaveQTableHoldsTheRoundedValues)
{
    struct Case { int index; double q; };
    const Case cases[] = {
        { 0, 28.852 }, { 1, 24.043 }, { 60, 2.201 }, { 226, 0.563 }, { 294, 0.406 }, { 295, 0.404 },
    };
    // The raw array and GetOctaveQ must agree at each index, within EXPECT_DOUBLE_EQ's few-ULP
    // tolerance.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(g_octaveQTable[c.index], c.q) << "index " << c.index;
        EXPECT_DOUBLE_EQ(GetOctaveQ(c.index), c.q) << "index " << c.index;
    }
    // Q may stay level between neighbours (EXPECT_LE) but never rises, unlike the grid's strict
    // order.
    for (int i = 1; i < Q_TABLE_SIZE; ++i)
        EXPECT_LE(g_octaveQTable[i], g_octaveQTable[i - 1]) << "index " << i;
}

TEST_F(UnitsTest, GetOctaveQClampsAnIndexOutsideTheTable)
{
    // Below the table, the index clamps to entry 0 (28.852). At 296 and above it clamps to the
    // last entry, 295 (0.404).
    EXPECT_DOUBLE_EQ(GetOctaveQ(-1), 28.852);
    EXPECT_DOUBLE_EQ(GetOctaveQ(296), 0.404);
    EXPECT_DOUBLE_EQ(GetOctaveQ(100000), 0.404);
}

TEST_F(UnitsTest, FixedBandFrequencyTables)
{
    EXPECT_EQ(g_isoBandFreq[0], 20);
    EXPECT_EQ(g_isoBandFreq[17], 1000);
    EXPECT_EQ(g_isoBandFreq[ISO_BAND_COUNT - 1], 20000);
    EXPECT_EQ(g_axisFreq[7], 632);
    EXPECT_EQ(g_axisFreq[AXIS_FREQ_COUNT - 1], 20000);
    EXPECT_EQ(g_effectBandFreq[1], 1000);
    // The whole delay range is 20 ms. With 960 as the top index, as the delay tests use, one step
    // is 20 / 960 = 0.020833 ms.
    EXPECT_DOUBLE_EQ(g_delayStepMs * DELAY_INDEX_MAX, 20.0);
    EXPECT_EQ(g_deviceAddress, 1);
}

TEST_F(UnitsTest, DbMapsLinearlyOntoPlotHeightTopIsPlus12)
{
    struct Case { double db; int height; int y; double exact; };
    // y = (12 - dB) / 24 * height. For 6 dB at height 240 that gives 6 / 24 * 240 = 60. DbToY adds
    // 0.5 and truncates, while DbToYExact keeps the fraction. A height of zero or below gives 0
    // from both.
    const Case cases[] = {
        { 0, 240, 120, 120 },
        { 12, 240, 0, 0 },
        { -12, 240, 240, 240 },
        { 6, 240, 60, 60 },
        { -1.5, 240, 135, 135 },      // 135 + 0.5 truncates to 135
        { 1, 100, 46, 100.0 / 24 * 11 }, // 45.83 + 0.5
        { 0, 0, 0, 0 },               // no plot
        { 0, -240, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DbToY(c.db, c.height), c.y) << c.db << " dB, height " << c.height;
        EXPECT_DOUBLE_EQ(DbToYExact(c.db, c.height), c.exact) << c.db << " dB, height " << c.height;
    }
}

TEST_F(UnitsTest, YToDbRoundsAwayFromZeroForTheCallersTruncation)
{
    struct Case { int y; int height; double db; };
    // The inverse is 12 - 24 * y / height, shifted half a dB away from zero. For example y 60
    // gives 6, shown as 6.5, and y 125 gives -0.5, shown as -1.0.
    const Case cases[] = {
        { 0, 240, 12.5 },
        { 60, 240, 6.5 },
        { 120, 240, -0.5 },   // 0 dB is not above zero
        { 125, 240, -1.0 },
        { 240, 240, -12.5 },
        { 10, 0, 0 },         // no plot: nothing to divide by
        { 10, -5, 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(YToDb(c.y, c.height), c.db) << "y " << c.y << ", height " << c.height;
}

TEST_F(UnitsTest, FrequencyMapsOneDecadePerThirdOfTheWidth)
{
    struct Case { double hz; int width; int x; };
    // x = log10(hz / 20) * (width / 3), with the width divided as an integer. So 600 px gives 200
    // px per decade, and 1000 Hz lands at log10(50) * 200 = 339.79, truncated to 339.
    const Case cases[] = {
        { 20, 600, 0 },
        { 200, 600, 200 },
        { 2000, 600, 400 },
        { 20000, 600, 600 },
        { 1000, 600, 339 },     // log10(50) * 200 = 339.79
        { 10, 600, -60 },       // -60.21 truncates toward zero
        { 20000, 602, 600 },    // 602 div 3 = 200
        { 1000, 0, 0 },         // no plot
        { 1000, 2, 0 },
        { 0, 600, 0 },          // no logarithm of zero
        { -50, 600, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreqToX(c.hz, c.width), c.x) << c.hz << " Hz, width " << c.width;
    EXPECT_NEAR(FreqToXExact(1000, 600), 339.794, 0.001);
}

TEST_F(UnitsTest, XToFreqStaysWithin20HzAnd20kHz)
{
    struct Case { int x; int width; int hz; };
    // hz = 20 * 10^(x / (width / 3)), made whole and clamped to 20..20000. A width of zero or
    // below gives the 20 Hz floor.
    const Case cases[] = {
        { 0, 600, 20 },
        { 200, 600, 200 },
        { 300, 600, 632 },      // 20 * 10^1.5 = 632.46
        { 600, 600, 20000 },
        { 601, 600, 20000 },
        { 5000, 600, 20000 },
        { -1, 600, 20 },
        { -5000, 600, 20 },
        { 100, 0, 20 },         // no plot: nothing to divide by
        { 100, -600, 20 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(XToFreq(c.x, c.width), c.hz) << "x " << c.x << ", width " << c.width;
}

TEST_F(UnitsTest, FreqToGridIndexPicksTheNearestEntryTiesGoUp)
{
    struct Case { double hz; int index; };
    // Returns the nearest grid index, and an exact halfway point takes the upper entry. Anything
    // below the first entry gives 0 and anything above the last gives 240.
    const Case cases[] = {
        { 1000, 136 },
        { 19, 0 },
        { 19.7, 0 },
        { -1, 0 },
        { 30000, 240 },
        { 20000, 240 },
        { 1015, 137 },     // halfway between 1000 and 1030
        { 1014.9, 136 },
        { 175.5, 76 },     // halfway between 172 and 179
        { 175.4, 75 },
        { 180.5, 77 },     // halfway between 179 and 182
        { 5093.5, 193 },   // halfway between 5000 and 5187
        { 5093, 192 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreqToGridIndex(c.hz), c.index) << c.hz << " Hz";
}

TEST_F(UnitsTest, QToBandwidthIndexFindsTheFirstQNotAboveIt)
{
    struct Case { double q; int index; };
    // Since Q falls with index, a larger Q gives a smaller index. Any Q above entry 0 gives 0, and
    // anything below the last entry gives 295.
    const Case cases[] = {
        { 100, 0 },
        { 28.852, 0 },
        { 28.851, 1 },
        { 24.043, 1 },
        { 2.201, 60 },
        { 0.406, 294 },
        { 0.405, 295 },    // below entry 294, though not below entry 295
        { 0, 295 },
        { -3, 295 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QToBandwidthIndex(c.q), c.index) << "Q " << c.q;
}

// Shared by both step tests: the starting index, a signed step count and the expected index.
struct StepCase { int index; int step; int result; };

// Every index of a centimetre step is 34.6 / 48 = 0.7208 cm (346 m/s).
TEST_F(UnitsTest, StepDelayIndexCmMovesToTheNextWholeCentimetre)
{
    // Before stepping, the start is clamped into 0..960, so 2000 acts as 960 and -5 as 0. Results
    // past either end stop at the end.
    const StepCase cases[] = {
        { 960, 1, 960 },     // already at 20 ms
        { 0, -1, 0 },
        { 960, -1, 959 },    // 692 cm -> 691.28 shows 691
        { 0, 1, 1 },         // 0 -> 0.72 shows 1
        { 5, 1, 7 },         // 3.60 shows 4; 6: 4.33 still 4; 7: 5.05 shows 5
        { 7, -1, 6 },        // 5 -> 4.33 shows 4
        { 6, -1, 4 },        // 4 -> 5: 3.60 still 4; 4: 2.88 shows 3
        { 119, 1, 121 },     // 85.78 shows 86; 120: exactly 86.5 shows 86 (ties to even); 121: 87.22
        { 121, -1, 120 },    // 87 -> 86
        { 0, 10, 10 },       // 7.2 shows 7
        { 955, 10, 960 },    // past the end stops at the end
        { 955, 100000, 960 },
        { 5, -100000, 0 },
        { 100, 0, 100 },     // no step, no move
        { -5, -1, 0 },       // out of range: clamped first
        { 2000, 1, 960 },
        { 2000, -1, 959 },
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(StepDelayIndexCm(c.index, c.step), c.result) << "index " << c.index << ", step " << c.step;
}

// Every index shows 0.346 * 39.3696 / 48 = 0.28379 in; a stop inside the range
// snaps to trunc(d / (0.3464 * 39.3696) * 48 + 0.5) = trunc(d * 3.51967 + 0.5).
TEST_F(UnitsTest, StepDelayIndexInchMovesToTheIndexOfTheNextWholeInch)
{
    // After reaching the next whole inch, the result snaps to that inch's own index by the formula
    // above, so it can move several indices. From 0, the first whole inch appears at index 2, then
    // trunc(1 * 3.51967 + 0.5) = 4.
    const StepCase cases[] = {
        { 960, 1, 960 },
        { 0, -1, 0 },
        { 960, -1, 957 },    // 20 ms at 346.4 m/s shows 273; 959: 272.15 shows 272 -> 957.35
        { 0, 1, 4 },         // 1: 0.28 shows 0; 2: 0.57 shows 1 -> 3.52 + 0.5
        { 4, 1, 7 },         // 1.14 shows 1; 5: 1.42 still 1; 6: 1.70 shows 2 -> 7.04
        { 7, -1, 4 },        // 1.99 shows 2; 6: 1.70 still 2; 5: 1.42 shows 1 -> 4
        { 500, 1, 503 },     // 141.89 shows 142; 501, 502 still 142; 503: 142.75 shows 143 -> 503.31
        { 500, -1, 496 },    // 499: 141.61 still 142; 498: 141.33 shows 141 -> 496.27
        { 955, 10, 960 },
        { 100, 0, 100 },
        { -5, -1, 0 },
        { 2000, 1, 960 },
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(StepDelayIndexInch(c.index, c.step), c.result) << "index " << c.index << ", step " << c.step;
}

// A spin that does not move would leave the user stuck at a distance.
TEST_F(UnitsTest, DelayStepsAlwaysMoveTowardTheStepUntilTheEnd)
{
    // This runs over every index 0..DELAY_INDEX_MAX in both units. A step up must rise below the
    // top and a step down must fall above zero, so the inch snap never lands back on its start.
    for (int index = 0; index <= DELAY_INDEX_MAX; ++index) {
        if (index < DELAY_INDEX_MAX) {
            EXPECT_GT(StepDelayIndexCm(index, 1), index) << "cm up from " << index;
            EXPECT_GT(StepDelayIndexInch(index, 1), index) << "inch up from " << index;
        }
        if (index > 0) {
            EXPECT_LT(StepDelayIndexCm(index, -1), index) << "cm down from " << index;
            EXPECT_LT(StepDelayIndexInch(index, -1), index) << "inch down from " << index;
        }
    }
}

TEST_F(UnitsTest, SnapRatioIndexRoundsToTheDeviceSteps)
{
    // Both snapping functions must give the same answer. In these cases 12..19 collapse to 16, 20
    // jumps to 26, 27 drops to 26, and anything above 191 stays at 191.
    const struct { int n; int snapped; } cases[] = {
        { 0, 0 }, { 5, 5 }, { 11, 11 },
        { 12, 16 }, { 15, 16 }, { 16, 16 }, { 17, 16 }, { 19, 16 },
        { 20, 26 }, { 21, 21 }, { 26, 26 }, { 27, 26 },
        { 181, 181 }, { 186, 186 }, { 191, 191 }, { 192, 191 }, { 200, 191 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapRatioIndex(c.n), c.snapped) << "n " << c.n;
        EXPECT_EQ(SnapRatioIndexB(c.n), c.snapped) << "n " << c.n;
    }
}

TEST_F(UnitsTest, FormatDelayStepsTextShowsMilliseconds)
{
    // In these cases the old text passed in never shows up in the result. Up to 476 steps the text
    // is steps * 0.021 with three decimals, e.g. 100 gives 2.100. Beyond that it is steps - 466
    // whole ms with one decimal, e.g. 477 gives 11.0 and 960 gives 494.0.
    const struct { int steps; const char* text; } cases[] = {
        { 0, "0.000ms" },
        { 100, "2.100ms" },
        { 476, "9.996ms" },   // still 0.021 ms a step
        { 477, "11.0ms" },    // whole milliseconds beyond 476 steps
        { 960, "494.0ms" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDelayStepsText("old text", c.steps), c.text) << c.steps << " steps";
}

TEST_F(UnitsTest, FormatFixedRoundsLikePrintfWithAPoint)
{
    // Rounding matches printf's %.*f. 2.5 and 0.125 are exact binary ties and go to the even
    // digit, while a negative decimal count acts as zero.
    const struct { double value; int decimals; const char* text; } cases[] = {
        { 2.5, 0, "2" },          // exact tie: to even
        { 3.5, 0, "4" },
        { 0.125, 2, "0.12" },
        { -1.5, 1, "-1.5" },
        { 1234.5678, 3, "1234.568" },
        { 7, -2, "7" },           // no negative precision
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

} // namespace
