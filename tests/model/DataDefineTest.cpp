/*
 * Checks the preset image and model globals that the StartUpTest setup leaves behind. It covers
 * neutral EQ bands in every output, microphone, music and effect block, the mix rows tied to each
 * output's speaker position, the system bytes and output map, blank stored preset names, and the
 * factory output records. ExpectNeutralBands walks band slots spaced ITEM_SIZE apart. InputsAtFull
 * lists the 1-based inputs whose mix byte is 100 and fails on any other non-zero mix byte. The
 * last tests call SetDefaultMixRow directly and show that ClearProgramState returns each listed
 * global to its load-time value.
 */
#include "ByteOrder.h"
#include "DataDefine.h"
#include "KTV_OutData.h"
#include "OutputMap.h"
#include "SpeakerGroups.h"
#include "TestReset.h"
#include "TextFields.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Adds nothing to StartUpTest; each test only reads the state that fixture's setup leaves.
class StartupImage : public StartUpTest {};

// Output k is 0-based, as every loop here passes 0..OUTPUT_COUNT-1.
const uint8_t* OutputBlock(int k) { return g_curPresetImage + OutputOffset(k); }

// A neutral slot has frequency word 1000, gain word 600, width word 0, and zero slope and type
// bytes. Only the first count slots are checked, so later slots of a block are not constrained
// here.
void ExpectNeutralBands(const uint8_t* block, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint8_t* slot = block + ITEM_SIZE * i;
        // Tags a failure with the slot index, since the outer test loops over many blocks.
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadU16LE(slot + BAND_FREQ), 1000);
        EXPECT_EQ(ReadU16LE(slot + BAND_GAIN), 600);
        EXPECT_EQ(ReadU16LE(slot + BAND_WIDTH), 0);
        EXPECT_EQ(slot[BAND_SLOPE], 0);
        EXPECT_EQ(slot[BAND_TYPE], 0);
    }
}

// Returns the matching inputs in ascending order. For example, mix bytes of 100 at inputs 1 and 11
// with zeros elsewhere give {1, 11}, and a stray 7 anywhere adds a failure.
std::vector<int> InputsAtFull(const uint8_t* block)
{
    std::vector<int> inputs;
    for (int k = 0; k < MIX_INPUT_COUNT; ++k) {
        if (block[OUT_MIX_1_8 + k] == 100)
            inputs.push_back(k + 1);
        else
            EXPECT_EQ(block[OUT_MIX_1_8 + k], 0) << "input " << k + 1;
    }
    return inputs;
}

} // namespace

TEST_F(StartupImage, OutputBlocksHoldNeutralBandsAndTheirPositionsMixRow)
{
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        SCOPED_TRACE(k);
        ExpectNeutralBands(OutputBlock(k), OUTPUT_BAND_COUNT);
        // Every byte in the inclusive range OUT_ON..OUT_POSITION must be zero in the running
        // image, unlike the factory records checked later.
        for (int b = OUT_ON; b <= OUT_POSITION; ++b)
            EXPECT_EQ(OutputBlock(k)[b], 0) << "byte " << b;
        for (int b : {OUT_RESERVED_286, OUT_LINK_GROUP, OUT_FILE_LOCK, OUT_LOCK_MARKER})
            EXPECT_EQ(OutputBlock(k)[b], 0) << "byte " << b;
    }
    // Outputs 1 to 4 each take one of inputs 1 to 4 plus the odd or even half of inputs 11 to 16.
    // Outputs 9 and 10 repeat the front pair, and the rest mix nothing.
    const std::vector<int> frontLeft{1, 11, 13, 15};
    const std::vector<int> frontRight{2, 12, 14, 16};
    const std::vector<int> rearLeft{3, 11, 13, 15};
    const std::vector<int> rearRight{4, 12, 14, 16};
    const std::vector<int> none;
    const std::vector<std::vector<int>> expected{frontLeft, frontRight, rearLeft, rearRight, none, none,
                                                 none, none, frontLeft, frontRight, none, none};
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_EQ(InputsAtFull(OutputBlock(k)), expected[k]) << "output " << k + 1;
}

