#include "FrameBuilder.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "LinkFlags.h"
#include "SpeakerGroups.h"
#include "TextCodec.h"
#include "TextFields.h"
#include "Units.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

CSendData* g_pLastBuiltFrame = nullptr;

void ResetFrameBuilderGlobals()
{
    g_pLastBuiltFrame = nullptr;
}

namespace {

constexpr int READ_PAYLOAD_SIZE = 8;   // every read request carries eight zero bytes

// Where each block type lives in an image. Item frames may address every item
// of the region; a whole-block frame carries sentSize bytes (the effect region
// only its first 96).
struct BlockRegion {
    int blockType;
    int offset;
    int stride;      // distance between the channels' blocks
    int channels;
    int regionSize;
    int sentSize;
};

constexpr BlockRegion kBlockRegions[] = {
    {BLOCK_MIC_IN, MIC_OFFSET, MIC_SIZE, 1, MIC_SIZE, MIC_SIZE},
    {BLOCK_EFFECT, EFFECT_OFFSET, EFFECT_SIZE, 1, EFFECT_SIZE, EFFECT_SENT_SIZE},
    {BLOCK_MUSIC_IN, MUSIC_OFFSET, MUSIC_SIZE, MUSIC_COUNT, MUSIC_SIZE, MUSIC_SIZE},
    {BLOCK_OUTPUT, OUTPUT_OFFSET, OUTPUT_SIZE, OUTPUT_COUNT, OUTPUT_SIZE, OUTPUT_SIZE},
};

const BlockRegion* FindRegion(int blockType, int channel)
{
    for (const BlockRegion& r : kBlockRegions)
        if (r.blockType == blockType)
            return channel >= 0 && channel < r.channels ? &r : nullptr;
    return nullptr;
}

int RegionOffset(const BlockRegion& r, int channel)
{
    return r.offset + r.stride * channel;
}

// The payload of a system write.
enum class SysPayload {
    ReadOnly,     // the device only answers reads of it
    Copy,         // system bytes, as they stand
    Zeros,
    PresetName,   // name bytes 0..14 of the chosen image, then a zero
};

struct SystemEntry {
    int subType;
    SysPayload kind;
    const uint8_t* source;
    int size;
};

constexpr SystemEntry kSystemTable[] = {
    {SYS_PRESET_NAME, SysPayload::PresetName, nullptr, PRESET_NAME_SIZE},
    {SYS_SOURCE_SET, SysPayload::Copy, g_sysInput, 8},
    {SYS_STATUS, SysPayload::ReadOnly, nullptr, 0},
    {SYS_VERSION, SysPayload::ReadOnly, nullptr, 0},
    {SYS_SYSTEM_DATA, SysPayload::Copy, g_sysMaster, 8},
    {SYS_SPK_TYPE_A, SysPayload::Copy, g_sysOutputMap, 8},
    {SYS_SPK_TYPE_B, SysPayload::Copy, g_sysOutputMap + 8, 8},
    {SYS_CUR_PRESET, SysPayload::Copy, &g_curPresetNo, 1},
    {SYS_MODE_BLOCK, SysPayload::Copy, g_sysBlock64, SYS_BLOCK64_SIZE},
    {SYS_WIFI_RESET, SysPayload::Zeros, nullptr, 8},
    {SYS_FACTORY_RESET, SysPayload::Zeros, nullptr, 8},
    {SYS_HANDSHAKE, SysPayload::ReadOnly, nullptr, 0},
};

const SystemEntry* FindSystemEntry(int subType)
{
    for (const SystemEntry& e : kSystemTable)
        if (e.subType == subType)
            return &e;
    return nullptr;
}

struct FrameHeader {
    uint8_t command;
    int preset;
    int blockType;
    int channel;   // or the system sub-type
    int item;
    int linkFlag;
    int payloadSize;
};

// One frame being assembled: preamble, header and payload, up to a whole
// output block. Each builder stages its frame in its own buffer.
struct FrameStage {
    uint8_t bytes[FRAME_STAGE_SIZE] = {FRAME_PREAMBLE, FRAME_PREAMBLE, FRAME_PREAMBLE, FRAME_START};

