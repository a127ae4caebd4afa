#include "Ping_Net_Thread.h"

#include "Net_Socket.h"

CPing_Net_Thread::CPing_Net_Thread() : m_thread(&CPing_Net_Thread::Run, this) {}

CPing_Net_Thread::~CPing_Net_Thread()
{
    Quit();
}

void CPing_Net_Thread::StartTimer(CNet_Socket* socket, std::chrono::milliseconds period)
{
    std::lock_guard lock(m_mutex);
    if (m_bQuit || !socket)
        return;
    m_pSocket = socket;
    m_period = period;
    m_bActive = true;
    m_wake.notify_all();
}

void CPing_Net_Thread::StopTimer()
{
    std::unique_lock lock(m_mutex);
    m_bActive = false;
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return !m_bBusy; });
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
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_bQuit || m_bActive; });
        if (m_bQuit)
            return;
        // One tick of the timer; a stop or quit during it means no poll.
        if (m_wake.wait_for(lock, m_period, [&] { return m_bQuit || !m_bActive; }))
            continue;
        CNet_Socket* socket = m_pSocket;
        m_bBusy = true;
        lock.unlock();
        socket->Poll(m_bActive);
        lock.lock();
        m_bBusy = false;
        m_wake.notify_all();
    }
}
