/*
 * Checks the functions that build device frames from the current preset image, the stored presets,
 * the effect-mode records and the system buffers. Each test compares the bytes against
 * ExpectedFrame, which assembles the frame independently. Tests also check that out-of-range
 * block, channel, item, preset or sub-type values return null. They check that g_pLastBuiltFrame
 * follows the newest frame built and drops to null only when that frame dies, and that builders
 * touch the lock text and the change-sent mark only as shown. The fixture fills every store with
 * its own byte pattern, so a slice taken from the wrong store or offset shows up as a mismatch.
 */
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "Prompt.h"
#include "SendDataQueue.h"
#include "TestReset.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Slice(const uint8_t* p, int n) { return Bytes(p, p + n); }

// Only the first GetLength() bytes count, so comparisons see exactly what would be sent.
Bytes FrameBytes(const CSendData& f) { return Slice(f.GetBuffer(), f.GetLength()); }

// The frame as the device expects it, assembled here without the builders'
// code: header, payload, XOR of command byte .. last payload byte, 0xAA.
Bytes ExpectedFrame(uint8_t command, int preset, int blockType, int channel, int item, int link, const Bytes& payload)
{
    // The fixed lead-in 0x82 0x82 0x82 0xEE comes first, then the address bytes. The payload
    // length follows low byte first, so a 300-byte payload gives 0x2C, 0x01.
    const uint8_t header[14] = {0x82, 0x82, 0x82, 0xEE, command, 0x01,
                                static_cast<uint8_t>(preset), static_cast<uint8_t>(blockType),
                                static_cast<uint8_t>(channel), static_cast<uint8_t>(item),
                                static_cast<uint8_t>(link), 0x00,
                                static_cast<uint8_t>(payload.size() & 0xFF), static_cast<uint8_t>(payload.size() >> 8)};
    // 14 header bytes, the payload, then checksum and end byte: 8 payload bytes give 24, 300 give
    // 316, an empty payload gives 16.
    Bytes f(sizeof header + payload.size() + 2);
    std::copy(std::begin(header), std::end(header), f.begin());
    std::copy(payload.begin(), payload.end(), f.begin() + sizeof header);
    uint8_t sum = 0;
    // Runs from index 4 (the command byte) through size-3 (the last payload byte), so the lead-in
    // and the two trailing bytes stay out of the sum.
    for (size_t i = 4; i < f.size() - 2; ++i)
        sum ^= f[i];
    f[f.size() - 2] = sum;
    f[f.size() - 1] = 0xAA;
    return f;
}

// Bytes that differ at every offset a builder could confuse with another.
void FillPattern(uint8_t* p, size_t n, uint32_t seed)
{
    // Multiplies position plus seed and keeps the top byte, so neighbouring bytes and stores
    // filled with different seeds rarely agree.
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(((i + seed) * 2654435761u) >> 24);
}

// Payload of every read request and of system writes with nothing to send.
const Bytes kZeros8(8, 0);

// Stored presets are numbered from 1 and are 5000 bytes apart, so preset 3 starts at byte 10000.
uint8_t* StoredImage(int preset) { return g_presetStore + (preset - 1) * 5000; }
// Effect-mode records are numbered from 21, are 168 bytes apart, and have their block data 16
// bytes in; record 40 gives 19 * 168 + 16 = 3208.
uint8_t* EffectRecordRegion(int number) { return g_effectModeStore + (number - 21) * 168 + 16; }

class FrameBuilderTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // Seeds 1, 2 and 3 keep the current image, stored presets and effect records from sharing
        // bytes at equal offsets.
        FillPattern(g_curPresetImage, sizeof g_curPresetImage, 1);
        FillPattern(g_presetStore, sizeof g_presetStore, 2);
        FillPattern(g_effectModeStore, sizeof g_effectModeStore, 3);
        // Each output starts in its own group, so only the pair set below shares a link group.
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            g_linkGroup[k] = k;
        g_linkGroup[9] = g_linkGroup[4];   // outputs 5 and 10 edited together
    }

};

