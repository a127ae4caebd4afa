/*
 * Serves one DeviceSim over TCP on a background thread, one connection at a time. Run accepts a
 * client, and ServeStream passes each chunk read to DeviceSim::Receive. It then performs the
 * returned writes with their delays and closes or resets as the Output asks. The stop pipe is
 * polled during every socket wait and delay, so Stop can interrupt a blocked read or a pending
 * delay before joining the thread.
 */
#include "DevsimServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

namespace {

// Waits up to timeoutMs (-1 forever) for fd to become readable or stopFd to be
// signalled. 1 readable, 0 timed out, -1 stopped or failed.
int WaitReadable(int fd, int stopFd, int timeoutMs)
{
    // The stop pipe comes first, so a stop wins even when data is ready too. With fd below zero
    // only the pipe is polled, which turns the call into a delay that a stop can cut short.
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {fd, POLLIN, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    for (;;) {
        const int r = poll(fds, count, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (fds[0].revents & POLLIN))
            return -1;
        if (r == 0)
            return 0;
        return 1;
    }
}

} // namespace

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        // A socket must not raise SIGPIPE when the peer has gone; other
        // streams (a terminal) take plain writes.
        ssize_t n = send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK)
            n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A send that writes zero bytes counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

StreamEnd ServeStream(DeviceSim& sim, int fd, int stopFd)
{
    uint8_t buffer[1024];
    for (;;) {
        if (WaitReadable(fd, stopFd, -1) < 0)
            return StreamEnd::Stopped;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return StreamEnd::PeerClosed;
        if (n < 0)
            return errno == ECONNRESET ? StreamEnd::PeerClosed : StreamEnd::Error;

        const Output out = sim.Receive(buffer, static_cast<size_t>(n));
        for (const Write& w : out.writes) {
            if (w.delay.count() > 0 && WaitReadable(-1, stopFd, static_cast<int>(w.delay.count())) < 0)
                return StreamEnd::Stopped;
            // A failed write ends the stream as if the peer had closed.
            if (!WriteAll(fd, w.bytes.data(), w.bytes.size()))
                return StreamEnd::PeerClosed;
        }
        // The connection closes only after every write of this read has gone out.
        if (out.close)
            return out.reset ? StreamEnd::DeviceReset : StreamEnd::DeviceClosed;
    }
}

DevsimServer::DevsimServer(DeviceSim& sim) : m_sim(sim) {}

DevsimServer::~DevsimServer()
{
    Stop();
}

bool DevsimServer::Start(const std::string& address, uint16_t port)
{
    // A server whose thread is still running cannot be started again.
    if (m_thread.joinable())
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1)
        return false;

    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        return false;
    const int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t len = sizeof addr;
    // With port 0 the system picks a free port, and getsockname reads back the bound port for
    // m_port. A backlog of 1 suits serving one connection at a time.
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 1) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread(&DevsimServer::Run, this);
    return true;
}

void DevsimServer::Stop()
{
    if (!m_thread.joinable())
        return;
    const uint8_t byte = 1;
    // The byte stays unread, so every wait of the serving thread sees it.
    while (write(m_stopPipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
    close(m_listen);
    close(m_stopPipe[0]);
    close(m_stopPipe[1]);
    m_listen = m_stopPipe[0] = m_stopPipe[1] = -1;
}

void DevsimServer::Run()
{
    for (;;) {
        // Further clients wait in the listen queue until the current stream ends.
        if (WaitReadable(m_listen, m_stopPipe[0], -1) < 0)
            return;
        const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Pieces of a split reply must leave as separate segments.
        const int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ++m_connections;
        // Each connection starts without any partial frame or held reply left from the previous
        // one.
        m_sim.ResetStream();
        const StreamEnd end = ServeStream(m_sim, client, m_stopPipe[0]);
        if (end == StreamEnd::DeviceReset) {
            // Closing at once, with nothing left to send, resets the connection.
            const linger at_once{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
        }
        close(client);
        // Any other ending goes back to accepting the next client.
        if (end == StreamEnd::Stopped)
            return;
    }
}

} // namespace devsim
