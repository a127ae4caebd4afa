/*
 * Holds the program's global device data (the current preset image, the stored presets, the system
 * bytes, the page state and the pending flags) and sets it up. ClearProgramState zeroes all of it
 * and writes no defaults. InitData writes the defaults in an order that matters: factory output
 * records, neutral bands in the current image, system bytes, then the output positions, the mix
 * rows taken from them, the saved map and g_sysOutputMap, and only then the speaker groups and map
 * states. PresetImage maps preset 0 to the current image and 1..PRESET_COUNT to slots of the
 * store.
 */
#include "DataDefine.h"

#include "ByteOrder.h"
#include "InputRoute.h"
#include "KTV_OutData.h"
#include "LinkFlags.h"
#include "OutputMap.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TextFields.h"
#include "Units.h"

#include <cstring>

uint8_t g_curPresetImage[IMAGE_SIZE];
uint8_t g_presetStore[PRESET_COUNT * IMAGE_SIZE];
// Not a buffer of its own: g_outputBlocks[k] addresses OUTPUT_SIZE bytes inside g_curPresetImage
// from OUTPUT_OFFSET on, so a write through it changes the current image.
uint8_t (*const g_outputBlocks)[OUTPUT_SIZE] =
    reinterpret_cast<uint8_t (*)[OUTPUT_SIZE]>(g_curPresetImage + OUTPUT_OFFSET);
uint8_t g_effectModeStore[EFFECT_MODE_COUNT * EFFECT_MODE_RECORD_SIZE];
uint8_t g_defaultOutputRecords[OUTPUT_COUNT][OUTPUT_SIZE];

uint8_t g_deviceVersion[VERSION_TEXT_SIZE];
uint8_t g_sysBlock64[SYS_BLOCK64_SIZE];
uint8_t g_sysInput[8];
uint8_t g_sysMaster[8];
uint8_t g_sysOutputMap[16];
uint8_t g_sysMisc[6];
uint8_t g_curPresetNo;
int g_deviceStatus[DEVICE_STATUS_COUNT];
int g_sysReadOrder[SYS_READ_ORDER_COUNT];

int g_curPage;
int g_curOutput;
int g_curInput;
int g_inputMode;
int g_graphOutputFlags[OUTPUT_COUNT];
int g_linkGroup[OUTPUT_COUNT];
std::string g_strLockPassword;

std::atomic<int> g_editFlag{0};
std::atomic<PresetNameRequest> g_bPresetNamePending{PresetNameRequest::None};
std::atomic<int> g_bChangeSent{0};
std::atomic<int> g_bCurPresetNoPending{0};

