// The window behaviours that watch every window do it through an
// application-wide event filter each, installed once per application.
// Qt asks the filter installed last first.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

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
