#include "StateComparison.h"

#include "DataDefine.h"
#include "FrameRequest.h"
#include "Sync.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int kSystemSubTypes[] = {SYS_SOURCE_SET, SYS_STATUS,      SYS_VERSION,  SYS_SYSTEM_DATA,
                                   SYS_SPK_TYPE_A, SYS_SPK_TYPE_B, SYS_CUR_PRESET, SYS_MODE_BLOCK};

// --- What differs on purpose ---------------------------------------------------------
//
// The one list of items where the program's image and the device may rightly
// disagree after a run. Everything else must be equal.
struct OnPurpose {
    CompareItem::Kind kind;
    int blockOrSubType;   // the block type of an image item, the sub-type of a system one
    int channel;          // image items: -1 every channel
    int item;             // image items: -1 every item of the block
    uint8_t bytes;        // image items: the bytes of the item that may differ, one bit each
    const char* why;
};

constexpr auto kImage = CompareItem::Kind::Image;
constexpr auto kSystem = CompareItem::Kind::System;
constexpr int kEvery = -1;
constexpr uint8_t kWholeItem = 0xFF;
constexpr int kMusicCrossoverItem = MUS_XOVER / ITEM_SIZE;
constexpr int kMusicGroup34Item = MUS_GROUP34 / ITEM_SIZE;
constexpr int kMusicNameItem = MUS_NAME / ITEM_SIZE;
constexpr int kOutputBasicItem = OUT_ON / ITEM_SIZE;
constexpr int kOutputNameItem = OUT_FILE_LOCK / ITEM_SIZE;
constexpr uint8_t ByteOf(int offset) { return static_cast<uint8_t>(1u << (offset % ITEM_SIZE)); }

constexpr OnPurpose kOnPurpose[] = {
    // The program never stores what the device sends of the microphone block
    // or the effect region, and sends them only inside whole blocks (presets
    // and files sent as a whole): its image keeps its own values.
    {kImage, BLOCK_MIC_IN, kEvery, kEvery, kWholeItem, "the microphone block is never stored from the device"},
    {kImage, BLOCK_EFFECT, kEvery, kEvery, kWholeItem, "the effect region is never stored from the device"},
    // A music input's crossover, its group 34 and its name change in the
    // image but are never sent as items; only a whole music block carries them.
    {kImage, BLOCK_MUSIC_IN, kEvery, kMusicCrossoverItem, kWholeItem,
     "a music input's crossover goes only inside a whole block"},
    {kImage, BLOCK_MUSIC_IN, kEvery, kMusicGroup34Item, kWholeItem,
     "a music input's group 34 goes only inside a whole block"},
    {kImage, BLOCK_MUSIC_IN, kEvery, kMusicNameItem, kWholeItem, "a music input's name goes only inside a whole block"},
    // A speaker position chosen on a strip, or taken from the device's map,
    // marks no basic settings for sending: the device gets it in its system
    // bytes, the basic item only with the output's next basic edit. A store
    // as a machine preset and a file save pack it into the current image
    // meanwhile, and the store sends it to the stored preset only.
    {kImage, BLOCK_OUTPUT, kEvery, kOutputBasicItem, ByteOf(OUT_POSITION),
     "an output's speaker position reaches its basic item only with a basic edit"},
    // Output 1's file-lock byte: a file save marks it in the current image,
    // and a whole block of output 1 carries the lock state to the device
    // while the image keeps its own byte.
    {kImage, BLOCK_OUTPUT, 0, kOutputNameItem, ByteOf(OUT_FILE_LOCK),
     "output 1's file-lock byte is marked by file saves and whole blocks on one side only"},
};

// Whether the differing bytes of an image item all lie among those p lets differ.
bool OnlyBytesOf(const OnPurpose& p, const Bytes& program, const Bytes& device)
{
    if (p.bytes == kWholeItem)
        return true;
    for (size_t i = 0; i < program.size() && i < device.size(); ++i)
        if (program[i] != device[i] && (i >= ITEM_SIZE || !(p.bytes & (1u << i))))
            return false;
    return true;
}

// Why the item may differ as it does; null when it must not.
const char* WhyItMayDiffer(const CompareItem& item, const Bytes& program, const Bytes& device)
{
    for (const OnPurpose& p : kOnPurpose) {
        if (p.kind != item.kind)
            continue;
        if (item.kind == kSystem ? p.blockOrSubType == item.subType
                                 : p.blockOrSubType == item.blockType && (p.channel < 0 || p.channel == item.channel) &&
                                       (p.item < 0 || p.item == item.item) && OnlyBytesOf(p, program, device))
            return p.why;
    }
    return nullptr;
}

