/*
 * Keeps a top-level window's outer size by sizing its client area to that size minus the frame,
 * and resizes it again when the frame changes. WindowFrame takes the frame from a test source if
 * one is set, else from the frame the window manager promised while the window is unmapped, else
 * from the window handle's margins. A FrameFollower is a child of the window that filters its
 * events and compares the frame on each show, move, resize and activation. OuterSize is a follower
 * that reapplies the stored outer size each time the frame changes.
 */
#include "WindowSize.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// Empty unless tests set it; when set, it replaces both the expected frame and the window system's
// frame for every framed window.
FrameMarginsSource g_frameMargins;

// Kept by a window: the frame the window manager said it will put round it.
constexpr char kExpectedFrame[] = "expectedFrame";

bool HasFrame(const QWidget* window)
{
    if (!window->isWindow() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

} // namespace

QMargins WindowFrame(const QWidget* window)
{
    if (!HasFrame(window))
        return {};
    if (g_frameMargins)
        return g_frameMargins(window);
    // The expected frame counts only until the window is mapped; after that the handle's margins
    // are used even though the property stays set.
    if (const QVariant expected = window->property(kExpectedFrame);
        expected.isValid() && !window->testAttribute(Qt::WA_Mapped))
        return expected.value<QMargins>();
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

namespace {

// Calls back whenever the frame round a window is found to have changed:
// the window system frames a window only once it is shown, and may change
// the frame later.
class FrameFollower : public QObject {
public:
    FrameFollower(QWidget* window, std::function<void()> changed)
        : QObject(window), m_window(window), m_changed(std::move(changed)), m_frame(WindowFrame(window))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (WindowFrame(m_window) != m_frame) {
                m_frame = WindowFrame(m_window);
                m_changed();
            }
            break;
        default:
            break;
        }
        return false;
    }

    QWidget* m_window;

private:
    std::function<void()> m_changed;
    QMargins m_frame;
};

// Keeps a window's outer size: the client area is sized again whenever the
// frame changes.
class OuterSize : public FrameFollower {
public:
    explicit OuterSize(QWidget* window) : FrameFollower(window, [this] { Apply(); }) {}

    void Set(const QSize& outer, WindowSizing sizing)
    {
        m_outer = outer;
        m_sizing = sizing;
        Apply();
    }

    void Apply()
    {
        const QMargins frame = WindowFrame(m_window);
        // For example, an outer size of 400x300 with frame left 4, right 4, top 24, bottom 4 gives
        // a client area of 392x272.
        const QSize client(m_outer.width() - frame.left() - frame.right(),
                           m_outer.height() - frame.top() - frame.bottom());
        if (m_sizing == WindowSizing::Fixed)
            m_window->setFixedSize(client);
        else
            m_window->resize(client);
    }

private:
    QSize m_outer;
    WindowSizing m_sizing = WindowSizing::Resizable;
};

OuterSize* KeeperOf(const QWidget* window)
{
    // The keeper is found by type among the window's children, so repeated SetWindowSize calls
    // reuse one keeper; followers made by FollowWindowFrame do not match.
    for (QObject* child : window->children())
        if (auto* keeper = dynamic_cast<OuterSize*>(child))
            return keeper;
    return nullptr;
}

} // namespace

void SetWindowSize(QWidget* window, const QSize& outer, WindowSizing sizing)
{
    OuterSize* keeper = KeeperOf(window);
    if (!keeper)
        keeper = new OuterSize(window);
    keeper->Set(outer, sizing);
}

QSize WindowOuterSize(const QWidget* window)
{
    // The frame is added back, so a 392x272 window with the frame above reports 400x300.
    return window->size().grownBy(WindowFrame(window));
}

void SetExpectedFrame(QWidget* window, const QMargins& frame)
{
    window->setProperty(kExpectedFrame, QVariant::fromValue(frame));
    // The keeper reapplies at once, so a window already given an outer size takes its client area
    // from the new frame before it is mapped.
    if (OuterSize* keeper = KeeperOf(window))
        keeper->Apply();
}

void FollowWindowFrame(QWidget* window, std::function<void()> changed)
{
    new FrameFollower(window, std::move(changed));
}

void SetFrameMarginsSource(FrameMarginsSource source)
{
    g_frameMargins = std::move(source);
}
