// What the whole program costs while it sits connected and nothing changes.
//
//   idle_bench [SECONDS]      (default 60)
//
// Starts the device emulator in a process of its own on a free port, then the
// program (offscreen, with a settings folder of its own that points the
// network link at the emulator). The program's reachability poll finds the
// emulator and connects by itself. Once the start-up reads are over (for two
// seconds the emulator has received nothing but status polls) it measures
// SECONDS of idle: the CPU time of the program's process (all its threads) as
// a share of one core (mostly the device worker's 5 ms cycle), and its
// resident memory (VmRSS) at the start and the end, against the goal of flat
// within 1 MB. The emulator's log of received frames shows the poll rate and
// that nothing else was sent.
#include "CpuTime.h"
#include "EmulatorProcess.h"
#include "FrameRequest.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kGoalRssDriftMb = 1.0;
// Status polls alone for this long: the start-up reads are over.
constexpr auto kSettled = 2s;
// The program connects and reads within this, or the run fails.
constexpr auto kStartPatience = 60s;

// --- Child processes -----------------------------------------------------------------------

struct Child {
    pid_t pid = -1;

    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(100ms);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        pid = -1;
    }
};

// Starts args[0] with env; its standard output and errors go to outputFile.
std::optional<Child> Spawn(std::vector<std::string> args, const std::vector<std::string>& env,
                           const std::string& outputFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = env;
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    Child child;
    const int spawned = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    return child;
}

// This process's environment with the given NAME=value entries put in place.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& values)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!values.count(name))
            env.push_back(entry);
    }
    for (const auto& [name, value] : values)
        env.push_back(name + "=" + value);
    return env;
}

// --- The emulator's log --------------------------------------------------------------------

// Reads the emulator's lines as they come, one per frame.
class EmulatorLog {
public:
    explicit EmulatorLog(int fd) : m_fd(fd) {}

    // Reads what arrived within wait; false when the emulator has gone.
    bool Read(std::chrono::milliseconds wait)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = m_pending.find('\n')) != std::string::npos; m_pending.erase(0, end + 1))
            TakeLine(m_pending.substr(0, end));
        return true;
    }

    long Polls() const { return m_polls; }
    long OtherFrames() const { return m_others; }
    std::optional<Clock::time_point> LastOtherFrame() const { return m_lastOther; }

private:
    void TakeLine(const std::string& line)
    {
        unsigned command = 0, block = 0, channel = 0;
        if (std::sscanf(line.c_str(), "frame %u %u %u", &command, &block, &channel) == 3) {
            if (block == BLOCK_SYSTEM && channel == SYS_STATUS) {
                ++m_polls;
            } else {
                ++m_others;
                m_lastOther = Clock::now();
            }
        }
    }

    int m_fd;
    std::string m_pending;
    long m_polls = 0;
    long m_others = 0;
    std::optional<Clock::time_point> m_lastOther;
};

// --- What /proc tells about the program ------------------------------------------------------

long VmRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Each thread of the process: id -> {name, ticks}.
struct ThreadTicks {
    std::string name;
    long ticks;
};
std::map<int, ThreadTicks> ThreadsOf(pid_t pid)
{
    std::map<int, ThreadTicks> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return threads;
    while (const dirent* entry = readdir(dir)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0)
            continue;
        std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        threads[tid] = {name, StatTicks(tasks + "/" + entry->d_name + "/stat")};
    }
    closedir(dir);
    return threads;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// --- The run ------------------------------------------------------------------------------

struct Run {
    std::string folder;
    EmulatorProcess emulator{DEVSIM_PROGRAM};
    Child program;

