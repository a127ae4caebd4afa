/*
 * Handles the TCP link to the device's network module: the module's address, the connected socket
 * and the reachability probe. The address is kept in the settings and guarded by g_csCommand.
 * Connect opens a socket only when Poll has marked the module reachable and a fresh ping answers.
 * Reads fill g_netRecvBuf, which OnNetworkData consumes. Poll checks whether a local IPv4 adapter
 * shares the device's subnet, pings until it gets an answer, and posts WM_DEVICE_REACHABLE the
 * first time it does. The adapter probed and the last ping output are kept under m_probeMutex for
 * the getters.
 */
#include "Net_Socket.h"

#include "LinkFlags.h"
#include "Ping_Net_Thread.h"
#include "Settings.h"
#include "Sync.h"
#include "TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// Receive fills this buffer and the receiver's OnNetworkData copies and zeroes it.
uint8_t g_netRecvBuf[NET_RECV_BUFFER_SIZE];
std::string g_strDeviceIp = DEFAULT_DEVICE_IP;
std::atomic<uint16_t> g_nDevicePort{DEFAULT_DEVICE_PORT};

void ResetNetGlobals()
{
    std::memset(g_netRecvBuf, 0, sizeof g_netRecvBuf);
    ResetDeviceAddress();
}

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How often a running ping and a paused poll look at their stop flag.
constexpr milliseconds WATCH_STEP{10};

std::optional<uint32_t> ParseIPv4(const std::string& text)
{
    in_addr addr{};
    if (inet_pton(AF_INET, text.c_str(), &addr) != 1)
        return std::nullopt;
    return ntohl(addr.s_addr);
}

// Splits milliseconds into seconds and microseconds: 1500 gives {1, 500000}.
timeval ToTimeval(int ms)
{
    return {ms / 1000, (ms % 1000) * 1000};
}

// Sleeps for wait, in steps, as long as active stays set; false when it cleared.
bool PauseWhileActive(milliseconds wait, const std::atomic<bool>& active)
{
    // Each sleep lasts at most WATCH_STEP or the time left, so clearing active ends the wait
    // within about 10 ms.
    const auto end = Clock::now() + wait;
    while (active && Clock::now() < end)
        std::this_thread::sleep_for(std::min<Clock::duration>(WATCH_STEP, end - Clock::now()));
    return active;
}

} // namespace

// --- The module's address -----------------------------------------------------------

void LoadDeviceAddress()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    const QString ip = settings->value(QStringLiteral("Net/DeviceIp")).toString().trimmed();
    bool ok = false;
    const int port = settings->value(QStringLiteral("Net/DevicePort")).toString().trimmed().toInt(&ok);
    // An empty IP falls back to the default; a port that is not a number or lies outside 1..65535
    // (for example 70000) falls back too. The IP text is not checked here.
    SetDeviceAddress(ip.isEmpty() ? std::string(DEFAULT_DEVICE_IP) : ip.toStdString(),
                     ok && port > 0 && port <= 0xFFFF ? static_cast<uint16_t>(port) : DEFAULT_DEVICE_PORT);
}

void SaveDeviceAddress(const std::string& ip, uint16_t port)
{
    // Takes effect in memory before the settings are written.
    SetDeviceAddress(ip, port);
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->setValue(QStringLiteral("Net/DeviceIp"), QString::fromStdString(ip));
    settings->setValue(QStringLiteral("Net/DevicePort"), QString::number(port));
}

void ResetDeviceAddress()
{
    SetDeviceAddress(DEFAULT_DEVICE_IP, DEFAULT_DEVICE_PORT);
}

void SetDeviceAddress(const std::string& ip, uint16_t port)
{
    // The string is read from other threads through GetDeviceIp, so it changes only under the
    // lock.
    CommandLock lock(g_csCommand);
    g_strDeviceIp = ip;
    g_nDevicePort = port;
}

std::string GetDeviceIp()
{
    CommandLock lock(g_csCommand);
    // Returns a copy, so the caller need not hold the lock while using it.
    return g_strDeviceIp;
}

bool IsDottedIPv4(const std::string& text)
{
    // inet_pton takes exactly a.b.c.d with decimal parts of 0 to 255: no
    // names, spaces, signs or further characters.
    return ParseIPv4(text).has_value();
}

// --- Connection ---------------------------------------------------------------------

