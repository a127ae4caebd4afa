// What the control tests share: a parent window that records the messages
// its controls post or send, and a control timer fired by hand.
#pragma once

#include "ControlBehaviour.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTimerEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

// A mouse move as the window system hands it to the control. Sent straight to
// the control: QTest's own move goes through the cursor and drops a move to
// where the cursor already is.
inline void SendMove(QWidget* control, QPoint pos, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), control->mapToGlobal(QPointF(pos)), Qt::NoButton, held,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(control, &move);
}

inline void SendLeave(QWidget* control)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control, &leave);
}

// The events of a double click, in the order Qt delivers them to a widget:
// the double click comes in place of the second press.
inline void DoubleClick(QWidget* control, QPoint pos)
{
    QTest::mousePress(control, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(control, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(control, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(control, Qt::LeftButton, {}, pos);
}

// Where the focus is after a press of the button at the point on pressed,
// the focus resting on home before it. Released off the control, so that no
// button is clicked.
inline QWidget* FocusAfterPress(QWidget* home, QWidget* pressed, Qt::MouseButton button, QPoint at)
{
    home->setFocus();
    QTest::mousePress(pressed, button, {}, at);
    QWidget* focused = QApplication::focusWidget();
    QTest::mouseRelease(pressed, button, {}, QPoint(-5, -5));
    return focused;
}

// A click routed by the window system through the control's window, so that
// an open popup sees it first.
inline void WindowClick(QWidget* control, QPoint pos)
{
    QWindow* window = control->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(control->mapToGlobal(pos)));
}

// The timers the event loop holds for an object.
inline QList<QAbstractEventDispatcher::TimerInfo> Timers(QObject* object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object);
}

// What the event loop would deliver when the object's one timer elapses.
inline void FireTimer(QObject* object)
{
    const auto timers = Timers(object);
    ASSERT_EQ(timers.size(), 1);
    QTimerEvent tick(timers.front().timerId);
    QCoreApplication::sendEvent(object, &tick);
}

inline bool NearColour(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// How many pixels of the image are within tolerance of the colour.
inline int CountNearColour(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += NearColour(image.pixel(x, y), colour, tolerance);
    return count;
}

// The widgets painted while it lives, in order: an application filter sees
// every paint. What was due before it started is painted first, unrecorded.
class PaintRecorder : public QObject {
public:
    PaintRecorder()
    {
        QCoreApplication::instance()->installEventFilter(this);
        PaintDue();
        painted.clear();
    }
    ~PaintRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Updates asked for are painted now. An update can ask for another, so
    // rounds go on until one paints nothing.
    void PaintDue()
    {
        size_t seen = 0;
        int rounds = 0;
        do {
            seen = painted.size();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        } while (++rounds < 2 || painted.size() != seen);
    }
    int Count(const QWidget* widget)
    {
        PaintDue();
        return static_cast<int>(std::count(painted.begin(), painted.end(), widget));
    }

    std::vector<const QWidget*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.push_back(static_cast<const QWidget*>(watched));
        return false;
    }
};

// Counts the events of one type that reach a widget while it lives.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type, int& count) : m_watched(watched), m_type(type), m_count(count)
    {
        m_watched->installEventFilter(this);
    }
    ~EventCounter() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QObject* m_watched;
    QEvent::Type m_type;
    int& m_count;
};

// Counts the window messages of one number that reach a window while it lives.
class MessageCounter : public QObject {
public:
    MessageCounter(QObject* watched, unsigned msg, int& count) : m_watched(watched), m_msg(msg), m_count(count)
    {
        m_watched->installEventFilter(this);
    }
    ~MessageCounter() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == WindowEvent::EventType() && static_cast<WindowEvent*>(event)->Message() == m_msg)
            ++m_count;
        return false;
    }

private:
    QObject* m_watched;
    unsigned m_msg;
    int& m_count;
};

struct RecordedMessage {
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
    bool operator==(const RecordedMessage&) const = default;
};

class MessageRecorder : public QWidget {
public:
    explicit MessageRecorder(QWidget* parent = nullptr) : QWidget(parent) { resize(400, 300); }

    // Every message of one number, in arrival order, after the posted ones are delivered.
    std::vector<RecordedMessage> Of(unsigned msg)
    {
        QCoreApplication::sendPostedEvents(this, WindowEvent::EventType());
        std::vector<RecordedMessage> found;
        for (const RecordedMessage& m : m_messages)
            if (m.msg == msg)
                found.push_back(m);
        return found;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != WindowEvent::EventType())
            return QWidget::event(event);
        const auto* message = static_cast<WindowEvent*>(event);
        m_messages.push_back({message->Message(), message->WParam(), message->LParam()});
        return true;
    }

private:
    std::vector<RecordedMessage> m_messages;
};

class ManualTimer : public ControlTimer {
public:
    void Start(int intervalMs, std::function<void()> onTick) override
    {
        interval = intervalMs;
        active = true;
        ++starts;
        m_onTick = std::move(onTick);
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    // One tick, as the running timer would give it.
    void Fire()
    {
        if (active && m_onTick)
            m_onTick();
    }

    int interval = 0;
    int starts = 0;
    bool active = false;

private:
    std::function<void()> m_onTick;
};
