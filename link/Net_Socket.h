// The device over its WiFi module: a TCP client that carries command frames
// exactly as over USB, a whole frame per send. It also decides whether the
// module can be reached at all: the module's address must lie in the subnet
// of one of the computer's IPv4 addresses, and the module must answer one run
// of the system's ping. A polling thread runs that test every 500 ms while no
// network link is up and tells the view when the module becomes reachable.
#pragma once

#include "Transport.h"
#include "WindowMessage.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

class CPing_Net_Thread;

// The module's own access-point address and port.
inline constexpr const char* DEFAULT_DEVICE_IP = "10.10.100.254";
constexpr uint16_t DEFAULT_DEVICE_PORT = 8899;

constexpr int NET_RECV_BUFFER_SIZE = 400;
// What the data cycle's receives fill; the reply parser consumes it. Worker only.
extern uint8_t g_netRecvBuf[NET_RECV_BUFFER_SIZE];

// The module's address. Written on the window thread, read by the worker and
// the polling thread: the text under g_csCommand, the port atomic.
extern std::string g_strDeviceIp;
extern std::atomic<uint16_t> g_nDevicePort;
// From the settings (group Net, keys DeviceIp and DevicePort), else the defaults.
void LoadDeviceAddress();
// Sets the address and keeps it in the settings LoadDeviceAddress reads.
void SaveDeviceAddress(const std::string& ip, uint16_t port);
// Back to the module's defaults (after its factory reset).
void ResetDeviceAddress();
// The receive buffer and the module's address as at program load.
void ResetNetGlobals();
void SetDeviceAddress(const std::string& ip, uint16_t port);
std::string GetDeviceIp();

// True for four dot-separated decimal numbers 0 to 255 and nothing else: the
// only text ever handed to the ping tool.
bool IsDottedIPv4(const std::string& text);

// The waits of the reachability poll.
struct PollTimings {
    std::chrono::milliseconds period{500};        // between polls
    std::chrono::milliseconds settle{1000};       // after each poll
    std::chrono::milliseconds afterUpdate{5000};  // a module that just took new firmware needs this to come up
    std::chrono::milliseconds pingLimit{3000};    // a ping still running then counts as no answer
};

class CNet_Socket : public Transport {
public:
    // view: told WM_DEVICE_REACHABLE by the poll (not owned; may be null).
    // Reads the address settings and starts the polling thread, idle.
    explicit CNet_Socket(MessageTarget* view);
    ~CNet_Socket() override;
    CNet_Socket(const CNet_Socket&) = delete;
    CNet_Socket& operator=(const CNet_Socket&) = delete;

    // Requires the module to be reachable and to answer a ping now; connects
    // with the send and receive time-outs set. 1 on success. stopped, when
    // given, ends the ping and the connection attempt early once it is true
    // (0 then).
    int Connect(const std::function<bool()>& stopped = nullptr);
    // Receive time-out in ms of the open socket (the firmware steps' waits):
    // 0 and the socket closed when that fails, as it does on a socket that is
    // not open. The next connection starts from the link's time-out again.
    int SetReceiveTimeout(int milliseconds);
    int GetReceiveTimeout() const { return m_nSocketRecvTimeout; }
    // The receive time-out every connection starts with (1000 ms); tests
    // shorten it.
    void SetLinkReceiveTimeout(int milliseconds) { m_nRecvTimeout = milliseconds; }

    // One receive into g_netRecvBuf (at most 400 or 16 bytes), waiting up to
    // the receive time-out.
    IoResult Receive();
    IoResult Receive16();

    // 1 when the module's address lies in the subnet of one of the computer's
    // IPv4 addresses.
    int IsDeviceOnLocalSubnet();
    // 1 when the two addresses agree in every bit the mask has set; a mask of
    // 0.0.0.0 or a text that is no dotted IPv4 address never matches.
    static int IsSameSubnet(const std::string& mask, const std::string& adapterIp, const std::string& deviceIp);
    // One run of the system ping against the module; 1 when it answered.
    int Ping();
    // One polling step; active is the polling thread's flag, which ends the
    // step's waits early when it clears. Returns the reachable flag.
    int Poll(const std::atomic<bool>& active);
    void StartPolling();
    // Stops the poll (waiting for one in progress); without keepThread the
    // polling thread ends too.
    void StopPolling(bool keepThread);
    bool IsPolling() const;

    bool IsReachable() const { return m_bReachable != 0; }
    void SetReachable(bool reachable) { m_bReachable = reachable ? 1 : 0; }
    void SetPollTimings(const PollTimings& timings) { m_timings = timings; }
    // Runs of the ping tool so far (a rejected address starts none).
    int GetPingRunCount() const { return m_nPingRuns; }
    // The adapter the last subnet test looked at (the matching one when it
    // matched), and what the last ping that ended printed (at most 1023
    // bytes; a rejected address or an abandoned ping leaves it as it was).
    std::string GetAdapterIp() const;
    std::string GetAdapterMask() const;
    std::string GetPingOutput() const;

    // --- Transport ---
    IoResult WriteFrame(const uint8_t* frame, int length) override;
    IoResult Read(uint8_t* buffer, int size, std::chrono::milliseconds timeout) override;
    void Close() override;
    bool IsOpen() const override { return m_socket >= 0; }

private:
    bool ConnectSocket(const std::string& ip, uint16_t port, const std::function<bool()>& stopped);
    // The ping run, abandoned (and counted as no answer) once stopped is true.
    int PingUnless(const std::function<bool()>& stopped);
    // 1 answered, 0 not, -1 killed: it outran its limit or was stopped.
    int WaitForPing(pid_t pid, const std::function<bool()>& stopped) const;

    MessageTarget* const m_pView;
    std::atomic<int> m_socket{-1};
    std::atomic<int> m_socket2{-1};          // closed with m_socket; nothing opens it
    std::unique_ptr<CPing_Net_Thread> m_pPingThread;
    [[maybe_unused]] int m_nReserved = 0;    // nothing uses it
    std::atomic<int> m_bReachable{0};        // written by the polling thread
    int m_nPollState = 0;                    // polling thread only
    int m_nSendTimeout = 1000;
    std::atomic<int> m_nRecvTimeout{1000};
    std::atomic<int> m_nSocketRecvTimeout{1000};   // the open socket's: from m_nRecvTimeout at each connect
    std::atomic<int> m_nPingRuns{0};
    PollTimings m_timings;                   // set before polling starts
    // Written by whichever thread tests reachability, under m_probeMutex.
    static constexpr int kPingOutputSize = 1024;
    mutable std::mutex m_probeMutex;
    std::array<char, kPingOutputSize> m_pingOutput{};   // zero-terminated
    std::string m_strAdapterMask;
    std::string m_strAdapterIp;
    int m_bPollResult = 0;                   // polling thread only
};