    ~Run()
    {
        program.Stop();
        emulator.Stop();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

bool WriteSettings(const std::string& folder, int port)
{
    std::filesystem::create_directories(folder + "/config/rvt48250c");
    std::ofstream ini(folder + "/config/rvt48250c/rvt48250c.ini");
    ini << "[Net]\nDeviceIp=127.0.0.1\nDevicePort=" << port << "\n";
    return static_cast<bool>(ini);
}

int Measure(Run& run, EmulatorLog& log, int seconds)
{
    const pid_t pid = run.program.pid;
    const long tick = sysconf(_SC_CLK_TCK);
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const long pollsBefore = log.Polls();
    const long othersBefore = log.OtherFrames();
    const std::map<int, ThreadTicks> threadsBefore = ThreadsOf(pid);
    const long rssStart = VmRssKb(pid);
    const long ticksStart = StatTicks(stat);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (!log.Read(std::min<std::chrono::milliseconds>(left, 200ms))) {
            std::fprintf(stderr, "idle_bench: the emulator ended\n");
            return 1;
        }
    }
    const long ticksEnd = StatTicks(stat);
    const double wall = Seconds(Clock::now() - start);
    const long rssEnd = VmRssKb(pid);
    const std::map<int, ThreadTicks> threadsAfter = ThreadsOf(pid);
    if (ticksStart < 0 || ticksEnd < 0 || rssStart < 0 || rssEnd < 0) {
        std::fprintf(stderr, "idle_bench: the program ended during the measurement\n");
        return 1;
    }

    const double cpu = 100.0 * (ticksEnd - ticksStart) / tick / wall;
    const double driftMb = (rssEnd - rssStart) / 1024.0;
    std::printf("idle for %.1f s: %ld status polls (%.1f per second), %ld other frames\n", wall,
                log.Polls() - pollsBefore, (log.Polls() - pollsBefore) / wall, log.OtherFrames() - othersBefore);
    std::printf("CPU of the program: %.2f%% of one core (%ld ticks of 1/%ld s)\n", cpu, ticksEnd - ticksStart, tick);
    for (const auto& [tid, after] : threadsAfter) {
        const auto before = threadsBefore.find(tid);
        const long used = after.ticks - (before != threadsBefore.end() ? before->second.ticks : 0);
        if (used > 0)
            std::printf("  thread %d (%s): %.2f%%\n", tid, after.name.c_str(), 100.0 * used / tick / wall);
    }
    std::printf("VmRSS: %.1f MB at the start, %.1f MB at the end (%+.2f MB)\n", rssStart / 1024.0, rssEnd / 1024.0,
                driftMb);
    const bool met = std::abs(driftMb) <= kGoalRssDriftMb;
    std::printf("goal (memory flat within %.0f MB): %s\n", kGoalRssDriftMb, met ? "met" : "NOT met");
    return 0;
}

int RunBench(int seconds)
{
    Run run;
    run.folder = (std::filesystem::temp_directory_path() / "rvt-idle-bench-XXXXXX").string();
    if (!mkdtemp(run.folder.data())) {
        run.folder.clear();
        std::perror("idle_bench: no temporary folder");
        return 1;
    }
    const std::string logFile = run.folder + "/output.log";

    const uint16_t port = run.emulator.StartTcp(true);
    if (port == 0 || !WriteSettings(run.folder, port)) {
        std::fprintf(stderr, "idle_bench: cannot start %s\n", DEVSIM_PROGRAM);
        return 1;
    }
    EmulatorLog log(run.emulator.Log());

    std::filesystem::create_directories(run.folder + "/run");
    std::filesystem::permissions(run.folder + "/run", std::filesystem::perms::owner_all);
    const std::vector<std::string> env = EnvironmentWith({{"QT_QPA_PLATFORM", "offscreen"},
                                                          {"XDG_CONFIG_HOME", run.folder + "/config"},
                                                          {"XDG_RUNTIME_DIR", run.folder + "/run"}});
    const Clock::time_point started = Clock::now();
    std::optional<Child> program = Spawn({PROGRAM_PATH}, env, logFile);
    if (!program) {
        std::fprintf(stderr, "idle_bench: cannot start %s\n", PROGRAM_PATH);
        return 1;
    }
    run.program = *program;

    // Connected once a frame arrives; settled once only polls came for a while.
    std::optional<Clock::time_point> connected;
    for (;;) {
        if (!log.Read(100ms)) {
            std::fprintf(stderr, "idle_bench: the emulator ended\n");
            return 1;
        }
        if (!connected && log.Polls() + log.OtherFrames() > 0)
            connected = Clock::now();
        const Clock::time_point quietSince = log.LastOtherFrame().value_or(connected.value_or(Clock::now()));
        if (connected && log.Polls() > 0 && Clock::now() - quietSince >= kSettled)
            break;
        int status = 0;
        if (waitpid(run.program.pid, &status, WNOHANG) == run.program.pid) {
            run.program.pid = -1;
            std::fprintf(stderr, "idle_bench: the program ended (see %s)\n", logFile.c_str());
            return 1;
        }
        if (Clock::now() - started > kStartPatience) {
            std::fprintf(stderr, "idle_bench: no connection and reads within %lld s\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kStartPatience).count()));
            return 1;
        }
    }
    std::printf("connected %.1f s after the start; start-up reads (%ld frames) done %.1f s after it\n",
                Seconds(*connected - started), log.OtherFrames(),
                Seconds(log.LastOtherFrame().value_or(*connected) - started));
    return Measure(run, log, seconds);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    // A child that ends closes our end of its pipe; no signal for that.
    std::signal(SIGPIPE, SIG_IGN);
    return RunBench(seconds);
}
