// Runs an action once, when a widget is first painted: when a user could
// first see it. Window thread.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class AtFirstPaint : public QObject {
public:
    AtFirstPaint(QWidget* widget, std::function<void()> action) : m_widget(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }
    ~AtFirstPaint() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_action)
            std::exchange(m_action, nullptr)();
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::function<void()> m_action;
};
