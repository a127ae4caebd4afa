// The reachability polling thread: while its timer is on, it runs one poll of
// its socket per period, counted from one poll's start to the next (a poll
// that outlasts the period is followed at once). Stopping waits for a poll in
// progress, so the socket is not polled after StopTimer returns.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class CNet_Socket;

class CPing_Net_Thread {
public:
    // Starts the thread, idle.
    CPing_Net_Thread();
    // Ends the thread.
    ~CPing_Net_Thread();
    CPing_Net_Thread(const CPing_Net_Thread&) = delete;
    CPing_Net_Thread& operator=(const CPing_Net_Thread&) = delete;

    void StartTimer(CNet_Socket* socket, std::chrono::milliseconds period);
    void StopTimer();
    // Ends the thread; the timer cannot start again.
    void Quit();
    bool IsActive() const { return m_bActive; }

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    CNet_Socket* m_pSocket = nullptr;         // under m_mutex
    std::chrono::milliseconds m_period{500};  // under m_mutex
    bool m_bBusy = false;                     // under m_mutex: a poll is running
    bool m_bQuit = false;                     // under m_mutex
    // Under m_mutex: the running timer's id, a new one for every start, 0
    // while stopped; a tick of an older timer is not acted on.
    unsigned m_nTimerId = 0;
    std::atomic<bool> m_bActive{false};       // polling on; the poll watches it
    std::thread m_thread;
};
