// The network transport and the reachability test: the subnet rule, the
// system ping against 127.0.0.1, the address check that keeps anything else
// from reaching the ping tool, and the TCP client against the emulator.
#include "DataDefine.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "FrameBuilder.h"
#include "LinkFlags.h"
#include "Net_Socket.h"
#include "Settings.h"
#include "link/StandInPing.h"
#include "Sync.h"
#include "TestReset.h"
#include "WindowMessage.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records every message the socket posts or sends, so tests can count announcements and block
// until one arrives from the polling thread.
class CountingView : public MessageTarget {
public:
    void Post(unsigned msg, intptr_t, intptr_t) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(msg);
        // Wakes any WaitFor caller; its predicate searches the whole list, so a message posted
        // before the wait began still counts.
        m_arrived.notify_all();
    }
    intptr_t Send(unsigned msg, intptr_t w, intptr_t l) override
    {
        // Send is handled like Post, so both kinds of message land in the same list; it always
        // returns 0.
        Post(msg, w, l);
        return 0;
    }
    int Count(unsigned msg)
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count(m_messages.begin(), m_messages.end(), msg));
    }
    // Returns false after 10 s without the message, so the test fails instead of hanging.
    bool WaitFor(unsigned msg)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, 10s, [&] {
            return std::find(m_messages.begin(), m_messages.end(), msg) != m_messages.end();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<unsigned> m_messages;
};

// An address no adapter of a test machine lies next to (documentation
// range TEST-NET-3; test containers may well sit in the other two).
constexpr const char* kFarAddress = "203.0.113.77";

// A 5 ms period with no settling or post-update wait keeps the threaded tests short.
PollTimings QuickPoll()
{
    PollTimings t;
    t.period = 5ms;
    t.settle = 0ms;
    t.afterUpdate = 0ms;
    return t;
}

class NetTransport : public StartUpTest {
protected:
    void SetUp() override
    {
    }
    void TearDown() override
    {
        // The socket holds &view, so it is destroyed at the end of each test rather than left to
        // the fixture's destruction.
        socket.reset();
    }
    // Replaces any earlier socket with a fresh one bound to the counting view, then sets the
    // global device address it will read. Calling it twice in a test discards the first socket.
    CNet_Socket& Socket(const std::string& ip, uint16_t port = DEFAULT_DEVICE_PORT)
    {
        socket = std::make_unique<CNet_Socket>(&view);
        socket->SetPollTimings(QuickPoll());
        SetDeviceAddress(ip, port);
        return *socket;
    }

    CountingView view;
    std::unique_ptr<CNet_Socket> socket;
};

