/*
 * Tests how a CFilter places its handle, label and width handles on a plot, and how pointer drags
 * change its frequency, gain, bandwidth and bypass. The fixture helpers return filters already
 * sized to kPlot, with g_editFlag set so edits mark the filter pending. Band builds an EQ band,
 * and Crossover builds a high-pass or low-pass with a handle mode. A drag begins with BeginDrag on
 * the handle, which keeps the grab offset, and each drag call reports whether anything changed.
 * RecordingSlider logs every position the filter sends.
 */
#include "DataDefine.h"
#include "Filter.h"
#include "ModelTestSupport.h"
#include "TestReset.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using modeltest::StoredOwnBypass;
using modeltest::StoredTempBypass;

// A plot of 600 x 240 pixels: a decade is 200 pixels, a dB 10 pixels.
constexpr PlotRect kPlot = {40, 10, 640, 250};
// Width and height of kPlot, used to turn frequencies and decibels into plot pixels.
constexpr int W = 600;
constexpr int H = 240;

// Keeps every slider update, including updates that repeat an earlier value, so a test can compare
// the whole sequence.
struct RecordingSlider : IBandSlider {
    std::vector<int> positions;
    std::vector<int> freqs;
    void SetPos(int gainIndex) override { positions.push_back(gainIndex); }
    void SetPosFromFrequency(int hz) override { freqs.push_back(hz); }
};

class FilterDragTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // Edit flag on for every test, so drags mark their filter pending.
        g_editFlag = 1;
    }

    // Gain index 200 is 0 dB, and each dB is ten index steps, so 260 is +6 dB. The plot is set
    // last so the geometry uses the final settings.
    static CFilter Band(int hz, int gainIndex, int type = FILTER_PEAKING, int number = 10)
    {
        CFilter f;
        f.SetBandNumber(number);
        f.SetType(type);
        f.SetFreq(hz, 0);
        f.SetGainIndex(gainIndex);
        f.SetPlotSize(kPlot);
        return f;
    }

    // The handle mode picks the cutoff drag rule: modes 9, 10 and 11 have their own rules, while 8
    // and 12 take the plain one.
    static CFilter Crossover(int type, int hz, int mode = 12)
    {
        CFilter f;
        f.SetType(type);
        f.SetEqBand(0);
        f.SetHandleMode(mode);
        f.SetFreq(hz, 0);
        f.SetPlotSize(kPlot);
        return f;
    }

    // The window point of a plot position.
    static PlotPoint At(int x, int y) { return {x + PLOT_LEFT, y + PLOT_TOP}; }
    // Plot-relative x, before PLOT_LEFT is added; At adds the offsets.
    static int XOf(int hz) { return FreqToX(hz, W); }
};

void ExpectRect(const PlotRect& r, PlotRect want)
{
    EXPECT_EQ(r.left, want.left);
    EXPECT_EQ(r.top, want.top);
    EXPECT_EQ(r.right, want.right);
    EXPECT_EQ(r.bottom, want.bottom);
}

TEST_F(FilterDragTest, BandHandleLabelAndWidthHandlesArePlacedAroundTheBand)
{
    CFilter f = Band(1000, 200);
    f.SetBandwidthIndex(195);   // 2 octaves: edges at 500 and 2000 Hz
    // x of 1000 Hz is 339, 0 dB is y 120.
    ExpectRect(f.GetHandleRect(), {371, 122, 387, 138});
    // The label is 176 pixels wide, centred on the handle, and starts 9 pixels below it.
    ExpectRect(f.GetLabelRect(), {291, 147, 467, 163});
    ExpectRect(f.GetHighWidthRect(), {446, 136, 454, 144});   // 2000 Hz at x 400, 10 px out
    ExpectRect(f.GetLowWidthRect(), {305, 136, 313, 144});    // 500 Hz at x 279, 10 px out

    const auto& curve = f.GetCurve();
    // The curve spans the plot and returns to the 0 dB line at both ends. Point 137 falls on 1000
    // Hz.
    EXPECT_EQ(curve[0].x, 40);
    EXPECT_EQ(curve[0].y, 130);
    EXPECT_EQ(curve[CURVE_POINTS - 1].x, 640);
    EXPECT_EQ(curve[CURVE_POINTS - 1].y, 130);
    EXPECT_EQ(curve[137].x, 40 + 339);
}