TEST_F(StartupImage, PositionsStandInTheMapAndTheSystemBytes)
{
    // Each non-zero position here goes with the non-empty mix row the previous test expects for
    // the same output, and position 0 goes with an empty row.
    const uint8_t positions[OUTPUT_COUNT] = {6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0};
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        // The same position must show in three places: the map query, the system output map, and
        // the saved copy, where positions follow MAP_POSITIONS state bytes.
        EXPECT_EQ(MapPosition(k), positions[k]);
        EXPECT_EQ(g_sysOutputMap[k], positions[k]);
        EXPECT_EQ(g_outputMapSaved[MAP_POSITIONS + k], positions[k]);
    }
    // The copy is taken before the states are recomputed: every state reads free.
    for (int i = 0; i < MAP_POSITIONS; ++i)
        EXPECT_EQ(g_outputMapSaved[i], STATE_FREE) << "state " << i;
}

TEST_F(StartupImage, InputsMicrophoneAndEffectStartNeutral)
{
    // Music inputs also need EQ mode 1 and a zero reserved byte. The microphone and effect blocks
    // are checked only for neutral bands, the effect over EFFECT_BAND_SLOTS slots.
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        const uint8_t* b = g_curPresetImage + MusicOffset(k);
        ExpectNeutralBands(b, MUSIC_BAND_COUNT);
        EXPECT_EQ(b[MUS_EQ_MODE], 1);
        EXPECT_EQ(b[MUS_RESERVED_248], 0);
    }
    ExpectNeutralBands(g_curPresetImage + MIC_OFFSET, MIC_BAND_COUNT);
    ExpectNeutralBands(g_curPresetImage + EFFECT_OFFSET, EFFECT_BAND_SLOTS);
}

TEST_F(StartupImage, StoredPresetNamesAreBlankAndTheCurrentNameIsUntouched)
{
    // Presets are numbered from 1. Each stored name is 15 spaces and a zero byte, which
    // FixedToCString turns into an empty string, so the padding spaces are dropped.
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        const uint8_t* name = PresetImage(p);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 15), std::string(15, ' '));
        EXPECT_EQ(name[15], 0);
        EXPECT_EQ(FixedToCString(name, PRESET_NAME_SIZE), "");
    }
    // The name at the front of the current image stays all zero and does not get the space-filled
    // pattern of the stored names.
    const uint8_t zeros[PRESET_NAME_SIZE] = {};
    EXPECT_EQ(std::memcmp(g_curPresetImage, zeros, PRESET_NAME_SIZE), 0);
    // Numbers on either side of the stored range give nullptr instead of an address.
    EXPECT_EQ(PresetImage(7), nullptr);
    EXPECT_EQ(PresetImage(-1), nullptr);
}

TEST_F(StartupImage, SystemBytesAndSharedStateTakeTheirDefaults)
{
    // Only the first 8, 8 and 6 bytes of the input, master and misc arrays are compared.
    const std::vector<uint8_t> input(g_sysInput, g_sysInput + 8);
    const std::vector<uint8_t> master(g_sysMaster, g_sysMaster + 8);
    const std::vector<uint8_t> misc(g_sysMisc, g_sysMisc + 6);
    EXPECT_EQ(input, (std::vector<uint8_t>{1, 0, 60, 60, 60, 60, 60, 60}));
    EXPECT_EQ(master, (std::vector<uint8_t>{60, 0, 0, 55, 0, 0, 1, 0}));   // gate 55, master on
    EXPECT_EQ(misc, (std::vector<uint8_t>{0, 3, 255, 0, 0, 2}));
    EXPECT_EQ(g_sysOutputMap[15], 0);
    const std::vector<int> readOrder(g_sysReadOrder, g_sysReadOrder + SYS_READ_ORDER_COUNT);
    EXPECT_EQ(readOrder, (std::vector<int>{0, 52, 2, 5, 6, 7, 4}));
    EXPECT_EQ(g_curPage, 1);
    EXPECT_EQ(g_curOutput, 0);
    // Starts at -1, while ClearProgramState sets it to 0 (see the last test).
    EXPECT_EQ(g_channelSelection.selection, -1);
}

