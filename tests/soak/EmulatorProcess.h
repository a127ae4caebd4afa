// The device emulator in a process of its own, as the soak's device peer
// when no address is given: started on 127.0.0.1 at a free port, which it
// reports on its first line, and stopped with SIGTERM.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

class EmulatorProcess {
public:
    EmulatorProcess() = default;
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // Runs program and waits for its port. False when it does not start or
    // names no port.
    bool Start(const std::string& program);
    void Stop();
    uint16_t Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};
