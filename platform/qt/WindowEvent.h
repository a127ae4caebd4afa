// The private window message as a Qt event. Windows handle it in one
// customEvent switch by message number; posting is thread-safe, and a send
// from another thread waits until the receiver's thread has handled it.
#pragma once

#include "WindowMessage.h"

#include <QEvent>
#include <QPointer>

#include <memory>

class WindowEvent : public QEvent {
public:
    static QEvent::Type EventType();

    WindowEvent(unsigned msg, intptr_t wParam, intptr_t lParam);
    ~WindowEvent() override;

    unsigned Message() const { return m_msg; }
    intptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }

    // The handler's answer to a sent message.
    void SetResult(intptr_t result) { m_result = result; }
    intptr_t Result() const { return m_result; }

    struct Completion;
    void SetCompletion(std::shared_ptr<Completion> completion) { m_completion = std::move(completion); }

private:
    unsigned m_msg;
    intptr_t m_wParam;
    intptr_t m_lParam;
    intptr_t m_result = 0;
    std::shared_ptr<Completion> m_completion;
};

// The font notice a window is sent on every set-font call (FontNotice.h).
constexpr unsigned WM_SETFONT = 0x0030;

void PostWindowMessage(QObject* to, unsigned msg, intptr_t wParam, intptr_t lParam);

// On the receiver's thread the handler runs at once. From another thread the
// caller blocks until the receiver's thread has run the handler, from its
// event loop or from DeliverSentMessages; a receiver destroyed meanwhile
// answers 0. Never call it while holding g_csCommand.
intptr_t SendWindowMessage(QObject* to, unsigned msg, intptr_t wParam, intptr_t lParam);

// Runs the handlers of messages other threads have sent to objects of this
// thread, and nothing else: the pump of a window thread that waits for such a
// thread (stopping the worker) without running its posted messages.
void DeliverSentMessages();

// A MessageTarget for core code, forwarding to a QObject that handles WindowEvent.
class QtMessageTarget : public MessageTarget {
public:
    explicit QtMessageTarget(QObject* receiver) : m_receiver(receiver) {}
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam) override;
    intptr_t Send(unsigned msg, intptr_t wParam, intptr_t lParam) override;

private:
    QPointer<QObject> m_receiver;
};
