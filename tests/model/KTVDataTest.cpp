/*
 * Drives a preset data set (CKTV_Data) the way the link worker does and checks every frame and
 * image byte it produces. Next runs one scan step and builds its frame under the command lock;
 * Drain repeats it until the status read, which the scan yields once nothing is pending; Frame
 * decodes the built bytes by fixed header offsets. VariedImage and OwnedRegions check that loading
 * and packing reproduce each channel's owned bytes and leave every other byte alone. The tests
 * share the global image, system bytes and request flags with the set, so each test sets the ones
 * it reads before acting. Further cases cover the archive, edits made on a second thread during
 * the scan, received device system data and the typed preset name.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "ModelTestSupport.h"
#include "OutputMap.h"
#include "Sync.h"
#include "TestReset.h"
#include "TextFields.h"
#include "WindowMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using modeltest::Stored;

// --- Frames as the device receives them -------------------------------------

constexpr int FRAME_PRESET = 6;
// Byte offsets in a built frame's header: the command sits at 4, the preset at 6, then block,
// channel, item and link at 7 to 10, and the payload size is a little-endian word at 12.
constexpr int FRAME_BLOCK = 7;
constexpr int FRAME_CHANNEL = 8;
constexpr int FRAME_ITEM = 9;
constexpr int FRAME_LINK = 10;

// A copy of one built frame. Empty bytes means no frame was built. The accessors index the vector
// directly, so they assume a full header is present.
struct Frame {
    std::vector<uint8_t> bytes;

    int Cmd() const { return bytes[4]; }
    int Block() const { return bytes[FRAME_BLOCK]; }
    int Channel() const { return bytes[FRAME_CHANNEL]; }
    int Item() const { return bytes[FRAME_ITEM]; }
    int Link() const { return bytes[FRAME_LINK]; }
    // The payload begins right after the header. Item payloads are read as ITEM_SIZE bytes from
    // here.
    const uint8_t* Payload() const { return bytes.data() + FRAME_HEADER_SIZE; }
    // The payload size read from the header. Build checks that it plus FRAME_OVERHEAD equals the
    // whole frame length.
    int PayloadSize() const { return ReadU16LE(bytes.data() + 12); }
    int U16(int offset) const { return ReadU16LE(Payload() + offset); }
    // The scan gives this read of the system status block when nothing is pending. Drain and the
    // thread test use it as the end marker.
    bool IsStatusRead() const
    {
        return Cmd() == CMD_READ && Block() == BLOCK_SYSTEM && Channel() == SYS_STATUS;
    }
};

// The frame the link would build from a request, checked for its framing.
Frame Build(const FrameRequest& request)
{
    // The request is built under the command lock, like the worker's own step.
    CommandLock lock(g_csCommand);
    std::unique_ptr<CSendData> f = BuildRequestedFrame(request);
    // No frame for the request: the returned Frame has empty bytes, and Drain treats that as an
    // end.
    if (!f)
        return {};
    // Copies the bytes so the Frame outlives f, which is released when Build returns.
    Frame frame{std::vector<uint8_t>(f->GetBuffer(), f->GetBuffer() + f->GetLength())};
    const int n = f->GetLength();
    // Framing checks: the second-to-last byte is the checksum over the frame, the last byte is
    // FRAME_END, and the payload size plus the fixed overhead equals the length. For example, an
    // 8-byte payload gives a frame of 8 + FRAME_OVERHEAD bytes.
    EXPECT_EQ(frame.bytes[n - 2], FrameChecksum(frame.bytes.data(), n));
    EXPECT_EQ(frame.bytes[n - 1], FRAME_END);
    EXPECT_EQ(frame.PayloadSize() + FRAME_OVERHEAD, n);
    return frame;
}

// One step of the worker: the scan and the frame, under the command lock.
Frame Next(CKTV_Data& data)
{
    // The lock is held across both choosing the change and packing its frame. An edit from another
    // thread therefore cannot land between the two, which the thread test relies on to see no
    // half-edited frame.
    CommandLock lock(g_csCommand);
    return Build(data.SendNextChange());
}

// Every frame up to (not including) the status read.
std::vector<Frame> Drain(CKTV_Data& data)
{
    std::vector<Frame> frames;
    // The guard of 200 steps ends the loop even if the scan never reaches the status read. A test
    // then fails on its frame-count assertion instead of hanging.
    for (int guard = 0; guard < 200; ++guard) {
        Frame f = Next(data);
        // An empty frame also ends the drain, so a request with no frame stops collection.
        if (f.bytes.empty() || f.IsStatusRead())
            break;
        frames.push_back(std::move(f));
    }
    return frames;
}

// Zeroes the whole name field first, so no byte of a longer earlier name stays behind the new one.
void SetImageName(const char* name)
{
    std::memset(g_curPresetImage + PRESET_NAME_OFFSET, 0, PRESET_NAME_SIZE);
    std::memcpy(g_curPresetImage + PRESET_NAME_OFFSET, name, std::strlen(name));
}

// The view as the data set reaches it: records what is posted.
class RecordingView : public MessageTarget {
public:
    // Appends under the mutex, so Posted can take its copy while posts arrive from another thread.
    void Post(unsigned msg, intptr_t w, intptr_t l) override
    {
        std::lock_guard lock(m_mutex);
        m_posted.emplace_back(msg, w, l);
    }
    // Records the message exactly like Post and answers 0 at once, so a sender waiting for a reply
    // is never held up.
    intptr_t Send(unsigned msg, intptr_t w, intptr_t l) override
    {
        Post(msg, w, l);
        return 0;
    }
    // Returns a copy taken under the lock, which the test can compare safely afterwards.
    std::vector<std::tuple<unsigned, intptr_t, intptr_t>> Posted()
    {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }

private:
    std::mutex m_mutex;
    std::vector<std::tuple<unsigned, intptr_t, intptr_t>> m_posted;
};

// --- A varied image ------------------------------------------------------------

using Image = std::array<uint8_t, IMAGE_SIZE>;

// Derives every band field from the seed, keeping each in a fixed span: frequency 20..20000, gain
// 400..800, width 0..295, slope 0..8, type 0..2. Seed 500 gives a frequency of 20 + 198500 % 19981
// = 18691, a gain of 400 + 54 = 454, a width of 172, slope 5 and type 2.
void PutBand(uint8_t* slot, int seed)
{
    WriteU16LE(slot + BAND_FREQ, static_cast<uint16_t>(20 + (seed * 397) % 19981));
    WriteU16LE(slot + BAND_GAIN, static_cast<uint16_t>(400 + (seed * 37) % 401));
    WriteU16LE(slot + BAND_WIDTH, static_cast<uint16_t>((seed * 11) % 296));
    slot[BAND_SLOPE] = static_cast<uint8_t>(seed % 9);
    slot[BAND_TYPE] = static_cast<uint8_t>(seed % 3);
}

// High-pass frequency falls in 20..519 and low-pass in 2000..19999. The family and slope of the
// low-pass are offset from the high-pass, so the two halves differ. Seed 77 gives a high-pass at
// 20 + 4081 % 500 = 101 with family 2 and slope 5, and a low-pass at 2000 + 25487 % 18000 = 9487
// with family 0 and slope 0.
void PutCrossover(uint8_t* item, int seed)
{
    WriteU16LE(item + XO_HP_FREQ, static_cast<uint16_t>(20 + (seed * 53) % 500));
    item[XO_HP_FAMILY] = static_cast<uint8_t>(seed % 3);
    item[XO_HP_SLOPE] = static_cast<uint8_t>(seed % 9);
    WriteU16LE(item + XO_LP_FREQ, static_cast<uint16_t>(2000 + (seed * 331) % 18000));
    item[XO_LP_FAMILY] = static_cast<uint8_t>((seed + 1) % 3);
    item[XO_LP_SLOPE] = static_cast<uint8_t>((seed + 4) % 9);
}

// Zero-fills the field, then copies the text without its terminator. The text must fit within
// size.
void PutText(uint8_t* field, int size, const char* text)
{
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, text, std::strlen(text));
}

// Every channel with values of its own, the lock markers and lock text set,
// and every other byte a pattern that no loader or writer produces.
Image VariedImage()
{
    Image img;
    for (int i = 0; i < IMAGE_SIZE; ++i)
        img[i] = static_cast<uint8_t>(i * 7 + 3);
    PutText(img.data(), PRESET_NAME_SIZE, "Preset 7");

    uint8_t* effect = img.data() + EFFECT_OFFSET;
    for (int j = 0; j < EFFECT_BAND_COUNT; ++j)
        PutBand(effect + ITEM_SIZE * j, 500 + j);
    PutCrossover(effect + EFF_XOVER, 77);
    // Each listed effect byte gets its own offset minus 100, truncated to a byte, so any two of
    // them that are swapped show up as a difference.
    const int effectBytes[] = {EFF_BALANCE, EFF_DELAY, EFF_LEVEL_A, EFF_LEVEL_B, EFF_COUNT, EFF_TIME,
                               EFF_LEVEL_C, EFF_VALUE, EFF_LEVEL_D, EFF_LEVEL_E, EFF_PRE_DELAY};
    for (int b : effectBytes)
        effect[b] = static_cast<uint8_t>(b - 100);
    PutText(effect + EFF_NAME, 8, "Hall");

    uint8_t* mic = img.data() + MIC_OFFSET;
    for (int j = 0; j < MIC_BAND_COUNT; ++j)
        PutBand(mic + ITEM_SIZE * j, 300 + j);
    // The microphone's level item is written as eight raw bytes rather than field by field.
    const uint8_t micBasic[8] = {5, 1, 0, 1, 123, 0, 0xC8, 1};
    std::memcpy(mic + MIC_LEVEL, micBasic, sizeof micBasic);
    PutCrossover(mic + MIC_XOVER, 31);
    mic[MIC_NOISE_GATE] = 70;
    WriteU16LE(mic + MIC_GROUP12, 321);
    mic[MIC_GROUP12 + 2] = 7;
    mic[MIC_GROUP12 + 3] = 9;
    PutText(mic + MIC_NAME, 8, "Vox");

    for (int k = 0; k < MUSIC_COUNT; ++k) {
        uint8_t* m = img.data() + MusicOffset(k);
        for (int j = 0; j < MUSIC_BAND_COUNT; ++j)
            PutBand(m + ITEM_SIZE * j, 100 * k + j);
        m[MUS_POLARITY] = static_cast<uint8_t>(k % 2);
        m[MUS_EQ_MODE] = static_cast<uint8_t>(k % 2);
        m[MUS_ON] = static_cast<uint8_t>((k + 1) % 2);
        WriteU16LE(m + MUS_DELAY, static_cast<uint16_t>(10 * k + 3));
        // Music input 2 gets a zero gain, so a zero value must survive the round trip too.
        WriteU16LE(m + MUS_GAIN, static_cast<uint16_t>(k == 2 ? 0 : 300 + 50 * k));
        PutCrossover(m + MUS_XOVER, 10 + k);
        m[MUS_NOISE_GATE] = static_cast<uint8_t>(20 + k);
        WriteU16LE(m + MUS_GROUP34, static_cast<uint16_t>(400 + k));
        m[MUS_GROUP34 + 2] = static_cast<uint8_t>(k);
        m[MUS_GROUP34 + 3] = static_cast<uint8_t>(2 * k);
        PutText(m + MUS_NAME, 8, "Other");
    }

    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t* o = img.data() + OutputOffset(k);
        for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
            PutBand(o + ITEM_SIZE * j, 1000 + 40 * k + j);
        o[OUT_ON] = static_cast<uint8_t>(k % 2);
        o[OUT_POLARITY] = static_cast<uint8_t>((k + 1) % 2);
        WriteU16LE(o + OUT_GAIN, static_cast<uint16_t>(k == 3 ? 0 : 500 + 11 * k));
        WriteU16LE(o + OUT_DELAY, static_cast<uint16_t>(40 * k));
        o[OUT_EQ_MODE] = static_cast<uint8_t>(k % 2);
        // Map positions run from 0 to 24; output k gets (2k) % 25.
        o[OUT_POSITION] = static_cast<uint8_t>((2 * k) % 25);
        PutCrossover(o + OUT_XOVER, 200 + k);
        // Mix levels stay in 0..100 and differ by output and by input.
        for (int i = 0; i < MIX_INPUT_COUNT; ++i)
            o[OUT_MIX_1_8 + i] = static_cast<uint8_t>((5 * k + 3 * i) % 101);
        WriteU16LE(o + OUT_LIM_THRESHOLD, static_cast<uint16_t>(100 + k));
        WriteU16LE(o + OUT_LIM_ATTACK, static_cast<uint16_t>(10 + k));
        WriteU16LE(o + OUT_LIM_RELEASE, static_cast<uint16_t>(30 + k));
        // Only output 0 is marked locked in the file, and its lock text differs from the others'.
        // The round trip expects all these bytes to be left untouched.
        o[OUT_FILE_LOCK] = k == 0 ? LOCK_MARK : OPEN_MARK;
        o[OUT_LOCK_MARKER] = LOCK_MARK;
        std::memcpy(o + OUT_LOCK_TEXT, k == 0 ? "abc123" : "      ", LOCK_TEXT_SIZE);
    }
    return img;
}

// The bytes each channel loads and writes back, relative to its block.
struct ByteRange {
    int begin;
    int end;
};
// Offsets in the gaps between these ranges are ones the channel neither loads nor writes back. The
// round-trip test skips those offsets.
constexpr ByteRange kEffectOwned[] = {{0, 24}, {120, 132}, {134, 135}, {136, 141}, {143, 152}};
constexpr ByteRange kMicOwned[] = {{0, 89}, {96, 100}, {104, 112}};
constexpr ByteRange kMusicOwned[] = {{0, 248}, {249, 265}, {272, 276}};   // the name is not loaded
constexpr ByteRange kOutputOwned[] = {{0, 286}};

// One channel block to check: a label for failure messages, the block's offset in the image, and
// its owned ranges.
struct OwnedRegion {
    const char* what;
    int offset;
    std::span<const ByteRange> owned;
};

// One region for the effect, one for the microphone, one for each music input and one for each
// output, each at that channel's own offset.
std::vector<OwnedRegion> OwnedRegions()
{
    std::vector<OwnedRegion> regions{{"effect", EFFECT_OFFSET, kEffectOwned}, {"mic", MIC_OFFSET, kMicOwned}};
    for (int k = 0; k < MUSIC_COUNT; ++k)
        regions.push_back({"music", MusicOffset(k), kMusicOwned});
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        regions.push_back({"output", OutputOffset(k), kOutputOwned});
    return regions;
}

// --- Fixture -----------------------------------------------------------------------

class PresetDataSet : public StartUpTest {
protected:
    // Every test gets a freshly built set, with g_editFlag set to 1 before it starts.
    void SetUp() override
    {
        data = std::make_unique<CKTV_Data>();
        g_editFlag = 1;
    }

    // Clears the notify view first, because views such as RecordingView live on the test's stack.
    // The set is destroyed second, which the first test shows clears g_linkOutputs.
    void TearDown() override
    {
        g_pNotifyView = nullptr;
        data.reset();
    }

    std::unique_ptr<CKTV_Data> data;
};

// --- Construction and link groups ------------------------------------------------

TEST_F(PresetDataSet, NewSetStartsWithNothingPendingAndPublishesItsOutputs)
{
    // Destroys the fixture's set first, to check that a destroyed set clears every published
    // output pointer.
    data.reset();
    for (CKTV_OutData* out : g_linkOutputs)
        EXPECT_EQ(out, nullptr) << "a destroyed set leaves no output pointer behind";

    // Stale link state is set before construction. The new set resets every group to its own
    // output and switches the LR link off, but the pending SF_SEND_INPUT request survives and
    // gives the first frame.
    g_linkGroup[3] = 7;
    g_lrLinkActive = 1;
    g_statusFlags[SF_SEND_INPUT] = 1;   // a request of the link, not of the set
    data = std::make_unique<CKTV_Data>();   // built while edits are being sent

    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        EXPECT_EQ(g_linkOutputs[i], &data->GetOut(i));
        EXPECT_EQ(g_linkGroup[i], i);
    }
    EXPECT_EQ(g_lrLinkActive, 0);
    const Frame first = Next(*data);
    EXPECT_EQ(first.Block(), BLOCK_SYSTEM);
    EXPECT_EQ(first.Channel(), SYS_SOURCE_SET);
    EXPECT_TRUE(Next(*data).IsStatusRead());
}

// The start-up image holds the default mixes of the map's positions; a new
// set shows them and takes nothing else from the image.
TEST_F(PresetDataSet, NewSetTakesOnlyTheMixLevelsOfTheCurrentImageAndMarksNothing)
{
    // Writes mix levels and a gain of 123 into the current image. The new set should take the mix
    // levels and ignore the gain.
    data.reset();
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t* o = g_curPresetImage + OutputOffset(k);
        for (int i = 0; i < MIX_INPUT_COUNT; ++i)
            o[OUT_MIX_1_8 + i] = static_cast<uint8_t>((7 * k + 3 * i) % 101);
        WriteU16LE(o + OUT_GAIN, 123);
    }
    // A snapshot taken so the test can show that construction writes nothing into the image.
    const Image before = std::to_array(g_curPresetImage);
    data = std::make_unique<CKTV_Data>();   // built while edits are being sent
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
            EXPECT_EQ(data->GetOut(k).GetMixInLevel(input), (7 * k + 3 * (input - 1)) % 101) << k << " " << input;
        // The gain stays at the set's own 600, not the 123 in the image.
        EXPECT_EQ(data->GetOut(k).GetGain(), 600) << k;
    }
    EXPECT_TRUE(Next(*data).IsStatusRead());
    EXPECT_EQ(std::to_array(g_curPresetImage), before);
}

TEST_F(PresetDataSet, NothingPendingGivesTheStatusReadAndLeavesTheImageAlone)
{
    const Image before = std::to_array(g_curPresetImage);
    for (int call = 0; call < 3; ++call)
        EXPECT_TRUE(Next(*data).IsStatusRead());
    EXPECT_EQ(std::to_array(g_curPresetImage), before);
    // A status read on its own does not count as a sent change.
    EXPECT_EQ(g_bChangeSent, 0);
}

// --- Image -----------------------------------------------------------------------------

TEST_F(PresetDataSet, ImageRoundTripReproducesEveryChannelByteAndLeavesTheLockItemAlone)
{
    const Image varied = VariedImage();
    // Mode 0 loads the effect as well; see the mode test below.
    data->LoadFromImage(varied.data(), 0);
    EXPECT_TRUE(Next(*data).IsStatusRead()) << "a load raises no pending flag";

    // Filling the image with 0xEE makes any byte that WriteAllToImage leaves untouched detectable.
    constexpr uint8_t FILL = 0xEE;
    std::memset(g_curPresetImage, FILL, IMAGE_SIZE);
    data->WriteAllToImage();

    // Only the owned ranges must match the loaded image. Bytes outside them are free.
    for (const OwnedRegion& r : OwnedRegions()) {
        std::vector<int> differing;
        for (const ByteRange& range : r.owned)
            for (int b = range.begin; b < range.end; ++b)
                if (g_curPresetImage[r.offset + b] != varied[r.offset + b])
                    differing.push_back(b);
        EXPECT_TRUE(differing.empty()) << r.what << " block at " << r.offset << " differs first at byte "
                                       << (differing.empty() ? -1 : differing.front());
    }
    // Music names lie outside the owned ranges: the write puts "Music 1" for input 0, and so on,
    // not the loaded "Other".
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        const std::string own = "Music " + std::to_string(k + 1);
        EXPECT_EQ(FixedToCString(g_curPresetImage + MusicOffset(k) + MUS_NAME, 8), own)
            << "a music input keeps its own name";
    }
    // Every output byte from the file-lock item to the block's end keeps FILL, so the lock markers
    // and lock text are never written.
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        for (int b = OUT_FILE_LOCK; b < OUTPUT_SIZE; ++b)
            EXPECT_EQ(g_curPresetImage[OutputOffset(k) + b], FILL) << "output " << k << " byte " << b;
    // The preset name keeps FILL too, since the channels' write does not touch it.
    for (int b = 0; b < PRESET_NAME_SIZE; ++b)
        EXPECT_EQ(g_curPresetImage[b], FILL) << "the preset name is not the channels'";
}

// An input's channel index picks its block of the image; an index past the
// inputs of its kind is held at the last, so packing never writes into
// another channel's block or past the image.
TEST_F(PresetDataSet, AnInputIndexPastItsBlocksPacksIntoItsOwnRegionOnly)
{
    // Each case gives an index past the channel's kind, the index it must be held to, and that
    // channel's block, which is the only place packing may write.
    const struct {
        const char* what;
        int index;
        int held;
        int blockOffset, blockSize;
        std::function<void(CKTV_Data&, int)> setIndex;
        std::function<int(CKTV_Data&)> getIndex;
        std::function<void(CKTV_Data&)> pack;
    } cases[] = {
        {"music", 7, MUSIC_COUNT - 1, MusicOffset(MUSIC_COUNT - 1), MUSIC_SIZE,
         [](CKTV_Data& d, int i) { d.GetMusic(1).SetChannelIndex(i); },
         [](CKTV_Data& d) { return d.GetMusic(1).GetChannelIndex(); },
         [](CKTV_Data& d) { d.GetMusic(1).WriteAllToImage(); }},
        {"microphone", 5, 0, MIC_OFFSET, MIC_SIZE, [](CKTV_Data& d, int i) { d.GetMic(0).SetChannelIndex(i); },
         [](CKTV_Data& d) { return d.GetMic(0).GetChannelIndex(); },
         [](CKTV_Data& d) { d.GetMic(0).WriteAllToImage(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set per case, so an index set in one case cannot carry into the next.
        CKTV_Data set;
        c.setIndex(set, c.index);
        // Music index 7 is held to MUSIC_COUNT - 1, and microphone index 5 is held to 0.
        EXPECT_EQ(c.getIndex(set), c.held);
        constexpr uint8_t FILL = 0xEE;
        std::memset(g_curPresetImage, FILL, IMAGE_SIZE);
        c.pack(set);
        // Only bytes outside the held block are checked. Inside it, the packed values may be
        // anything.
        for (int b = 0; b < IMAGE_SIZE; ++b) {
            if (b < c.blockOffset || b >= c.blockOffset + c.blockSize) {
                ASSERT_EQ(g_curPresetImage[b], FILL) << "byte " << b << " outside the block";
            }
        }
    }
}

// The effect is taken in modes 0 and 6 but not in 3 or LOAD_FROM_FILE. A balance of 42 set
// beforehand shows whether the load replaced it.
TEST_F(PresetDataSet, LoadFromImageTakesTheEffectOnlyForTheCurrentDataAndPresetSix)
{
    const Image varied = VariedImage();
    const struct {
        int mode;
        bool effectTaken;
    } cases[] = {{LOAD_FROM_FILE, false}, {0, true}, {3, false}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CKTV_Data set;
        set.GetEffect().SetBalance(42);
        set.LoadFromImage(varied.data(), c.mode);
        EXPECT_EQ(set.GetEffect().GetName(), c.effectTaken ? "Hall" : "Effect");
        EXPECT_EQ(set.GetEffect().GetBalance(), c.effectTaken ? varied[EFFECT_OFFSET + EFF_BALANCE] : 42);
        // VariedImage gives output 5 a delay of 40 * 5 = 200, loaded whatever the mode.
        EXPECT_EQ(set.GetOut(5).GetDelay(), 200) << "the channels load whatever the mode";
        EXPECT_EQ(set.GetMic(0).GetName(), "Vox");
    }
}

TEST_F(PresetDataSet, OneCurveRectangleReachesTheMusicInputsAndTheOutputs)
{
    CKTV_Data data;
    const PlotRect plot = {40, 10, 640, 250};
    data.SetCurveRect(plot);
    // The last plot point's x is PLOT_LEFT plus the highest table frequency mapped over the
    // rectangle's width. Each music input and output must reach exactly that.
    const int lastX = PLOT_LEFT + FreqToX(g_freqTable[FREQ_POINTS - 1], plot.Width());
    for (int k = 0; k < MUSIC_COUNT; ++k)
        EXPECT_EQ(data.GetMusic(k).GetCurve()[FREQ_POINTS - 1].x, lastX) << "music " << k;
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_EQ(data.GetOut(k).GetCurve()[FREQ_POINTS - 1].x, lastX) << "output " << k;
    // The microphone curve keeps x = 0 at its last point, because the rectangle is not passed to
    // it.
    EXPECT_EQ(data.GetMic(0).GetCurve()[FREQ_POINTS - 1].x, 0);
}

// A channel's whole block goes out under the preset byte it is given, from
// what the channel just packed into the current image.
TEST_F(PresetDataSet, WholeBlockFramesCarryTheirPresetAndThePackedBlock)
{
    CKTV_Data data;
    struct Case {
        const char* what;
        std::function<FrameRequest(int)> send;
        int blockType;
        int channel;
        int offset;
        int size;
    };
    // Channel indexes are 0-based: the case labelled output 5 is GetOut(4), and music 2 is
    // GetMusic(1).
    const Case cases[] = {
        {"output 5", [&](int p) { return data.GetOut(4).WriteAllToBlockFrame(p); }, BLOCK_OUTPUT, 4,
         OutputOffset(4), OUTPUT_SIZE},
        {"music 2", [&](int p) { return data.GetMusic(1).WriteAllToBlockFrame(p); }, BLOCK_MUSIC_IN, 1,
         MusicOffset(1), MUSIC_SIZE},
        {"microphone", [&](int p) { return data.GetMic(0).WriteAllToBlockFrame(p); }, BLOCK_MIC_IN, 0, MIC_OFFSET,
         MIC_SIZE},
    };
    for (const Case& c : cases) {
        for (int preset : {0, 3, 6}) {
            SCOPED_TRACE(std::string(c.what) + " preset " + std::to_string(preset));
            // The block is filled with 0xEE before the send. A payload beginning with 20 therefore
            // proves the frame holds bytes freshly packed from the new set's band 0.
            std::memset(g_curPresetImage + c.offset, 0xEE, c.size);
            const FrameRequest request = c.send(preset);
            EXPECT_EQ(request, FrameRequest::BlockWrite(c.blockType, c.channel, preset));
            const Frame f = Build(request);
            ASSERT_FALSE(f.bytes.empty());
            // Offset 6 carries the preset number that was passed in, the same for 0, 3 and 6.
            EXPECT_EQ(f.bytes[FRAME_PRESET], preset);
            EXPECT_EQ(f.Block(), c.blockType);
            EXPECT_EQ(f.Channel(), c.channel);
            EXPECT_EQ(f.U16(0), 20);   // band 0, packed at its 20 Hz
        }
    }
    // The output leaves item 36 (its lock markers) as the image holds it.
    EXPECT_EQ(g_curPresetImage[OutputOffset(4) + OUT_FILE_LOCK], 0xEE);
}

TEST_F(PresetDataSet, CrossoversCopyIntoTheOutputMapTable)
{
    // Output k gets crossover seed 7k. The same item is rebuilt afterwards to compare against
    // g_xoverTable row k.
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t item[ITEM_SIZE];
        PutCrossover(item, 7 * k);
        data->GetOut(k).SetCrossover(item);
    }
    data->CopyCrossoversToTable();
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t item[ITEM_SIZE];
        PutCrossover(item, 7 * k);
        EXPECT_EQ(0, std::memcmp(g_xoverTable[k], item, ITEM_SIZE)) << "output " << k;
    }
}

// --- The pending-change scan -----------------------------------------------------------

TEST_F(PresetDataSet, ScanServesEveryGroupInTheFixedOrderAcrossAllChannels)
{
    // The image name already equals the last name, so the scan does not rename. The stored preset
    // number 3 makes the scan clear it and send SYS_CUR_PRESET as 0.
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    g_curPresetNo = 3;
    WriteU16LE(g_sysMaster, 41);
    g_sysInput[0] = 3;
    // The lock marker is placed in the image. Because output 4 gets a new name, item 36 goes out
    // carrying this marker.
    g_curPresetImage[OutputOffset(4) + OUT_LOCK_MARKER] = LOCK_MARK;

    // Edits made in an order unlike the scan's.
    CKTV_Data& d = *data;
    d.GetOut(11).GetBand(30)->SetGainIndex(250);
    d.GetOut(4).GetBand(7)->SetBandwidthIndex(90);
    d.GetOut(4).SetMixInLevel(3, 37);
    d.GetOut(4).SetLimThreshold(333);
    d.GetOut(4).SetMixInLevel(12, 55);
    d.GetOut(4).GetHpf()->SetSlope(5, 1);
    d.GetOut(4).SetDelay(96);
    d.GetOut(4).SetName("Sub");
    d.GetOut(0).GetBand(3)->SetGainIndex(150);
    d.GetMusic(2).GetBand(5)->SetGainIndex(300);
    d.GetMusic(2).SetNoiseGate(60);
    d.GetMusic(2).SetPolarity(1);
    d.GetMusic(0).SetOn(0);
    // These reach the device only inside whole blocks.
    d.GetMusic(1).GetHpf()->SetFreq(25, 1);
    d.GetMusic(3).SetGroupLevel(123);
    d.GetMusic(3).SetName("Aux");
    d.GetMic(0).SetVolume(321);
    d.GetEffect().SetBalance(99);
    // These three requests make up the system group, which the scan serves before any channel.
    g_bPresetNamePending = PresetNameRequest::AsCurrentData;
    g_statusFlags[SF_SEND_INPUT] = 1;
    g_statusFlags[SF_SEND_MASTER] = 1;

    struct Expected {
        int block;
        int channel;   // sub-type for system frames
        int item;
        int offset;    // of the checked value in the payload
        int width;
        int value;
    };
    // Expected order: the system frames first, then music inputs and then outputs in ascending
    // channel order. Within a channel the order is fixed (for output 4: 36, 31, 32, 34, 35, 33,
    // then the band), whatever order the edits came in. A band's gain word is its index plus 400,
    // so 300 goes out as 700. Mix input 12 sits at offset 3 of item 34, and input 3 at offset 2 of
    // item 33.
    const Expected expected[] = {
        {BLOCK_SYSTEM, SYS_SYSTEM_DATA, 0, 0, 2, 41},
        {BLOCK_SYSTEM, SYS_SOURCE_SET, 0, 0, 1, 3},
        {BLOCK_SYSTEM, SYS_PRESET_NAME, 0, 0, 1, 'C'},
        {BLOCK_SYSTEM, SYS_CUR_PRESET, 0, 0, 1, 0},   // no stored preset any more
        {BLOCK_MUSIC_IN, 0, 31, 3, 1, 0},        // on
        {BLOCK_MUSIC_IN, 2, 31, 1, 1, 1},        // polarity
        {BLOCK_MUSIC_IN, 2, 33, 0, 1, 60},       // noise gate
        {BLOCK_MUSIC_IN, 2, 5, 2, 2, 700},       // band gain word
        {BLOCK_OUTPUT, 0, 3, 2, 2, 550},
        {BLOCK_OUTPUT, 4, 36, 1, 1, LOCK_MARK},  // the lock item as the image holds it
        {BLOCK_OUTPUT, 4, 31, 4, 2, 96},         // delay
        {BLOCK_OUTPUT, 4, 32, 3, 1, 5},          // high-pass slope
        {BLOCK_OUTPUT, 4, 34, 3, 1, 55},         // input 12
        {BLOCK_OUTPUT, 4, 35, 0, 2, 333},        // threshold
        {BLOCK_OUTPUT, 4, 33, 2, 1, 37},         // input 3
        {BLOCK_OUTPUT, 4, 7, 4, 2, 90},          // bandwidth index
        {BLOCK_OUTPUT, 11, 30, 2, 2, 650},
    };

    const std::vector<Frame> frames = Drain(d);
    ASSERT_EQ(frames.size(), std::size(expected));
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Cmd(), CMD_WRITE);
        // Every scan frame writes to the current data, so the preset byte is 0.
        EXPECT_EQ(f.bytes[FRAME_PRESET], 0);
        EXPECT_EQ(f.Block(), e.block);
        EXPECT_EQ(f.Channel(), e.channel);
        EXPECT_EQ(f.Item(), e.item);
        EXPECT_EQ(f.Link(), 0);
        EXPECT_EQ(e.width == 2 ? f.U16(e.offset) : f.Payload()[e.offset], e.value);
    }
    // Sending a change while preset 3 was stored turns it into the current data (number 0) and
    // sets g_bChangeSent.
    EXPECT_EQ(g_curPresetNo, 0);
    EXPECT_EQ(g_bChangeSent, 1);
    EXPECT_EQ(g_curPresetImage[OutputOffset(4) + OUT_LOCK_MARKER], LOCK_MARK) << "no name is packed into item 36";
}

TEST_F(PresetDataSet, FirstChangeAfterALoadRenamesThePresetCustom)
{
    // The view records what the scan posts. TearDown clears the pointer before view goes out of
    // scope.
    RecordingView view;
    g_pNotifyView = &view;
    // "Preset A" differs from the last name, so the first sent change renames the preset "Custom".
    SetImageName("Preset A");
    data->GetOut(2).SetGain(500);
    data->GetOut(5).SetGain(700);

    // The change itself goes out first; the rename follows it.
    const Frame first = Next(*data);
    EXPECT_EQ(std::make_tuple(first.Block(), first.Channel(), first.Item()), std::make_tuple(BLOCK_OUTPUT, 2, 31));
    EXPECT_EQ(g_bChangeSent, 1);

    // The name goes out before any further group: once renamed in the image,
    // then once more for the name the view last wrote.
    for (int n = 0; n < 2; ++n) {
        // Two name frames, both "Custom". The first comes from renaming the image, the second from
        // the name request the view last wrote.
        const Frame name = Next(*data);
        EXPECT_EQ(std::make_tuple(name.Block(), name.Channel()), std::make_tuple(BLOCK_SYSTEM, SYS_PRESET_NAME));
        EXPECT_EQ(FixedToCString(name.Payload(), PRESET_NAME_SIZE), "Custom");
        if (n == 0) {
            // During the first name frame the set still reports the name the scan read before
            // renaming.
            EXPECT_EQ(data->GetPresetName(), "Preset A") << "the name as the scan found it";
        }
    }
    EXPECT_EQ(g_strLastPresetName, "Custom");
    EXPECT_EQ(FixedToCString(g_curPresetImage, PRESET_NAME_SIZE), "Custom");

    const Frame second = Next(*data);
    EXPECT_EQ(std::make_tuple(second.Block(), second.Channel(), second.Item()), std::make_tuple(BLOCK_OUTPUT, 5, 31));
    EXPECT_TRUE(Next(*data).IsStatusRead());
    const auto sent = std::make_tuple(WM_PRESETNAME_SENT, intptr_t{0}, intptr_t{0});
    // Two WM_PRESETNAME_SENT posts with zero parameters, one for each name frame.
    EXPECT_EQ(view.Posted(), (std::vector{sent, sent}));
    EXPECT_EQ(g_bChangeSent, 1) << "the flag stays until a load or bulk transfer";
}

TEST_F(PresetDataSet, ChangedStoredPresetBecomesCurrentDataWithoutWaitingForTheView)
{
    // No view to answer: the scan must still move on.
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    g_curPresetNo = 2;
    g_bChangeSent = 1;
    data->GetOut(1).SetOn(0);

    // g_bChangeSent is already 1, so the name and preset number go out before the pending change
    // and g_curPresetNo is cleared. No view is needed to answer first.
    const Frame name = Next(*data);
    EXPECT_EQ(std::make_tuple(name.Block(), name.Channel()), std::make_tuple(BLOCK_SYSTEM, SYS_PRESET_NAME));
    EXPECT_EQ(g_curPresetNo, 0);
    const Frame number = Next(*data);
    EXPECT_EQ(std::make_tuple(number.Block(), number.Channel(), number.Payload()[0]),
              std::make_tuple(BLOCK_SYSTEM, SYS_CUR_PRESET, uint8_t{0}));
    const Frame basic = Next(*data);
    EXPECT_EQ(std::make_tuple(basic.Block(), basic.Channel(), basic.Item()), std::make_tuple(BLOCK_OUTPUT, 1, 31));
    EXPECT_TRUE(Next(*data).IsStatusRead());
}

TEST_F(PresetDataSet, GainAndEqModeEditsReachEveryOutputOfTheLinkGroup)
{
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    // Outputs 2, 6 and 9 share group 2. Output 3 keeps the group the constructor gave it and so is
    // outside the edit.
    g_linkGroup[2] = g_linkGroup[6] = g_linkGroup[9] = 2;

    const struct {
        const char* what;
        std::function<void(CKTV_OutData&)> edit;
        int offset;
        int width;
        int value;
    } cases[] = {
        {"gain", [](CKTV_OutData& o) { o.SetGain(450); }, 2, 2, 450},
        {"eq mode", [](CKTV_OutData& o) { o.SetEqMode(1); }, 6, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(data->GetOut(6));
        const std::vector<Frame> frames = Drain(*data);
        // An edit to output 6 sends its basic item (31) to all three group members, in ascending
        // order.
        ASSERT_EQ(frames.size(), 3u);
        const int outputs[] = {2, 6, 9};
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(std::make_tuple(frames[i].Block(), frames[i].Channel(), frames[i].Item()),
                      std::make_tuple(BLOCK_OUTPUT, outputs[i], 31));
            const Frame& f = frames[i];
            // The gain is the word at payload offset 2; the EQ mode is the byte at offset 6.
            EXPECT_EQ(c.width == 2 ? f.U16(c.offset) : f.Payload()[c.offset], c.value);
        }
    }
    EXPECT_EQ(data->GetOut(3).GetGain(), GAIN_STEP_0DB) << "outputs of other groups keep theirs";
}

// A walk moves one octave per frame toward the target and then sends the target twice. Going from
// 20 up to 3400 doubles to 2560; the next doubling would pass 3400, so 3400 goes out, then 3400
// once more. Going down halves with integer division, so 625 becomes 312.
TEST_F(PresetDataSet, LargeFrequencyChangesTravelAnOctavePerFrameAndEndTwice)
{
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    const struct {
        const char* what;
        std::function<CFilter&(CKTV_Data&)> filter;
        int block;
        int channel;
        int item;
        int offset;
        int from;
        int to;
        std::vector<int> sent;
    } cases[] = {
        {"output high-pass up", [](CKTV_Data& d) -> CFilter& { return *d.GetOut(5).GetHpf(); }, BLOCK_OUTPUT, 5,
         32, XO_HP_FREQ, 20, 3400, {40, 80, 160, 320, 640, 1280, 2560, 3400, 3400}},
        {"output low-pass down", [](CKTV_Data& d) -> CFilter& { return *d.GetOut(3).GetLpf(); }, BLOCK_OUTPUT, 3,
         32, XO_LP_FREQ, 20000, 300, {10000, 5000, 2500, 1250, 625, 312, 300, 300}},
        {"output band down", [](CKTV_Data& d) -> CFilter& { return *d.GetOut(8).GetBand(30); }, BLOCK_OUTPUT, 8,
         30, BAND_FREQ, 20000, 100, {10000, 5000, 2500, 1250, 625, 312, 156, 100, 100}},
        {"music band up", [](CKTV_Data& d) -> CFilter& { return *d.GetMusic(1).GetBand(10); }, BLOCK_MUSIC_IN, 1,
         10, BAND_FREQ, 100, 1000, {200, 400, 800, 1000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFilter& f = c.filter(*data);
        // Flag 0 sets the starting frequency without a pending send; flag 1 starts the walk from
        // it.
        f.SetFreq(c.from, 0);
        f.SetFreq(c.to, 1);
        std::vector<int> sent;
        for (const Frame& frame : Drain(*data)) {
            EXPECT_EQ(std::make_tuple(frame.Block(), frame.Channel(), frame.Item()),
                      std::make_tuple(c.block, c.channel, c.item));
            sent.push_back(frame.U16(c.offset));
        }
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(PresetDataSet, SetAllPendingClearsEveryGroupAndRequestsOnlyTheMasterBlock)
{
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    // Run with a master request and then without one, each time on top of fresh edits.
    for (int requestMaster : {1, 0}) {
        SCOPED_TRACE(requestMaster);
        data->GetOut(3).SetName("Mid");
        data->GetOut(3).SetPolarity(1);
        data->GetOut(7).GetBand(2)->SetGainIndex(10);
        data->GetMusic(1).SetNoiseGate(11);
        data->GetMic(0).SetLevel(4);
        data->GetEffect().SetTime(5);
        // A raised input request is cleared too. Only the master block, and only when asked for,
        // goes out before the status read.
        g_statusFlags[SF_SEND_INPUT] = 1;

        data->SetAllPending(requestMaster);
        if (requestMaster) {
            const Frame master = Next(*data);
            EXPECT_EQ(std::make_tuple(master.Block(), master.Channel()), std::make_tuple(BLOCK_SYSTEM, SYS_SYSTEM_DATA));
        }
        EXPECT_TRUE(Next(*data).IsStatusRead());
        EXPECT_EQ(data->GetOut(3).GetNamePending(), 0);
        EXPECT_EQ(data->GetMic(0).GetBasicPending(), 0);
        EXPECT_EQ(data->GetEffect().GetGroupBPending(), 0);
    }
}

TEST_F(PresetDataSet, SetAllPendingEndsEveryWalkingBandAtItsSetFrequencyWithoutAFrame)
{
    struct Walk {
        const char* name;
        CFilter& filter;
    };
    // The preset already carries the name a sent change gives it.
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    const Walk walks[] = {
        {"output band", *data->GetOut(4).GetBand(6)},
        {"output low-pass", *data->GetOut(9).GetLpf()},
        {"music band", *data->GetMusic(2).GetBand(12)},
        {"microphone band", *data->GetMic(0).GetBand(3)},
        {"effect filter", data->GetEffect().GetFilter(1)},
    };
    for (const Walk& w : walks) {
        w.filter.SetFreq(1000, 0);
        // 1000 Hz to 16000 Hz is four doublings, so each walk needs several frames to finish.
        w.filter.SetFreq(16000, 1);   // four octaves: a walk of several frames
        ASSERT_EQ(w.filter.GetPending(), 1) << w.name;
    }
    // One step has gone out, so at least one walk is partway through when the pending state is
    // cleared.
    const Frame firstStep = Next(*data);
    ASSERT_FALSE(firstStep.IsStatusRead());

    data->SetAllPending(0);   // what every close of the link does

    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        // Each walk ends at its set frequency of 16000 with nothing pending, and the clear builds
        // no frame.
        EXPECT_EQ(w.filter.GetPending(), 0);
        EXPECT_EQ(w.filter.GetSentFreq(), 16000);
    }
    EXPECT_TRUE(Next(*data).IsStatusRead()) << "nothing of the old link is left to send";
}

// --- Archive --------------------------------------------------------------------------

// Values of their own in every kind of channel.
void Vary(CKTV_Data& d, int seed)
{
    // Values are offset by the seed and the channel. Vary(d, 1) gives output 7 a gain of 300 + 1 +
    // 7 = 308, music 2 the name "In 3", the microphone a volume of 322 and the effect a balance of
    // 78.
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        d.GetOut(k).SetGain(static_cast<int16_t>(300 + seed + k));
        d.GetOut(k).SetDelay(static_cast<int16_t>(2 * (seed + k)));
        d.GetOut(k).GetBand(k)->SetGainIndex(100 + seed + k);
    }
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        d.GetMusic(k).SetGain(500 + seed + k);
        d.GetMusic(k).SetNoiseGate(30 + seed + k);
        d.GetMusic(k).SetName("In " + std::to_string(seed + k));
    }
    d.GetMic(0).SetVolume(321 + seed);
    d.GetMic(0).SetName("Vox" + std::to_string(seed));
    d.GetEffect().SetBalance(77 + seed);
    d.GetEffect().GetFilter(1).SetGainIndex(222 + seed);
}

TEST_F(PresetDataSet, ArchiveRoundTripRestoresEveryChannelButNotThePresetName)
{
    Vary(*data, 1);
    SetImageName("Preset A");
    g_bChangeSent = 1;
    // One scan step reads the image name into the set, so the test can show that the archive
    // leaves it out.
    Next(*data);   // the scan reads the name
    ASSERT_EQ(data->GetPresetName(), "Preset A");
    // The set's stored bytes, compared against a reload and against its own re-store.
    const std::vector<uint8_t> bytes = Stored(*data);

    CKTV_Data loaded;
    CArchive in(bytes);
    ASSERT_TRUE(loaded.Serialize(in));
    // The load consumes exactly the stored bytes and no more.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Stored(loaded), bytes);
    EXPECT_EQ(loaded.GetOut(7).GetGain(), 308);
    EXPECT_EQ(loaded.GetMusic(2).GetName(), "In 3");
    EXPECT_EQ(loaded.GetMic(0).GetVolume(), 322);
    EXPECT_EQ(loaded.GetEffect().GetBalance(), 78);
    // The preset name is not restored: the loaded set reports an empty name.
    EXPECT_EQ(loaded.GetPresetName(), "");
}

TEST_F(PresetDataSet, TruncatedArchiveLeavesTheSetAsItWas)
{
    // The source comes from another set with seed 9, so any value that a partial load took would
    // show in the comparison.
    std::vector<uint8_t> source;
    {
        CKTV_Data other;
        Vary(other, 9);
        source = Stored(other);
    }
    Vary(*data, 2);
    const std::vector<uint8_t> before = Stored(*data);
    const size_t n = source.size();
    // Each cut, from 0 up to n - 1, is short of the whole archive. Every one must fail and leave
    // the stored bytes exactly as before, so a load applies nothing unless it completes.
    for (size_t cut : {size_t{0}, size_t{10}, n / 10, n / 4, n / 2, 3 * n / 4, n - 1}) {
        SCOPED_TRACE(cut);
        CArchive in(std::vector<uint8_t>(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(data->Serialize(in));
        EXPECT_EQ(Stored(*data), before);
    }
    // The uncut archive loads and reproduces the source byte for byte.
    CArchive whole(source);
    EXPECT_TRUE(data->Serialize(whole));
    EXPECT_EQ(Stored(*data), source);
}

// --- Threads ----------------------------------------------------------------------------

// Edits made under the command lock on one thread while another drains the
// scan as the worker does: every group's last value reaches a frame, and no
// frame shows half of an edit.
TEST_F(PresetDataSet, EditsDuringTheScanAllReachTheDeviceWhole)
{
    SetImageName("Custom");
    g_strLastPresetName = "Custom";
    constexpr int ROUNDS = 150;
    constexpr int BAND = 20;
    // Gains fall in 1..1200. The delay is tied to the gain, so a frame holding one round's gain
    // and another round's delay shows as torn. Round 149 on output 0 gives a gain of 1937 % 1200 +
    // 1 = 738 and a delay of 1476.
    auto gainOf = [](int round, int ch) { return 1 + (round * 13 + ch * 101) % 1200; };
    auto delayOf = [](int gain) { return 2 * (gain % 960); };   // tied to the gain: a torn pair shows
    auto levelOf = [](int round, int ch) { return (round * 7 + ch) % 101; };
    auto freqOf = [](int round, int ch) { return 20 + (round * 397 + ch * 31) % 19980; };

    std::atomic<bool> editsDone{false};
    std::thread editor([&] {
        for (int round = 0; round < ROUNDS; ++round) {
            for (int k = 0; k < OUTPUT_COUNT; ++k) {
                // One lock per channel per round, so each channel's whole edit is atomic with
                // respect to a scan step.
                CommandLock lock(g_csCommand);
                CKTV_OutData& o = data->GetOut(k);
                const int gain = gainOf(round, k);
                o.SetGain(static_cast<int16_t>(gain));
                o.SetDelay(static_cast<int16_t>(delayOf(gain)));
                // Every input of the row gets the same level, so a row whose bytes differ was
                // packed partway through an edit.
                for (int input = 1; input <= MIX_ROW_SIZE; ++input)
                    o.SetMixInLevel(input, static_cast<uint8_t>(levelOf(round, k)));
                // Flag 1 starts a walk, which must end at the round's frequency.
                o.GetBand(BAND)->SetFreq(freqOf(round, k), 1);
            }
            for (int k = 0; k < MUSIC_COUNT; ++k) {
                CommandLock lock(g_csCommand);
                CMusic_InData& m = data->GetMusic(k);
                const int gain = gainOf(round, 50 + k);
                m.SetGain(gain);
                m.SetDelay(delayOf(gain));
                m.GetBand(BAND)->SetFreq(freqOf(round, 50 + k), 1);
            }
        }
        editsDone = true;
    });

    std::map<std::tuple<int, int, int>, std::vector<uint8_t>> last;   // (block, channel, item) -> payload
    int torn = 0;
    for (;;) {
        // editsDone is read before the step. A status read after the edits had finished therefore
        // means nothing was pending, and the loop may end without missing a late edit.
        const bool finished = editsDone.load();
        const Frame f = Next(*data);
        if (f.IsStatusRead()) {
            if (finished)
                break;
            continue;
        }
        EXPECT_EQ(f.Cmd(), CMD_WRITE);
        if (f.bytes.empty())
            continue;
        const int item = f.Item();
        // The output basic item holds the gain at payload offset 2 and the delay at 4. The music
        // basic item holds the delay at 4 and the gain at 6.
        if (f.Block() == BLOCK_OUTPUT && item == OUT_ITEM_BASIC)
            torn += f.U16(4) != delayOf(f.U16(2));
        if (f.Block() == BLOCK_MUSIC_IN && item == 31)
            torn += f.U16(4) != delayOf(f.U16(6));
        if (f.Block() == BLOCK_OUTPUT && item == OUT_ITEM_MIX_1_8)
            torn += std::count(f.Payload(), f.Payload() + MIX_ROW_SIZE, f.Payload()[0]) != MIX_ROW_SIZE;
        // Keeps the last payload seen for each (block, channel, item), ITEM_SIZE bytes of it.
        last[{f.Block(), f.Channel(), item}].assign(f.Payload(), f.Payload() + ITEM_SIZE);
    }
    editor.join();
    EXPECT_EQ(torn, 0);

    const int lastRound = ROUNDS - 1;
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        SCOPED_TRACE(k);
        const std::vector<uint8_t>& basic = last[{BLOCK_OUTPUT, k, OUT_ITEM_BASIC}];
        const std::vector<uint8_t>& row = last[{BLOCK_OUTPUT, k, OUT_ITEM_MIX_1_8}];
        const std::vector<uint8_t>& band = last[{BLOCK_OUTPUT, k, BAND}];
        // A missing key leaves an empty vector, so a size of 8 shows the item was sent at least
        // once.
        ASSERT_EQ(basic.size(), 8u);
        ASSERT_EQ(band.size(), 8u);
        EXPECT_EQ(ReadU16LE(basic.data() + 2), gainOf(lastRound, k));
        EXPECT_EQ(ReadU16LE(basic.data() + 4), delayOf(gainOf(lastRound, k)));
        // An equal level changes nothing: the row may have gone out for an
        // earlier round, but then with this value.
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(row[0], levelOf(lastRound, k));
        // The band's walk ends at its set frequency, so the last band frame holds the final
        // round's value.
        EXPECT_EQ(ReadU16LE(band.data() + BAND_FREQ), freqOf(lastRound, k));
    }
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        SCOPED_TRACE(k);
        const std::vector<uint8_t>& basic = last[{BLOCK_MUSIC_IN, k, 31}];
        const std::vector<uint8_t>& band = last[{BLOCK_MUSIC_IN, k, BAND}];
        ASSERT_EQ(basic.size(), 8u);
        ASSERT_EQ(band.size(), 8u);
        EXPECT_EQ(ReadU16LE(basic.data() + 6), gainOf(lastRound, 50 + k));
        EXPECT_EQ(ReadU16LE(band.data() + BAND_FREQ), freqOf(lastRound, 50 + k));
    }
}

// --- The device's system data ------------------------------------------------------

void SetDevicePositions(const std::array<int, MAP_OUTPUTS>& positions)
{
    // The positions the device reports, one byte per map output.
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        g_sysOutputMap[k] = static_cast<uint8_t>(positions[k]);
}

TEST_F(PresetDataSet, AReceivedOutputMapReachesTheOutputsAndTheInputSideAndEndsTheMapLock)
{
    struct Case {
        const char* what;
        int half;
        std::array<uint8_t, 2> input;   // g_sysInput bytes 0 (source) and 1 (mode)
        uint8_t variant;
        std::array<int, MAP_OUTPUTS> positions;   // of the outputs afterwards
        PositionFrames corrected;
        std::optional<int> sourceType;
        int curInput;
        int inputMode;
        int variantAfter;
    };
    // Before each: outputs 9..12 at 22, 23, 0, 24; the device sends 1, 7, 1
    // for outputs 1..3 and 7, 23, 0, 0 for 9..12.
    const Case cases[] = {
        {"first half", 0, {3, 1}, 255, {1, 7, 0, 0, 0, 0, 0, 0, 22, 23, 0, 24}, {true, false}, 3, 3, 1,
         ROUTE_DEFAULT_VARIANT},
        {"both halves", 1, {2, 0}, 4, {1, 7, 0, 0, 0, 0, 0, 0, 0, 23, 0, 0}, {true, true}, 2, 2, 0, 4},
        {"unknown source type and mode", 1, {9, 5}, 6, {1, 7, 0, 0, 0, 0, 0, 0, 0, 23, 0, 0}, {true, true},
         std::nullopt, 1, 2, ROUTE_DEFAULT_VARIANT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_curInput = 1;
        g_inputMode = 2;
        const int earlier[4] = {22, 23, 0, 24};
        // Outputs 9..12 (indexes 8..11) start at 22, 23, 0 and 24, so the test can see whether the
        // second half was applied.
        for (int k = 8; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = static_cast<uint8_t>(earlier[k - 8]);
        SetDevicePositions({1, 7, 1, 0, 0, 0, 0, 0, 7, 23, 0, 0});
        g_sysInput[0] = c.input[0];
        g_sysInput[1] = c.input[1];
        g_sysMisc[SYS_MISC_ROUTE_VARIANT] = c.variant;
        g_sysMaster[SYS_MASTER_MUTE_ALL] = 1;
        // Mute-all and the map lock are set before each receipt. Every case expects both to be
        // cleared.
        g_outputMapLocked = 1;

        // Half 0 applies outputs 1..8 only; half 1 applies all 12. The device repeats position 1
        // for outputs 1 and 3, so output 3 is set to 0 and the first half is marked corrected. In
        // both halves, output 9 repeats output 2's 7 and is likewise set to 0.
        const OutputMapReceipt receipt = data->ApplyReceivedOutputMap(c.half);

        EXPECT_EQ(receipt.corrected, c.corrected);
        EXPECT_EQ(receipt.sourceType, c.sourceType);
        for (int k = 0; k < MAP_OUTPUTS; ++k) {
            EXPECT_EQ(MapPosition(k), c.positions[k]) << "output " << k + 1;
            EXPECT_EQ(data->GetOut(k).GetOutputMapPosition(), c.positions[k]) << "output " << k + 1;
        }
        EXPECT_EQ(g_curInput, c.curInput);
        EXPECT_EQ(g_inputMode, c.inputMode);
        EXPECT_EQ(g_inputRouteTables.m_nVariant, c.variantAfter);
        EXPECT_EQ(g_sysMaster[SYS_MASTER_MUTE_ALL], 0);
        EXPECT_EQ(g_outputMapLocked, 0);
        // A received position marks nothing to send back.
        EXPECT_EQ(data->GetOut(0).GetBasicPending(), 0) << "a received position is nothing to send";
    }
}

TEST_F(PresetDataSet, AStatusReportAppliesOnlyWhatItCarries)
{
    struct Case {
        const char* what;
        int source;
        int byteCount;
        std::array<uint8_t, 8> input;   // g_sysInput afterwards
        int masterEnable;
        bool sourceChanged;
        bool levelsChanged;
    };
    // Before each report: source 1, mode 0, levels 60, master enable 0. The
    // report: the given source, levels 20..25, master enable 1.
    const Case cases[] = {
        {"whole report", 3, DEVICE_STATUS_COUNT, {3, 0, 20, 21, 22, 23, 24, 25}, 1, true, true},
        {"the same source", 1, DEVICE_STATUS_COUNT, {1, 0, 20, 21, 22, 23, 24, 25}, 1, false, true},
        {"no master enable in it", 3, 14, {3, 0, 60, 60, 60, 60, 60, 60}, 0, true, false},
        {"unknown source type", 9, DEVICE_STATUS_COUNT, {1, 0, 20, 21, 22, 23, 24, 25}, 1, false, true},
        {"empty", 3, 0, {1, 0, 60, 60, 60, 60, 60, 60}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t before[8] = {1, 0, 60, 60, 60, 60, 60, 60};
        std::memcpy(g_sysInput, before, sizeof before);
        g_sysMaster[SYS_MASTER_ENABLE] = 0;
        // Report layout used here: the source at byte 0, levels 20..25 at bytes 2..7, and master
        // enable at byte 14.
        g_deviceStatus[0] = c.source;
        for (int i = 2; i <= 7; ++i)
            g_deviceStatus[i] = 18 + i;
        g_deviceStatus[14] = 1;

        // The byte count limits what is applied. With 14 bytes, the source is taken but the levels
        // and master enable stay as they were. An unknown source 9 is skipped while the levels
        // still apply. With 0 bytes, nothing changes.
        const InputStatusReceipt receipt = data->ApplyInputStatus(c.byteCount);

        EXPECT_TRUE(std::equal(c.input.begin(), c.input.end(), g_sysInput));
        EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], c.masterEnable);
        EXPECT_EQ(receipt.sourceChanged, c.sourceChanged);
        EXPECT_EQ(receipt.levelsChanged, c.levelsChanged);
        // The receipt's type always equals the source byte left in g_sysInput.
        EXPECT_EQ(receipt.sourceType, g_sysInput[0]);
    }
}

TEST_F(PresetDataSet, AChosenSourceIsStoredAndEndsMuteAll)
{
    struct Case {
        int type;
        int muteAll;
        bool answer;
        int stored;
    };
    // Types 2 and 3 are stored. The answer is true only for type 3, which was chosen while
    // mute-all was on. Types 6 and -1 leave source 1 and mute-all as they were.
    const Case cases[] = {{2, 0, false, 2}, {3, 1, true, 3}, {6, 1, false, 1}, {-1, 0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_sysInput[0] = 1;
        g_sysMaster[SYS_MASTER_MUTE_ALL] = static_cast<uint8_t>(c.muteAll);
        EXPECT_EQ(data->StoreInputSource(c.type), c.answer);
        EXPECT_EQ(g_sysInput[0], c.stored);
        EXPECT_EQ(g_sysMaster[SYS_MASTER_MUTE_ALL], IsSourceType(c.type) ? 0 : c.muteAll);
    }
}

// --- Preset name ------------------------------------------------------------------------

TEST_F(PresetDataSet, ATypedPresetNameKeepsItsSingleByteCharactersOrIsRefused)
{
    struct Case {
        const char* typed;
        const char* stored;   // null: refused, the old name stays
    };
    // Characters of more than one byte are dropped, leaving "Bass  Mix" with two spaces. A name
    // left empty, whether typed empty or emptied by dropping, becomes "Custom". The too-long name
    // is refused with a prompt.
    const Case cases[] = {
        {"Bass 低音 Mix", "Bass  Mix"},
        {"低音", "Custom"},
        {"", "Custom"},
        {"A name far too long", nullptr},
    };
    // Records each prompt text the set raises, so a refusal can be checked by its message.
    modeltest::PromptRecorder prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.texts.clear();
        SetImageName("Old");
        g_strLastPresetName = "Old";
        // The request is cleared before each case, so AsCurrentData afterwards can only come from
        // an accepted name.
        g_bPresetNamePending = PresetNameRequest::None;
        EXPECT_EQ(data->SetPresetName(c.typed), c.stored != nullptr);
        EXPECT_EQ(data->CurrentPresetName(), c.stored ? c.stored : "Old");
        EXPECT_EQ(g_strLastPresetName, c.stored ? c.stored : "Old");
        EXPECT_EQ(g_bPresetNamePending, c.stored ? PresetNameRequest::AsCurrentData : PresetNameRequest::None);
        EXPECT_EQ(prompts.texts, c.stored ? std::vector<std::string>{} : std::vector<std::string>{"Char len error!"});
    }
}

TEST_F(PresetDataSet, AfterTheViewShowedTheRenameTheNameGoesOutOnceMoreAsTheCurrentData)
{
    g_curPresetNo = 3;
    // With preset 3 stored, the next step sends the name, clears both the preset number and the
    // request, then sends SYS_CUR_PRESET, and only then the status read.
    data->RepeatPresetNameAsCurrent();
    EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::AsCurrentData);
    EXPECT_EQ(data->SendNextChange(), FrameRequest::SystemWrite(SYS_PRESET_NAME));
    EXPECT_EQ(g_curPresetNo, 0);
    EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::None);
    EXPECT_EQ(data->SendNextChange(), FrameRequest::SystemWrite(SYS_CUR_PRESET));
    EXPECT_EQ(data->SendNextChange(), FrameRequest::Status());
}

} // namespace
