#include "MouseButtons.h"

#include "ApplicationFilter.h"

#include "Drawing.h"
#include "KeyWalk.h"
#include "PopupFocus.h"
#include "WindowEvent.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>


namespace {

constexpr char kMouseKind[] = "mouseKind";
// Set on a widget whose click focus was taken off: Qt's class or ours made
// it one that takes the focus when pressed.
constexpr char kTakesPressFocus[] = "mouseTakesPressFocus";

bool IsRadio(const QAbstractButton* button)
{
    if (!button->isCheckable())
        return false;
    if (const QButtonGroup* group = button->group())
        return group->exclusive();
    return button->autoExclusive();
}

MouseKind InferredKind(const QWidget* w)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (IsRadio(button))
            return MouseKind::NotifyingButton;
        // A button of its own class draws itself.
        const bool drawnByQt = qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w)
                               || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QToolButton*>(w);
        return drawnByQt ? MouseKind::PushButton : MouseKind::NotifyingButton;
    }
    if (qobject_cast<const QHeaderView*>(w))
        return MouseKind::HandlesDoubleClick;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return MouseKind::Control;
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QProgressBar*>(w))
        return MouseKind::Static;
    if (qobject_cast<const QAbstractSlider*>(w))
        return MouseKind::SingleClickWindow;
    return MouseKind::Window;
}

bool TakesFocusOnLeftPress(MouseKind kind)
{
    return kind == MouseKind::PushButton || kind == MouseKind::NotifyingButton || kind == MouseKind::Control;
}

// The kinds the second press of a double click reaches as a press or a
// handler of their own; the others hear of it by a notice, or not at all,
// and it moves no focus there.
bool SecondPressActs(MouseKind kind)
{
    return kind == MouseKind::PushButton || kind == MouseKind::Control || kind == MouseKind::HandlesDoubleClick
           || kind == MouseKind::SingleClickWindow;
}

// A modal window blocks every window but itself and those it owns.
bool BlockedByModal(const QWidget* w)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QWidget* owner = w->window(); owner; owner = owner->parentWidget())
        if (owner == modal)
            return false;
    return true;
}

