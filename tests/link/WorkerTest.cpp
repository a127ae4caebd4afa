// The device worker against the emulator: over TCP on 127.0.0.1 with real
// sockets, and over USB through a stand-in HID device that hands the reports
// to the same emulator.
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "StandInHid.h"
#include "Sync.h"
#include "TestReset.h"
#include "link/StandInPing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using devsim::Bytes;
using devsim::DeviceSim;
using devsim::Fault;
using devsim::Frame;
using linktest::ConnectToEmulator;
using linktest::Message;
using linktest::RecordingView;
using linktest::StandInDevices;
using linktest::StartUpDataSetInCustomPreset;
using linktest::WaitUntil;
using Clock = std::chrono::steady_clock;

// Bound of every wait for something that should happen; a failing test ends
// here instead of hanging.
constexpr auto kPatience = 10s;
// How long a test watches for something that must not happen.
constexpr auto kQuietWatch = 300ms;

// Two frames count as the same when command, preset, block, channel, item and payload all match;
// the resend tests use this to show that the second frame sent repeats the first.
bool SameFrame(const Frame& a, const Frame& b)
{
    return a.command == b.command && a.preset == b.preset && a.block == b.block && a.channel == b.channel &&
           a.item == b.item && a.payload == b.payload;
}

// Matches write frames for item 31 of output channel 2, the item whose stored bytes the gain tests
// read back; counting these shows whether an edit went out once or was resent.
bool IsGainItemOfOutput2(const Frame& f)
{
    return f.command == devsim::kWrite && f.block == BLOCK_OUTPUT && f.channel == 2 && f.item == 31;
}

// Matches on block and channel only, so a wifi-reset frame counts whatever its command is.
bool IsWifiReset(const Frame& f)
{
    return f.block == BLOCK_SYSTEM && f.channel == SYS_WIFI_RESET;
}

// Counts over the snapshot ReceivedFrames returns, so frames that arrive while counting are not
// seen until the next call.
size_t CountFrames(const DeviceSim& sim, bool (*which)(const Frame&))
{
    const std::vector<Frame> frames = sim.ReceivedFrames();
    return static_cast<size_t>(std::count_if(frames.begin(), frames.end(), which));
}

// Cuts the link's waits to tens or hundreds of milliseconds, so polling, reconnects and USB report
// time-outs all fit well inside kPatience; fields not set here keep their LinkTimings defaults.
LinkTimings FastTimings()
{
    LinkTimings t;
    t.idleWait = 20ms;
    t.netReconnectPause = 10ms;
    t.usbReportWait = 500ms;
    t.usbCycleLimit = 1000ms;
    t.slice = 10ms;
    return t;
}

void QueueFrame(CDeviceLink& link, std::unique_ptr<CSendData> frame)
{
    // Every direct use of m_ktvCommand in this file holds g_csCommand, because a running worker
    // may be reading the queue at the same time.
    CommandLock lock(g_csCommand);
    link.m_ktvCommand.AddCommand(std::move(frame));
}

std::unique_ptr<CSendData> WifiResetFrame()
{
    CommandLock lock(g_csCommand);
    std::unique_ptr<CSendData> frame = BuildSystemFrame(SYS_WIFI_RESET, 0);
    // The long-wait mark is what the stop tests time against: StopTransfer has to return well
    // before wifiResetWait or usbReportWaitLong could pass.
    frame->SetLongWait(true);
    return frame;
}

class LinkFixture : public ::testing::Test {
protected:
    void SetUpData() { data = StartUpDataSetInCustomPreset(); }
    void TearDownData()
    {
        // The link is released before the data set it was given through SetDataSet, so it never
        // outlives that data; the program-wide state is reset only after both are gone.
        link.reset();
        data.reset();
        ResetAllProgramState();
    }
    void SetGainOfOutput2(int16_t gain)
    {
        // The gain is changed under the command lock, as the worker could otherwise see a
        // half-made edit; the test then waits for the worker to send it.
        CommandLock lock(g_csCommand);
        data->GetOut(2).SetGain(gain);
    }