    uint8_t* Payload() { return bytes + FRAME_HEADER_SIZE; }
    void WriteHeader(const FrameHeader& h);
    std::unique_ptr<CSendData> Finish(int payloadSize) const;
};

// Bytes 4..13; the preamble is already in place.
void FrameStage::WriteHeader(const FrameHeader& h)
{
    uint8_t* b = bytes;
    b[4] = h.command;
    b[5] = g_deviceAddress;
    b[6] = static_cast<uint8_t>(h.preset);
    b[7] = static_cast<uint8_t>(h.blockType);
    b[8] = static_cast<uint8_t>(h.channel);
    b[9] = static_cast<uint8_t>(h.item);
    b[10] = static_cast<uint8_t>(h.linkFlag);
    b[11] = 0;
    WriteU16LE(b + 12, static_cast<uint16_t>(h.payloadSize));
}

// Copies the staged header and payload of an n-byte frame into frame, then
// the checksum at n - 2 and 0xAA at n - 1.
void FinishFrame(const FrameStage& stage, uint8_t* frame, int n)
{
    std::memcpy(frame, stage.bytes, n - 2);
    frame[n - 2] = FrameChecksum(frame, n);
    frame[n - 1] = FRAME_END;
}

// The finished frame as a new frame object.
std::unique_ptr<CSendData> FrameStage::Finish(int payloadSize) const
{
    const int n = payloadSize + FRAME_OVERHEAD;
    std::vector<uint8_t> frameBytes(n);
    FinishFrame(*this, frameBytes.data(), n);
    auto frame = std::make_unique<CSendData>();
    frame->SetBuffer(std::move(frameBytes));
    frame->SetLength(n);
    g_pLastBuiltFrame = frame.get();
    return frame;
}

std::unique_ptr<CSendData> BuildReadRequest(int preset, int blockType, int channel, int item)
{
    FrameStage stage;
    stage.WriteHeader({CMD_READ, preset, blockType, channel, item, 0, READ_PAYLOAD_SIZE});
    std::fill_n(stage.Payload(), READ_PAYLOAD_SIZE, 0);
    return stage.Finish(READ_PAYLOAD_SIZE);
}

// Output items that tell the device about the link: the bands, the crossover
// and the first mix row. The basic settings, the second mix row, the limiter
// and the name always go out with flag 0.
constexpr int ITEM_OUT_XOVER = OUT_XOVER / ITEM_SIZE;
constexpr int ITEM_OUT_MIX_1_8 = OUT_MIX_1_8 / ITEM_SIZE;

bool ItemCarriesLinkFlag(int item)
{
    return item < OUTPUT_BAND_COUNT || item == ITEM_OUT_XOVER || item == ITEM_OUT_MIX_1_8;
}

bool IsPresetNumber(int preset)
{
    return PresetImage(preset) != nullptr;
}

// The block bytes a whole-block frame sends, or null when the arguments name
// no such block.
const uint8_t* BlockSourceBytes(const BlockRegion& r, int preset, int channel, bool fromCurrent, bool fromStored)
{
    if (r.blockType == BLOCK_EFFECT && !fromCurrent && !fromStored) {
        const int record = preset - EFFECT_MODE_FIRST;
        if (record < 0 || record >= EFFECT_MODE_COUNT)
            return nullptr;
        return g_effectModeStore + record * EFFECT_MODE_RECORD_SIZE + EFFECT_MODE_NAME_SIZE;
    }
    if (!IsPresetNumber(preset))
        return nullptr;
    const uint8_t* image = fromCurrent ? g_curPresetImage : PresetImage(preset);
    return image + RegionOffset(r, channel);
}

// Output 1's lock text: the first six bytes of the password. The password is
// at most six characters when set through the lock dialog; a longer (or
// multi-byte) one is cut to six bytes rather than refused with a message in
// the middle of a send.
void WriteLockText(uint8_t* text)
{
    uint8_t field[LOCK_TEXT_SIZE + 1] = {};
    const std::string gbk = Utf8ToGbk(g_strLockPassword);
    if (gbk.size() <= static_cast<size_t>(LOCK_TEXT_SIZE))
        CStringToFixed(field, sizeof field, g_strLockPassword);
    else
        std::memcpy(field, gbk.data(), LOCK_TEXT_SIZE);
    std::memcpy(text, field, LOCK_TEXT_SIZE);
}

// Output 1's block carries the image's data-lock state to the device. Only the
// staged copy changes; the image keeps its bytes.
void ApplyLockState(uint8_t* block)
{
    if (g_bDataLocked) {
        block[OUT_FILE_LOCK] = LOCK_MARK;
        WriteLockText(block + OUT_LOCK_TEXT);
    } else if (g_bDataUnlocked) {
        block[OUT_FILE_LOCK] = OPEN_MARK;
    }
}

void StageSystemPayload(const SystemEntry& e, const uint8_t* image, uint8_t* payload)
{
    switch (e.kind) {
    case SysPayload::Copy:
        std::memcpy(payload, e.source, e.size);
        break;
    case SysPayload::Zeros:
        std::fill_n(payload, e.size, 0);
        break;
    case SysPayload::PresetName:
        // Whatever byte 15 holds, the device gets a terminated name.
        std::memcpy(payload, image + PRESET_NAME_OFFSET, PRESET_NAME_SIZE - 1);
        payload[PRESET_NAME_SIZE - 1] = 0;
        break;
    case SysPayload::ReadOnly:
        break;
    }
}

} // namespace

