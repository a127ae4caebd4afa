// A plain TCP client for tests that talk to the emulator byte by byte. Every
// read gives up after a few seconds, so a missing reply fails a test instead
// of hanging it.
#pragma once

#include "DevsimFrame.h"

#include <cstdint>
#include <optional>

namespace devsim {

class DevsimClient {
public:
    DevsimClient() = default;
    ~DevsimClient();
    DevsimClient(const DevsimClient&) = delete;
    DevsimClient& operator=(const DevsimClient&) = delete;

    bool Connect(uint16_t port);
    void Close();
    int Fd() const { return m_fd; }
    bool Send(const Bytes& bytes);
    // Exactly n bytes, or nothing when the connection ends or goes quiet first.
    std::optional<Bytes> ReadExactly(size_t n);
    // One receive: the bytes it got; empty when the peer closed; nullopt on error or time-out.
    std::optional<Bytes> ReadSome(size_t max);

private:
    int m_fd = -1;
};

} // namespace devsim
