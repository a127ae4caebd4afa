// The device's state as the device stores it: the 5000-byte image of the
// current preset, the six stored presets, the effect-mode records and the
// system bytes, with the start-up reset that gives them their defaults.
//
// Everything here is a program-wide global. Packing into the image, building a
// frame from it and storing received data into it happen under g_csCommand.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// --- Image layout ---------------------------------------------------------
constexpr int IMAGE_SIZE = 5000;
constexpr int PRESET_COUNT = 6;
constexpr int OUTPUT_COUNT = 12;
constexpr int MUSIC_COUNT = 4;
constexpr int MIX_INPUT_COUNT = 16;
// Inputs 1..MIX_PAGE_INPUT_COUNT of a mix reach the model through the output page.
constexpr int MIX_PAGE_INPUT_COUNT = 6;
constexpr int ITEM_SIZE = 8;

constexpr int PRESET_NAME_OFFSET = 0;
constexpr int PRESET_NAME_SIZE = 16;
constexpr int EFFECT_OFFSET = 32;
constexpr int EFFECT_SIZE = 152;
constexpr int EFFECT_SENT_SIZE = 96;   // what a whole effect-block frame carries
constexpr int MIC_OFFSET = 184;
constexpr int MIC_SIZE = 112;
constexpr int MUSIC_OFFSET = 296;
constexpr int MUSIC_SIZE = 288;
constexpr int OUTPUT_OFFSET = 1448;
constexpr int OUTPUT_SIZE = 296;

static_assert(OUTPUT_OFFSET + OUTPUT_COUNT * OUTPUT_SIZE == IMAGE_SIZE);

constexpr int MusicOffset(int k) { return MUSIC_OFFSET + MUSIC_SIZE * k; }   // k = 0..3
constexpr int OutputOffset(int k) { return OUTPUT_OFFSET + OUTPUT_SIZE * k; } // k = 0..11

// Output block, byte offsets within the block.
enum OutputByte {
    OUT_BANDS = 0,          // items 0..30: band slots
    OUT_ON = 248,           // item 31: basic settings
    OUT_POLARITY = 249,
    OUT_GAIN = 250,         // u16: dB = value * 0.1 - 60; 0 while muted
    OUT_DELAY = 252,        // u16
    OUT_EQ_MODE = 254,
    OUT_POSITION = 255,
    OUT_XOVER = 256,        // item 32: crossover item
    OUT_MIX_1_8 = 264,      // item 33
    OUT_MIX_9_16 = 272,     // item 34
    OUT_LIM_THRESHOLD = 280, // item 35: limiter, u16 each
    OUT_LIM_ATTACK = 282,
    OUT_LIM_RELEASE = 284,
    OUT_RESERVED_286 = 286,
    OUT_LINK_GROUP = 287,
    OUT_FILE_LOCK = 288,    // item 36: output 1 only
    OUT_LOCK_MARKER = 289,
    OUT_LOCK_TEXT = 290,    // 6 bytes, output 1 only
};
constexpr int OUTPUT_BAND_COUNT = 31;
constexpr int OUTPUT_NAME_ITEM = 36;
constexpr int LOCK_TEXT_SIZE = 6;
constexpr uint8_t LOCK_MARK = '!';
constexpr uint8_t OPEN_MARK = ' ';

// Music block.
enum MusicByte {
    MUS_BANDS = 0,
    MUS_RESERVED_248 = 248,
    MUS_POLARITY = 249,
    MUS_EQ_MODE = 250,
    MUS_ON = 251,
    MUS_DELAY = 252,
    MUS_GAIN = 254,
    MUS_XOVER = 256,
    MUS_NOISE_GATE = 264,
    MUS_GROUP34 = 272,
    MUS_NAME = 280,
};
constexpr int MUSIC_BAND_COUNT = 31;

// Microphone block.
enum MicByte {
    MIC_BANDS = 0,
    MIC_LEVEL = 72,
    MIC_POLARITY = 73,
    MIC_MODE = 74,
    MIC_ON = 75,
    MIC_DELAY = 76,
    MIC_VOLUME = 78,
    MIC_XOVER = 80,
    MIC_NOISE_GATE = 88,
    MIC_GROUP12 = 96,
    MIC_NAME = 104,
};
constexpr int MIC_BAND_COUNT = 9;

// Effect region.
enum EffectByte {
    EFF_BANDS = 0,          // items 0..7 band slots (0..2 used)
    EFF_XOVER = 120,        // item 15
    EFF_BALANCE = 128,      // item 16
    EFF_DELAY = 129,
    EFF_LEVEL_A = 130,
    EFF_LEVEL_B = 131,
    EFF_COUNT = 134,
    EFF_TIME = 136,         // item 17
    EFF_LEVEL_C = 137,
    EFF_VALUE = 138,
    EFF_LEVEL_D = 139,
    EFF_LEVEL_E = 140,
    EFF_PRE_DELAY = 143,
    EFF_NAME = 144,         // item 18
};
constexpr int EFFECT_BAND_SLOTS = 8;

// Band slot, byte offsets within the 8-byte slot.
enum BandSlotByte { BAND_FREQ = 0, BAND_GAIN = 2, BAND_WIDTH = 4, BAND_SLOPE = 6, BAND_TYPE = 7 };
constexpr uint16_t GAIN_WORD_0DB = 600;   // gain index 200 + 400

