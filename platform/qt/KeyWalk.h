// Keys go the way the original framework sent them. Before a key press
// reaches the control with the focus, each window on the way out from that
// control to its top-level window, then on through the owners' windows to
// the main frame, may look at it in its PreTranslateMessage, innermost
// first; the first that takes it ends the walk. A dialog's own
// keyboard handling (Tab among its tab stops, Enter its default button,
// Escape Cancel) is the base every dialog's PreTranslateMessage falls back
// to. A key that no window takes reaches the control itself and only it: no
// parent sees it after, and a Tab moves no focus there.
//
// A key pressed with Alt is a system key (AltGr, which types characters and
// may come as Ctrl+Alt, is none). The windows on the way see it as any key,
// but it is no key-down of theirs (IsEnterKey and the like do not count it)
// and it reaches no control of the program's: no edit types it, no spin,
// slider, grid or button acts on it. Only a combo box takes its own: Alt+Up
// and Alt+Down open and close its list. The mnemonics and accelerators Qt
// resolves before any key press is delivered; the window manager keeps its
// own keys.
//
// Windows of Qt's own (message and file boxes, menus) take no part: where
// no window on the way is one of ours, Qt delivers the key as it always does,
// but that no edit there types a system key either.
//
// Window thread only.
#pragma once

#include <QList>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;

// A window with a PreTranslateMessage of its own. The first one made
// installs the walk.
class KeyPreTranslator {
public:
    // true: the key is taken, nothing else sees it.
    virtual bool PreTranslateMessage(QKeyEvent* key) = 0;

protected:
    KeyPreTranslator();
    ~KeyPreTranslator() = default;
};

// The dialog's own keyboard handling: Tab and Shift+Tab move the focus to
// the next or previous tab stop inside the dialog (a control that takes Tab
// itself gets it), Enter presses the focused push button or else the
// default button (the marked default, else control 1; none: the dialog
// accepts), Escape presses control 2 (none: the dialog rejects). On a
// button, which takes no arrows, Down and Right move the focus to the next
// and Up and Left to the previous control of the button's group that Tab
// could reach (any radio button of it), round within the group; a radio
// button reached is chosen. Every other key goes to the control with the
// focus: an edit, slider, list, combo box or grid keeps its arrows. It
// takes every key of its own controls; a key bound for another window is
// left to the next window out.
bool DialogKeys(QWidget* dialog, QKeyEvent* key);

// Hands the key to the control with the focus, and to it alone.
void DispatchKey(QKeyEvent* key);

// The control with the keyboard focus in the window the key being walked
// arrived at, the window itself when none of its controls has it; outside
// a walk, the application's. Keys go to a window's own focus whether or not
// Qt counts the window as active (with no window manager none may be, while
// X still delivers keys), so a key rule asks here, not the application.
QWidget* KeyFocus();

// A tab stop of the dialog: a visible, enabled control inside it with a tab
// stop, in no disabled window (WindowEnable.h); of a radio group only the
// checked button.
bool IsTabStop(const QWidget* dialog, const QWidget* w);

// The buttons a radio button's group is taken from: its button group's, else
// the buttons beside it.
QList<QAbstractButton*> RadioGroupOf(const QAbstractButton* button);

// Installs the walk now rather than with the first window that takes part,
// so that the behaviours installed after it look at keys before it does.
void InstallKeyWalk();

// A control that takes some of the dialog's keys itself (its answer to
// WM_GETDLGCODE), as a grid moving between cells on Tab: the dialog's own
// handling hands such a key to the control. A Tab the control takes must
// not reach Qt's focus move (the control catches it in its event()).
class DialogCodeControl {
public:
    virtual bool WantsDialogKey(const QKeyEvent* key) const = 0;

protected:
    ~DialogCodeControl() = default;
};

// The push button a dialog's template marks as its default, which Enter
// presses; a dialog with none presses its control 1.
void SetDefaultButton(QPushButton* button);

// The control's template row says it starts a group: the group runs from it,
// in template order, to the next control that starts one. The controls
// before the first mark, or all of a template that marks none, are one
// group. A static may start a group; the arrows pass over it.
void MarkGroupStart(QWidget* control);

// The next window out on a PreTranslateMessage walk: the parent, or from a
// top-level window its owner's top-level window; null past the main frame.
QWidget* OuterWindow(const QWidget* window);

// Walks from a window out through OuterWindow, handing each window to visit
// until one takes the message; a visit may close its window, and the walk
// stops there.
template <class Visit>
bool WalkOut(QWidget* from, Visit visit)
{
    for (QPointer<QWidget> w = from; w; w = OuterWindow(w))
        if (visit(w.data()) || !w)
            return true;
    return false;
}

// A window built from a dialog template takes part in the walk; without a
// PreTranslateMessage of its own it has the dialog's own handling.
void MarkDialogWindow(QWidget* window);

// A key pressed with Alt and without Ctrl.
bool IsSystemKey(const QKeyEvent* key);

// The keys the windows' PreTranslateMessage look at, as the framework's key
// codes name them: Enter is Return or keypad Enter; Tab is Tab whether Shift
// is held or not; none of them with Alt, which makes a system key of it.
bool IsEnterKey(const QKeyEvent* key);
bool IsEscapeKey(const QKeyEvent* key);
bool IsTabKey(const QKeyEvent* key);