    DeviceSim sim;
    RecordingView view;
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CDeviceLink> link;
};

// --- Over TCP ------------------------------------------------------------------------

class NetWorker : public LinkFixture {
protected:
    void SetUp() override
    {
        SetUpData();
        // Port 0 lets the system pick a free port, which Connect reads back through server.Port().
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
    }
    void TearDown() override
    {
        // The link goes before the server stops, so no worker is still talking to a closed server.
        TearDownData();
        server.Stop();
    }
    // The default 200 ms receive time-out is what lets a silent emulator count as a time-out
    // quickly in the silence tests.
    void Connect(const LinkTimings& timings = FastTimings(), int receiveTimeoutMs = 200)
    {
        ConnectFor(&view, timings, receiveTimeoutMs);
    }
    // The same with another view receiving the link's messages.
    void ConnectFor(MessageTarget* to, const LinkTimings& timings = FastTimings(), int receiveTimeoutMs = 200)
    {
        // The link posts its messages to the given target, so that target must outlive the link.
        link = std::make_unique<CDeviceLink>(to);
        link->SetDataSet(data.get());
        link->SetTimings(timings);
        link->m_netSocket.SetLinkReceiveTimeout(receiveTimeoutMs);
        ASSERT_TRUE(ConnectToEmulator(*link, server.Port()));
    }

    devsim::DevsimServer server{sim};
};

TEST_F(NetWorker, AnEditBecomesOneItemFrameWhoseAcknowledgeRemovesTheHead)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    link->StartTransfer();
    ASSERT_TRUE(sim.WaitForFrames(1, kPatience)) << "the idle link polls the status";
    SetGainOfOutput2(500);

    ASSERT_TRUE(WaitUntil([&] { return CountFrames(sim, IsGainItemOfOutput2) > 0; }, kPatience));
    // Frames are counted from here on: three more show that the worker moved past the gain item
    // instead of repeating it.
    const size_t seen = sim.ReceivedFrames().size();
    ASSERT_TRUE(sim.WaitForFrames(seen + 3, kPatience)) << "the worker goes on once the item is acknowledged";

    EXPECT_EQ(CountFrames(sim, IsGainItemOfOutput2), 1u) << "acknowledged, so never sent again";
    const Bytes image = sim.Image(0);
    // The gain's two bytes sit 2 past the start of item 31, low byte first: 500 is 0x01F4, stored
    // as 0xF4 then 0x01, and the next line joins them back together.
    const int at = OutputOffset(2) + 31 * ITEM_SIZE + 2;
    EXPECT_EQ(image[at] | image[at + 1] << 8, 500) << "the device holds the new gain";
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(NetWorker, AnUnansweredFrameIsSentTwiceAndItsThirdTurnPostsOneLinkLost)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    sim.SetFault(Fault::Silence);
    link->StartTransfer();
    ASSERT_TRUE(view.WaitFor(WM_LINK_LOST, kPatience));
    // With every reply withheld, the link loses its connection after the first send and one
    // resend. ConnectionCount 3 is the first connection plus one reconnect after each of the two
    // silences.
    EXPECT_FALSE(sim.WaitForFrames(3, kQuietWatch)) << "nothing more goes out once the link is given up";

    const std::vector<Frame> frames = sim.ReceivedFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(SameFrame(frames[0], frames[1]));
    const std::vector<Message> lost = view.Of(WM_LINK_LOST);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].lParam, 0);
    EXPECT_EQ(g_netLinkOpen, 0);
    EXPECT_EQ(server.ConnectionCount(), 3) << "each silence on the local subnet reconnects";
}

