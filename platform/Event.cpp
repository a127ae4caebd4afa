#include "Event.h"

#include <algorithm>

void ManualResetEvent::Set()
{
    std::lock_guard lock(m_mutex);
    m_bSet = true;
    for (Waiter* w : m_waiters) {
        std::lock_guard wl(w->mutex);
        w->signalled = true;
        w->wake.notify_all();
    }
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_bSet = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_bSet;
}

bool ManualResetEvent::Wait(std::chrono::milliseconds timeout) const
{
    return WaitForAny({this}, timeout) == 0;
}

void ManualResetEvent::Attach(Waiter* waiter) const
{
    std::lock_guard lock(m_mutex);
    m_waiters.push_back(waiter);
    if (m_bSet) {
        std::lock_guard wl(waiter->mutex);
        waiter->signalled = true;
    }
}

void ManualResetEvent::Detach(Waiter* waiter) const
{
    std::lock_guard lock(m_mutex);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

int WaitForAny(std::initializer_list<const ManualResetEvent*> events, std::chrono::milliseconds timeout)
{
    // The waiter is registered with every event before the first look, so a
    // Set between the look and the wait still wakes it.
    ManualResetEvent::Waiter waiter;
    for (const ManualResetEvent* e : events)
        e->Attach(&waiter);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int found = -1;
    for (;;) {
        int index = 0;
        for (const ManualResetEvent* e : events) {
            if (e->IsSet()) {
                found = index;
                break;
            }
            ++index;
        }
        if (found >= 0)
            break;
        std::unique_lock wl(waiter.mutex);
        // A Set that came after the look above has raised the flag already.
        if (!waiter.signalled && !waiter.wake.wait_until(wl, deadline, [&] { return waiter.signalled; }))
            break;
        // Woken by an event that may have been reset again: look once more.
        waiter.signalled = false;
    }

    for (const ManualResetEvent* e : events)
        e->Detach(&waiter);
    return found;
}