TEST_F(FrameBuilderTest, StatusPollIsTheKnownReadRequest)
{
    // Command 0xA2 with block 9, channel 3, item 0 and eight zero bytes; the checksum is
    // 0xA2^0x01^0x09^0x03^0x08 = 0xA1.
    const Bytes expected = {0x82, 0x82, 0x82, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00,
                            0, 0, 0, 0, 0, 0, 0, 0, 0xA1, 0xAA};
    const auto f = BuildItemFrame(BLOCK_STATUS_POLL, 4, 31);   // channel and item play no part
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FrameBytes(*f), expected);
    // Every successful build records its frame here, which the later tests rely on.
    EXPECT_EQ(g_pLastBuiltFrame, f.get());
    // A builder sets nothing but the bytes.
    EXPECT_EQ(f->GetRetryCount(), 0);
    EXPECT_EQ(f->GetProgress(), 0);
    EXPECT_EQ(f->GetFirmwareCode(), 0);
    EXPECT_FALSE(f->GetBulkMark());
    EXPECT_FALSE(f->IsLongWait());
    EXPECT_TRUE(linktest::NextChunkStartsTheFrame(*f)) << "the send cursor at the start";
}

TEST_F(FrameBuilderTest, ItemFramesCarryTheItemBytesAndTheLinkFlagOfTheItem)
{
    struct Case {
        int blockType, channel, item;
        int blockOffset;   // in the image
        int link;
    };
    // Block data sits in the image at 184 (type 1), 32 (type 2), 296 + 288 per channel (type 3)
    // and 1448 + 296 per channel (type 4), with 8 bytes per item. Output 5, item 30 thus starts at
    // 1448 + 1184 + 240. Items 31 and 34 to 36 stay unflagged even for a linked output.
    const Case cases[] = {
        {4, 4, 0, 1448 + 296 * 4, 1},   // output 5 is linked to output 10
        {4, 4, 30, 1448 + 296 * 4, 1},
        {4, 4, 31, 1448 + 296 * 4, 0},  // basic settings never carry the flag
        {4, 4, 32, 1448 + 296 * 4, 1},
        {4, 4, 33, 1448 + 296 * 4, 1},
        {4, 4, 34, 1448 + 296 * 4, 0},
        {4, 4, 35, 1448 + 296 * 4, 0},
        {4, 4, 36, 1448 + 296 * 4, 0},
        {4, 9, 15, 1448 + 296 * 9, 1},
        {4, 0, 0, 1448, 0},             // output 1 is alone in its group
        {4, 0, 33, 1448, 0},
        {4, 11, 36, 1448 + 296 * 11, 0},
        {1, 0, 0, 184, 0},
        {1, 0, 13, 184, 0},
        {2, 0, 0, 32, 0},
        {2, 0, 18, 32, 0},
        {3, 0, 0, 296, 0},
        {3, 3, 35, 296 + 288 * 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "block " << c.blockType << " channel " << c.channel << " item " << c.item);
        const auto f = BuildItemFrame(c.blockType, c.channel, c.item);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FrameBytes(*f), ExpectedFrame(0xA1, 0, c.blockType, c.channel, c.item, c.link,
                                                Slice(g_curPresetImage + c.blockOffset + 8 * c.item, 8)));
        // 14 header bytes + 8 item bytes + 2 trailing bytes.
        EXPECT_EQ(f->GetLength(), 24);
        EXPECT_EQ(g_pLastBuiltFrame, f.get());
    }
}

