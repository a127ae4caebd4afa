// Frames given by a test, as a window system would put them round its
// windows: none until a window is shown. The window system's own are back
// when the test's frames go.
#pragma once

#include "WindowSize.h"

#include <QMargins>
#include <QWidget>

class Frames {
public:
    explicit Frames(QMargins margins) : m_margins(margins)
    {
        SetFrameMarginsSource([this](const QWidget* window) { return window->isVisible() ? m_margins : QMargins(); });
    }
    ~Frames() { SetFrameMarginsSource(nullptr); }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    // A frame that changes while the window is up, as when it is restyled.
    void Set(QMargins margins) { m_margins = margins; }

private:
    QMargins m_margins;
};
