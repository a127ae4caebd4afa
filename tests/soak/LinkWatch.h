// Counts the link's losses during a soak: every message by which the link
// tells the view it failed (lost, device abnormal, retry, a connect that did
// not come through) and every time the program's connection to the device
// ended while the view counted the link as up (the worker's silent
// reconnect after an unanswered frame). A user's own disconnect is none: the
// link counts as down before its connection closes.
//
// Window thread only.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class CQMX540View;

class LinkWatch : public QObject {
public:
    // endedSessions: the program's connections that have ended so far.
    LinkWatch(CQMX540View& view, std::function<int()> endedSessions);

    int Losses() const { return m_nLosses; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sample();

    CQMX540View& m_view;
    std::function<int()> m_endedSessions;
    QTimer m_sampler;
    bool m_bWasConnected = false;
    int m_nEndedSeen = 0;
    int m_nLosses = 0;
};
