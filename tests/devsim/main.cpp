// The device emulator as a program: devsim [address] [port]
// (defaults 127.0.0.1 and 8899, the WiFi module's port). Ends on SIGINT or SIGTERM.
#include "DevsimServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const std::string address = argc > 1 ? argv[1] : "127.0.0.1";
    const long port = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 8899;
    if (argc > 3 || port < 0 || port > 65535) {
        std::fprintf(stderr, "usage: devsim [address] [port]\n");
        return 2;
    }

    // Block the stop signals before any thread starts, then wait for them here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    devsim::DeviceSim sim;
    devsim::DevsimServer server(sim);
    if (!server.Start(address, static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "devsim: cannot listen on %s:%ld\n", address.c_str(), port);
        return 1;
    }
    std::printf("devsim listening on %s:%u\n", address.c_str(), server.Port());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    server.Stop();
    return 0;
}
