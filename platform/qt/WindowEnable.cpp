#include "WindowEnable.h"

#include "ApplicationFilter.h"
#include "MouseCapture.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// The windows EnableWindow has disabled; a window destroyed meanwhile
// leaves a null behind, dropped at the next look.
std::vector<QPointer<QWidget>> g_disabled;

bool AnyDisabled()
{
    std::erase_if(g_disabled, [](const QPointer<QWidget>& w) { return w.isNull(); });
    return !g_disabled.empty();
}

bool IsDisabledByEnableWindow(const QWidget* w)
{
    return std::any_of(g_disabled.begin(), g_disabled.end(), [w](const QPointer<QWidget>& d) { return d == w; });
}

// The top-level window is disabled, or holds a window that is: closing it
// would take that window, and the transfer holding it, with it.
bool HoldsDisabledWindow(const QWidget* top)
{
    return std::any_of(g_disabled.begin(), g_disabled.end(),
                       [top](const QPointer<QWidget>& d) { return d && d->window() == top; });
}

// Kept by the disabled window for its enabling: the control that had the
// focus in it.
constexpr char kFocusToRestore[] = "focusToRestore";

void SaveFocus(QWidget* window)
{
    QWidget* focus = window->window()->focusWidget();
    const bool inside = focus && (focus == window || window->isAncestorOf(focus));
    window->setProperty(kFocusToRestore, inside ? QVariant::fromValue(QPointer<QWidget>(focus)) : QVariant());
}

void RestoreFocus(QWidget* window)
{
    QWidget* control = window->property(kFocusToRestore).value<QPointer<QWidget>>();
    window->setProperty(kFocusToRestore, QVariant());
    // In a window that is not active this only marks the control, which
    // takes the focus when the window is activated again.
    if (control && (control == window || window->isAncestorOf(control)) && control->isVisible()
        && control->isEnabled() && window->window()->focusWidget() != control)
        control->setFocus(Qt::OtherFocusReason);
}

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

QWidget* WidgetOf(const QWindow* window)
{
    QWidget* w = QWidget::find(window->winId());
    return w && w->windowHandle() == window ? w : nullptr;
}

// The widget a press or a wheel turn the window system gave the window is
// for, before Qt hands it on (and gives that widget the focus).
QWidget* PointerTarget(const QWindow* window, const QPointF& position)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        return grabber;
    QWidget* top = WidgetOf(window);
    if (!top)
        return nullptr;
    QWidget* child = top->childAt(position.toPoint());
    return child ? child : top;
}

bool BlockedAtWindow(QWindow* window, QEvent* event)
{
    QWidget* target = nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        target = PointerTarget(window, static_cast<QMouseEvent*>(event)->position());
        break;
    case QEvent::Wheel:
        target = PointerTarget(window, static_cast<QWheelEvent*>(event)->position());
        break;
    case QEvent::Close: {
        // The close box, or the window manager's close; the program's own
        // closing goes straight to the widget.
        const QWidget* top = event->spontaneous() ? WidgetOf(window) : nullptr;
        return top && HoldsDisabledWindow(top);
    }
    default:
        return false;
    }
    return target && !TakesInput(target);
}

bool BlockedAtWidget(QWidget* widget, QEvent* event)
{
    return IsInput(event->type()) && !TakesInput(widget);
}

class InputOfDisabledWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the program passes here: the type first.
        const QEvent::Type type = event->type();
        // A control that held the mouse gets its release all the same.
        if ((!IsInput(type) && type != QEvent::Close) || !AnyDisabled() || EndingMouseMode())
            return false;
        bool blocked = false;
        if (watched->isWidgetType())
            blocked = BlockedAtWidget(static_cast<QWidget*>(watched), event);
        else if (watched->isWindowType())
            blocked = BlockedAtWindow(static_cast<QWindow*>(watched), event);
        if (!blocked)
            return false;
        // A close not accepted leaves the window open, a drag not accepted
        // drops nothing; other input is taken here, so that Qt does not
        // pass it on to the parents outside the disabled window.
        event->setAccepted(type != QEvent::Close && type != QEvent::DragEnter && type != QEvent::DragMove &&
                           type != QEvent::Drop);
        return true;
    }
};

} // namespace

void EnableWindow(QWidget* window, bool enable)
{
    if (!window)
        return;
    const bool disabled = IsDisabledByEnableWindow(window);
    if (!enable && !disabled) {
        SaveFocus(window);
        g_disabled.emplace_back(window);
        TakeMouseFrom(window);
    } else if (enable && disabled) {
        std::erase_if(g_disabled, [window](const QPointer<QWidget>& w) { return w == window; });
        RestoreFocus(window);
    }
}

bool IsWindowEnabled(const QWidget* window)
{
    return !IsDisabledByEnableWindow(window) && !window->testAttribute(Qt::WA_ForceDisabled);
}

bool TakesInput(const QWidget* w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (IsDisabledByEnableWindow(w))
            return false;
    return true;
}

void InstallWindowEnable()
{
    InstallApplicationFilter<InputOfDisabledWindows>();
}