TEST_F(FrameBuilderTest, ItemFramesOutsideAnyBlockAreRefused)
{
    struct Case {
        int blockType, channel, item;
    };
    // Valid ranges are outputs 0..11 with items 0..36, type 3 channels 0..3 with items 0..35, and
    // types 1 and 2 only on channel 0 with items 0..13 and 0..18.
    const Case cases[] = {
        {0, 0, 0}, {5, 0, 0}, {9, 3, 0},        // no such block type
        {4, 12, 0}, {4, -1, 0}, {3, 4, 0}, {1, 1, 0}, {2, 1, 0},
        {4, 0, 37}, {4, 0, -1}, {3, 0, 36}, {1, 0, 14}, {2, 0, 19},
    };
    // A frame built first lets each refused call show that it leaves g_pLastBuiltFrame on the
    // earlier frame.
    const auto previous = BuildItemFrame(4, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "block " << c.blockType << " channel " << c.channel << " item " << c.item);
        EXPECT_EQ(BuildItemFrame(c.blockType, c.channel, c.item), nullptr);
        EXPECT_EQ(g_pLastBuiltFrame, previous.get());
    }
}

TEST_F(FrameBuilderTest, PayloadFramesFillTheLargestFrameAndRefuseMore)
{
    Bytes payload(300);
    FillPattern(payload.data(), payload.size(), 4);
    // Sub-type '7' goes in the channel byte of block 9; 300 bytes is the most accepted, giving 14
    // + 300 + 2 = 316.
    const auto largest = BuildSystemPayloadFrame('7', payload.data(), 300);
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->GetLength(), 316);
    EXPECT_EQ(FrameBytes(*largest), ExpectedFrame(0xA1, 0, 9, '7', 0, 0, payload));
    EXPECT_EQ(BuildSystemPayloadFrame('7', payload.data(), 301), nullptr);
    EXPECT_EQ(g_pLastBuiltFrame, largest.get());

    // A null pointer with length zero is accepted and yields a 16-byte frame with zero length
    // bytes.
    const auto empty = BuildSystemPayloadFrame(0xFF, nullptr, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(FrameBytes(*empty), ExpectedFrame(0xA1, 0, 9, 0xFF, 0, 0, {}));
}

TEST_F(FrameBuilderTest, LastBuiltFrameIsClearedOnlyWhenThatFrameIsDeleted)
{
    auto older = BuildItemFrame(4, 0, 0);
    auto newest = BuildItemFrame(4, 1, 0);
    // Destroying a frame other than the newest must leave the pointer on the newest.
    older.reset();
    EXPECT_EQ(g_pLastBuiltFrame, newest.get());   // an older frame leaves it alone
    newest.reset();
    EXPECT_EQ(g_pLastBuiltFrame, nullptr);

    // The same when the command queue deletes the frame it owns.
    CSendDataQueue queue;
    // The queue owns the frame; the pointer going back to null after RemoveHead shows the removal
    // destroyed it.
    queue.Add(BuildBlockFrame(0, BLOCK_OUTPUT, 2, true, false));
    ASSERT_EQ(g_pLastBuiltFrame, queue.GetHead());
    queue.RemoveHead();
    EXPECT_EQ(g_pLastBuiltFrame, nullptr);
}

