// What the soak compares between the program and the device: the current
// preset's image, item by item as the protocol addresses it, and the system
// bytes, sub-type by sub-type. Both sides are held in the same shape; the
// device's side is read back over the wire (DeviceReadback), the program's
// copied from its globals.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A channel block of the image as the frames address it.
struct ChannelBlock {
    int blockType;
    const char* name;
    int offset;
    int stride;      // distance between the channels' blocks
    int channels;
    int size;
    int replySize;   // what a whole-block read brings back
};

// The microphone, the effect region, the music inputs and the outputs.
const std::vector<ChannelBlock>& ChannelBlocks();

// The current preset and the system bytes of one side.
struct DeviceState {
    Bytes image;                  // 5000 bytes
    std::vector<bool> known;      // per image byte: the side gave it
    std::map<int, Bytes> system;  // by system sub-type
};

// One thing compared: eight bytes (or a block's name field) of a channel's
// block, the preset name, or one system sub-type.
struct CompareItem {
    enum class Kind { Image, System };
    Kind kind;
    std::string name;
    int blockType = 0;   // Image items: the frame's block type (0: the name)
    int channel = 0;
    int item = 0;
    int offset = 0;      // Image items: where in the image
    int size = 0;
    int subType = 0;     // System items
};

// Every item the comparison looks at, in image order, then the system ones.
std::vector<CompareItem> ComparedItems();

// The program's side, copied under the command lock.
DeviceState TakeProgramState();

struct Difference {
    CompareItem item;
    Bytes program;
    Bytes device;
    const char* why = nullptr;   // set when the item may differ on purpose
};

struct ComparisonResult {
    std::vector<Difference> differing;   // neither equal nor meant to differ
    std::vector<Difference> onPurpose;   // differing as the program is meant to
    int compared = 0;
    int unread = 0;                      // items the device would not give
};

ComparisonResult Compare(const DeviceState& program, const DeviceState& device);

// "output 3 item 31" and the bytes of both sides, for the soak's report.
std::string Describe(const Difference& d);
