// Manual-reset events with a wait for any of several, as the device worker
// sleeps on its end, suspend, firmware and data events. An event stays set
// until it is reset; every waiter sees it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <vector>

class ManualResetEvent {
public:
    ManualResetEvent() = default;
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event is set, at once or within timeout.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    friend int WaitForAny(std::initializer_list<const ManualResetEvent*> events, std::chrono::milliseconds timeout);
    struct Waiter {
        std::mutex mutex;
        std::condition_variable wake;
        bool signalled = false;
    };
    void Attach(Waiter* waiter) const;
    void Detach(Waiter* waiter) const;

    mutable std::mutex m_mutex;
    bool m_bSet = false;                    // under m_mutex
    mutable std::vector<Waiter*> m_waiters; // under m_mutex
};

// Index of the first set event in list order (the lowest index wins when
// several are set), or -1 when none was set within timeout.
int WaitForAny(std::initializer_list<const ManualResetEvent*> events, std::chrono::milliseconds timeout);
