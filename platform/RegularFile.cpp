#include "RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// 0 when info describes a regular file of at most limit bytes, else why not.
int RefusalOf(const struct stat& info, std::size_t limit)
{
    if (!S_ISREG(info.st_mode))
        return kNotARegularFile;
    return static_cast<unsigned long long>(info.st_size) > limit ? EFBIG : 0;
}

// Up to limit + 1 bytes from fd, so a file that grew past limit shows it. A
// file that would make the reader wait (a system file) fails at once: fd does
// not block.
std::optional<std::vector<uint8_t>> ReadUpTo(int fd, std::size_t limit, std::size_t expected)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(expected);
    for (;;) {
        const std::size_t room = limit - bytes.size();
        const std::size_t want = room < kChunk ? room + 1 : kChunk;
        const std::size_t at = bytes.size();
        bytes.resize(at + want);
        const ssize_t got = read(fd, bytes.data() + at, want);
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0)
            return std::nullopt;
        bytes.resize(at + static_cast<std::size_t>(got));
        if (got == 0 || bytes.size() > limit)
            return bytes;
    }
}

} // namespace

std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, std::size_t limit, int* openError)
{
    int ignored = 0;
    int& why = openError ? *openError : ignored;
    why = 0;
    struct stat info {};
    // Looked at before it is opened: opening a pipe waits for a writer.
    if (stat(path.c_str(), &info) != 0)
        why = errno;
    else
        why = RefusalOf(info, limit);
    if (why != 0)
        return std::nullopt;
    // Without waiting, should the name have been swapped for a pipe since.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        why = errno;
    else if (fstat(fd.Get(), &info) != 0)
        why = errno;
    else
        why = RefusalOf(info, limit);
    if (why != 0)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = ReadUpTo(fd.Get(), limit, static_cast<std::size_t>(info.st_size));
    if (bytes && bytes->size() > limit) {
        why = EFBIG;
        return std::nullopt;
    }
    return bytes;
}