namespace {

constexpr uint8_t kSysInputDefaults[8] = {1, 0, 60, 60, 60, 60, 60, 60};
// Master level 60 (u16), [3] the noise-gate threshold 55, [6] master enable
// on; the rest are setting bytes at 0 (the device starts the same way).
constexpr uint8_t kSysMasterDefaults[8] = {60, 0, 0, 55, 0, 0, 1, 0};
constexpr uint8_t kSysMiscDefaults[6] = {0, 3, 255, 0, 0, 2};
constexpr int kSysReadOrder[SYS_READ_ORDER_COUNT] = {0, 52, 2, 5, 6, 7, 4};

// Speaker positions of outputs 1..12 at start-up: front and rear full range,
// left and right subwoofer.
constexpr uint8_t kDefaultPositions[OUTPUT_COUNT] = {6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0};
// Positions of the twelve factory output records.
constexpr uint8_t kRecordPositions[OUTPUT_COUNT] = {1, 5, 7, 11, 15, 18, 21, 24, 1, 5, 7, 11};

// Inputs (1-based) fed at full level to a speaker position, by its range.
struct MixRowRule {
    int firstPosition;
    int lastPosition;
    int inputs[8];   // 0 ends the list
};
// Searched in order by SetDefaultMixRow, and the first covering range wins; e.g. position 20 falls
// in 19..21 and gets inputs 1, 2 and 11..16. Position 0 meets the empty list, which leaves every
// mix byte at 0.
constexpr MixRowRule kMixRowRules[] = {
    {0, 0, {}},
    {1, 6, {1, 11, 13, 15}},
    {7, 12, {2, 12, 14, 16}},
    {13, 15, {3, 11, 13, 15}},
    {16, 18, {4, 12, 14, 16}},
    {19, 21, {1, 2, 11, 12, 13, 14, 15, 16}},
    {22, 22, {1, 11, 13, 15}},
    {23, 23, {2, 12, 14, 16}},
    {24, 24, {1, 2, 11, 12, 13, 14, 15, 16}},
};

constexpr uint8_t kMixFull = 100;

// The frequency, gain word and width are written as little-endian u16, and the slope and type as
// single bytes.
void WriteBand(uint8_t* slot, uint16_t freq, uint16_t gainWord, uint16_t width, uint8_t slope, uint8_t type)
{
    WriteU16LE(slot + BAND_FREQ, freq);
    WriteU16LE(slot + BAND_GAIN, gainWord);
    WriteU16LE(slot + BAND_WIDTH, width);
    slot[BAND_SLOPE] = slope;
    slot[BAND_TYPE] = type;
}

// Slots lie ITEM_SIZE bytes apart from the block's start, so count slots cover count * ITEM_SIZE
// bytes.
void WriteNeutralBands(uint8_t* block, int count)
{
    for (int i = 0; i < count; ++i)
        WriteNeutralBand(block + ITEM_SIZE * i);
}

// Only the listed bytes and the band slots of each music block are reset; every other byte keeps
// what the image held.
void ResetMusicBlocks()
{
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        uint8_t* b = g_curPresetImage + MusicOffset(k);
        b[MUS_RESERVED_248] = 0;
        b[MUS_EQ_MODE] = 1;
        std::memset(b + 265, 0, 7);    // reserved byte and three u16
        std::memset(b + 276, 0, 4);
        WriteNeutralBands(b, MUSIC_BAND_COUNT);
    }
}

// As for the music blocks: only these bytes and the mic band slots change.
void ResetMicBlock()
{
    uint8_t* b = g_curPresetImage + MIC_OFFSET;
    std::memset(b + 89, 0, 7);
    std::memset(b + 100, 0, 4);
    WriteNeutralBands(b, MIC_BAND_COUNT);
}

void ResetOutputBlocks()
{
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t* b = g_curPresetImage + OutputOffset(k);
        for (int byte : {OUT_EQ_MODE, OUT_RESERVED_286, OUT_LINK_GROUP, OUT_FILE_LOCK, OUT_LOCK_MARKER})
            b[byte] = 0;
        // Every band slot neutral: a zero slot (0 Hz) is no valid band.
        WriteNeutralBands(b, OUTPUT_BAND_COUNT);
    }
}

void ResetEffectRegion()
{
    uint8_t* b = g_curPresetImage + EFFECT_OFFSET;
    for (int byte : {130, 132, 133, 135, 140, 141, 142})
        b[byte] = 0;
    WriteNeutralBands(b, EFFECT_BAND_SLOTS);
}

// The loop starts at 1, so only stored presets get a name of PRESET_NAME_SIZE - 1 spaces and a
// closing zero; the current image (preset 0) keeps its own.
void ResetStoredPresetNames()
{
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        uint8_t* name = PresetImage(p) + PRESET_NAME_OFFSET;
        std::memset(name, ' ', PRESET_NAME_SIZE - 1);
        name[PRESET_NAME_SIZE - 1] = 0;
    }
}

void ResetSystemBytes()
{
    std::memset(g_sysBlock64, 0, sizeof g_sysBlock64);
    std::memcpy(g_sysInput, kSysInputDefaults, sizeof g_sysInput);
    std::memcpy(g_sysMaster, kSysMasterDefaults, sizeof g_sysMaster);
    std::memcpy(g_sysMisc, kSysMiscDefaults, sizeof g_sysMisc);
    // Only the last byte is cleared here; InitData later fills the first OUTPUT_COUNT bytes from
    // the positions, and any bytes between are left as they are.
    g_sysOutputMap[15] = 0;
}

