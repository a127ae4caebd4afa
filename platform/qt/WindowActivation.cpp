#include "WindowActivation.h"

#include "ApplicationFilter.h"
#include "WindowManagerHints.h"
#include "WindowOwner.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool TakesPart(const QWidget* w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating)
        || (w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// The window the hidden one was made for: its parent's, else the modal
// window still open, else the main window.
QWidget* OwnerOf(const QWidget* window)
{
    if (QWidget* parent = window->parentWidget())
        return parent->window();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return modal;
    return MainWindow();
}

// The window last asked to become active whose activation the window
// system has not confirmed yet: a dialog that ends before its activation
// arrives (its box just closed) still hands it on to its owner.
QPointer<QWidget> g_pendingActivation;

void Activate(QWidget* w)
{
    g_pendingActivation = w;
    w->activateWindow();
}

// The owner of a window that went is made active through the window manager
// where one runs. Qt moves the focus within a tree of windows itself, stamped
// with the last event the program has heard of: a manager that is behind the
// program focuses a window later than that, or none while a dialog it has
// still to remove is the owner's modal one, and the owner stays inactive.
void HandOver(QWidget* owner)
{
    g_pendingActivation = owner;
    if (owner->isMinimized() || !RequestActivation(owner))
        owner->activateWindow();
}

// Qt has let go of a window being hidden before it hears of it; the window
// system's focus is still on it, or on its way there.
bool WasActive(const QWidget* w)
{
    const QWindow* handle = w->windowHandle();
    return QApplication::activeWindow() == w || (handle && QGuiApplication::focusWindow() == handle)
           || g_pendingActivation == w;
}

class WindowActivation : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* w, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && w->isWindow()) {
            // Whichever window it is, the window system has settled which one is active.
            g_pendingActivation = nullptr;
            return false;
        }
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !TakesPart(w))
            return false;
        if (event->type() == QEvent::Show) {
            if (!w->isActiveWindow())
                Activate(w);
        } else if (!event->spontaneous() && WasActive(w)) {
            // Not at a minimise: the owner is still blocked by the window.
            if (g_pendingActivation == w)
                g_pendingActivation = nullptr;
            QWidget* owner = OwnerOf(w);
            if (owner && owner != w && owner->isVisible())
                HandOver(owner);
        }
        return false;
    }
};

} // namespace

void InstallWindowActivation()
{
    InstallApplicationFilter<WindowActivation>();
}
