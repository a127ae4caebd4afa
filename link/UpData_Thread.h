// The connection poll of a firmware update. Opening the device, and finding
// it again after it restarted into its loader, may take seconds (a ping, a
// connect), so the attempts run on this thread and never on the window
// thread. The first, direct attempt runs at once; when it fails, one attempt
// follows each period counted from its end: twenty quiet ones and a
// twenty-first that reports its failure. A success, or the twenty-first
// attempt, stops the poll and posts WM_UPDATE_POLL_RESULT (0, the attempt's
// result) to the owner.
//
// The window never waits for the thread: when the poll stops or the object
// goes, an attempt under way runs to its end on the thread, which then
// discards what it left (opened or not), tells nobody and ends.
#pragma once

#include "WindowMessage.h"

#include <chrono>
#include <functional>
#include <memory>

class CUpData_Thread {
public:
    using OpenFn = std::function<int()>;
    // keepTrying: a quiet attempt; false for the last one, which reports.
    using ReconnectFn = std::function<int(bool keepTrying)>;
    // Gives up what an attempt left after the poll was given up during it:
    // closes what it opened, whether it opened anything or not.
    using DiscardFn = std::function<void()>;

    static constexpr int QUIET_ATTEMPTS = 20;

    // owner: receives the result (not owned); once this object has gone it
    // is told nothing more. The attempts, the discard and an open given to
    // StartPolling run on the thread, also after this object has gone, until
    // the attempt under way has ended: what they use must outlive that (see
    // IsAttemptRunning). The thread starts at once, idle.
    CUpData_Thread(MessageTarget* owner, ReconnectFn reconnect, DiscardFn discard);
    // Stops a running poll and returns at once; the thread ends on its own.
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

    // True while an attempt of any poll, or the discard after it, runs: the
    // device link is being opened (or closed again) off the window thread,
    // perhaps for a dialog that has gone.
    static bool IsAttemptRunning();
    // Waits until no attempt runs. For the end of the program, when what the
    // attempts use is about to go.
    static void WaitUntilNoAttemptRuns();

private:
    struct State;
    std::shared_ptr<State> m_state;   // shared with the thread, which may outlive this
};
