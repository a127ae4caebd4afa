// A binary archive in the framework's layout: little-endian integers and
// floats, byte-length-prefixed strings and counts. Storing appends to a byte
// buffer that the caller writes out; loading reads a byte buffer and never
// trusts a length from it: a read past the end fails the archive, yields
// zeros, and every later read fails too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CArchive {
public:
    enum Mode { store, load };

    CArchive();                                   // storing
    explicit CArchive(std::vector<uint8_t> data); // loading

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    bool IsFailed() const { return m_failed; }
    bool AtEnd() const { return m_pos >= m_data.size(); }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_data.size() - m_pos; }
    const std::vector<uint8_t>& Data() const { return m_data; }

    void Write(const void* bytes, size_t n);
    // Reads n bytes; false (and the destination zero-filled) when fewer remain.
    bool Read(void* bytes, size_t n);

    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int8_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    // Strings are stored as their bytes (GBK where they came from a field).
    CArchive& operator<<(const std::string& s);

    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& s);

    // Element counts: 16 bits, or 0xFFFF and 32 bits.
    void WriteCount(uint32_t n);
    uint32_t ReadCount();

private:
    Mode m_mode;
    std::vector<uint8_t> m_data;
    size_t m_pos = 0;
    bool m_failed = false;
};
