// The emulator program in a process of its own: on a free TCP port of
// 127.0.0.1 or on a pseudo-terminal, found from the line it prints once it
// serves ("devsim listening on 127.0.0.1:<port>", "devsim serving
// <terminal>"), and ended with SIGTERM. Header-only, so a program that does
// not link the emulator library can start it. Started with its log, the
// emulator goes on printing a line per frame received, read from Log().
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

class EmulatorProcess {
public:
    // program: the emulator's path; an empty one starts nothing.
    explicit EmulatorProcess(std::string program) : m_program(std::move(program)) {}
    ~EmulatorProcess()
    {
        Stop();
        if (m_log >= 0)
            close(m_log);
    }
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // Over TCP on 127.0.0.1, any free port; the port, or 0. With log, the
    // emulator's standard output stays open for Log(). Each reply goes
    // delayMs late, as from a slower device.
    uint16_t StartTcp(bool log = false, int delayMs = 0)
    {
        std::vector<std::string> args = {"--delay-ms", std::to_string(delayMs), "127.0.0.1", "0"};
        if (log)
            args.insert(args.begin(), "--log");
        const std::string line = Start(std::move(args), log);
        const size_t colon = line.rfind(':');
        return colon == std::string::npos ? 0 : static_cast<uint16_t>(std::atoi(line.c_str() + colon + 1));
    }
    // Over a pseudo-terminal; its name, or empty.
    std::string StartPty()
    {
        const std::string line = Start({"--pty"});
        const size_t space = line.rfind(' ');
        return space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    // The emulator's standard output after its first line, when started with
    // its log; -1 otherwise.
    int Log() const { return m_log; }

private:
    // Runs the program with args and returns its first line. Unless kept for
    // the log, the pipe closes after it; the emulator prints nothing more.
    std::string Start(std::vector<std::string> args, bool keepOutput = false)
    {
        int out[2];
        if (m_program.empty() || pipe(out) != 0)
            return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv = {m_program.data()};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int r = posix_spawn(&m_pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (r != 0) {
            m_pid = -1;
            close(out[0]);
            return {};
        }
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        if (keepOutput)
            m_log = out[0];
        else
            close(out[0]);
        return line;
    }

    std::string m_program;
    pid_t m_pid = -1;
    int m_log = -1;
};