TEST_F(FrameBuilderTest, WholeBlockFramesCarryTheBlockOfTheChosenSource)
{
    struct Case {
        int preset, blockType, channel;
        bool fromCurrent, fromStored;
        const uint8_t* source;
        int frameSize;
        int link;
    };
    // Frame size is block size + 16: 128, 112, 304 and 312 for types 1 to 4. Preset 0 with
    // fromCurrent reads the current image, presets 1..6 read a stored image, and 21..40 read an
    // effect record. The link flag follows g_linkGroup even for a stored preset, as output 10 of
    // preset 3 shows.
    const Case cases[] = {
        {0, 1, 0, true, false, g_curPresetImage + 184, 128, 0},
        {0, 2, 0, true, false, g_curPresetImage + 32, 112, 0},
        {0, 3, 2, true, false, g_curPresetImage + 296 + 288 * 2, 304, 0},
        {0, 4, 4, true, false, g_curPresetImage + 1448 + 296 * 4, 312, 1},
        {0, 4, 5, true, false, g_curPresetImage + 1448 + 296 * 5, 312, 0},
        {3, 4, 9, false, true, StoredImage(3) + 1448 + 296 * 9, 312, 1},
        {6, 3, 3, false, true, StoredImage(6) + 296 + 288 * 3, 304, 0},
        {1, 4, 0, false, true, StoredImage(1) + 1448, 312, 0},
        {4, 2, 0, false, true, StoredImage(4) + 32, 112, 0},
        {2, 1, 0, false, false, StoredImage(2) + 184, 128, 0},   // neither flag: still the stored preset
        {21, 2, 0, false, false, EffectRecordRegion(21), 112, 0},
        {40, 2, 0, false, false, EffectRecordRegion(40), 112, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset << " block " << c.blockType << " channel "
                                          << c.channel);
        const auto f = BuildBlockFrame(c.preset, c.blockType, c.channel, c.fromCurrent, c.fromStored);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetLength(), c.frameSize);
        EXPECT_EQ(FrameBytes(*f),
                  ExpectedFrame(0xA1, c.preset, c.blockType, c.channel, 0, c.link, Slice(c.source, c.frameSize - 16)));
        EXPECT_EQ(g_pLastBuiltFrame, f.get());
    }
}

TEST_F(FrameBuilderTest, WholeBlockFramesOfNoKnownSourceAreRefused)
{
    struct Case {
        int preset, blockType, channel;
        bool fromCurrent, fromStored;
    };
    // Presets outside 1..6 fail even with fromCurrent; effect records need preset 21..40 and
    // fromStored false; blocks 9 and 7 have no block frame.
    const Case cases[] = {
        {7, 4, 0, false, true}, {-1, 4, 0, false, true}, {7, 4, 0, true, false}, {-1, 3, 0, true, false},
        {20, 2, 0, false, false}, {41, 2, 0, false, false}, {0, 2, 0, false, false},   // effect-mode records 21..40
        {21, 2, 0, false, true},
        {0, 9, 0, true, false}, {0, 7, 0, true, false}, {0, 4, 12, true, false}, {0, 3, 4, true, false},
        {0, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset << " block " << c.blockType << " channel "
                                          << c.channel);
        EXPECT_EQ(BuildBlockFrame(c.preset, c.blockType, c.channel, c.fromCurrent, c.fromStored), nullptr);
    }
}

TEST_F(FrameBuilderTest, OutputOneFromTheCurrentImageCarriesTheLockStateWithoutChangingTheImage)
{
    // Bytes 288..295 of the output 1 block hold "abcdefgh", so the cases can tell patched bytes
    // from copied ones.
    uint8_t* name = g_curPresetImage + 1448 + 288;
    std::memcpy(name, "abcdefgh", 8);
    struct Case {
        int locked, unlocked;
        std::string password;
        uint8_t fileLock;
        std::string lockText;   // payload bytes 290..295
    };
    // While locked, byte 288 becomes '!' whatever the unlocked flag says. The password, in GBK, is
    // padded with zeros or cut to six bytes. Unlocked alone writes ' '; neither flag keeps 'a'.
    // Bytes 290..295 keep "cdefgh" unless locked.
    const Case cases[] = {
        {1, 0, "pw1234", '!', "pw1234"},
        {1, 1, "pw1234", '!', "pw1234"},
        {1, 0, "ab", '!', std::string("ab\0\0\0\0", 6)},
        {1, 0, "", '!', std::string(6, '\0')},
        {1, 0, "secret99", '!', "secret"},                             // cut, not refused
        {1, 0, "密码锁定", '!', Utf8ToGbk("密码锁定").substr(0, 6)},   // GBK bytes, cut at six
        {0, 1, "pw1234", ' ', "cdefgh"},
        {0, 0, "pw1234", 'a', "cdefgh"},
    };
    // The counter shows that building the frame never shows a prompt, even with the password cut.
    int prompts = 0;
    InstallPrompt([&prompts](const std::string&, int, int) {
        ++prompts;
        return IDOK;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "locked " << c.locked << " unlocked " << c.unlocked << " password "
                                          << c.password);
        g_bDataLocked = c.locked;
        g_bDataUnlocked = c.unlocked;
        g_strLockPassword = c.password;
        // The snapshot shows the lock bytes are written into the frame only, not into
        // g_curPresetImage.
        const Bytes imageBefore = Slice(g_curPresetImage, IMAGE_SIZE);

        const auto f = BuildBlockFrame(0, 4, 0, true, false);
        ASSERT_NE(f, nullptr);
        Bytes block = Slice(g_curPresetImage + 1448, 296);
        block[288] = c.fileLock;
        std::memcpy(block.data() + 290, c.lockText.data(), 6);
        EXPECT_EQ(FrameBytes(*f), ExpectedFrame(0xA1, 0, 4, 0, 0, 0, block));
        EXPECT_EQ(Slice(g_curPresetImage, IMAGE_SIZE), imageBefore);
    }
    EXPECT_EQ(prompts, 0);
}

