// A firmware update of the whole program, driven through its update dialog,
// against the device emulator in a process of its own over TCP.
//
//   firmware_update_bench
//
// The update file is generated (random bytes; 6067 frames). Three updates:
//  1. The emulator answers each frame 1 ms late, as a device on USB does.
//     Over the data phase (the first data frame answered to the end frame
//     sent) it measures the CPU time of this process, which is the program
//     (view, update dialog, link) and little else, as a share of one core,
//     the window thread's share, and the update bar's paints per pass of the
//     event loop.
//  2. The emulator answers at once; Quit is pressed halfway through the data:
//     the time from the press to its question painted (answered No, so the
//     update goes on).
//  3. The same, Quit pressed as the end frame goes out: the time until the
//     press is answered, by its question painted or by the dialog closing.
// A press is posted to the window thread as input arrives, so it waits behind
// whatever the window has not handled yet. The other boxes (the update's end)
// are answered at once, as the tests answer them.
// Goals: under 15 % of a core, at most one paint of the bar in a pass, and
// the question within 100 ms.
//
// Offscreen unless QT_QPA_PLATFORM says otherwise; settings and runtime
// files in a folder of its own, removed at the end.
#include "QMX540View.h"

#include "CpuTime.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "Drawing.h"
#include "EmulatorProcess.h"
#include "Firmware.h"
#include "FirstPaint.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Net_Socket.h"
#include "StandInHid.h"
#include "UpdateFile.h"
#include "UpgradeDlg.h"
#include "WindowBehaviours.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kGoalCpuShare = 0.15;
constexpr double kGoalQuestionMs = 100;
constexpr int kUsbLikeDelayMs = 1;
// Bound of every wait; a run that stalls ends here.
constexpr auto kPatience = 120s;
// How often the watching thread looks at the update; its own time is left out.
constexpr auto kWatchStep = 1ms;
// The bar's position once the first data frame is answered: after the start
// and the erase frames.
constexpr int kFirstDataPosition = 3;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of the process so far, the calling thread's own left out.
double ProcessCpuButThisThread()
{
    return CpuSeconds(RUSAGE_SELF) - CpuSeconds(RUSAGE_THREAD);
}

// CPU seconds of the window thread (the process's first) from /proc.
double WindowThreadCpu()
{
    return static_cast<double>(StatTicks("/proc/self/task/" + std::to_string(getpid()) + "/stat")) /
        static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits on the calling (watching) thread until done holds; false after kPatience.
bool WatchUntil(const std::function<bool()>& done)
{
    const auto end = Clock::now() + kPatience;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(kWatchStep);
    }
    return true;
}

// A click as input reaches the program, asked for on any thread: it waits
// behind whatever the window thread has not handled yet.
void PostClick(QWidget* control)
{
    QMetaObject::invokeMethod(
        control,
        [control] {
            QWindow* window = control->window()->windowHandle();
            QTest::mouseClick(window, Qt::LeftButton, {},
                              window->mapFromGlobal(control->mapToGlobal(control->rect().center())));
        },
        Qt::QueuedConnection);
}

// The update bar's paints while measuring, and the most of them in one pass
// of the event loop (a pass starts where the event dispatcher wakes).
class BarPaints : public QObject {
public:
    explicit BarPaints(QWidget* bar) : m_bar(bar)
    {
        bar->installEventFilter(this);
        m_awake = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
            if (!measuring)
                return;
            ++passes;
            m_inPass = 0;
        });
    }
    ~BarPaints() override
    {
        disconnect(m_awake);
        if (m_bar)
            m_bar->removeEventFilter(this);
    }

    std::atomic<bool> measuring{false};
    long paints = 0;
    long passes = 0;
    long mostInAPass = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && measuring) {
            ++paints;
            mostInAPass = std::max(mostInAPass, ++m_inPass);
        }
        return false;
    }

private:
    QPointer<QWidget> m_bar;   // goes with the dialog
    QMetaObject::Connection m_awake;
    long m_inPass = 0;
};

struct CpuResult {
    double dataSeconds = 0;
    double cpuSeconds = 0;
    double windowThreadSeconds = 0;
    long paints = 0;
    long passes = 0;
    long mostInAPass = 0;
};

// When Quit is pressed in a run.
enum class Press { None, Halfway, AtTheEnd };

