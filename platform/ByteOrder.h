// Little-endian access to byte buffers: the device image, frames and archives
// are little-endian whatever the host is.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t ReadU16LE(const uint8_t* p)
{
    // Byte 0 is the low byte: {0x34, 0x12} reads as 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline void WriteU16LE(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint32_t ReadU32LE(const uint8_t* p)
{
    // Each byte is widened to uint32_t before its shift, so p[3] << 24 cannot overflow a signed
    // int when its top bit is set.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void WriteU32LE(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint64_t ReadU64LE(const uint8_t* p)
{
    // Two 32-bit halves, the low one first: bytes 0..3 give bits 0..31.
    return static_cast<uint64_t>(ReadU32LE(p)) | (static_cast<uint64_t>(ReadU32LE(p + 4)) << 32);
}

inline void WriteU64LE(uint8_t* p, uint64_t v)
{
    WriteU32LE(p, static_cast<uint32_t>(v));
    WriteU32LE(p + 4, static_cast<uint32_t>(v >> 32));
}

inline float ReadF32LE(const uint8_t* p)
{
    // The bits are copied with memcpy rather than read through a cast pointer, so the float gets
    // the exact pattern stored without breaking aliasing rules.
    const uint32_t bits = ReadU32LE(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void WriteF32LE(uint8_t* p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    WriteU32LE(p, bits);
}

inline double ReadF64LE(const uint8_t* p)
{
    const uint64_t bits = ReadU64LE(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void WriteF64LE(uint8_t* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    WriteU64LE(p, bits);
}
