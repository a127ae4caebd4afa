/*
 * Tests the music-input model, starting from the start-up state. A route holds four inputs, and
 * each input loads from and writes back to its block in the current preset image. Setters raise
 * one pending flag per group. The route's NextPendingFrame turns those flags into frame requests,
 * one at a time. Tests reach each input through GetAt, then check image bytes through ImageBlock
 * and the frames the worker would send through Drain. g_editFlag decides whether setters raise
 * flags, and g_bChinese picks the language of the texts.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "KTV_MusicRoute.h"
#include "Language.h"
#include "ModelTestSupport.h"
#include "Music_InData.h"
#include "Sync.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Adds nothing to the start-up fixture, so every test here begins with fresh globals even when an
// earlier test changed g_editFlag, g_bChinese or the image.
class MusicInput : public modeltest::StartUpState {};

using Block = std::array<uint8_t, MUSIC_SIZE>;

// Points into the shared current image at input k's block; the write methods are checked by
// reading through this pointer.
uint8_t* ImageBlock(int k) { return g_curPresetImage + MusicOffset(k); }

// A block with a different value in every field, as a device might send it.
Block VariedBlock(int k, const std::string& name)
{
    // Zero-filled, so the name field bytes after the copied text stay zero and a name shorter than
    // the field ends in a terminator.
    Block b{};
    // Each band fills one ITEM_SIZE slot, and every field depends on both band j and input k, so a
    // byte packed into the wrong slot or the wrong input shows up.
    for (int j = 0; j < MUSIC_BAND_COUNT; ++j) {
        uint8_t* slot = b.data() + ITEM_SIZE * j;
        // Walks the ISO table seven entries further per input, wrapping with %; for example, input
        // 1, band 0 reads entry 7.
        WriteU16LE(slot + BAND_FREQ, static_cast<uint16_t>(g_isoBandFreq[(j + 7 * k) % ISO_BAND_COUNT]));
        // Gains span 400..800 because (j*37+k)%401 runs 0..400; for example, input 1, band 2 gives
        // 400+75 = 475.
        WriteU16LE(slot + BAND_GAIN, static_cast<uint16_t>(400 + (j * 37 + k) % 401));
        // Widths run 0..295; for example, input 0, band 3 gives 33.
        WriteU16LE(slot + BAND_WIDTH, static_cast<uint16_t>((j * 11 + k) % 296));
        slot[BAND_SLOPE] = static_cast<uint8_t>(j % 9);
        slot[BAND_TYPE] = static_cast<uint8_t>(j % 3);
    }
    // Reserved bytes get fillers (0xA5 here, then 0xEE and 0xCC below); the round-trip test
    // expects the writes to leave them as found.
    b[MUS_RESERVED_248] = 0xA5;
    b[MUS_POLARITY] = 1;
    // Differs from the start-up mode of 1, so writing back a default instead of the loaded value
    // would fail the byte comparison.
    b[MUS_EQ_MODE] = 0;
    // Odd-numbered inputs arrive switched off, so both on states are loaded.
    b[MUS_ON] = static_cast<uint8_t>(k % 2);
    WriteU16LE(b.data() + MUS_DELAY, static_cast<uint16_t>(0x0123 + k));
    WriteU16LE(b.data() + MUS_GAIN, static_cast<uint16_t>(0x0155 + k));
    const uint8_t xover[ITEM_SIZE] = {120, 0, 1, 3, 0x40, 0x1F, 2, 8};   // 120 Hz, 8000 Hz
    std::memcpy(b.data() + MUS_XOVER, xover, ITEM_SIZE);
    b[MUS_NOISE_GATE] = static_cast<uint8_t>(77 + k);
    // Bytes 265..271 are reserved; IsReservedByte must list the same range.
    for (int i = 265; i < 272; ++i)
        b[i] = 0xEE;
    WriteU16LE(b.data() + MUS_GROUP34, static_cast<uint16_t>(0x0321 + k));
    b[MUS_GROUP34 + 2] = 0x42;
    b[MUS_GROUP34 + 3] = static_cast<uint8_t>(0x99 + k);
    for (int i = 276; i < 280; ++i)
        b[i] = 0xCC;
    // Copies only the characters, with no terminator; the caller's name must fit the field, and
    // the zeroed block supplies the end.
    std::memcpy(b.data() + MUS_NAME, name.data(), name.size());
    return b;
}

// Must name exactly the bytes VariedBlock fills as reserved, because the round-trip test seeds
// only these from the sent block and fills everything else with 0x5A.
bool IsReservedByte(int i)
{
    return i == MUS_RESERVED_248 || (i >= 265 && i < 272) || (i >= 276 && i < 280);
}

// --- Construction -----------------------------------------------------------------------

TEST_F(MusicInput, RouteBuildsFourInputsWithTheirSettingsAndNothingPending)
{
    // Holds the per-input start values; only Music 1 differs in gain (450 rather than 600) and
    // spare flag.
    struct Expected {
        const char* name;
        COLORREF color;
        int gain;
        int spareFlag;
    };
    const Expected expected[MUSIC_COUNT] = {
        {"Music 1", RGB(0, 255, 255), 450, 1},
        {"Music 2", RGB(223, 18, 123), 600, 0},
        {"Music 3", RGB(2, 123, 192), 600, 0},
        {"Music 4", RGB(255, 255, 0), 600, 0},
    };
    CKTV_MusicRoute route;
    ASSERT_EQ(route.GetCount(), MUSIC_COUNT);
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        SCOPED_TRACE(k);
        CMusic_InData& in = route.GetAt(k);
        EXPECT_EQ(in.GetName(), expected[k].name);
        EXPECT_EQ(in.GetColor(), expected[k].color);
        // The ARGB colour comes from g_musicColors, separately from the RGB colour checked above,
        // so both forms are covered.
        EXPECT_EQ(in.GetArgbColor(), g_musicColors[k]);
        EXPECT_EQ(in.GetGain(), expected[k].gain);
        EXPECT_EQ(in.GetSpareFlag(), expected[k].spareFlag);
        EXPECT_EQ(in.GetChannelIndex(), k);
        EXPECT_EQ(in.GetOn(), 1);
        EXPECT_EQ(in.GetPolarity(), 0);
        EXPECT_EQ(in.GetEqMode(), 1);
        EXPECT_EQ(in.GetNoiseGate(), 40);
        EXPECT_EQ(in.GetGroupLevel(), 500);
        EXPECT_EQ(in.GetGroupValue2(), 0);
        EXPECT_EQ(in.GetGroupValue3(), 0);
        EXPECT_EQ(in.GetBandCount(), MUSIC_BAND_COUNT);
        EXPECT_EQ(in.GetHpf()->GetType(), FILTER_HIGH_PASS);
        EXPECT_EQ(in.GetLpf()->GetType(), FILTER_LOW_PASS);
        // Sums the four group flags; any nonzero sum means a group starts pending.
        EXPECT_EQ(in.GetBasicPending() + in.GetNamePending() + in.GetNoiseGatePending() + in.GetGroupPending(), 0);
        for (int i = 0; i < MUSIC_FILTER_COUNT; ++i)
            EXPECT_EQ(in.GetBand(i)->GetPending(), 0) << "filter " << i;
        // Graphic from the start: the bands' frequencies cannot be dragged.
        for (int j = 0; j < MUSIC_BAND_COUNT; ++j)
            EXPECT_EQ(in.GetBand(j)->GetFixedFreqMode(), 1) << "band " << j;
    }
    // With no flag raised on any input, the scan has nothing to send.
    EXPECT_FALSE(route.NextPendingFrame().has_value());
}

// --- Image round trip -------------------------------------------------------------------

TEST_F(MusicInput, LoadThenWriteAllReproducesEveryByteOfEachMusicBlock)
{
    CKTV_MusicRoute route;
    std::array<Block, MUSIC_COUNT> sent;
    // Each block carries the input's own name, because loading keeps the input's name and writing
    // puts that name back; any other name would differ at MUS_NAME.
    for (int k = 0; k < MUSIC_COUNT; ++k)
        sent[k] = VariedBlock(k, route.GetAt(k).GetName());

    // The image is zero except in the four music blocks copied in below.
    std::vector<uint8_t> image(IMAGE_SIZE);
    for (int k = 0; k < MUSIC_COUNT; ++k)
        std::memcpy(image.data() + MusicOffset(k), sent[k].data(), MUSIC_SIZE);
    route.LoadFromImage(image.data());

    // The current image holds the device's reserved bytes and stale values
    // everywhere the inputs write.
    for (int k = 0; k < MUSIC_COUNT; ++k)
        for (int i = 0; i < MUSIC_SIZE; ++i)
            ImageBlock(k)[i] = IsReservedByte(i) ? sent[k][i] : 0x5A;
    // Must rewrite every non-reserved byte from the loaded model; any field that is loaded or
    // written wrongly would be left at 0x5A and fail below.
    route.WriteAllToImage();

    for (int k = 0; k < MUSIC_COUNT; ++k)
        for (int i = 0; i < MUSIC_SIZE; ++i)
            EXPECT_EQ(ImageBlock(k)[i], sent[k][i]) << "input " << k << " byte " << i;
    EXPECT_FALSE(route.NextPendingFrame().has_value()) << "loading raises no pending flag";
}

TEST_F(MusicInput, LoadKeepsTheInputsOwnNameAndWriteAllPutsItInTheBlock)
{
    CKTV_MusicRoute route;
    // The block's name, "Other", is not the input's own.
    Block b = VariedBlock(2, "Other");
    route.LoadChannel(2, b.data());
    EXPECT_EQ(route.GetAt(2).GetName(), "Music 3");
    route.GetAt(2).WriteAllToImage();
    // Compares 8 bytes so the terminator after "Music 3" is checked too.
    EXPECT_EQ(std::memcmp(ImageBlock(2) + MUS_NAME, "Music 3\0", 8), 0);
}

TEST_F(MusicInput, MutedGainIsReadAndPackedAsZeroUntilAGainIsSetAgain)
{
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(0);
    // Gain 0 comes first, so the mute is seen to read and pack as 0, and then 450 shows that
    // setting a new gain replaces it.
    for (int gain : {0, 450}) {
        in.SetGain(gain);
        in.WriteBasicToImage(false);
        EXPECT_EQ(in.GetGain(), gain);
        EXPECT_EQ(ReadU16LE(ImageBlock(0) + MUS_GAIN), gain);
    }
}

// --- Setters and pending flags ---------------------------------------------------------

enum Group { BASIC, NOISE_GATE, GROUP34, NAME };

// Each row's set applies a value different from the start-up one, stored confirms the value took,
// and group names the only flag that may rise.
struct SetterCase {
    const char* name;
    std::function<void(CMusic_InData&)> set;
    std::function<bool(const CMusic_InData&)> stored;
    Group group;
};

// The eq mode row also checks that band 5 leaves fixed-frequency mode once the mode is 0.
const SetterCase kSetters[] = {
    {"gain", [](CMusic_InData& m) { m.SetGain(321); }, [](const CMusic_InData& m) { return m.GetGain() == 321; }, BASIC},
    {"on", [](CMusic_InData& m) { m.SetOn(0); }, [](const CMusic_InData& m) { return m.GetOn() == 0; }, BASIC},
    {"polarity", [](CMusic_InData& m) { m.SetPolarity(1); }, [](const CMusic_InData& m) { return m.GetPolarity() == 1; }, BASIC},
    {"eq mode", [](CMusic_InData& m) { m.SetEqMode(0); },
     [](const CMusic_InData& m) { return m.GetEqMode() == 0 && !m.GetEq()->GetAt(5).GetFixedFreqMode(); }, BASIC},
    {"delay", [](CMusic_InData& m) { m.SetDelay(55); }, [](const CMusic_InData& m) { return m.GetDelay() == 55; }, BASIC},
    {"noise gate", [](CMusic_InData& m) { m.SetNoiseGate(0); }, [](const CMusic_InData& m) { return m.GetNoiseGate() == 0; }, NOISE_GATE},
    {"group level", [](CMusic_InData& m) { m.SetGroupLevel(300); }, [](const CMusic_InData& m) { return m.GetGroupLevel() == 300; }, GROUP34},
    {"group value 2", [](CMusic_InData& m) { m.SetGroupValue2(5); }, [](const CMusic_InData& m) { return m.GetGroupValue2() == 5; }, GROUP34},
    {"group value 3", [](CMusic_InData& m) { m.SetGroupValue3(7); }, [](const CMusic_InData& m) { return m.GetGroupValue3() == 7; }, GROUP34},
    {"name", [](CMusic_InData& m) { m.SetName("Bass"); }, [](const CMusic_InData& m) { return m.GetName() == "Bass"; }, NAME},
};

TEST_F(MusicInput, NameSlotStartsAtItem35AndRefusesIdsOutsideTheBlock)
{
    struct Case {
        int slot;
        int expected;
    };
    // Ids 0..35 are kept; 36 and 255 are refused, so the last accepted id, 20, stays in place for
    // both.
    const Case cases[] = {{35, 35}, {0, 0}, {20, 20}, {36, 20}, {255, 20}};
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(1);
    EXPECT_EQ(in.GetNameSlot(), 35);
    for (const Case& c : cases) {
        in.SetNameSlot(static_cast<uint8_t>(c.slot));
        EXPECT_EQ(in.GetNameSlot(), c.expected) << c.slot;
    }
    // The basic and group slots stay at 31 and 34 whatever the name slot is set to.
    EXPECT_EQ(in.GetBasicSlot(), 31);
    EXPECT_EQ(in.GetGroupSlot(), 34);
    // The name still packs into item 35; its frame names the slot id.
    EXPECT_EQ(in.WriteNameToImage(), FrameRequest::ItemWrite(BLOCK_MUSIC_IN, 1, 20));
}

TEST_F(MusicInput, EachSetterStoresItsValueAndRaisesOnlyItsGroupWhileEditsAreSent)
{
    // Runs every setter with edits not sent (0) and sent (1); the raised flag must equal
    // g_editFlag.
    for (int editFlag : {0, 1}) {
        for (const SetterCase& c : kSetters) {
            SCOPED_TRACE(std::string(c.name) + " edit flag " + std::to_string(editFlag));
            // Clearing the flag while the route is built keeps construction from raising anything
            // before the flag under test is set.
            g_editFlag = 0;
            CKTV_MusicRoute route;
            CMusic_InData& in = route.GetAt(1);
            g_editFlag = editFlag;
            c.set(in);
            EXPECT_TRUE(c.stored(in));
            // Ordered like the Group enum, so flags[g] lines up with c.group.
            const int flags[] = {in.GetBasicPending(), in.GetNoiseGatePending(), in.GetGroupPending(), in.GetNamePending()};
            for (int g = BASIC; g <= NAME; ++g)
                EXPECT_EQ(flags[g], g == c.group ? editFlag : 0) << "group " << g;
            // No setter in the table touches a filter's pending flag.
            for (int i = 0; i < MUSIC_FILTER_COUNT; ++i)
                EXPECT_EQ(in.GetBand(i)->GetPending(), 0) << "filter " << i;
        }
    }
}

// --- The pending-change scan ----------------------------------------------------------

struct SentItem {
    // Block, channel and item ids as read from the frame header, followed by the item's bytes.
    int block;
    int channel;
    int item;
    std::array<uint8_t, ITEM_SIZE> payload;
};

// Drains the route the way the worker does and decodes each frame.
std::vector<SentItem> Drain(CKTV_MusicRoute& route)
{
    std::vector<SentItem> sent;
    // Stops after 200 frames, so a scan that never runs dry fails the size checks instead of
    // hanging.
    for (int guard = 0; guard < 200; ++guard) {
        std::optional<FrameRequest> request = route.NextPendingFrame();
        if (!request)
            break;
        auto frame = BuildRequestedFrame(*request);
        EXPECT_NE(frame, nullptr);
        if (!frame)
            break;
        const uint8_t* f = frame->GetBuffer();
        // Reads header bytes 7, 8 and 9 as block, channel and item; the item's bytes follow at
        // FRAME_HEADER_SIZE.
        SentItem s{f[7], f[8], f[9], {}};
        std::memcpy(s.payload.data(), f + FRAME_HEADER_SIZE, ITEM_SIZE);
        sent.push_back(s);
    }
    return sent;
}

TEST_F(MusicInput, ScanSendsBasicThenNoiseGateThenBandsInOctaveStepsWithTheFinalFrequencyTwice)
{
    CKTV_MusicRoute route;
    g_editFlag = 1;
    CMusic_InData& in = route.GetAt(1);
    in.GetBand(4)->SetGainIndex(250);   // +5 dB at 143 Hz: one frame
    in.SetNoiseGate(0);
    in.GetBand(0)->SetFreq(3400, 1);    // from 20 Hz: sent an octave at a time
    in.SetGain(300);

    // The scan order is fixed, not the order of the setters: basic is sent first though set last,
    // and band 4 last though set first.
    const std::vector<SentItem> sent = Drain(route);

    // Band 0 starts at 20 Hz and doubles each frame up to 2560; the next doubling, 5120, would
    // pass 3400, so 3400 is sent instead, and then sent once more.
    const int band0Steps[] = {40, 80, 160, 320, 640, 1280, 2560, 3400, 3400};
    // Expects basic and noise gate frames, nine band 0 frames and one band 4 frame: 12 in all.
    ASSERT_EQ(sent.size(), 2 + std::size(band0Steps) + 1);
    for (const SentItem& s : sent) {
        EXPECT_EQ(s.block, BLOCK_MUSIC_IN);
        EXPECT_EQ(s.channel, 1);
    }
    // Basic is item 31 with the gain at payload bytes 6..7; noise gate is item 33 with the gate
    // value in byte 0.
    EXPECT_EQ(sent[0].item, 31);
    EXPECT_EQ(ReadU16LE(sent[0].payload.data() + 6), 300);
    EXPECT_EQ(sent[1].item, 33);
    EXPECT_EQ(sent[1].payload[0], 0);
    for (size_t n = 0; n < std::size(band0Steps); ++n) {
        EXPECT_EQ(sent[2 + n].item, 0);
        EXPECT_EQ(ReadU16LE(sent[2 + n].payload.data()), band0Steps[n]) << "step " << n;
    }
    const SentItem& band4 = sent.back();
    EXPECT_EQ(band4.item, 4);
    EXPECT_EQ(ReadU16LE(band4.payload.data() + BAND_FREQ), 143);
    // The band's gain index of 250 arrives in the frame as 650.
    EXPECT_EQ(ReadU16LE(band4.payload.data() + BAND_GAIN), 650);
    // Band 0's flag is cleared once its stepping reaches the target and the repeat is sent.
    EXPECT_EQ(in.GetBand(0)->GetPending(), 0);
}

TEST_F(MusicInput, ScanServesTheInputsInOrder)
{
    CKTV_MusicRoute route;
    g_editFlag = 1;
    route.GetAt(3).SetGain(100);
    route.GetAt(0).GetBand(30)->SetGainIndex(100);
    route.GetAt(2).SetNoiseGate(9);

    const std::vector<SentItem> sent = Drain(route);
    ASSERT_EQ(sent.size(), 3u);
    // Inputs are served in order 0, 2, 3 although they were set as 3, 0, 2; the item ids are band
    // 30, noise gate 33 and basic 31.
    const int expected[][2] = {{0, 30}, {2, 33}, {3, 31}};
    for (size_t n = 0; n < sent.size(); ++n) {
        EXPECT_EQ(sent[n].channel, expected[n][0]);
        EXPECT_EQ(sent[n].item, expected[n][1]);
    }
}

TEST_F(MusicInput, PendingCrossoverGroupAndNameProduceNoFrame)
{
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(0);
    // Packs the whole block first, so the snapshot below is current and any later packing would
    // show as a difference.
    in.WriteAllToImage();
    const Block before = [] {
        Block b;
        std::memcpy(b.data(), ImageBlock(0), MUSIC_SIZE);
        return b;
    }();

    g_editFlag = 1;
    in.GetHpf()->SetFreq(200, 1);
    in.GetLpf()->SetFreq(5000, 1);
    in.SetGroupLevel(100);
    in.SetName("Bass");
    ASSERT_TRUE(in.GetHpf()->GetPending());

    // Crossover, group and name edits raise their flags, yet the scan sends no frame and packs
    // nothing, and the group and name flags stay up.
    EXPECT_FALSE(route.NextPendingFrame().has_value());
    EXPECT_EQ(std::memcmp(ImageBlock(0), before.data(), MUSIC_SIZE), 0) << "nothing was packed";
    EXPECT_EQ(in.GetGroupPending(), 1);
    EXPECT_EQ(in.GetNamePending(), 1);
}

TEST_F(MusicInput, WholeBlockCarriesTheCrossoverAsSetWhileConnected)
{
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(2);
    g_editFlag = 1;
    // Connected, a move of more than an octave leaves the sent frequency
    // behind; no scan ever steps an input's crossover.
    in.GetHpf()->SetFreq(3400, 1);
    in.GetLpf()->SetFreq(600, 1);
    ASSERT_EQ(in.GetHpf()->GetSentFreq(), 20);
    ASSERT_EQ(in.GetLpf()->GetSentFreq(), 20000);

    // A whole-block write packs both crossover frequencies as set, not as sent, and clears both
    // filters' flags.
    const FrameRequest block = in.WriteAllToBlockFrame(0);
    EXPECT_EQ(block, FrameRequest::BlockWrite(BLOCK_MUSIC_IN, 2));
    EXPECT_EQ(ReadU16LE(ImageBlock(2) + MUS_XOVER + XO_HP_FREQ), 3400);
    EXPECT_EQ(ReadU16LE(ImageBlock(2) + MUS_XOVER + XO_LP_FREQ), 600);
    EXPECT_EQ(in.GetHpf()->GetPending(), 0);
    EXPECT_EQ(in.GetLpf()->GetPending(), 0);
}

TEST_F(MusicInput, EditsDuringTheScanAllReachTheImageInOrderAndWhole)
{
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(2);
    g_editFlag = 1;
    // The writer thread makes 400 paired edits while this thread scans.
    constexpr int LAST = 400;
    std::atomic<bool> editing{true};
    // Stands in for the editing window: for each v from 1 to 400 it sets gain, then delay, to v.
    std::thread window([&] {
        for (int v = 1; v <= LAST; ++v) {
            in.SetGain(v);
            in.SetDelay(v);   // same group: a frame pairs a gain only with its own or the previous delay
        }
        editing = false;
    });

    std::vector<std::pair<int, int>> sent;   // gain, delay of each basic frame
    for (;;) {
        // Read before draining, so that once the writer has stopped, one more full drain catches
        // any edits made during the last round.
        const bool lastRound = !editing;
        for (;;) {
            std::optional<FrameRequest> request;
            std::array<uint8_t, ITEM_SIZE> item{};
            {
                // Scans and copies the packed item under one hold of g_csCommand, as a sender
                // would, so the copied bytes belong to this request.
                CommandLock lock(g_csCommand);
                request = route.NextPendingFrame();
                if (request)
                    std::memcpy(item.data(), ImageBlock(2) + ITEM_SIZE * request->item, ITEM_SIZE);
            }
            if (!request)
                break;
            // Payload bytes 6..7 hold the gain and bytes 4..5 the delay.
            sent.emplace_back(ReadU16LE(item.data() + 6), ReadU16LE(item.data() + 4));
        }
        if (lastRound)
            break;
        std::this_thread::yield();
    }
    window.join();

    ASSERT_FALSE(sent.empty());
    // The last frame must carry the final gain, so the last edit is never lost.
    EXPECT_EQ(sent.back().first, LAST);
    for (size_t n = 0; n < sent.size(); ++n) {
        // Delay equals the gain or the gain minus 1: gain is set before delay, so a frame packed
        // between the two sees the new gain with the previous delay.
        EXPECT_TRUE(sent[n].second == sent[n].first || sent[n].second == sent[n].first - 1) << n;
        if (n > 0) {
            // Gains never go backwards, which shows frames reach the image in edit order.
            EXPECT_GE(sent[n].first, sent[n - 1].first) << n;
        }
    }
}

// --- Copy and curve ----------------------------------------------------------------------------

// Copy takes name, gain, group 34, on, polarity, delay and the filters; the copy keeps
// its own mute, noise gate and EQ mode.
TEST_F(MusicInput, CopyTakesItsValuesAndFiltersButNotTheMute)
{
    // Two routes, so source and target are separate inputs at the same index.
    CKTV_MusicRoute routes[2];
    CMusic_InData& from = routes[0].GetAt(1);
    from.SetName("Bass");
    from.SetGain(450);
    from.SetGroupLevel(300);
    from.SetGroupValue2(5);
    from.SetGroupValue3(7);
    from.SetOn(0);
    from.SetPolarity(1);
    from.SetDelay(30);
    from.SetNoiseGate(0);
    from.SetEqMode(0);
    from.GetBand(2)->SetGainIndex(260);
    CMusic_InData& to = routes[1].GetAt(1);
    // Muting the target first shows that Copy leaves a muted gain alone.
    to.SetGain(0);

    to.Copy(from);
    EXPECT_EQ(to.GetName(), "Bass");
    EXPECT_EQ(to.GetGain(), 0) << "still muted";
    EXPECT_EQ(to.GetGroupLevel(), 300);
    EXPECT_EQ(to.GetGroupValue2(), 5);
    EXPECT_EQ(to.GetGroupValue3(), 7);
    EXPECT_EQ(to.GetOn(), 0);
    EXPECT_EQ(to.GetPolarity(), 1);
    EXPECT_EQ(to.GetDelay(), 30);
    EXPECT_EQ(to.GetBand(2)->GetGainIndex(), 260);
    // Noise gate and EQ mode keep the target's start-up values of 40 and 1.
    EXPECT_EQ(to.GetNoiseGate(), 40);
    EXPECT_EQ(to.GetEqMode(), 1);
}

TEST_F(MusicInput, RecalcCurveLaysTheSmoothPointsOverThePlotEvenBeforeOneIsGiven)
{
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(0);
    // Before any rect is given, every point lands at x = 40, the same offset the sized case adds.
    in.RecalcCurve();
    for (int i = 0; i < FREQ_POINTS; ++i)
        EXPECT_FLOAT_EQ(in.GetSmoothCurve()[i].x, 40.0f) << i;   // a plot 0 wide

    // With a 600-wide rect, each x is 40 plus the exact frequency-to-x position of that table
    // frequency.
    in.SetCurveRect({0, 0, 600, 240});
    in.RecalcCurve();
    for (int i = 0; i < FREQ_POINTS; ++i)
        EXPECT_FLOAT_EQ(in.GetSmoothCurve()[i].x, static_cast<float>(40.0 + FreqToXExact(g_freqTable[i], 600)))
            << i;
}

// --- Bypass ----------------------------------------------------------------------------------

TEST_F(MusicInput, BypassAllCoversTheBandsButNotTheCrossoverFilters)
{
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(0);
    in.GetBand(3)->SetGainIndex(260);
    // Slope 2 at 100 Hz cuts the lowest response point by more than 1 dB, so any bypass of the HPF
    // would change it.
    in.GetHpf()->SetSlope(2, 0);
    in.GetHpf()->SetFreq(100, 0);
    const double hpBefore = in.GetHpf()->GetResponse()[0];
    ASSERT_LT(hpBefore, -1.0);
    // Nothing is bypassed yet, even with band 3 boosted.
    EXPECT_EQ(in.UpdateAllBypassed(), 0);

    in.BypassAllBands(1);
    EXPECT_EQ(in.UpdateAllBypassed(), 1);
    // The HPF's stored temporary-bypass LONG (record byte 20) stays 0 and its response is
    // unchanged, so bypass-all leaves the crossover out.
    EXPECT_EQ(modeltest::StoredTempBypass(*in.GetHpf()), 0);
    EXPECT_DOUBLE_EQ(in.GetHpf()->GetResponse()[0], hpBefore);

    in.BypassAllBands(0);
    EXPECT_EQ(in.UpdateAllBypassed(), 0);
    // Switching bypass off again clears band 3's own flag.
    EXPECT_EQ(in.GetBand(3)->GetBypass(), 0);
}

// --- Texts ----------------------------------------------------------------------------------

struct TextCase {
    const char* what;
    std::function<void(CMusic_InData&)> set;
    std::function<std::string(const CMusic_InData&)> text;
    const char* chinese;
    const char* english;
};

// Wraps a const text getter as a callable so each case can name its getter.
std::function<std::string(const CMusic_InData&)> Text(std::string (CMusic_InData::*getter)() const)
{
    return [getter](const CMusic_InData& m) { return (m.*getter)(); };
}

TEST_F(MusicInput, ReportTextsInBothLanguages)
{
    const auto gain = Text(&CMusic_InData::GetGainText);
    const auto gate = Text(&CMusic_InData::GetNoiseGateText);
    const auto on = Text(&CMusic_InData::GetOnText);
    const auto polarity = Text(&CMusic_InData::GetPolarityText);
    const auto delay = Text(&CMusic_InData::GetDelayText);
    const auto group = Text(&CMusic_InData::GetGroupLevelText);
    // Gains are shown as the level page shows them: value x 0.1 - 60 dB.
    const TextCase cases[] = {
        {"gain 600", [](CMusic_InData& m) { m.SetGain(600); }, gain, "0.0dB", "0.0dB"},
        {"gain 450", [](CMusic_InData& m) { m.SetGain(450); }, gain, "-15.0dB", "-15.0dB"},
        {"gain 599", [](CMusic_InData& m) { m.SetGain(599); }, gain, "-0.1dB", "-0.1dB"},
        {"gain 1", [](CMusic_InData& m) { m.SetGain(1); }, gain, "-59.9dB", "-59.9dB"},
        {"gain 0", [](CMusic_InData& m) { m.SetGain(0); }, gain, "-60.0dB", "-60.0dB"},
        {"gate 40", [](CMusic_InData& m) { m.SetNoiseGate(40); }, gate, "-80.0dBu", "-80.0dBu"},
        {"gate 120", [](CMusic_InData& m) { m.SetNoiseGate(120); }, gate, "0.0dBu", "0.0dBu"},
        {"gate 0", [](CMusic_InData& m) { m.SetNoiseGate(0); }, gate, "OFF", "OFF"},
        {"on", [](CMusic_InData& m) { m.SetOn(1); }, on, "On", "On"},
        {"off", [](CMusic_InData& m) { m.SetOn(0); }, on, "OFF", "OFF"},
        {"polarity 0", [](CMusic_InData& m) { m.SetPolarity(0); }, polarity, "正相", "Pol+"},
        {"polarity 1", [](CMusic_InData& m) { m.SetPolarity(1); }, polarity, "反相", "Pol-"},
        {"delay 0", [](CMusic_InData& m) { m.SetDelay(0); }, delay, "0.0ms", "0.0ms"},
        {"delay 55", [](CMusic_InData& m) { m.SetDelay(55); }, delay, "5.5ms", "5.5ms"},
        {"delay 99", [](CMusic_InData& m) { m.SetDelay(99); }, delay, "9.9ms", "9.9ms"},
        {"delay 100", [](CMusic_InData& m) { m.SetDelay(100); }, delay, "10.0ms", "10.0ms"},
        {"delay 150", [](CMusic_InData& m) { m.SetDelay(150); }, delay, "60.0ms", "60.0ms"},
        {"group 500", [](CMusic_InData& m) { m.SetGroupLevel(500); }, group, "20.0", "20.0"},
        {"group 300", [](CMusic_InData& m) { m.SetGroupLevel(300); }, group, "0.0", "0.0"},
        {"group 0", [](CMusic_InData& m) { m.SetGroupLevel(0); }, group, "-30.0", "-30.0"},
    };
    CKTV_MusicRoute route;
    CMusic_InData& in = route.GetAt(0);
    // Reuses one input: each case sets its value, then reads the text with g_bChinese at 1 and
    // then at 0; the group texts work out to (level − 300) × 0.1, for example 500 gives 20.0.
    for (const TextCase& c : cases) {
        c.set(in);
        g_bChinese = 1;
        EXPECT_EQ(c.text(in), c.chinese) << c.what;
        g_bChinese = 0;
        EXPECT_EQ(c.text(in), c.english) << c.what;
    }
}

// --- Archive ----------------------------------------------------------------------------------

TEST_F(MusicInput, ArchiveRestoresEveryRecordedValueAndKeepsTheEqMode)
{
    CKTV_MusicRoute source;
    CMusic_InData& a = source.GetAt(3);
    a.SetName("Bass L");
    a.SetOn(0);
    a.SetPolarity(1);
    a.SetGain(333);
    a.SetDelay(12);
    a.SetNoiseGate(7);
    a.SetGroupLevel(321);
    a.SetGroupValue2(5);
    a.SetGroupValue3(6);
    a.SetEqMode(0);
    a.GetBand(9)->SetGainIndex(123);
    a.GetHpf()->SetFreq(80, 0);
    CArchive out;
    // The route serializes all four inputs; the target reads the same bytes and must use them up
    // exactly, which AtEnd checks.
    ASSERT_TRUE(source.Serialize(out));

    CKTV_MusicRoute target;
    CArchive in(out.Data());
    ASSERT_TRUE(target.Serialize(in));
    EXPECT_TRUE(in.AtEnd());
    CMusic_InData& b = target.GetAt(3);
    EXPECT_EQ(b.GetName(), "Bass L");
    EXPECT_EQ(b.GetOn(), 0);
    EXPECT_EQ(b.GetPolarity(), 1);
    EXPECT_EQ(b.GetGain(), 333);
    EXPECT_EQ(b.GetDelay(), 12);
    EXPECT_EQ(b.GetNoiseGate(), 7);
    EXPECT_EQ(b.GetGroupLevel(), 321);
    EXPECT_EQ(b.GetGroupValue2(), 5);
    EXPECT_EQ(b.GetGroupValue3(), 6);
    EXPECT_EQ(b.GetEqMode(), 1) << "the mode is not in the record";
    // Every filter, bands and crossovers alike, packs the same after the round trip.
    for (int i = 0; i < MUSIC_FILTER_COUNT; ++i)
        EXPECT_EQ(b.GetEq()->PackBand(i), a.GetEq()->PackBand(i)) << "filter " << i;
}

TEST_F(MusicInput, ShortArchiveLeavesTheInputAsItWas)
{
    CKTV_MusicRoute source;
    source.GetAt(0).SetGain(111);
    source.GetAt(0).SetName("Cut");
    CArchive out;
    ASSERT_TRUE(source.GetAt(0).Serialize(out));
    std::vector<uint8_t> bytes = out.Data();
    // Dropping the last byte leaves one input's record short; Serialize must fail without changing
    // the target, which keeps its start-up gain of 450 and its name.
    bytes.resize(bytes.size() - 1);

    CKTV_MusicRoute target;
    CArchive in(bytes);
    EXPECT_FALSE(target.GetAt(0).Serialize(in));
    EXPECT_EQ(target.GetAt(0).GetGain(), 450);
    EXPECT_EQ(target.GetAt(0).GetName(), "Music 1");
}

} // namespace
