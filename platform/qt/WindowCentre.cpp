#include "WindowCentre.h"

#include "WindowManagerHints.h"
#include "WindowOwner.h"
#include "WindowSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// Device pixels, as the window manager counts them: Qt's coordinates scaled
// about the screen's origin.
class DevicePixels {
public:
    explicit DevicePixels(const QScreen& screen)
        : m_origin(screen.geometry().topLeft()), m_ratio(screen.devicePixelRatio())
    {
    }
    QPoint To(const QPoint& p) const { return m_origin + (p - m_origin) * m_ratio; }
    QSize To(const QSize& s) const { return (QSizeF(s) * m_ratio).toSize(); }
    QRect To(const QRect& r) const { return {To(r.topLeft()), To(r.size())}; }
    QMargins To(const QMargins& m) const { return Scaled(m, m_ratio); }
    QPoint From(const QPoint& p) const { return m_origin + (p - m_origin) / m_ratio; }
    QMargins From(const QMargins& m) const { return Scaled(m, 1 / m_ratio); }

private:
    static QMargins Scaled(const QMargins& m, qreal by)
    {
        return {qRound(m.left() * by), qRound(m.top() * by), qRound(m.right() * by), qRound(m.bottom() * by)};
    }

    QPoint m_origin;
    qreal m_ratio;
};

// The owner to centre on: none while it is hidden or minimised.
QWidget* OwnerOnScreen(const QWidget* window)
{
    QWidget* owner = OwnerWindow(window);
    return owner && owner != window && owner->isVisible() && !owner->isMinimized() ? owner : nullptr;
}

// The owner's screen, else the main window's.
QScreen* ScreenFor(const QWidget* window)
{
    if (const QWidget* owner = OwnerOnScreen(window))
        return owner->screen();
    if (const QWidget* main = MainWindow())
        return main->screen();
    return QGuiApplication::primaryScreen();
}

// How a window was placed at its showing. The rule's place holds Qt's own
// placement off (which looks at the window's show event after this layer)
// and is given up when the window hides: its next showing centres it again,
// unless its own code moves it meanwhile. Where the window system reports
// another frame than the one the window was centred by once it has framed
// the window, the window is centred again by that one, once.
class Placement : public QObject {
public:
    static Placement& Of(QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* placement = dynamic_cast<Placement*>(child))
                return *placement;
        return *new Placement(window);
    }

    // frame: the window's frame in device pixels.
    void Place(const QScreen& screen, const QMargins& frame)
    {
        const DevicePixels px(screen);
        const QWidget* owner = OwnerOnScreen(m_window);
        const QRect work = px.To(screen.availableGeometry());
        const QRect around = owner ? px.To(owner->geometry().marginsAdded(WindowFrame(owner))) : work;
        const QPoint origin = CenteredOrigin(around, work, px.To(m_window->size()).grownBy(frame));
        m_window->setGeometry(QRect(px.From(origin + QPoint(frame.left(), frame.top())), m_window->size()));
        m_placed = true;
    }

    // The frame the window was centred by at its showing, as the window
    // system will report it.
    void CentredBy(const QMargins& frame)
    {
        m_frame = frame;
        m_correct = true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && m_placed) {
            m_window->setAttribute(Qt::WA_Moved, false);
            m_placed = false;
        }
        return false;
    }

private:
    explicit Placement(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        FollowWindowFrame(window, [this] { FrameChanged(); });
    }

    void FrameChanged()
    {
        if (!m_correct || WindowFrame(m_window) == m_frame)
            return;
        m_correct = false;
        // After the window's other followers: a window kept at its outer
        // size takes its client area from the new frame first.
        QTimer::singleShot(0, m_window, [window = m_window] { CentreWindow(window); });
    }

    QWidget* m_window;
    QMargins m_frame;
    bool m_correct = false;   // a frame reported later moves the window once
    bool m_placed = false;    // by the rule since its showing
};

} // namespace

QPoint CenteredOrigin(const QRect& centre, const QRect& workArea, const QSize& size)
{
    // Midpoints with the right and bottom edges counted exclusive, as the
    // framework counts them.
    int x = (centre.left() + centre.left() + centre.width()) / 2 - size.width() / 2;
    int y = (centre.top() + centre.top() + centre.height()) / 2 - size.height() / 2;
    x = std::max(workArea.left(), std::min(x, workArea.left() + workArea.width() - size.width()));
    y = std::max(workArea.top(), std::min(y, workArea.top() + workArea.height() - size.height()));
    return {x, y};
}

void CentreAtShowing(QWidget* window)
{
    const QScreen* screen = ScreenFor(window);
    if (window->testAttribute(Qt::WA_Moved) || !screen)
        return;
    const DevicePixels px(*screen);
    const std::optional<QMargins> extents = RequestFrameExtents(window);
    if (extents)
        SetExpectedFrame(window, px.From(*extents));
    const QMargins frame = WindowFrame(window);
    Placement& placement = Placement::Of(window);
    placement.CentredBy(frame);
    placement.Place(*screen, extents ? *extents : px.To(frame));
}

void CentreWindow(QWidget* window)
{
    const QScreen* screen = ScreenFor(window);
    if (window->isVisible() && screen)
        Placement::Of(window).Place(*screen, DevicePixels(*screen).To(WindowFrame(window)));
}