uint8_t FrameChecksum(const uint8_t* frame, int n)
{
    uint8_t sum = 0;
    for (int i = 4; i < n - 2; ++i)
        sum ^= frame[i];
    return sum;
}

BlockSource BlockLocation(int blockType, int channel)
{
    const BlockRegion* r = FindRegion(blockType, channel);
    if (!r)
        return {0, 0};
    return {RegionOffset(*r, channel), r->sentSize};
}

std::unique_ptr<CSendData> BuildItemFrame(int blockType, int channel, int item)
{
    if (blockType == BLOCK_STATUS_POLL)
        return BuildReadRequest(0, BLOCK_SYSTEM, SYS_STATUS, 0);

    const BlockRegion* r = FindRegion(blockType, channel);
    if (!r || item < 0 || (item + 1) * ITEM_SIZE > r->regionSize)
        return nullptr;
    const int linkFlag = blockType == BLOCK_OUTPUT && ItemCarriesLinkFlag(item) ? IsOutputLinked(channel) : 0;
    FrameStage stage;
    stage.WriteHeader({CMD_WRITE, 0, blockType, channel, item, linkFlag, ITEM_SIZE});
    std::memcpy(stage.Payload(), g_curPresetImage + RegionOffset(*r, channel) + item * ITEM_SIZE, ITEM_SIZE);
    return stage.Finish(ITEM_SIZE);
}

std::unique_ptr<CSendData> BuildBlockFrame(int preset, int blockType, int channel, bool fromCurrent, bool fromStored)
{
    const BlockRegion* r = FindRegion(blockType, channel);
    if (!r)
        return nullptr;
    const uint8_t* source = BlockSourceBytes(*r, preset, channel, fromCurrent, fromStored);
    if (!source)
        return nullptr;

    const int linkFlag = blockType == BLOCK_OUTPUT ? IsOutputLinked(channel) : 0;
    FrameStage stage;
    stage.WriteHeader({CMD_WRITE, preset, blockType, channel, 0, linkFlag, r->sentSize});
    std::memcpy(stage.Payload(), source, r->sentSize);
    if (fromCurrent) {
        if (blockType == BLOCK_OUTPUT && channel == 0)
            ApplyLockState(stage.Payload());
        if (blockType == BLOCK_MUSIC_IN || blockType == BLOCK_OUTPUT)
            g_bChangeSent = 1;
    }
    return stage.Finish(r->sentSize);
}

std::unique_ptr<CSendData> BuildBlockReadFrame(int preset, int blockType, int channel, bool toCurrent, bool whole)
{
    if (!FindRegion(blockType, channel) || !IsPresetNumber(preset))
        return nullptr;
    // Item 0 asks for stored preset p to be delivered as the current data;
    // 0x77 reads the block into the image the preset byte names.
    const int item = toCurrent && preset != 0 ? 0 : ITEM_WHOLE_BLOCK;
    return BuildReadRequest(preset, blockType, channel, item);
}

std::unique_ptr<CSendData> BuildSystemReadFrame(int subType, int preset)
{
    if (!FindSystemEntry(subType) || !IsPresetNumber(preset))
        return nullptr;
    return BuildReadRequest(preset, BLOCK_SYSTEM, subType, 0);
}

std::unique_ptr<CSendData> BuildSystemFrame(int subType, int preset)
{
    const SystemEntry* e = FindSystemEntry(subType);
    const uint8_t* image = PresetImage(preset);
    if (!e || e->kind == SysPayload::ReadOnly || !image)
        return nullptr;
    FrameStage stage;
    stage.WriteHeader({CMD_WRITE, preset, BLOCK_SYSTEM, subType, 0, 0, e->size});
    StageSystemPayload(*e, image, stage.Payload());
    return stage.Finish(e->size);
}

std::unique_ptr<CSendData> BuildRequestedFrame(const FrameRequest& request)
{
    switch (request.kind) {
    case FrameRequest::Item:
        return BuildItemFrame(request.blockType, request.channel, request.item);
    case FrameRequest::Block:
        return BuildBlockFrame(request.preset, request.blockType, request.channel, true, false);
    case FrameRequest::System:
        return BuildSystemFrame(request.channel, request.preset);
    case FrameRequest::StatusPoll:
        break;
    }
    return BuildItemFrame(BLOCK_STATUS_POLL, 0, 0);
}

std::unique_ptr<CSendData> BuildSystemPayloadFrame(int subType, const uint8_t* payload, int length)
{
    if (length < 0 || length + FRAME_OVERHEAD > FRAME_STAGE_SIZE || (length > 0 && !payload))
        return nullptr;
    FrameStage stage;
    stage.WriteHeader({CMD_WRITE, 0, BLOCK_SYSTEM, subType, 0, 0, length});
    if (length > 0)
        std::memcpy(stage.Payload(), payload, length);
    return stage.Finish(length);
}
