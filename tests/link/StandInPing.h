// A stand-in for the system ping, first on the path while it lives: its
// reply takes replySeconds; told by -W to wait less for it, it gives up after
// that long, as the tool does. Without -W it waits at most 10 s.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace linktest {

class StandInPing {
public:
    explicit StandInPing(int replySeconds)
        : m_dir(std::filesystem::temp_directory_path() / ("standin-ping-" + std::to_string(getpid()))),
          m_path(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        std::filesystem::create_directories(m_dir);
        const std::filesystem::path tool = m_dir / "ping";
        std::ofstream(tool) << "#!/bin/sh\n"
                               "wait=10\n"
                               "while [ $# -gt 0 ]; do [ \"$1\" = -W ] && wait=$2; shift; done\n"
                               "if [ \"$wait\" -lt "
                            << replySeconds << " ]; then sleep \"$wait\"; exit 1; fi\n"
                            << "sleep " << replySeconds << "\n"
                            << "echo '64 bytes from 127.0.0.1: icmp_seq=1 ttl=64'\n";
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        setenv("PATH", (m_dir.string() + ":" + m_path).c_str(), 1);
    }
    ~StandInPing()
    {
        setenv("PATH", m_path.c_str(), 1);
        std::filesystem::remove_all(m_dir);
    }

private:
    std::filesystem::path m_dir;
    std::string m_path;
};

} // namespace linktest
