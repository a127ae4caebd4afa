/*
 * Catches Enter, Escape and, with Tab::TakesFocus, Tab and Backtab on a window and its present
 * children, gives the window the focus and swallows the key; OwnKeyPress picks out a page's own
 * key presses.
 */
#include "DialogKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

DialogKeyFilter::DialogKeyFilter(QWidget* window, Tab tab) : QObject(window), m_window(window), m_tab(tab) {}

void DialogKeyFilter::InstallOnChildren()
{
    m_window->installEventFilter(this);
    // Controls made after this call get no filter.
    for (QWidget* child : m_window->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool DialogKeyFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (m_tab == Tab::TakesFocus)
            break;
        return false;
    default:
        return false;
    }
    // Accepting the ShortcutOverride as well keeps the key from firing a shortcut; only the press
    // itself moves the focus.
    if (event->type() == QEvent::KeyPress)
        m_window->setFocus(Qt::OtherFocusReason);
    event->accept();
    return true;
}

QKeyEvent* OwnKeyPress(const QWidget* page, QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != page && !page->isAncestorOf(widget)))
        return nullptr;
    return static_cast<QKeyEvent*>(event);
}
