#include "WindowSize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

FrameMarginsSource g_frameMargins;

bool HasFrame(const QWidget* window)
{
    if (!window->isWindow() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QMargins FrameOf(const QWidget* window)
{
    if (!HasFrame(window))
        return {};
    if (g_frameMargins)
        return g_frameMargins(window);
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Keeps a window's outer size: the window system frames a window only once
// it is shown, and may change the frame later, so the client area is sized
// again whenever the frame is found to have changed.
class OuterSize : public QObject {
public:
    explicit OuterSize(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    void Set(const QSize& outer, WindowSizing sizing)
    {
        m_outer = outer;
        m_sizing = sizing;
        Apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (FrameOf(m_window) != m_frame)
                Apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Apply()
    {
        m_frame = FrameOf(m_window);
        const QSize client(m_outer.width() - m_frame.left() - m_frame.right(),
                           m_outer.height() - m_frame.top() - m_frame.bottom());
        if (m_sizing == WindowSizing::Fixed)
            m_window->setFixedSize(client);
        else
            m_window->resize(client);
    }

    QWidget* m_window;
    QSize m_outer;
    WindowSizing m_sizing = WindowSizing::Resizable;
    QMargins m_frame;
};

} // namespace

void SetWindowSize(QWidget* window, const QSize& outer, WindowSizing sizing)
{
    OuterSize* keeper = nullptr;
    for (QObject* child : window->children())
        if (!keeper)
            keeper = dynamic_cast<OuterSize*>(child);
    if (!keeper)
        keeper = new OuterSize(window);
    keeper->Set(outer, sizing);
}

void SetFrameMarginsSource(FrameMarginsSource source)
{
    g_frameMargins = std::move(source);
}
