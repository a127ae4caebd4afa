// The shows and hides a window is told of, and whether the window system
// sent them (a minimise and restore) or the program (show, hide, exec).
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class ShowsAndHides : public QObject {
public:
    explicit ShowsAndHides(QWidget& window) { window.installEventFilter(this); }

    // In order, e.g. "window system's hide, window system's show".
    QString Seen() const { return m_seen.join(QStringLiteral(", ")); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_seen << QString(event->spontaneous() ? "window system's " : "program's ")
                          + (event->type() == QEvent::Show ? "show" : "hide");
        return false;
    }

private:
    QStringList m_seen;
};
