#include "Ping_Net_Thread.h"

#include "Net_Socket.h"

#include <algorithm>

CPing_Net_Thread::CPing_Net_Thread() : m_thread(&CPing_Net_Thread::Run, this) {}

CPing_Net_Thread::~CPing_Net_Thread()
{
    Quit();
}

void CPing_Net_Thread::StartTimer(CNet_Socket* socket, std::chrono::milliseconds period)
{
    // Like the system's timers, no two starts share an id.
    static std::atomic<unsigned> lastTimerId{0};
    std::lock_guard lock(m_mutex);
    if (m_bQuit || !socket)
        return;
    m_pSocket = socket;
    m_period = period;
    m_nTimerId = ++lastTimerId;
    m_bActive = true;
    m_wake.notify_all();
}

void CPing_Net_Thread::StopTimer()
{
    std::unique_lock lock(m_mutex);
    m_bActive = false;
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return !m_bBusy; });
    m_nTimerId = 0;
}

void CPing_Net_Thread::Quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_bActive = false;
        m_bQuit = true;
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CPing_Net_Thread::Run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    unsigned timer = 0;
    Clock::time_point tick;
    for (;;) {
        m_wake.wait(lock, [&] { return m_bQuit || m_bActive; });
        if (m_bQuit)
            return;
        // A started timer ticks first one period after its start.
        if (timer != m_nTimerId) {
            timer = m_nTimerId;
            tick = Clock::now() + m_period;
        }
        // A stop, a restart or quit before the tick means no poll.
        if (m_wake.wait_until(lock, tick, [&] { return m_bQuit || !m_bActive || timer != m_nTimerId; }))
            continue;
        CNet_Socket* socket = m_pSocket;
        m_bBusy = true;
        lock.unlock();
        socket->Poll(m_bActive);
        lock.lock();
        m_bBusy = false;
        m_wake.notify_all();
        // The ticks go on while a poll runs; those it missed are one, taken at once.
        tick = std::max(tick + m_period, Clock::now());
    }
}
