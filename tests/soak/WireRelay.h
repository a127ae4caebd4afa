// The soak's place on the wire: the program connects here as to its device,
// and every byte is carried on to the real device peer and back. On the way
// it counts the program's frames with the emulator's own frame reader (not
// the program's), notes when the program last sent anything but a status
// read, and, once asked, puts frames of its own to the device between two
// exchanges of the program, keeping the replies for itself: nothing of them
// reaches the program, so its image stays as its own code left it.
//
// A device peer serves one connection at a time; going through the
// program's connection is what lets the soak read the device back without
// closing the link the program holds.
//
// Threads: the relay runs on a thread of its own; every public call is safe
// from any thread.
#pragma once

#include "DevsimFrame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class WireRelay {
public:
    using Clock = std::chrono::steady_clock;

    // The device peer at host (dotted IPv4) and port.
    WireRelay(std::string host, uint16_t port);
    ~WireRelay();
    WireRelay(const WireRelay&) = delete;
    WireRelay& operator=(const WireRelay&) = delete;

    // Listens on 127.0.0.1 at a free port and starts carrying. False when
    // no port could be had.
    bool Start();
    void Stop();
    uint16_t Port() const { return m_port; }

    // Whole frames the program has sent, and damaged ones.
    int ProgramFrames() const { return m_programFrames; }
    int DamagedFrames() const { return m_damagedFrames; }
    // Connections the program has opened so far, and those that ended
    // (closed by either side, or replaced by a new one).
    int Sessions() const { return m_sessions; }
    int EndedSessions() const { return m_endedSessions; }
    // When the program last sent a frame other than the status read.
    Clock::time_point LastChange() const;
    // Connections to the device peer that failed.
    int PeerFailures() const { return m_peerFailures; }

    // Sends the requests to the device one by one while the program waits
    // between two frames of its own, and returns one reply per request in
    // order. Nothing when no connection is up, the program's exchange does
    // not end within patience or the device does not answer a request.
    std::optional<std::vector<devsim::Frame>> Exchange(const std::vector<devsim::Frame>& requests,
                                                       std::chrono::milliseconds patience);

private:
    struct Session {
        int program = -1;
        int device = -1;
        devsim::FrameReader fromProgram;
        devsim::FrameReader fromDevice;
        int repliesOwed = 0;   // program frames carried and not yet answered
    };
    struct Request {
        std::vector<devsim::Frame> frames;
        std::optional<std::vector<devsim::Frame>> replies;
        bool done = false;
    };

    void Run();
    void Accept();
    void EndSession();
    // Carries what one side has to the other; false when that side closed.
    bool CarryFromProgram();
    bool CarryFromDevice();
    bool BetweenExchanges() const;
    // The relay's own requests on the device connection, answered in turn.
    std::optional<std::vector<devsim::Frame>> Ask(const std::vector<devsim::Frame>& frames);
    void Wake();

    const std::string m_host;
    const uint16_t m_peerPort;
    uint16_t m_port = 0;
    int m_listen = -1;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    Session m_session;   // relay thread only

    std::atomic<int> m_programFrames{0};
    std::atomic<int> m_damagedFrames{0};
    std::atomic<int> m_sessions{0};
    std::atomic<int> m_endedSessions{0};
    std::atomic<int> m_peerFailures{0};
    std::atomic<Clock::rep> m_lastChange{0};

    std::mutex m_mutex;
    std::condition_variable m_answered;
    Request* m_pRequest = nullptr;   // under m_mutex
};