// Everything the window thread and the watching thread share during a run.
struct Run {
    Press press = Press::None;
    CUpgradeDlg* dlg = nullptr;
    std::unique_ptr<BarPaints> barPaints;
    std::atomic<bool> failed{false};
    std::atomic<bool> watchDone{false};
    // The press's time, set by the watching thread; its answer's, by the window thread.
    std::atomic<Clock::time_point::rep> pressedAt{0};
    std::atomic<Clock::time_point::rep> questionAt{0};
    std::atomic<Clock::time_point::rep> closedAt{0};
    CpuResult cpu;
};

Clock::time_point::rep Now()
{
    return Clock::now().time_since_epoch().count();
}

double MsBetween(Clock::time_point::rep from, Clock::time_point::rep to)
{
    return Ms(Clock::duration(to - from));
}

// The watching thread: the data phase's start and end, and the press.
void Watch(Run& run, CGradientProgressCtrl* bar, QPushButton* quit)
{
    struct Done {
        Run& run;
        ~Done() { run.watchDone = true; }
    } done{run};
    const auto until = [&run](const std::function<bool()>& state) {
        if (!WatchUntil(state))
            run.failed = true;
        return !run.failed;
    };
    const auto pressQuit = [&] {
        run.pressedAt = Now();
        PostClick(quit);
        until([&] { return run.questionAt != 0 || run.closedAt != 0; });
    };
    if (!until([&] { return bar->GetCurrentPos() >= kFirstDataPosition || g_bUpdateDone; }))
        return;
    const double cpuStart = ProcessCpuButThisThread();
    const double windowStart = WindowThreadCpu();
    const auto start = Clock::now();
    run.barPaints->measuring = true;
    if (run.press == Press::Halfway) {
        if (until([&] { return bar->GetCurrentPos() >= bar->GetRangeUpper() / 2; }))
            pressQuit();
        return;
    }
    if (!until([] { return g_bUpdateDone != 0; }))
        return;
    run.cpu.cpuSeconds = ProcessCpuButThisThread() - cpuStart;
    run.cpu.windowThreadSeconds = WindowThreadCpu() - windowStart;
    run.cpu.dataSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.barPaints->measuring = false;
    if (run.press == Press::AtTheEnd)
        pressQuit();
}

// The question answered No once painted, Yes when the run has failed;
// every other box at once.
void AnswerBoxes(Run& run)
{
    SetMessageBoxRunner([&run](CMessageBoxDlg& box) {
        const QString text = static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
        if (!text.startsWith(QStringLiteral("Update is not completed")) || run.failed) {
            box.accept();
            return;
        }
        AtFirstPaint answer(&box, [&box, &run] {
            if (run.questionAt == 0)
                run.questionAt = Now();
            QMetaObject::invokeMethod(&box, &QDialog::reject, Qt::QueuedConnection);
        });
        box.DoModal();
    });
}

// Hide of the dialog: the time it closed.
class ClosedWatch : public QObject {
public:
    ClosedWatch(QWidget* dlg, Run& run) : m_dlg(dlg), m_run(run) { dlg->installEventFilter(this); }
    ~ClosedWatch() override
    {
        if (m_dlg)
            m_dlg->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && m_run.closedAt == 0)
            m_run.closedAt = Now();
        return false;
    }

private:
    QPointer<QWidget> m_dlg;   // goes when the menu command ends
    Run& m_run;
};

// One update through the dialog, the emulator answering delayMs late.
bool UpdateOnce(Run& run, int delayMs)
{
    EmulatorProcess emulator(DEVSIM_PROGRAM);
    const uint16_t port = emulator.StartTcp(false, delayMs);
    if (port == 0) {
        std::printf("  the emulator did not start\n");
        return false;
    }
    ClearProgramState();
    ClearLinkFlags();
    InitData();
    auto data = std::make_unique<CKTV_Data>();
    auto view = std::make_unique<CQMX540View>(data.get(), nullptr, linktest::NoUsbDevices());
    view->OnInitialUpdate();
    QCoreApplication::processEvents();
    // The emulator counts as reachable, as the poll would find it.
    CNet_Socket& socket = view->DeviceLink().m_netSocket;
    socket.StopPolling(true);
    SetDeviceAddress("127.0.0.1", port);
    socket.SetReachable(true);
    AnswerBoxes(run);

    std::thread watching;
    std::unique_ptr<ClosedWatch> closed;
    QTimer finder;
    QObject::connect(&finder, &QTimer::timeout, [&] {
        auto* dlg = dynamic_cast<CUpgradeDlg*>(QApplication::activeModalWidget());
        if (!dlg || run.dlg)
            return;
        finder.stop();
        run.dlg = dlg;
        run.barPaints = std::make_unique<BarPaints>(dlg->Progress());
        closed = std::make_unique<ClosedWatch>(dlg, run);
        auto* quit = static_cast<QPushButton*>(FindCtrl(dlg, CUpgradeDlg::IDC_CANCEL));
        watching = std::thread(Watch, std::ref(run), dlg->Progress(), quit);
        static_cast<QPushButton*>(FindCtrl(dlg, CUpgradeDlg::IDC_UPDATE))->click();
    });
    // Once the watching is over the dialog closes, as a last press of Quit
    // would; a failed run gives the update up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (run.dlg && run.watchDone && !run.dlg->isHidden() && (g_statusFlags[SF_FIRMWARE_MODE] == 0 || run.failed))
            static_cast<QDialog*>(run.dlg)->reject();
    });
    finder.start(1);
    closer.start(50);
    view->OnFirmwareMenu();
    closer.stop();
    if (watching.joinable())
        watching.join();
    if (run.barPaints) {
        run.cpu.paints = run.barPaints->paints;
        run.cpu.passes = run.barPaints->passes;
        run.cpu.mostInAPass = run.barPaints->mostInAPass;
    }
    closed.reset();
    run.barPaints.reset();
    SetMessageBoxRunner(nullptr);
    view->OnDestroy();
    view.reset();
    data.reset();
    emulator.Stop();
    ClearLinkFlags();
    return !run.failed;
}