TEST_F(FrameBuilderTest, LockStateLeavesOtherOutputsAndStoredBlocksAsTheyAre)
{
    g_bDataLocked = 1;
    g_strLockPassword = "pw1234";
    struct Case {
        int preset, channel;
        bool fromCurrent;
        const uint8_t* source;
    };
    const Case cases[] = {
        {0, 1, true, g_curPresetImage + 1448 + 296},
        {0, 11, true, g_curPresetImage + 1448 + 296 * 11},
        {1, 0, false, StoredImage(1) + 1448},
        {6, 0, false, StoredImage(6) + 1448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset << " channel " << c.channel);
        const auto f = BuildBlockFrame(c.preset, 4, c.channel, c.fromCurrent, !c.fromCurrent);
        ASSERT_NE(f, nullptr);
        // The payload starts right after the 14-byte header, so it must equal the source block
        // byte for byte.
        EXPECT_EQ(Slice(f->GetBuffer() + 14, 296), Slice(c.source, 296));
    }
}

TEST_F(FrameBuilderTest, OnlyMusicAndOutputBlocksFromTheCurrentImageMarkAChangeSent)
{
    struct Case {
        int preset, blockType, channel;
        bool fromCurrent, fromStored;
        int changeSent;
    };
    // Only block types 3 and 4 built from the current image set the mark; stored presets, effect
    // records and types 1 and 2 do not.
    const Case cases[] = {
        {0, 1, 0, true, false, 0}, {0, 2, 0, true, false, 0},  {0, 3, 1, true, false, 1},
        {0, 4, 7, true, false, 1}, {2, 3, 1, false, true, 0},  {2, 4, 7, false, true, 0},
        {5, 4, 0, false, false, 0}, {22, 2, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset << " block " << c.blockType);
        // Cleared before each build so a mark left by an earlier case cannot pass the check.
        g_bChangeSent = 0;
        ASSERT_NE(BuildBlockFrame(c.preset, c.blockType, c.channel, c.fromCurrent, c.fromStored), nullptr);
        EXPECT_EQ(g_bChangeSent.load(), c.changeSent);
    }
    g_bChangeSent = 0;
    ASSERT_NE(BuildItemFrame(4, 0, 0), nullptr);
    EXPECT_EQ(g_bChangeSent.load(), 0) << "item frames leave the mark alone";
}