CNet_Socket::CNet_Socket(MessageTarget* view) : m_pView(view), m_pPingThread(std::make_unique<CPing_Net_Thread>())
{
    LoadDeviceAddress();
}

CNet_Socket::~CNet_Socket()
{
    // Stops the timer and ends the ping thread before both sockets are closed.
    StopPolling(false);
    Close();
}

int CNet_Socket::Connect(const std::function<bool()>& stopped)
{
    // Without an earlier successful Poll this returns 0 without pinging. Any old socket is closed
    // before the new connect, and stopped can end both the ping and the connect.
    if (!m_bReachable || !PingUnless(stopped))
        return 0;
    Close();
    return ConnectSocket(GetDeviceIp(), g_nDevicePort, stopped) ? 1 : 0;
}

bool CNet_Socket::ConnectSocket(const std::string& ip, uint16_t port, const std::function<bool()>& stopped)
{
    const int receiveTimeout = m_nRecvTimeout;
    const int fd = ConnectTcp(ip, port, m_nSendTimeout, receiveTimeout, stopped);
    if (fd < 0)
        return false;
    // The socket is stored only on success. The timeout it was opened with is recorded, and
    // Receive waits with it.
    m_nSocketRecvTimeout = receiveTimeout;
    m_socket = fd;
    return true;
}

void CNet_Socket::Close()
{
    for (std::atomic<int>* socket : {&m_socket, &m_socket2}) {
        // exchange(-1) makes each descriptor close once, even when Close runs again from the
        // destructor.
        const int fd = socket->exchange(-1);
        if (fd >= 0)
            close(fd);
    }
}

// A setting of this socket alone: the link's own time-out stays, so the data
// cycle after an update waits as long as before it.
int CNet_Socket::SetReceiveTimeout(int milliseconds)
{
    const int fd = m_socket;
    const timeval limit = ToTimeval(milliseconds);
    // With no socket, or when the option is refused, the link is closed and 0 is returned.
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) {
        Close();
        return 0;
    }
    m_nSocketRecvTimeout = milliseconds;
    return 1;
}

// --- Transport ----------------------------------------------------------------------

IoResult CNet_Socket::WriteFrame(const uint8_t* frame, int length)
{
    return SendAll(m_socket, frame, length);
}

IoResult CNet_Socket::Read(uint8_t* buffer, int size, std::chrono::milliseconds timeout)
{
    return ReceiveSome(m_socket, buffer, size, static_cast<int>(timeout.count()));
}

IoResult CNet_Socket::Receive()
{
    return Read(g_netRecvBuf, NET_RECV_BUFFER_SIZE, milliseconds(m_nSocketRecvTimeout));
}

IoResult CNet_Socket::Receive16()
{
    // Asks for at most 16 bytes, where Receive offers the whole buffer.
    return Read(g_netRecvBuf, 16, milliseconds(m_nSocketRecvTimeout));
}

// --- Reachability -------------------------------------------------------------------

int CNet_Socket::IsSameSubnet(const std::string& mask, const std::string& adapterIp, const std::string& deviceIp)
{
    const std::optional<uint32_t> m = ParseIPv4(mask);
    const std::optional<uint32_t> a = ParseIPv4(adapterIp);
    const std::optional<uint32_t> d = ParseIPv4(deviceIp);
    // A zero mask is refused, since it would put every address in the same subnet.
    if (!m || !a || !d || *m == 0)
        return 0;
    return ((*a ^ *d) & *m) == 0 ? 1 : 0;
}

int CNet_Socket::IsDeviceOnLocalSubnet()
{
    const std::string device = GetDeviceIp();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    int found = 0;
    // Stops at the first match. The stored adapter address and mask are the matching ones, or
    // those of the last IPv4 interface when none match.
    for (const ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET)
            continue;
        char ip[INET_ADDRSTRLEN] = {};
        char mask[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, ip, sizeof ip);
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr, mask, sizeof mask);
        {
            std::lock_guard lock(m_probeMutex);
            m_strAdapterIp = ip;
            m_strAdapterMask = mask;
        }
        found = IsSameSubnet(mask, ip, device);
    }
    freeifaddrs(list);
    return found;
}

int CNet_Socket::Ping()
{
    return PingUnless(nullptr);
}

