// The device emulator as a program:
//   devsim [address] [port]   over TCP (defaults 127.0.0.1 and 8899, the WiFi module's port)
//   devsim --log [address] [port]
//                             the same, and one line per frame received on standard
//                             output: "frame COMMAND PRESET BLOCK CHANNEL ITEM", in decimal,
//                             then a short payload (an item's) as hexadecimal bytes
//   devsim --delay-ms N [address] [port]
//                             the same, each reply N milliseconds late, as a slow
//                             link would have it (with or without --log, in any order)
//   devsim --pty              over a pseudo-terminal, whose name it prints
// Ends on SIGINT or SIGTERM.
#include "DevsimServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Waits for SIGINT or SIGTERM, which main blocked before any thread started.
void WaitForStop(const sigset_t& stop)
{
    int signal = 0;
    sigwait(&stop, &signal);
}

// As WaitForStop, printing the frames the device received meanwhile, a few
// times a second, so that a watcher sees what the program sends.
void LogUntilStop(const devsim::DeviceSim& sim, const sigset_t& stop)
{
    constexpr timespec kLogPeriod{0, 100'000'000};
    constexpr size_t kShownPayload = 16;   // an item's bytes; whole blocks would flood the log
    size_t printed = 0;
    for (;;) {
        const bool stopping = sigtimedwait(&stop, nullptr, &kLogPeriod) >= 0;
        const std::vector<devsim::Frame> frames = sim.ReceivedFrames();
        for (; printed < frames.size(); ++printed) {
            const devsim::Frame& f = frames[printed];
            std::printf("frame %u %u %u %u %u", f.command, f.preset, f.block, f.channel, f.item);
            if (f.payload.size() <= kShownPayload)
                for (const uint8_t b : f.payload)
                    std::printf(" %02x", b);
            std::printf("\n");
        }
        std::fflush(stdout);
        if (stopping)
            return;
    }
}

int ServeTcp(const std::string& address, long port, bool log, long delayMs, const sigset_t& stop)
{
    devsim::DeviceSim sim;
    sim.SetDelay(std::chrono::milliseconds(delayMs));
    devsim::DevsimServer server(sim);
    if (!server.Start(address, static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "devsim: cannot listen on %s:%ld\n", address.c_str(), port);
        return 1;
    }
    std::printf("devsim listening on %s:%u\n", address.c_str(), server.Port());
    std::fflush(stdout);
    if (log)
        LogUntilStop(sim, stop);
    else
        WaitForStop(stop);
    server.Stop();
    return 0;
}

int ServePty(const sigset_t& stop)
{
    int master = -1;
    int terminal = -1;   // kept open, so the device end never reads a hang-up when the link closes
    int stopPipe[2] = {-1, -1};
    char name[128] = {};
    if (openpty(&master, &terminal, name, nullptr, nullptr) != 0 || pipe2(stopPipe, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "devsim: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    devsim::DeviceSim sim;
    std::thread serving([&] { devsim::ServeStream(sim, master, stopPipe[0]); });
    std::printf("devsim serving %s\n", name);
    std::fflush(stdout);
    WaitForStop(stop);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(stopPipe[1], &byte, 1);
    serving.join();
    for (int fd : {master, terminal, stopPipe[0], stopPipe[1]})
        close(fd);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool pty = argc == 2 && std::strcmp(argv[1], "--pty") == 0;
    bool log = false;
    long delayMs = 0;
    bool bad = false;
    std::vector<const char*> places;   // the address and the port, in this order
    for (int i = 1; i < argc && !pty; ++i) {
        if (std::strcmp(argv[i], "--log") == 0) {
            log = true;
        } else if (std::strcmp(argv[i], "--delay-ms") == 0) {
            char* end = nullptr;
            const char* text = i + 1 < argc ? argv[++i] : "";
            delayMs = std::strtol(text, &end, 10);
            bad = bad || *text == '\0' || *end != '\0' || delayMs < 0;
        } else {
            places.push_back(argv[i]);
        }
    }
    const std::string address = places.size() > 0 ? places[0] : "127.0.0.1";
    const long port = places.size() > 1 ? std::strtol(places[1], nullptr, 10) : 8899;
    if (bad || places.size() > 2 || port < 0 || port > 65535) {
        std::fprintf(stderr, "usage: devsim [--log] [--delay-ms N] [address] [port] | devsim --pty\n");
        return 2;
    }

    // Block the stop signals before any thread starts, then wait for them here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    return pty ? ServePty(stop) : ServeTcp(address, port, log, delayMs, stop);
}
