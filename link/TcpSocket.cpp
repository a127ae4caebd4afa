/*
 * Opens an IPv4 TCP client connection without blocking indefinitely and returns a blocking socket
 * with its send and receive time-outs set. It also sends a whole buffer across partial writes and
 * waits for and takes one chunk of input. System errors become IoResult statuses: Closed, Reset,
 * Error or Timeout. The descriptor ConnectTcp returns is what SendAll and ReceiveSome take, and a
 * -1 from it makes both report Closed.
 */
#include "TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Repeats of the connection request before the connect fails.
constexpr int kConnectRequestRepeats = 2;
// How often a connect under way looks at its stop condition.
constexpr int kConnectWatchMs = 10;

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Splits milliseconds into seconds and microseconds: 1500 gives {1, 500000}.
timeval ToTimeval(int ms)
{
    return {ms / 1000, (ms % 1000) * 1000};
}

} // namespace

int ConnectTcp(const std::string& ip, uint16_t port, int sendTimeoutMs, int recvTimeoutMs,
               const std::function<bool()>& stopped)
{
    in_addr address{};
    // Only dotted IPv4 text is accepted; any other text returns -1 before a socket exists.
    if (inet_pton(AF_INET, ip.c_str(), &address) != 1)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr = address;

    // Non-blocking so the connect can be watched against the stop condition; blocking mode is
    // restored before returning.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const timeval sendLimit = ToTimeval(sendTimeoutMs);
    const timeval recvLimit = ToTimeval(recvTimeoutMs);
    const int on = 1;
    // A connection request still unanswered after two repeats fails the
    // connect. The send time-out, which would bound the connect too, is set
    // once connected. One frame per send, each awaited: nothing to gain by
    // holding bytes back.
    bool ok = setsockopt(fd, IPPROTO_TCP, TCP_SYNCNT, &kConnectRequestRepeats, sizeof kConnectRequestRepeats) == 0 &&
              setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;

    if (ok && connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        // A non-blocking connect that is still under way reports EINPROGRESS; any other errno ends
        // the attempt.
        ok = errno == EINPROGRESS;
        pollfd p{fd, POLLOUT, 0};
        int r = 0;
        // Without a stop condition poll waits without limit; with one it wakes every 10 ms to ask
        // it.
        const int watch = stopped ? kConnectWatchMs : -1;
        while (ok) {
            r = poll(&p, 1, watch);
            // A ready descriptor or a real poll error leaves the loop; EINTR and a 10 ms time-out
            // go round again.
            if (r > 0 || (r < 0 && errno != EINTR))
                break;
            if (stopped && stopped())
                ok = false;
        }
        int error = 0;
        socklen_t len = sizeof error;
        // Being writable is not success by itself: SO_ERROR holds the connect's outcome, and
        // anything but exactly one ready descriptor fails.
        ok = ok && r == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    ok = ok && setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &recvLimit, sizeof recvLimit) == 0;
    const int flags = ok ? fcntl(fd, F_GETFL) : -1;
    // Blocking again, so the SO_SNDTIMEO and SO_RCVTIMEO limits govern later sends and receives.
    ok = ok && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

IoResult SendAll(int fd, const uint8_t* bytes, int length)
{
    if (fd < 0)
        return IoResult::Failed(IoResult::Closed, "not connected");
    int done = 0;
    while (done < length) {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE rather than SIGPIPE; a short send loops on
        // the remainder.
        const ssize_t n = send(fd, bytes + done, static_cast<size_t>(length - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const bool closed = errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN;
            return IoResult::Failed(closed ? IoResult::Closed : IoResult::Error, ErrnoText("send"));
        }
        done += static_cast<int>(n);
    }
    return IoResult::Done(done);
}

IoResult ReceiveSome(int fd, uint8_t* buffer, int size, int timeoutMs)
{
    if (fd < 0)
        return IoResult::Failed(IoResult::Closed, "not connected");
    pollfd p{fd, POLLIN, 0};
    int r;
    // After a signal the wait restarts with the full timeoutMs.
    while ((r = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (r < 0)
        return IoResult::Failed(IoResult::Error, ErrnoText("poll"));
    if (r == 0)
        return IoResult::TimedOut();
    // MSG_DONTWAIT keeps this from blocking if the readable data is gone; EAGAIN then counts as a
    // time-out.
    const ssize_t n = recv(fd, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
    if (n > 0)
        return IoResult::Done(static_cast<int>(n));
    // Zero bytes from a readable socket means the peer shut the connection down.
    if (n == 0)
        return IoResult::Failed(IoResult::Closed, "connection closed by the module");
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return IoResult::TimedOut();
    if (errno == ECONNRESET || errno == ECONNABORTED)
        return IoResult::Failed(IoResult::Reset, ErrnoText("recv"));
    const bool closed = errno == ENOTCONN || errno == EPIPE;
    return IoResult::Failed(closed ? IoResult::Closed : IoResult::Error, ErrnoText("recv"));
}
