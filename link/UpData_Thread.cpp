#include "UpData_Thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The attempts under way in every poll, also of polls whose object has gone.
struct AttemptCount {
    std::mutex mutex;
    std::condition_variable none;
    int running = 0;   // under mutex
};

// Never destroyed: a thread may still be finishing while the program ends.
AttemptCount& Attempts()
{
    static AttemptCount* const count = new AttemptCount;
    return *count;
}

// Counts one attempt, with its discard, for as long as it lives.
class RunningAttempt {
public:
    RunningAttempt()
    {
        std::lock_guard lock(Attempts().mutex);
        ++Attempts().running;
    }
    ~RunningAttempt()
    {
        AttemptCount& count = Attempts();
        std::lock_guard lock(count.mutex);
        if (--count.running == 0)
            count.none.notify_all();
    }
    RunningAttempt(const RunningAttempt&) = delete;
    RunningAttempt& operator=(const RunningAttempt&) = delete;
};

} // namespace

struct CUpData_Thread::State {
    State(MessageTarget* owner, ReconnectFn reconnect, DiscardFn discard)
        : m_pOwner(owner), m_reconnect(std::move(reconnect)), m_discard(std::move(discard))
    {
    }

    void Run();
    // One attempt with the lock released around it; a success or the last
    // attempt ends the poll and reports.
    void Attempt(std::unique_lock<std::mutex>& lock, const std::function<int()>& attempt, bool last);
    void StopLocked();

    std::mutex m_mutex;   // guards everything below
    std::condition_variable m_changed;
    MessageTarget* m_pOwner;   // null once the object has gone
    ReconnectFn m_reconnect;
    DiscardFn m_discard;
    bool m_bQuit = false;
    int m_bPolling = 0;
    unsigned m_nTimerId = 0;   // new at every start and stop: an attempt of an older timer is stale
    std::chrono::milliseconds m_period{500};
    std::chrono::steady_clock::time_point m_nextTick;
    OpenFn m_open;
    int m_nTicks = 0;
    int m_nAttempts = 0;
    int m_nResult = 0;
};

CUpData_Thread::CUpData_Thread(MessageTarget* owner, ReconnectFn reconnect, DiscardFn discard)
    : m_state(std::make_shared<State>(owner, std::move(reconnect), std::move(discard)))
{
    std::thread([state = m_state] { state->Run(); }).detach();
}

CUpData_Thread::~CUpData_Thread()
{
    {
        std::lock_guard lock(m_state->m_mutex);
        m_state->StopLocked();
        m_state->m_bQuit = true;
        m_state->m_pOwner = nullptr;
    }
    m_state->m_changed.notify_all();
}

void CUpData_Thread::StartPolling(std::chrono::milliseconds period, OpenFn open)
{
    State& s = *m_state;
    {
        std::lock_guard lock(s.m_mutex);
        ++s.m_nTimerId;
        s.m_bPolling = 1;
        s.m_nTicks = 0;
        s.m_nAttempts = 0;
        s.m_period = period;
        s.m_nextTick = std::chrono::steady_clock::now() + period;
        s.m_open = std::move(open);
    }
    s.m_changed.notify_all();
}

void CUpData_Thread::StopPolling()
{
    {
        std::lock_guard lock(m_state->m_mutex);
        m_state->StopLocked();
    }
    m_state->m_changed.notify_all();
}

// Also after the last tick has stopped the poll itself: its attempt, still
// under way, is stale then too.
void CUpData_Thread::State::StopLocked()
{
    m_bPolling = 0;
    m_open = nullptr;
    ++m_nTimerId;
}

bool CUpData_Thread::IsPolling() const
{
    std::lock_guard lock(m_state->m_mutex);
    return m_state->m_bPolling != 0;
}

int CUpData_Thread::GetAttemptCount() const
{
    std::lock_guard lock(m_state->m_mutex);
    return m_state->m_nAttempts;
}

bool CUpData_Thread::IsAttemptRunning()
{
    std::lock_guard lock(Attempts().mutex);
    return Attempts().running > 0;
}

void CUpData_Thread::WaitUntilNoAttemptRuns()
{
    AttemptCount& count = Attempts();
    std::unique_lock lock(count.mutex);
    count.none.wait(lock, [&] { return count.running == 0; });
}

void CUpData_Thread::State::Run()
{
    std::unique_lock lock(m_mutex);
    while (!m_bQuit) {
        if (!m_bPolling) {
            m_changed.wait(lock);
            continue;
        }
        if (m_open) {
            const OpenFn open = std::exchange(m_open, nullptr);
            const unsigned generation = m_nTimerId;
            Attempt(lock, open, false);
            // The period runs from the end of the direct open, however long
            // it took: no quiet attempt is owed for the time it ran.
            if (m_nTimerId == generation)
                m_nextTick = std::chrono::steady_clock::now() + m_period;
            continue;
        }
        const unsigned generation = m_nTimerId;
        if (m_changed.wait_until(lock, m_nextTick, [&] { return m_bQuit || m_nTimerId != generation; }))
            continue;
        // The tick: the last one stops the poll before its attempt, so that
        // nothing follows it whatever it finds.
        const bool last = m_nTicks == QUIET_ATTEMPTS;
        if (last)
            StopLocked();
        Attempt(lock, [this, last] { return m_reconnect(!last); }, last);
        ++m_nTicks;
        m_nextTick += m_period;
    }
}

void CUpData_Thread::State::Attempt(std::unique_lock<std::mutex>& lock, const std::function<int()>& attempt,
                                    bool last)
{
    const unsigned generation = m_nTimerId;
    ++m_nAttempts;
    // Counted from before the lock is let go: a stop that finds no attempt
    // counted knows none will start.
    const RunningAttempt running;
    lock.unlock();
    const int result = attempt ? attempt() : 0;
    lock.lock();
    m_nResult = result;
    if (m_nTimerId != generation) {
        // Stopped meanwhile: nobody waits for this device any more, opened
        // or not.
        if (m_discard) {
            lock.unlock();
            m_discard();
            lock.lock();
        }
        return;
    }
    if (!result && !last)
        return;   // a quiet failure: the next tick tries again
    StopLocked();
    // Under the lock, so an owner that has gone is never told.
    if (m_pOwner)
        m_pOwner->Post(WM_UPDATE_POLL_RESULT, 0, result);
}
