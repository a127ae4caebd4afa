#include "KeyWalk.h"

#include "Drawing.h"
#include "Prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace {

constexpr char kDialogWindow[] = "keyWalkDialog";

// The key press being walked and the control it was bound for; a window's
// PreTranslateMessage may move the focus, the key still goes to that control.
QPointer<QWidget> g_receiver;
// The copy DispatchKey is handing to its control: its parents must not see it.
const QEvent* g_dispatching = nullptr;
QWidget* g_dispatchTarget = nullptr;

bool IsNavigationTab(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool WantsKey(const QWidget* w, const QKeyEvent* key)
{
    const auto* control = dynamic_cast<const DialogCodeControl*>(w);
    return control && control->WantsDialogKey(key);
}

void Deliver(QWidget* target, QKeyEvent* key)
{
    // Qt's own handling would move the focus on a Tab nobody took, and a
    // dialog or a push button would act on Enter and Escape: that is the
    // dialog's own handling, which the walk has done or skipped already.
    if (!target || (IsNavigationTab(key) && !WantsKey(target, key)))
        return;
    if ((qobject_cast<QDialog*>(target) || qobject_cast<QPushButton*>(target)) && (IsEnterKey(key) || IsEscapeKey(key)))
        return;
    std::unique_ptr<QEvent> copy(key->clone());
    const QEvent* outerEvent = g_dispatching;
    QWidget* outerTarget = g_dispatchTarget;
    g_dispatching = copy.get();
    g_dispatchTarget = target;
    QCoreApplication::sendEvent(target, copy.get());
    g_dispatching = outerEvent;
    g_dispatchTarget = outerTarget;
    key->setAccepted(copy->isAccepted());
}

QAbstractButton* ControlButton(QWidget* dialog, int id)
{
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (CtrlId(b) == id)
            return b;
    return nullptr;
}

QAbstractButton* DefaultButton(QWidget* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isDefault() && b->window() == dialog->window())
            return b;
    return ControlButton(dialog, IDOK);
}

// A radio group is one tab stop: its checked button.
bool IsUncheckedGroupMember(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable() || b->isChecked())
        return false;
    if (const QButtonGroup* group = b->group())
        return group->exclusive() && group->checkedButton();
    if (!b->autoExclusive())
        return false;
    for (const QAbstractButton* sibling : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (sibling != b && sibling->autoExclusive() && sibling->isChecked())
            return true;
    return false;
}

bool IsTabStop(const QWidget* dialog, const QWidget* w)
{
    return dialog->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
           && !w->focusProxy() && !IsUncheckedGroupMember(w);
}

void MoveAmongTabStops(QWidget* dialog, bool forward)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* from = focus && dialog->isAncestorOf(focus) ? focus : dialog;
    QWidget* w = from;
    // The focus chain is a ring through every widget of the top-level window.
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (IsTabStop(dialog, w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != from);
}

bool TakesPart(const QWidget* w)
{
    return dynamic_cast<const KeyPreTranslator*>(w) || w->property(kDialogWindow).toBool();
}

class KeyWalk : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        if (event == g_dispatching) {
            // Only the control it was handed to sees it; Qt would pass an
            // ignored key on to the parents.
            if (receiver == g_dispatchTarget)
                return false;
            event->accept();
            return true;
        }
        bool ours = false;
        for (QWidget* w = receiver; w && !ours; w = w->isWindow() ? nullptr : w->parentWidget())
            ours = TakesPart(w);
        if (!ours)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QPointer<QWidget> outer = g_receiver;
        g_receiver = receiver;
        const bool taken = Walk(receiver, key);
        if (!taken)
            Deliver(g_receiver, key);
        g_receiver = outer;
        event->accept();
        return true;
    }

private:
    static bool Walk(QWidget* receiver, QKeyEvent* key)
    {
        // A PreTranslateMessage may close its window: the walk stops there.
        for (QPointer<QWidget> w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (auto* window = dynamic_cast<KeyPreTranslator*>(w.data())) {
                if (window->PreTranslateMessage(key) || !w)
                    return true;
            } else if (w->property(kDialogWindow).toBool()) {
                return DialogKeys(w, key);
            }
        }
        return false;
    }
};

void InstallWalk()
{
    static QPointer<QObject> walk;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (walk && walk->parent() == app))
        return;
    walk = new KeyWalk(app);
    app->installEventFilter(walk);
}

} // namespace

KeyPreTranslator::KeyPreTranslator()
{
    InstallWalk();
}

bool DialogKeys(QWidget* dialog, QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    if (WantsKey(g_receiver, key)) {
        Deliver(g_receiver, key);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        MoveAmongTabStops(dialog, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused push button is the default while it has the focus,
        // unless it was made never to be.
        auto* pushed = qobject_cast<QPushButton*>(focus);
        QAbstractButton* button = pushed && pushed->autoDefault() && dialog->isAncestorOf(pushed) ? pushed
                                                                                                  : DefaultButton(dialog);
        if (button) {
            if (button->isEnabled())
                button->click();
        } else if (auto* d = qobject_cast<QDialog*>(dialog)) {
            d->accept();
        }
        return true;
    }
    case Qt::Key_Escape:
        if (QAbstractButton* cancel = ControlButton(dialog, IDCANCEL)) {
            if (cancel->isEnabled())
                cancel->click();
        } else if (auto* d = qobject_cast<QDialog*>(dialog)) {
            d->reject();
        }
        return true;
    default:
        break;
    }
    Deliver(g_receiver, key);
    return true;
}

void DispatchKey(QKeyEvent* key)
{
    Deliver(g_receiver, key);
}

void MarkDialogWindow(QWidget* window)
{
    window->setProperty(kDialogWindow, true);
    InstallWalk();
}

bool IsEnterKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool IsEscapeKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Escape;
}

bool IsTabKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}