void PrintCpu(const Run& run)
{
    const CpuResult& c = run.cpu;
    const double share = c.dataSeconds > 0 ? c.cpuSeconds / c.dataSeconds : 0;
    std::printf("  data phase       %.2f s, %.2f ms per frame\n", c.dataSeconds,
                c.dataSeconds * 1000 / static_cast<double>(devsim::kUpdateFileFrames));
    std::printf("  program CPU      %.1f %% of a core, %.3f ms per frame (goal under %.0f %%)\n", share * 100,
                c.cpuSeconds * 1000 / static_cast<double>(devsim::kUpdateFileFrames), kGoalCpuShare * 100);
    std::printf("  window thread    %.1f %% of a core\n",
                c.dataSeconds > 0 ? c.windowThreadSeconds / c.dataSeconds * 100 : 0.0);
    std::printf("  update bar       %ld paints in %ld passes, at most %ld in a pass (goal at most 1)\n", c.paints,
                c.passes, c.mostInAPass);
}

// The time from the press to its answer: its question painted or the dialog closed.
void PrintPress(const char* what, const Run& run)
{
    if (run.questionAt != 0)
        std::printf("  %-16s question painted %.1f ms after the press (goal within %.0f ms)\n", what,
                    MsBetween(run.pressedAt, run.questionAt), kGoalQuestionMs);
    else if (run.closedAt != 0 && run.closedAt > run.pressedAt)
        std::printf("  %-16s the dialog closed %.1f ms after the press\n", what, MsBetween(run.pressedAt, run.closedAt));
    else
        std::printf("  %-16s not answered\n", what);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The run's settings, in-use marks and runtime files stay out of the user's own.
    std::string own = (std::filesystem::temp_directory_path() / "rvt-firmware-bench-XXXXXX").string();
    if (!mkdtemp(own.data())) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", own.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    int status = 0;
    {
        QApplication app(argc, argv);
        InstallWindowBehaviours();
        CreateSharedDrawingObjects();
        InstallMessageBoxService();

        QTemporaryDir files;
        const devsim::Bytes bytes = devsim::RandomUpdateFile(61);
        const std::string path = files.filePath(QStringLiteral("update.bin")).toStdString();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        g_strFirmwareFile = path;
        std::printf("firmware update through the update dialog, %zu frames (%s)\n", devsim::kUpdateFileFrames,
                    qPrintable(QGuiApplication::platformName()));

        std::printf("emulator answering in %d ms:\n", kUsbLikeDelayMs);
        Run usbLike;
        if (UpdateOnce(usbLike, kUsbLikeDelayMs)) {
            PrintCpu(usbLike);
        } else {
            status = 1;
            std::printf("  the update did not run through\n");
        }
        std::printf("emulator answering at once:\n");
        const struct {
            Press press;
            const char* what;
        } presses[] = {{Press::Halfway, "Quit halfway"}, {Press::AtTheEnd, "Quit at the end"}};
        for (const auto& p : presses) {
            g_strFirmwareFile = path;
            Run atOnce;
            atOnce.press = p.press;
            if (UpdateOnce(atOnce, 0)) {
                PrintPress(p.what, atOnce);
            } else {
                status = 1;
                std::printf("  %-16s the update did not run through\n", p.what);
            }
        }
    }
    std::filesystem::remove_all(own);
    return status;
}
