// A named pipe with a writer waiting at its other end, so a test can tell
// whether the code under test opened the pipe to read: the writer gets
// through only then. It closes at once, so a reader that would wait for data
// gets the pipe's end instead and a test never hangs.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoPeer {
public:
    explicit FifoPeer(std::string path) : m_path(std::move(path)), m_made(mkfifo(m_path.c_str(), 0600) == 0)
    {
        if (m_made)
            m_writer = std::thread([this] {
                const int fd = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0) {
                    m_readerCame = true;
                    close(fd);
                }
            });
    }
    ~FifoPeer()
    {
        if (!m_writer.joinable())
            return;
        // A reader of our own lets a writer still waiting through.
        const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (fd >= 0)
            close(fd);
    }
    FifoPeer(const FifoPeer&) = delete;
    FifoPeer& operator=(const FifoPeer&) = delete;

    bool IsMade() const { return m_made; }
    const std::string& Path() const { return m_path; }
    // Whether anything has opened the pipe to read.
    bool ReaderCame() const { return m_readerCame; }

private:
    std::string m_path;
    bool m_made;
    std::atomic<bool> m_readerCame{false};
    std::thread m_writer;
};