TEST_F(NetWorker, AReceiveTimeOutOnTheLocalSubnetReconnectsAndSendsTheFrameAgain)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The emulator stays silent for one reply only, so the resent frame gets an answer and a third
    // frame follows on the second connection.
    sim.SetFault(Fault::Silence, 1);
    link->StartTransfer();
    ASSERT_TRUE(sim.WaitForFrames(3, kPatience));

    const std::vector<Frame> frames = sim.ReceivedFrames();
    EXPECT_TRUE(SameFrame(frames[0], frames[1])) << "the unanswered frame goes out again";
    EXPECT_EQ(server.ConnectionCount(), 2);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(NetWorker, AConnectionTheModuleClosesIsReopenedAtOnceNotWaitedOut)
{
    // Waits that would hold the test far beyond its patience if a closed
    // connection were read until the give-up time.
    LinkTimings slow = FastTimings();
    slow.netGiveUp = 10min;
    ASSERT_NO_FATAL_FAILURE(Connect(slow, 10 * 60 * 1000));

    // The emulator closes the connection once. With a ten-minute give-up and receive time-out,
    // three frames can only arrive within kPatience if the link reopens on the close itself.
    sim.SetFault(Fault::Close, 1);
    link->StartTransfer();
    ASSERT_TRUE(sim.WaitForFrames(3, kPatience));
    const std::vector<Frame> frames = sim.ReceivedFrames();
    EXPECT_TRUE(SameFrame(frames[0], frames[1]));
    EXPECT_EQ(server.ConnectionCount(), 2);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(NetWorker, AnEmptyDataReplyPostsDeviceAbnormalAndStopsSending)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    sim.SetFault(Fault::EmptyData);
    link->StartTransfer();
    ASSERT_TRUE(view.WaitFor(WM_DEVICE_ABNORMAL, kPatience));
    // The frame count at the moment of the abnormal message; if no further frame arrives within
    // kQuietWatch, the data cycle has stopped.
    const size_t sent = sim.ReceivedFrames().size();

    EXPECT_FALSE(sim.WaitForFrames(sent + 1, kQuietWatch)) << "the data cycle has stopped";
    EXPECT_EQ(view.Of(WM_DEVICE_ABNORMAL).size(), 1u);
    EXPECT_EQ(g_bDeviceFault, 1);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(NetWorker, StopDuringTheWifiResetWaitReturnsPromptlyAndTheResetWentOutOnce)
{
    ASSERT_NO_FATAL_FAILURE(Connect(LinkTimings{}, 1000));   // the module's real 30 s + 4 s restart wait
    QueueFrame(*link, WifiResetFrame());
    link->StartTransfer();
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(sim, IsWifiReset) > 0; }, kPatience));

    const auto start = Clock::now();
    EXPECT_EQ(link->StopTransfer(true), 1);
    // Stopping must take less than a tenth of the real wifi-reset wait, so the stop cannot have
    // waited that wait out.
    EXPECT_LT(Clock::now() - start, LinkTimings{}.wifiResetWait / 10);

    EXPECT_EQ(link->m_ktvCommand.GetCount(), 0) << "the reset left the queue when it was sent";
    EXPECT_EQ(CountFrames(sim, IsWifiReset), 1u);
    EXPECT_TRUE(view.Of(WM_WIFI_RESET_DONE).empty()) << "stopped before the module came back";
    EXPECT_EQ(link->m_bConnected, 0);
    EXPECT_EQ(g_bLinkRunning, 0);
}

// The window waits for the worker when it stops the link: a reconnect's ping
// (a module that answers late) must not hold it.
TEST_F(NetWorker, StopWhileAReconnectWaitsForItsPingReturnsPromptly)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    PollTimings timings;
    timings.pingLimit = 20s;
    link->m_netSocket.SetPollTimings(timings);
    const linktest::StandInPing ping(30);   // waits its 10 s, then gives up
    const int pingsBefore = link->m_netSocket.GetPingRunCount();
    sim.SetFault(Fault::Silence);
    link->StartTransfer();
    // The test waits until a reconnect has started a ping, so the stop lands while that ping is
    // running.
    ASSERT_TRUE(WaitUntil([&] { return link->m_netSocket.GetPingRunCount() > pingsBefore; }, kPatience));

    const auto start = Clock::now();
    EXPECT_EQ(link->StopTransfer(true), 1);
    EXPECT_LT(Clock::now() - start, 2s) << "the stop waited for the ping";
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