TEST_F(NetTransport, TheSubnetTestComparesEveryBitTheMaskHasSet)
{
    // Each case is mask, adapter, device and expected result.
    const struct {
        const char* mask;
        const char* adapter;
        const char* device;
        int same;
    } cases[] = {
        {"255.255.255.0", "192.168.1.5", "192.168.1.20", 1},
        {"255.255.255.0", "192.168.2.5", "192.168.1.20", 0},
        {"0.0.0.0", "192.168.1.5", "192.168.1.20", 0},
        {"255.255.255.128", "192.168.1.5", "192.168.1.20", 1},
        {"255.255.255.128", "192.168.1.5", "192.168.1.200", 0},
        {"255.240.0.0", "172.16.0.1", "172.31.255.1", 1},
        {"255.240.0.0", "172.16.0.1", "172.32.0.1", 0},
        {"255.255.255.255", "10.10.100.254", "10.10.100.254", 1},
        {"255.255.255.255", "10.10.100.253", "10.10.100.254", 0},
        {"255.0.0.0", "127.0.0.1", "127.45.6.7", 1},
        {"255.255.255.0", "192.168.1.5", "192.168.1.x", 0},
        {"255.255.255.0", "192.168.1.5", "", 0},
        {"mask", "192.168.1.5", "192.168.1.20", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNet_Socket::IsSameSubnet(c.mask, c.adapter, c.device), c.same)
            << c.mask << " " << c.adapter << " " << c.device;
}

TEST_F(NetTransport, LoopbackIsOnALocalSubnetAndAFarAddressIsNot)
{
    CNet_Socket& s = Socket("127.0.0.1");
    EXPECT_EQ(s.IsDeviceOnLocalSubnet(), 1);
    // The adapter that matched is the one kept.
    EXPECT_EQ(CNet_Socket::IsSameSubnet(s.GetAdapterMask(), s.GetAdapterIp(), "127.0.0.1"), 1)
        << s.GetAdapterIp() << " / " << s.GetAdapterMask();
    // The address is a global read at each check, so changing it takes effect without a new
    // socket.
    SetDeviceAddress(kFarAddress, DEFAULT_DEVICE_PORT);
    EXPECT_EQ(s.IsDeviceOnLocalSubnet(), 0);
    // After a failed search, the adapter fields still hold the last adapter examined, not empty
    // strings.
    EXPECT_TRUE(IsDottedIPv4(s.GetAdapterIp())) << "the last adapter looked at";
    EXPECT_EQ(CNet_Socket::IsSameSubnet(s.GetAdapterMask(), s.GetAdapterIp(), kFarAddress), 0);
}

TEST_F(NetTransport, ThePingOfLoopbackIsAnsweredAndWhatItPrintedIsKept)
{
    CNet_Socket& s = Socket("127.0.0.1");
    // Nothing has run yet, so the kept output starts empty.
    EXPECT_TRUE(s.GetPingOutput().empty());
    EXPECT_EQ(s.Ping(), 1);
    EXPECT_EQ(s.GetPingRunCount(), 1);
    EXPECT_NE(s.GetPingOutput().find("127.0.0.1"), std::string::npos) << s.GetPingOutput();
    EXPECT_LT(s.GetPingOutput().size(), 1024u);

    // A rejected address runs nothing and leaves the last run's output.
    const std::string printed = s.GetPingOutput();
    // A host name is not a dotted IPv4 address, so Ping refuses it before anything runs.
    SetDeviceAddress("localhost", DEFAULT_DEVICE_PORT);
    EXPECT_EQ(s.Ping(), 0);
    EXPECT_EQ(s.GetPingRunCount(), 1);
    EXPECT_EQ(s.GetPingOutput(), printed);
}

TEST_F(NetTransport, AModuleWhosePingAnswerComesWithinThePingLimitIsReachable)
{
    const struct {
        int replySeconds;
        int reachable;
    } cases[] = {{2, 1}, {4, 0}};   // the limit is 3 s
    int announced = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replySeconds);
        const linktest::StandInPing ping(c.replySeconds);
        CNet_Socket& s = Socket("127.0.0.1");
        const std::atomic<bool> active{true};
        EXPECT_EQ(s.Poll(active), c.reachable);
        EXPECT_EQ(s.GetPingRunCount(), 1);
        // Running total of expected announcements: it is 1 after the 2 s case, and the 4 s case
        // must leave it at 1, so a late answer is never announced.
        announced += c.reachable;
        EXPECT_EQ(view.Count(WM_DEVICE_REACHABLE), announced);
    }
}

TEST_F(NetTransport, AnAddressThatIsNotDottedIPv4NeverReachesThePingTool)
{
    CNet_Socket& s = Socket("127.0.0.1");
    // Each string fails for its own reason: surrounding spaces, a shell separator, extra options,
    // too few or too many parts, an octet over 255, hex, a trailing newline, empty, IPv6, and a
    // leading zero.
    for (const char* address : {"localhost", " 127.0.0.1", "127.0.0.1 ", "127.0.0.1;reboot", "127.0.0.1 -c 9",
                                "-c1", "1.2.3", "1.2.3.4.5", "256.0.0.1", "0x7f.0.0.1", "127.0.0.1\n", "",
                                "::1", "127.0.0.01"}) {
        SetDeviceAddress(address, DEFAULT_DEVICE_PORT);
        EXPECT_FALSE(IsDottedIPv4(address)) << '"' << address << '"';
        EXPECT_EQ(s.Ping(), 0) << '"' << address << '"';
    }
    // All fourteen are refused with the run count still 0, so the check comes before any process
    // is started.
    EXPECT_EQ(s.GetPingRunCount(), 0) << "nothing was started";
}

TEST_F(NetTransport, AReachableModuleIsAnnouncedOnceAndNotPingedAgain)
{
    CNet_Socket& s = Socket("127.0.0.1");
    const std::atomic<bool> active{true};
    // Three polls give one ping and one announcement: once the module is reachable, later polls
    // keep that state without pinging.
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(s.Poll(active), 1);
    EXPECT_EQ(s.GetPingRunCount(), 1);
    EXPECT_EQ(view.Count(WM_DEVICE_REACHABLE), 1);
    EXPECT_TRUE(s.IsReachable());

    // Off the subnet it is unreachable again, without a ping.
    SetDeviceAddress(kFarAddress, DEFAULT_DEVICE_PORT);
    // The subnet check precedes the ping, so moving the address off the subnet clears reachability
    // without a new run.
    EXPECT_EQ(s.Poll(active), 0);
    EXPECT_FALSE(s.IsReachable());
    EXPECT_EQ(s.GetPingRunCount(), 1);
}