TEST_F(StartupImage, DefaultOutputRecordsHoldTheFactoryValues)
{
    // Records 9 to 12 repeat the positions of records 1 to 4, unlike the running image, where
    // outputs 9 and 10 have positions of their own.
    const uint8_t positions[OUTPUT_COUNT] = {1, 5, 7, 11, 15, 18, 21, 24, 1, 5, 7, 11};
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        SCOPED_TRACE(k);
        const uint8_t* r = g_defaultOutputRecords[k];
        // Factory bands take their frequency from g_isoBandFreq slot by slot and have width 52, so
        // they differ from the image's neutral bands in frequency and width.
        for (int i = 0; i < OUTPUT_BAND_COUNT; ++i) {
            const uint8_t* slot = r + ITEM_SIZE * i;
            EXPECT_EQ(ReadU16LE(slot + BAND_FREQ), g_isoBandFreq[i]);
            EXPECT_EQ(ReadU16LE(slot + BAND_GAIN), 600);
            EXPECT_EQ(ReadU16LE(slot + BAND_WIDTH), 52);
            EXPECT_EQ(ReadU16LE(slot + BAND_SLOPE), 0);
        }
        EXPECT_EQ(r[OUT_ON], 1);
        EXPECT_EQ(r[OUT_POLARITY], 0);
        EXPECT_EQ(ReadU16LE(r + OUT_GAIN), 600);
        EXPECT_EQ(ReadU16LE(r + OUT_DELAY), 0);
        EXPECT_EQ(r[OUT_EQ_MODE], 0);
        EXPECT_EQ(r[OUT_POSITION], positions[k]);
        const std::vector<uint8_t> xover(r + OUT_XOVER, r + OUT_XOVER + 8);
        EXPECT_EQ(xover, (std::vector<uint8_t>{20, 0, 1, 6, 0x20, 0x4E, 1, 6}));
        // Even-indexed records put the odd inputs at 100, and odd-indexed records the even ones.
        // For example, record 0 has inputs 1, 3, 5 and so on at 100, and record 1 has inputs 2, 4,
        // 6 and so on.
        for (int input = 1; input <= MIX_INPUT_COUNT; ++input) {
            const bool odd = input % 2 == 1;
            const bool oddRecord = k % 2 == 0;
            EXPECT_EQ(r[OUT_MIX_1_8 + input - 1], odd == oddRecord ? 100 : 0) << "input " << input;
        }
        EXPECT_EQ(ReadU16LE(r + OUT_LIM_THRESHOLD), 420);
        EXPECT_EQ(ReadU16LE(r + OUT_LIM_ATTACK), 20);
        EXPECT_EQ(ReadU16LE(r + OUT_LIM_RELEASE), 20);
        EXPECT_EQ(r[OUT_RESERVED_286], 0);
        EXPECT_EQ(r[OUT_LINK_GROUP], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + OUT_FILE_LOCK), 7), std::string(7, ' '));
        // Byte 295 has no named constant in this test and must read zero.
        EXPECT_EQ(r[295], 0);
    }
}

