/*
 * Counts the link's losses for the soak in two ways at once. An event filter on the view counts
 * each failure message the link posts, including a finished network connect whose LParam is 0. A
 * timer samples every 10 ms whether the view is connected and how many sessions have ended. It
 * counts a loss when a session ended between two samples that both found the link up.
 */
#include "LinkWatch.h"

#include "DeviceLink.h"
#include "QMX540View.h"
#include "WindowEvent.h"

#include <cstdio>

namespace {

// Often enough that a reconnect (two seconds between closing and connecting) is never missed.
constexpr int kSampleMs = 10;

} // namespace

LinkWatch::LinkWatch(CQMX540View& view, std::function<int()> endedSessions)
    : m_view(view), m_endedSessions(std::move(endedSessions))
{
    m_view.installEventFilter(this);
    connect(&m_sampler, &QTimer::timeout, this, [this] { Sample(); });
    m_sampler.start(kSampleMs);
    // Sampling once at construction records the current ended count and link state as the
    // baseline, so sessions that ended before the watch began are never counted.
    Sample();
}

bool LinkWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Only the view's own window messages are looked at; every other event passes through
    // untouched.
    if (watched != &m_view || event->type() != WindowEvent::EventType())
        return false;
    const auto* message = static_cast<const WindowEvent*>(event);
    const unsigned msg = message->Message();
    const bool connectFailed = msg == CQMX540View::WM_NET_CONNECT_DONE && message->LParam() == 0;
    if (msg == WM_LINK_LOST || msg == WM_DEVICE_ABNORMAL || msg == WM_LINK_RETRY || connectFailed) {
        ++m_nLosses;
        std::printf("soak: link loss: message 0x%X (%ld, %ld)\n", msg, static_cast<long>(message->WParam()),
                    static_cast<long>(message->LParam()));
    }
    // Always false, so the view still receives every message it is sent.
    return false;
}

void LinkWatch::Sample()
{
    const bool connected = m_view.IsConnected();
    const int ended = m_endedSessions();
    // Both samples must see the link up. A user's disconnect marks the link down before its
    // connection closes, so the sample that sees the new ended count is not connected and counts
    // nothing.
    if (connected && m_bWasConnected && ended != m_nEndedSeen) {
        ++m_nLosses;
        std::printf("soak: link loss: the connection ended under a live link (last error: %s)\n",
                    m_view.DeviceLink().GetLastError().c_str());
    }
    // The baseline moves on every sample, whether or not a loss was counted, so one ended session
    // is counted at most once.
    m_nEndedSeen = ended;
    m_bWasConnected = connected;
}
