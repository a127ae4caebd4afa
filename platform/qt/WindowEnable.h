// Disabling a window the way the original framework does it (EnableWindow).
// A disabled window takes no input: no mouse (presses, double clicks, moves,
// the wheel), no keys, no context menu, no drag and drop, and a disabled
// top-level window is not closed by the user. Nor, from outside (the window
// manager's close button, Alt+F4, a taskbar, another program), is a
// top-level window that holds a disabled one: the main window while a
// transfer holds its view would end the transfer half done; it closes as
// before once the window is enabled again. Such a close is refused
// silently, as the disabled window's own is. Its children are not
// disabled by it: they keep their look and their own enabled state
// (IsWindowEnabled of a child still answers true). The control that had the
// focus when the window was disabled has it again when the window is
// enabled again. Qt's setEnabled(false) would instead disable and repaint
// every child and drop the focus.
//
// | kind                                           | disabled with                                   |
// |------------------------------------------------|-------------------------------------------------|
// | a window: view, page, panel, dialog            | EnableWindow: input stops, the look stays        |
// | a control its own code disables                | its own enable (setEnabled): it draws disabled   |
// | a top-level window owned by a disabled window  | not disabled by it: it is a window of its own    |
// |   (its dialogs, the transfer window, menus)    |                                                 |
// | a top-level window holding a disabled window   | not disabled; its close from outside is refused  |
// |   (the main window while a transfer holds its  |   until that window is enabled again            |
// |   view)                                        |                                                 |
//
// Qt's modality stays as it is: a modal dialog blocks the other windows by
// Qt's own means.
//
// The input filter looks at input before the widgets do: at the window
// system's event to the window, before Qt gives a control the focus for a
// press or a wheel turn, and again at the widget. Of the layer's
// application-wide filters it must run first (installed last), so that no
// other behaviour acts on input a disabled window does not take.
//
// Window thread only.
#pragma once

class QWidget;

// enable false: the window takes no more input until enabled again.
void EnableWindow(QWidget* window, bool enable);

// The window's own state: false when EnableWindow or its own enable
// disabled it; a disabled parent does not count.
bool IsWindowEnabled(const QWidget* window);

// No window from w out to its top-level window is disabled by EnableWindow:
// input meant for w reaches it.
bool TakesInput(const QWidget* w);

// The application-wide input filter; called by InstallWindowBehaviours.
void InstallWindowEnable();
