#include "KeyWalk.h"

#include "ApplicationFilter.h"
#include "ControlDefaults.h"
#include "Drawing.h"
#include "Prompt.h"
#include "WindowEnable.h"
#include "WindowEvent.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr char kDialogWindow[] = "keyWalkDialog";
// Qt makes a dialog's first push button its default when it is shown; only
// the template's own mark counts here.
constexpr char kTemplateDefault[] = "keyWalkDefault";
constexpr char kGroupStart[] = "keyWalkGroupStart";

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

bool IsArrowKey(const QKeyEvent* key)
{
    const int k = key->key();
    return k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
}

// Alt+Up and Alt+Down: a combo box's own keys for its list.
bool IsListKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
}

// What a control does with a system key itself: a combo box opens its list
// on Alt+Up and Alt+Down (its list closes on them again, below); nothing else
// acts on one.
void SystemKeyToControl(QWidget* target, const QKeyEvent* key)
{
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && IsListKey(key))
        combo->showPopup();
}

// The combo box whose open list w is in.
QComboBox* ComboOfList(const QWidget* w)
{
    const QWidget* popup = w->window();
    return popup->windowType() == Qt::Popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
}

// Where Qt's windows take typed text: an edit, a spin box, an editable combo
// box, or a list that hands its keys on to an edit (a completion list).
bool TypesText(const QWidget* w)
{
    if (w->isWindow() && w->focusProxy())
        w = w->focusProxy();
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || (combo && combo->isEditable());
}

bool TypesCharacter(const QKeyEvent* key)
{
    return !key->text().isEmpty() && key->text().front().isPrint();
}

// A system key for a window outside the walk. A window of the program's
// still gives it to no control; the list of a combo box of ours closes on
// Alt+Up and Alt+Down; in Qt's own windows it types nothing. True: taken.
bool TakeSystemKeyOutsideTheWalk(QWidget* receiver, const QKeyEvent* key)
{
    if (QComboBox* combo = ComboOfList(receiver); combo && IsProgramWindow(combo->window())) {
        if (!IsListKey(key))
            return false;
        combo->hidePopup();
        return true;
    }
    if (IsProgramWindow(receiver->window())) {
        SystemKeyToControl(receiver, key);
        return true;
    }
    return TypesText(receiver) && TypesCharacter(key);
}

// Hands the key to the target with nothing of Qt's on the way.
void SendTo(QWidget* target, QKeyEvent* key)
{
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

void Deliver(QWidget* target, QKeyEvent* key)
{
    if (IsSystemKey(key)) {
        if (target)
            SystemKeyToControl(target, key);
        return;
    }
    // Qt's own handling would move the focus on a Tab nobody took or an
    // arrow on a button, and a dialog or a push button would act on Enter
    // and Escape: that is the dialog's own handling, which the walk has
    // done or skipped already.
    if (!target || WantsKey(target, key)) {
        if (target)
            SendTo(target, key);
        return;
    }
    if (IsNavigationTab(key) || (IsArrowKey(key) && qobject_cast<QAbstractButton*>(target)))
        return;
    if ((qobject_cast<QDialog*>(target) || qobject_cast<QPushButton*>(target)) && (IsEnterKey(key) || IsEscapeKey(key)))
        return;
    SendTo(target, key);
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
        if (b->property(kTemplateDefault).toBool() && b->isDefault() && b->window() == dialog->window())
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

bool IsRadioGroupMember(const QAbstractButton* b)
{
    return b->isCheckable() && (b->autoExclusive() || b->group());
}

bool TakesKeyFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && TakesInput(w) && !w->focusProxy();
}

// Arrows reach a control Tab could reach, and any member of a radio group
// (Qt takes the tab stop off its unchecked ones).
bool TakesArrowFocus(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return TakesKeyFocus(w) && ((w->focusPolicy() & Qt::TabFocus) || (button && IsRadioGroupMember(button)));
}

bool StartsGroup(const QWidget* w)
{
    return w->property(kGroupStart).toBool();
}

// The controls of the group from lies in, in template order (the order they
// were made in, which the focus chain keeps): from the last control at or
// before it that starts a group, else the dialog's first control, up to the
// next that starts one. Statics count for where a group starts.
std::vector<QWidget*> GroupOf(const QWidget* dialog, QWidget* from)
{
    std::vector<QWidget*> controls;
    const QWidget* top = dialog->window();
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain())
        if (dialog->isAncestorOf(w))
            controls.push_back(w);
    const auto at = std::find(controls.begin(), controls.end(), from);
    if (at == controls.end())
        return {from};
    auto first = at;
    while (first != controls.begin() && !StartsGroup(*first))
        --first;
    return {first, std::find_if(at + 1, controls.end(), StartsGroup)};
}

