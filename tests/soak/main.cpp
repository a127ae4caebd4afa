// The soak: the whole program, offscreen, used at random for a while against
// a device, then the device read back and compared with the program.
//
//   soak [--seconds S] [--seed N] [--host ADDRESS] [--port PORT]
//
// Without an address or port it starts the device emulator in a process of
// its own; ADDRESS is a dotted IPv4 address (127.0.0.1 when only a port is
// given), PORT the device's (8899 when only an address is given).
// The program connects to the device through the soak's relay (WireRelay),
// which counts its frames and reads the device back at the end without
// closing the program's link. The last line is
//   soak: N events, M frames, D items differ, memory +K kB, L link losses
// and the exit status is 0 only when D and L are 0.
#include "DeviceReadback.h"
#include "EmulatorProcess.h"
#include "LinkWatch.h"
#include "RandomUser.h"
#include "StateComparison.h"
#include "WireRelay.h"

#include "../TestFolders.h"
#include "DataDefine.h"
#include "LinkFlags.h"
#include "MainFrm.h"
#include "Net_Socket.h"
#include "QMX540App.h"
#include "QMX540View.h"
#include "XPButton.h"
#include "WindowBehaviours.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Options {
    int seconds = 60;
    uint32_t seed = 1;
    std::string host;    // empty (and port 0): the soak's own emulator
    long port = 0;
};

constexpr char kUsage[] = "usage: soak [--seconds S] [--seed N] [--host ADDRESS] [--port PORT]\n";

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        char* end = nullptr;
        const long number = std::strtol(value, &end, 10);
        const bool isNumber = *value && !*end;
        if (name == "--seconds" && isNumber && number > 0)
            o.seconds = static_cast<int>(number);
        else if (name == "--seed" && isNumber && number >= 0)
            o.seed = static_cast<uint32_t>(number);
        else if (name == "--host")
            o.host = value;
        else if (name == "--port" && isNumber && number > 0 && number <= 65535)
            o.port = number;
        else
            return std::nullopt;
    }
    // A port alone is a device peer on this machine; an address alone, the
    // WiFi module's port.
    if (o.host.empty() && o.port != 0)
        o.host = "127.0.0.1";
    if (!o.host.empty() && o.port == 0)
        o.port = DEFAULT_DEVICE_PORT;
    return o;
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// What the program holds on the heap now, whatever the allocator keeps
// besides: tells a leak from a heap that has grown and not shrunk.
long AllocatedKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Qt's own warnings, counted and shown once each at the end rather than
// thousands of times on the way.
std::map<std::string, int> g_warnings;

void CountWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++g_warnings[text.toStdString()];
}

void ShowWarnings()
{
    for (const auto& [text, count] : g_warnings)
        std::printf("soak: Qt said %d time(s): %s\n", count, text.c_str());
}

// Serves events until done holds or patience runs out, closing any message
// box or menu that comes up meanwhile (the link's messages open some).
bool WaitAnswering(const std::function<bool()>& done, std::chrono::milliseconds patience)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] { RandomUser::CloseFrontWindow(); });
    closer.start(20);
    return QTest::qWaitFor(done, static_cast<int>(patience.count()));
}

bool LinkReady(CQMX540View& view)
{
    return view.IsConnected() && g_editFlag == 1 && g_bTransferActive == 0;
}

// A person who finds the link down presses the connect button.
bool Reconnect(CQMX540View& view)
{
    for (int attempt = 0; attempt < 5 && !view.IsConnected(); ++attempt) {
        if (!view.IsConnecting())
            view.OnConnectButton();
        WaitAnswering([&] { return view.IsConnected(); }, 10s);
    }
    return WaitAnswering([&] { return LinkReady(view); }, 30s);
}

// Quiet: the link is up and has carried nothing but status reads for longer
// than the view ignores status reports after a user's input change.
bool WaitQuiet(CQMX540View& view, const WireRelay& relay)
{
    constexpr auto kQuiet = 2s;
    return WaitAnswering([&] { return LinkReady(view) && Clock::now() - relay.LastChange() > kQuiet; }, 120s);
}

bool SameState(const DeviceState& a, const DeviceState& b)
{
    return a.image == b.image && a.system == b.system;
}

// The device's side, read while the program stands still on both sides of
// the read; nothing when the device could not be read.
std::optional<std::pair<DeviceState, DeviceState>> ReadBothSides(CQMX540View& view, WireRelay& relay)
{
    const std::vector<devsim::Frame> requests = ReadbackRequests();
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!view.IsConnected() && !Reconnect(view))
            continue;
        if (!WaitQuiet(view, relay))
            continue;
        const DeviceState before = TakeProgramState();
        const std::optional<std::vector<devsim::Frame>> replies = relay.Exchange(requests, 10s);
        QCoreApplication::processEvents();
        const DeviceState after = TakeProgramState();
        if (replies && SameState(before, after) && LinkReady(view))
            return std::make_pair(after, AssembleDeviceState(requests, *replies));
    }
    return std::nullopt;
}

} // namespace

#if defined(__SANITIZE_THREAD__)
// Qt is not built for ThreadSanitizer: its own threads hand memory over
// through locks the sanitizer cannot see. Only what the program's and the
// soak's code touch is judged.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

