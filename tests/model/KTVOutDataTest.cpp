/*
 * Tests for the output channel model and its route: construction defaults, loading from and
 * packing into the preset image, the setters and the pending groups they raise, link propagation
 * between outputs, the scan step that turns pending groups into item frames, speaker position
 * presets, archive records and report texts. Most tests use a fixture that builds a fresh route
 * and publishes its outputs in g_linkGroup and g_linkOutputs, so that propagation can find them.
 * LinkedOutputs then puts indices 2 and 5 into one group. Pending state is read as one string from
 * PendingGroups, and Drain collects every frame the scan yields so a test can compare the whole
 * sequence. g_editFlag decides whether setters raise groups, so tests set it before editing.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "KTV_OutData.h"
#include "KTV_OutRoute.h"
#include "Language.h"
#include "ModelTestSupport.h"
#include "OutputMap.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using modeltest::Stored;

// Publishes a route's outputs for link propagation, each in its own group,
// as the data set does when it is built.
void LinkOutputs(CKTV_OutRoute& route)
{
    // Each index gets a group number equal to itself, so no two outputs share a group until a test
    // makes two entries equal, as LinkedOutputs does for indices 2 and 5.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        g_linkGroup[i] = i;
        // These pointers refer into the route. DestroyedRouteLeavesNoLinkPointerBehind expects
        // every entry to be null once that route is destroyed.
        g_linkOutputs[i] = &route.GetAt(i);
    }
}

// The groups and filters of an output that are pending, in the scan's order.
std::string PendingGroups(CKTV_OutData& o)
{
    // The result holds space-separated names and is empty when nothing is pending, so a test can
    // check the whole pending set in one comparison, such as "basic crossover row2 bands".
    std::string s;
    auto add = [&](bool on, const char* name) {
        if (on)
            s += s.empty() ? name : std::string(" ") + name;
    };
    // All EQ bands fold into a single "bands" flag. The high-pass and low-pass filters are
    // reported separately below, as "crossover".
    bool band = false;
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
        band = band || o.GetBand(j)->GetPending();
    add(o.GetNamePending(), "name");
    add(o.GetBasicPending(), "basic");
    // Either crossover filter counts as the one crossover group, because both frequencies travel
    // in the single crossover item (see CrossoverSends).
    add(o.GetHpf()->GetPending() || o.GetLpf()->GetPending(), "crossover");
    add(o.GetMixRow2Pending(), "row2");
    add(o.GetLimPending(), "limiter");
    add(o.GetMixRow1Pending(), "row1");
    add(o.GetSidePending(), "side");
    add(band, "bands");
    return s;
}

// Runs the output's scan step until nothing is pending.
std::vector<FrameRequest> Drain(CKTV_OutData& o, const std::function<void()>& afterEach = nullptr)
{
    std::vector<FrameRequest> frames;
    // The cap of 100 ends the loop if the scan never runs dry, so the test fails on a long frame
    // list instead of hanging. The longest sequence expected anywhere here has ten frames.
    for (int guard = 0; guard < 100; ++guard) {
        const std::optional<FrameRequest> f = o.NextPendingFrame();
        if (!f)
            break;
        frames.push_back(*f);
        // The callback runs after each frame is taken and before the next scan step, so it sees
        // the image exactly as packed for that frame. CrossoverSends and the band test use it to
        // record each intermediate frequency.
        if (afterEach)
            afterEach();
    }
    return frames;
}

// The request expected for one item of an output's block. channel is the 0-based output index. For
// bands, item is the band's index, as in Item(0, 0) and Item(0, 5).
FrameRequest Item(int channel, int item) { return FrameRequest::ItemWrite(BLOCK_OUTPUT, channel, item); }

// Writers pack into this slice of the current preset image, so tests pre-fill it (often with 0xEE)
// or read it back to see which bytes a call touched.
uint8_t* Block(int output) { return g_curPresetImage + OutputOffset(output); }

// Each test gets its own route, published for linking in SetUp and destroyed in TearDown.
class OutputChannel : public StartUpTest {
protected:
    void SetUp() override
    {
        // The route is heap-held so that tests such as DestroyedRouteLeavesNoLinkPointerBehind can
        // destroy it early through reset().
        route = std::make_unique<CKTV_OutRoute>();
        LinkOutputs(*route);
    }
    void TearDown() override
    {
        route.reset();
    }
    CKTV_OutData& Out(int i) { return route->GetAt(i); }

    std::unique_ptr<CKTV_OutRoute> route;
};

// --- Construction ---------------------------------------------------------------------

TEST_F(OutputChannel, NewRouteStartsAtDefaultsWithNothingPendingEvenWhileEditsAreSent)
{
    // Edits are sent here, yet a newly built route must still report nothing pending on any
    // output.
    g_editFlag = 1;
    CKTV_OutRoute fresh;
    // Outputs past the sixth have an empty default name.
    const char* names[OUTPUT_COUNT] = {"FL", "FR", "SL", "SR", "Center", "ULF", "", "", "", "", "", ""};
    // Default positions 6, 12, 15, 18 (full ranges), 22, 23 (subwoofers), the rest none.
    const std::pair<int, int> crossovers[OUTPUT_COUNT] = {
        {70, 20000}, {70, 20000}, {70, 20000}, {70, 20000}, {20, 20000}, {20, 20000},
        {20, 20000}, {20, 20000}, {30, 50},    {30, 50},    {20, 20000}, {20, 20000}};
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        SCOPED_TRACE(i);
        CKTV_OutData& o = fresh.GetAt(i);
        EXPECT_EQ(PendingGroups(o), "");
        EXPECT_EQ(o.GetName(), names[i]);
        EXPECT_EQ(o.GetChannelIndex(), i);
        EXPECT_EQ(o.GetArgbColor(), g_clrOutput[i]);
        EXPECT_EQ(o.GetOutputMapPosition(), MapPosition(i));
        EXPECT_EQ(o.GetHpf()->GetFreq(), crossovers[i].first);
        // At construction the sent frequency already equals the set one, so the scan has no
        // stepping to do for a new output.
        EXPECT_EQ(o.GetHpf()->GetSentFreq(), crossovers[i].first);
        EXPECT_EQ(o.GetLpf()->GetFreq(), crossovers[i].second);
        EXPECT_EQ(o.GetLpf()->GetSentFreq(), crossovers[i].second);
        EXPECT_EQ(o.GetFilterCount(), OUTPUT_FILTER_COUNT);
        // 600 is the 0.0dB point of the gain scale (see ReportTextsFollowThePagesScales), so every
        // output starts at unity gain.
        EXPECT_EQ(o.GetGain(), 600);
        EXPECT_EQ(o.GetOn(), 1);
        EXPECT_EQ(o.GetPolarity(), 0);
        EXPECT_EQ(o.GetDelay(), 0);
        EXPECT_EQ(o.GetEqMode(), 0);
        EXPECT_EQ(o.GetLimThreshold(), 420);
        EXPECT_EQ(o.GetLimAttack(), 20);
        EXPECT_EQ(o.GetLimRelease(), 20);
        // Mix inputs are numbered from 1 to MIX_INPUT_COUNT, and each starts at 100.
        for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
            EXPECT_EQ(o.GetMixInLevel(input), 100);
    }
    // Outputs 1, 3, 5 take the left input side, 2, 4, 6 the right; the rest neither.
    EXPECT_EQ(fresh.GetAt(2).GetInLOff(), 0);
    // Index 2 is output 3 in the 1-based numbering of the comment above: left side on at level 1,
    // right side off. Index 7 has both sides off yet holds a level of 50, which shows the off flag
    // and the level are separate fields.
    EXPECT_EQ(fresh.GetAt(2).GetInLLevel(), 1);
    EXPECT_EQ(fresh.GetAt(2).GetInROff(), 1);
    EXPECT_EQ(fresh.GetAt(3).GetInROff(), 0);
    EXPECT_EQ(fresh.GetAt(7).GetInLOff(), 1);
    EXPECT_EQ(fresh.GetAt(7).GetInROff(), 1);
    EXPECT_EQ(fresh.GetAt(7).GetInLLevel(), 50);
}

TEST_F(OutputChannel, DestroyedRouteLeavesNoLinkPointerBehind)
{
    // The route is destroyed before TearDown runs, so the null entries must come from the route's
    // own destruction.
    route.reset();
    for (CKTV_OutData* p : g_linkOutputs)
        EXPECT_EQ(p, nullptr);
}

// --- Device image -------------------------------------------------------------------------

// A block with every value of every group away from its default.
void FillVariedBlock(uint8_t* b, int k)
{
    // Values depend on band index j and output k, so every band and every output differs. For
    // example, j = 2 and k = 1 give gain 400 + (74 + 11) % 401 = 485, width (26 + 7) % 296 = 33,
    // slope 3 and type 3.
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j) {
        uint8_t* slot = b + ITEM_SIZE * j;
        // Frequencies walk the ISO table, starting k entries along and nudged up by j, and are
        // capped at 20000.
        WriteU16LE(slot + BAND_FREQ, static_cast<uint16_t>(std::min(g_isoBandFreq[(j + k) % ISO_BAND_COUNT] + j, 20000)));
        WriteU16LE(slot + BAND_GAIN, static_cast<uint16_t>(400 + (j * 37 + k * 11) % 401));
        WriteU16LE(slot + BAND_WIDTH, static_cast<uint16_t>((j * 13 + k * 7) % 296));
        slot[BAND_SLOPE] = static_cast<uint8_t>((j + k) % 9);
        slot[BAND_TYPE] = static_cast<uint8_t>((j + k) % 5);
    }
    b[OUT_ON] = static_cast<uint8_t>(k % 2);
    b[OUT_POLARITY] = static_cast<uint8_t>((k / 2) % 2);
    // For k = 3 this gives gain 211 and delay 481, and the position below becomes 15. The position
    // stays within 0..24, the range LoadedPositionOutsideTheTablesMeansNone shows is kept.
    WriteU16LE(b + OUT_GAIN, static_cast<uint16_t>(100 + 37 * k));
    WriteU16LE(b + OUT_DELAY, static_cast<uint16_t>(160 * k + 1));
    b[OUT_EQ_MODE] = static_cast<uint8_t>(k % 2);
    b[OUT_POSITION] = static_cast<uint8_t>((k * 5) % 25);
    uint8_t* xo = b + OUT_XOVER;
    // The high-pass rises from 20 to 1087 at k = 11 while the low-pass falls from 20000 to 6426,
    // so high-pass stays below low-pass on every output.
    WriteU16LE(xo + XO_HP_FREQ, static_cast<uint16_t>(20 + 97 * k));
    xo[XO_HP_FAMILY] = static_cast<uint8_t>(k % 3);
    xo[XO_HP_SLOPE] = static_cast<uint8_t>((k + 2) % 9);
    WriteU16LE(xo + XO_LP_FREQ, static_cast<uint16_t>(20000 - 1234 * k));
    xo[XO_LP_FAMILY] = static_cast<uint8_t>((k + 1) % 3);
    xo[XO_LP_SLOPE] = static_cast<uint8_t>((k + 5) % 9);
    // The two mix rows lie back to back from OUT_MIX_1_8, 2 * MIX_ROW_SIZE bytes in all, with each
    // level kept within 0..100.
    for (int i = 0; i < 2 * MIX_ROW_SIZE; ++i)
        b[OUT_MIX_1_8 + i] = static_cast<uint8_t>((k * 16 + i) % 101);
    // With k up to 11, the threshold spans 389..400, attack 0..187 and release 1..34.
    WriteU16LE(b + OUT_LIM_THRESHOLD, static_cast<uint16_t>(400 - k));
    WriteU16LE(b + OUT_LIM_ATTACK, static_cast<uint16_t>(17 * k));
    WriteU16LE(b + OUT_LIM_RELEASE, static_cast<uint16_t>(3 * k + 1));
    // The reserved byte, the link group and the lock text all lie at or past OUT_RESERVED_286. The
    // next test checks that WriteAllToImage leaves that range as it was.
    b[OUT_RESERVED_286] = 0x5A;
    b[OUT_LINK_GROUP] = static_cast<uint8_t>(k);
    std::memcpy(b + OUT_FILE_LOCK, " !secret", ITEM_SIZE);
}

TEST_F(OutputChannel, LoadThenWriteAllReproducesEveryOwnedByteAndLeavesBytes286To295)
{
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        SCOPED_TRACE(k);
        uint8_t source[OUTPUT_SIZE] = {};
        FillVariedBlock(source, k);
        // The block is loaded from a separate buffer, so the image slice can be overwritten freely
        // before the write.
        Out(k).LoadFromImage(source);
        // Filling the slice with 0xEE shows exactly what the writer produced: every byte below
        // OUT_RESERVED_286 must equal the source, and every byte from there on must still read
        // 0xEE.
        std::memset(Block(k), 0xEE, OUTPUT_SIZE);
        Out(k).WriteAllToImage();
        for (int i = 0; i < OUT_RESERVED_286; ++i)
            ASSERT_EQ(Block(k)[i], source[i]) << "byte " << i;
        for (int i = OUT_RESERVED_286; i < OUTPUT_SIZE; ++i)
            EXPECT_EQ(Block(k)[i], 0xEE) << "byte " << i;
        // Neither loading nor writing everything leaves a group pending.
        EXPECT_EQ(PendingGroups(Out(k)), "");
    }
}

TEST_F(OutputChannel, LoadingLeavesNothingPendingThatWasPendingBefore)
{
    g_editFlag = 1;
    Out(1).SetGain(10);
    Out(1).SetMixIn9Level(3);
    Out(1).GetBand(4)->SetGainIndex(300);
    Out(1).GetHpf()->SetFreq(500, 1);
    // Four different setters raise four groups. The load below must clear all of them, not just
    // the groups its data touches.
    ASSERT_EQ(PendingGroups(Out(1)), "basic crossover row2 bands");
    uint8_t source[OUTPUT_SIZE] = {};
    FillVariedBlock(source, 1);
    Out(1).LoadFromImage(source);
    EXPECT_EQ(PendingGroups(Out(1)), "");
}

TEST_F(OutputChannel, NameReadsFromItem36ButNeverFromOutput1LockText)
{
    struct Case {
        int output;
        const char* bytes;   // bytes 288..295
        const char* name;
    };
    // For indices 1 and 11 the eight bytes are trimmed of spaces. For index 0 the cases keep only
    // the leading '!' marks and drop the letters after them.
    const Case cases[] = {
        {0, " !secret", "!"},   // output 1: file lock, marker; the password stays out
        {0, "!!abcdef", "!!"},
        {1, " !      ", "!"},
        {1, "  Sub   ", "Sub"},
        {11, "        ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The lock text is written straight into the image, and the output then loads that same
        // image block.
        std::memcpy(Block(c.output) + OUT_FILE_LOCK, c.bytes, ITEM_SIZE);
        Out(c.output).LoadFromImage(Block(c.output));
        EXPECT_EQ(Out(c.output).GetName(), c.name);
    }
}

TEST_F(OutputChannel, LoadedPositionOutsideTheTablesMeansNone)
{
    // Positions 0..24 are kept on load and 25 loads as 0, meaning none. SetOutputMapPreset(25)
    // instead yields 24 (see EachSpeakerPositionLoadsItsCrossoverPreset), so loading and the
    // preset setter handle out-of-range values differently.
    Block(2)[OUT_POSITION] = 25;
    Out(2).LoadFromImage(Block(2));
    EXPECT_EQ(Out(2).GetOutputMapPosition(), 0);
    Block(2)[OUT_POSITION] = 24;
    Out(2).LoadFromImage(Block(2));
    EXPECT_EQ(Out(2).GetOutputMapPosition(), 24);
}

TEST_F(OutputChannel, BasicWriterPacksZeroGainWhileMutedAndRequestsOnlyWhenSending)
{
    Out(3).SetGain(450);
    // While muted, the writer packs gain 0 but the stored gain of 450 survives; it is packed again
    // after unmuting. The argument chooses only whether a basic item request is returned.
    Out(3).SetMute(1);
    EXPECT_EQ(Out(3).WriteBasicToImage(false), std::nullopt);
    EXPECT_EQ(ReadU16LE(Block(3) + OUT_GAIN), 0);
    Out(3).SetMute(0);
    EXPECT_EQ(Out(3).WriteBasicToImage(true), Item(3, OUT_ITEM_BASIC));
    EXPECT_EQ(ReadU16LE(Block(3) + OUT_GAIN), 450);
}

TEST_F(OutputChannel, CommitCrossoverSendsTheSetFrequencyAtOnceAndLeavesNothingPending)
{
    g_editFlag = 1;
    // This raises the crossover group, but the sent frequency stays at 20000 until a frame goes
    // out. CommitCrossover packs 1900 at once and returns a single crossover request, without the
    // octave steps the scan uses (see
    // CrossoverPresetReachesTheDeviceAnOctavePerFrameAndTheLastValueTwice).
    Out(5).GetLpf()->SetFreq(1900, 1);
    ASSERT_EQ(Out(5).GetLpf()->GetSentFreq(), 20000);
    EXPECT_EQ(Out(5).CommitCrossover(), Item(5, OUT_ITEM_CROSSOVER));
    EXPECT_EQ(ReadU16LE(Block(5) + OUT_XOVER + XO_LP_FREQ), 1900);
    EXPECT_EQ(PendingGroups(Out(5)), "");
    EXPECT_EQ(Out(5).NextPendingFrame(), std::nullopt);
}

// --- Setters and pending groups ---------------------------------------------------------------

TEST(OutputSetters, EachSetterRaisesExactlyItsGroupAndOnlyWhileEditsAreSent)
{
    // This test has no fixture and builds bare outputs, so it resets the shared start-up state
    // itself.
    ResetToStartUp();
    uint8_t record[ITEM_SIZE] = {};
    // A crossover record with high-pass 100 and low-pass 5000, used by the two cases that apply a
    // packed crossover.
    WriteU16LE(record + XO_HP_FREQ, 100);
    WriteU16LE(record + XO_LP_FREQ, 5000);
    struct Case {
        const char* what;
        std::function<void(CKTV_OutData&)> edit;
        const char* group;
        bool evenWhenEditsOff;
    };
    // The cases show three patterns. Setting a value equal to the current one raises nothing
    // (threshold 420, release 20, level 100 are the defaults). Bulk loaders such as SetCrossover,
    // SetLimiter, SetMixRow1 and SetSideBytes raise nothing. A position preset raises crossover,
    // not basic. evenWhenEditsOff is set only for SetOutputMapPositionPending.
    const Case cases[] = {
        {"name", [](CKTV_OutData& o) { o.SetName("Sub"); }, "name", false},
        {"gain", [](CKTV_OutData& o) { o.SetGain(450); }, "basic", false},
        {"mute", [](CKTV_OutData& o) { o.SetMute(1); }, "basic", false},
        {"delay", [](CKTV_OutData& o) { o.SetDelay(96); }, "basic", false},
        {"on", [](CKTV_OutData& o) { o.SetOn(0); }, "basic", false},
        {"polarity", [](CKTV_OutData& o) { o.SetPolarity(1); }, "basic", false},
        {"EQ mode", [](CKTV_OutData& o) { o.SetEqMode(1); }, "basic", false},
        {"position pending", [](CKTV_OutData& o) { o.SetOutputMapPositionPending(5); }, "basic", true},
        {"new threshold", [](CKTV_OutData& o) { o.SetLimThreshold(300); }, "limiter", false},
        {"same threshold", [](CKTV_OutData& o) { o.SetLimThreshold(420); }, "", false},
        {"new attack", [](CKTV_OutData& o) { o.SetLimAttack(21); }, "limiter", false},
        {"same release", [](CKTV_OutData& o) { o.SetLimRelease(20); }, "", false},
        {"linked limiter", [](CKTV_OutData& o) { o.SetLimiterLinked(1, 2, 3); }, "limiter", false},
        {"new level of input 3", [](CKTV_OutData& o) { o.SetMixIn3Level(40); }, "row1", false},
        {"same level of input 3", [](CKTV_OutData& o) { o.SetMixIn3Level(100); }, "", false},
        {"level of input 8", [](CKTV_OutData& o) { o.SetMixIn8Level(0); }, "row1", false},
        {"level of input 9", [](CKTV_OutData& o) { o.SetMixIn9Level(0); }, "row2", false},
        {"level of input 12", [](CKTV_OutData& o) { o.SetMixIn12Level(7); }, "row2", false},
        {"IN L off", [](CKTV_OutData& o) { o.SetInLOff(0); }, "side", false},
        {"side balance", [](CKTV_OutData& o) { o.SetSideBalance(30); }, "side", false},
        {"side level 3", [](CKTV_OutData& o) { o.SetSideLevel3(0); }, "side", false},
        {"position preset", [](CKTV_OutData& o) { o.SetOutputMapPreset(1); }, "crossover", false},
        {"position crossover", [&](CKTV_OutData& o) { o.SetOutputMapCrossover(3, record); }, "crossover", false},
        {"band gain", [](CKTV_OutData& o) { o.GetBand(4)->SetGainIndex(230); }, "bands", false},
        {"position only", [](CKTV_OutData& o) { o.SetOutputMapPosition(7); }, "", false},
        {"loaded crossover", [&](CKTV_OutData& o) { o.SetCrossover(record); }, "", false},
        {"loaded limiter", [](CKTV_OutData& o) { o.SetLimiter({1, 2, 3}); }, "", false},
        {"loaded mix row", [](CKTV_OutData& o) { o.SetMixRow1({1, 2, 3, 4, 5, 6, 7, 8}); }, "", false},
        {"bypass all", [](CKTV_OutData& o) { o.BypassAllBands(1); }, "", false},
        {"compressor ratio", [](CKTV_OutData& o) { o.SetCompRatio(5); }, "", false},
        {"side bytes", [](CKTV_OutData& o) { o.SetSideBytes(std::array<uint8_t, 4>{1, 2, 3, 4}.data()); }, "", false},
        {"side byte", [](CKTV_OutData& o) { o.SetSideByte(9); }, "", false},
    };
    for (const Case& c : cases) {
        for (int editFlag : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (editFlag ? ", edits sent" : ", edits not sent"));
            g_editFlag = editFlag;
            // Each pass builds a bare output on channel 3 that belongs to no route, so nothing it
            // does can propagate. Its pending state is cleared first, so only the edit under test
            // can raise a group.
            CKTV_OutData o;
            o.SetChannelIndex(3);
            o.ResetPendingState();
            c.edit(o);
            // When edits are not sent, the expected set is empty unless the case is marked
            // evenWhenEditsOff.
            EXPECT_EQ(PendingGroups(o), editFlag || c.evenWhenEditsOff ? c.group : "");
        }
    }
}

TEST_F(OutputChannel, StoredValuesReadBackThroughTheirGetters)
{
    CKTV_OutData& o = Out(3);
    // A gain of 0 reads as muted, and any nonzero gain such as 600 reads as unmuted.
    o.SetGain(0);
    EXPECT_EQ(o.GetGain(), 0);
    EXPECT_EQ(o.IsMuted(), 1);
    o.SetGain(600);
    EXPECT_EQ(o.IsMuted(), 0);
    o.SetGain(450);
    o.SetMute(1);
    EXPECT_EQ(o.GetGain(), 0);   // muted reads 0 but keeps its gain
    o.SetMute(0);
    EXPECT_EQ(o.GetGain(), 450);
    // EQ mode 1 puts every band into fixed-frequency mode but leaves the high-pass filter at 0.
    o.SetEqMode(1);
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
        ASSERT_EQ(o.GetBand(j)->GetFixedFreqMode(), 1) << j;
    EXPECT_EQ(o.GetHpf()->GetFixedFreqMode(), 0);
    for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
        o.SetMixInLevel(input, static_cast<uint8_t>(input * 3));
    EXPECT_EQ(o.GetMixIn1Level(), 3);
    EXPECT_EQ(o.GetMixIn16Level(), 48);
    EXPECT_EQ(o.GetMixRow2()[0], 27);
    // An input number outside 1..MIX_INPUT_COUNT is ignored on write and reads back as 0.
    o.SetMixInLevel(17, 5);   // no such input
    EXPECT_EQ(o.GetMixInLevel(17), 0);
    EXPECT_EQ(o.GetCompAttack(), 0);
    // Index OUTPUT_FILTER_COUNT is one past the last filter, and GetBand returns null for it.
    EXPECT_EQ(o.GetBand(OUTPUT_FILTER_COUNT), nullptr);
}

TEST_F(OutputChannel, SideBytesSetFourLevelsAndSwitchOffTheZeroOnes)
{
    CKTV_OutData& o = Out(7);
    // The four bytes go, in order, to IN L, IN R, level 5 and level 4. A zero byte also sets that
    // level's off flag, and a nonzero byte clears it.
    const uint8_t bytes[] = {0, 35, 0, 60};
    o.SetSideBytes(bytes);
    EXPECT_EQ(o.GetInLLevel(), 0);
    EXPECT_EQ(o.GetInLOff(), 1);
    EXPECT_EQ(o.GetInRLevel(), 35);
    EXPECT_EQ(o.GetInROff(), 0);
    EXPECT_EQ(o.GetSideLevel5(), 0);
    EXPECT_EQ(o.GetLevel5Off(), 1);
    EXPECT_EQ(o.GetSideLevel4(), 60);
    EXPECT_EQ(o.GetLevel4Off(), 0);
    EXPECT_EQ(o.GetSideLevel3(), 50);   // not among the four
    // The single side byte is stored and read back as given.
    o.SetSideByte(0x5A);
    EXPECT_EQ(o.GetSideByte(), 0x5A);
}

// Copy takes a fixed set of values; the rest stays the copy's own.
TEST_F(OutputChannel, CopyTakesItsValuesAndLeavesTheRestAndNothingPending)
{
    // The source gets non-default values in every field, including fields Copy leaves behind, so
    // the checks below tell copied fields from kept ones.
    g_editFlag = 1;
    CKTV_OutData& from = Out(2);
    from.SetName("Door");
    from.SetOn(0);
    from.SetPolarity(1);
    from.SetGain(420);
    from.SetDelay(96);
    from.SetOutputMapPosition(9);
    from.SetLimiter({300, 40, 3});
    from.SetInLOff(1);
    from.SetInRLevel(70);
    from.SetLevel5Off(1);
    from.SetSideBalance(30);
    from.GetBand(5)->SetGainIndex(260);
    for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
        from.SetMixInLevel(input, static_cast<uint8_t>(input));
    from.SetEqMode(1);
    from.SetSideLevel3(11);
    from.SetSideLevel4(12);
    from.SetSideSwitches(3);
    from.SetSideByte(7);

    CKTV_OutData& to = Out(9);
    // Clearing the target's pending state first means the final check shows Copy itself raises
    // nothing.
    to.ResetPendingState();
    to.Copy(from);
    EXPECT_EQ(to.GetName(), "Door");
    EXPECT_EQ(to.GetOn(), 0);
    EXPECT_EQ(to.GetPolarity(), 1);
    EXPECT_EQ(to.GetGain(), 420);
    EXPECT_EQ(to.GetDelay(), 96);
    EXPECT_EQ(to.GetOutputMapPosition(), 9);
    EXPECT_EQ(to.GetLimThreshold(), 300);
    EXPECT_EQ(to.GetLimRelease(), 3);
    EXPECT_EQ(to.GetInLOff(), 1);
    EXPECT_EQ(to.GetInRLevel(), 70);
    EXPECT_EQ(to.GetLevel5Off(), 1);
    EXPECT_EQ(to.GetSideBalance(), 30);
    EXPECT_EQ(to.GetBand(5)->GetGainIndex(), 260);
    // Only mix inputs 1 to 6 are copied. Inputs 7 onward keep the target's default of 100.
    for (int input = 1; input <= 6; ++input)
        EXPECT_EQ(to.GetMixInLevel(input), input) << input;
    for (int input = 7; input <= MIX_INPUT_COUNT; ++input)
        EXPECT_EQ(to.GetMixInLevel(input), 100) << input;
    // EQ mode, side levels 3 and 4, the side switches and the side byte keep the target's own
    // values: 0, 50, 40, 16 and 0 here.
    EXPECT_EQ(to.GetEqMode(), 0);
    EXPECT_EQ(to.GetSideLevel3(), 50);
    EXPECT_EQ(to.GetSideLevel4(), 40);
    EXPECT_EQ(to.GetSideSwitches(), 16);
    EXPECT_EQ(to.GetSideByte(), 0);
    // The channel index stays 9, so later frames from the copy still address its own block.
    EXPECT_EQ(to.GetChannelIndex(), 9);
    EXPECT_EQ(PendingGroups(to), "");
}

TEST_F(OutputChannel, SetAllPendingRaisesEveryGroupButTheNameAndZeroClearsThem)
{
    Out(6).SetAllPending(1);
    // The raised set is the PendingGroups order without "name".
    EXPECT_EQ(PendingGroups(Out(6)), "basic crossover row2 limiter row1 side bands");
    Out(6).SetAllPending(0);
    EXPECT_EQ(PendingGroups(Out(6)), "");
}

// --- Link propagation ---------------------------------------------------------------------------

class LinkedOutputs : public OutputChannel {
protected:
    void SetUp() override
    {
        OutputChannel::SetUp();
        // Index 4 stays in its own group and serves as the control that a linked edit must not
        // reach.
        g_linkGroup[5] = g_linkGroup[2];   // outputs 3 and 6 edited together
        g_editFlag = 1;
    }
};

TEST_F(LinkedOutputs, GainAndEqModeReachTheLinkedOutputWithItsBasicGroup)
{
    // The linked output takes the gain and raises its own basic group, while index 4 keeps 600
    // with nothing pending.
    Out(2).SetGain(300);
    EXPECT_EQ(Out(5).GetGain(), 300);
    EXPECT_EQ(PendingGroups(Out(5)), "basic");
    EXPECT_EQ(Out(4).GetGain(), 600);
    EXPECT_EQ(PendingGroups(Out(4)), "");

    // Gain 0 mutes the linked output too, because a zero gain reads as muted.
    Out(2).SetGain(0);
    EXPECT_EQ(Out(5).IsMuted(), 1);

    // Propagation runs both ways: edits on index 5 reach index 2. EQ mode also carries
    // fixed-frequency mode to the linked output's bands, checked here on band 30.
    Out(5).SetGain(250);
    Out(5).SetEqMode(1);
    EXPECT_EQ(Out(2).GetEqMode(), 1);
    EXPECT_EQ(Out(2).GetBand(30)->GetFixedFreqMode(), 1);
    EXPECT_EQ(Out(2).GetGain(), 250);
    EXPECT_EQ(Out(2).IsMuted(), 0);
}

TEST_F(LinkedOutputs, OtherEditsStayOnTheEditedOutput)
{
    struct Case {
        const char* what;
        std::function<void(CKTV_OutData&)> edit;
        std::function<int(CKTV_OutData&)> read;
    };
    // The position case folds the high-pass frequency and the position into one number, 100000 *
    // position + frequency, so a change in either shows. Preset 23, for example, would read
    // 2300030. The frequency never reaches 100000, so the two parts cannot mix.
    const Case cases[] = {
        {"delay", [](CKTV_OutData& o) { o.SetDelay(960); }, [](CKTV_OutData& o) { return int(o.GetDelay()); }},
        {"on", [](CKTV_OutData& o) { o.SetOn(0); }, [](CKTV_OutData& o) { return int(o.GetOn()); }},
        {"polarity", [](CKTV_OutData& o) { o.SetPolarity(1); }, [](CKTV_OutData& o) { return int(o.GetPolarity()); }},
        {"position", [](CKTV_OutData& o) { o.SetOutputMapPreset(23); },
         [](CKTV_OutData& o) { return o.GetHpf()->GetFreq() + 100000 * o.GetOutputMapPosition(); }},
        {"mix level", [](CKTV_OutData& o) { o.SetMixIn1Level(0); }, [](CKTV_OutData& o) { return int(o.GetMixIn1Level()); }},
        {"limiter", [](CKTV_OutData& o) { o.SetLimThreshold(1); }, [](CKTV_OutData& o) { return int(o.GetLimThreshold()); }},
        {"name", [](CKTV_OutData& o) { o.SetName("x"); }, [](CKTV_OutData& o) { return int(o.GetName().size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads index 5 before editing index 2 and expects the same value with nothing
        // pending. The cases share one pair of outputs, so earlier edits stay in place.
        const int before = c.read(Out(5));
        c.edit(Out(2));
        EXPECT_EQ(c.read(Out(5)), before);
        EXPECT_EQ(PendingGroups(Out(5)), "");
    }
}

TEST_F(LinkedOutputs, LimiterAndSideLevelsLinkOnRequest)
{
    // SetLimiter is a bulk loader and raises nothing by itself (see the setters test). LinkLimiter
    // copies threshold, attack and release to the linked outputs and raises their limiter group,
    // while index 4 keeps 420.
    Out(2).SetLimiter({100, 7, 3});
    Out(2).LinkLimiter();
    EXPECT_EQ(Out(5).GetLimThreshold(), 100);
    EXPECT_EQ(Out(5).GetLimAttack(), 7);
    EXPECT_EQ(Out(5).GetLimRelease(), 3);
    EXPECT_EQ(Out(5).GetLimPending(), 1);
    EXPECT_EQ(Out(4).GetLimThreshold(), 420);

    // Side levels reach the linked output straight from the setter, with no separate link call.
    Out(2).SetInLLevel(33);
    EXPECT_EQ(Out(5).GetInLLevel(), 33);
    EXPECT_EQ(Out(5).GetSidePending(), 1);
}

TEST_F(LinkedOutputs, DynamicsRecordIsCopiedAndLinkedWithTheLimiterGroup)
{
    const DynamicsRecord record{1, 2, 3, 4, 5, 6, 7, 8};
    // The record is stored on the edited output and raises its limiter group. The linked output
    // stays at an empty record until LinkDynamicsRecord is called.
    Out(2).SetDynamicsRecord(record);
    EXPECT_EQ(Out(2).GetDynamicsRecord(), record);
    EXPECT_EQ(PendingGroups(Out(2)), "limiter");
    EXPECT_EQ(Out(5).GetDynamicsRecord(), DynamicsRecord{});

    Out(2).LinkDynamicsRecord();
    EXPECT_EQ(Out(5).GetDynamicsRecord(), record);
    EXPECT_EQ(PendingGroups(Out(5)), "limiter");
    EXPECT_EQ(Out(4).GetDynamicsRecord(), DynamicsRecord{});
    EXPECT_EQ(PendingGroups(Out(4)), "");
}

TEST_F(LinkedOutputs, AFilterValueIsCopiedToTheLinkedOutputsOnly)
{
    using V = CKTV_OutData::LinkedValue;
    struct Case {
        const char* what;
        int filter;
        V value;
        std::function<void(CFilter&)> edit;
        std::function<int(CFilter&)> read;
    };
    // Indices 31 and 32 reach the crossover filters through GetBand, as the case labels show. Each
    // case edits index 2 and copies one value, then checks that index 5 matches and has its filter
    // pending while index 4 keeps its earlier reading.
    const Case cases[] = {
        {"frequency", 7, V::Freq, [](CFilter& f) { f.SetFreq(1234, 1); }, [](CFilter& f) { return f.GetFreq(); }},
        {"width", 7, V::Width, [](CFilter& f) { f.SetBandwidthIndex(90); },
         [](CFilter& f) { return f.GetBandwidthIndex(); }},
        {"gain", 7, V::Gain, [](CFilter& f) { f.SetGainIndex(260); }, [](CFilter& f) { return f.GetGainIndex(); }},
        {"bypass", 7, V::Bypass, [](CFilter& f) { f.SetBypass(1); }, [](CFilter& f) { return f.GetBypass(); }},
        {"high-pass family", 31, V::Family, [](CFilter& f) { f.SetFamily(1, 1); },
         [](CFilter& f) { return f.GetFamily(); }},
        {"low-pass slope", 32, V::Slope, [](CFilter& f) { f.SetSlope(5, 1); }, [](CFilter& f) { return f.GetSlope(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(*Out(2).GetBand(c.filter));
        const int other = c.read(*Out(4).GetBand(c.filter));
        // Index 5's pending state is cleared first, so the flag checked below must come from this
        // copy and not from an earlier case.
        Out(5).SetAllPending(0);
        Out(2).CopyFilterToLinked(c.filter, c.value);
        EXPECT_EQ(c.read(*Out(5).GetBand(c.filter)), c.read(*Out(2).GetBand(c.filter)));
        EXPECT_EQ(Out(5).GetBand(c.filter)->GetPending(), 1);
        EXPECT_EQ(c.read(*Out(4).GetBand(c.filter)), other);
    }
    // A band copy takes frequency, width and gain together.
    Out(2).GetBand(3)->SetFreq(800, 1);
    Out(2).GetBand(3)->SetBandwidthIndex(40);
    Out(2).GetBand(3)->SetGainIndex(150);
    // A single band copy carries frequency, width and gain together.
    Out(2).CopyBandToLinked(3);
    EXPECT_EQ(Out(5).GetBand(3)->GetFreq(), 800);
    EXPECT_EQ(Out(5).GetBand(3)->GetBandwidthIndex(), 40);
    EXPECT_EQ(Out(5).GetBand(3)->GetGainIndex(), 150);
}

TEST_F(LinkedOutputs, ACopiedCrossoverFrequencyStaysOnItsSideOfTheLinkedOutputsOtherFilter)
{
    // The linked low-pass sits at 500, so copying a 2000 high-pass stops the linked high-pass at
    // 500. Likewise, a 100 low-pass copied against a linked high-pass of 300 stops at 300. A
    // copied frequency never crosses the linked output's other crossover filter.
    Out(5).GetLpf()->SetFreq(500, 0);
    Out(2).GetHpf()->SetFreq(2000, 1);
    Out(2).CopyFilterToLinked(Out(2).GetHpfIndex(), CKTV_OutData::LinkedValue::Freq);
    EXPECT_EQ(Out(5).GetHpf()->GetFreq(), 500);

    Out(5).GetHpf()->SetFreq(300, 0);
    Out(2).GetLpf()->SetFreq(100, 1);
    Out(2).CopyFilterToLinked(Out(2).GetLpfIndex(), CKTV_OutData::LinkedValue::Freq);
    EXPECT_EQ(Out(5).GetLpf()->GetFreq(), 300);
}

TEST_F(OutputChannel, DynamicsRecordRaisesTheLimiterOnlyWhileEditsAreSent)
{
    // With edits off, the record is still stored but no group is raised.
    g_editFlag = 0;
    Out(0).SetDynamicsRecord({9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(Out(0).GetDynamicsRecord()[7], 9);
    EXPECT_EQ(PendingGroups(Out(0)), "");
}

TEST_F(OutputChannel, DynamicsWriterPacksAndRequestsNothing)
{
    // The 0xEE fill shows that the dynamics writer touches no byte of the block, whether or not it
    // is asked to send, and it never returns a request.
    std::memset(Block(3), 0xEE, OUTPUT_SIZE);
    Out(3).SetDynamicsRecord({1, 2, 3, 4, 5, 6, 7, 8});
    for (bool send : {false, true})
        EXPECT_EQ(Out(3).WriteDynamicsToImage(send), std::nullopt);
    for (int k = 0; k < OUTPUT_SIZE; ++k)
        ASSERT_EQ(Block(3)[k], 0xEE) << k;
}

TEST_F(OutputChannel, SlotIdsStartAtTheirItemsAndRefuseIdsOutsideTheBlock)
{
    struct Case {
        const char* what;
        void (CKTV_OutData::*set)(uint8_t);
        int (CKTV_OutData::*get)() const;
        int initial;
    };
    // Each slot starts at an item number (basic 31, limiter 35, mix row 1 33, name 36; dynamics
    // reads 34). Values 0..36 are accepted.
    const Case cases[] = {
        {"basic", &CKTV_OutData::SetBasicSlot, &CKTV_OutData::GetBasicSlot, 31},
        {"limiter", &CKTV_OutData::SetLimSlot, &CKTV_OutData::GetLimSlot, 35},
        {"mix row 1", &CKTV_OutData::SetMixRow1Slot, &CKTV_OutData::GetMixRow1Slot, 33},
        {"name", &CKTV_OutData::SetNameSlot, &CKTV_OutData::GetNameSlot, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKTV_OutData& o = Out(1);
        EXPECT_EQ((o.*c.get)(), c.initial);
        (o.*c.set)(36);
        EXPECT_EQ((o.*c.get)(), 36);
        (o.*c.set)(0);
        EXPECT_EQ((o.*c.get)(), 0);
        // The slot was 0 before these rejected ids, and reading 0 afterwards shows a refused id
        // keeps the previous value rather than being clamped to 36.
        for (uint8_t bad : {uint8_t(37), uint8_t(255)}) {
            (o.*c.set)(bad);
            EXPECT_EQ((o.*c.get)(), 0) << int(bad);
        }
        EXPECT_EQ(PendingGroups(o), "");
    }
    EXPECT_EQ(Out(1).GetDynamicsRecordSlot(), 34);
    // The spare fields keep what they are given and send nothing.
    EXPECT_EQ(Out(1).GetSpareValue(), 0);
    // The spare flag starts at 1 and the spare value at 0.
    EXPECT_EQ(Out(1).GetSpareFlag(), 1);
    Out(1).SetSpareValue(7);
    Out(1).SetSpareFlag(0);
    EXPECT_EQ(Out(1).GetSpareValue(), 7);
    EXPECT_EQ(Out(1).GetSpareFlag(), 0);
    EXPECT_EQ(PendingGroups(Out(1)), "");
}

TEST_F(OutputChannel, BlankReportTextsAreEmpty)
{
    Out(0).SetGain(300);
    // The blank texts stay empty even after a value on the output has changed.
    EXPECT_EQ(Out(0).GetBlankText1(), "");
    EXPECT_EQ(Out(0).GetBlankText2(), "");
}

TEST_F(LinkedOutputs, AnUnpublishedSetNeverEditsTheLiveOutputs)
{
    // The scratch route is never passed to LinkOutputs. Edits to its index 2 must reach neither
    // the live index 5 nor the scratch route's own index 5.
    CKTV_OutRoute scratch;
    scratch.GetAt(2).SetGain(123);
    scratch.GetAt(2).SetEqMode(1);
    EXPECT_EQ(Out(5).GetGain(), 600);
    EXPECT_EQ(Out(5).GetEqMode(), 0);
    EXPECT_EQ(scratch.GetAt(5).GetGain(), 600);
    EXPECT_EQ(PendingGroups(Out(5)), "");
}

// --- The scan's step ------------------------------------------------------------------------------

TEST_F(OutputChannel, ScanServesGroupsInTheFixedOrderOneFramePerCall)
{
    g_editFlag = 1;
    CKTV_OutData& o = Out(0);
    // Edits are made out of order (band 5 before band 0, limiter before name). The scan still
    // serves name, basic, crossover, row 2, limiter and row 1, then bands in ascending index, one
    // frame per call.
    o.SetMixIn2Level(1);
    o.GetBand(5)->SetGainIndex(250);
    o.SetLimAttack(3);
    o.GetBand(0)->SetBandwidthIndex(10);
    o.SetMixIn10Level(1);
    // A slope change alone yields a single crossover frame, because no frequency has to be
    // stepped.
    o.GetHpf()->SetSlope(4, 1);
    o.SetDelay(20);
    // The name group is raised directly, since no name setter is called.
    o.SetNamePending(1);
    const std::vector<FrameRequest> expected = {
        Item(0, OUT_ITEM_NAME),  Item(0, OUT_ITEM_BASIC),   Item(0, OUT_ITEM_CROSSOVER), Item(0, OUT_ITEM_MIX_9_16),
        Item(0, OUT_ITEM_LIMITER), Item(0, OUT_ITEM_MIX_1_8), Item(0, 0),                Item(0, 5),
    };
    EXPECT_EQ(Drain(o), expected);
}

TEST_F(OutputChannel, ScanPacksEachGroupIntoItsItemBeforeItsFrameIsBuilt)
{
    g_editFlag = 1;
    CKTV_OutData& o = Out(7);
    o.SetGain(123);
    o.SetLimThreshold(222);
    o.SetMixIn11Level(9);
    // Each frame's payload, after FRAME_HEADER_SIZE, must equal the ITEM_SIZE bytes at ITEM_SIZE *
    // item in the block, so the scan has packed the item before the frame is built.
    for (const FrameRequest& f : Drain(o)) {
        SCOPED_TRACE(f.item);
        const std::unique_ptr<CSendData> frame = BuildRequestedFrame(f);
        ASSERT_TRUE(frame);
        EXPECT_EQ(std::memcmp(frame->GetBuffer() + FRAME_HEADER_SIZE, Block(7) + ITEM_SIZE * f.item, ITEM_SIZE), 0);
    }
    EXPECT_EQ(ReadU16LE(Block(7) + OUT_GAIN), 123);
    EXPECT_EQ(ReadU16LE(Block(7) + OUT_LIM_THRESHOLD), 222);
    // Input 11 is the third entry of row 2 (inputs 9, 10, 11), hence offset 2.
    EXPECT_EQ(Block(7)[OUT_MIX_9_16 + 2], 9);
}

TEST_F(OutputChannel, NameFrameCarriesItem36AsTheImageHoldsIt)
{
    // The image holds lock text for index 0. The name frame carries those image bytes rather than
    // "FL", and sending leaves the image as it was.
    std::memcpy(Block(0) + OUT_FILE_LOCK, " !abcdef", ITEM_SIZE);
    Out(0).SetName("FL");
    Out(0).SetNamePending(1);
    const std::optional<FrameRequest> f = Out(0).NextPendingFrame();
    ASSERT_EQ(f, Item(0, OUT_ITEM_NAME));
    const std::unique_ptr<CSendData> frame = BuildRequestedFrame(*f);
    EXPECT_EQ(std::memcmp(frame->GetBuffer() + FRAME_HEADER_SIZE, " !abcdef", ITEM_SIZE), 0);
    EXPECT_EQ(std::memcmp(Block(0) + OUT_FILE_LOCK, " !abcdef", ITEM_SIZE), 0);
}

// The crossover item's two frequencies after each crossover frame.
std::vector<std::pair<int, int>> CrossoverSends(CKTV_OutData& o)
{
    // Records both crossover frequencies from the image after every frame, and checks that each
    // frame was a crossover item.
    const int c = o.GetChannelIndex();
    std::vector<std::pair<int, int>> sent;
    const std::vector<FrameRequest> frames = Drain(o, [&] {
        sent.emplace_back(ReadU16LE(Block(c) + OUT_XOVER + XO_HP_FREQ), ReadU16LE(Block(c) + OUT_XOVER + XO_LP_FREQ));
    });
    EXPECT_EQ(frames, std::vector<FrameRequest>(sent.size(), Item(c, OUT_ITEM_CROSSOVER)));
    return sent;
}

TEST_F(OutputChannel, CrossoverPresetReachesTheDeviceAnOctavePerFrameAndTheLastValueTwice)
{
    struct Case {
        int position;
        std::vector<std::pair<int, int>> sends;   // from high-pass 20 Hz, low-pass 20000 Hz
    };
    // Each frame doubles the high-pass or halves the low-pass toward its target, clamping when the
    // next step would overshoot, and the final value goes out twice. Position 1: 2560 doubled
    // would pass 3400, so 3400 is sent. Position 23: the low-pass halves with integer division,
    // 625, 312, 156, 78, then 39 would pass 50, so 50 is sent.
    const Case cases[] = {
        {1,
         {{40, 20000}, {80, 20000}, {160, 20000}, {320, 20000}, {640, 20000}, {1280, 20000}, {2560, 20000},
          {3400, 20000}, {3400, 20000}}},
        {2, {{40, 10000}, {80, 5000}, {160, 2500}, {320, 1900}, {600, 1900}, {600, 1900}}},
        {23,
         {{30, 10000}, {30, 5000}, {30, 2500}, {30, 1250}, {30, 625}, {30, 312}, {30, 156}, {30, 78}, {30, 50},
          {30, 50}}},
    };
    g_editFlag = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        CKTV_OutData& o = Out(4);   // position none: 20 Hz to 20000 Hz
        // Preset 0 plus a pending reset returns the output to 20..20000 with sent values matching,
        // so each case steps from the same start.
        o.SetOutputMapPreset(0);
        o.ResetPendingState();
        ASSERT_EQ(o.GetHpf()->GetSentFreq(), 20);
        o.SetOutputMapPreset(static_cast<uint8_t>(c.position));
        EXPECT_EQ(CrossoverSends(o), c.sends);
        EXPECT_EQ(PendingGroups(o), "");
    }
}

TEST_F(OutputChannel, BandFramesStepTheFrequencyAndCarryTheBandsNumberAsItem)
{
    g_editFlag = 1;
    CKTV_OutData& o = Out(9);
    CFilter* band = o.GetBand(7);
    // Band 7 starts at 100, so reaching 1000 takes the doublings 200, 400, 800, then 1000 sent
    // twice. Every frame names the band's own number as its item.
    ASSERT_EQ(band->GetFreq(), 100);
    band->SetFreq(1000, 1);
    std::vector<int> sent;
    const std::vector<FrameRequest> frames =
        Drain(o, [&] { sent.push_back(ReadU16LE(Block(9) + ITEM_SIZE * 7 + BAND_FREQ)); });
    EXPECT_EQ(sent, (std::vector<int>{200, 400, 800, 1000, 1000}));
    EXPECT_EQ(frames, std::vector<FrameRequest>(sent.size(), Item(9, band->GetBandNumber())));

    band->SetGainIndex(260);   // no frequency change: one frame
    // Gain index 260 is packed as 660, 400 above the index, matching the 400-based gains that
    // FillVariedBlock writes.
    EXPECT_EQ(Drain(o), std::vector<FrameRequest>{Item(9, 7)});
    EXPECT_EQ(ReadU16LE(Block(9) + ITEM_SIZE * 7 + BAND_GAIN), 660);
}

// --- Speaker positions ----------------------------------------------------------------------------

TEST_F(OutputChannel, EachSpeakerPositionLoadsItsCrossoverPreset)
{
    struct Preset {
        int hp, lp, handleMode;
    };
    // The tweeter preset carries drag mode 11 and every other position 12, including position 0
    // (none, 20..20000). Every preset uses Bessel filters with slope 1.
    const Preset tweeter{3400, 20000, 11}, mid{600, 1900, 12}, woofer{70, 320, 12}, midTweeter{600, 20000, 12},
        midWoofer{70, 1900, 12}, full{70, 20000, 12}, sub{30, 50, 12};
    const Preset expected[POSITION_COUNT] = {
        {20, 20000, 12},
        tweeter, mid, woofer, midTweeter, midWoofer, full,   // front left
        tweeter, mid, woofer, midTweeter, midWoofer, full,   // front right
        tweeter, woofer, full,                               // rear left
        tweeter, woofer, full,                               // rear right
        tweeter, woofer, full,                               // centre
        sub, sub, sub,
    };
    g_editFlag = 1;
    CKTV_OutData& o = Out(10);
    for (int p = 0; p < POSITION_COUNT; ++p) {
        SCOPED_TRACE(p);
        o.SetOutputMapPreset(static_cast<uint8_t>(p));
        EXPECT_EQ(o.GetOutputMapPosition(), p);
        EXPECT_EQ(o.GetHpf()->GetFreq(), expected[p].hp);
        EXPECT_EQ(o.GetLpf()->GetFreq(), expected[p].lp);
        EXPECT_EQ(o.GetHpf()->GetHandleMode(), expected[p].handleMode);
        for (CFilter* f : {o.GetHpf(), o.GetLpf()}) {
            EXPECT_EQ(f->GetFamily(), FAMILY_BESSEL);
            EXPECT_EQ(f->GetSlope(), 1);
        }
        // The plain position setter picks the same drag variant and leaves the crossover.
        o.SetOutputMapPreset(0);
        o.ResetPendingState();
        // The plain position setter changes only the drag mode and raises nothing, so the
        // high-pass stays at 20.
        o.SetOutputMapPosition(static_cast<uint8_t>(p));
        EXPECT_EQ(o.GetHpf()->GetHandleMode(), expected[p].handleMode);
        EXPECT_EQ(o.GetHpf()->GetFreq(), 20);
        EXPECT_EQ(PendingGroups(o), "");
    }
    // A preset past the table's end clamps to 24, unlike loading, which maps 25 to 0.
    o.SetOutputMapPreset(25);
    EXPECT_EQ(o.GetOutputMapPosition(), 24);
}

TEST_F(OutputChannel, MapFileCrossoverReplacesThePresetAsAnEdit)
{
    g_editFlag = 1;
    uint8_t record[ITEM_SIZE] = {};
    WriteU16LE(record + XO_HP_FREQ, 90);
    record[XO_HP_FAMILY] = FAMILY_LINKWITZ_RILEY;
    record[XO_HP_SLOPE] = 3;
    WriteU16LE(record + XO_LP_FREQ, 4000);
    record[XO_LP_FAMILY] = FAMILY_BUTTERWORTH;
    record[XO_LP_SLOPE] = SLOPE_OFF;
    CKTV_OutData& o = Out(1);
    o.SetOutputMapPreset(7);
    // The map file record replaces the frequencies set by preset 7 but keeps that preset's drag
    // mode of 11.
    o.SetOutputMapCrossover(7, record);
    EXPECT_EQ(o.GetHpf()->GetHandleMode(), 11);
    EXPECT_EQ(o.GetHpf()->GetFreq(), 90);
    EXPECT_EQ(o.GetLpf()->GetFreq(), 4000);
    Drain(o);
    const BandSlot packed = o.GetCrossover();
    // After the pending frames are drained, the packed crossover equals the record byte for byte,
    // so family and slope codes, SLOPE_OFF included, survive unchanged.
    EXPECT_EQ(std::memcmp(packed.data(), record, ITEM_SIZE), 0);
}

// --- Archive ------------------------------------------------------------------------------------------

TEST_F(OutputChannel, ArchiveRecordLoadsBackAndDerivesTheOffFlags)
{
    CKTV_OutData& a = Out(0);
    a.SetName("Sub");
    a.SetOn(0);
    a.SetPolarity(1);
    a.SetGain(123);
    a.SetDelay(480);
    a.SetOutputMapPosition(9);
    a.SetInLOff(1);            // IN L level 0
    a.SetInRLevel(50);
    a.SetSideLevel5(0);
    a.SetSideBalance(30);
    a.SetLimiter({300, 7, 4});
    a.GetBand(3)->SetGainIndex(250);
    a.GetLpf()->SetFreq(8000, 0);
    a.UpdateAllBypassed();
    // The record is stored from an output with varied values, including a zero IN L and a zero
    // level 5, whose off flags should be rebuilt on load.
    const std::vector<uint8_t> record = Stored(a);

    CKTV_OutData& b = Out(1);
    // b gets an EQ mode and a mix level that the record does not hold, to show Serialize leaves
    // them alone.
    b.SetEqMode(1);
    b.SetMixIn4Level(5);
    CArchive in(record);
    ASSERT_TRUE(b.Serialize(in));
    // The load consumes the whole record, and storing b again yields identical bytes.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Stored(b), record);
    EXPECT_EQ(b.GetName(), "Sub");
    // The off flags come from the levels: IN L 0 gives off, IN R 50 gives on, level 5 0 gives off.
    EXPECT_EQ(b.GetInLOff(), 1);
    EXPECT_EQ(b.GetInROff(), 0);
    EXPECT_EQ(b.GetLevel5Off(), 1);
    EXPECT_EQ(b.GetGain(), 123);
    EXPECT_EQ(b.GetOutputMapPosition(), 9);
    EXPECT_EQ(b.GetEqMode(), 1);         // not in the record
    EXPECT_EQ(b.GetMixIn4Level(), 5);    // not in the record
    EXPECT_EQ(PendingGroups(b), "");
}

TEST_F(OutputChannel, ArchivedBandNumbersCannotRedirectABandToAnotherItem)
{
    std::vector<uint8_t> record = Stored(Out(0));
    constexpr int BAND_NUMBER_IN_FILTER_RECORD = 44;
    // Filter records sit at the end of the output record, FILTER_ARCHIVE_SIZE bytes each, so band
    // 0 starts OUTPUT_FILTER_COUNT records from the end.
    const size_t band0 = record.size() - OUTPUT_FILTER_COUNT * FILTER_ARCHIVE_SIZE;
    WriteU32LE(record.data() + band0 + BAND_NUMBER_IN_FILTER_RECORD, OUT_ITEM_BASIC);
    CArchive in(record);
    ASSERT_TRUE(Out(1).Serialize(in));
    // The band number written into the record is ignored on load. Band 0 keeps number 0, and its
    // edit still requests item 0.
    EXPECT_EQ(Out(1).GetBand(0)->GetBandNumber(), 0);
    g_editFlag = 1;
    Out(1).GetBand(0)->SetGainIndex(210);
    EXPECT_EQ(Out(1).NextPendingFrame(), Item(1, 0));
}

TEST_F(OutputChannel, ShortArchiveRecordChangesNothing)
{
    Out(2).SetGain(77);
    std::vector<uint8_t> record = Stored(Out(2));
    const std::vector<uint8_t> before = Stored(Out(3));
    // A record one byte short and one cut to 5 bytes must both fail to load. Each must leave the
    // target's stored form exactly as before, so nothing is applied partly.
    for (size_t cut : {record.size() - 1, size_t{5}}) {
        SCOPED_TRACE(cut);
        // The cast converts the cut to a signed value for the iterator offset.
        CArchive in(std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(cut)));
        EXPECT_FALSE(Out(3).Serialize(in));
        EXPECT_EQ(Stored(Out(3)), before);
    }
}

// --- Report texts ---------------------------------------------------------------------------------------

TEST_F(OutputChannel, ReportTextsFollowThePagesScales)
{
    struct Case {
        const char* what;
        std::function<void(CKTV_OutData&)> set;
        std::function<std::string(const CKTV_OutData&)> text;
        const char* expected;
    };
    // Gain shows (g - 600) / 10 dB: 1 gives -59.9, 720 gives 12.0, and a muted 450 shows -60.0,
    // like 0.
    auto gain = [](const CKTV_OutData& o) { return o.GetGainText(); };
    // Delay is halved with the remainder dropped, then shown as steps of 1/48 ms to three
    // decimals. So 3 becomes one step, 0.0208 shown as 0.021, and 1000 becomes 500 / 48 = 10.4167,
    // shown as 10.417.
    auto delay = [](const CKTV_OutData& o) { return o.GetDelayText(); };
    // The threshold shows t / 10 - 30 dBu: 420 gives 12.0 and 0 gives -30.0.
    auto threshold = [](const CKTV_OutData& o) { return o.GetLimThresholdText(); };
    // Attack 0..6 shows (a + 3) / 10 ms with one decimal. From 7 on it shows a - 6 whole ms, so 7
    // gives 1ms and 20 gives 14ms.
    auto attack = [](const CKTV_OutData& o) { return o.GetLimAttackText(); };
    // Release shows r + 50 ms: 0 gives 50, 20 gives 70 and 4950 gives 5000.
    auto release = [](const CKTV_OutData& o) { return o.GetLimReleaseText(); };
    // Builds a case setter that loads the three limiter values at once.
    auto lim = [](int16_t t, int16_t a, int16_t r) {
        return [=](CKTV_OutData& o) { o.SetLimiter({t, a, r}); };
    };
    // Side texts show an off level as 0% whatever its stored value. A new output's IN R level of 1
    // shows as "1% ON" once switched on. A balance of 30 splits as "30%:70%".
    const Case cases[] = {
        {"gain 600", [](CKTV_OutData& o) { o.SetGain(600); }, gain, "0.0dB"},
        {"gain 1", [](CKTV_OutData& o) { o.SetGain(1); }, gain, "-59.9dB"},
        {"gain 0", [](CKTV_OutData& o) { o.SetGain(0); }, gain, "-60.0dB"},
        {"gain 450 muted", [](CKTV_OutData& o) { o.SetGain(450); o.SetMute(1); }, gain, "-60.0dB"},
        {"gain 720", [](CKTV_OutData& o) { o.SetGain(720); }, gain, "12.0dB"},
        // Delay: stored twice the 1/48 ms steps, shown as the pages show the steps.
        {"delay 0", [](CKTV_OutData& o) { o.SetDelay(0); }, delay, "0.000ms"},
        {"delay 2", [](CKTV_OutData& o) { o.SetDelay(2); }, delay, "0.021ms"},
        {"delay 3 (odd)", [](CKTV_OutData& o) { o.SetDelay(3); }, delay, "0.021ms"},
        {"delay 6", [](CKTV_OutData& o) { o.SetDelay(6); }, delay, "0.063ms"},   // 0.0625 rounds up
        {"delay 96", [](CKTV_OutData& o) { o.SetDelay(96); }, delay, "1.000ms"},
        {"delay 1000", [](CKTV_OutData& o) { o.SetDelay(1000); }, delay, "10.417ms"},
        {"delay 1920", [](CKTV_OutData& o) { o.SetDelay(1920); }, delay, "20.000ms"},
        {"threshold 420", lim(420, 20, 20), threshold, "12.0dBu"},
        {"threshold 0", lim(0, 20, 20), threshold, "-30.0dBu"},
        {"attack 0", lim(420, 0, 20), attack, "0.3ms"},
        {"attack 6", lim(420, 6, 20), attack, "0.9ms"},
        {"attack 7", lim(420, 7, 20), attack, "1ms"},
        {"attack 20", lim(420, 20, 20), attack, "14ms"},
        {"release 0", lim(420, 20, 0), release, "50ms"},
        {"release 20", lim(420, 20, 20), release, "70ms"},
        {"release 4950", lim(420, 20, 4950), release, "5000ms"},
        {"on", [](CKTV_OutData& o) { o.SetOn(1); }, [](const CKTV_OutData& o) { return o.GetOnText(); }, "On"},
        {"off", [](CKTV_OutData& o) { o.SetOn(0); }, [](const CKTV_OutData& o) { return o.GetOnText(); }, "OFF"},
        {"IN L 50", [](CKTV_OutData& o) { o.SetInLOff(0); o.SetInLLevel(50); }, [](const CKTV_OutData& o) { return o.GetInLText(); },
         "50%"},
        {"IN L off", [](CKTV_OutData& o) { o.SetInLLevel(50); o.SetInLOff(1); },
         [](const CKTV_OutData& o) { return o.GetInLText(); }, "0%"},
        {"IN R level 1 on", [](CKTV_OutData& o) { o.SetInROff(0); },
         [](const CKTV_OutData& o) { return o.GetInRText() + " " + o.GetInROnText(); }, "1% ON"},
        {"IN R off", [](CKTV_OutData& o) { o.SetInROff(1); }, [](const CKTV_OutData& o) { return o.GetInROnText(); },
         "OFF"},
        {"level 5 off", [](CKTV_OutData& o) { o.SetSideLevel5(40); o.SetLevel5Off(1); },
         [](const CKTV_OutData& o) { return o.GetIn3Text(); }, "0%"},
        {"levels 3 and 4", [](CKTV_OutData& o) { o.SetSideLevel3(0); o.SetSideLevel4(40); },
         [](const CKTV_OutData& o) { return o.GetLevel3Text() + " " + o.GetLevel4Text(); }, "0% 40%"},
        {"balance 30", [](CKTV_OutData& o) { o.SetSideBalance(30); },
         [](const CKTV_OutData& o) { return o.GetBalanceText(); }, "30%:70%"},
        {"switches 0b10101", [](CKTV_OutData& o) { o.SetSideSwitches(0x15); },
         [](const CKTV_OutData& o) {
             // The lowest bit is switch 1, so 0x15 turns on switches 1, 3 and 5.
             return o.GetSwitch1Text() + o.GetSwitch2Text() + o.GetSwitch3Text() + o.GetSwitch4Text() +
                    o.GetSwitch5Text();
         },
         "OnOFFOnOFFOn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a bare output on channel 8, so each text depends only on defaults and the
        // case's own setter.
        CKTV_OutData o;
        o.SetChannelIndex(8);
        c.set(o);
        EXPECT_EQ(c.text(o), c.expected);
    }
}

TEST_F(OutputChannel, PolarityTextFollowsTheLanguage)
{
    struct Case {
        int chinese, polarity;
        const char* text;
    };
    // In Chinese mode, polarity 0 gives one text and any nonzero value, 1 or 2, gives the other.
    // English mode gives Pol+ and Pol-.
    const Case cases[] = {{1, 0, "正相"}, {1, 1, "反相"}, {1, 2, "反相"}, {0, 0, "Pol+"}, {0, 1, "Pol-"}};
    for (const Case& c : cases) {
        // The language flag is global and is read when the text is built, so each case sets it
        // before asking.
        g_bChinese = c.chinese;
        Out(0).SetPolarity(static_cast<uint8_t>(c.polarity));
        EXPECT_EQ(Out(0).GetPolarityText(), c.text);
    }
}

} // namespace
