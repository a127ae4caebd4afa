// The connection poll of a firmware update. Opening the device, and finding
// it again after it restarted into its loader, may take seconds (a ping, a
// connect), so the attempts run on this thread and never on the window
// thread. The first, direct attempt runs at once; when it fails, one attempt
// follows each period: twenty quiet ones and a twenty-first that reports its
// failure. A success, or the twenty-first attempt, stops the poll and posts
// WM_UPDATE_POLL_RESULT (0, the attempt's result) to the owner.
#pragma once

#include "WindowMessage.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CUpData_Thread {
public:
    using OpenFn = std::function<int()>;
    // keepTrying: a quiet attempt; false for the last one, which reports.
    using ReconnectFn = std::function<int(bool keepTrying)>;
    // Closes again what an attempt opened after the poll was given up.
    using DiscardFn = std::function<void()>;

    static constexpr int QUIET_ATTEMPTS = 20;

    // owner: receives the result (not owned; it must outlive the thread).
    // The thread starts at once, idle.
    CUpData_Thread(MessageTarget* owner, ReconnectFn reconnect, DiscardFn discard);
    // Stops a running poll and ends the thread; an attempt under way is
    // finished first (its own time-outs bound it).
    ~CUpData_Thread();
    CUpData_Thread(const CUpData_Thread&) = delete;
    CUpData_Thread& operator=(const CUpData_Thread&) = delete;

    // open: the direct attempt, run at once (none: only the periodic ones).
    void StartPolling(std::chrono::milliseconds period, OpenFn open = nullptr);
    // Returns at once; an attempt under way no longer reports.
    void StopPolling();
    bool IsPolling() const;
    // Attempts made since the last StartPolling, the direct one included.
    int GetAttemptCount() const;

private:
    void Run();
    // One attempt with the lock released around it; a success or the last
    // attempt ends the poll and reports.
    void Attempt(std::unique_lock<std::mutex>& lock, const std::function<int()>& attempt, bool last);
    void StopLocked();

    MessageTarget* m_pOwner;
    ReconnectFn m_reconnect;
    DiscardFn m_discard;

    mutable std::mutex m_mutex;   // guards everything below
    std::condition_variable m_changed;
    bool m_bQuit = false;
    int m_bPolling = 0;
    unsigned m_nTimerId = 0;   // new at every start and stop: an attempt of an older timer is stale
    std::chrono::milliseconds m_period{500};
    std::chrono::steady_clock::time_point m_nextTick;
    OpenFn m_open;
    int m_nTicks = 0;
    int m_nAttempts = 0;
    int m_nResult = 0;

    std::thread m_thread;   // last: starts once the members above exist
};