Bytes Slice(const Bytes& bytes, int offset, int size)
{
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + size);
}

bool Known(const DeviceState& state, const CompareItem& item)
{
    if (item.kind == CompareItem::Kind::System)
        return state.system.count(item.subType) != 0;
    return std::all_of(state.known.begin() + item.offset, state.known.begin() + item.offset + item.size,
                       [](bool k) { return k; });
}

Bytes BytesOf(const DeviceState& state, const CompareItem& item)
{
    if (item.kind == CompareItem::Kind::System)
        return state.system.at(item.subType);
    return Slice(state.image, item.offset, item.size);
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char byte[4];
    for (uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace

const std::vector<ChannelBlock>& ChannelBlocks()
{
    static const std::vector<ChannelBlock> blocks = {
        {BLOCK_EFFECT, "effect", EFFECT_OFFSET, EFFECT_SIZE, 1, EFFECT_SIZE, EFFECT_SENT_SIZE},
        {BLOCK_MIC_IN, "microphone", MIC_OFFSET, MIC_SIZE, 1, MIC_SIZE, MIC_SIZE},
        {BLOCK_MUSIC_IN, "music input", MUSIC_OFFSET, MUSIC_SIZE, MUSIC_COUNT, MUSIC_SIZE, MUSIC_SIZE},
        {BLOCK_OUTPUT, "output", OUTPUT_OFFSET, OUTPUT_SIZE, OUTPUT_COUNT, OUTPUT_SIZE, OUTPUT_SIZE},
    };
    return blocks;
}

std::vector<CompareItem> ComparedItems()
{
    std::vector<CompareItem> items;
    items.push_back({CompareItem::Kind::Image, "preset name", 0, 0, 0, PRESET_NAME_OFFSET, PRESET_NAME_SIZE});
    for (const ChannelBlock& b : ChannelBlocks()) {
        for (int c = 0; c < b.channels; ++c) {
            const std::string channel = b.channels > 1 ? std::string(b.name) + " " + std::to_string(c + 1) : b.name;
            for (int i = 0; i * ITEM_SIZE < b.size; ++i)
                items.push_back({CompareItem::Kind::Image, channel + " item " + std::to_string(i), b.blockType, c, i,
                                 b.offset + b.stride * c + i * ITEM_SIZE, ITEM_SIZE});
        }
    }
    for (int subType : kSystemSubTypes) {
        CompareItem item{CompareItem::Kind::System, "system " + std::to_string(subType)};
        item.subType = subType;
        items.push_back(item);
    }
    return items;
}

DeviceState TakeProgramState()
{
    DeviceState state;
    CommandLock lock(g_csCommand);
    state.image.assign(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    state.known.assign(IMAGE_SIZE, true);
    state.system[SYS_SOURCE_SET].assign(std::begin(g_sysInput), std::end(g_sysInput));
    // The status is kept one int per byte received.
    Bytes& status = state.system[SYS_STATUS];
    std::transform(std::begin(g_deviceStatus), std::end(g_deviceStatus), std::back_inserter(status),
                   [](int v) { return static_cast<uint8_t>(v); });
    state.system[SYS_VERSION].assign(std::begin(g_deviceVersion), std::end(g_deviceVersion));
    state.system[SYS_SYSTEM_DATA].assign(std::begin(g_sysMaster), std::end(g_sysMaster));
    state.system[SYS_SPK_TYPE_A].assign(g_sysOutputMap, g_sysOutputMap + 8);
    state.system[SYS_SPK_TYPE_B].assign(g_sysOutputMap + 8, g_sysOutputMap + 16);
    state.system[SYS_CUR_PRESET] = {g_curPresetNo};
    state.system[SYS_MODE_BLOCK].assign(std::begin(g_sysBlock64), std::end(g_sysBlock64));
    return state;
}

ComparisonResult Compare(const DeviceState& program, const DeviceState& device)
{
    ComparisonResult result;
    for (const CompareItem& item : ComparedItems()) {
        if (!Known(device, item)) {
            ++result.unread;
            continue;
        }
        ++result.compared;
        Difference d{item, BytesOf(program, item), BytesOf(device, item)};
        if (d.program == d.device)
            continue;
        d.why = WhyItMayDiffer(item, d.program, d.device);
        (d.why ? result.onPurpose : result.differing).push_back(std::move(d));
    }
    return result;
}

std::string Describe(const Difference& d)
{
    std::string text = d.item.name + ": program " + Hex(d.program) + " | device " + Hex(d.device);
    if (d.why)
        text += std::string(" (") + d.why + ")";
    return text;
}