TEST_F(FrameBuilderTest, BlockReadsAskForTheCurrentDataOnlyWhenAStoredPresetGoesToTheCurrentImage)
{
    struct Case {
        int preset, blockType, channel;
        bool toCurrent, whole;
        int item;
    };
    // The item byte is 0x77 except when a nonzero preset is read into the current image, where it
    // is 0. The whole flag changes no byte in these cases, and the link byte is always 0.
    const Case cases[] = {
        {0, 4, 3, true, true, 0x77},   {0, 4, 3, true, false, 0x77}, {3, 4, 3, true, true, 0},
        {3, 4, 3, true, false, 0},     {3, 1, 0, false, true, 0x77}, {6, 3, 2, false, false, 0x77},
        {0, 2, 0, false, true, 0x77},  {1, 4, 11, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset << " block " << c.blockType << " to current "
                                          << c.toCurrent << " whole " << c.whole);
        const auto f = BuildBlockReadFrame(c.preset, c.blockType, c.channel, c.toCurrent, c.whole);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FrameBytes(*f), ExpectedFrame(0xA2, c.preset, c.blockType, c.channel, c.item, 0, kZeros8));
    }
    // Refused: presets 7 and -1, block types 5 and 9, and output channel 12.
    EXPECT_EQ(BuildBlockReadFrame(7, 4, 0, false, true), nullptr);
    EXPECT_EQ(BuildBlockReadFrame(-1, 4, 0, false, true), nullptr);
    EXPECT_EQ(BuildBlockReadFrame(0, 5, 0, true, true), nullptr);
    EXPECT_EQ(BuildBlockReadFrame(0, 4, 12, true, true), nullptr);
    EXPECT_EQ(BuildBlockReadFrame(0, 9, 0, true, true), nullptr);
}

TEST_F(FrameBuilderTest, SystemReadsAreZeroPayloadRequestsOfTheSubType)
{
    struct Case {
        int subType, preset;
    };
    // The sub-type goes in the channel byte of block 9. Sub-types 3, 4 and 0xCC can be read here
    // though they have no write frame.
    const Case cases[] = {{0, 0}, {0, 4}, {52, 0}, {2, 0}, {5, 0}, {6, 0}, {7, 0}, {4, 0}, {3, 0}, {64, 0}, {0xCC, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sub-type " << c.subType << " preset " << c.preset);
        const auto f = BuildSystemReadFrame(c.subType, c.preset);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FrameBytes(*f), ExpectedFrame(0xA2, c.preset, 9, c.subType, 0, 0, kZeros8));
    }
    // Sub-types 1 and 8 and preset 7 are refused.
    EXPECT_EQ(BuildSystemReadFrame(1, 0), nullptr);
    EXPECT_EQ(BuildSystemReadFrame(8, 0), nullptr);
    EXPECT_EQ(BuildSystemReadFrame(0, 7), nullptr);
}

TEST_F(FrameBuilderTest, SystemWritesCarryTheirSystemBytes)
{
    std::memcpy(g_curPresetImage, "ABCDEFGHIJKLMNOP", 16);   // sixteen characters, no terminator
    std::memcpy(StoredImage(2), "Stage two\0\0\0\0\0\0Z", 16);
    FillPattern(g_sysInput, sizeof g_sysInput, 10);
    FillPattern(g_sysMaster, sizeof g_sysMaster, 11);
    FillPattern(g_sysOutputMap, sizeof g_sysOutputMap, 12);
    FillPattern(g_sysBlock64, sizeof g_sysBlock64, 13);
    // Sub-type 52 sends this number as its one payload byte, giving a 17-byte frame.
    g_curPresetNo = 4;

    struct Case {
        int subType, preset;
        Bytes payload;
        int frameSize;
    };
    // Name frames carry 16 bytes whose last is always zero: 'P' and the stored 'Z' are both
    // dropped. Sub-types 6 and 7 send the two 8-byte halves of g_sysOutputMap, 64 sends 98 bytes,
    // and 65 and 96 send eight zeros. Sub-type 5 ignores the preset for its payload but still
    // writes it into the header.
    const Case cases[] = {
        {0, 0, Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 0}, 32},
        {0, 2, Bytes{'S', 't', 'a', 'g', 'e', ' ', 't', 'w', 'o', 0, 0, 0, 0, 0, 0, 0}, 32},
        {2, 0, Slice(g_sysInput, 8), 24},
        {5, 0, Slice(g_sysMaster, 8), 24},
        {5, 3, Slice(g_sysMaster, 8), 24},
        {6, 0, Slice(g_sysOutputMap, 8), 24},
        {7, 0, Slice(g_sysOutputMap + 8, 8), 24},
        {52, 0, Bytes{4}, 17},
        {64, 0, Slice(g_sysBlock64, 98), 114},
        {65, 0, kZeros8, 24},
        {96, 0, kZeros8, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sub-type " << c.subType << " preset " << c.preset);
        const auto f = BuildSystemFrame(c.subType, c.preset);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetLength(), c.frameSize);
        EXPECT_EQ(FrameBytes(*f), ExpectedFrame(0xA1, c.preset, 9, c.subType, 0, 0, c.payload));
        EXPECT_EQ(g_pLastBuiltFrame, f.get());
    }
    EXPECT_EQ(g_curPresetImage[15], 'P') << "the name frame leaves the image alone";
}

