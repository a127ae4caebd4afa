// Which window is active, as the framework's windows leave it. Qt activates
// only what the window manager tells it to; without one, nothing of the
// program would be active after its start or after a dialog closed, and
// keys would reach it only through the pointer.
// - A top-level window that is shown becomes the active window, as showing
//   a window does (the main window at its first showing included).
// - When the active window is hidden (a dialog, a message box or a file
//   dialog ends, the transfer window goes), its owner is active again: the
//   window it was made for, else the modal window still open, else the main
//   window. The owner's focus control has the focus again. A window asked to
//   become active counts as active until the window system says which one
//   is, so a dialog that ends right after its box still hands the activation
//   on, whatever order the window system's events arrive in. Under an X
//   window manager the owner is asked of the manager, which takes the request
//   after the windows that went, however far it is behind the program.
// Popups, tool tips and the splash take no part.
//
// Window thread only.
#pragma once

// The application-wide filter; called by InstallWindowBehaviours.
void InstallWindowActivation();
