// The window a dialog belongs to, as the window manager is told. In the
// framework every dialog, message box and file dialog is owned by the
// top-level window of its owner, the main window when its opener names no
// owner; an owned window stays above its owner and goes with it, and has no
// taskbar or pager entry of its own. Qt tells the X window manager a
// parent's window, or the modal window open then, or for a parentless
// dialog only the program (its hidden leader window), which window managers
// stack and minimise apart from the main window; and it asks for no state
// that keeps a window off the taskbar (WindowManagerHints.h).
//
// | window                                | transient for (at each showing)        | taskbar and pager entry  |
// |---------------------------------------|----------------------------------------|--------------------------|
// | a dialog with a parent                 | its parent's top-level window          | none                     |
// | a dialog without one                   | the main window, while one is shown    | none; one while no main  |
// |                                        |                                        |   window is shown        |
// | any other window (main, popups, tips)  | Qt's choice                            | Qt's choice: the main    |
// |                                        |                                        |   window has one         |
//
// At the same showing every dialog is centred on its owner (WindowCentre.h).
//
// A window manager that minimises a window's whole transient tree (openbox)
// takes the main window and its dialogs with a minimised transfer window;
// HideShowingAgainItsTree shows them again when that window goes.
//
// Window thread only.
#pragma once

class QWidget;

// The program's main window: the first shown main window; null when none is.
QWidget* MainWindow();

// The window that window belongs to: a dialog's, by the table above; null
// for a window that is no dialog, or for a parentless dialog while no main
// window is shown.
QWidget* OwnerWindow(const QWidget* window);

// Hides window. When the window manager holds it minimised, the windows of
// its tree that are minimised (the top owner and the dialogs it owns) are
// shown again, restored, and the modal window open, else the top owner, is
// made active.
void HideShowingAgainItsTree(QWidget* window);

// The application-wide filter; called by InstallWindowBehaviours.
void InstallWindowOwner();
