/*
 * Serialises values into a growing byte buffer in store mode and reads them back from a given
 * buffer in load mode. It uses little-endian fixed widths, length-prefixed strings and 16- or
 * 32-bit counts. Reads advance m_pos. A read past the end sets a failure flag that stays set,
 * after which every read fails and numeric targets come back zero.
 */
#include "Archive.h"

#include "ByteOrder.h"

#include <cstring>

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::vector<uint8_t> data) : m_mode(load), m_data(std::move(data)) {}

void CArchive::Write(const void* bytes, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    m_data.insert(m_data.end(), p, p + n);
    // In store mode the position always sits at the end of what was written.
    m_pos = m_data.size();
}

bool CArchive::Read(void* bytes, size_t n)
{
    // Once the archive has failed, even a read that would fit fails, so a truncated archive cannot
    // resync on later fields.
    if (m_failed || n > Remaining()) {
        m_failed = true;
        // Zeroing the target makes a failed read yield 0, not stale bytes; Load relies on this
        // because it ignores the result.
        std::memset(bytes, 0, n);
        return false;
    }
    std::memcpy(bytes, m_data.data() + m_pos, n);
    m_pos += n;
    return true;
}

namespace {

template <typename T, typename Put>
void Store(CArchive& ar, T v, Put put)
{
    uint8_t b[sizeof(T)];
    put(b, v);
    ar.Write(b, sizeof b);
}

template <typename T, typename Get>
void Load(CArchive& ar, T& v, Get get)
{
    uint8_t b[sizeof(T)];
    ar.Read(b, sizeof b);
    // Signed loads reuse the unsigned readers and narrow, so 0xFFFF read into an int16_t gives -1.
    v = static_cast<T>(get(b));
}

} // namespace

CArchive& CArchive::operator<<(uint8_t v) { Write(&v, 1); return *this; }
CArchive& CArchive::operator<<(int8_t v) { Write(&v, 1); return *this; }
CArchive& CArchive::operator<<(uint16_t v) { Store(*this, v, WriteU16LE); return *this; }
CArchive& CArchive::operator<<(int16_t v) { return *this << static_cast<uint16_t>(v); }
CArchive& CArchive::operator<<(uint32_t v) { Store(*this, v, WriteU32LE); return *this; }
CArchive& CArchive::operator<<(int32_t v) { return *this << static_cast<uint32_t>(v); }
CArchive& CArchive::operator<<(float v) { Store(*this, v, WriteF32LE); return *this; }
CArchive& CArchive::operator<<(double v) { Store(*this, v, WriteF64LE); return *this; }

CArchive& CArchive::operator>>(uint8_t& v) { Read(&v, 1); return *this; }
CArchive& CArchive::operator>>(int8_t& v) { Read(&v, 1); return *this; }
CArchive& CArchive::operator>>(uint16_t& v) { Load(*this, v, ReadU16LE); return *this; }
CArchive& CArchive::operator>>(int16_t& v) { Load(*this, v, ReadU16LE); return *this; }
CArchive& CArchive::operator>>(uint32_t& v) { Load(*this, v, ReadU32LE); return *this; }
CArchive& CArchive::operator>>(int32_t& v) { Load(*this, v, ReadU32LE); return *this; }
CArchive& CArchive::operator>>(float& v) { Load(*this, v, ReadF32LE); return *this; }
CArchive& CArchive::operator>>(double& v) { Load(*this, v, ReadF64LE); return *this; }

// String length prefix: one byte below 0xFF; else 0xFF and a 16-bit length
// below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length.
CArchive& CArchive::operator<<(const std::string& s)
{
    const size_t n = s.size();
    // Example: 300 bytes store as FF, then 2C 01, then the text; 255 bytes already need the FF
    // marker.
    if (n < 0xFF) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF)
              << static_cast<uint32_t>(n);
    }
    Write(s.data(), n);
    return *this;
}

CArchive& CArchive::operator>>(std::string& s)
{
    s.clear();
    uint8_t b = 0;
    *this >> b;
    uint32_t n = b;
    if (b == 0xFF) {
        uint16_t w = 0;
        *this >> w;
        n = w;
        if (w == 0xFFFE) {
            // A wide string was stored; this program reads only byte strings.
            m_failed = true;
            return *this;
        }
        if (w == 0xFFFF)
            *this >> n;
    }
    // A length beyond the remaining bytes fails and leaves s empty without moving the position.
    if (m_failed || n > Remaining()) {
        m_failed = true;
        return *this;
    }
    s.assign(reinterpret_cast<const char*>(m_data.data() + m_pos), n);
    m_pos += n;
    return *this;
}

void CArchive::WriteCount(uint32_t n)
{
    // Example: 70000 stores as FF FF then 70 11 01 00; 65535 itself also takes the long form.
    if (n < 0xFFFF) {
        *this << static_cast<uint16_t>(n);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << n;
    }
}

uint32_t CArchive::ReadCount()
{
    uint16_t w = 0;
    *this >> w;
    // After a failure w is 0, so a truncated count reads as zero.
    if (w != 0xFFFF)
        return w;
    uint32_t n = 0;
    *this >> n;
    return n;
}