TEST_F(FilterDragTest, HandlesStayInsideThePlotAndLabelsMoveAboveNearTheBottom)
{
    struct Case {
        const char* what;
        int hz;
        int gainIndex;
        int number;
        int type;
        PlotRect handle;
        int labelLeft, labelTop, labelRight;
    };
    // Handles stay inside the plot except for low band numbers: band 3 at 20 Hz sits 8 pixels past
    // the left edge, while band 10 stops at 40. Near the bottom, the label moves above the handle
    // (209 against 234).
    const Case cases[] = {
        {"band 10 at 20 Hz", 20, 200, 10, FILTER_PEAKING, {40, 122, 56, 138}, 40, 147, 176},
        {"band 3 at 20 Hz", 20, 200, 3, FILTER_PEAKING, {32, 122, 48, 138}, 40, 147, 176},
        {"band at 20000 Hz", 20000, 200, 30, FILTER_PEAKING, {624, 122, 640, 138}, 480, 147, 640},
        {"band at +12 dB", 1000, 320, 10, FILTER_PEAKING, {371, 10, 387, 26}, 291, 35, 467},
        {"band near the bottom", 1000, 80, 10, FILTER_PEAKING, {371, 234, 387, 250}, 291, 209, 467},
        {"low shelf", 100, 260, 5, FILTER_LOW_SHELF, {171, 62, 187, 78}, 171, 87, 277},
        {"high shelf at the right", 16000, 260, 29, FILTER_HIGH_SHELF, {612, 62, 628, 78}, 524, 87, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFilter f = Band(c.hz, c.gainIndex, c.type, c.number);
        ExpectRect(f.GetHandleRect(), c.handle);
        EXPECT_EQ(f.GetLabelRect().left, c.labelLeft);
        EXPECT_EQ(f.GetLabelRect().top, c.labelTop);
        EXPECT_EQ(f.GetLabelRect().right, c.labelRight);
        EXPECT_EQ(f.GetLabelRect().bottom - f.GetLabelRect().top, 16);
    }
}

TEST_F(FilterDragTest, CutoffHandlesHangBelowTheZeroLine)
{
    const CFilter hp = Crossover(FILTER_HIGH_PASS, 100);
    // The handle hangs 10 pixels below its dB point (190 gives top 200), and the label starts 15
    // pixels above the handle.
    ExpectRect(hp.GetHandleRect(), {171, 200, 187, 216});   // -7 dB is y 190
    ExpectRect(hp.GetLabelRect(), {171, 185, 237, 241});
    const CFilter lp = Crossover(FILTER_LOW_PASS, 20000);
    ExpectRect(lp.GetHandleRect(), {632, 230, 648, 246});   // -10 dB is y 220; 8 px past the edge
    ExpectRect(lp.GetLabelRect(), {574, 215, 640, 266});
}

TEST_F(FilterDragTest, DraggingABandSetsWholeDecibelsAndTheBypass)
{
    RecordingSlider slider;
    CFilter f = Band(1000, 260);
    f.SetTempBypass(1);
    f.AttachSlider(&slider);
    f.BeginDrag(f.GetHandleRect().Center());

    // The middle of the plot is 0 dB: bypassed.
    EXPECT_TRUE(f.DragBand(At(XOf(1000), H / 2)));
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_EQ(StoredOwnBypass(f), 1);
    EXPECT_EQ(f.GetFreq(), 990);   // the pixel's frequency

    // One whole-dB row up is +1.0 dB and clears both bypass flags.
    EXPECT_TRUE(f.DragBand(At(XOf(1000), H / 2 - H / 24)));
    EXPECT_NEAR(f.GetGain(), 1.0, 1e-9);
    // +1 dB is gain index 210, ten steps above 200 at 0 dB.
    EXPECT_EQ(f.GetGainIndex(), 210);
    EXPECT_EQ(StoredOwnBypass(f), 0);
    EXPECT_EQ(StoredTempBypass(f), 0);
    EXPECT_EQ(f.GetPending(), 1);
    EXPECT_FALSE(f.DragBand(At(XOf(1000), H / 2 - H / 24)));   // the same spot again

    // Beyond the top is +12 dB, and always reported.
    EXPECT_TRUE(f.DragBand(At(XOf(1000), -50)));
    EXPECT_NEAR(f.GetGain(), 12.0, 1e-9);
    EXPECT_TRUE(f.DragBand(At(XOf(1000), -50)));
    // Beyond the bottom is -12 dB.
    EXPECT_TRUE(f.DragBand(At(XOf(1000), H + 100)));
    EXPECT_NEAR(f.GetGain(), -12.0, 1e-9);

    // One slider position for each DragBand call. The repeat at +1 dB and the repeat beyond the
    // top still send 210 and 320.
    EXPECT_EQ(slider.positions, (std::vector<int>{200, 210, 210, 320, 320, 80}));
}

TEST_F(FilterDragTest, DraggingAShelfKeepsItOnItsSideOf2kHz)
{
    // Low shelves stay at or below 2000 Hz and high shelves at or above it, wherever the pointer
    // goes.
    CFilter low = Band(100, 260, FILTER_LOW_SHELF);
    low.BeginDrag(low.GetHandleRect().Center());
    low.DragBand(At(XOf(5000), 60));
    EXPECT_EQ(low.GetFreq(), 2000);

    CFilter high = Band(8000, 260, FILTER_HIGH_SHELF);
    high.BeginDrag(high.GetHandleRect().Center());
    high.DragBand(At(XOf(100), 60));
    EXPECT_EQ(high.GetFreq(), 2000);
}

TEST_F(FilterDragTest, FixedFrequencyBandDragChangesOnlyTheGain)
{
    CFilter f = Band(1000, 200);
    // In fixed-frequency mode a drag far to the right keeps 1000 Hz. y 60 is six 10-pixel rows
    // above the 0 dB line at 120, giving +6 dB.
    f.SetFixedFreqMode(1);
    f.BeginDrag(f.GetHandleRect().Center());
    EXPECT_TRUE(f.DragBand(At(XOf(5000), 60)));
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_NEAR(f.GetGain(), 6.0, 1e-9);
}

TEST_F(FilterDragTest, BandwidthDragSetsOctavesFromTheEdgeFrequency)
{
    struct Case {
        bool upper;
        int edgeHz;
        double octaves;
    };
    // The bandwidth is twice the octave distance from the dragged edge to the band, kept between
    // 0.05 and 3.00 and rounded to hundredths. For example, 2 × log2(1000/496) ≈ 2.02, and an edge
    // at 20000 Hz is capped at 3.00.
    const Case cases[] = {
        {true, 2000, 2.00},    // upper edge at 2f
        {true, 1000, 0.05},    // at the band itself
        {true, 500, 0.05},     // across the centre
        {true, 20000, 3.00},
        {false, 500, 2.02},    // 500 Hz lands on pixel 279, which reads 496 Hz
        {false, 20, 3.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.upper ? "upper " : "lower ") << c.edgeHz);
        CFilter f = Band(1000, 260);
        (c.upper ? f.m_bDragHighWidth : f.m_bDragLowWidth) = 1;
        EXPECT_TRUE(f.DragBandwidth(At(XOf(c.edgeHz), 0)));
        EXPECT_NEAR(f.GetBandwidth(), c.octaves, 1e-9);
        EXPECT_EQ(f.GetPending(), 1);
    }
    CFilter idle = Band(1000, 260);
    // With neither width flag set, the call still reports true, but the bandwidth keeps its 0.65
    // default.
    EXPECT_TRUE(idle.DragBandwidth(At(XOf(2000), 0)));
    EXPECT_DOUBLE_EQ(idle.GetBandwidth(), 0.65);
}

