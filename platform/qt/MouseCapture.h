// Which control holds the mouse, and what happens when it loses it, the way
// the original framework tells a window that its capture was taken.
//
// A press gives the mouse to the control it reaches first, until every
// button is up again (Qt's implicit grab; the framework's controls capture
// the mouse on their press). The control loses it when
//   - a modal window blocks its window,
//   - a popup window opens (a menu, a drop list),
//   - it or a window around it is hidden (the window manager's minimise too)
//     or disabled (its own enable, or EnableWindow),
//   - its window stops being the active one while the button is held (the
//     window system took the mouse),
//   - a real move comes with no button held, or the last button comes up
//     over another control: its release went elsewhere.
// From that moment no input of the press reaches it, and its mouse mode ends
// once, as soon as the event loop turns (after the press, when the press
// itself opened a popup): it gets the release of each held button where the
// pointer last was for it, as a release there would end a drag; a button
// (push, check, radio and every owner-drawn one) gets it outside itself, so
// no click follows. The release it never got does no harm when it comes
// later: until the buttons are up no move or release of that press reaches
// the control. A control that holds the mouse with grabMouse (a hover
// capture) lets it go when its window is blocked, hidden, disabled or
// deactivated.
//
// Each control's own drag flags stay its own; this only hands it the release.
// Qt's own windows (file dialogs, message boxes, menus) keep Qt's behaviour.
//
// Window thread only.
#pragma once

class QWidget;

// The control within window (or window itself) that holds the mouse loses
// it: EnableWindow calls this as it disables a window.
void TakeMouseFrom(const QWidget* window);

// True while a control that lost the mouse is handed its release: that
// release reaches it even in a window that takes no input.
bool EndingMouseMode();

// A release of the left button outside the button: its press ends and no
// click follows.
void ReleaseOutside(QWidget* button);

// The application-wide filter; called by InstallWindowBehaviours.
void InstallMouseCapture();
