// What the model asks the link to send, once it has packed the group into the
// device image: the link turns it into frame bytes (BuildRequestedFrame). The
// model itself never builds protocol bytes.
#pragma once

// Block types of the frames.
constexpr int BLOCK_MIC_IN = 1;
constexpr int BLOCK_EFFECT = 2;
constexpr int BLOCK_MUSIC_IN = 3;
constexpr int BLOCK_OUTPUT = 4;
constexpr int BLOCK_STATUS_POLL = 7;   // pseudo type of the item builder: the status read
constexpr int BLOCK_SYSTEM = 9;

// System sub-types.
constexpr int SYS_PRESET_NAME = 0;
constexpr int SYS_SOURCE_SET = 2;
constexpr int SYS_STATUS = 3;
constexpr int SYS_VERSION = 4;
constexpr int SYS_SYSTEM_DATA = 5;
constexpr int SYS_SPK_TYPE_A = 6;
constexpr int SYS_SPK_TYPE_B = 7;
constexpr int SYS_CUR_PRESET = 52;
constexpr int SYS_MODE_BLOCK = 64;
constexpr int SYS_WIFI_RESET = 65;
constexpr int SYS_FACTORY_RESET = 96;
constexpr int SYS_HANDSHAKE = 0xCC;

struct FrameRequest {
    enum Kind {
        Item,          // one 8-byte item of a channel block of the current image
        Block,         // a whole channel block of the current image
        System,        // a system write of a sub-type
        StatusPoll,    // the status read the worker sends when nothing is pending
    };
    Kind kind = StatusPoll;
    int blockType = 0;   // Item, Block
    int channel = 0;     // Item, Block: channel index; System: sub-type
    int item = 0;        // Item
    int preset = 0;      // System, Block: preset byte

    static FrameRequest ItemWrite(int blockType, int channel, int item) { return {Item, blockType, channel, item, 0}; }
    static FrameRequest BlockWrite(int blockType, int channel, int preset = 0) { return {Block, blockType, channel, 0, preset}; }
    static FrameRequest SystemWrite(int subType, int preset = 0) { return {System, 0, subType, 0, preset}; }
    static FrameRequest Status() { return {}; }

    bool operator==(const FrameRequest&) const = default;
};
