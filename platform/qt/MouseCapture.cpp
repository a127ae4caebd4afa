#include "MouseCapture.h"

#include "ApplicationFilter.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

#include <utility>

namespace {

constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                                        Qt::ForwardButton};

class MouseCapture;
QPointer<MouseCapture> g_capture;

void SendRelease(QWidget* control, QPointF local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent release(QEvent::MouseButtonRelease, local, control->mapToGlobal(local), button, held,
                        QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(control, &release);
}

constexpr QPointF kOutside(-1, -1);

class MouseCapture : public QObject {
public:
    explicit MouseCapture(QObject* parent) : QObject(parent) { g_capture = this; }

    // The cause reached window: the holder within it loses the mouse, and
    // so does a control within it that grabbed the mouse itself.
    void LoseWithin(const QWidget* window)
    {
        if (m_holder && (window == m_holder || window->isAncestorOf(m_holder)))
            Lose();
        QWidget* grabber = QWidget::mouseGrabber();
        if (grabber && (window == grabber || window->isAncestorOf(grabber)) && IsProgramWindow(grabber->window()))
            grabber->releaseMouse();
    }

    bool Ending() const { return m_ending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the program passes here: the type first.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return watched->isWidgetType() && Mouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::WindowBlocked:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            if (watched->isWidgetType())
                LoseWithin(static_cast<QWidget*>(watched));
            return false;
        case QEvent::EnabledChange:
            if (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isEnabled())
                LoseWithin(static_cast<QWidget*>(watched));
            return false;
        case QEvent::Show:
            // A popup takes the mouse (a popup of the holder's own window is
            // where the press went).
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup && m_holder
                && m_holder->window() != watched)
                Lose();
            return false;
        default:
            return false;
        }
    }

private:
    bool Mouse(QWidget* w, QMouseEvent* event)
    {
        // The release that ends a lost control's mode is not looked at.
        if (m_ending)
            return false;
        const bool up = event->buttons() == Qt::NoButton;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Press(w, event);
            return false;
        case QEvent::MouseMove:
            // A real move with no button held: the holder's release went to
            // another window.
            if (up && event->spontaneous())
                Lose();
            if (w == m_holder)
                m_lastGlobal = event->globalPosition();
            break;
        default:
            if (w == m_holder) {
                m_buttons = event->buttons();
                if (up)
                    m_holder = nullptr;
            } else if (up) {
                // The last button came up over another control.
                Lose();
            }
            break;
        }
        if (w != m_lost)
            return false;
        // Nothing of the press reaches the control that lost the mouse: not a
        // thing before its release has come, then nothing until its buttons
        // are up (a move with none passes on).
        if (!m_endPending && up) {
            m_lost = nullptr;
            if (event->type() == QEvent::MouseMove)
                return false;
        }
        event->accept();
        return true;
    }

    void Press(QWidget* w, const QMouseEvent* event)
    {
        // The parents see the same press when the first window leaves it.
        if (m_holder && w->isAncestorOf(m_holder) && event->timestamp() == m_pressTimestamp)
            return;
        if (event->buttons() != event->button() && m_holder) {
            // One more button of the same press.
            if (w == m_holder) {
                m_buttons = event->buttons();
                m_lastGlobal = event->globalPosition();
            }
            return;
        }
        // A new press: a mode still waiting for its release ends first.
        Lose();
        EndPending();
        m_lost = nullptr;
        if (!IsProgramWindow(w->window()))
            return;
        m_holder = w;
        m_buttons = event->buttons();
        m_lastGlobal = event->globalPosition();
        m_pressTimestamp = event->timestamp();
    }

    // From now on nothing of the press reaches the holder; its release
    // follows as soon as the event loop turns, after whatever is delivering
    // now (the press that opened a popup).
    void Lose()
    {
        if (!m_holder)
            return;
        EndPending();
        m_lost = std::exchange(m_holder, nullptr);
        m_lostButtons = m_buttons;
        m_lostGlobal = m_lastGlobal;
        m_endPending = true;
        QMetaObject::invokeMethod(this, [this] { EndPending(); }, Qt::QueuedConnection);
    }

    // Each button the control held comes up where the pointer last was for
    // it; a button is released outside itself.
    void EndPending()
    {
        if (!std::exchange(m_endPending, false))
            return;
        Qt::MouseButtons held = m_lostButtons;
        for (Qt::MouseButton button : kButtons) {
            if (!(held & button) || !m_lost)
                continue;
            held &= ~button;
            QWidget* control = m_lost;
            const bool isButton = qobject_cast<QAbstractButton*>(control);
            m_ending = true;
            SendRelease(control, isButton ? kOutside : control->mapFromGlobal(m_lostGlobal), button, held);
            m_ending = false;
        }
    }

    QPointer<QWidget> m_holder;      // the control the press gave the mouse to
    Qt::MouseButtons m_buttons;      // held, as the holder last saw them
    QPointF m_lastGlobal;            // where the pointer last was for the holder
    quint64 m_pressTimestamp = 0;
    QPointer<QWidget> m_lost;        // lost the mouse; its press goes no further
    Qt::MouseButtons m_lostButtons;
    QPointF m_lostGlobal;
    bool m_endPending = false;       // its release is still to come
    bool m_ending = false;           // its release is being delivered
};

} // namespace

void TakeMouseFrom(const QWidget* window)
{
    if (g_capture && window)
        g_capture->LoseWithin(window);
}

bool EndingMouseMode()
{
    return g_capture && g_capture->Ending();
}

void ReleaseOutside(QWidget* button)
{
    SendRelease(button, kOutside, Qt::LeftButton, Qt::NoButton);
}

void InstallMouseCapture()
{
    InstallApplicationFilter<MouseCapture>();
}