// Down and Right go to the next control of the group, Up and Left to the
// previous, round at its ends; a radio button reached is chosen as a click
// would choose it, an edit's text selected as for Tab.
void MoveWithinGroup(const QWidget* dialog, QAbstractButton* from, bool forward)
{
    std::vector<QWidget*> ring;
    for (QWidget* w : GroupOf(dialog, from))
        if (w == from || TakesArrowFocus(w))
            ring.push_back(w);
    const size_t i = static_cast<size_t>(std::find(ring.begin(), ring.end(), from) - ring.begin());
    const size_t n = ring.size();
    QWidget* to = ring[(forward ? i + 1 : i + n - 1) % n];
    to->setFocus(Qt::OtherFocusReason);
    SelectTextOnDialogFocus(to);
    if (auto* radio = qobject_cast<QAbstractButton*>(to); radio && IsRadioGroupMember(radio) && !radio->isChecked())
        radio->click();
}

void MoveAmongTabStops(QWidget* dialog, bool forward)
{
    QWidget* focus = KeyFocus();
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

// The framework takes the messages posted to its windows before the next
// key, and the key goes to the control with the focus then: a focus move an
// earlier key posted is made first. Serves the window messages posted so far;
// the control the window's focus moved to meanwhile, when the key was bound
// for the one that had it.
QWidget* FocusAfterPostedMessages(QWidget* receiver)
{
    const QPointer<QWidget> window = receiver->window();
    const QWidget* before = window->focusWidget();
    QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
    QWidget* after = window ? window->focusWidget() : nullptr;
    return after && after != before && before == receiver ? after : nullptr;
}

bool TakesPart(const QWidget* w)
{
    return dynamic_cast<const KeyPreTranslator*>(w) || w->property(kDialogWindow).toBool();
}

class KeyWalk : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // A disabled window's keys go nowhere; that is not the walk's to decide.
        if (!TakesInput(receiver))
            return false;
        if (event == g_dispatching) {
            // Only the control it was handed to sees it; Qt would pass an
            // ignored key on to the parents.
            if (receiver == g_dispatchTarget)
                return false;
            event->accept();
            return true;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        bool ours = false;
        for (QWidget* w = receiver; w && !ours; w = w->isWindow() ? nullptr : w->parentWidget())
            ours = TakesPart(w);
        if (!ours) {
            if (!IsSystemKey(key) || !TakeSystemKeyOutsideTheWalk(receiver, key))
                return false;
            event->accept();
            return true;
        }
        if (!g_receiver) {
            const QPointer<QWidget> bound = receiver;
            QWidget* moved = FocusAfterPostedMessages(receiver);
            if (moved || !bound) {
                if (moved) {
                    std::unique_ptr<QEvent> copy(event->clone());
                    QCoreApplication::sendEvent(moved, copy.get());
                }
                event->accept();
                return true;
            }
        }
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
        return WalkOut(receiver, [key](QWidget* w) {
            if (auto* window = dynamic_cast<KeyPreTranslator*>(w))
                return window->PreTranslateMessage(key);
            return w->property(kDialogWindow).toBool() && DialogKeys(w, key);
        });
    }
};

} // namespace

bool IsTabStop(const QWidget* dialog, const QWidget* w)
{
    return dialog->isAncestorOf(w) && TakesKeyFocus(w) && (w->focusPolicy() & Qt::TabFocus)
           && !IsUncheckedGroupMember(w);
}

QList<QAbstractButton*> RadioGroupOf(const QAbstractButton* button)
{
    return button->group() ? button->group()->buttons()
                           : button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
}

void InstallKeyWalk()
{
    InstallApplicationFilter<KeyWalk>();
}

KeyPreTranslator::KeyPreTranslator()
{
    InstallKeyWalk();
}

bool DialogKeys(QWidget* dialog, QKeyEvent* key)
{
    // A window's dialog handling is for the keys of its own controls; an
    // owner further out on the walk leaves another window's keys alone.
    if (!g_receiver || (g_receiver != dialog && !dialog->isAncestorOf(g_receiver)))
        return false;
    // Nothing of the dialog's own acts on a system key, and its control
    // takes only what it takes of those.
    if (IsSystemKey(key)) {
        Deliver(g_receiver, key);
        return true;
    }
    QWidget* focus = KeyFocus();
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
    // Buttons take no arrows: the dialog moves within the button's group.
    if (auto* button = qobject_cast<QAbstractButton*>(focus); button && IsArrowKey(key) && dialog->isAncestorOf(button)) {
        MoveWithinGroup(dialog, button, key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
        return true;
    }
    Deliver(g_receiver, key);
    return true;
}

QWidget* OuterWindow(const QWidget* window)
{
    if (!window->isWindow())
        return window->parentWidget();
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

void DispatchKey(QKeyEvent* key)
{
    Deliver(g_receiver, key);
}

QWidget* KeyFocus()
{
    if (!g_receiver)
        return QApplication::focusWidget();
    QWidget* window = g_receiver->window();
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

void SetDefaultButton(QPushButton* button)
{
    button->setProperty(kTemplateDefault, true);
    button->setDefault(true);
}

void MarkGroupStart(QWidget* control)
{
    control->setProperty(kGroupStart, true);
}

void MarkDialogWindow(QWidget* window)
{
    window->setProperty(kDialogWindow, true);
    InstallKeyWalk();
}

bool IsSystemKey(const QKeyEvent* key)
{
    return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier);
}

bool IsEnterKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !IsSystemKey(key);
}

bool IsEscapeKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Escape && !IsSystemKey(key);
}

bool IsTabKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !IsSystemKey(key);
}
