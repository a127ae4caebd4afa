// The window behaviours that watch every window do it through an
// application-wide event filter each, installed once per application.
// Qt asks the filter installed last first.
#pragma once

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cstring>

template <class Filter>
void InstallApplicationFilter()
{
    static QPointer<QObject> filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (filter && filter->parent() == app))
        return;
    filter = new Filter(app);
    app->installEventFilter(filter);
}

// The classes every window of the program is built on; a window whose first
// class of Qt's is any other is one of Qt's own (a file dialog, a message
// box, a menu, the popup of a combo box, a tool tip), which keeps Qt's
// behaviour.
inline bool IsProgramWindow(const QWidget* window)
{
    for (const QMetaObject* m = window->metaObject(); m; m = m->superClass()) {
        const char* name = m->className();
        if (name[0] != 'Q')
            continue;
        for (const char* base : {"QWidget", "QDialog", "QMainWindow", "QFrame"})
            if (std::strcmp(name, base) == 0)
                return true;
        return false;
    }
    return false;
}

// The widget the mouse is for: a scroll area's viewport stands for the area.
inline QWidget* StandIn(QWidget* w)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : w;
}

// A filter that sees the events of widgets only.
class WidgetFilter : public QObject {
public:
    using QObject::QObject;

protected:
    virtual bool WidgetEvent(QWidget* widget, QEvent* event) = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) final
    {
        return watched->isWidgetType() && WidgetEvent(static_cast<QWidget*>(watched), event);
    }
};