TEST_F(NetTransport, ThePollingThreadTellsTheViewAndStopsOnRequest)
{
    CNet_Socket& s = Socket("127.0.0.1");
    s.StartPolling();
    // Waits up to 10 s for the polling thread's first announcement.
    ASSERT_TRUE(view.WaitFor(WM_DEVICE_REACHABLE));
    s.StopPolling(true);
    s.StartPolling();   // polling again after a pause keeps the module reachable
    s.StopPolling(false);
    // One announcement and one ping across both runs: the reachable state carried over the pause.
    EXPECT_EQ(view.Count(WM_DEVICE_REACHABLE), 1);
    EXPECT_EQ(s.GetPingRunCount(), 1);
}

TEST_F(NetTransport, PollsFollowOneAnotherFromStartToStartNotFromEndToStart)
{
    CNet_Socket& s = Socket(kFarAddress);
    PollTimings timings;
    timings.period = 1500ms;
    timings.settle = 1500ms;   // each poll lasts as long as the period
    timings.afterUpdate = 0ms;
    s.SetPollTimings(timings);
    s.StartPolling();
    // The first poll has looked at the adapters: the module is far, so it is
    // not reachable; it is brought near before the next poll.
    const auto patience = std::chrono::steady_clock::now() + 10s;
    // An adapter IP appears once the first poll has looked at the adapters, which is the cue that
    // it has begun.
    while (s.GetAdapterIp().empty() && std::chrono::steady_clock::now() < patience)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(s.GetAdapterIp().empty());
    const auto firstPoll = std::chrono::steady_clock::now();
    SetDeviceAddress("127.0.0.1", DEFAULT_DEVICE_PORT);
    ASSERT_TRUE(view.WaitFor(WM_DEVICE_REACHABLE));
    // One period after the first poll began; a period after it ended would be
    // at least the poll's length later, so the bound leaves a loaded machine
    // most of a period of slack.
    EXPECT_LT(std::chrono::steady_clock::now() - firstPoll, timings.period + timings.settle - 100ms);
    s.StopPolling(false);
}

TEST_F(NetTransport, TheAddressComesFromTheSettingsElseTheModulesDefaults)
{
    // Port 99999 exceeds 16 bits and "port" is not a number; both keep the given IP but fall back
    // to the default port.
    const struct {
        const char* ip;   // null: not set
        const char* port;
        std::string wantIp;
        uint16_t wantPort;
    } cases[] = {
        {"192.168.4.9", "1234", "192.168.4.9", 1234},
        {nullptr, nullptr, DEFAULT_DEVICE_IP, DEFAULT_DEVICE_PORT},
        {"127.0.0.1", "99999", "127.0.0.1", DEFAULT_DEVICE_PORT},
        {"127.0.0.1", "port", "127.0.0.1", DEFAULT_DEVICE_PORT},
    };
    for (const auto& c : cases) {
        {
            const std::unique_ptr<QSettings> settings = OpenSettings();
            // Clears the whole Net group so a value from an earlier case cannot carry into this
            // one.
            settings->remove(QStringLiteral("Net"));
            if (c.ip)
                settings->setValue(QStringLiteral("Net/DeviceIp"), QString::fromLatin1(c.ip));
            if (c.port)
                settings->setValue(QStringLiteral("Net/DevicePort"), QString::fromLatin1(c.port));
        }
        LoadDeviceAddress();
        EXPECT_EQ(GetDeviceIp(), c.wantIp);
        EXPECT_EQ(g_nDevicePort, c.wantPort);
    }
    // Leaves no stored address for later tests.
    OpenSettings()->remove(QStringLiteral("Net"));
}

