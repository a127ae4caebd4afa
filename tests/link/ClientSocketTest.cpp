// The older TCP client against the emulator on 127.0.0.1: its receive
// handler feeds the parser, its armed limit gives a blocking call up after a
// second, and the view's socket pump sends over it and gives up in the end.
#include "ClientSocket.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "Net_Socket.h"
#include "StandInHid.h"
#include "Sync.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using linktest::RecordingView;
using linktest::WaitUntil;
using Clock = std::chrono::steady_clock;

// The bound for WaitUntil while the pump's reply is read in.
constexpr auto kPatience = 10s;

class ClientSocketTest : public StartUpTest {
protected:
    // Port 0 lets the server take a free port, which every later call reads back through
    // server.Port().
    void SetUp() override { ASSERT_TRUE(server.Start("127.0.0.1", 0)); }
    void TearDown() override { server.Stop(); }

    // A version read in the command's queue; its bytes.
    std::vector<uint8_t> QueueVersionRead(CKTVCommand& command, bool endOfWrite = false)
    {
        CommandLock lock(g_csCommand);
        std::unique_ptr<CSendData> frame = BuildSystemReadFrame(SYS_VERSION, 0);
        frame->SetEndOfWrite(endOfWrite);
        // The bytes are copied before the move, because a moved-from unique_ptr is empty.
        std::vector<uint8_t> bytes(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
        command.AddCommand(std::move(frame));
        return bytes;
    }

    // Connects client with command attached and sends it a queued version read.
    std::vector<uint8_t> SendVersionRead(CClientSocket& client, CKTVCommand& command)
    {
        client.SetCommand(&command);
        EXPECT_TRUE(client.Connect("127.0.0.1", server.Port()));
        const std::vector<uint8_t> frame = QueueVersionRead(command);
        EXPECT_EQ(client.Send(frame.data(), static_cast<int>(frame.size())).status, IoResult::Ok);
        return frame;
    }

    devsim::DeviceSim sim;
    devsim::DevsimServer server{sim};
    RecordingView view;
};

TEST_F(ClientSocketTest, TheReceiveHandlerFeedsTheParserOnlyWhileTheNetworkLinkIsOpen)
{
    // The same exchange twice: once with the network link open (1) and once closed (0).
    for (const int linkOpen : {1, 0}) {
        SCOPED_TRACE(linkOpen);
        g_netLinkOpen = linkOpen;
        CKTVCommand command(&view);
        CClientSocket client;
        SendVersionRead(client, command);

        client.ArmTimeout();
        int received = 0;
        // OnReceive may return only part of the reply, so the counts are summed until the whole
        // reply is in.
        while (received < 13 + VERSION_TEXT_SIZE) {
            const IoResult r = client.OnReceive();
            ASSERT_EQ(r.status, IoResult::Ok);
            received += r.count;
        }
        // With the link closed the parser is not fed, so the read stays queued and no
        // WM_VERSION_RECEIVED reaches the view.
        EXPECT_EQ(command.GetCount(), linkOpen ? 0 : 1) << "the answered read leaves the queue";
        EXPECT_EQ(view.Of(WM_VERSION_RECEIVED).size(), linkOpen ? 1u : 0u);
        view.Clear();
        client.Close();
        EXPECT_FALSE(client.IsOpen());
    }
}

TEST_F(ClientSocketTest, AnArmedReceiveIsGivenUpASecondAfterArmingAndDisarmingLiftsTheLimit)
{
    // The emulator answers nothing, so OnReceive can only end through the armed limit.
    sim.SetFault(devsim::Fault::Silence);
    CKTVCommand command(&view);
    CClientSocket client;
    const std::vector<uint8_t> frame = SendVersionRead(client, command);

    client.ArmTimeout();
    EXPECT_TRUE(client.IsTimeoutArmed());
    const auto start = Clock::now();
    EXPECT_EQ(client.OnReceive().status, IoResult::Timeout);
    const auto waited = Clock::now() - start;
    // The bounds allow for scheduling: at least 0.9 s for the one-second limit, and well under 5
    // s.
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 5s);
    // Past the limit a send is not even started.
    EXPECT_EQ(client.Send(frame.data(), static_cast<int>(frame.size())).status, IoResult::Timeout);

    client.DisarmTimeout();
    EXPECT_FALSE(client.IsTimeoutArmed());
    // With the limit lifted the same send goes through on the still-open socket.
    EXPECT_EQ(client.Send(frame.data(), static_cast<int>(frame.size())).status, IoResult::Ok);
}

