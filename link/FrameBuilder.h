// The command frame and its builders. A frame is
//   82 82 82 EE | cmd | address | preset | block type | channel/sub-type | item
//   | link flag | 0 | payload length (u16 LE) | payload | XOR checksum | AA
// Builders read the device image and the system bytes and set the last-built
// frame, so callers hold g_csCommand while they build.
#pragma once

#include "FrameRequest.h"
#include "SendData.h"

#include <cstdint>
#include <memory>

// Commands and replies.
constexpr uint8_t CMD_WRITE = 0xA1;
constexpr uint8_t CMD_READ = 0xA2;
constexpr uint8_t REPLY_ACK = 0x51;
constexpr uint8_t REPLY_NAK = 0x52;
constexpr uint8_t REPLY_DATA = 0x53;


constexpr uint8_t ITEM_WHOLE_BLOCK = 0x77;


// Frame geometry.
constexpr int FRAME_HEADER_SIZE = 14;
constexpr int FRAME_OVERHEAD = 16;     // header + checksum + end byte
constexpr uint8_t FRAME_PREAMBLE = 0x82;
constexpr uint8_t FRAME_START = 0xEE;
constexpr uint8_t FRAME_END = 0xAA;
// The largest frame: header, a whole output block, checksum and end byte.
constexpr int FRAME_STAGE_SIZE = 316;

// The frame most recently built (not owned; the serial monitor reads it).
// Under g_csCommand; the frame clears it when it is deleted.
extern CSendData* g_pLastBuiltFrame;
// Forgets the last-built frame, as at program load.
void ResetFrameBuilderGlobals();

// XOR of frame bytes 4 .. n-3.
uint8_t FrameChecksum(const uint8_t* frame, int n);

std::unique_ptr<CSendData> BuildItemFrame(int blockType, int channel, int item);
std::unique_ptr<CSendData> BuildBlockFrame(int preset, int blockType, int channel, bool fromCurrent, bool fromStored);
std::unique_ptr<CSendData> BuildBlockReadFrame(int preset, int blockType, int channel, bool toCurrent, bool whole);
std::unique_ptr<CSendData> BuildSystemReadFrame(int subType, int preset);
// Null for a sub-type that carries no payload to write.
std::unique_ptr<CSendData> BuildSystemFrame(int subType, int preset);

// A write frame of block type 9 carrying the given payload under a sub-type
// byte (the firmware frames put their step code there); null when the
// payload does not fit the largest frame.
std::unique_ptr<CSendData> BuildSystemPayloadFrame(int subType, const uint8_t* payload, int length);

// The frame a model request asks for: an item or whole block of the current
// image, a system write, or the status poll.
std::unique_ptr<CSendData> BuildRequestedFrame(const FrameRequest& request);

// Size and offset of a block in an image; size 0 for an unknown type or channel.
struct BlockSource {
    int offset;
    int size;
};
BlockSource BlockLocation(int blockType, int channel);
