#include "WindowEvent.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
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

namespace {

// A message sent from another thread, waiting for its receiver's thread.
struct PendingSend {
    QPointer<QObject> to;
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
    std::shared_ptr<WindowEvent::Completion> completion;
};

std::mutex g_pendingLock;
std::deque<PendingSend> g_pendingSends;   // under g_pendingLock

// Lives in the application's thread; a posted wake-up makes its event loop
// deliver the pending sends.
class SentMessageDispatcher : public QObject {
protected:
    void customEvent(QEvent*) override { DeliverSentMessages(); }
};

QObject* Dispatcher()
{
    static SentMessageDispatcher* dispatcher = [] {
        auto* d = new SentMessageDispatcher;
        d->moveToThread(QCoreApplication::instance()->thread());
        return d;
    }();
    return dispatcher;
}

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

void Complete(WindowEvent::Completion& completion, intptr_t result)
{
    std::lock_guard<std::mutex> guard(completion.lock);
    completion.result = result;
    completion.finished = true;
    completion.done.notify_all();
}

} // namespace

void DeliverSentMessages()
{
    QThread* here = QThread::currentThread();
    for (;;) {
        PendingSend send;
        {
            std::lock_guard<std::mutex> guard(g_pendingLock);
            auto it = std::find_if(g_pendingSends.begin(), g_pendingSends.end(),
                                   [here](const PendingSend& p) { return !p.to || p.to->thread() == here; });
            if (it == g_pendingSends.end())
                return;
            send = std::move(*it);
            g_pendingSends.erase(it);
        }
        intptr_t result = 0;
        if (send.to) {
            WindowEvent event(send.msg, send.wParam, send.lParam);
            QCoreApplication::sendEvent(send.to.data(), &event);
            result = event.Result();
        }
        Complete(*send.completion, result);
    }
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
    if (to->thread() == QCoreApplication::instance()->thread()) {
        // Window thread: the send waits in a queue that its event loop, or
        // a pump that runs only sent messages, delivers.
        {
            std::lock_guard<std::mutex> guard(g_pendingLock);
            g_pendingSends.push_back({QPointer<QObject>(to), msg, wParam, lParam, completion});
        }
        QCoreApplication::postEvent(Dispatcher(), new QEvent(kWakeEvent));
    } else {
        // Any other thread's loop delivers it as an event; the event releases
        // the sender when it is destroyed, handled or not.
        auto* event = new WindowEvent(msg, wParam, lParam);
        event->SetCompletion(completion);
        QCoreApplication::postEvent(to, event);
    }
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