TEST_F(ClientSocketTest, ACallOnAClosedSocketOrAPortNobodyListensOnFails)
{
    CClientSocket client;
    // A client that never connected reports Closed for both a receive and a send.
    EXPECT_EQ(client.OnReceive().status, IoResult::Closed);
    const uint8_t byte = 0x82;
    EXPECT_EQ(client.Send(&byte, 1).status, IoResult::Closed);
    const uint16_t port = server.Port();
    // With the server stopped nobody listens on its old port.
    server.Stop();
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    EXPECT_FALSE(client.Connect("no.such.host", port)) << "only a dotted address is dialled";
    EXPECT_FALSE(client.IsOpen());
}

// --- The view's socket pump --------------------------------------------------------------

class SocketPumpTest : public ClientSocketTest {
protected:
    void SetUp() override
    {
        ClientSocketTest::SetUp();
        // The pump works only on a network link that is open, aimed at the emulator's address.
        g_linkType = LinkType::Network;
        g_netLinkOpen = 1;
        SetDeviceAddress("127.0.0.1", server.Port());
        // The link's own client socket is connected directly, so the first pump step has a socket
        // to send over.
        ASSERT_TRUE(link.m_clientSocket.Connect("127.0.0.1", server.Port()));
    }
    CDeviceLink link{&view, linktest::NoUsbDevices()};
};

TEST_F(SocketPumpTest, AnEndMarkedFrameGoesOutWholeOnceAndItsReplyComesThroughTheClient)
{
    QueueVersionRead(link.m_ktvCommand, true);
    // A step that sends returns 1.
    EXPECT_EQ(link.SocketPumpStep(), 1);
    ASSERT_TRUE(sim.WaitForFrames(1, 5000ms));
    const std::vector<linktest::Message> done = view.Of(WM_PACKET_DONE);
    ASSERT_EQ(done.size(), 1u);
    // The frame was queued with endOfWrite true, which WM_PACKET_DONE reports as lParam 1.
    EXPECT_EQ(done[0].lParam, 1) << "end of a write sequence";

    EXPECT_EQ(link.SocketPumpStep(), 0) << "a frame that is out is not sent again";
    // The limit keeps each OnReceive from blocking past a second while WaitUntil polls for the
    // reply.
    link.m_clientSocket.ArmTimeout();
    ASSERT_TRUE(WaitUntil([&] {
        link.m_clientSocket.OnReceive();
        return link.m_ktvCommand.GetCount() == 0;
    }, kPatience));
    EXPECT_EQ(sim.ReceivedFrames().size(), 1u);
    EXPECT_EQ(link.SocketPumpStep(), 0) << "nothing queued";
}

TEST_F(SocketPumpTest, AnUnansweredFrameIsSentAgainAfterEachReconnectAndTheFourthFailureLosesTheLink)
{
    sim.SetFault(devsim::Fault::Silence);
    QueueVersionRead(link.m_ktvCommand);
    int sends = 0;
    int calls = 0;
    // The cap of 2000 steps only stops an endless loop if the link is never reported lost.
    while (view.Of(WM_LINK_LOST).empty() && calls < 2000) {
        ++calls;
        // Steps that send nothing count toward the pump's patience and are not followed by a wait.
        if (!link.SocketPumpStep())
            continue;
        // The emulator serves one connection at a time: let it take this one
        // before the pump gives up on it.
        ++sends;
        ASSERT_TRUE(sim.WaitForFrames(static_cast<size_t>(sends), 5000ms));
    }
    const std::vector<linktest::Message> lost = view.Of(WM_LINK_LOST);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].lParam, 2) << "the socket's failure";
    EXPECT_EQ(sends, 4) << "the first send and one after each of three reconnects";
    // Each of the four rounds takes one sending step, kSocketPumpPatience waiting steps and one
    // step that gives the socket up; with a patience of P that is 4 * (P + 2) calls.
    EXPECT_EQ(calls, 4 * (1 + CDeviceLink::kSocketPumpPatience + 1)) << "a send, then patience runs out";
    EXPECT_FALSE(link.m_clientSocket.IsOpen());
    // Four connections: the one made in SetUp and one for each of the three reconnects.
    EXPECT_EQ(server.ConnectionCount(), 4);
    EXPECT_EQ(link.m_ktvCommand.GetCount(), 1) << "the frame stays for whoever takes the link up again";
}

} // namespace
