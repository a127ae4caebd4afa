/*
 * Tests CEffect_Data and its eleven one-byte parameters, name, filters (three peaking bands plus a
 * high-pass and low-pass), pending flags and report texts. It also covers packing into the
 * EFFECT_OFFSET region of the current image, frame requests, the plotted curve and archive
 * serialisation. kParams ties each parameter's setter and getter to its image byte and to group A
 * or B, so most tests loop over it. Setters mark their group pending only while g_editFlag is set.
 * Each sender writes its own bytes into the image and returns the FrameRequest that a caller turns
 * into a frame.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "Effect_Data.h"
#include "FrameBuilder.h"
#include "Language.h"
#include "ModelTestSupport.h"
#include "TextFields.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using modeltest::Stored;

// Adds only access to the effect region of the current preset image on top of the shared start-up
// state.
class EffectSet : public modeltest::StartUpState {
protected:
    uint8_t* Region() { return g_curPresetImage + EFFECT_OFFSET; }
};

// Every parameter with its setter, getter, image byte and pending group.
struct Param {
    const char* name;
    void (CEffect_Data::*set)(int);
    int (CEffect_Data::*get)() const;
    // Byte offset from the start of the effect region; for example, balance sits at 128.
    int offset;
    char group;   // 'A' or 'B'
};
// Order matters: the default values in the first test and the 11, 12, ... of SetDistinctValues
// follow this order. Bytes 132, 133, 135, 141 and 142 fall between entries, and no setter writes
// them.
const Param kParams[] = {
    {"balance", &CEffect_Data::SetBalance, &CEffect_Data::GetBalance, 128, 'A'},
    {"delay", &CEffect_Data::SetDelay, &CEffect_Data::GetDelay, 129, 'A'},
    {"level A", &CEffect_Data::SetLevelA, &CEffect_Data::GetLevelA, 130, 'A'},
    {"level B", &CEffect_Data::SetLevelB, &CEffect_Data::GetLevelB, 131, 'A'},
    {"count", &CEffect_Data::SetCount, &CEffect_Data::GetCount, 134, 'A'},
    {"time", &CEffect_Data::SetTime, &CEffect_Data::GetTime, 136, 'B'},
    {"level C", &CEffect_Data::SetLevelC, &CEffect_Data::GetLevelC, 137, 'B'},
    {"value", &CEffect_Data::SetValue, &CEffect_Data::GetValue, 138, 'B'},
    {"level D", &CEffect_Data::SetLevelD, &CEffect_Data::GetLevelD, 139, 'B'},
    {"level E", &CEffect_Data::SetLevelE, &CEffect_Data::GetLevelE, 140, 'B'},
    {"pre-delay", &CEffect_Data::SetPreDelay, &CEffect_Data::GetPreDelay, 143, 'B'},
};

// Distinct values so a byte in the wrong place shows.
void SetDistinctValues(CEffect_Data& e)
{
    // Balance gets 11 and pre-delay 21, each different and within one byte, so a value written to
    // the wrong offset fails its comparison.
    int v = 11;
    for (const Param& p : kParams)
        (e.*p.set)(v++);
    // Six characters fit the eight-byte name field that the image tests read at offset 144.
    e.SetName("Hall 2");
}

// --- Defaults ------------------------------------------------------------------------------

TEST_F(EffectSet, NewObjectHasTheDefaultParametersFiltersAndColours)
{
    CEffect_Data e;
    EXPECT_EQ(e.GetName(), "Effect");
    // In kParams order: balance 20, delay 84, levels A and B 50 and 68, count 0, time 18, level C
    // 50, value 0, levels D and E 40 and 50, pre-delay 0.
    const int defaults[] = {20, 84, 50, 68, 0, 18, 50, 0, 40, 50, 0};
    for (size_t k = 0; k < std::size(kParams); ++k)
        EXPECT_EQ((e.*kParams[k].get)(), defaults[k]) << kParams[k].name;
    // The parameter ids the senders ask for unless SetNameItem and its siblings change them: name
    // 11, group A 9, group B 10.
    EXPECT_EQ(e.GetNameItem(), 11);
    EXPECT_EQ(e.GetGroupAItem(), 9);
    EXPECT_EQ(e.GetGroupBItem(), 10);
    EXPECT_EQ(e.GetFlag(), 1);
    EXPECT_EQ(e.GetAllBypassed(), 0);
    EXPECT_EQ(e.GetHandleColor(), RGB(255, 0, 0));
    EXPECT_EQ(e.GetCurveColor(), ARGB(220, 255, 0, 0));
    EXPECT_FALSE(e.GetNamePending() || e.GetGroupAPending() || e.GetGroupBPending());

    ASSERT_EQ(e.GetFilterCount(), EFFECT_FILTER_COUNT);
    const int bandFreqs[] = {100, 1000, 10000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.GetFilter(i).GetType(), FILTER_PEAKING);
        EXPECT_EQ(e.GetFilter(i).GetFreq(), bandFreqs[i]);
    }
    // The high-pass starts at 20 Hz, Bessel, band number 8; the low-pass starts at 20000 Hz.
    EXPECT_EQ(e.GetHighPass().GetFreq(), 20);
    EXPECT_EQ(e.GetLowPass().GetFreq(), 20000);
    EXPECT_EQ(e.GetHighPass().GetFamily(), FAMILY_BESSEL);
    EXPECT_EQ(e.GetHighPass().GetBandNumber(), 8);
}

// --- Texts ----------------------------------------------------------------------------------

TEST_F(EffectSet, ReportTextsOfANewObjectAreTheSameInBothLanguages)
{
    for (int chinese : {0, 1}) {
        SCOPED_TRACE(chinese);
        // The language flag is set before construction, and a new object's texts come out the same
        // for both values.
        g_bChinese = chinese;
        CEffect_Data e;
        // Balance 20 reads R_80%, that is 100 minus the balance. Delay 84 reads 168ms, and time 18
        // reads 1.8s, in tenths of a second.
        EXPECT_EQ(e.GetBalanceText(), "R_80%");
        EXPECT_EQ(e.GetDelayText(), "168ms");
        EXPECT_EQ(e.GetTimeText(), "1.8s");
        EXPECT_EQ(e.GetLevelAText(), "50%");
        EXPECT_EQ(e.GetLevelBText(), "68%");
        EXPECT_EQ(e.GetLevelCText(), "50%");
        EXPECT_EQ(e.GetLevelDText(), "40%");
        EXPECT_EQ(e.GetLevelEText(), "50%");
        EXPECT_EQ(e.GetCountText(), "0");
        EXPECT_EQ(e.GetValueText(), "0");
        EXPECT_EQ(e.GetPreDelayText(), "0ms");
    }
}

TEST_F(EffectSet, BalanceTextLeansRightBelowOneHundredAndLeftAbove)
{
    // Below 100 the text is R_ with 100 minus the value, 100 is OFF, and above 100 it is L_ with
    // the value minus 100. For example, 101 gives L_1% and 195 gives L_95%, while 196 gives an
    // empty text.
    const struct {
        int balance;
        const char* text;
    } cases[] = {
        {0, "R_100%"}, {99, "R_1%"}, {100, "OFF"}, {101, "L_1%"}, {195, "L_95%"}, {196, ""},
    };
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        CEffect_Data e;
        for (const auto& c : cases) {
            e.SetBalance(c.balance);
            EXPECT_EQ(e.GetBalanceText(), c.text) << c.balance << " chinese " << chinese;
        }
    }
}

TEST_F(EffectSet, TimeTextHasOneDecimal)
{
    CEffect_Data e;
    // Time is shown with one decimal place, so 0 is 0.0s and 255 is 25.5s.
    e.SetTime(0);
    EXPECT_EQ(e.GetTimeText(), "0.0s");
    e.SetTime(255);
    EXPECT_EQ(e.GetTimeText(), "25.5s");
}

// --- Setters and pending -------------------------------------------------------------------

TEST_F(EffectSet, SettersMarkTheirGroupPendingFromTheEditFlag)
{
    // Each parameter is set on a fresh object with the edit flag both off and on. Only that
    // parameter's own group turns pending, and only when g_editFlag is 1, while the name flag
    // never turns pending.
    for (int edit : {0, 1}) {
        for (const Param& p : kParams) {
            SCOPED_TRACE(std::string(p.name) + (edit ? " editing" : " idle"));
            g_editFlag = edit;
            CEffect_Data e;
            (e.*p.set)(77);
            EXPECT_EQ((e.*p.get)(), 77);
            EXPECT_EQ(e.GetGroupAPending(), p.group == 'A' ? edit : 0);
            EXPECT_EQ(e.GetGroupBPending(), p.group == 'B' ? edit : 0);
            EXPECT_EQ(e.GetNamePending(), 0);
        }
    }
    CEffect_Data e;
    g_editFlag = 1;
    // SetName marks the name pending in the same way while editing.
    e.SetName("Room");
    EXPECT_EQ(e.GetNamePending(), 1);
}

TEST_F(EffectSet, SetAllPendingSetsGroupsAndFilters)
{
    CEffect_Data e;
    // Sets the name flag, both group flags and every filter's pending flag at once, and 0 clears
    // them all.
    e.SetAllPending(1);
    EXPECT_TRUE(e.GetNamePending() && e.GetGroupAPending() && e.GetGroupBPending());
    for (int i = 0; i < e.GetFilterCount(); ++i)
        EXPECT_TRUE(e.GetFilter(i).GetPending()) << i;
    e.SetAllPending(0);
    EXPECT_FALSE(e.GetNamePending() || e.GetGroupAPending() || e.GetGroupBPending());
    for (int i = 0; i < e.GetFilterCount(); ++i)
        EXPECT_FALSE(e.GetFilter(i).GetPending()) << i;

    // The flags are set as given: a band on its way to a far frequency is
    // neither stepped nor left pending.
    g_editFlag = 1;
    CFilter& walking = e.GetFilter(0);
    // SetFreq with 1 leaves the sent frequency at the previous 100 Hz, so the band is still on its
    // way to 1600 when the flags are forced.
    walking.SetFreq(1600, 1);
    ASSERT_EQ(walking.GetSentFreq(), 100);
    e.SetAllPending(0);
    EXPECT_EQ(walking.GetPending(), 0);
    EXPECT_EQ(walking.GetSentFreq(), 100);
    e.SetAllPending(1);
    EXPECT_EQ(walking.GetPending(), 1);
    EXPECT_EQ(walking.GetSentFreq(), 100);
}

TEST_F(EffectSet, AllBypassedFollowsTheFiveFilters)
{
    CEffect_Data e;
    e.UpdateAllBypassed();
    // Gain index 230 on band 1 clears the flag. Temporary bypass on all filters sets it again, and
    // removing that bypass clears it. The test calls UpdateAllBypassed before each read.
    EXPECT_EQ(e.GetAllBypassed(), 1);   // fresh bands sit at 0 dB
    e.GetFilter(1).SetGainIndex(230);
    e.UpdateAllBypassed();
    EXPECT_EQ(e.GetAllBypassed(), 0);
    e.SetAllTempBypass(1);
    e.UpdateAllBypassed();
    EXPECT_EQ(e.GetAllBypassed(), 1);
    e.SetAllTempBypass(0);
    e.UpdateAllBypassed();
    EXPECT_EQ(e.GetAllBypassed(), 0);
}

// --- Image ------------------------------------------------------------------------------------

TEST_F(EffectSet, WriteAllToImagePutsEveryItemAtItsOffset)
{
    CEffect_Data e;
    SetDistinctValues(e);
    // Gain index 260 packs as gain word 660, checked after the band slots.
    e.GetFilter(1).SetGainIndex(260);
    e.GetHighPass().SetFreq(90, 0);
    e.GetHighPass().SetSlope(1, 0);
    e.GetLowPass().SetFreq(9000, 0);
    // Snapshot of the region before the write, used to show which bytes WriteAllToImage leaves as
    // they were.
    std::vector<uint8_t> untouched(Region(), Region() + EFFECT_SIZE);
    e.WriteAllToImage();
    const uint8_t* r = Region();

    for (const Param& p : kParams)
        EXPECT_EQ(r[p.offset], (e.*p.get)()) << p.name;
    // The name starts at 144 and takes eight bytes; for a six-character name, byte 151 is left
    // zero.
    EXPECT_EQ(FixedToCString(r + 144, 8), "Hall 2");
    EXPECT_EQ(r[151], 0);

    // Crossover item 15: HP 90 Hz Bessel slope 1, LP 9000 Hz Bessel slope 2.
    const uint8_t xover[8] = {90, 0, FAMILY_BESSEL, 1, 0x28, 0x23, FAMILY_BESSEL, 2};
    EXPECT_EQ(std::memcmp(r + 120, xover, 8), 0);

    // Band slots 0..2.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each eight-byte slot from offset 0 must equal the EQ's own packing of that band.
        const BandSlot slot = e.GetEQ().PackBand(i);
        EXPECT_EQ(std::memcmp(r + 8 * i, slot.data(), 8), 0);
    }
    EXPECT_EQ(ReadU16LE(r + 8 + BAND_GAIN), 660);

    // Nothing else of the region is written: unused band slots, the 56 free
    // bytes and the reserved bytes keep what they held.
    for (int offset : {24, 63, 64, 119, 132, 133, 135, 141, 142})
        EXPECT_EQ(r[offset], untouched[static_cast<size_t>(offset)]) << offset;
    // And nothing outside the region.
    EXPECT_EQ(g_curPresetImage[EFFECT_OFFSET - 1], 0);
    // Reading 0xE8 here shows the microphone block just past the region was not overwritten.
    EXPECT_EQ(g_curPresetImage[MIC_OFFSET], 0xE8);   // the microphone's neutral band (1000 Hz)
}

TEST_F(EffectSet, ImageWriteThenLoadRestoresParametersNameAndFilters)
{
    CEffect_Data written;
    SetDistinctValues(written);
    written.GetFilter(0).SetGainIndex(150);
    written.GetFilter(2).SetBandwidthIndex(200);
    written.GetLowPass().SetFreq(4000, 0);
    written.GetLowPass().SetSlope(4, 0);
    written.WriteAllToImage();

    g_editFlag = 1;   // a load must not mark anything even while edits are sent
    CEffect_Data loaded;
    // LoadFromImage must bring back each parameter, the name and the filter settings written
    // above. It also leaves every pending flag clear, which the edit flag set above puts to the
    // test.
    loaded.LoadFromImage(Region());
    for (const Param& p : kParams)
        EXPECT_EQ((loaded.*p.get)(), (written.*p.get)()) << p.name;
    EXPECT_EQ(loaded.GetName(), "Hall 2");
    EXPECT_EQ(loaded.GetFilter(0).GetGainIndex(), 150);
    EXPECT_EQ(loaded.GetFilter(2).GetBandwidthIndex(), 200);
    EXPECT_EQ(loaded.GetLowPass().GetFreq(), 4000);
    EXPECT_EQ(loaded.GetLowPass().GetSlope(), 4);
    EXPECT_FALSE(loaded.GetNamePending() || loaded.GetGroupAPending() || loaded.GetGroupBPending());
    for (int i = 0; i < loaded.GetFilterCount(); ++i)
        EXPECT_FALSE(loaded.GetFilter(i).GetPending()) << i;
}

TEST_F(EffectSet, ParametersAreStoredAsTheirLowByte)
{
    CEffect_Data e;
    // 0x1FE keeps only its low byte, so the image holds 0xFE.
    e.SetDelay(0x1FE);
    e.WriteAllToImage();
    EXPECT_EQ(Region()[129], 0xFE);
}

TEST_F(EffectSet, OverlongNameIsRefusedAndTheImageKeepsItsName)
{
    // Records prompt texts, so the test sees exactly one refusal for the overlong name.
    modeltest::PromptRecorder prompts;
    CEffect_Data e;
    e.SetName("Chorus");
    e.WriteAllToImage();
    e.SetName("Cathedral");   // nine characters: one too many for the field
    e.WriteAllToImage();
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Char len error!"});
    // The second write left the field alone, so the earlier name Chorus is still there.
    EXPECT_EQ(FixedToCString(Region() + 144, 8), "Chorus");
}

TEST_F(EffectSet, CrossoverPacksIntoItemFifteen)
{
    CEffect_Data e;
    e.GetHighPass().SetFreq(250, 0);
    // With false, PackCrossover returns no request. It still packs the high-pass at 120 and the
    // low-pass at 124, here the default 20000.
    EXPECT_EQ(e.PackCrossover(false), std::nullopt);
    EXPECT_EQ(ReadU16LE(Region() + 120), 250);
    EXPECT_EQ(ReadU16LE(Region() + 124), 20000);
}

// --- Item senders -------------------------------------------------------------------------

TEST_F(EffectSet, CrossoverSenderAsksForParameterEightOnItsChannel)
{
    CEffect_Data e;
    e.SetChannel(1);
    e.GetLowPass().SetFreq(8000, 0);
    // With true, the same packing also yields an item write for parameter 8 on the object's
    // channel.
    EXPECT_EQ(e.PackCrossover(true), FrameRequest::ItemWrite(BLOCK_EFFECT, 1, 8));
    EXPECT_EQ(ReadU16LE(Region() + 124), 8000);
}

TEST_F(EffectSet, GroupSendersWriteOnlyTheirOwnBytesAndAskForTheirParameterId)
{
    struct Case {
        char group;
        FrameRequest (CEffect_Data::*send)();
        int item;
    };
    const Case cases[] = {{'A', &CEffect_Data::SendGroupA, 9}, {'B', &CEffect_Data::SendGroupB, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // The 0xEE fill shows which bytes each group sender touches.
        std::memset(Region(), 0xEE, EFFECT_SIZE);
        CEffect_Data e;
        for (const Param& p : kParams)
            (e.*p.set)(p.offset - 100);   // a value of its own per byte
        // With default ids, SendGroupA asks for item 9 and SendGroupB for item 10, both on channel
        // 0.
        EXPECT_EQ((e.*c.send)(), FrameRequest::ItemWrite(BLOCK_EFFECT, 0, c.item));
        for (const Param& p : kParams) {
            const int expected = p.group == c.group ? p.offset - 100 : 0xEE;
            EXPECT_EQ(Region()[p.offset], expected) << p.name;
        }
        EXPECT_EQ(Region()[144], 0xEE);   // the name stays
    }
}

TEST_F(EffectSet, SendersFollowTheirParameterIds)
{
    CEffect_Data e;
    e.SetChannel(2);
    e.SetNameItem(18);
    e.SetGroupAItem(16);
    e.SetGroupBItem(17);
    // Ids set through the item setters replace the defaults 11, 9 and 10 in the requests, and the
    // channel comes from SetChannel.
    EXPECT_EQ(e.SendName(), FrameRequest::ItemWrite(BLOCK_EFFECT, 2, 18));
    EXPECT_EQ(e.SendGroupA(), FrameRequest::ItemWrite(BLOCK_EFFECT, 2, 16));
    EXPECT_EQ(e.SendGroupB(), FrameRequest::ItemWrite(BLOCK_EFFECT, 2, 17));
}

TEST_F(EffectSet, NameSenderWritesTheFixedName)
{
    std::memset(Region(), 0xEE, EFFECT_SIZE);
    CEffect_Data e;
    e.SetName("Hall");
    EXPECT_EQ(e.SendName(), FrameRequest::ItemWrite(BLOCK_EFFECT, 0, 11));
    EXPECT_EQ(FixedToCString(Region() + 144, 8), "Hall");
    // Balance at 128 keeps the fill, so SendName writes only the name field.
    EXPECT_EQ(Region()[128], 0xEE);
}

TEST_F(EffectSet, BandSenderPacksItsSlotAndRefusesUnknownBandsAndItems)
{
    struct Case {
        int band, item;
        bool sent;
    };
    // Bands 0 to 2 and items 0 to 18 are accepted. Band -1 or 3, and item -1 or 19, give nullopt
    // and leave all EFFECT_SIZE bytes at 0xEE.
    const Case cases[] = {{0, 0, true}, {2, 7, true}, {1, 18, true}, {-1, 0, false},
                          {3, 3, false}, {0, -1, false}, {0, 19, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << "/" << c.item);
        std::memset(Region(), 0xEE, EFFECT_SIZE);
        CEffect_Data e;
        const auto request = e.SendBand(c.band, c.item);
        if (!c.sent) {
            EXPECT_EQ(request, std::nullopt);
            for (int k = 0; k < EFFECT_SIZE; ++k)
                ASSERT_EQ(Region()[k], 0xEE) << k;
            continue;
        }
        EXPECT_EQ(request, FrameRequest::ItemWrite(BLOCK_EFFECT, 0, c.item));
        const BandSlot slot = e.GetEQ().PackBand(c.band);
        EXPECT_EQ(std::memcmp(Region() + 8 * c.band, slot.data(), slot.size()), 0);
    }
}

TEST_F(EffectSet, WriteAllSenderPacksEverythingAndAsksForTheBlockOfAPreset)
{
    struct Case {
        int preset;
        bool sent;
    };
    // Presets 0 through 6 are accepted. -1, 7 and 21 give nullopt and write nothing, which the
    // unchanged balance byte shows.
    const Case cases[] = {{0, true}, {6, true}, {-1, false}, {7, false}, {21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        std::memset(Region(), 0xEE, EFFECT_SIZE);
        CEffect_Data e;
        e.SetChannel(1);
        const auto request = e.SendAll(c.preset);
        if (!c.sent) {
            EXPECT_EQ(request, std::nullopt);
            EXPECT_EQ(Region()[128], 0xEE);
            continue;
        }
        // A block write for the given preset on the object's channel, not an item write.
        EXPECT_EQ(request, FrameRequest::BlockWrite(BLOCK_EFFECT, 1, c.preset));
        uint8_t expected[EFFECT_SIZE];
        std::memcpy(expected, Region(), EFFECT_SIZE);
        // Writing the full image again must change no byte, which shows SendAll had already packed
        // everything. Byte 128 holds the default balance 20.
        e.WriteAllToImage();
        EXPECT_EQ(std::memcmp(expected, Region(), EFFECT_SIZE), 0);
        EXPECT_EQ(Region()[128], 20);
    }
}

TEST_F(EffectSet, WriteAllRequestBecomesTheBlockFrameOfItsPreset)
{
    CEffect_Data e;
    e.SetChannel(0);
    for (int preset : {0, 3, 6}) {
        SCOPED_TRACE(preset);
        const auto request = e.SendAll(preset);
        ASSERT_TRUE(request.has_value());
        // The built frame must match, byte for byte, a block frame built directly for that preset,
        // the effect block and channel 0. The last two arguments of BuildBlockFrame are passed as
        // they stand.
        const auto frame = BuildRequestedFrame(*request);
        const auto expected = BuildBlockFrame(preset, BLOCK_EFFECT, 0, true, false);
        ASSERT_TRUE(frame && expected);
        const std::vector<uint8_t> got(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
        const std::vector<uint8_t> want(expected->GetBuffer(), expected->GetBuffer() + expected->GetLength());
        EXPECT_EQ(got, want);
    }
}

// --- Curve ------------------------------------------------------------------------------------

TEST_F(EffectSet, CurveIsTheSummedResponseOfTheFiveFilters)
{
    CEffect_Data e;
    e.GetFilter(0).SetGainIndex(300);
    e.GetHighPass().SetFreq(200, 0);
    // A 600 by 240 plot, so the curve geometry uses width 600 and height 240.
    const PlotRect plot{0, 0, 600, 240};
    e.UpdateCurveGeometry(plot);
    const CKTVEQ& eq = e.GetEQ();
    // At each of FREQ_POINTS frequencies, the expected y comes from the sum of every filter's
    // response in dB. Integer points use the rounded FreqToX and DbToY, and float points the exact
    // variants, each shifted by PLOT_LEFT and PLOT_TOP.
    for (int i = 0; i < FREQ_POINTS; ++i) {
        double sum = 0.0;
        for (int k = 0; k < eq.GetCount(); ++k)
            sum += eq.GetAt(k).GetResponse()[i];
        EXPECT_EQ(e.GetCurve()[i].x, FreqToX(g_freqTable[i], 600) + PLOT_LEFT) << i;
        EXPECT_EQ(e.GetCurve()[i].y, DbToY(sum, 240) + PLOT_TOP) << i;
        EXPECT_FLOAT_EQ(e.GetCurveF()[i].x, static_cast<float>(FreqToXExact(g_freqTable[i], 600) + PLOT_LEFT));
        EXPECT_FLOAT_EQ(e.GetCurveF()[i].y, static_cast<float>(DbToYExact(sum, 240) + PLOT_TOP));
    }
    EXPECT_EQ(e.GetPlotWidth(), 600);
    EXPECT_EQ(e.GetPlotHeight(), 240);
}

// --- Archive ----------------------------------------------------------------------------------

TEST_F(EffectSet, ArchiveRoundTripIsByteForByteAndLeavesLevelEAlone)
{
    CEffect_Data e;
    SetDistinctValues(e);
    e.GetFilter(2).SetGainIndex(333);
    e.GetHighPass().SetFreq(150, 0);
    e.UpdateAllBypassed();
    const std::vector<uint8_t> first = Stored(e);
    // Name (1 + 6 bytes), eleven LONGs, five filters.
    EXPECT_EQ(first.size(), 7u + 11 * 4 + 5 * FILTER_ARCHIVE_SIZE);

    CEffect_Data fresh;
    // Level E is set to 3 before loading. Since the stored form of fresh then equals first even
    // though e's level E is 20, level E does not enter the archived bytes and loading leaves it
    // alone.
    fresh.SetLevelE(3);
    CArchive in(first);
    // Loading must use up the whole archive and reproduce the same bytes when stored again.
    ASSERT_TRUE(fresh.Serialize(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Stored(fresh), first);
    EXPECT_EQ(fresh.GetName(), "Hall 2");
    for (const Param& p : kParams) {
        if (p.set != &CEffect_Data::SetLevelE) {
            EXPECT_EQ((fresh.*p.get)(), (e.*p.get)()) << p.name;
        }
    }
    EXPECT_EQ(fresh.GetLevelE(), 3);
    EXPECT_EQ(fresh.GetFilter(2).GetGainIndex(), 333);
    EXPECT_EQ(fresh.GetHighPass().GetFreq(), 150);
}

TEST_F(EffectSet, ChineseNameTravelsThroughTheArchiveAsGbk)
{
    CEffect_Data e;
    e.SetName("混响");
    const std::vector<uint8_t> bytes = Stored(e);
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], 4);   // two GBK characters, two bytes each
    CEffect_Data fresh;
    CArchive in(bytes);
    // The stored GBK bytes turn back into the same name on load.
    ASSERT_TRUE(fresh.Serialize(in));
    EXPECT_EQ(fresh.GetName(), "混响");
}

TEST_F(EffectSet, TruncatedArchiveFailsAtEveryLengthAndChangesNothing)
{
    CEffect_Data source;
    SetDistinctValues(source);
    source.GetFilter(0).SetGainIndex(222);
    const std::vector<uint8_t> full = Stored(source);

    CEffect_Data e;
    const std::vector<uint8_t> before = Stored(e);
    // Every shorter prefix, from empty to one byte short, must fail. The object's stored form must
    // stay as it was before, so a partial read applies nothing.
    for (size_t n = 0; n < full.size(); ++n) {
        CArchive in(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n)));
        EXPECT_FALSE(e.Serialize(in)) << n;
        ASSERT_EQ(Stored(e), before) << n;
    }
}

} // namespace
