/*
 * Builds the soak's reads of the device's current preset and system bytes and assembles the
 * device's side from their replies. ReadbackRequests lists one read per system sub-type, then, for
 * each channel of each block, a whole-block read followed by item reads for what that reply does
 * not cover. AssembleDeviceState pairs requests and replies by index and keeps only replies that
 * answer their request. Each kept reply is copied into the image at the place the ChannelBlocks
 * table gives, and those bytes are marked known.
 */
#include "DeviceReadback.h"

#include "DataDefine.h"
#include "FrameRequest.h"

#include <algorithm>

namespace {

constexpr uint8_t kRead = 0xA2;
constexpr uint8_t kData = 0x53;
constexpr uint8_t kWholeBlock = 0x77;
constexpr int kReadPayload = 8;   // a read carries eight zero bytes

// Each sub-type travels in the frame's channel field, with item 0.
constexpr int kSystemReads[] = {SYS_PRESET_NAME, SYS_SOURCE_SET, SYS_STATUS,     SYS_VERSION,   SYS_SYSTEM_DATA,
                                SYS_SPK_TYPE_A,  SYS_SPK_TYPE_B, SYS_CUR_PRESET, SYS_MODE_BLOCK};

// preset is not set here, so it keeps the Frame's default, and a reply must carry that same preset
// to count as an answer.
devsim::Frame Read(int blockType, int channel, int item)
{
    devsim::Frame f;
    f.command = kRead;
    f.block = static_cast<uint8_t>(blockType);
    f.channel = static_cast<uint8_t>(channel);
    f.item = static_cast<uint8_t>(item);
    f.payload.assign(kReadPayload, 0);
    return f;
}

bool Answers(const devsim::Frame& request, const devsim::Frame& reply)
{
    // A reply with any other command, or addressed elsewhere, is not an answer, and its bytes stay
    // unknown.
    return reply.command == kData && reply.block == request.block && reply.channel == request.channel &&
           reply.item == request.item && reply.preset == request.preset;
}

// Where the reply to a block or item read belongs in the image; size 0 for
// a system read.
struct Place {
    int offset = 0;
    int size = 0;
};

// The first block of the request's type decides. With offset 1000 and stride 200, channel 2 whole
// gives 1400 for replySize bytes, and item 3 gives 1400 + 3 × ITEM_SIZE for ITEM_SIZE bytes.
Place PlaceOf(const devsim::Frame& request)
{
    for (const ChannelBlock& b : ChannelBlocks()) {
        if (b.blockType != request.block)
            continue;
        const int base = b.offset + b.stride * request.channel;
        if (request.item == kWholeBlock)
            return {base, b.replySize};
        return {base + request.item * ITEM_SIZE, ITEM_SIZE};
    }
    // No block of that type: size 0, and the reply is dropped.
    return {};
}

} // namespace

std::vector<devsim::Frame> ReadbackRequests()
{
    std::vector<devsim::Frame> requests;
    for (int subType : kSystemReads)
        requests.push_back(Read(BLOCK_SYSTEM, subType, 0));
    // Requests follow the ChannelBlocks order, so replies gathered in the same order pair up by
    // index. When replySize equals size, the item loop adds nothing.
    for (const ChannelBlock& b : ChannelBlocks()) {
        for (int c = 0; c < b.channels; ++c) {
            requests.push_back(Read(b.blockType, c, kWholeBlock));
            // A whole effect block stops short of the region's end: the rest item by item.
            for (int item = b.replySize / ITEM_SIZE; item < b.size / ITEM_SIZE; ++item)
                requests.push_back(Read(b.blockType, c, item));
        }
    }
    return requests;
}

DeviceState AssembleDeviceState(const std::vector<devsim::Frame>& requests, const std::vector<devsim::Frame>& replies)
{
    DeviceState state;
    state.image.assign(IMAGE_SIZE, 0);
    state.known.assign(IMAGE_SIZE, false);
    // Stops at the shorter list; requests past the last reply leave their bytes unknown.
    for (size_t i = 0; i < requests.size() && i < replies.size(); ++i) {
        const devsim::Frame& request = requests[i];
        const devsim::Frame& reply = replies[i];
        if (!Answers(request, reply))
            continue;
        if (request.block == BLOCK_SYSTEM && request.channel == SYS_PRESET_NAME) {
            // Only a name of exactly PRESET_NAME_SIZE bytes is taken.
            if (reply.payload.size() != PRESET_NAME_SIZE)
                continue;
            std::copy(reply.payload.begin(), reply.payload.end(), state.image.begin() + PRESET_NAME_OFFSET);
            std::fill_n(state.known.begin() + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, true);
        } else if (request.block == BLOCK_SYSTEM) {
            // System payloads are kept whole, at any size; a repeated sub-type would replace the
            // earlier one.
            state.system[request.channel] = reply.payload;
        } else if (const Place place = PlaceOf(request); place.size > 0 &&
                                                         reply.payload.size() == static_cast<size_t>(place.size)) {
            std::copy(reply.payload.begin(), reply.payload.end(), state.image.begin() + place.offset);
            std::fill_n(state.known.begin() + place.offset, place.size, true);
        }
    }
    return state;
}