int CNet_Socket::PingUnless(const std::function<bool()>& stopped)
{
    const std::string address = GetDeviceIp();
    // Only dotted IPv4 text is pinged, so no name lookup happens.
    if (!IsDottedIPv4(address))
        return 0;
    int out[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the child; only the dup2 copies on stdout
    // and stderr reach it.
    if (pipe2(out, O_CLOEXEC) != 0)
        return 0;
    // The output is kept for a reader; a read must never wait for it.
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);

    // ping -c 1 -n <address>, no shell, its output and errors into the
    // pipe: the exit status says whether the module answered (the tool's
    // wording of a reply differs between systems). The tool waits for the
    // reply longer than the ping limit, so any answer within the limit counts.
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&streams, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&streams, out[1], STDERR_FILENO);
    std::vector<std::string> args = {"ping", "-c", "1", "-n", address};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ping", &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    // The parent's write end closes at once, so the read end holds only the child's output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return 0;
    }
    ++m_nPingRuns;

    // A ping that had to be killed leaves the last one's output in place.
    const int answered = WaitForPing(pid, stopped);
    if (answered >= 0) {
        std::lock_guard lock(m_probeMutex);
        m_pingOutput.fill(0);
        // A single read of at most size-1 bytes; later output is dropped. When nothing was
        // written, read fails and an empty string is stored.
        const ssize_t n = read(out[0], m_pingOutput.data(), m_pingOutput.size() - 1);
        m_pingOutput[n > 0 ? static_cast<size_t>(n) : 0] = 0;
    }
    close(out[0]);
    return answered > 0 ? 1 : 0;
}

int CNet_Socket::WaitForPing(pid_t pid, const std::function<bool()>& stopped) const
{
    // Returns 1 on exit status 0, 0 on any other exit or a waitpid error, and -1 when the limit or
    // stopped ends the child. A killed child is still reaped.
    const auto end = Clock::now() + m_timings.pingLimit;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
        // EINTR only retries on the next round.
        if (r < 0 && errno != EINTR)
            return 0;
        if (Clock::now() >= end || (stopped && stopped())) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        std::this_thread::sleep_for(WATCH_STEP);
    }
}

std::string CNet_Socket::GetAdapterIp() const
{
    std::lock_guard lock(m_probeMutex);
    return m_strAdapterIp;
}

std::string CNet_Socket::GetAdapterMask() const
{
    std::lock_guard lock(m_probeMutex);
    return m_strAdapterMask;
}

std::string CNet_Socket::GetPingOutput() const
{
    std::lock_guard lock(m_probeMutex);
    return m_pingOutput.data();
}

int CNet_Socket::Poll(const std::atomic<bool>& active)
{
    // Off the subnet, the module is marked unreachable only while still active, and the settle
    // pause follows.
    if (!IsDeviceOnLocalSubnet()) {
        if (active) {
            m_bReachable = 0;
            PauseWhileActive(m_timings.settle, active);
        }
        return 0;
    }
    if (active) {
        m_bPollResult = m_bReachable;
        // Once reachable, the module is not pinged again until it leaves the subnet.
        if (!m_bReachable) {
            m_bPollResult = PingUnless([&active] { return !active; });
            if (m_bPollResult) {
                // After a finished update, the reachable notice waits m_timings.afterUpdate, and
                // the done flag is cleared.
                if (g_bUpdateDone)
                    PauseWhileActive(m_timings.afterUpdate, active);
                g_bUpdateDone = 0;
                if (m_pView)
                    m_pView->Post(WM_DEVICE_REACHABLE, 0, 0);
            }
        }
    }
    // Results are committed only while still active, so a stop during a ping keeps the previous
    // reachability.
    if (active) {
        m_bReachable = m_bPollResult;
        m_nPollState = 0;
        PauseWhileActive(m_timings.settle, active);
    }
    return m_bReachable;
}

void CNet_Socket::StartPolling()
{
    if (m_pPingThread)
        m_pPingThread->StartTimer(this, m_timings.period);
}

void CNet_Socket::StopPolling(bool keepThread)
{
    if (!m_pPingThread)
        return;
    m_pPingThread->StopTimer();
    // keepThread stops only the timer, and the thread stays for a later StartPolling.
    if (!keepThread)
        m_pPingThread->Quit();
}

bool CNet_Socket::IsPolling() const
{
    return m_pPingThread && m_pPingThread->IsActive();
}
