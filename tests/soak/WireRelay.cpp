/*
 * Carries bytes both ways between one program connection, accepted on a loopback listener, and one
 * connection to the device peer, all on a single relay thread driven by poll. An Exchange caller
 * hands a Request over under m_mutex and wakes the thread through a pipe. The thread takes it up
 * only once every program frame has been answered and neither frame reader holds a partial frame.
 * It then writes its own frames on the device connection and keeps the replies, which never reach
 * the program. Counters are atomics read from any thread, and the Session is touched by the relay
 * thread alone.
 */
#include "WireRelay.h"

#include "DevsimServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What the program's idle link sends: a read of system sub-type 3.
constexpr uint8_t kRead = 0xA2;
constexpr uint8_t kSystemBlock = 9;
constexpr uint8_t kStatus = 3;
// A device answers well inside this; the program itself gives up after one second.
constexpr int kReplyPatienceMs = 3000;

bool IsStatusRead(const devsim::Frame& f)
{
    return f.command == kRead && f.block == kSystemBlock && f.channel == kStatus;
}

// One receive; 0 when the peer closed or the read failed.
ssize_t ReadSome(int fd, uint8_t* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = recv(fd, buffer, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A failed read counts as a close, so callers end the session either way.
        return n < 0 ? 0 : n;
    }
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    // Resetting to -1 makes repeated calls, as EndSession makes, close nothing twice.
    fd = -1;
}

int ConnectTo(const std::string& host, uint16_t port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        CloseFd(fd);
        return -1;
    }
    const int on = 1;
    // Frames are small; without this they could wait to be merged before going out.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

WireRelay::WireRelay(std::string host, uint16_t port) : m_host(std::move(host)), m_peerPort(port) {}

WireRelay::~WireRelay()
{
    Stop();
}

bool WireRelay::Start()
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // sin_port is left at 0, so the kernel picks a free port, which getsockname then reads back
    // into addr.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t len = sizeof addr;
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_listen, 4) != 0 || getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        CloseFd(m_listen);
        return false;
    }
    m_port = ntohs(addr.sin_port);
    // Quiet time counts from the start rather than from the clock's epoch.
    m_lastChange = Clock::now().time_since_epoch().count();
    m_thread = std::thread(&WireRelay::Run, this);
    return true;
}

void WireRelay::Stop()
{
    if (!m_thread.joinable())
        return;
    // Set before Wake, so the thread leaving poll sees it at the check after draining the pipe.
    m_bStop = true;
    Wake();
    m_thread.join();
    CloseFd(m_listen);
    CloseFd(m_wakePipe[0]);
    CloseFd(m_wakePipe[1]);
}

WireRelay::Clock::time_point WireRelay::LastChange() const
{
    // The tick count is stored raw so it can be atomic; it is rebuilt here on the same Clock.
    return Clock::time_point(Clock::duration(m_lastChange.load()));
}

void WireRelay::Wake()
{
    const uint8_t byte = 1;
    // The pipe is non-blocking; a failed write on a full pipe is harmless, since a full pipe
    // already wakes poll.
    [[maybe_unused]] const ssize_t n = write(m_wakePipe[1], &byte, 1);
}

std::optional<std::vector<devsim::Frame>> WireRelay::Exchange(const std::vector<devsim::Frame>& requests,
                                                              std::chrono::milliseconds patience)
{
    // The request lives on this stack frame and the thread holds only a pointer, so this call must
    // not return while the thread may still write to it.
    Request request{requests, std::nullopt, false};
    std::unique_lock lock(m_mutex);
    // One request at a time; a second caller gets nothing at once.
    if (m_pRequest)
        return std::nullopt;
    m_pRequest = &request;
    Wake();
    if (!m_answered.wait_for(lock, patience, [&] { return request.done; })) {
        // Not taken up yet: withdraw it. Taken up: its replies are on their way.
        if (m_pRequest == &request) {
            m_pRequest = nullptr;
            return std::nullopt;
        }
        // Ask bounds each device wait at kReplyPatienceMs, so this wait ends.
        m_answered.wait(lock, [&] { return request.done; });
    }
    return request.replies;
}

