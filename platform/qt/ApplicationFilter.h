// The window behaviours that watch every window do it through an
// application-wide event filter each, installed once per application.
// Qt asks the filter installed last first.
#pragma once

#include <QCoreApplication>
#include <QPointer>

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
