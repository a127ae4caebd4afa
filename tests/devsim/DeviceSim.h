// The emulated device: bytes in, replies out. It holds its own 5000-byte
// current image and six stored presets (as from the factory: every band slot
// a neutral band, every crossover open, the other bytes zero but the names)
// and system bytes, answers every request the program sends, stores writes,
// records what it received, and can be told to misbehave. Transports
// (DevsimServer) carry its bytes; tests steer it through the control calls,
// which are safe from any thread.
#pragma once

#include "DevsimFrame.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

constexpr int kImageSize = 5000;
constexpr int kPresets = 6;
constexpr int kVersionSize = 11;
constexpr uint8_t kDefaultHandshakeAnswer = 0x55;
constexpr const char* kDefaultVersion = "MPQV-CV1.00";

// Protocol bytes as the device knows them.
constexpr uint8_t kWrite = 0xA1;
constexpr uint8_t kRead = 0xA2;
constexpr uint8_t kAck = 0x51;
constexpr uint8_t kNak = 0x52;
constexpr uint8_t kData = 0x53;
constexpr uint8_t kSystemBlock = 9;
constexpr uint8_t kWholeBlock = 0x77;
constexpr uint8_t kHandshake = 0xCC;

enum class Fault {
    Refuse,        // answer a refusal instead of the reply
    EmptyData,     // data replies carry no payload; a firmware step gets an empty data reply instead of its answer
    BadChecksum,   // the reply's checksum byte is wrong
    Split,         // the reply goes out in pieces with gaps between them
    Coalesce,      // the reply is held back and goes out with the next one, in one write
    Close,         // close the connection instead of answering
    Silence,       // ignore the frame: no reply, nothing stored
    Restart,       // take the frame, then drop the connection without a reply (firmware steps only)
    Reset,         // answer the frame, then reset the connection: the peer's next send fails (firmware steps only)
};

// The images a firmware update delivered, as the device rebuilt them from its
// frames: the DSP image by the target address of each data frame (the last
// frame's zero fill included), the MCU image from its header and data frames
// (the last frame's 0xFF fill included).
struct FirmwareImages {
    Bytes dsp;
    Bytes mcu;
    int endChecksum = -1;   // the end frame's byte; -1 before one arrived
    int starts = 0;         // start frames received
    bool active = false;    // between a start frame and the end frame
};

// Where the device keeps one block type in a preset image.
struct BlockLayout {
    uint8_t type;
    int offset;
    int stride;     // distance between the channels' blocks
    int channels;
    int size;       // bytes of the region an item may address
    int sentSize;   // bytes a whole-block frame carries
    int bandSlots;  // equaliser band items at the start of each channel's block
    int crossoverItem;   // the item of the channel's high-pass and low-pass
};

// One write to the transport, after waiting delay.
struct Write {
    std::chrono::milliseconds delay{0};
    Bytes bytes;
};

struct Output {
    std::vector<Write> writes;
    bool close = false;
    bool reset = false;   // after the writes, the connection is reset rather than closed
};

class DeviceSim {
public:
    DeviceSim();

    // --- Stream side ---
    // Takes the bytes of one read and answers every whole frame among them.
    Output Receive(const uint8_t* data, size_t n);
    // A new connection: partial frames and held replies are dropped.
    void ResetStream();

    // --- Control ---
    // times: -1 every frame from now on, n the next n frames it applies to, 0 off.
    void SetFault(Fault fault, int times = -1);
    void ClearFaults();
    void SetDelay(std::chrono::milliseconds delay);
    void SetSplit(int pieceBytes, std::chrono::milliseconds gap);
    void SetHandshakeAnswer(uint8_t answer);
    // Up to 11 characters; shorter texts are padded with spaces.
    void SetVersion(const std::string& text);

    // preset 0 is the current image, 1 to 6 the stored ones.
    Bytes Image(int preset) const;
    void SetImageBytes(int preset, int offset, const Bytes& bytes);
    // The system bytes of a sub-type (2, 3, 4, 5, 6, 7, 52, 64). The status
    // (3) follows the input bytes (2) and master enable (5) whenever a frame
    // writes them; a status set here stands until then.
    Bytes System(int subType) const;
    void SetSystem(int subType, const Bytes& bytes);

    // --- Firmware mode ---
    // A start frame ('6') puts the device in firmware mode and forgets the
    // images of an earlier update; the end frame ('9') ends it. Outside it the
    // firmware steps are acknowledged and change nothing. Inside it frames in
    // the wrong order or of the wrong size are refused.
    FirmwareImages Firmware() const;
    // Frames of one firmware step code get the fault (Refuse, Silence, Close,
    // Restart or EmptyData instead of their answer, Reset after it); times as
    // for SetFault.
    void SetFirmwareFault(uint8_t code, Fault fault, int times = -1);

    // Every whole frame received, in order, whatever the faults did with it.
    std::vector<Frame> ReceivedFrames() const;
    int RejectedCount() const;
    void ClearReceived();
    // Waits until at least count frames have been received; false on timeout.
    bool WaitForFrames(size_t count, std::chrono::milliseconds timeout) const;

private:
    bool Take(Fault fault);
    void Answer(const Frame& request, Output& out);
    Frame Respond(const Frame& request);
    Frame Reply(const Frame& request, uint8_t code, Bytes payload = {}) const;
    Frame Refuse(const Frame& request) const { return Reply(request, kNak); }
    Frame BlockRequest(const Frame& request, const BlockLayout& block);
    Frame SystemRequest(const Frame& request);
    Frame FirmwareRequest(const Frame& request);
    // The status report takes the input bytes and master enable as they now are.
    void ReportInputAndMaster();
    // The fault set for this frame's firmware step, if any is due.
    bool TakeFirmwareFault(const Frame& request, Fault fault);
    uint8_t* ImageAt(int preset) { return m_images[preset].data(); }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_received;
    FrameReader m_reader;
    std::vector<std::vector<uint8_t>> m_images;   // 0 current, 1..6 stored
    std::map<int, Bytes> m_system;
    uint8_t m_handshakeAnswer = kDefaultHandshakeAnswer;
    std::map<Fault, int> m_faults;
    std::chrono::milliseconds m_delay{0};
    int m_splitPiece = 3;
    std::chrono::milliseconds m_splitGap{20};
    Bytes m_held;                                 // a reply held back to coalesce
    FirmwareImages m_firmware;
    bool m_bErased = false;                       // the DSP erase came in this update
    std::map<std::pair<uint8_t, Fault>, int> m_firmwareFaults;
    std::vector<Frame> m_log;
    int m_rejected = 0;
};

} // namespace devsim
