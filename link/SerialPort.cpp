#include "SerialPort.h"

#include "DataDefine.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "SendData.h"
#include "Sync.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <tuple>
#include <unistd.h>

namespace {

using ms = std::chrono::milliseconds;

// The device's line settings.
constexpr int kBaudRate = 57600;
constexpr char kParity = 'N';
constexpr int kDataBits = 8;
constexpr int kStopBits = 1;

// A frame gets four reply waits; the second one that passes in silence
// writes it again, the fourth ends the link.
constexpr int kMaxAttempts = 3;
constexpr int kRewriteAttempt = 2;
// Polls that find no byte while a reply is awaited before the frame is
// written again.
constexpr int kEmptyPollsBeforeRewrite = 50;
constexpr int kFirmwareStartCode = '6';

// --- Line settings --------------------------------------------------------------

// Each table maps an argument (baud rate, parity letter, bit count) to what
// the terminal takes.
struct BaudRate {
    int value;
    speed_t speed;
};
constexpr BaudRate kBaudRates[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

struct LineFlag {
    int value;
    tcflag_t flags;
};
constexpr LineFlag kParities[] = {{'N', 0}, {'E', PARENB}, {'O', PARENB | PARODD}};
constexpr LineFlag kDataBitFlags[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};
constexpr LineFlag kStopBitFlags[] = {{1, 0}, {2, CSTOPB}};

template <typename Entry, size_t N>
const Entry* FindSetting(const Entry (&table)[N], int value)
{
    const Entry* it = std::find_if(table, table + N, [value](const Entry& e) { return e.value == value; });
    return it != table + N ? it : nullptr;
}

// Raw bytes both ways, no modem control, no flow control. False (the line
// format left as it was) when an argument is not a setting the port has.
bool ApplyLineSettings(termios& tio, int baud, char parity, int dataBits, int stopBits)
{
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~CRTSCTS;
    tio.c_cc[VMIN] = 0;   // reads never block: the monitor polls
    tio.c_cc[VTIME] = 0;

    const BaudRate* rate = FindSetting(kBaudRates, baud);
    const LineFlag* par = FindSetting(kParities, std::toupper(static_cast<unsigned char>(parity)));
    const LineFlag* data = FindSetting(kDataBitFlags, dataBits);
    const LineFlag* stop = FindSetting(kStopBitFlags, stopBits);
    if (!rate || !par || !data || !stop)
        return false;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    tio.c_cflag |= par->flags | data->flags | stop->flags;
    return cfsetispeed(&tio, rate->speed) == 0 && cfsetospeed(&tio, rate->speed) == 0;
}

// Writes every byte, waiting at most stall for the port to take more.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, ms stall)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd p = {fd, POLLOUT, 0};
        const int r = poll(&p, 1, static_cast<int>(stall.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

void SetEmptyPolls(int n)
{
    g_commFlags[CF_EMPTY_POLLS_LOW] = n & 0xFF;
    g_commFlags[CF_EMPTY_POLLS_HIGH] = (n >> 8) & 0xFF;
}

// --- Port enumeration -------------------------------------------------------------

struct PortFamily {
    const char* prefix;
    bool usb;   // the driver serves USB devices only
};
constexpr PortFamily kPortFamilies[] = {{"ttyS", false}, {"ttyUSB", true}, {"ttyACM", true}};

struct FoundPort {
    int family;
    unsigned long number;
    std::string name;
    bool operator<(const FoundPort& o) const { return std::tie(family, number) < std::tie(o.family, o.number); }
};

// A kernel name of a serial port: a family prefix and a number.
std::optional<FoundPort> ParsePortName(const std::string& name)
{
    for (int f = 0; f < static_cast<int>(std::size(kPortFamilies)); ++f) {
        const std::string prefix = kPortFamilies[f].prefix;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        return FoundPort{f, std::stoul(digits), name};
    }
    return std::nullopt;
}

// Whether the system has a port behind the name, told without opening it
// (an open would raise the lines of whatever hangs on the port): a device
// behind the terminal, and for a UART port a known type (the legacy ports
// without hardware keep type 0).
bool IsPresentPort(const std::string& sysTty, const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path port = fs::path(sysTty) / name;
    std::error_code error;
    if (!fs::exists(port / "device", error))
        return false;
    std::ifstream typeFile(port / "type");
    int type = 0;
    return !(typeFile >> type) || type != 0;
}

// Whether the port opens for reading and writing now; it is closed at once.
bool CanOpenPort(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

} // namespace

int SerialEmptyPolls()
{
    return (g_commFlags[CF_EMPTY_POLLS_LOW] & 0xFF) | ((g_commFlags[CF_EMPTY_POLLS_HIGH] & 0xFF) << 8);
}

bool EnumSerialPorts(std::vector<SerialPortEntry>& list, bool probe)
{
    return EnumSerialPortsIn("/dev", list, probe);
}

bool EnumSerialPortsIn(const std::string& folder, std::vector<SerialPortEntry>& list, bool probe,
                       const std::string& sysTty)
{
    list.clear();
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<FoundPort> found;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (std::optional<FoundPort> port = ParsePortName(it->path().filename().string()))
            found.push_back(*port);
    if (error)
        return false;
    std::sort(found.begin(), found.end());

    for (const FoundPort& port : found) {
        const std::string path = folder + "/" + port.name;
        if (!IsPresentPort(sysTty, port.name) || (probe && !CanOpenPort(path)))
            continue;
        SerialPortEntry e;
        e.strPath = path;
        e.strPortName = port.name;
        e.strName = path;   // the name ConnectSerial opens
        e.bUsb = kPortFamilies[port.family].usb;
        e.strDesc = e.strName;   // the system keeps no description of its own
        list.push_back(std::move(e));
    }
    return true;
}

ComPortChoice ChooseComPort(const std::vector<SerialPortEntry>& ports, const std::string& remembered)
{
    ComPortChoice choice;
    std::vector<bool> usb;
    for (const SerialPortEntry& p : ports) {
        if (p.strName.empty())
            continue;
        choice.names.push_back(p.strName);
        usb.push_back(p.bUsb);
    }
    if (choice.names.empty()) {
        choice.names = {"NULL"};
        choice.remembered = "NULL";
        return choice;
    }
    // The remembered port when it is still there; otherwise the first USB
    // adapter, the likeliest to be the device's cable; otherwise the first.
    const auto named = std::find(choice.names.begin(), choice.names.end(), remembered);
    const auto firstUsb = std::find(usb.begin(), usb.end(), true);
    if (named != choice.names.end())
        choice.selected = static_cast<int>(named - choice.names.begin());
    else if (firstUsb != usb.end())
        choice.selected = static_cast<int>(firstUsb - usb.begin());
    choice.remembered = choice.names[choice.selected];
    return choice;
}

// --- The monitor's events -------------------------------------------------------------

std::atomic<SerialEvents*> g_serialEvents{nullptr};
std::atomic<ManualResetEvent*> g_hSerialFrameDone{nullptr};

void ResetSerialGlobals()
{
    g_serialEvents = nullptr;
    g_hSerialFrameDone = nullptr;
}

// Manual-reset events that one thread waits on together with the port's
// input: a set event wakes the wait through an eventfd. The comm event stands
// for input arriving; when set by hand it is taken by the wait that sees it.
class SerialEvents {
public:
    static constexpr int kTimedOut = -1;

    SerialEvents() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~SerialEvents()
    {
        if (m_wake >= 0)
            close(m_wake);
    }
    SerialEvents(const SerialEvents&) = delete;
    SerialEvents& operator=(const SerialEvents&) = delete;

    void Set(int index)
    {
        {
            std::lock_guard lock(m_mutex);
            m_set[index] = true;
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof one);
    }
    void Reset(int index)
    {
        std::lock_guard lock(m_mutex);
        m_set[index] = false;
    }
    void ResetAll()
    {
        std::lock_guard lock(m_mutex);
        std::fill(std::begin(m_set), std::end(m_set), false);
    }
    bool IsSet(int index) const
    {
        std::lock_guard lock(m_mutex);
        return m_set[index];
    }

    // The first of which (in priority order) that is set, SE_COMM also when
    // portFd has input or has failed, or kTimedOut. No limit: wait for ever.
    int Wait(std::initializer_list<int> which, int portFd, std::optional<ms> limit)
    {
        const bool watchPort = portFd >= 0 && std::find(which.begin(), which.end(), SE_COMM) != which.end();
        const auto deadline = std::chrono::steady_clock::now() + limit.value_or(ms(0));
        for (;;) {
            if (const int set = TakeFirstSet(which); set != kTimedOut)
                return set;
            int timeout = -1;
            if (limit) {
                const auto left = std::chrono::ceil<ms>(deadline - std::chrono::steady_clock::now());
                timeout = static_cast<int>(std::max<ms::rep>(0, left.count()));
            }
            pollfd fds[2] = {{m_wake, POLLIN, 0}, {portFd, POLLIN, 0}};
            const int r = poll(fds, watchPort ? 2 : 1, timeout);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return kTimedOut;
            if (fds[0].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = read(m_wake, &count, sizeof count);
                continue;   // look at the events again
            }
            if (watchPort && fds[1].revents) {
                // An event signalled meanwhile still comes first.
                const int set = TakeFirstSet(which);
                return set != kTimedOut && set < SE_COMM ? set : SE_COMM;
            }
            if (r == 0)
                return kTimedOut;
        }
    }

private:
    int TakeFirstSet(std::initializer_list<int> which)
    {
        std::lock_guard lock(m_mutex);
        for (int index : which) {
            if (!m_set[index])
                continue;
            if (index == SE_COMM)
                m_set[index] = false;
            return index;
        }
        return kTimedOut;
    }

    mutable std::mutex m_mutex;
    bool m_set[SERIAL_EVENT_COUNT] = {};   // under m_mutex
    int m_wake;
};

// --- CSerialPort ------------------------------------------------------------------------

CSerialPort::CSerialPort(CKTVCommand& command, MessageTarget* view)
    : m_command(command), m_pView(view), m_events(std::make_unique<SerialEvents>())
{
}

CSerialPort::~CSerialPort()
{
    ClosePort();
}

bool CSerialPort::InitPort(MessageTarget* owner, const std::string& portName, int baud, char parity, int dataBits,
                           int stopBits, uint32_t eventMask, int writeBufferSize)
{
    StopMonitor();
    m_events->ResetAll();
    m_frameDone.Reset();
    g_serialEvents = m_events.get();
    g_hSerialFrameDone = &m_frameDone;
    m_pOwner = owner;

    struct Failure {
        const char* call;
        int error;
    };
    std::vector<Failure> failures;
    bool terminal = false;
    {
        std::lock_guard lock(m_csSync);
        CloseDevice();
        m_szPortName = portName;
        m_pWriteBuffer.assign(static_cast<size_t>(std::max(writeBufferSize, 1)), '\0');
        m_nWriteBufferSize = writeBufferSize;
        m_dwEventMask = eventMask;
        // Ours alone while open: a second program's open is refused.
        const int fd = open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        termios tio{};
        terminal = tcgetattr(fd, &tio) == 0;
        const int stateError = errno;
        if (!terminal)
            failures.push_back({"GetCommState()", stateError});
        else if (ioctl(fd, TIOCEXCL) != 0) {
            close(fd);   // not ours alone: no port
            return false;
        }
        if (!ApplyLineSettings(tio, baud, parity, dataBits, stopBits))
            failures.push_back({"BuildCommDCB()", EINVAL});
        if (tcsetattr(fd, TCSANOW, &tio) != 0) {
            const int setError = errno;
            failures.push_back({"SetCommState()", setError});
        }
        if (terminal) {
            tcflush(fd, TCIOFLUSH);
            m_dcb = tio;   // as built: a pseudo-terminal keeps only part of it
            m_hComm = fd;
        } else {
            close(fd);   // a file that is no terminal has no queues to set up: no port
        }
    }
    // Shown once the port's lock is free again.
    for (const Failure& f : failures)
        ShowCommError(f.call, f.error);
    return terminal;
}

bool CSerialPort::StartMonitoring()
{
    if (m_pThread || !IsOpen())
        return false;
    m_bThreadAlive = 1;
    m_bCloseRequested = 0;
    m_monitorEnded.Reset();
    try {
        m_pThread = std::make_unique<std::thread>(&CSerialPort::MonitorProc, this);
    } catch (const std::system_error&) {
        m_bThreadAlive = 0;
        return false;
    }
    return true;
}

bool CSerialPort::StopMonitoring()
{
    m_monitorResume.Reset();
    m_bMonitorHeld = 1;
    return true;
}

bool CSerialPort::RestartMonitoring()
{
    m_bMonitorHeld = 0;
    m_monitorResume.Set();
    return true;
}

void CSerialPort::StopMonitor()
{
    if (!m_pThread)
        return;
    m_events->Set(SE_SHUTDOWN);
    m_events->Set(SE_NEXT);
    // The monitor may be inside the parser, waiting for the view to handle
    // a sent message: the view's events are served while we wait.
    if (m_waitPump) {
        while (!m_monitorEnded.Wait(ms(50)))
            m_waitPump();
    }
    m_pThread->join();
    m_pThread.reset();
}

bool CSerialPort::ClosePort()
{
    StopMonitor();
    m_frameDone.Set();
    m_events->ResetAll();
    SerialEvents* ours = m_events.get();
    g_serialEvents.compare_exchange_strong(ours, nullptr);
    ManualResetEvent* frameDone = &m_frameDone;
    g_hSerialFrameDone.compare_exchange_strong(frameDone, nullptr);
    {
        std::lock_guard lock(m_csSync);
        CloseDevice();
    }
    CommandLock lock(g_csCommand);
    SetFrameInFlight(nullptr);
    return true;
}

void CSerialPort::CloseDevice()
{
    if (m_hComm < 0)
        return;
    ioctl(m_hComm, TIOCNXCL);
    close(m_hComm);
    m_hComm = -1;
}

bool CSerialPort::IsOpen() const
{
    std::lock_guard lock(m_csSync);
    return m_hComm >= 0;
}

std::string CSerialPort::GetPortName() const
{
    std::lock_guard lock(m_csSync);
    return m_szPortName;
}

void CSerialPort::SignalEvent(int index)
{
    SerialEvents* events = g_serialEvents;
    if (events && index >= 0 && index < SERIAL_EVENT_COUNT)
        events->Set(index);
}

void CSerialPort::WriteToPort(const std::string& text)
{
    {
        std::lock_guard lock(m_csSync);
        if (m_hComm < 0 || m_pWriteBuffer.empty())
            return;
        const size_t kept = std::min(text.size(), m_pWriteBuffer.size() - 1);
        std::fill(m_pWriteBuffer.begin(), m_pWriteBuffer.end(), '\0');
        std::copy_n(text.begin(), kept, m_pWriteBuffer.begin());
    }
    m_events->Set(SE_WRITE);
}

termios CSerialPort::GetDCB() const
{
    std::lock_guard lock(m_csSync);
    return m_dcb;
}

void CSerialPort::ReportCommError()
{
    // The view hears of the lost link once; the thread ends at its next check.
    if (m_bCloseRequested.exchange(1))
        return;
    if (m_pView)
        m_pView->Post(WM_LINK_LOST, 0, 3);
    m_frameDone.Set();
}

void CSerialPort::ShowCommError(const char* call, int error)
{
    const std::string text = std::string("WARNING:  ") + call + " Failed with the following error: \n" +
                             std::generic_category().message(error) + "\nPort: " + GetPortName() + "\n";
    ShowErrorBox(text, "Application Error");
}

void CSerialPort::SetFrameInFlight(CSendData* frame)
{
    m_pFrameInFlight = frame;
    g_statusFlags[SF_SERIAL_IN_FLIGHT] = frame ? 1 : 0;
    // Reset with the hand-over, under the queue's lock: a monitor pass that
    // found no frame and let the driver go cannot end the wait for this one.
    if (frame)
        m_frameDone.Reset();
}

CSendData* CSerialPort::FrameInFlightLocked() const
{
    // The parser's SendNext clears the flag as it deletes the frame; a queue
    // cleared by the view leaves another head, or none.
    if (!g_statusFlags[SF_SERIAL_IN_FLIGHT] || !m_pFrameInFlight)
        return nullptr;
    return m_command.GetHead() == m_pFrameInFlight ? m_pFrameInFlight : nullptr;
}

int CSerialPort::AttemptsOnFrame() const
{
    CommandLock lock(g_csCommand);
    const CSendData* frame = FrameInFlightLocked();
    return frame ? frame->GetRetryCount() : -1;
}

// --- The monitor thread ---------------------------------------------------------------

void CSerialPort::MonitorProc()
{
    {
        std::lock_guard lock(m_csSync);
        tcflush(m_hComm, TCIOFLUSH);
    }
    for (;;) {
        if (m_bCloseRequested) {
            m_events->Wait({SE_SHUTDOWN}, -1, std::nullopt);
            break;
        }
        // Held between passes, where it holds no lock and no frame half written.
        while (m_bMonitorHeld && !m_events->IsSet(SE_SHUTDOWN))
            m_monitorResume.Wait(ms(50));
        if (!WaitForWork())
            break;
        if (m_events->Wait({SE_SHUTDOWN, SE_NEXT}, -1, std::nullopt) == SE_SHUTDOWN)
            break;
    }
    m_bThreadAlive = 0;
    m_monitorEnded.Set();
}

bool CSerialPort::WaitForWork()
{
    std::optional<ms> wait;
    {
        // Looked for and let go under one hold of the lock the driver hands
        // frames over under: a frame handed meanwhile is seen here.
        CommandLock lock(g_csCommand);
        wait = ReplyWaitLocked();
        if (!wait) {
            if (m_events->IsSet(SE_SHUTDOWN))
                return false;
            // Nothing to write or to wait for: whoever waits for the frame may go on.
            FrameDealtWith();
            return true;
        }
    }

    switch (m_events->Wait({SE_SHUTDOWN, SE_WRITE, SE_COMM}, m_hComm, *wait)) {
    case SE_SHUTDOWN:
        return false;
    case SE_WRITE:
        WriteFrameInFlight();
        break;
    case SE_COMM:
        if (g_commFlags[CF_FRAME_WRITTEN]) {
            Receive();
        } else {
            // Nothing has been asked: what came is no reply (the next write
            // purges it anyway).
            std::lock_guard lock(m_csSync);
            tcflush(m_hComm, TCIFLUSH);
        }
        Pause(m_timings.afterReceive);
        break;
    default:
        OnReplyTimeout();
        break;
    }
    return true;
}

std::optional<ms> CSerialPort::ReplyWaitLocked() const
{
    const CSendData* frame = FrameInFlightLocked();
    if (!frame)
        return std::nullopt;
    if (g_statusFlags[SF_FIRMWARE_MODE])
        return m_timings.firmwareReplyWait;
    if (frame->IsEndOfWrite() || frame->IsEndOfRead())
        return m_timings.endMarkReplyWait;
    return m_timings.replyWait;
}

void CSerialPort::OnReplyTimeout()
{
    if (!g_commFlags[CF_FRAME_WRITTEN]) {
        // The frame was handed over but its write never asked for: it goes
        // out once, as its first attempt.
        if (AttemptsOnFrame() != 0)
            return;
        WriteFrameInFlight();
        CommandLock lock(g_csCommand);
        if (CSendData* frame = FrameInFlightLocked())
            frame->SetRetryCount(1);
        return;
    }

    int attempts = 0;
    {
        CommandLock lock(g_csCommand);
        CSendData* frame = FrameInFlightLocked();
        if (!frame)
            return;
        attempts = frame->GetRetryCount() + 1;
        frame->SetRetryCount(attempts);
    }
    if (attempts > kMaxAttempts) {
        ReportCommError();
    } else if (attempts == kRewriteAttempt) {
        m_command.ResetReceiver();
        WriteFrameInFlight();
    } else {
        Pause(m_timings.beforeRetryReceive);
        Receive();
    }
}

void CSerialPort::WriteFrameInFlight()
{
    m_events->Reset(SE_WRITE);
    std::vector<uint8_t> bytes;
    int firmwareCode = 0;
    {
        CommandLock lock(g_csCommand);
        const CSendData* frame = FrameInFlightLocked();
        if (!frame || !frame->GetBuffer())
            return;
        bytes.assign(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
        firmwareCode = frame->GetFirmwareCode();
    }
    bool written = false;
    {
        std::lock_guard lock(m_csSync);
        tcflush(m_hComm, TCIOFLUSH);
        written = WriteAll(m_hComm, bytes, m_timings.writeStall);
    }
    if (!written) {
        ReportCommError();
        return;
    }
    g_commFlags[CF_FRAME_WRITTEN] = 1;
    Pause(firmwareCode == kFirmwareStartCode ? m_timings.afterFirmwareStart : m_timings.afterWrite);
}

void CSerialPort::Receive()
{
    for (;;) {
        int waiting = 0;
        bool ok = false;
        {
            std::lock_guard lock(m_csSync);
            ok = ioctl(m_hComm, FIONREAD, &waiting) == 0;
        }
        if (!ok) {
            ReportCommError();   // the port has gone (an adapter unplugged)
            return;
        }
        if (waiting <= 0) {
            if (AttemptsOnFrame() < 0)
                return;
            const int polls = SerialEmptyPolls() + 1;
            if (polls < kEmptyPollsBeforeRewrite) {
                SetEmptyPolls(polls);
                return;
            }
            SetEmptyPolls(0);
            RequestRewrite();
            return;
        }
        SetEmptyPolls(0);

        uint8_t byte = 0;
        ssize_t n = 0;
        {
            std::lock_guard lock(m_csSync);
            n = read(m_hComm, &byte, 1);
        }
        if (n != 1) {
            ReportCommError();
            return;
        }
        // The parser may wait for the view; the port's lock is not held then.
        if (m_command.OnSerialByte(byte)) {
            FrameDealtWith();
            return;
        }
        if (!g_commFlags[CF_FRAME_COMPLETE])
            continue;
        if (g_commFlags[CF_FRAME_BAD]) {
            m_command.ResetReceiver();
            g_commFlags[CF_FRAME_COMPLETE] = 0;
            g_commFlags[CF_FRAME_BAD] = 0;
            RequestRewrite();
        } else {
            // A refusal, or a reply the parser did not take: the driver
            // hands the frame over again.
            FrameDealtWith();
        }
        return;
    }
}

void CSerialPort::RequestRewrite()
{
    if (AttemptsOnFrame() > kMaxAttempts)
        ReportCommError();
    else
        m_events->Set(SE_WRITE);
}

void CSerialPort::FrameDealtWith()
{
    m_events->Reset(SE_NEXT);
    m_frameDone.Set();
}

void CSerialPort::Pause(ms duration)
{
    if (duration.count() > 0)
        m_events->Wait({SE_SHUTDOWN}, -1, duration);
}

// --- CSerialLink ------------------------------------------------------------------------

CSerialLink::CSerialLink(CKTVCommand& command, MessageTarget* view) : m_command(command), m_serialPort(command, view) {}

CSerialLink::~CSerialLink()
{
    StopDriver();
    m_serialPort.ClosePort();
}

void CSerialLink::SetDataSet(CKTV_Data* data)
{
    m_pKtvData = data;
    m_changes.SetDataSet(data);
}

void CSerialLink::SetTimings(const SerialTimings& timings)
{
    m_serialPort.SetTimings(timings);
    m_changes.SetStatusPollInterval(timings.statusPollInterval);
}

bool CSerialLink::ConnectSerial(const std::string& portName)
{
    StopDriver();
    m_bConnected = 0;
    if (!m_serialPort.InitPort(nullptr, portName, kBaudRate, kParity, kDataBits, kStopBits, EV_RXCHAR | EV_CTS,
                               SERIAL_WRITE_BUFFER_SIZE))
        return false;
    if (!m_serialPort.StartMonitoring()) {
        m_serialPort.ClosePort();
        return false;
    }
    m_bConnected = 1;
    m_driverStop.Reset();
    try {
        m_driver = std::thread(&CSerialLink::DriverProc, this);
    } catch (const std::system_error&) {
        m_bConnected = 0;
        m_serialPort.ClosePort();
        return false;
    }
    return true;
}

bool CSerialLink::DisconnectSerial()
{
    StopDriver();
    if (!m_serialPort.ClosePort())
        return false;
    m_bConnected = 0;
    g_editFlag = 0;
    if (CKTV_Data* data = m_pKtvData.load()) {
        CommandLock lock(g_csCommand);
        data->SetAllPending(0);
    }
    g_bTransferActive = 0;
    return true;
}

bool CSerialLink::SerialLinkStep()
{
    if (!m_bConnected)
        return false;
    CommandLock lock(g_csCommand);
    CSendData* head = m_command.GetHead();
    if (!head) {
        if (!g_statusFlags[SF_FIRMWARE_MODE])
            m_changes.QueueNext(m_command);
        return false;
    }
    ClearCommFlags();
    m_serialPort.SetFrameInFlight(head);
    return true;
}

void CSerialLink::DriverProc()
{
    // The port is open while the driver runs.
    ManualResetEvent* const done = g_hSerialFrameDone;
    if (!done)
        return;
    ManualResetEvent& frameDone = *done;
    while (!m_driverStop.IsSet()) {
        // After a failure the view closes the link; nothing more goes out.
        if (m_serialPort.IsCloseRequested())
            return;
        // Handing the frame over resets frameDone.
        if (SerialLinkStep()) {
            m_serialPort.SignalEvent(SE_WRITE);
            m_serialPort.SignalEvent(SE_NEXT);
            WaitForAny({&frameDone, &m_driverStop}, m_serialPort.GetTimings().frameDoneWait);
            continue;
        }
        // Nothing was queued (firmware mode between frames, or no data set).
        if (m_command.GetCount() == 0)
            m_driverStop.Wait(m_serialPort.GetTimings().idleWait);
    }
}

void CSerialLink::StopDriver()
{
    if (!m_driver.joinable())
        return;
    m_driverStop.Set();
    m_driver.join();
}
