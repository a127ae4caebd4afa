// Flags shared between the window thread and the link's threads. Each is one
// word written by one thread and polled by another, hence atomic.
#pragma once

#include <atomic>
#include <cstdint>

// Which transport carries the link.
enum class LinkType { None = 0, Usb = 1, Network = 2, Serial = 3 };

extern std::atomic<int> g_bLinkRunning;     // transport running
extern std::atomic<int> g_bLinkPaused;      // set while an update is being cancelled
extern std::atomic<int> g_bDeviceFault;     // the device sent an empty data reply
extern std::atomic<int> g_bUpdateDone;      // a firmware update has just finished
extern std::atomic<int> g_netLinkOpen;      // the TCP link is open
extern std::atomic<LinkType> g_linkType;
extern std::atomic<int> g_bTransferActive;  // a bulk transfer or long command is under way

// Flag words addressed by entry number.
constexpr int STATUS_FLAG_COUNT = 32;
extern std::atomic<int> g_statusFlags[STATUS_FLAG_COUNT];

enum StatusFlag {
    SF_FW_HAS_MCU = 12,        // the firmware file held an MCU image
    SF_FW_HAS_DSP = 13,        // the firmware file held a DSP image
    SF_FW_POLL_RUNNING = 14,   // the firmware connection poll is running
    SF_HANDSHAKE_PENDING = 15,
    SF_FIRMWARE_MODE = 17,
    SF_SERIAL_IN_FLIGHT = 22,  // the frame in flight on the serial link
    SF_SEND_MASTER = 24,       // send the master system block next
    SF_SEND_INPUT = 25,        // send the input system block next
    SF_DATA_LOCKED = 29,
    SF_DATA_UNLOCKED = 30,
};

inline std::atomic<int>& g_bDataLocked = g_statusFlags[SF_DATA_LOCKED];
inline std::atomic<int>& g_bDataUnlocked = g_statusFlags[SF_DATA_UNLOCKED];

// Transfer state of the two transports, cleared when their link closes.
extern std::atomic<int> g_usbTransferState[3];
extern std::atomic<int> g_netTransferState[2];

// State of reading a firmware image in Intel HEX form. Window thread only.
struct HexParseState {
    uint32_t address;
    int recordCount;
    int byteCount;
    uint8_t record[11];
};
extern HexParseState g_hexParseState;

// The USB half, then the network half (g_netLinkOpen included).
void ResetTransferState();
void ResetUsbTransferState();
void ResetNetTransferState();
// Before a firmware file is read.
void ResetHexParseState();

// Every flag and state above back to 0.
void ClearLinkFlags();
