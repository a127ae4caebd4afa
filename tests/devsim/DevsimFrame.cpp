/*
 * Encodes frames to wire bytes and recovers them from a stream. FrameReader keeps unparsed bytes
 * in m_pending between Push calls, so a frame may arrive split over any number of reads. Each Push
 * returns the frames that became whole and how many candidates it rejected.
 */
#include "DevsimFrame.h"

#include <algorithm>
#include <array>

namespace devsim {

namespace {

constexpr std::array<uint8_t, 4> kStart = {0x82, 0x82, 0x82, 0xEE};
constexpr size_t kHeader = 14;         // start through the length field
constexpr size_t kTrailer = 2;         // XOR and end byte
constexpr uint8_t kEnd = 0xAA;
// Nothing the program sends is near this; a larger length is a damaged header.
constexpr size_t kMaxPayload = 512;

uint8_t Xor(const uint8_t* p, size_t n)
{
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i)
        x ^= p[i];
    return x;
}

} // namespace

Bytes Encode(const Frame& f)
{
    const size_t length = f.payload.size();
    Bytes out(kStart.begin(), kStart.end());
    // Ten bytes follow the start sequence: seven fields, a zero, and the length low byte first.
    // For example, an empty payload makes a 16-byte frame.
    out.insert(out.end(), {f.command, f.address, f.preset, f.block, f.channel, f.item, f.link, 0x00,
                           static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)});
    out.insert(out.end(), f.payload.begin(), f.payload.end());
    // The XOR covers everything after the start sequence, length bytes included, up to the last
    // payload byte.
    out.push_back(Xor(out.data() + kStart.size(), out.size() - kStart.size()));
    out.push_back(kEnd);
    return out;
}

FrameReader::Result FrameReader::Push(const uint8_t* data, size_t n)
{
    Result result;
    m_pending.insert(m_pending.end(), data, data + n);
    for (;;) {
        const auto start = std::search(m_pending.begin(), m_pending.end(), kStart.begin(), kStart.end());
        if (start == m_pending.end()) {
            // Keep a tail that may be the first bytes of a start sequence.
            const size_t keep = std::min(m_pending.size(), kStart.size() - 1);
            m_pending.erase(m_pending.begin(), m_pending.end() - static_cast<long>(keep));
            return result;
        }
        m_pending.erase(m_pending.begin(), start);
        if (m_pending.size() < kHeader)
            return result;

        // Bytes 12 and 13 hold the length, low byte first.
        const size_t length = m_pending[12] | (m_pending[13] << 8);
        const size_t total = kHeader + length + kTrailer;
        // An oversized length is dropped before waiting for its bytes, so a damaged header cannot
        // stall the stream.
        if (length > kMaxPayload) {
            ++result.rejected;
            m_pending.erase(m_pending.begin());
            continue;
        }
        if (m_pending.size() < total)
            return result;

        const uint8_t* p = m_pending.data();
        if (p[total - 1] != kEnd || p[total - 2] != Xor(p + kStart.size(), total - kTrailer - kStart.size())) {
            // Look for a start again right after this one.
            ++result.rejected;
            // Dropping a single byte, rather than the whole span, lets a real start sequence
            // inside the damaged frame still be found.
            m_pending.erase(m_pending.begin());
            continue;
        }
        Frame f;
        f.command = p[4];
        f.address = p[5];
        f.preset = p[6];
        f.block = p[7];
        f.channel = p[8];
        f.item = p[9];
        f.link = p[10];
        f.payload.assign(p + kHeader, p + kHeader + length);
        result.frames.push_back(std::move(f));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(total));
    }
}

} // namespace devsim
