#include "EmulatorProcess.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What the emulator prints once it listens: "devsim listening on ADDRESS:PORT".
constexpr char kListening[] = "devsim listening on ";

} // namespace

EmulatorProcess::~EmulatorProcess()
{
    Stop();
}

bool EmulatorProcess::Start(const std::string& program)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, out[1], STDOUT_FILENO);
    std::vector<std::string> args = {program, "127.0.0.1", "0"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, program.c_str(), &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    close(out[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(out[0]);
        return false;
    }

    // The first line names the port; the pipe's end goes with it, so a later
    // line never blocks the emulator (it prints no more).
    std::string line;
    char c = 0;
    while (line.size() < 200 && read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    const size_t at = line.rfind(':');
    if (line.rfind(kListening, 0) != 0 || at == std::string::npos) {
        Stop();
        return false;
    }
    m_port = static_cast<uint16_t>(std::strtoul(line.c_str() + at + 1, nullptr, 10));
    return m_port != 0;
}

void EmulatorProcess::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}
