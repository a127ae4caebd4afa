/*
 * Opens a loopback TCP connection to a given port and exchanges raw bytes on it, sending through
 * WriteAll and reading with recv. Connect sets a five-second receive timeout, so ReadSome and
 * ReadExactly report failure instead of blocking forever.
 */
#include "DevsimClient.h"

#include "DevsimServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

namespace {
constexpr int kReadTimeoutSeconds = 5;
}

DevsimClient::~DevsimClient()
{
    Close();
}

bool DevsimClient::Connect(uint16_t port)
{
    // Connecting again first closes any earlier socket.
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    timeval timeout{kReadTimeoutSeconds, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const int on = 1;
    // Disables Nagle's algorithm, so each Send leaves at once instead of waiting to merge with
    // later bytes.
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Close();
        return false;
    }
    return true;
}

void DevsimClient::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool DevsimClient::Send(const Bytes& bytes)
{
    return WriteAll(m_fd, bytes.data(), bytes.size());
}

std::optional<Bytes> DevsimClient::ReadSome(size_t max)
{
    Bytes buffer(max);
    for (;;) {
        const ssize_t n = recv(m_fd, buffer.data(), max, 0);
        // A signal interrupting recv is retried. A timeout appears as a failure with EAGAIN or
        // EWOULDBLOCK and gives nullopt.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }
}

std::optional<Bytes> DevsimClient::ReadExactly(size_t n)
{
    Bytes out;
    while (out.size() < n) {
        const std::optional<Bytes> got = ReadSome(n - out.size());
        // A closed peer or a timeout discards any bytes already collected.
        if (!got || got->empty())
            return std::nullopt;
        out.insert(out.end(), got->begin(), got->end());
    }
    return out;
}

} // namespace devsim
