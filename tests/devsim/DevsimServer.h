// Carries the emulated device's bytes: a pump over any byte stream (a
// connected socket, or later a pseudo-terminal's master side) and a TCP
// listener that serves one client at a time through it.
#pragma once

#include "DeviceSim.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace devsim {

enum class StreamEnd { PeerClosed, DeviceClosed, DeviceReset, Stopped, Error };

// Writes all of data to a socket or terminal; false when the other end has
// gone or the write failed.
bool WriteAll(int fd, const uint8_t* data, size_t size);

// Reads fd, feeds the device and writes its replies (waiting the delays it
// asks for) until the peer closes, the device closes the stream, an error
// occurs or stopFd becomes readable. Does not close fd.
StreamEnd ServeStream(DeviceSim& sim, int fd, int stopFd);

class DevsimServer {
public:
    explicit DevsimServer(DeviceSim& sim);
    ~DevsimServer();
    DevsimServer(const DevsimServer&) = delete;
    DevsimServer& operator=(const DevsimServer&) = delete;

    // Listens on address:port (port 0: any free port) and serves on a thread
    // of its own. False when the address cannot be used.
    bool Start(const std::string& address, uint16_t port);
    void Stop();
    uint16_t Port() const { return m_port; }
    // Connections accepted so far.
    int ConnectionCount() const { return m_connections; }

private:
    void Run();

    DeviceSim& m_sim;
    int m_listen = -1;
    int m_stopPipe[2] = {-1, -1};
    uint16_t m_port = 0;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

} // namespace devsim