TEST_F(FrameBuilderTest, SystemWritesWithoutAPayloadAreRefused)
{
    struct Case {
        int subType, preset;
    };
    // Sub-types 3, 4 and 0xCC can be read but not written; name frames need preset 0..6.
    const Case cases[] = {{3, 0}, {4, 0}, {0xCC, 0}, {1, 0}, {8, 0}, {2, 7}, {0, -1}, {0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sub-type " << c.subType << " preset " << c.preset);
        EXPECT_EQ(BuildSystemFrame(c.subType, c.preset), nullptr);
    }
}

TEST_F(FrameBuilderTest, ChecksumCoversTheCommandByteToTheLastPayloadByte)
{
    const auto f = BuildBlockFrame(0, 4, 4, true, false);
    ASSERT_NE(f, nullptr);
    Bytes bytes = FrameBytes(*f);
    const int n = static_cast<int>(bytes.size());
    uint8_t sum = 0;
    // Sums from the command byte at index 4 through n-3, the same span as ExpectedFrame.
    for (int i = 4; i <= n - 3; ++i)
        sum ^= bytes[i];
    EXPECT_EQ(bytes[n - 2], sum);
    EXPECT_EQ(FrameChecksum(bytes.data(), n), sum);

    struct Case {
        int index;
        bool covered;
    };
    // Flipping one byte with 0x5A must change the checksum exactly where the byte is covered:
    // indices 4..n-3, but not the lead-in or the trailing pair.
    const Case cases[] = {{0, false}, {3, false}, {4, true}, {13, true}, {14, true}, {n - 3, true}, {n - 2, false},
                          {n - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Bytes changed = bytes;
        changed[c.index] ^= 0x5A;
        EXPECT_EQ(FrameChecksum(changed.data(), n) != sum, c.covered);
    }
}

} // namespace

// Runs without the fixture, so ResetToStartUp sets the globals; each request kind must give the
// bytes of the direct builder call it stands for.
TEST(RequestedFrame, EachRequestKindBuildsItsFrame)
{
    ResetToStartUp();
    const struct {
        FrameRequest request;
        std::unique_ptr<CSendData> expected;
    } cases[] = {
        {FrameRequest::ItemWrite(BLOCK_OUTPUT, 2, 31), BuildItemFrame(BLOCK_OUTPUT, 2, 31)},
        {FrameRequest::BlockWrite(BLOCK_MIC_IN, 0), BuildBlockFrame(0, BLOCK_MIC_IN, 0, true, false)},
        {FrameRequest::SystemWrite(SYS_SYSTEM_DATA), BuildSystemFrame(SYS_SYSTEM_DATA, 0)},
        {FrameRequest::Status(), BuildItemFrame(BLOCK_STATUS_POLL, 0, 0)},
    };
    for (const auto& c : cases) {
        const auto frame = BuildRequestedFrame(c.request);
        ASSERT_TRUE(frame);
        const std::vector<uint8_t> got(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
        const std::vector<uint8_t> want(c.expected->GetBuffer(), c.expected->GetBuffer() + c.expected->GetLength());
        EXPECT_EQ(got, want);
    }
}
