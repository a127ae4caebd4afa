// The main view's bulk read of all six presets over TCP on 127.0.0.1, against
// the device emulator answering at once: the wall time of the 96 reads, as
// milliseconds per frame. Run once with the worker's own pause after every
// cycle and once without it, so the difference shows what the program adds
// to the round trips beyond that pause.
#include "QMX540View.h"

#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "StandInHid.h"
#include "Sync.h"
#include "WindowBehaviours.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerRead = PRESET_COUNT * (MUSIC_COUNT + OUTPUT_COUNT);
constexpr auto kPatience = 20s;

// The file commands answered without a dialog.
class BenchView : public CQMX540View {
public:
    using CQMX540View::CQMX540View;
    bool OnChooseAllPresetsFile() override { return true; }
    int SaveAllPresetsFile() override
    {
        ++saves;
        return 1;
    }
    int saves = 0;
};

bool PumpUntil(const std::function<bool()>& done)
{
    const auto end = Clock::now() + kPatience;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        // Every step toward done arrives as a posted message; the window's
        // timers wake the wait besides.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The view connected over the network at start-up, its information read done.
struct ConnectedView {
    devsim::DeviceSim sim;
    devsim::DevsimServer server{sim};
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<BenchView> view;

    bool Open(const LinkTimings& timings)
    {
        if (!server.Start("127.0.0.1", 0))
            return false;
        ClearProgramState();
        ClearLinkFlags();
        InitData();
        data = std::make_unique<CKTV_Data>();
        view = std::make_unique<BenchView>(data.get(), nullptr, linktest::NoUsbDevices());
        SetDeviceAddress("127.0.0.1", server.Port());
        PollTimings poll;
        poll.period = 50ms;
        poll.settle = 50ms;
        view->DeviceLink().m_netSocket.SetPollTimings(poll);
        view->DeviceLink().SetTimings(timings);
        view->OnInitialUpdate();
        return PumpUntil([&] { return view->DeviceLink().m_bConnected == 1 && g_editFlag == 1 && g_bTransferActive == 0; });
    }
    ~ConnectedView()
    {
        view->OnDestroy();   // the link stops before the view goes, as in the program
        view.reset();
        data.reset();
        server.Stop();
        ClearLinkFlags();
    }
};

void BM_ReadAllPresetsOverTcp(benchmark::State& state)
{
    LinkTimings timings;
    timings.cyclePause = std::chrono::milliseconds(state.range(0));
    ConnectedView rig;
    if (!rig.Open(timings)) {
        state.SkipWithError("no connection to the emulator");
        return;
    }
    Clock::duration total{};
    for (auto _ : state) {
        const int saves = rig.view->saves;
        const auto start = Clock::now();
        rig.view->ReadAllPresets();
        if (!PumpUntil([&] { return rig.view->saves > saves && g_bTransferActive == 0; })) {
            state.SkipWithError("the bulk read did not finish");
            return;
        }
        total += Clock::now() - start;
    }
    const double ms = std::chrono::duration<double, std::milli>(total).count();
    state.counters["frames"] = kFramesPerRead;
    state.counters["ms_per_frame"] = ms / (static_cast<double>(state.iterations()) * kFramesPerRead);
}
// Arg: the worker's pause after each cycle in ms (5 as the program runs, 0 without).
BENCHMARK(BM_ReadAllPresetsOverTcp)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The run's in-use marks and settings stay out of the user's own.
    if (!std::getenv("XDG_CONFIG_HOME")) {
        std::string dir = (std::filesystem::temp_directory_path() / "rvt-bench-XXXXXX").string();
        if (mkdtemp(dir.data()))
            setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    QApplication app(argc, argv);
    InstallWindowBehaviours();
    CreateSharedDrawingObjects();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