TEST_F(FilterDragTest, CutoffDragsStopAtTheOtherFilter)
{
    struct Case {
        const char* what;
        int type;
        int mode;
        int startHz;
        int toX;
        int limit;
        bool changed;
        int hz;
    };
    // Each rule stops at limit, the other filter's frequency, and at 20 Hz or 20000 Hz at the plot
    // edges. Mode 10 stops a high-pass at the limit even at the right edge and reports no change
    // when already at 20 Hz. Mode 11 lets the right edge reach 20000.
    const Case cases[] = {
        {"high-pass past the low-pass", FILTER_HIGH_PASS, 8, 100, XOf(5000), 2000, true, 2000},
        {"high-pass within range", FILTER_HIGH_PASS, 8, 100, XOf(200), 2000, true, 200},
        {"high-pass off the left edge", FILTER_HIGH_PASS, 8, 100, -30, 2000, true, 20},
        {"high-pass off the left edge at 20 Hz", FILTER_HIGH_PASS, 8, 20, -30, 2000, true, 20},
        {"low-pass below the high-pass", FILTER_LOW_PASS, 12, 5000, XOf(100), 300, true, 300},
        {"low-pass to the right edge", FILTER_LOW_PASS, 12, 5000, W + 30, 300, true, 20000},
        {"low-pass where it is", FILTER_LOW_PASS, 12, 20000, W, 300, false, 20000},
        {"mode 9 high-pass past the low-pass", FILTER_HIGH_PASS, 9, 100, XOf(5000), 2000, true, 2000},
        {"mode 10 high-pass off the left edge", FILTER_HIGH_PASS, 10, 100, -30, 2000, true, 20},
        {"mode 10 high-pass already at 20 Hz", FILTER_HIGH_PASS, 10, 20, -30, 2000, false, 20},
        {"mode 10 high-pass to the right edge", FILTER_HIGH_PASS, 10, 100, W, 2000, true, 2000},
        {"mode 11 high-pass to the right edge", FILTER_HIGH_PASS, 11, 100, W + 30, 2000, true, 20000},
        {"mode 11 high-pass past the low-pass", FILTER_HIGH_PASS, 11, 100, XOf(5000), 2000, true, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFilter f = Crossover(c.type, c.startHz, c.mode);
        f.BeginDrag(f.GetHandleRect().Center());
        bool changed = false;
        switch (c.mode) {
        case 9: changed = f.DragCutoffMode9(At(c.toX, 0), c.limit); break;
        case 10: changed = f.DragCutoffMode10(At(c.toX, 0), c.limit); break;
        case 11: changed = f.DragCutoffMode11(At(c.toX, 0), c.limit); break;
        default: changed = f.DragCutoff(At(c.toX, 0), c.limit); break;
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(f.GetFreq(), c.hz);

        // The graph only calls DragCutoff: the filter's handle mode picks the rule.
        CFilter g = Crossover(c.type, c.startHz, c.mode);
        g.BeginDrag(g.GetHandleRect().Center());
        EXPECT_EQ(g.DragCutoff(At(c.toX, 0), c.limit), c.changed);
        EXPECT_EQ(g.GetFreq(), c.hz);
    }
}

TEST_F(FilterDragTest, CutoffDraggedToTheEndsTurnsFlat)
{
    CFilter lp = Crossover(FILTER_LOW_PASS, 5000);
    // Slope 3 gives a non-flat response before the drag. Once the cutoff is at the end of the
    // range, every point reads 0 dB.
    lp.SetSlope(3, 0);
    lp.BeginDrag(lp.GetHandleRect().Center());
    ASSERT_NE(lp.GetResponse()[FREQ_POINTS - 1], 0.0);
    lp.DragCutoff(At(W + 30, 0), 300);
    for (double db : lp.GetResponse())
        ASSERT_EQ(db, 0.0);

    RecordingSlider slider;
    CFilter hp = Crossover(FILTER_HIGH_PASS, 100);
    hp.AttachSlider(&slider);
    hp.BeginDrag(hp.GetHandleRect().Center());
    hp.DragCutoff(At(-5, 0), 2000);
    for (double db : hp.GetResponse())
        ASSERT_EQ(db, 0.0);
    // The slider hears 20 once, and the filter is left pending.
    EXPECT_EQ(slider.freqs, std::vector<int>{20});
    EXPECT_EQ(hp.GetPending(), 1);
}

TEST_F(FilterDragTest, DragOffsetKeepsTheGrabPointUnderThePointer)
{
    CFilter f = Band(1000, 200);
    const PlotPoint c = f.GetHandleRect().Center();
    f.BeginDrag({c.x + 5, c.y - 3});   // grabbed off-centre
    // Moving the pointer by one decade to the right moves the band a decade.
    f.DragBand({c.x + 5 + 200, c.y - 3});
    // 200 pixels is one decade, so the band lands on the frequency 200 pixels right of 1000 Hz;
    // the off-centre grab offset cancels out.
    EXPECT_EQ(f.GetFreq(), XToFreq(XOf(1000) + 200, W));
}

TEST_F(FilterDragTest, DragsBeforeThePlotIsSizedDoNothing)
{
    CFilter band;
    band.SetFreq(1000, 0);
    band.SetGainIndex(260);
    // The width flag is set by hand so DragBandwidth has an edge to move.
    band.m_bDragHighWidth = 1;
    // Without a plot size, each drag returns false and the 1000 Hz, +6 dB and 0.65-octave values
    // stay.
    EXPECT_FALSE(band.DragBand({300, 100}));
    EXPECT_FALSE(band.DragBandwidth({300, 100}));
    EXPECT_EQ(band.GetFreq(), 1000);
    EXPECT_NEAR(band.GetGain(), 6.0, 1e-9);
    EXPECT_DOUBLE_EQ(band.GetBandwidth(), 0.65);

    CFilter hp;
    hp.SetType(FILTER_HIGH_PASS);
    hp.SetEqBand(0);
    hp.SetFreq(100, 0);
    EXPECT_FALSE(hp.DragCutoff({0, 0}, 2000));
    EXPECT_FALSE(hp.DragCutoffMode11({500, 0}, 2000));
    EXPECT_EQ(hp.GetFreq(), 100);

    // A rectangle of negative size is a plot of that size, on which nothing drags.
    CFilter flipped = Band(1000, 200);
    flipped.SetPlotSize({40, 10, 0, 0});
    EXPECT_EQ(flipped.GetCurve()[CURVE_POINTS - 1].x, 0);   // W + 40, W = -40
    flipped.BeginDrag(flipped.GetHandleRect().Center());
    EXPECT_FALSE(flipped.DragBand({300, 100}));
    EXPECT_EQ(flipped.GetFreq(), 1000);
}

TEST_F(FilterDragTest, CrossoverFiltersIgnoreBandDrags)
{
    CFilter hp = Crossover(FILTER_HIGH_PASS, 100);
    hp.BeginDrag(hp.GetHandleRect().Center());
    // A high-pass keeps its 100 Hz and reports no change when given a band drag.
    EXPECT_FALSE(hp.DragBand(At(XOf(1000), 0)));
    EXPECT_EQ(hp.GetFreq(), 100);
}

} // namespace