// Crossover item, byte offsets within the 8-byte item.
enum XoverByte { XO_HP_FREQ = 0, XO_HP_FAMILY = 2, XO_HP_SLOPE = 3, XO_LP_FREQ = 4, XO_LP_FAMILY = 6, XO_LP_SLOPE = 7 };
constexpr uint8_t SLOPE_OFF = 8;

// The neutral band: 1000 Hz, 0 dB, bandwidth index 0, slope 0, peaking.
void WriteNeutralBand(uint8_t* slot);

// --- The image, the store and the records -------------------------------------
extern uint8_t g_curPresetImage[IMAGE_SIZE];                  // preset 0
extern uint8_t g_presetStore[PRESET_COUNT * IMAGE_SIZE];      // presets 1..6
// The twelve output blocks of the current image, block k at image offset 1448 + 296 k.
extern uint8_t (*const g_outputBlocks)[OUTPUT_SIZE];

// The image of preset p: 0 the current one, 1..6 a stored one; null otherwise.
uint8_t* PresetImage(int preset);

constexpr int EFFECT_MODE_COUNT = 20;
constexpr int EFFECT_MODE_NAME_SIZE = 16;
constexpr int EFFECT_MODE_RECORD_SIZE = EFFECT_MODE_NAME_SIZE + EFFECT_SIZE;
constexpr int EFFECT_MODE_FIRST = 21;                          // numbering of the records
extern uint8_t g_effectModeStore[EFFECT_MODE_COUNT * EFFECT_MODE_RECORD_SIZE];

// The twelve factory output blocks.
extern uint8_t g_defaultOutputRecords[OUTPUT_COUNT][OUTPUT_SIZE];

// --- System bytes -----------------------------------------------------------
constexpr int VERSION_TEXT_SIZE = 11;
constexpr int SYS_BLOCK64_SIZE = 98;
constexpr int DEVICE_STATUS_COUNT = 35;

extern uint8_t g_deviceVersion[VERSION_TEXT_SIZE];
extern uint8_t g_sysBlock64[SYS_BLOCK64_SIZE];
extern uint8_t g_sysInput[8];       // source type, input mode, six input levels
extern uint8_t g_sysMaster[8];      // u16 master level, settings, [6] master enable
extern uint8_t g_sysOutputMap[16];  // positions of outputs 1..12, further bytes
extern uint8_t g_sysMisc[6];        // [2] input routing variant (255 = none)
// 0 current data, 1..6. Changed only through SetCurPresetNo, under g_csCommand.
extern uint8_t g_curPresetNo;
extern int g_deviceStatus[DEVICE_STATUS_COUNT];

constexpr int SYS_MASTER_ENABLE = 6;
constexpr int SYS_MISC_ROUTE_VARIANT = 2;

// The system sub-types the bulk read asks for, in order.
constexpr int SYS_READ_ORDER_COUNT = 7;
extern int g_sysReadOrder[SYS_READ_ORDER_COUNT];

// --- Shared state of the view and the link ----------------------------------
extern int g_curPage;
extern int g_curOutput;
extern int g_curInput;
extern int g_inputMode;
extern int g_graphOutputFlags[OUTPUT_COUNT];

// Link group of each output: outputs with equal ids are edited together.
extern int g_linkGroup[OUTPUT_COUNT];

// The data-lock password (UTF-8); its first six bytes go into output 1's lock text.
extern std::string g_strLockPassword;

// --- Start-up --------------------------------------------------------------
// Every global the model owns back to its state at program load (all zero);
// the platform and the link reset their own. Tests start from it, then InitData.
// A new global of the model gets its line here.
void ClearProgramState();

// The start-up reset, in its fixed order.
void InitData();

// Fills g_defaultOutputRecords (called by InitData; kept apart so the records
// stand whatever else InitData does).
void BuildDefaultOutputRecords();

// Sets bytes 264..279 of an output block from its speaker position; a position
// above 24 leaves them unchanged.
void SetDefaultMixRow(uint8_t* outputBlock, int position);

// --- Request flags of the pending-change scan (read by the worker) -----------
// What a pending write of the current preset name does to the current preset number.
enum class PresetNameRequest {
    None,
    AsCurrentData,   // the data are no stored preset (any more): the number becomes 0
    KeepPreset,      // the name of the preset just stored whole: the number stays
};

extern std::atomic<int> g_editFlag;                          // 1 while edits are to be sent
extern std::atomic<PresetNameRequest> g_bPresetNamePending;  // write the preset name next
extern std::atomic<int> g_bChangeSent;                       // a frame from the current image was queued
// Send the current preset number next (after the name); set and cleared under g_csCommand.
extern std::atomic<int> g_bCurPresetNoPending;

// How the device learns of a new current preset number.
enum class CurPresetNotice {
    Send,          // the change scan sends it, once, when it differs from the old one
    DeviceKnows,   // nothing to send: the caller's sequence carries the number, the
                   // device moved by itself or the number came from the device
};

// The one way g_curPresetNo changes, so that program and device agree on it.
// Takes g_csCommand.
void SetCurPresetNo(int preset, CurPresetNotice notice);