class NetToEmulator : public NetTransport {
protected:
    void SetUp() override
    {
        NetTransport::SetUp();
        // The server is asked for port 0; the tests use server.Port() for the port actually bound.
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
    }
    void TearDown() override
    {
        // The client socket goes before the server stops.
        NetTransport::TearDown();
        server.Stop();
    }
    std::vector<uint8_t> StatusRead()
    {
        // Builds the frame under the command lock and copies its bytes out, so the frame can be
        // freed when the function returns.
        CommandLock lock(g_csCommand);
        const std::unique_ptr<CSendData> frame = BuildRequestedFrame(FrameRequest::Status());
        return std::vector<uint8_t>(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
    }

    devsim::DeviceSim sim;
    devsim::DevsimServer server{sim};
};

// A connection of another client to the emulator's port; -1 when refused.
int OtherClient(uint16_t port)
{
    // SOCK_CLOEXEC keeps the descriptor out of any child process started during the test.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If socket() failed, fd is negative and both the connect and the close are skipped.
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

TEST_F(NetToEmulator, AModuleSlowToTakeTheConnectionIsStillConnected)
{
    CNet_Socket& s = Socket("127.0.0.1", server.Port());
    // Marks the module reachable directly, so Connect does not depend on a ping.
    s.SetReachable(true);
    // The emulator serves one client while at most one more waits; with two
    // waiting, a connection request goes unanswered until one of them goes.
    int others[3];
    // Three extra clients: one is served and two wait, so the socket's own request goes
    // unanswered.
    for (int& fd : others)
        ASSERT_GE(fd = OtherClient(server.Port()), 0);
    const auto patience = std::chrono::steady_clock::now() + 10s;
    // Waits up to 10 s until the server counts the first extra client as connected, so the timing
    // below starts from a full queue.
    while (server.ConnectionCount() < 1 && std::chrono::steady_clock::now() < patience)
        std::this_thread::sleep_for(1ms);
    // After 1.5 s one client leaves and frees a place; Connect must wait for that, which the 1 s
    // bound below checks.
    std::thread leaving([&] {
        std::this_thread::sleep_for(1500ms);
        close(others[0]);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Connect(), 1);
    EXPECT_GT(std::chrono::steady_clock::now() - start, 1s) << "the request waited";
    leaving.join();
    close(others[1]);
    close(others[2]);

    // A frame exchange shows the connection really works, not just that the handshake completed.
    const std::vector<uint8_t> frame = StatusRead();
    ASSERT_EQ(s.WriteFrame(frame.data(), static_cast<int>(frame.size())).status, IoResult::Ok);
    EXPECT_EQ(s.Receive().status, IoResult::Ok);
}

// The module serves one client at a time: a connection left open would keep
// it from answering the next.
TEST_F(NetToEmulator, AConnectionNoLongerUsedIsClosedSoTheModuleServesTheNextOne)
{
    // The first pass reconnects the same socket; the second replaces a still-connected socket with
    // a new one. Both must get a frame answered, which only works if the previous connection was
    // closed.
    for (const bool madeAnew : {false, true}) {
        SCOPED_TRACE(madeAnew ? "a new socket" : "the same socket connected again");
        Socket("127.0.0.1", server.Port()).SetReachable(true);
        ASSERT_EQ(socket->Connect(), 1);
        if (madeAnew)
            Socket("127.0.0.1", server.Port()).SetReachable(true);   // the connected one goes
        ASSERT_EQ(socket->Connect(), 1);
        const std::vector<uint8_t> frame = StatusRead();
        ASSERT_EQ(socket->WriteFrame(frame.data(), static_cast<int>(frame.size())).status, IoResult::Ok);
        EXPECT_EQ(socket->Receive().status, IoResult::Ok);
    }
}

TEST_F(NetToEmulator, OnlyAReachableModuleIsConnectedAndItAnswersAFrame)
{
    CNet_Socket& s = Socket("127.0.0.1", server.Port());
    EXPECT_EQ(s.Connect(), 0) << "not known reachable yet";
    EXPECT_FALSE(s.IsOpen());

    s.SetReachable(true);
    ASSERT_EQ(s.Connect(), 1);
    const std::vector<uint8_t> frame = StatusRead();
    ASSERT_EQ(s.WriteFrame(frame.data(), static_cast<int>(frame.size())).status, IoResult::Ok);
    const IoResult r = s.Receive();
    ASSERT_EQ(r.status, IoResult::Ok);
    ASSERT_GE(r.count, 5);
    // Checks the first five bytes of the reply as stored in the shared receive buffer.
    EXPECT_EQ(std::vector<uint8_t>(g_netRecvBuf, g_netRecvBuf + 5),
              (std::vector<uint8_t>{0x82, 0x82, 0x82, 0xEE, REPLY_DATA}));
    // One connection served the whole exchange.
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST_F(NetToEmulator, AConnectionTheModuleClosesReadsAsClosedNotAsSilence)
{
    CNet_Socket& s = Socket("127.0.0.1", server.Port());
    s.SetReachable(true);
    EXPECT_EQ(s.SetReceiveTimeout(60 * 60 * 1000), 0) << "no socket to set it on";
    ASSERT_EQ(s.Connect(), 1);
    // 60 × 60 × 1000 = 3,600,000 ms, one hour: silence would outlast the test, so a prompt return
    // shows the close was detected rather than timed out.
    ASSERT_EQ(s.SetReceiveTimeout(60 * 60 * 1000), 1);
    // Sets the emulator to close the connection, so Receive must report Closed instead of waiting
    // out the hour.
    sim.SetFault(devsim::Fault::Close, 1);
    const std::vector<uint8_t> frame = StatusRead();
    ASSERT_EQ(s.WriteFrame(frame.data(), static_cast<int>(frame.size())).status, IoResult::Ok);
    EXPECT_EQ(s.Receive().status, IoResult::Closed);
}

} // namespace