void ResetPageState()
{
    g_curPage = 1;
    g_curOutput = 0;
    g_curInput = 0;
    g_inputMode = 0;
}

// ResetDefaultMixRows reads these positions back through MapPosition, so this has to run first.
void ResetDefaultPositions()
{
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        MapPosition(k) = kDefaultPositions[k];
}

// E.g. the first output, at position 6, falls in the 1..6 rule and gets inputs 1, 11, 13 and 15 at
// full level; the outputs at position 0 get an all-zero row.
void ResetDefaultMixRows()
{
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        SetDefaultMixRow(g_curPresetImage + OutputOffset(k), MapPosition(k));
}

// Only the used marks of g_linkPairsLeftFirst are cleared; g_linkPairs is not touched here.
void ResetLinkState()
{
    for (LinkPair& pair : g_linkPairsLeftFirst)
        pair.used = 0;
    g_lrLinkActive = 0;
    g_outputMapLocked = 0;
}

} // namespace

// A 1000 Hz band at the 0 dB gain word, with width, slope and type all 0.
void WriteNeutralBand(uint8_t* slot)
{
    WriteBand(slot, 1000, GAIN_WORD_0DB, 0, 0, 0);
}

// Preset p of the store starts at (p - 1) * IMAGE_SIZE; a number outside 0..PRESET_COUNT gives
// nullptr.
uint8_t* PresetImage(int preset)
{
    if (preset == 0)
        return g_curPresetImage;
    if (preset >= 1 && preset <= PRESET_COUNT)
        return g_presetStore + (preset - 1) * IMAGE_SIZE;
    return nullptr;
}

// The row is cleared and refilled only when some rule covers the position; a position no rule
// covers leaves the row as it was.
void SetDefaultMixRow(uint8_t* outputBlock, int position)
{
    for (const MixRowRule& rule : kMixRowRules) {
        if (position < rule.firstPosition || position > rule.lastPosition)
            continue;
        std::memset(outputBlock + OUT_MIX_1_8, 0, MIX_INPUT_COUNT);
        for (int input : rule.inputs) {
            if (input > 0)
                outputBlock[OUT_MIX_1_8 + input - 1] = kMixFull;
        }
        return;
    }
}

// Each record starts from zeros, so any field not written below stays 0; every band slot gets its
// ISO frequency at the 0 dB gain word with width 52.
void BuildDefaultOutputRecords()
{
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t* r = g_defaultOutputRecords[k];
        std::memset(r, 0, OUTPUT_SIZE);
        for (int i = 0; i < OUTPUT_BAND_COUNT; ++i)
            WriteBand(r + ITEM_SIZE * i, static_cast<uint16_t>(g_isoBandFreq[i]), GAIN_WORD_0DB, 52, 0, 0);
        r[OUT_ON] = 1;
        WriteU16LE(r + OUT_GAIN, 600);
        r[OUT_POSITION] = kRecordPositions[k];
        uint8_t* xo = r + OUT_XOVER;
        WriteU16LE(xo + XO_HP_FREQ, 20);
        xo[XO_HP_FAMILY] = 1;
        xo[XO_HP_SLOPE] = 6;
        WriteU16LE(xo + XO_LP_FREQ, 20000);
        xo[XO_LP_FAMILY] = 1;
        xo[XO_LP_SLOPE] = 6;
        // Odd records take the odd inputs, even records the even ones.
        for (int input = k % 2; input < MIX_INPUT_COUNT; input += 2)
            r[OUT_MIX_1_8 + input] = kMixFull;
        WriteU16LE(r + OUT_LIM_THRESHOLD, 420);
        WriteU16LE(r + OUT_LIM_ATTACK, 20);
        WriteU16LE(r + OUT_LIM_RELEASE, 20);
        std::memset(r + OUT_FILE_LOCK, ' ', 7);
        r[OUTPUT_SIZE - 1] = 0;
    }
}

