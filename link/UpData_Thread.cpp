#include "UpData_Thread.h"

#include <utility>

CUpData_Thread::CUpData_Thread(MessageTarget* owner, ReconnectFn reconnect, DiscardFn discard)
    : m_pOwner(owner), m_reconnect(std::move(reconnect)), m_discard(std::move(discard)),
      m_thread(&CUpData_Thread::Run, this)
{
}

CUpData_Thread::~CUpData_Thread()
{
    {
        std::lock_guard lock(m_mutex);
        StopLocked();
        m_bQuit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CUpData_Thread::StartPolling(std::chrono::milliseconds period, OpenFn open)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_nTimerId;
        m_bPolling = 1;
        m_nTicks = 0;
        m_nAttempts = 0;
        m_period = period;
        m_nextTick = std::chrono::steady_clock::now() + period;
        m_open = std::move(open);
    }
    m_changed.notify_all();
}

void CUpData_Thread::StopPolling()
{
    {
        std::lock_guard lock(m_mutex);
        StopLocked();
    }
    m_changed.notify_all();
}

void CUpData_Thread::StopLocked()
{
    if (!m_bPolling)
        return;
    m_bPolling = 0;
    m_open = nullptr;
    ++m_nTimerId;
}

bool CUpData_Thread::IsPolling() const
{
    std::lock_guard lock(m_mutex);
    return m_bPolling != 0;
}

int CUpData_Thread::GetAttemptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nAttempts;
}

void CUpData_Thread::Run()
{
    std::unique_lock lock(m_mutex);
    while (!m_bQuit) {
        if (!m_bPolling) {
            m_changed.wait(lock);
            continue;
        }
        if (m_open) {
            const OpenFn open = std::exchange(m_open, nullptr);
            Attempt(lock, open, false);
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

void CUpData_Thread::Attempt(std::unique_lock<std::mutex>& lock, const std::function<int()>& attempt, bool last)
{
    const unsigned generation = m_nTimerId;
    ++m_nAttempts;
    lock.unlock();
    const int result = attempt ? attempt() : 0;
    lock.lock();
    m_nResult = result;
    if (m_nTimerId != generation) {
        // Stopped meanwhile: nobody waits for this device any more.
        if (result && m_discard) {
            lock.unlock();
            m_discard();
            lock.lock();
        }
        return;
    }
    if (!result && !last)
        return;   // a quiet failure: the next tick tries again
    StopLocked();
    lock.unlock();
    if (m_pOwner)
        m_pOwner->Post(WM_UPDATE_POLL_RESULT, 0, result);
    lock.lock();
}
