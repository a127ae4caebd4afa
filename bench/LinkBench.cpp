// The device link against the emulator: what an idle connected link costs in
// CPU and how often it polls the device's status, over TCP on 127.0.0.1 and
// over the serial link on a pseudo-terminal, and how long an edit takes from
// the setter to the device's acknowledge over TCP. The emulator runs as a process of its own, so
// the CPU figure is the link's alone.
#include "DataDefine.h"
#include "DeviceLink.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "SerialPort.h"
#include "Sync.h"
// Header-only and free of the emulator library, which this program does not link.
#include "CpuTime.h"
#include "EmulatorProcess.h"
#include "LinkTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

#ifdef DEVSIM_PROGRAM
constexpr const char* kDevsimProgram = DEVSIM_PROGRAM;
#else
constexpr const char* kDevsimProgram = "";
#endif

class CountingView : public MessageTarget {
public:
    void Post(unsigned msg, intptr_t, intptr_t) override { Count(msg); }
    intptr_t Send(unsigned msg, intptr_t, intptr_t) override
    {
        Count(msg);
        return 0;
    }
    std::atomic<long> statusReplies{0};
    std::atomic<long> linkLost{0};

private:
    void Count(unsigned msg)
    {
        if (msg == WM_INPUTSTATUS_RECEIVED)
            ++statusReplies;
        if (msg == WM_LINK_LOST)
            ++linkLost;
    }
};

// A connected network link with the start-up data set, nothing pending.
struct ConnectedLink {
    EmulatorProcess emulator{kDevsimProgram};
    CountingView view;
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CDeviceLink> link;
    std::string error;

    bool Open()
    {
        const uint16_t port = emulator.StartTcp();
        if (port == 0) {
            error = "the emulator program could not be started";
            return false;
        }
        data = linktest::StartUpDataSetInCustomPreset();
        link = std::make_unique<CDeviceLink>(&view);
        link->SetDataSet(data.get());
        if (!linktest::ConnectToEmulator(*link, port)) {
            error = "no connection to the emulator";
            return false;
        }
        link->StartTransfer();
        return true;
    }
    ~ConnectedLink()
    {
        if (link) {
            link->StopTransfer(true);
            link->m_netSocket.StopPolling(false);
            link->m_netSocket.Close();
        }
        link.reset();
        data.reset();
        g_editFlag = 0;
        ClearLinkFlags();
    }
};

// A connected serial link with the start-up data set, nothing pending.
struct ConnectedSerialLink {
    EmulatorProcess emulator{kDevsimProgram};
    CountingView view;
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CKTVCommand> command;
    std::unique_ptr<CSerialLink> link;
    std::string error;

    bool Open()
    {
        const std::string terminal = emulator.StartPty();
        if (terminal.empty()) {
            error = "the emulator program could not be started";
            return false;
        }
        data = linktest::StartUpDataSetInCustomPreset();
        command = std::make_unique<CKTVCommand>(&view);
        link = std::make_unique<CSerialLink>(*command, &view);
        link->SetDataSet(data.get());
        g_linkType = LinkType::Serial;
        if (!link->ConnectSerial(terminal)) {
            error = "the emulator's terminal did not open";
            return false;
        }
        return true;
    }
    ~ConnectedSerialLink()
    {
        if (link)
            link->DisconnectSerial();
        link.reset();
        command.reset();
        data.reset();
        g_editFlag = 0;
        ClearLinkFlags();
    }
};

// Watches an idle connected link for state.range(0) seconds.
void MeasureIdleLink(benchmark::State& state, const CountingView& view)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));   // past the first replies
    double cpu = 0;
    double wall = 0;
    long polls = 0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        const long polls0 = view.statusReplies;
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        wall = duration<double>(Clock::now() - t0).count();
        cpu = CpuSeconds() - cpu0;
        polls = view.statusReplies - polls0;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
    state.counters["status_polls_per_s"] = polls / wall;
    state.counters["link_lost"] = static_cast<double>(view.linkLost);
}

// Argument: the seconds to watch the idle link.
void BM_IdleConnectedLinkCpu(benchmark::State& state)
{
    ConnectedLink c;
    if (!c.Open()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    MeasureIdleLink(state, c.view);
}
BENCHMARK(BM_IdleConnectedLinkCpu)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same over the serial link: the emulator at the far end of a pseudo-terminal.
void BM_IdleSerialLinkCpu(benchmark::State& state)
{
    ConnectedSerialLink c;
    if (!c.Open()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    MeasureIdleLink(state, c.view);
}
BENCHMARK(BM_IdleSerialLinkCpu)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

bool IsGainItemOfOutput2(const CSendData* frame)
{
    // Frame bytes: 4 command, 7 block type, 8 channel, 9 item.
    const uint8_t* b = frame ? frame->GetBuffer() : nullptr;
    return b && frame->GetLength() > 9 && b[4] == 0xA1 && b[7] == BLOCK_OUTPUT && b[8] == 2 && b[9] == 31;
}

// From the setter call to the moment the device's acknowledge has taken the
// item frame off the queue: worker cycles, TCP both ways and the emulator.
void BM_SetterToAcknowledge(benchmark::State& state)
{
    ConnectedLink c;
    if (!c.Open()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    constexpr auto kLook = std::chrono::microseconds(20);
    constexpr auto kPatience = std::chrono::seconds(5);
    int16_t gain = 100;
    double worst = 0;
    for (auto _ : state) {
        gain = static_cast<int16_t>(gain == 100 ? 200 : 100);
        const auto t0 = Clock::now();
        {
            CommandLock lock(g_csCommand);
            c.data->GetOut(2).SetGain(gain);
        }
        bool answered = false;
        while (Clock::now() - t0 < kPatience) {
            {
                // The scan clears the group's pending flag as it queues the
                // item, into an empty queue: once neither holds it, the
                // device has acknowledged it. (Watching for the frame itself
                // missed it when it came and went between two looks.)
                CommandLock lock(g_csCommand);
                answered = !c.data->GetOut(2).GetBasicPending() &&
                           !IsGainItemOfOutput2(c.link->m_ktvCommand.GetHead());
            }
            if (answered)
                break;
            std::this_thread::sleep_for(kLook);
        }
        const double seconds = duration<double>(Clock::now() - t0).count();
        if (!answered) {
            state.SkipWithError("the edit was not acknowledged");
            break;
        }
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_SetterToAcknowledge)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