// Unlike InitData this leaves g_curPage at 0 rather than 1, and it resets the link pairs, speaker
// groups, channel selection and input routes to their default-built values.
void ClearProgramState()
{
    std::memset(g_curPresetImage, 0, sizeof g_curPresetImage);
    std::memset(g_presetStore, 0, sizeof g_presetStore);
    std::memset(g_effectModeStore, 0, sizeof g_effectModeStore);
    std::memset(g_defaultOutputRecords, 0, sizeof g_defaultOutputRecords);
    std::memset(g_deviceVersion, 0, sizeof g_deviceVersion);
    std::memset(g_sysBlock64, 0, sizeof g_sysBlock64);
    std::memset(g_sysInput, 0, sizeof g_sysInput);
    std::memset(g_sysMaster, 0, sizeof g_sysMaster);
    std::memset(g_sysOutputMap, 0, sizeof g_sysOutputMap);
    std::memset(g_sysMisc, 0, sizeof g_sysMisc);
    g_curPresetNo = 0;
    std::memset(g_deviceStatus, 0, sizeof g_deviceStatus);
    std::memset(g_sysReadOrder, 0, sizeof g_sysReadOrder);
    g_curPage = g_curOutput = g_curInput = g_inputMode = 0;
    std::memset(g_graphOutputFlags, 0, sizeof g_graphOutputFlags);
    std::memset(g_linkGroup, 0, sizeof g_linkGroup);
    g_strLockPassword.clear();
    g_strLastPresetName.clear();
    g_editFlag = 0;
    g_bPresetNamePending = PresetNameRequest::None;
    g_bChangeSent = 0;
    g_bCurPresetNoPending = 0;
    std::memset(g_xoverTable, 0, sizeof g_xoverTable);   // g_linkOutputs: the output route that fills it clears it

    std::memset(g_outputMap, 0, sizeof g_outputMap);
    std::memset(g_outputMapSaved, 0, sizeof g_outputMapSaved);
    for (LinkPair& pair : g_linkPairs)
        pair = {};
    for (LinkPair& pair : g_linkPairsLeftFirst)
        pair = {};
    g_lrLinkActive = 0;
    g_outputMapLocked = 0;
    g_speakerGroups = {};
    g_channelSelection = {};
    g_inputRouteTables = CInputRoute{};
}

// Under g_csCommand. DeviceKnows clears the pending flag; any other notice raises it only when the
// number changes, and an unchanged number leaves an earlier pending flag as it was. The number is
// kept as a byte, so 256 would be stored as 0.
void SetCurPresetNo(int preset, CurPresetNotice notice)
{
    CommandLock lock(g_csCommand);
    const uint8_t number = static_cast<uint8_t>(preset);
    if (notice == CurPresetNotice::DeviceKnows)
        g_bCurPresetNoPending = 0;
    else if (number != g_curPresetNo)
        g_bCurPresetNoPending = 1;
    g_curPresetNo = number;
}

void InitData()
{
    BuildDefaultOutputRecords();
    ResetMusicBlocks();
    ResetMicBlock();
    ResetOutputBlocks();
    ResetEffectRegion();
    ResetStoredPresetNames();
    ResetSystemBytes();
    ResetPageState();
    std::memset(g_deviceStatus, 0, sizeof g_deviceStatus);
    std::memcpy(g_sysReadOrder, kSysReadOrder, sizeof g_sysReadOrder);
    ResetOutputMapStates();
    ResetDefaultPositions();
    ResetDefaultMixRows();
    // The saved map copies the map once the default positions are in place.
    std::memcpy(g_outputMapSaved, g_outputMap, OUTPUT_MAP_SIZE);
    // Mirrors each output's position into the system bytes sent with the system block.
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        g_sysOutputMap[k] = MapPosition(k);
    // Speaker groups and map states are worked out only after the positions and the saved map are
    // set.
    BuildSpeakerGroups();
    RecomputeOutputMapStates();
    ResetLinkState();
    ResetTransferState();
    ResetInputRouteTables();
    ResetChannelSelection();
    std::memset(g_graphOutputFlags, 0, sizeof g_graphOutputFlags);
}
