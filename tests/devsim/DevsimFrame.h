// The emulated device's own reading of the command frame:
//   82 82 82 EE | command | address | preset | block | channel | item | link |
//   00 | payload length (u16, low byte first) | payload | XOR | AA
// where XOR covers the command byte through the last payload byte. Written
// apart from the program's frame code so that one misreading cannot hide in
// both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devsim {

using Bytes = std::vector<uint8_t>;

struct Frame {
    uint8_t command = 0;
    uint8_t address = 1;
    uint8_t preset = 0;
    uint8_t block = 0;
    uint8_t channel = 0;   // or the system sub-type
    uint8_t item = 0;
    uint8_t link = 0;
    Bytes payload;
};

// The frame's bytes on the wire.
Bytes Encode(const Frame& frame);

// Picks whole frames out of a byte stream that arrives in arbitrary pieces.
class FrameReader {
public:
    struct Result {
        std::vector<Frame> frames;
        int rejected = 0;   // frames that failed their checksum, end byte or length
    };
    Result Push(const uint8_t* data, size_t n);
    void Reset() { m_pending.clear(); }
    // Bytes of a frame not yet whole (or a few stray bytes) are waiting.
    bool HasPending() const { return !m_pending.empty(); }

private:
    Bytes m_pending;
};

} // namespace devsim