void WireRelay::Run()
{
    while (!m_bStop) {
        // Slot 0 is the wake pipe and slot 1 the listener; slots 2 and 3 are used only while a
        // session is up.
        pollfd fds[4] = {{m_wakePipe[0], POLLIN, 0}, {m_listen, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        nfds_t count = 2;
        if (m_session.program >= 0) {
            fds[count++] = {m_session.program, POLLIN, 0};
            fds[count++] = {m_session.device, POLLIN, 0};
        }
        // A request waiting for the program's exchange to end looks again soon.
        int timeoutMs = -1;
        {
            std::lock_guard lock(m_mutex);
            if (m_pRequest)
                timeoutMs = 1;
        }
        // Any poll failure other than EINTR ends the loop, which still ends the session and
        // releases a waiting caller.
        if (poll(fds, count, timeoutMs) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            uint8_t drain[64];
            // Reads until the non-blocking pipe is empty, so one wake-up is not seen twice.
            while (read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        if (m_bStop)
            break;
        if (fds[1].revents & POLLIN)
            Accept();
        // A session the accept above replaced is not carried from.
        if (count == 4 && fds[2].fd == m_session.program) {
            // If the program side ended, the device side is not read this round.
            const bool programEnded = (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) && !CarryFromProgram();
            const bool deviceEnded = !programEnded && (fds[3].revents & (POLLIN | POLLHUP | POLLERR)) &&
                                     !CarryFromDevice();
            if (programEnded || deviceEnded)
                EndSession();
        }

        std::unique_lock lock(m_mutex);
        if (!m_pRequest)
            continue;
        // With no connection the request is finished with no replies, and Exchange returns
        // nothing.
        if (m_session.program < 0) {
            m_pRequest->done = true;
            m_pRequest = nullptr;
            m_answered.notify_all();
            continue;
        }
        // The 1 ms poll timeout brings the loop back here to check again.
        if (!BetweenExchanges())
            continue;
        // Taken up: from here the caller waits for the replies.
        Request* request = m_pRequest;
        m_pRequest = nullptr;
        // Unlocked so Ask's device waits, up to 3 s per request, do not hold the mutex.
        lock.unlock();
        std::optional<std::vector<devsim::Frame>> replies = Ask(request->frames);
        // A failed Ask can leave stray reply bytes on the device connection, so the session is
        // dropped instead of carried on.
        if (!replies)
            EndSession();
        lock.lock();
        request->replies = std::move(replies);
        request->done = true;
        m_answered.notify_all();
    }
    EndSession();
    // A caller still waiting gets nothing.
    std::lock_guard lock(m_mutex);
    if (m_pRequest) {
        m_pRequest->done = true;
        m_pRequest = nullptr;
        m_answered.notify_all();
    }
}

void WireRelay::Accept()
{
    const int program = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (program < 0)
        return;
    // The device serves one connection: the program's new one replaces the old.
    EndSession();
    const int device = ConnectTo(m_host, m_peerPort);
    if (device < 0) {
        // The program's new connection is closed, so it sees the link fail.
        ++m_peerFailures;
        close(program);
        return;
    }
    const int on = 1;
    setsockopt(program, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_session.program = program;
    m_session.device = device;
    // Fresh readers, so no partial frame from the old session carries over.
    m_session.fromProgram.Reset();
    m_session.fromDevice.Reset();
    m_session.repliesOwed = 0;
    ++m_sessions;
}

void WireRelay::EndSession()
{
    // Counts only a live session, so ending twice counts once.
    if (m_session.program >= 0)
        ++m_endedSessions;
    CloseFd(m_session.program);
    CloseFd(m_session.device);
}

bool WireRelay::CarryFromProgram()
{
    uint8_t buffer[1024];
    const ssize_t n = ReadSome(m_session.program, buffer, sizeof buffer);
    // Bytes are forwarded before they are parsed, so counting never holds up the wire and damaged
    // bytes still pass.
    if (n <= 0 || !devsim::WriteAll(m_session.device, buffer, static_cast<size_t>(n)))
        return false;
    const devsim::FrameReader::Result read = m_session.fromProgram.Push(buffer, static_cast<size_t>(n));
    m_damagedFrames += read.rejected;
    for (const devsim::Frame& f : read.frames) {
        ++m_programFrames;
        // Each whole frame expects one reply: two frames in one read make two owed, and a device
        // read holding one frame brings it back to one.
        ++m_session.repliesOwed;
        if (!IsStatusRead(f))
            m_lastChange = Clock::now().time_since_epoch().count();
    }
    return true;
}

bool WireRelay::CarryFromDevice()
{
    uint8_t buffer[1024];
    const ssize_t n = ReadSome(m_session.device, buffer, sizeof buffer);
    if (n <= 0 || !devsim::WriteAll(m_session.program, buffer, static_cast<size_t>(n)))
        return false;
    const devsim::FrameReader::Result read = m_session.fromDevice.Push(buffer, static_cast<size_t>(n));
    // Clamped so unasked device frames cannot push it below zero.
    m_session.repliesOwed = std::max(0, m_session.repliesOwed - static_cast<int>(read.frames.size()));
    return true;
}

bool WireRelay::BetweenExchanges() const
{
    // Example: one frame sent and half its reply received gives owed 1 and fromDevice pending, so
    // this is false.
    return m_session.repliesOwed == 0 && !m_session.fromProgram.HasPending() && !m_session.fromDevice.HasPending();
}

std::optional<std::vector<devsim::Frame>> WireRelay::Ask(const std::vector<devsim::Frame>& frames)
{
    std::vector<devsim::Frame> replies;
    // A reader of its own, so fromDevice, which follows the program's traffic, is left untouched.
    devsim::FrameReader reader;
    for (const devsim::Frame& request : frames) {
        const devsim::Bytes bytes = devsim::Encode(request);
        if (!devsim::WriteAll(m_session.device, bytes.data(), bytes.size()))
            return std::nullopt;
        std::vector<devsim::Frame> got;
        while (got.empty()) {
            pollfd fd = {m_session.device, POLLIN, 0};
            // A timeout or poll error while waiting for reply bytes fails the whole Ask.
            if (poll(&fd, 1, kReplyPatienceMs) <= 0)
                return std::nullopt;
            uint8_t buffer[1024];
            const ssize_t n = ReadSome(m_session.device, buffer, sizeof buffer);
            if (n <= 0)
                return std::nullopt;
            got = reader.Push(buffer, static_cast<size_t>(n)).frames;
        }
        // One request, one reply: anything more would belong to nobody.
        if (got.size() != 1 || reader.HasPending())
            return std::nullopt;
        replies.push_back(std::move(got.front()));
    }
    return replies;
}
