// How long the program takes from its start to the first painted main window,
// and how much memory it holds then, with every window built.
//
//   startup_bench [RUNS]      (default 10)
//
// Each run is a fresh process (this program again, with --child), so the
// figures include loading the libraries. A run reports two times: from the
// spawn and from main() to the end of the first paint of the main window; and
// the resident memory (VmRSS) and its peak (VmHWM) at that moment. The runs
// use a settings folder of their own, removed afterwards. Without a display
// the windows are drawn offscreen.
#include "MainFrm.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "QMX540App.h"
#include "WindowBehaviours.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoalMs = 300.0;
constexpr double kGoalMb = 80.0;

int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A "Vm...: N kB" line of /proc/self/status, in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
    return -1;
}

// Ends the event loop once the main window has finished its first paint.
class FirstPaint : public QObject {
public:
    int64_t paintedNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() && theApp.MainFrame() &&
            static_cast<QWidget*>(watched)->window() == theApp.MainFrame()) {
            m_seen = true;
            // After this paint and the ones queued with it.
            QTimer::singleShot(0, this, [this] {
                paintedNs = MonotonicNs();
                QApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int RunChild(int argc, char** argv)
{
    const int64_t mainNs = MonotonicNs();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InstallWindowBehaviours();
    // A box would wait for a person; answer it at once.
    SetMessageBoxRunner([](CMessageBoxDlg& box) { box.accept(); });
    FirstPaint watch;
    app.installEventFilter(&watch);
    if (!theApp.InitInstance())
        return 1;
    QApplication::exec();
    const long rssKb = StatusKb("VmRSS");
    const long hwmKb = StatusKb("VmHWM");
    std::printf("%lld %lld %ld %ld\n", static_cast<long long>(watch.paintedNs),
                static_cast<long long>(watch.paintedNs - mainNs), rssKb, hwmKb);
    std::fflush(stdout);
    theApp.ExitInstance();
    return 0;
}

struct RunFigures {
    double fromSpawnMs;
    double fromMainMs;
    double rssMb;
    double peakMb;
};

// One fresh start of this program as a child; false when it failed.
bool RunOnce(const char* self, RunFigures& figures)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char child[] = "--child";
    char* args[] = {const_cast<char*>(self), child, nullptr};
    pid_t pid = 0;
    const int64_t spawnNs = MonotonicNs();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long paintedNs = 0;
    long long fromMainNs = 0;
    long rssKb = 0;
    long hwmKb = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lld %lld %ld %ld", &paintedNs, &fromMainNs, &rssKb, &hwmKb) != 4)
        return false;
    figures = {(paintedNs - spawnNs) / 1e6, fromMainNs / 1e6, rssKb / 1024.0, hwmKb / 1024.0};
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Max(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

int RunParent(const char* self, int runs)
{
    // The program stores its language on start: not in the user's settings.
    std::string config = (std::filesystem::temp_directory_path() / "rvt-startup-bench-XXXXXX").string();
    if (!mkdtemp(config.data())) {
        std::perror("startup_bench: no temporary folder");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    std::vector<double> fromSpawn, fromMain, rss, peak;
    std::printf("%-4s %16s %15s %10s %10s\n", "run", "spawn->paint ms", "main->paint ms", "VmRSS MB", "VmHWM MB");
    for (int i = 0; i < runs; ++i) {
        RunFigures f{};
        if (!RunOnce(self, f)) {
            std::fprintf(stderr, "startup_bench: run %d failed\n", i + 1);
            std::filesystem::remove_all(config);
            return 1;
        }
        std::printf("%-4d %16.1f %15.1f %10.1f %10.1f\n", i + 1, f.fromSpawnMs, f.fromMainMs, f.rssMb, f.peakMb);
        fromSpawn.push_back(f.fromSpawnMs);
        fromMain.push_back(f.fromMainMs);
        rss.push_back(f.rssMb);
        peak.push_back(f.peakMb);
    }
    std::filesystem::remove_all(config);
    std::printf("median: spawn->paint %.1f ms, main->paint %.1f ms, VmRSS %.1f MB, VmHWM %.1f MB\n",
                Median(fromSpawn), Median(fromMain), Median(rss), Median(peak));
    std::printf("worst:  spawn->paint %.1f ms, VmRSS %.1f MB\n", Max(fromSpawn), Max(rss));
    const bool met = Median(fromSpawn) < kGoalMs && Max(rss) < kGoalMb;
    std::printf("goal (under %.0f ms and %.0f MB): %s\n", kGoalMs, kGoalMb, met ? "met" : "NOT met");
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    return RunParent("/proc/self/exe", runs);
}