// A window message posted from the worker reaches the window through Qt's
// event queue, behind Qt's lock: the message object's own fields, written
// before the post and read (and freed) after it, are handed over there.
// Only those fields are named; what a handler reads stays judged.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:WindowEvent::WindowEvent\n"
           "race:WindowEvent::~WindowEvent\n"
           "race:WindowEvent::Message\n"
           "race:WindowEvent::WParam\n"
           "race:WindowEvent::LParam\n";
}
#endif

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A settings folder and a temporary folder of its own, gone at the end.
    static TestFolders folders;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setvbuf(stdout, nullptr, _IOLBF, 0);

    static EmulatorProcess emulator(RVT_DEVSIM_PROGRAM);
    // A soak that has to end at once (a window that will not close) takes its emulator along.
    std::at_quick_exit([] { emulator.Stop(); });
    std::string host = options->host;
    long port = options->port;
    if (host.empty()) {
        port = emulator.StartTcp();
        if (port == 0) {
            std::fprintf(stderr, "soak: the emulator %s did not start\n", RVT_DEVSIM_PROGRAM);
            return 1;
        }
        host = "127.0.0.1";
    }
    WireRelay relay(host, static_cast<uint16_t>(port));
    if (!relay.Start()) {
        std::fprintf(stderr, "soak: no local port for the relay\n");
        return 1;
    }
    // The program's WiFi-module address: the relay.
    SaveDeviceAddress("127.0.0.1", relay.Port());
    std::printf("soak: seed %u, %d s, device %s:%ld\n", options->seed, options->seconds, host.c_str(), port);

    qInstallMessageHandler(CountWarning);
    QApplication app(argc, argv);
    InstallWindowBehaviours();
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "soak: the program did not start\n");
        return 1;
    }
    CQMX540View& view = *theApp.View();
    LinkWatch watch(view, [&relay] { return relay.EndedSessions(); });

    int status = 0;
    if (!WaitAnswering([&] { return LinkReady(view); }, 60s)) {
        std::fprintf(stderr, "soak: the program did not connect to the device\n");
        status = 1;
    }
    const long memoryAtStartUp = ResidentKb();
    long memoryStart = memoryAtStartUp;
    const int framesStart = relay.ProgramFrames();
    long events = 0;
    int differing = 0;
    if (status == 0) {
        RandomUser user(options->seed, QDir::tempPath());
        user.SetSoughtControl([&view]() -> QWidget* {
            return view.IsConnected() || view.IsConnecting() ? nullptr : view.ConnectButton();
        });
        // A line a minute, so a long run shows how memory and traffic go.
        QTimer progress;
        int minutes = 0;
        QObject::connect(&progress, &QTimer::timeout, [&] {
            std::printf("soak: after %d min: %ld events, %d frames, %ld kB resident, %ld kB allocated\n", ++minutes,
                        user.Events(), relay.ProgramFrames() - framesStart, ResidentKb(), AllocatedKb());
        });
        progress.start(std::chrono::minutes(1));
        // What Qt and the program load on first use (the other language's
        // fonts, the file dialog, the print system) is no growth: memory
        // counts from the end of a warm-up, the first half of the run and at
        // most five minutes; the lines a minute show the whole course.
        const auto warmUp = std::min<std::chrono::milliseconds>(std::chrono::seconds(options->seconds) / 2, 5min);
        QTimer::singleShot(warmUp, [&] { memoryStart = ResidentKb(); });
        user.Run(std::chrono::seconds(options->seconds));
        events = user.Events();

        const auto sides = ReadBothSides(view, relay);
        if (!sides) {
            std::printf("soak: the device could not be read back\n");
            status = 1;
        } else {
            const ComparisonResult result = Compare(sides->first, sides->second);
            // What may differ is summed up by its reason; the items themselves only when traced.
            std::map<std::string, int> meant;
            for (const Difference& d : result.onPurpose) {
                ++meant[d.why];
                if (qEnvironmentVariableIntValue("SOAK_TRACE"))
                    std::printf("soak: differs on purpose: %s\n", Describe(d).c_str());
            }
            for (const auto& [why, count] : meant)
                std::printf("soak: %d item(s) differ on purpose: %s\n", count, why.c_str());
            for (const Difference& d : result.differing)
                std::printf("soak: differs: %s\n", Describe(d).c_str());
            std::printf("soak: %d items compared, %d not readable from the device\n", result.compared,
                        result.unread);
            differing = static_cast<int>(result.differing.size());
        }
    }
    // Once the link is quiet nothing but the main window may be showing.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && w != theApp.MainFrame() && (type == Qt::Window || type == Qt::Dialog)) {
            std::printf("soak: a window was left open: %s \"%s\"\n", typeid(*w).name(), qPrintable(w->windowTitle()));
            status = 1;
        }
    }
    const long memoryEnd = ResidentKb();
    const int frames = relay.ProgramFrames() - framesStart;
    const int losses = watch.Losses();
    std::printf("soak: %d connections of the program to the device\n", relay.Sessions());
    if (relay.DamagedFrames() > 0)
        std::printf("soak: %d damaged frames from the program\n", relay.DamagedFrames());
    ShowWarnings();
    std::printf("soak: memory %ld kB at start-up, %ld kB after the warm-up, %ld kB at the end\n", memoryAtStartUp,
                memoryStart, memoryEnd);

    theApp.ExitInstance();
    relay.Stop();
    emulator.Stop();
    std::printf("soak: %ld events, %d frames, %d items differ, memory %+ld kB, %d link losses\n", events, frames,
                differing, memoryEnd - memoryStart, losses);
    return status == 0 && differing == 0 && losses == 0 && relay.DamagedFrames() == 0 ? 0 : 1;
}