// The event again, for a receiver at its own point.
void SendAt(QObject* receiver, QPointF local, const QMouseEvent* event)
{
    QMouseEvent again(event->type(), local, local, event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    again.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(receiver, &again);
}

// A press outside a popup that closes on a focus loss is the press of the
// window it landed on, as if the popup held no grab: it closes the popup,
// since it takes the focus from it, and then reaches that window as any
// press does (its window made active, as a press on it makes it). A press on
// the popup's own button only closes the popup; the second press of a double
// click that no window takes as a press moves no focus: the popup stays and
// the window under it hears of the double click. A press on another
// program's window only closes the popup: Qt's grab took it from there.
bool PressOutsideFocusPopup(QWidget* popup, const QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    QWidget* target = QApplication::widgetAt(global);
    if (target && BlockedByModal(target))
        target = nullptr;
    if (event->type() == QEvent::MouseButtonDblClick && target && !SecondPressActs(MouseKindOf(StandIn(target)))) {
        SendAt(target, target->mapFromGlobal(event->globalPosition()), event);
        return true;
    }
    popup->hide();
    const QWidget* owner = popup->parentWidget();
    if (!target || QApplication::activePopupWidget() || target == owner || (owner && owner->isAncestorOf(target)))
        return true;
    QWidget* window = target->window();
    QWindow* handle = window->windowHandle();
    if (!handle)
        return true;
    if (!window->isActiveWindow()) {
        window->activateWindow();
        window->raise();
    }
    SendAt(handle, handle->mapFromGlobal(global), event);
    return true;
}

// The window that hears of a double click is the control's parent.
void Notify(QWidget* control, unsigned code)
{
    if (QWidget* parent = control->parentWidget())
        SendWindowMessage(parent, WM_COMMAND, MakeWParam(CtrlId(control), code), 0);
}

bool PreTranslate(QWidget* target, QMouseEvent* event)
{
    return WalkOut(target, [target, event](QWidget* w) {
        auto* window = dynamic_cast<MousePreTranslator*>(w);
        return window && window->PreTranslateMouse(target, event);
    });
}

class MouseButtons : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* w, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
            TakeOffClickFocus(w);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return Button(w, static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    static void TakeOffClickFocus(QWidget* w)
    {
        if ((w->focusPolicy() & Qt::ClickFocus) && IsProgramWindow(w->window())) {
            w->setProperty(kTakesPressFocus, true);
            w->setFocusPolicy(static_cast<Qt::FocusPolicy>(w->focusPolicy() & ~Qt::ClickFocus));
        }
    }

    // The parts of Qt's own controls (a list's corner button, an edit's
    // clear button) take no focus as their control does.
    static bool TakesPressFocus(const QWidget* control, MouseKind kind)
    {
        return TakesFocusOnLeftPress(kind)
               && (control->property(kTakesPressFocus).toBool() || (control->focusPolicy() & Qt::ClickFocus));
    }

    bool Button(QWidget* w, QMouseEvent* event)
    {
        if (!IsProgramWindow(w->window()))
            return false;
        // A press outside a popup closes it. Qt's popups take no more part in
        // it; the program's own hand it on where it landed.
        if (w->windowType() == Qt::Popup && !w->rect().contains(event->position().toPoint()))
            return ClosesOnFocusLoss(w) && PressOutsideFocusPopup(w, event);
        QWidget* control = StandIn(w);
        // A disabled window takes no press and no focus.
        if (!control->isEnabled())
            return false;
        const MouseKind kind = MouseKindOf(control);
        // A class that asks for no double clicks gets a second press.
        if (event->type() == QEvent::MouseButtonDblClick && kind == MouseKind::SingleClickWindow) {
            QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                              event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                              event->pointingDevice());
            press.setTimestamp(event->timestamp());
            QCoreApplication::sendEvent(w, &press);
            event->setAccepted(press.isAccepted());
            return true;
        }
        // Qt hands a press its receiver leaves on to the parents; the
        // message was looked at once, by the windows around the first.
        if (!IsHandedOn(w, event)) {
            Remember(w, event);
            if (PreTranslate(w, event)) {
                event->accept();
                return true;
            }
        }
        const bool press = event->type() == QEvent::MouseButtonPress || SecondPressActs(kind);
        if (event->button() == Qt::LeftButton && press && TakesPressFocus(control, kind) && !control->hasFocus())
            control->setFocus(Qt::MouseFocusReason);
        if (event->type() == QEvent::MouseButtonPress)
            return false;
        switch (kind) {
        case MouseKind::NotifyingButton:
        case MouseKind::NotifyingStatic:
            if (event->button() == Qt::LeftButton)
                Notify(control, kind == MouseKind::NotifyingButton ? BN_DOUBLECLICKED : STN_DBLCLK);
            event->accept();
            return true;
        case MouseKind::Window:
            event->accept();
            return true;
        default:
            // A handler of its own, or Qt's: for a push button a press.
            return false;
        }
    }

    bool IsHandedOn(const QWidget* w, const QMouseEvent* event) const
    {
        return m_last && w != m_last && w->isAncestorOf(m_last) && m_lastType == event->type()
               && m_lastTimestamp == event->timestamp() && m_lastButton == event->button()
               && m_lastGlobal == event->globalPosition();
    }

    void Remember(QWidget* w, const QMouseEvent* event)
    {
        m_last = w;
        m_lastType = event->type();
        m_lastTimestamp = event->timestamp();
        m_lastButton = event->button();
        m_lastGlobal = event->globalPosition();
    }

    QPointer<QWidget> m_last;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    QPointF m_lastGlobal;
};

} // namespace

void SetMouseKind(QWidget* window, MouseKind kind)
{
    window->setProperty(kMouseKind, static_cast<int>(kind));
}

MouseKind MouseKindOf(const QWidget* window)
{
    const QVariant kind = window->property(kMouseKind);
    if (kind.isValid() && kind.toInt() != static_cast<int>(MouseKind::Inferred))
        return static_cast<MouseKind>(kind.toInt());
    return InferredKind(window);
}

void InstallMouseButtons()
{
    InstallApplicationFilter<MouseButtons>();
}
