#include "WindowOwner.h"

#include "ApplicationFilter.h"
#include "WindowCentre.h"
#include "WindowManagerHints.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

namespace {

bool IsDialog(const QWidget* w)
{
    return w->isWindow() && w->windowType() == Qt::Dialog;
}

// The window at the top of window's tree of owners.
QWidget* TopOwner(QWidget* window)
{
    for (QWidget* owner = OwnerWindow(window); owner && owner != window; owner = OwnerWindow(window))
        window = owner;
    return window;
}

class WindowOwnerFilter : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* w, QEvent* event) override
    {
        // The show event comes before the window is mapped, which is when
        // the window manager is told whose it is, which states it asks for
        // and where it stands.
        if (event->type() != QEvent::Show || event->spontaneous() || !IsDialog(w))
            return false;
        QWidget* owner = OwnerWindow(w);
        if (QWindow* handle = w->windowHandle(); handle && owner && owner != w) {
            handle->setTransientParent(owner->windowHandle());
            SkipTaskbarAndPager(w);
        }
        CentreAtShowing(w);
        return false;
    }
};

} // namespace

QWidget* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

QWidget* OwnerWindow(const QWidget* window)
{
    if (!IsDialog(window))
        return nullptr;
    if (QWidget* parent = window->parentWidget())
        return parent->window();
    return MainWindow();
}

void HideShowingAgainItsTree(QWidget* window)
{
    const bool minimised = window->isVisible() && window->isMinimized();
    window->hide();
    QWidget* top = TopOwner(window);
    if (!minimised || top == window)
        return;
    // The top owner first: the dialogs come back above it.
    if (top->isMinimized())
        top->showNormal();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w != top && w->isVisible() && w->isMinimized() && TopOwner(w) == top)
            w->showNormal();
    QWidget* modal = QApplication::activeModalWidget();
    (modal ? modal : top)->activateWindow();
}

void InstallWindowOwner()
{
    InstallApplicationFilter<WindowOwnerFilter>();
}
