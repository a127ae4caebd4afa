// A modal window the window manager minimised comes back when the user
// presses a window it blocks, as the framework brings a modal window forward
// at a click on its disabled owner. No template offers a minimise
// (SetTemplateFrame), but a window manager minimises on request anyway (its
// frame's button, a taskbar); the blocked owner then looks alive and takes
// nothing.
//
// Qt drops a blocked window's mouse input before any event filter sees it,
// and activates no blocked window (it hands the focus on to the modal
// window, which a window manager refuses for a minimised one). So the press
// is read from the X events: a button press, XInput 2's (which Qt selects)
// or the core one, on one of the program's windows. The focus a window
// manager gives the owner right after the minimise is no press: it brings
// nothing back, so a minimise stands until the user presses the owner.
//
// | event                                          | what comes back                                  |
// |------------------------------------------------|--------------------------------------------------|
// | a press on a window blocked by a modal chain   | every minimised modal window, restored; the top  |
// |   one of whose windows is minimised            |   one raised and made active                     |
// | the modal chain on screen; other platforms     | nothing (the window manager keeps a modal window |
// |                                                |   above the windows it blocks)                   |
//
// A window manager that minimises a dialog's owner with it (openbox, which
// takes a window's whole transient tree, WindowOwner.h) leaves no blocked
// window to press; it restores the dialog with the owner.
//
// Window thread only.
#pragma once

// The application-wide filter of the X events; called by
// InstallWindowBehaviours.
void InstallModalForward();
