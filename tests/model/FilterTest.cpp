/*
 * Tests CFilter as a single band: its defaults, the sent frequency that trails the set one, and
 * the pending flag. It also covers user edits against loads, gain and bandwidth steps with their
 * clamps, bypass rules, copy and reset, and the shelf setters. Texts in both languages and the
 * 48-byte archive record are checked too. The globals g_editFlag and g_bChinese change how setters
 * mark edits and which language texts use, so many tests set them first. Stored returns a band's
 * archive bytes.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "Filter.h"
#include "Language.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using modeltest::Stored;
using modeltest::StoredOwnBypass;
using modeltest::StoredTempBypass;

class FilterTest : public modeltest::StartUpState {
protected:
    // A band at hz whose sent frequency is already there.
    static CFilter BandAt(int hz)
    {
        CFilter f;
        f.SetFreq(hz, 0);
        return f;
    }

    // The type and EQ-band flag come first so the closing load puts the sent frequency at hz
    // rather than the 20000 that SetType gives a low-pass.
    static CFilter CrossoverAt(int type, int hz)
    {
        CFilter f;
        f.SetType(type);
        f.SetEqBand(0);
        f.SetFreq(hz, 0);
        return f;
    }
};

bool IsFlat(const CFilter& f)
{
    for (double db : f.GetResponse())
        if (db != 0.0)
            return false;
    return true;
}

TEST_F(FilterTest, NewBandIsABypassedOneKilohertzPeakingBand)
{
    // A fresh band is a bypassed 0 dB peaking band at 1000 Hz; its sent frequency sits at 20 Hz,
    // yet it is not pending.
    CFilter f;
    EXPECT_EQ(f.GetType(), FILTER_PEAKING);
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_EQ(f.GetSentFreq(), 20);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_EQ(f.GetBypass(), 1);
    EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.65);
    EXPECT_EQ(f.GetBandwidthIndex(), 60);
    EXPECT_EQ(f.GetFamily(), FAMILY_LINKWITZ_RILEY);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_EQ(f.IsEqBand(), 1);
    EXPECT_EQ(f.GetPending(), 0);
    EXPECT_EQ(f.GetCurveLabel(), "1000Hz 2.201Q 0.0dB");
    EXPECT_TRUE(IsFlat(f));
}

// Each send moves the sent frequency an octave toward the set one; the band
// stays pending until they meet, and the call after that clears the flag.
TEST_F(FilterTest, SentFrequencyStepsAnOctavePerSendUntilItArrives)
{
    struct Case {
        int eqBand;
        int sent;
        int set;
        std::vector<int> steps;
    };
    // Going down, each send halves with integer division (625 → 312); going up, it doubles. Either
    // way it stops at the set frequency (39 → 20, 800 → 1000). A move within an octave arrives in
    // one send, and EQ bands and crossovers step alike.
    const Case cases[] = {
        {1, 20000, 20, {10000, 5000, 2500, 1250, 625, 312, 156, 78, 39, 20}},
        {0, 20000, 20, {10000, 5000, 2500, 1250, 625, 312, 156, 78, 39, 20}},
        {1, 100, 1000, {200, 400, 800, 1000}},
        {0, 100, 1000, {200, 400, 800, 1000}},
        {1, 1000, 1500, {1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eqBand " << c.eqBand << ", " << c.sent << " -> " << c.set);
        CFilter f;
        f.SetEqBand(c.eqBand);
        f.SetFreq(c.set, 0);
        // Set after the load, which sets both frequencies, so the sent one starts where the case
        // says.
        f.SetSentFreq(c.sent);
        std::vector<int> sends;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            f.StepSentFreq(0);
            sends.push_back(f.GetSentFreq());
            // Pending is 1 after every send, the arriving one too; only the next call, with
            // nothing left to move, clears it.
            EXPECT_EQ(f.GetPending(), 1) << "send " << i + 1;
        }
        EXPECT_EQ(sends, c.steps);
        f.StepSentFreq(0);
        EXPECT_EQ(f.GetSentFreq(), c.set);
        EXPECT_EQ(f.GetPending(), 0);
    }
}

TEST_F(FilterTest, StepWithMatchingFrequenciesSetsThePendingFlagToTheValue)
{
    // With the frequencies already equal, StepSentFreq copies its argument into the pending flag
    // and leaves the sent frequency alone.
    CFilter f = BandAt(1000);
    f.StepSentFreq(1);
    EXPECT_EQ(f.GetPending(), 1);
    f.StepSentFreq(0);
    EXPECT_EQ(f.GetPending(), 0);
    EXPECT_EQ(f.GetSentFreq(), 1000);
}

// A user edit within an octave reaches the device at once; larger moves wait
// for the stepping. Crossover filters follow only upward moves at once.
TEST_F(FilterTest, UserEditMovesTheSentFrequencyOnlyWithinAnOctave)
{
    struct Case {
        int eqBand;
        int editFlag;
        int to;
        int sent;
    };
    // From 1000 Hz with edits on, an EQ band follows moves up to but not including 2000, and down
    // to 500 inclusive; a crossover follows only 1500. A move it does not follow leaves the sent
    // frequency at 1000 for the stepping. With edits off, both frequencies take any move. Pending
    // ends equal to the edit flag.
    const Case cases[] = {
        {1, 1, 1500, 1500}, {1, 1, 4000, 1000}, {1, 1, 600, 600}, {1, 1, 400, 1000},
        {1, 1, 2000, 1000},  // exactly an octave waits
        {1, 1, 500, 500},    // ratio 0.5 still follows
        {0, 1, 1500, 1500}, {0, 1, 600, 1000}, {0, 1, 4000, 1000},
        {1, 0, 4000, 4000}, {1, 0, 400, 400}, {0, 0, 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eqBand " << c.eqBand << " edit " << c.editFlag << " to " << c.to);
        // g_editFlag persists across cases, so it is cleared while the band is built to give every
        // case the same start.
        g_editFlag = 0;
        CFilter f = c.eqBand ? BandAt(1000) : CrossoverAt(FILTER_HIGH_PASS, 1000);
        g_editFlag = c.editFlag;
        f.SetFreq(c.to, 1);
        EXPECT_EQ(f.GetFreq(), c.to);
        EXPECT_EQ(f.GetSentFreq(), c.sent);
        EXPECT_EQ(f.GetPending(), c.editFlag);
    }
}

TEST_F(FilterTest, LoadingAFrequencySetsBothFrequenciesAndLeavesThePendingFlag)
{
    // Flag 0 is a load even with edits on: both frequencies jump past the octave limit and pending
    // stays clear.
    g_editFlag = 1;
    CFilter f = BandAt(1000);
    f.SetFreq(8000, 0);
    EXPECT_EQ(f.GetFreq(), 8000);
    EXPECT_EQ(f.GetSentFreq(), 8000);
    EXPECT_EQ(f.GetPending(), 0);
}

TEST_F(FilterTest, MakingALowPassOpensItsSentFrequencyAndStepsDownFromThere)
{
    CFilter f = BandAt(1000);
    // The low-pass opens at 20000 and steps down from there, halving to 10000.
    f.SetType(FILTER_LOW_PASS);
    EXPECT_EQ(f.GetSentFreq(), 20000);
    f.StepSentFreq(0);
    EXPECT_EQ(f.GetSentFreq(), 10000);
}

TEST_F(FilterTest, CrossoverUserEditMovesTheAttachedSlider)
{
    struct Slider : IBandSlider {
        std::vector<int> freqs;
        void SetPos(int) override {}
        void SetPosFromFrequency(int hz) override { freqs.push_back(hz); }
    } slider;
    CFilter f = CrossoverAt(FILTER_LOW_PASS, 20000);
    f.AttachSlider(&slider);
    // Only the user edit moves the slider; the load and the edit after detaching leave it, so 5000
    // is the only recorded call.
    f.SetFreq(5000, 1);
    f.SetFreq(4000, 0);   // a load does not move it
    f.AttachSlider(nullptr);
    f.SetFreq(3000, 1);
    EXPECT_EQ(slider.freqs, std::vector<int>{5000});
}

TEST_F(FilterTest, GainIndexRoundTripsAndZeroDecibelsMeansBypassed)
{
    g_editFlag = 1;
    // Gain is step × 0.1 − 20 dB, so 0 is −20, 200 is 0 and 400 is +20. Both stored bypass flags
    // end up set only at GAIN_INDEX_0DB, so any other gain clears the temporary bypass set before
    // it.
    for (int step = 0; step <= GAIN_INDEX_MAX; ++step) {
        CFilter f;
        f.SetTempBypass(1);
        f.SetGainIndex(step);
        ASSERT_EQ(f.GetGainIndex(), step) << step;
        EXPECT_NEAR(f.GetGain(), step * 0.1 - 20, 1e-9) << step;
        EXPECT_EQ(StoredOwnBypass(f), step == GAIN_INDEX_0DB ? 1 : 0) << step;
        EXPECT_EQ(StoredTempBypass(f), step == GAIN_INDEX_0DB ? 1 : 0) << step;
        EXPECT_EQ(f.GetPending(), 1);
    }
    CFilter f;
    f.SetGainIndex(GAIN_INDEX_0DB);
    EXPECT_EQ(f.GetGain(), 0.0);   // exactly, so the bypass rule holds
}

TEST_F(FilterTest, BypassedBandReportsGainIndex200WhateverItsGain)
{
    CFilter f;
    // Index 250 is +5 dB; once bypassed, the step and text read 0 dB while GetGain keeps 5.0.
    f.SetGainIndex(250);
    f.SetBypass(1);
    EXPECT_EQ(f.GetGainIndex(), 200);
    EXPECT_DOUBLE_EQ(f.GetGain(), 5.0);
    EXPECT_EQ(f.GetGainText(), "0.0dB");
}

TEST_F(FilterTest, BandwidthIndexRoundTripsOverTheWholeQTable)
{
    // Each step adds 0.01 octave to 0.05, so 60 is 0.65 and 295 is 3.00; SetBandwidth maps octaves
    // back, for example 1.0 to 95.
    for (int step = 0; step <= BANDWIDTH_INDEX_MAX; ++step) {
        CFilter f;
        f.SetBandwidthIndex(step);
        ASSERT_EQ(f.GetBandwidthIndex(), step) << step;
        EXPECT_NEAR(f.GetBandwidth(), 0.05 + 0.01 * step, 1e-9);
    }
    struct Case {
        double octaves;
        int index;
    };
    for (Case c : {Case{0.65, 60}, Case{3.00, 295}, Case{0.05, 0}, Case{1.0, 95}}) {
        CFilter f;
        f.SetBandwidth(c.octaves);
        EXPECT_EQ(f.GetBandwidthIndex(), c.index) << c.octaves;
    }
}

TEST_F(FilterTest, BypassFollowsItsRules)
{
    g_editFlag = 1;
    // A 0 dB band stays bypassed.
    CFilter zero;
    zero.SetBypass(0);
    EXPECT_EQ(zero.GetBypass(), 1);
    EXPECT_EQ(zero.GetPending(), 0);

    // Un-bypassing a band under bypass-all clears both flags.
    CFilter band;
    band.SetGainIndex(230);   // +3 dB
    band.SetBypass(1);
    band.SetTempBypass(1);
    band.SetBypass(0);
    EXPECT_EQ(StoredTempBypass(band), 0);
    EXPECT_EQ(StoredOwnBypass(band), 0);
    EXPECT_FALSE(IsFlat(band));

    // Setting the bypass it already has changes nothing.
    CFilter same = BandAt(1000);
    same.SetGainIndex(230);
    // BandAt already put the sent frequency at the set one, so this send only clears the pending
    // flag SetGainIndex raised with edits on.
    same.StepSentFreq(0);
    ASSERT_EQ(same.GetPending(), 0);
    same.SetBypass(0);
    EXPECT_EQ(same.GetPending(), 0);
    same.SetBypass(1);
    EXPECT_EQ(same.GetPending(), 1);
    EXPECT_TRUE(IsFlat(same));
}

TEST_F(FilterTest, BypassAllOnThenOffRestoresEachBandsTemporaryFlag)
{
    // Bypass-all on flattens the band whatever its flag, and turning it off restores the flag the
    // band had. A band bypassed on its own therefore stays flat, and pending stays clear.
    for (int before : {0, 1}) {
        SCOPED_TRACE(before);
        CFilter f;
        f.SetGainIndex(260);   // +6 dB
        if (before)
            f.SetTempBypass(1);
        f.SetTempBypass(1);    // bypass-all on
        EXPECT_EQ(f.GetBypass(), 1);
        EXPECT_TRUE(IsFlat(f));
        f.SetTempBypass(0);    // bypass-all off
        EXPECT_EQ(StoredTempBypass(f), before);
        EXPECT_EQ(IsFlat(f), before == 1);
        EXPECT_EQ(f.GetPending(), 0);
    }
}

TEST_F(FilterTest, ResetBandAndCopyLeaveThePendingFlagAlone)
{
    g_editFlag = 1;
    CFilter src = BandAt(3150);
    src.SetGainIndex(170);
    src.SetBandwidthIndex(120);
    src.SetSlope(5, 1);
    src.SetFamily(2, 1);
    src.SetFreq(12000, 1);   // sent stays behind

    // Cleared so the copy starts not pending, which shows that CopyFrom leaves the flag where it
    // was.
    g_editFlag = 0;
    CFilter copy = CrossoverAt(FILTER_LOW_PASS, 20000);
    copy.SetEqBand(1);
    copy.SetBandNumber(7);
    copy.SetHandleMode(12);
    copy.SetFixedFreqMode(1);
    // CopyFrom takes type, frequency, gain, bandwidth, slope, family, bypass and response. It sets
    // the sent frequency to the source's set 12000 rather than its lagging sent one. It keeps the
    // target's band number, handle mode and fixed-frequency mode.
    copy.CopyFrom(src);
    EXPECT_EQ(copy.GetType(), FILTER_PEAKING);
    EXPECT_EQ(copy.GetFreq(), 12000);
    EXPECT_EQ(copy.GetSentFreq(), 12000);
    EXPECT_DOUBLE_EQ(copy.GetGain(), src.GetGain());
    EXPECT_EQ(copy.GetBandwidthIndex(), 120);
    EXPECT_EQ(copy.GetSlope(), 5);
    EXPECT_EQ(copy.GetFamily(), 2);
    EXPECT_EQ(copy.GetBypass(), 0);
    EXPECT_EQ(copy.GetBandNumber(), 7);
    EXPECT_EQ(copy.GetHandleMode(), 12);
    EXPECT_EQ(copy.GetFixedFreqMode(), 1);
    EXPECT_EQ(copy.GetPending(), 0);
    EXPECT_EQ(copy.GetResponse(), src.GetResponse());

    // ResetBand gives a 0 dB bypassed 0.65-octave band with both frequencies at 250, yet pending
    // stays 1 from the earlier edits.
    src.ResetBand(250);
    EXPECT_EQ(src.GetFreq(), 250);
    EXPECT_EQ(src.GetSentFreq(), 250);
    EXPECT_EQ(src.GetGain(), 0.0);
    EXPECT_EQ(src.GetBypass(), 1);
    EXPECT_DOUBLE_EQ(src.GetBandwidth(), 0.65);
    EXPECT_EQ(src.GetPending(), 1);
    EXPECT_TRUE(IsFlat(src));
}

TEST_F(FilterTest, ShelfSettersKeepShelvesOnTheirSideOf2kHz)
{
    struct Case {
        std::function<void(CFilter&)> apply;
        int startHz;
        int type;
        int slope;
        int hz;
        int shelfIndex;
    };
    // SetShelf 1 and 2 give a low shelf at slope 0 and 1, 3 and 4 a high shelf, and 9 turns the
    // band back to peaking at slope 2 and shelf index 0. A low shelf is held at or below 2000 Hz
    // and a high shelf at or above. SetLowShelf and SetHighShelf take the slope, giving shelf
    // index slope + 1 or slope + 3; slope 2 gives peaking.
    const Case cases[] = {
        {[](CFilter& f) { f.SetShelf(1); }, 5000, FILTER_LOW_SHELF, 0, 2000, 1},
        {[](CFilter& f) { f.SetShelf(2); }, 500, FILTER_LOW_SHELF, 1, 500, 2},
        {[](CFilter& f) { f.SetShelf(3); }, 5000, FILTER_HIGH_SHELF, 0, 5000, 3},
        {[](CFilter& f) { f.SetShelf(4); }, 100, FILTER_HIGH_SHELF, 1, 2000, 4},
        {[](CFilter& f) { f.SetShelf(9); }, 100, FILTER_PEAKING, 2, 100, 0},
        {[](CFilter& f) { f.SetLowShelf(1); }, 8000, FILTER_LOW_SHELF, 1, 2000, 2},
        {[](CFilter& f) { f.SetHighShelf(0); }, 63, FILTER_HIGH_SHELF, 0, 2000, 3},
        {[](CFilter& f) { f.SetHighShelf(2); }, 63, FILTER_PEAKING, 2, 63, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        CFilter f = BandAt(cases[i].startHz);
        cases[i].apply(f);
        EXPECT_EQ(f.GetType(), cases[i].type);
        EXPECT_EQ(f.GetSlope(), cases[i].slope);
        EXPECT_EQ(f.GetFreq(), cases[i].hz);
        EXPECT_EQ(f.GetShelfIndex(), cases[i].shelfIndex);
    }
}

// The band-slot unpacker and file loads hand over whatever arrived.
TEST_F(FilterTest, ValuesFromTheDeviceAreHeldWithinTheirTables)
{
    CFilter f;
    // Frequencies clamp to 20–20000 and the sent frequency to at least 20; from 20, toward the set
    // 20000, a send doubles to 40.
    f.SetFreq(0, 0);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetSentFreq(), 20);
    f.SetFreq(-300, 0);
    EXPECT_EQ(f.GetFreq(), 20);
    f.SetFreq(32767, 0);
    EXPECT_EQ(f.GetFreq(), 20000);
    f.SetSentFreq(0);
    EXPECT_EQ(f.GetSentFreq(), 20);
    f.SetSentFreq(-7);
    EXPECT_EQ(f.GetSentFreq(), 20);
    f.StepSentFreq(0);   // no division by zero
    EXPECT_EQ(f.GetSentFreq(), 40);

    // Gain index clamps to 0–400, bandwidth index to 0–295, slope to 0–8, family to 2 and type 255
    // to FILTER_LOW_PASS.
    f.SetGainIndex(-400);
    EXPECT_EQ(f.GetGainIndex(), 0);
    f.SetGainIndex(32000);
    EXPECT_EQ(f.GetGainIndex(), 400);
    f.SetBandwidthIndex(-1);
    EXPECT_EQ(f.GetBandwidthIndex(), 0);
    f.SetBandwidthIndex(32767);
    EXPECT_EQ(f.GetBandwidthIndex(), 295);
    EXPECT_EQ(f.GetQText(), "0.404");
    f.SetSlope(200, 0);
    EXPECT_EQ(f.GetSlope(), 8);
    f.SetSlope(-1, 0);
    EXPECT_EQ(f.GetSlope(), 0);
    f.SetFamily(3, 0);
    EXPECT_EQ(f.GetFamily(), 2);
    f.SetType(255);
    EXPECT_EQ(f.GetType(), FILTER_LOW_PASS);
}

// The gain and bandwidth setters keep what they are given, beyond the
// tables too; the steps and the Q read from it stay within their tables.
TEST_F(FilterTest, GainAndBandwidthAreStoredAsGivenAndReadWithinTheirTables)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double db;
        int gainIndex;
        double octaves;
        int widthIndex;
    };
    // Values beyond the tables read as the end step on their side, infinities by their sign, and
    // NaN as step 0.
    const Case cases[] = {
        {25.0, GAIN_INDEX_MAX, 3.5, BANDWIDTH_INDEX_MAX}, {-33.3, 0, 0.01, 0},
        {1e300, GAIN_INDEX_MAX, 1e300, BANDWIDTH_INDEX_MAX}, {-kInf, 0, kInf, BANDWIDTH_INDEX_MAX},
        {-1e300, 0, -1e300, 0},    {kNaN, 0, kNaN, 0},
    };
    // NaN never equals itself, so same treats two NaNs as a match.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.db << " dB, " << c.octaves << " octaves");
        CFilter f = BandAt(1000);
        f.SetGainIndex(250);   // not bypassed: the gain index reads the gain
        f.SetGain(c.db);
        f.SetBandwidth(c.octaves);
        EXPECT_TRUE(same(f.GetGain(), c.db)) << f.GetGain();
        EXPECT_TRUE(same(f.GetBandwidth(), c.octaves)) << f.GetBandwidth();
        EXPECT_EQ(f.GetGainIndex(), c.gainIndex);
        EXPECT_EQ(f.GetBandwidthIndex(), c.widthIndex);
        CFilter step;
        step.SetBandwidthIndex(c.widthIndex);
        // The Q text follows the clamped step, so it matches a band set to that step directly.
        EXPECT_EQ(f.GetQText(), step.GetQText());
    }
}

TEST_F(FilterTest, TextsInBothLanguages)
{
    struct Case {
        const char* what;
        std::function<std::string(CFilter&)> text;
        const char* chinese;
        const char* english;
    };
    // Each factory returns a call that sets one value and reads one text, run on a fresh band per
    // case.
    auto gain = [](int step) { return [step](CFilter& f) { f.SetGainIndex(step); return f.GetGainText(); }; };
    auto q = [](int step) { return [step](CFilter& f) { f.SetBandwidthIndex(step); return f.GetQText(); }; };
    auto family = [](int v) { return [v](CFilter& f) { f.SetFamily(v, 0); return f.GetFamilyText(); }; };
    auto type = [](int v) { return [v](CFilter& f) { f.SetType(v); return f.GetTypeText(); }; };
    auto slope = [](int v, int two) {
        return [v, two](CFilter& f) { f.SetSlope(v, 0); f.SetTwoSlopeMode(two); return f.GetSlopeText(); };
    };
    auto shelfSlope = [](int v) { return [v](CFilter& f) { f.SetSlope(v, 0); return f.GetShelfSlopeText(); }; };
    auto label = [](std::function<void(CFilter&)> setup) {
        return [setup](CFilter& f) { setup(f); return f.GetCurveLabel(); };
    };
    // Values without a name give empty text: type 3, shelf slope 2, and two-slope indices 0 and 3.
    // A fixed-frequency label shows only the gain, and a high-pass label shows the frequency with
    // a trailing space. Only family names, type names and the off label differ between the
    // languages.
    const Case cases[] = {
        {"freq", [](CFilter& f) { f.SetFreq(125, 0); return f.GetFreqText(); }, "125Hz", "125Hz"},
        {"gain bypassed", gain(200), "0.0dB", "0.0dB"},
        {"gain +3.5", gain(235), "3.5dB", "3.5dB"},
        {"gain -12", gain(80), "-12.0dB", "-12.0dB"},
        {"gain -0.1", gain(199), "-0.1dB", "-0.1dB"},
        {"bandwidth", [](CFilter& f) { return f.GetBandwidthText(); }, "0.65Oct", "0.65Oct"},
        {"bandwidth 3", [](CFilter& f) { f.SetBandwidthIndex(295); return f.GetBandwidthText(); }, "3.00Oct", "3.00Oct"},
        {"Q narrow", q(0), "28.85", "28.85"},
        {"Q default", q(60), "2.201", "2.201"},
        {"Q wide", q(295), "0.404", "0.404"},
        {"family 0", family(0), "宁克", "Link_Ril"},
        {"family 1", family(1), "巴特沃斯", "Butter_W"},
        {"family 2", family(2), "贝塞尔", "Bessel"},
        {"type 0", type(0), "参量均衡", "PEQ"},
        {"type 1", type(1), "低架", "Lo_Shf"},
        {"type 2", type(2), "高架", "Hi_Shf"},
        {"type 3", type(3), "", ""},
        {"shelf slope 0", shelfSlope(0), "6dB/Oct", "6dB/Oct"},
        {"shelf slope 1", shelfSlope(1), "12dB/Oct", "12dB/Oct"},
        {"shelf slope 2", shelfSlope(2), "", ""},
        {"slope 0", slope(0, 0), "6dB/Oct", "6dB/Oct"},
        {"slope 3", slope(3, 0), "24dB/Oct", "24dB/Oct"},
        {"slope 7", slope(7, 0), "48dB/Oct", "48dB/Oct"},
        {"slope 8", slope(8, 0), "OFF", "OFF"},
        {"two-slope 0", slope(0, 1), "", ""},
        {"two-slope 1", slope(1, 1), "12dB/Oct", "12dB/Oct"},
        {"two-slope 2", slope(2, 1), "24dB/Oct", "24dB/Oct"},
        {"two-slope 3", slope(3, 1), "", ""},
        {"label peaking", label([](CFilter& f) { f.SetFreq(63, 0); f.SetGainIndex(260); f.SetBandwidthIndex(0); }),
         "63Hz 28.85Q 6.0dB", "63Hz 28.85Q 6.0dB"},
        {"label fixed", label([](CFilter& f) { f.SetFixedFreqMode(1); f.SetGainIndex(170); }), "-3.0dB", "-3.0dB"},
        {"label low shelf", label([](CFilter& f) { f.SetFreq(100, 0); f.SetLowShelf(0); f.SetGainIndex(260); }),
         "Lo 100Hz 6dB/Oct 6.0dB", "Lo 100Hz 6dB/Oct 6.0dB"},
        {"label high shelf", label([](CFilter& f) { f.SetFreq(8000, 0); f.SetHighShelf(1); }),
         "Hi 8000Hz 12dB/Oct 0.0dB", "Hi 8000Hz 12dB/Oct 0.0dB"},
        {"label high-pass", label([](CFilter& f) { f.SetType(3); f.SetFreq(80, 0); }), "80Hz ", "80Hz "},
        {"label low-pass off", label([](CFilter& f) { f.SetType(4); f.SetSlope(8, 0); }), "关闭", "OFF"},
    };
    // Ends with g_bChinese at 0, English.
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        for (const Case& c : cases) {
            CFilter f;
            EXPECT_EQ(c.text(f), chinese ? c.chinese : c.english) << c.what << (chinese ? " (Chinese)" : "");
        }
    }
}

TEST_F(FilterTest, ArchiveRecordIs48LittleEndianBytesAndRoundTripsExactly)
{
    g_editFlag = 1;
    CFilter f = BandAt(1000);
    f.SetType(FILTER_HIGH_SHELF);
    f.SetFreq(6300, 1);          // sent stays at 1000
    f.SetGainIndex(155);         // -4.5 dB
    f.SetTempBypass(1);
    f.SetBandwidthIndex(118);    // 1.23 octaves
    f.SetFamily(1, 1);
    f.SetSlope(1, 1);
    f.SetBandNumber(30);

    const std::vector<uint8_t> bytes = Stored(f);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(FILTER_ARCHIVE_SIZE));
    // Reads each field little-endian whatever the host order; memcpy turns the eight bytes into a
    // double without a pointer cast.
    auto i32 = [&](int at) { return static_cast<int32_t>(ReadU32LE(bytes.data() + at)); };
    auto f64 = [&](int at) {
        double d;
        const uint64_t bits = ReadU64LE(bytes.data() + at);
        std::memcpy(&d, &bits, sizeof d);
        return d;
    };
    // Type, frequency and sent frequency are int32 at 0, 4 and 8, the gain a double at 12, and the
    // temporary and own bypass at 20 and 24. The bandwidth is a double at 28, then come int32 at
    // 36, 40 and 44: 4·3 + 8 + 4·2 + 8 + 4·3 = 48.
    EXPECT_EQ(i32(0), FILTER_HIGH_SHELF);
    EXPECT_EQ(i32(4), 6300);
    EXPECT_EQ(i32(8), 1000);
    EXPECT_EQ(f64(12), f.GetGain());
    EXPECT_EQ(i32(20), 1);   // temporary bypass
    EXPECT_EQ(i32(24), 0);   // own bypass
    EXPECT_EQ(f64(28), f.GetBandwidth());
    // Family at 36 and slope at 40, both 1 here; the corrupt-record test tells them apart, loading
    // 7 and 12 as family 2 and slope 8.
    EXPECT_EQ(i32(36), 1);
    EXPECT_EQ(i32(40), 1);
    EXPECT_EQ(i32(44), 30);

    CFilter loaded;
    loaded.SetHandleMode(9);
    CArchive in(bytes);
    // Loading takes the sent frequency from the record and keeps pending and handle mode 9, since
    // neither is stored. It recomputes the response to match the source.
    ASSERT_TRUE(loaded.Serialize(in));
    EXPECT_EQ(Stored(loaded), bytes);
    EXPECT_EQ(loaded.GetSentFreq(), 1000);
    EXPECT_EQ(loaded.GetPending(), 0);      // not part of the record
    EXPECT_EQ(loaded.GetHandleMode(), 9);
    EXPECT_EQ(loaded.GetResponse(), f.GetResponse());
}

// Storing lays out the band and its response again, as loading does, so a
// plain setter's change shows once the record is written.
TEST_F(FilterTest, StoringTheRecordReplacesTheHandleAndRecomputesTheResponse)
{
    const PlotRect plot = {40, 10, 640, 250};
    CFilter band = BandAt(20);
    band.SetBandNumber(3);
    band.SetPlotSize(plot);
    ASSERT_EQ(band.GetHandleRect().left, PLOT_LEFT - 8);   // bands 0..8 may reach past the edge
    band.SetBandNumber(10);
    // The band number alone does not move the handle; storing lays it out again, now at PLOT_LEFT.
    Stored(band);
    EXPECT_EQ(band.GetHandleRect().left, PLOT_LEFT);

    CFilter hp = CrossoverAt(FILTER_HIGH_PASS, 1000);
    hp.SetSlope(1, 0);
    hp.SetPlotSize(plot);
    CFilter twoSlopes = CrossoverAt(FILTER_HIGH_PASS, 1000);
    twoSlopes.SetTwoSlopeMode(1);
    twoSlopes.SetSlope(1, 0);   // two-slope mode reads slope 1 as 24 dB/oct
    // Set after the slope, the mode does not yet change hp's response; storing recomputes it to
    // match twoSlopes, which had the mode first.
    hp.SetTwoSlopeMode(1);
    ASSERT_NE(hp.GetResponse(), twoSlopes.GetResponse());
    Stored(hp);
    EXPECT_EQ(hp.GetResponse(), twoSlopes.GetResponse());
}

TEST_F(FilterTest, ShortArchiveRecordLeavesTheBandAsItWas)
{
    CFilter source = BandAt(400);
    std::vector<uint8_t> bytes = Stored(source);
    bytes.pop_back();
    CFilter f = BandAt(5000);
    f.SetGainIndex(300);
    CArchive in(bytes);
    // One byte short, Serialize fails, and the 5000 Hz frequency and gain step 300 stay as they
    // were.
    EXPECT_FALSE(f.Serialize(in));
    EXPECT_EQ(f.GetFreq(), 5000);
    EXPECT_EQ(f.GetGainIndex(), 300);
}

TEST_F(FilterTest, CorruptArchiveRecordLoadsWithinTheTables)
{
    CArchive out;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fields in record order, each out of range: type 9, frequency 0, sent −3, NaN gain, temporary
    // bypass 5, bandwidth 99 octaves, family 7, slope 12.
    out << int32_t{9} << int32_t{0} << int32_t{-3} << nan << int32_t{5} << int32_t{0} << 99.0
        << int32_t{7} << int32_t{12} << int32_t{3};
    CFilter f;
    CArchive in(out.Data());
    ASSERT_TRUE(f.Serialize(in));
    // Each field clamps into its table instead of the load failing.
    EXPECT_EQ(f.GetType(), FILTER_LOW_PASS);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetSentFreq(), 20);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_EQ(StoredTempBypass(f), 1);
    EXPECT_DOUBLE_EQ(f.GetBandwidth(), 3.0);
    EXPECT_EQ(f.GetFamily(), 2);
    EXPECT_EQ(f.GetSlope(), 8);
    for (double db : f.GetResponse())
        EXPECT_TRUE(std::isfinite(db));
}

} // namespace
