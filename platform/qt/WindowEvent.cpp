#include "WindowEvent.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <mutex>

struct WindowEvent::Completion {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    intptr_t result = 0;
};

QEvent::Type WindowEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowEvent::WindowEvent(unsigned msg, intptr_t wParam, intptr_t lParam)
    : QEvent(EventType()), m_msg(msg), m_wParam(wParam), m_lParam(lParam)
{
}

WindowEvent::~WindowEvent()
{
    // Qt deletes a posted event after delivery or when its receiver dies;
    // either way the waiting sender is released here.
    if (m_completion) {
        std::lock_guard<std::mutex> guard(m_completion->lock);
        m_completion->result = m_result;
        m_completion->finished = true;
        m_completion->done.notify_all();
    }
}

void PostWindowMessage(QObject* to, unsigned msg, intptr_t wParam, intptr_t lParam)
{
    if (to)
        QCoreApplication::postEvent(to, new WindowEvent(msg, wParam, lParam));
}

intptr_t SendWindowMessage(QObject* to, unsigned msg, intptr_t wParam, intptr_t lParam)
{
    if (!to)
        return 0;
    if (to->thread() == QThread::currentThread()) {
        WindowEvent event(msg, wParam, lParam);
        QCoreApplication::sendEvent(to, &event);
        return event.Result();
    }
    auto completion = std::make_shared<WindowEvent::Completion>();
    auto* event = new WindowEvent(msg, wParam, lParam);
    event->SetCompletion(completion);
    QCoreApplication::postEvent(to, event);
    std::unique_lock<std::mutex> guard(completion->lock);
    completion->done.wait(guard, [&] { return completion->finished; });
    return completion->result;
}

void QtMessageTarget::Post(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    PostWindowMessage(m_receiver.data(), msg, wParam, lParam);
}

intptr_t QtMessageTarget::Send(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    return SendWindowMessage(m_receiver.data(), msg, wParam, lParam);
}