// A view whose sent messages wait for its own thread, as a window's do.
class WindowThreadView : public MessageTarget {
public:
    void Post(unsigned, intptr_t, intptr_t) override {}
    // Send blocks its caller until Pump has moved the message out of m_waiting, as a send to a
    // window on another thread would, and then returns 1.
    intptr_t Send(unsigned msg, intptr_t, intptr_t) override
    {
        std::unique_lock lock(m_mutex);
        m_waiting.push_back(msg);
        m_changed.notify_all();
        // Done once no copy of msg is left waiting; Pump clears all waiting messages at once, so
        // duplicates are released together.
        m_changed.wait(lock, [&] { return std::find(m_waiting.begin(), m_waiting.end(), msg) == m_waiting.end(); });
        return 1;
    }
    // What the window thread runs while it waits for the worker.
    void Pump()
    {
        std::lock_guard lock(m_mutex);
        m_handled.insert(m_handled.end(), m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
        m_changed.notify_all();
    }
    bool WaitForASend()
    {
        std::unique_lock lock(m_mutex);
        // Returns false if no message was waiting within kPatience.
        return m_changed.wait_for(lock, kPatience, [&] { return !m_waiting.empty(); });
    }
    std::vector<unsigned> Handled()
    {
        std::lock_guard lock(m_mutex);
        return m_handled;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<unsigned> m_waiting;
    std::vector<unsigned> m_handled;
};

TEST_F(NetWorker, StopServesTheOutputMapMessageTheWorkerIsWaitingOn)
{
    WindowThreadView window;
    ASSERT_NO_FATAL_FAILURE(ConnectFor(&window));
    // The pump the link is given runs window.Pump, which frees a worker blocked in Send. The test
    // expects StopTransfer to use it while it waits, since in the program the window thread itself
    // is the one stopping.
    link->SetMessagePump([&] { window.Pump(); });
    {
        CommandLock lock(g_csCommand);
        link->m_ktvCommand.AddCommand(BuildSystemReadFrame(SYS_SPK_TYPE_A, 0));
    }
    link->StartTransfer();
    ASSERT_TRUE(window.WaitForASend()) << "the worker waits for the view to take the output map";

    EXPECT_EQ(link->StopTransfer(true), 1);
    // Exactly one message was handled, the output map the queued speaker-type read produced.
    EXPECT_EQ(window.Handled(), std::vector<unsigned>{WM_OUTMAP_RECEIVED});
    EXPECT_FALSE(link->HasWorker());
    link.reset();   // it must not outlive the view it was built for
}

// --- Over USB, through a stand-in HID device ---------------------------------------------

class UsbWorker : public LinkFixture {
protected:
    void SetUp() override { SetUpData(); }
    void TearDown() override
    {
        // The device mark is released only when a link was built, and before the shared teardown
        // drops that link.
        if (link)
            link->m_hidDevice.ReleaseDeviceMark();
        TearDownData();
    }
    void Connect(bool deviceAnswers, const LinkTimings& timings)
    {
        devices.answers = deviceAnswers;
        link = std::make_unique<CDeviceLink>(&view, devices.Backend());
        link->SetDataSet(data.get());
        link->SetTimings(timings);
        ASSERT_EQ(link->m_hidDevice.ConnectUsb(), 1);
        ASSERT_EQ(g_linkType.load(), LinkType::Usb);
    }

    StandInDevices devices{sim, {"/dev/hidraw-standin"}};
};

TEST_F(UsbWorker, AnEditGoesOutAsReportsAndItsAcknowledgeRemovesTheHead)
{
    ASSERT_NO_FATAL_FAILURE(Connect(true, FastTimings()));
    link->StartTransfer();
    ASSERT_TRUE(sim.WaitForFrames(1, kPatience));
    SetGainOfOutput2(-40);

    ASSERT_TRUE(WaitUntil([&] { return CountFrames(sim, IsGainItemOfOutput2) > 0; }, kPatience));
    const size_t seen = sim.ReceivedFrames().size();
    ASSERT_TRUE(sim.WaitForFrames(seen + 3, kPatience));
    EXPECT_EQ(CountFrames(sim, IsGainItemOfOutput2), 1u);
    const Bytes image = sim.Image(0);
    const int at = OutputOffset(2) + 31 * ITEM_SIZE + 2;
    // -40 is stored low byte first as 0xD8 then 0xFF; the cast to int16_t reads the joined 0xFFD8
    // back as -40.
    EXPECT_EQ(static_cast<int16_t>(image[at] | image[at + 1] << 8), -40);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(UsbWorker, ADeviceThatStaysSilentLosesTheLink)
{
    ASSERT_NO_FATAL_FAILURE(Connect(false, FastTimings()));
    link->StartTransfer();
    ASSERT_TRUE(view.WaitFor(WM_LINK_LOST, kPatience));
    EXPECT_EQ(view.Of(WM_LINK_LOST)[0].lParam, 0);
}

TEST_F(UsbWorker, AFrameAllOutIsNotWrittenAgainWhenAReplyLeavesItQueued)
{
    // A wrong handshake answer is read and let go; the handshake read stays
    // at the head, already all out, and waits for its answer until the
    // report time-out loses the link.
    sim.SetHandshakeAnswer(0x54);
    ASSERT_NO_FATAL_FAILURE(Connect(true, FastTimings()));
    g_statusFlags[SF_HANDSHAKE_PENDING] = 1;
    {
        CommandLock lock(g_csCommand);
        link->m_ktvCommand.AddCommand(BuildSystemReadFrame(SYS_HANDSHAKE, 0));
    }
    link->StartTransfer();
    ASSERT_TRUE(view.WaitFor(WM_LINK_LOST, kPatience));
    // Only one handshake frame reached the emulator, and it is still the one frame queued: it was
    // never rewritten after the wrong answer let it go.
    EXPECT_EQ(CountFrames(sim, [](const Frame& f) { return f.block == BLOCK_SYSTEM && f.channel == SYS_HANDSHAKE; }),
              1u);
    EXPECT_EQ(link->m_ktvCommand.GetCount(), 1);
}

TEST_F(UsbWorker, StopDuringALongWaitReadReturnsPromptlyWithoutLosingTheLink)
{
    ASSERT_NO_FATAL_FAILURE(Connect(false, LinkTimings{}));   // the real 50 s per report
    QueueFrame(*link, WifiResetFrame());
    link->StartTransfer();
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(sim, IsWifiReset) > 0; }, kPatience));