TEST_F(StartupImage, FactoryRecordsOverTheOutputsLeaveNoNameAndNoLock)
{
    // The markers are set first so the copy below is seen to clear them. The factory records carry
    // spaces in the file-lock field, which read as an empty string and no lock.
    SetOutputLockMarkers(true);
    ASSERT_EQ(IsAnyOutputLocked(), 1);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        std::memcpy(g_curPresetImage + OutputOffset(k), g_defaultOutputRecords[k], OUTPUT_SIZE);
    EXPECT_EQ(IsAnyOutputLocked(), 0);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_EQ(FixedToCStringN(OutputBlock(k) + OUT_FILE_LOCK, ITEM_SIZE), "");
}

// The block is filled with 7 so any mix byte that SetDefaultMixRow misses fails in InputsAtFull.
// Positions 20 and 24 give both sides, and position 0 gives none.
TEST(DefaultMixRow, FollowsThePositionGroupAndIgnoresUnknownPositions)
{
    struct Case {
        int position;
        std::vector<int> inputs;
    };
    const Case cases[] = {
        {0, {}},
        {3, {1, 11, 13, 15}},
        {12, {2, 12, 14, 16}},
        {14, {3, 11, 13, 15}},
        {17, {4, 12, 14, 16}},
        {20, {1, 2, 11, 12, 13, 14, 15, 16}},
        {22, {1, 11, 13, 15}},
        {23, {2, 12, 14, 16}},
        {24, {1, 2, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        uint8_t block[OUTPUT_SIZE];
        std::memset(block, 7, sizeof block);
        SetDefaultMixRow(block, c.position);
        EXPECT_EQ(InputsAtFull(block), c.inputs) << "position " << c.position;
    }
    uint8_t block[OUTPUT_SIZE];
    std::memset(block, 7, sizeof block);
    // Position 25 is outside the known positions: the mix bytes keep their 7, so nothing at all is
    // written.
    SetDefaultMixRow(block, 25);
    for (int k = 0; k < MIX_INPUT_COUNT; ++k)
        EXPECT_EQ(block[OUT_MIX_1_8 + k], 7);
}

TEST(ProgramLoadState, ClearProgramStatePutsBackEveryGlobalOfTheModel)
{
    // Each predicate in the table holds only at the load state. Requiring all of them to be false
    // first shows that the later pass really comes from ClearProgramState.
    ResetToStartUp();
    struct GlobalCase {
        const char* name;
        bool (*atLoadState)();
    };
    const GlobalCase cases[] = {
        {"image", [] { return ReadU16LE(g_curPresetImage + OutputOffset(3) + BAND_FREQ) == 0; }},
        {"stored preset names", [] { return PresetImage(6)[0] == 0; }},
        {"factory records", [] { return g_defaultOutputRecords[11][OUT_ON] == 0; }},
        {"system bytes", [] { return g_sysInput[0] == 0 && g_sysMisc[2] == 0 && g_sysReadOrder[1] == 0; }},
        {"page", [] { return g_curPage == 0; }},
        {"output map", [] { return MapPosition(0) == 0 && g_outputMapSaved[MAP_POSITIONS] == 0; }},
        {"channel selection", [] { return g_channelSelection.selection == 0; }},
        {"last preset name", [] { return g_strLastPresetName.empty(); }},
        {"edit flag", [] { return g_editFlag == 0; }},
        {"crossover table", [] { return g_xoverTable[4][XO_LP_FREQ] == 0; }},
        {"current preset and its request", [] { return g_curPresetNo == 0 && g_bCurPresetNoPending == 0; }},
    };
    // The start-up reset (and a little editing) leaves each of them changed.
    g_strLastPresetName = "Custom";
    g_editFlag = 1;
    SetCurPresetNo(3, CurPresetNotice::Send);
    g_xoverTable[4][XO_LP_FREQ] = 0x20;
    for (const GlobalCase& c : cases)
        EXPECT_FALSE(c.atLoadState()) << c.name;
    // After the clear, every predicate must hold, including the zeroed factory records, system
    // read order and crossover table.
    ClearProgramState();
    for (const GlobalCase& c : cases)
        EXPECT_TRUE(c.atLoadState()) << c.name;
}
