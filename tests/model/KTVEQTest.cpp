/*
 * Tests for CKTVEQ, a set of EQ bands taken from a frequency table and followed by a high-pass and
 * a low-pass filter. The tests cover the four builders, the summed and single-band curves drawn
 * into a plot rect, and the packing of bands and the crossover into device slots and back. They
 * also cover archive storage and CopyFrom. The global g_editFlag is set in several tests so that
 * SetFreq(..., 1) leaves a sent frequency lagging behind the set one. Loads and copies must still
 * end with nothing pending.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "KTVEQ.h"
#include "ModelTestSupport.h"
#include "TestReset.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using modeltest::Stored;

// Adds nothing to StartUpTest, so every test here gets that fixture's setup.
class BandSet : public StartUpTest {};

// The zero-dB line sits at half the 240-pixel height, which gives the 120 used below. The curve
// tests offset points by PLOT_LEFT and PLOT_TOP, not by this rect's corner.
const PlotRect kPlot{40, 10, 640, 250};   // 600 x 240

// Writes a device band slot with frequency, gain word and width as little-endian 16-bit values and
// slope and type as single bytes. Values are cut to their field width, so 0xFFF0 is stored as is
// and stands for a negative frequency in the unpack test.
BandSlot Slot(int freq, int gainWord, int width, int slope, int type)
{
    // Zero-filled, so any bytes outside the five fields compare equal after a PackBand round trip.
    BandSlot s{};
    WriteU16LE(s.data() + BAND_FREQ, static_cast<uint16_t>(freq));
    WriteU16LE(s.data() + BAND_GAIN, static_cast<uint16_t>(gainWord));
    WriteU16LE(s.data() + BAND_WIDTH, static_cast<uint16_t>(width));
    s[BAND_SLOPE] = static_cast<uint8_t>(slope);
    s[BAND_TYPE] = static_cast<uint8_t>(type);
    return s;
}

// --- Builders -------------------------------------------------------------------------

struct BuilderCase {
    const char* name;
    std::function<void(CKTVEQ&)> build;
    // Expected frequencies of the EQ bands, in band order.
    std::vector<int> bandFreqs;
    // Expected family and slope of both crossover filters, not only the high-pass.
    int hpFamily, hpSlope;
    const char* slopeText;   // two-slope mode shows only 12 and 24 dB/oct
    // Expected handle modes of the high-pass and low-pass filters, and the band number that both
    // crossover filters carry.
    int hpMode, lpMode, slot;
};

// Copies the ISO table into a vector so that the output case is checked like the others.
const std::vector<int> kIsoFreqs(g_isoBandFreq, g_isoBandFreq + ISO_BAND_COUNT);
// 31 entries, one for each band that BuildMusicEq(30, ...) makes.
const std::vector<int> kMusicFreqs = {20,  32,   53,   87,   143,   235,  386,   632,   1035, 1696, 2778,
                                      4551, 7455, 12210, 20000, 630,  800,  1000, 1250, 1600, 2000, 2500,
                                      3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The first builder argument is the last band index, so 8 gives 9 mic bands and 2 gives 3 effect
// bands. The slot column matches the second argument.
const BuilderCase kBuilders[] = {
    {"mic", [](CKTVEQ& eq) { eq.BuildMicEq(8, 10, 20000); },
     {20, 32, 53, 87, 143, 235, 386, 632, 1035}, FAMILY_BESSEL, 0, "", 0, 0, 10},
    {"music", [](CKTVEQ& eq) { eq.BuildMusicEq(30, 32, 20000); }, kMusicFreqs, FAMILY_BESSEL, 0, "", 0, 0, 32},
    {"effect", [](CKTVEQ& eq) { eq.BuildEffectEq(2, 8, 20000); }, {100, 1000, 10000}, FAMILY_BESSEL, 2,
     "24dB/Oct", 8, 8, 8},
    {"output", [](CKTVEQ& eq) { eq.BuildOutputEq(30, 32, 11, 20, 20000); }, kIsoFreqs,
     FAMILY_LINKWITZ_RILEY, 2, "18dB/Oct", 11, 12, 32},
};

TEST_F(BandSet, BuildersGiveBandsAtTheirTableFrequenciesFollowedByHighAndLowPass)
{
    for (const BuilderCase& c : kBuilders) {
        SCOPED_TRACE(c.name);
        CKTVEQ eq;
        c.build(eq);
        const int bands = static_cast<int>(c.bandFreqs.size());
        // ASSERT returns from the whole test, so a wrong count stops every remaining case instead
        // of indexing past the bands.
        ASSERT_EQ(eq.GetCount(), bands + 2);
        for (int i = 0; i < bands; ++i) {
            const CFilter& f = eq.GetAt(i);
            EXPECT_EQ(f.GetFreq(), c.bandFreqs[i]) << "band " << i;
            EXPECT_EQ(f.GetSentFreq(), c.bandFreqs[i]) << "band " << i;
            EXPECT_EQ(f.GetBandNumber(), i);
            EXPECT_TRUE(f.IsEqBand());
            // A freshly built band is bypassed at 0 dB, with its sent frequency already equal to
            // its set one.
            EXPECT_TRUE(f.GetBypass());
            EXPECT_EQ(f.GetGain(), 0.0);
            EXPECT_FALSE(f.GetPending());
        }
        const CFilter& hp = eq.GetHpf();
        const CFilter& lp = eq.GetLpf();
        EXPECT_EQ(hp.GetType(), FILTER_HIGH_PASS);
        EXPECT_EQ(lp.GetType(), FILTER_LOW_PASS);
        EXPECT_EQ(hp.GetFreq(), 20);
        EXPECT_EQ(lp.GetFreq(), 20000);
        // Both crossover filters share family, slope, slope text and band number, and building
        // leaves neither of them pending.
        for (const CFilter* f : {&hp, &lp}) {
            EXPECT_FALSE(f->IsEqBand());
            EXPECT_EQ(f->GetFamily(), c.hpFamily);
            EXPECT_EQ(f->GetSlope(), c.hpSlope);
            EXPECT_EQ(f->GetSlopeText(), c.slopeText);
            EXPECT_EQ(f->GetBandNumber(), c.slot);
            EXPECT_EQ(f->GetSentFreq(), f->GetFreq());
        }
        EXPECT_EQ(hp.GetHandleMode(), c.hpMode);
        EXPECT_EQ(lp.GetHandleMode(), c.lpMode);
    }
}

TEST_F(BandSet, MicrophoneOuterBandsAreSixDbShelvesAndASingleBandIsAHighShelf)
{
    CKTVEQ eq;
    eq.BuildMicEq(8, 10, 20000);
    // With 9 mic bands, band 0 is a low shelf, band 8 is a high shelf and bands 1 to 7 are
    // peaking.
    EXPECT_EQ(eq.GetAt(0).GetType(), FILTER_LOW_SHELF);
    EXPECT_EQ(eq.GetAt(0).GetSlope(), 0);
    EXPECT_EQ(eq.GetAt(8).GetType(), FILTER_HIGH_SHELF);
    EXPECT_EQ(eq.GetAt(8).GetSlope(), 0);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(eq.GetAt(i).GetType(), FILTER_PEAKING) << i;

    CKTVEQ single;
    // With one band, the same band is both first and last, and the test expects the high shelf to
    // win.
    single.BuildMicEq(0, 10, 20000);
    ASSERT_EQ(single.GetCount(), 3);
    EXPECT_EQ(single.GetAt(0).GetType(), FILTER_HIGH_SHELF);
}

TEST_F(BandSet, LastBandBeyondItsTableIsHeldAtTheTableEnd)
{
    CKTVEQ eq;
    // Band index 7 is past the three-entry effect table, so the count stops at EFFECT_BAND_COUNT
    // and the last band keeps the table's final 10000 Hz.
    eq.BuildEffectEq(7, 8, 20000);
    EXPECT_EQ(eq.GetCount(), EFFECT_BAND_COUNT + 2);
    EXPECT_EQ(eq.GetAt(2).GetFreq(), 10000);
}

TEST_F(BandSet, BuildingTwiceReplacesTheSet)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    eq.BuildEffectEq(2, 8, 20000);
    // 3 effect bands plus high-pass and low-pass; nothing from the earlier output set is left.
    EXPECT_EQ(eq.GetCount(), 5);
}

// --- Curves ------------------------------------------------------------------------------

TEST_F(BandSet, FreshOutputSetSumsToTheZeroDbLine)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 10, 20, 20000);
    eq.SetPlotRect(kPlot);
    // Every band is bypassed at 0 dB, and the test expects the fresh crossover filters to add
    // nothing on the grid either.
    eq.SumCurve();
    for (int i = 0; i < FREQ_POINTS; ++i) {
        EXPECT_EQ(eq.GetCurve()[i].y, 120 + PLOT_TOP) << i;
        EXPECT_FLOAT_EQ(eq.GetSmoothCurve()[i].y, 120.0f + PLOT_TOP) << i;
        // x comes from FreqToX over the 600-pixel width, offset by PLOT_LEFT.
        EXPECT_EQ(eq.GetCurve()[i].x, PLOT_LEFT + FreqToX(g_freqTable[i], 600)) << i;
    }
}

TEST_F(BandSet, SummedCurveIsTheSumOfTheFiltersResponses)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    eq.SetPlotRect(kPlot);
    // Gain index is 200 plus 10 per dB, so 260 gives +6 dB.
    eq.GetAt(3).SetGainIndex(260);    // +6 dB
    eq.GetAt(17).SetGainIndex(120);   // -8 dB
    eq.GetAt(17).SetBandwidthIndex(150);
    eq.GetAt(29).SetGainIndex(330);   // +13 dB
    // A second argument of 0 applies the frequency at once, with no pending step.
    eq.GetHpf().SetFreq(80, 0);
    eq.GetHpf().SetSlope(3, 0);
    eq.GetLpf().SetFreq(8000, 0);
    eq.SumCurve();

    const int height = kPlot.Height();
    for (int i = 0; i < FREQ_POINTS; ++i) {
        double sum = 0.0;
        for (int k = 0; k < eq.GetCount(); ++k)
            sum += eq.GetAt(k).GetResponse()[i];
        // The integer curve goes through DbToY, while the smooth curve uses DbToYExact kept as
        // float. Both are offset by PLOT_TOP.
        EXPECT_EQ(eq.GetCurve()[i].y, DbToY(sum, height) + PLOT_TOP) << i;
        EXPECT_FLOAT_EQ(eq.GetSmoothCurve()[i].y, static_cast<float>(DbToYExact(sum, height) + PLOT_TOP)) << i;
    }
    // The cut really is there, so the sum is not trivially flat.
    EXPECT_NEAR(eq.GetCurve()[FreqToGridIndex(1000)].y, DbToY(-8.0, height) + PLOT_TOP, 3);

    // BandCurve replaces the curve with one filter's response instead of the sum.
    eq.BandCurve(17);
    for (int i = 0; i < FREQ_POINTS; ++i)
        EXPECT_EQ(eq.GetCurve()[i].y, DbToY(eq.GetAt(17).GetResponse()[i], height) + PLOT_TOP) << i;
}

TEST_F(BandSet, SetPlotRectSizesEveryFilter)
{
    CKTVEQ eq;
    eq.BuildMicEq(8, 10, 20000);
    // SetPlotRect hands the width and height down to each filter as well as keeping them on the
    // set.
    eq.SetPlotRect(kPlot);
    EXPECT_EQ(eq.GetPlotWidth(), 600);
    EXPECT_EQ(eq.GetPlotHeight(), 240);
    for (int i = 0; i < eq.GetCount(); ++i) {
        EXPECT_EQ(eq.GetAt(i).GetPlotWidth(), 600) << i;
        EXPECT_EQ(eq.GetAt(i).GetPlotHeight(), 240) << i;
    }
}

// --- Band slot -----------------------------------------------------------------------------

TEST_F(BandSet, UnpackingTheDefaultSlotGivesABypassedPeakingBandAndPacksBackTheSameBytes)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    g_editFlag = 1;   // loading must not mark the band even while edits are sent
    // Gain word 600 means 0 dB, and type 0 is peaking. A 0 dB band is bypassed, and width index 60
    // maps to a bandwidth of 0.65.
    const BandSlot slot = Slot(1000, 600, 60, 2, 0);
    eq.UnpackBand(slot.data(), 5);

    const CFilter& f = eq.GetAt(5);
    EXPECT_EQ(f.GetType(), FILTER_PEAKING);
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_EQ(f.GetSentFreq(), 1000);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(f.GetBypass());
    EXPECT_NEAR(f.GetBandwidth(), 0.65, 1e-9);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_FALSE(f.GetPending());
    // Packing the unpacked band must give back the very same bytes.
    EXPECT_EQ(eq.PackBand(5), slot);
}

// The gain word is the gain index plus 400, or 600 plus 10 per dB. Bypass forces it to 600.
TEST_F(BandSet, PackedGainWordFollowsGainAndBypass)
{
    struct Case {
        int gainIndex;
        bool bypass;
        int gainWord;
    } const cases[] = {
        {250, true, 600},    // +5.0 dB bypassed: always 0 dB on the wire
        {250, false, 650},   // +5.0 dB
        {0, false, 400},     // -20.0 dB
        {400, false, 800},   // +20.0 dB
        {200, false, 600},   // 0 dB is bypassed by rule
    };
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gainIndex);
        // The same band is reused in every case and bypass is never cleared directly, so the
        // second case expects SetGainIndex to take the band out of bypass.
        CFilter& f = eq.GetAt(10);
        f.SetGainIndex(c.gainIndex);
        if (c.bypass)
            f.SetBypass(1);
        EXPECT_EQ(ReadU16LE(eq.PackBand(10).data() + BAND_GAIN), c.gainWord);
    }
}

TEST_F(BandSet, BandSentWhileBypassedReadsBackAtZeroDb)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    eq.GetAt(4).SetGainIndex(250);
    eq.GetAt(4).SetBypass(1);
    // A bypassed band goes out as 0 dB, so the receiving set loses the +5 dB setting.
    const BandSlot slot = eq.PackBand(4);
    CKTVEQ other;
    other.BuildOutputEq(30, 32, 11, 20, 20000);
    other.UnpackBand(slot.data(), 4);
    EXPECT_EQ(other.GetAt(4).GetGain(), 0.0);
    EXPECT_TRUE(other.GetAt(4).GetBypass());
}

TEST_F(BandSet, PackedSlotCarriesTheSteppedSentFrequencyNotTheSetOne)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    g_editFlag = 1;
    CFilter& band = eq.GetAt(7);   // 100 Hz
    // With g_editFlag set, the sent frequency stays at 100 and moves by steps.
    band.SetFreq(1000, 1);
    EXPECT_EQ(ReadU16LE(eq.PackBand(7).data() + BAND_FREQ), 100);
    std::vector<int> sent;
    // Each step doubles the sent frequency up to the target: 200, 400, 800, then 1000. Pending
    // clears one step after arrival, which gives the second 1000.
    while (band.GetPending()) {
        band.StepSentFreq(0);
        sent.push_back(ReadU16LE(eq.PackBand(7).data() + BAND_FREQ));
    }
    EXPECT_EQ(sent, (std::vector<int>{200, 400, 800, 1000, 1000}));
}

TEST_F(BandSet, PackedSlotHoldsBandwidthSlopeAndType)
{
    CKTVEQ eq;
    eq.BuildMicEq(8, 10, 20000);
    // 295 is the top of the Q table, as the unpack clamps below show.
    eq.GetAt(8).SetBandwidthIndex(295);
    const BandSlot slot = eq.PackBand(8);
    EXPECT_EQ(ReadU16LE(slot.data() + BAND_WIDTH), 295);
    EXPECT_EQ(slot[BAND_SLOPE], 0);
    EXPECT_EQ(slot[BAND_TYPE], FILTER_HIGH_SHELF);
}

TEST_F(BandSet, UnpackHoldsDeviceValuesWithinTheirTables)
{
    struct Case {
        const char* what;
        BandSlot slot;
        // A value of -1 means the field is only checked to lie within its range.
        int freq, gainIndex, widthIndex, slope, type;   // -1: anything within the table
    } const cases[] = {
        {"zero frequency", Slot(0, 600, 60, 2, 0), 20, 200, 60, 2, 0},
        {"negative frequency", Slot(0xFFF0, 600, 60, 2, 0), 20, 200, 60, 2, 0},
        {"bandwidth past the Q table", Slot(1000, 600, 999, 2, 0), 1000, 200, 295, 2, 0},
        {"negative bandwidth", Slot(1000, 600, 0xFFFF, 2, 0), 1000, 200, 0, 2, 0},
        {"gain above +20 dB", Slot(1000, 2000, 60, 2, 0), 1000, 400, 60, 2, 0},
        {"gain below -20 dB", Slot(1000, 10, 60, 2, 0), 1000, 0, 60, 2, 0},
        {"slope past the table", Slot(1000, 650, 60, 200, 0), 1000, 250, 60, -1, 0},
        {"unknown type", Slot(1000, 650, 60, 2, 9), 1000, 250, 60, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKTVEQ eq;
        eq.BuildOutputEq(30, 32, 11, 20, 20000);
        eq.UnpackBand(c.slot.data(), 0);
        const CFilter& f = eq.GetAt(0);
        EXPECT_EQ(f.GetFreq(), c.freq);
        EXPECT_EQ(f.GetSentFreq(), c.freq);
        EXPECT_EQ(f.GetGainIndex(), c.gainIndex);
        EXPECT_EQ(f.GetBandwidthIndex(), c.widthIndex);
        if (c.slope >= 0) {
            EXPECT_EQ(f.GetSlope(), c.slope);
        }
        EXPECT_TRUE(f.GetSlope() >= 0 && f.GetSlope() <= FILTER_SLOPE_MAX);
        if (c.type >= 0) {
            EXPECT_EQ(f.GetType(), c.type);
        }
        EXPECT_TRUE(f.GetType() >= 0 && f.GetType() <= FILTER_TYPE_MAX);
        EXPECT_FALSE(f.GetPending());
        // The clamped values must still give a finite curve at every point.
        eq.SetPlotRect(kPlot);
        eq.SumCurve();
        for (const PlotPointF& p : eq.GetSmoothCurve())
            ASSERT_TRUE(std::isfinite(p.y));
    }
}

// --- Crossover item ------------------------------------------------------------------------

TEST_F(BandSet, CrossoverItemRoundTripsAndLeavesTheFiltersNotPending)
{
    CKTVEQ eq;
    eq.BuildMusicEq(30, 32, 20000);
    g_editFlag = 1;
    BandSlot item{};
    // The crossover item holds frequency, family and slope for the high-pass and for the low-pass
    // at their XO_ offsets.
    WriteU16LE(item.data() + XO_HP_FREQ, 120);
    item[XO_HP_FAMILY] = FAMILY_BUTTERWORTH;
    item[XO_HP_SLOPE] = 3;
    WriteU16LE(item.data() + XO_LP_FREQ, 5000);
    item[XO_LP_FAMILY] = FAMILY_LINKWITZ_RILEY;
    item[XO_LP_SLOPE] = SLOPE_OFF;
    eq.UnpackCrossover(item.data());

    EXPECT_EQ(eq.GetHpf().GetFreq(), 120);
    EXPECT_EQ(eq.GetHpf().GetFamily(), FAMILY_BUTTERWORTH);
    EXPECT_EQ(eq.GetHpf().GetSlope(), 3);
    EXPECT_EQ(eq.GetLpf().GetFreq(), 5000);
    EXPECT_EQ(eq.GetLpf().GetSlope(), SLOPE_OFF);
    EXPECT_FALSE(eq.GetHpf().GetPending());
    EXPECT_FALSE(eq.GetLpf().GetPending());
    // Unpacking leaves neither filter pending, so there is nothing to step.
    EXPECT_FALSE(eq.StepPendingCrossover());
    EXPECT_EQ(eq.PackCrossover(), item);
}

TEST_F(BandSet, CrossoverItemFromTheDeviceIsHeldWithinItsTables)
{
    CKTVEQ eq;
    eq.BuildMusicEq(30, 32, 20000);
    const BandSlot item = {0, 0, 7, 99, 0x20, 0x4E, 3, 9};   // HP 0 Hz, family 7, slope 99; LP 20000 Hz
    eq.UnpackCrossover(item.data());
    // A 0 Hz high-pass is held at 20, and family and slope are pulled into their tables.
    EXPECT_EQ(eq.GetHpf().GetFreq(), 20);
    EXPECT_EQ(eq.GetLpf().GetFreq(), 20000);
    for (const CFilter* f : {&eq.GetHpf(), &eq.GetLpf()}) {
        EXPECT_TRUE(f->GetFamily() >= 0 && f->GetFamily() <= FILTER_FAMILY_MAX);
        EXPECT_TRUE(f->GetSlope() >= 0 && f->GetSlope() <= FILTER_SLOPE_MAX);
        EXPECT_FALSE(f->GetPending());
    }
}

TEST_F(BandSet, PendingCrossoverStepsUntilItsSentFrequencyArrives)
{
    CKTVEQ eq;
    eq.BuildEffectEq(2, 8, 20000);
    g_editFlag = 1;
    eq.GetHpf().SetFreq(30, 1);   // within an octave of 20: sent at once, pending
    // StepPendingCrossover returns true while a crossover filter was pending. One step settles a
    // move from 20 to 30, and the next call finds nothing.
    EXPECT_TRUE(eq.StepPendingCrossover());
    EXPECT_FALSE(eq.StepPendingCrossover());
    EXPECT_EQ(ReadU16LE(eq.PackCrossover().data() + XO_HP_FREQ), 30);
}

// --- Copies and the archive ------------------------------------------------------------------

// Works on every set: touches bands 0 to 2 and the crossover filters only.
void EditSomeBands(CKTVEQ& eq)
{
    // Frequency changes pass 0, so none of these edits leaves a filter pending.
    eq.GetAt(0).SetGainIndex(310);
    eq.GetAt(2).SetBandwidthIndex(17);
    eq.GetAt(2).SetGainIndex(55);
    eq.GetAt(2).SetTempBypass(1);
    eq.GetAt(1).SetFreq(777, 0);
    eq.GetHpf().SetFreq(63, 0);
    eq.GetHpf().SetFamily(FAMILY_BUTTERWORTH, 0);
    eq.GetLpf().SetSlope(5, 0);
}

TEST_F(BandSet, ArchiveRoundTripIsByteForByte)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 11, 20, 20000);
    EditSomeBands(eq);
    const std::vector<uint8_t> first = Stored(eq);
    // One FILTER_ARCHIVE_SIZE record for each of the 31 bands plus high-pass and low-pass.
    EXPECT_EQ(first.size(), 33u * FILTER_ARCHIVE_SIZE);

    CKTVEQ fresh;
    fresh.BuildOutputEq(30, 32, 11, 20, 20000);
    CArchive in(first);
    EXPECT_TRUE(fresh.Serialize(in));
    // AtEnd shows that loading used exactly the bytes that were stored.
    EXPECT_TRUE(in.AtEnd());
    // Storing again after the load must give the same bytes.
    EXPECT_EQ(Stored(fresh), first);
    EXPECT_EQ(fresh.GetAt(1).GetFreq(), 777);
    EXPECT_EQ(fresh.GetHpf().GetFamily(), FAMILY_BUTTERWORTH);
}

TEST_F(BandSet, TruncatedArchiveFailsAndChangesNothing)
{
    CKTVEQ edited;
    edited.BuildEffectEq(2, 8, 20000);
    EditSomeBands(edited);
    const std::vector<uint8_t> full = Stored(edited);

    CKTVEQ eq;
    eq.BuildEffectEq(2, 8, 20000);
    const std::vector<uint8_t> before = Stored(eq);
    // Tries every seventh prefix length, from empty up to just short of the full archive. Each
    // must fail without changing any filter, so a partial record may never be applied.
    for (size_t n = 0; n < full.size(); n += 7) {
        SCOPED_TRACE(n);
        CArchive in(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n)));
        EXPECT_FALSE(eq.Serialize(in));
        EXPECT_TRUE(in.IsFailed());
        EXPECT_EQ(Stored(eq), before);
    }
}

TEST_F(BandSet, CopyFromTakesSettingsAndLeavesTheCopyNotPending)
{
    CKTVEQ source;
    source.BuildOutputEq(30, 32, 11, 20, 20000);
    g_editFlag = 1;
    // The source band's sent frequency still lags at its old value.
    source.GetAt(9).SetFreq(1000, 1);   // sent frequency lags behind
    EditSomeBands(source);

    g_editFlag = 0;
    CKTVEQ copy;
    // Built with handle mode 9 instead of the source's 11, to show that CopyFrom leaves that mode
    // alone.
    copy.BuildOutputEq(30, 32, 9, 20, 20000);
    g_editFlag = 1;   // copying is not an edit
    copy.CopyFrom(source);
    for (int i = 0; i < copy.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const CFilter& a = source.GetAt(i);
        const CFilter& b = copy.GetAt(i);
        EXPECT_EQ(b.GetType(), a.GetType());
        EXPECT_EQ(b.GetFreq(), a.GetFreq());
        // The copy's sent frequency equals the source's set frequency, not its lagging sent one.
        EXPECT_EQ(b.GetSentFreq(), a.GetFreq());
        EXPECT_EQ(b.GetGain(), a.GetGain());
        EXPECT_EQ(b.GetBypass(), a.GetBypass());
        EXPECT_EQ(b.GetBandwidth(), a.GetBandwidth());
        EXPECT_EQ(b.GetFamily(), a.GetFamily());
        EXPECT_EQ(b.GetSlope(), a.GetSlope());
        EXPECT_FALSE(b.GetPending());
    }
    EXPECT_EQ(copy.GetHpf().GetHandleMode(), 9);   // not copied
}

TEST_F(BandSet, CopyFromASmallerSetCopiesOnlyWhatItHas)
{
    CKTVEQ small;
    small.BuildEffectEq(2, 8, 20000);
    CKTVEQ big;
    big.BuildOutputEq(30, 32, 11, 20, 20000);
    // Only the three effect bands are copied over the output set's first bands.
    big.CopyFrom(small);
    EXPECT_EQ(big.GetAt(0).GetFreq(), 100);
    // Band 5 keeps its ISO frequency because the smaller set has no band there.
    EXPECT_EQ(big.GetAt(5).GetFreq(), 63);   // untouched
}

} // namespace