    const auto start = Clock::now();
    EXPECT_EQ(link->StopTransfer(true), 1);
    // Less than a tenth of the long report wait, so the stop did not sit out the unanswered read.
    EXPECT_LT(Clock::now() - start, LinkTimings{}.usbReportWaitLong / 10);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
    EXPECT_EQ(link->m_ktvCommand.GetCount(), 1) << "unanswered, the frame stays queued";
}

} // namespace

// --- Steps nothing runs: suspending the worker and the USB report pump -------------------

namespace {

TEST_F(NetWorker, ASuspendedWorkerSendsNothingUntilItIsResumed)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    link->StartTransfer();
    ASSERT_TRUE(sim.WaitForFrames(1, kPatience)) << "the idle link polls the status";

    link->SuspendWorker();
    // The test waits until the worker reports itself asleep before taking the count; the count
    // must then stay still for kQuietWatch while the worker thread stays alive.
    ASSERT_TRUE(WaitUntil([&] { return link->m_bWorkerAwake == 0; }, kPatience));
    const size_t seen = sim.ReceivedFrames().size();
    std::this_thread::sleep_for(kQuietWatch);
    EXPECT_EQ(sim.ReceivedFrames().size(), seen);
    EXPECT_EQ(link->m_bWorkerAlive.load(), 1);

    link->ResumeWorker();
    EXPECT_TRUE(sim.WaitForFrames(seen + 1, kPatience));
    EXPECT_EQ(link->StopTransfer(true), 1);
    link->SuspendWorker();   // no worker: nothing to suspend
}

// A stop without release (the program ending) ends the worker but keeps it:
// a start then starts nothing until a stop with release has forgotten it.
TEST_F(NetWorker, AStopWithoutReleaseKeepsTheEndedWorkerUntilAStopWithRelease)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    link->StartTransfer();
    ASSERT_TRUE(sim.WaitForFrames(1, kPatience)) << "the idle link polls the status";

    // A stop without release returns 0 here and a stop with release returns 1, as the expectations
    // in this file show.
    EXPECT_EQ(link->StopTransfer(false), 0);
    EXPECT_EQ(link->m_bWorkerAlive.load(), 0);
    EXPECT_TRUE(link->HasWorker());
    const size_t seen = sim.ReceivedFrames().size();
    link->StartTransfer();
    std::this_thread::sleep_for(kQuietWatch);
    EXPECT_EQ(sim.ReceivedFrames().size(), seen) << "the ended worker is left as it is";

    EXPECT_EQ(link->StopTransfer(true), 1);
    EXPECT_FALSE(link->HasWorker());
    link->StartTransfer();
    EXPECT_TRUE(sim.WaitForFrames(seen + 1, kPatience)) << "a new worker";
    EXPECT_EQ(link->StopTransfer(true), 1);
}

TEST_F(UsbWorker, ThePumpWritesAFrameOneReportPerCallAndNothingOnceItIsOut)
{
    ASSERT_NO_FATAL_FAILURE(Connect(true, FastTimings()));
    {
        CommandLock lock(g_csCommand);
        link->m_ktvCommand.AddCommand(BuildBlockFrame(0, BLOCK_OUTPUT, 3, true, false));
    }
    int length = 0;
    {
        CommandLock lock(g_csCommand);
        length = link->m_ktvCommand.GetHead()->GetLength();
    }
    // The number of reports the frame needs, rounded up: a length of 100 with a chunk size of 64
    // gives (100 + 63) / 64 = 2 pump calls.
    const int reports = (length + HID_CHUNK_SIZE - 1) / HID_CHUNK_SIZE;
    for (int i = 0; i < reports; ++i)
        EXPECT_EQ(link->UsbPumpStep(), 1);
    ASSERT_TRUE(sim.WaitForFrames(1, kPatience));
    EXPECT_EQ(sim.ReceivedFrames()[0].block, BLOCK_OUTPUT);

    EXPECT_EQ(link->UsbPumpStep(), 1) << "the frame is out: nothing is written";
    std::this_thread::sleep_for(kQuietWatch);
    EXPECT_EQ(sim.ReceivedFrames().size(), 1u);

    link->m_hidDevice.CloseHid();
    // With the device closed, writing a report returns 0.
    EXPECT_EQ(link->m_ktvCommand.WriteUsbReport(link->m_hidDevice), 0) << "no device open";
}

TEST_F(UsbWorker, MoreThanTwoHundredPumpCallsOnOneFrameCloseTheDeviceAndLoseTheLink)
{
    ASSERT_NO_FATAL_FAILURE(Connect(false, FastTimings()));
    {
        CommandLock lock(g_csCommand);
        link->m_ktvCommand.AddCommand(BuildSystemReadFrame(SYS_VERSION, 0));
    }
    // kUsbPumpPatience calls on the unanswered frame leave the link up and the device open; the
    // next call returns 0, posts one link-lost message and closes the device.
    for (int i = 0; i < CDeviceLink::kUsbPumpPatience; ++i)
        link->UsbPumpStep();
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
    EXPECT_TRUE(link->m_hidDevice.IsOpen());

    EXPECT_EQ(link->UsbPumpStep(), 0);
    const std::vector<Message> lost = view.Of(WM_LINK_LOST);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].lParam, 0);
    EXPECT_FALSE(link->m_hidDevice.IsOpen());
}

} // namespace
