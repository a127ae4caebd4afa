// Popups and the focus.
//
// A popup menu moves no focus, as the original framework's tracked popup
// menus do: the control that has the focus keeps it while the menu is open
// and sees neither a focus-out when it opens nor a focus-in when it closes
// (Qt sends both, with Qt::PopupFocusReason, to the control under a menu).
//
// A popup window of the program's own that the framework would make a
// top-level window closing on the loss of its focus (the drop lists) takes
// no press from anywhere else: it closes when the focus leaves it, and a
// press outside it closes it and acts where it landed, as that press would
// have taken the focus there (MouseButtons.h). Qt's popup grabs every press
// instead and, on X11, drops the one that closes it.
//
// | kind of popup                        | focus                         | a press outside it              |
// |--------------------------------------|-------------------------------|---------------------------------|
// | Qt's menus: the program's popup      | stays with the control under  | closes it; Qt's: on X11 the     |
// |   menus, the context menus of edits  |   it, no events               |   press acts nowhere            |
// | a popup that closes on a focus loss  | moves to its control and back | closes it and acts where it     |
// |   (the drop list's list box)         |   as any focus change does;   |   landed; on the popup's own    |
// |                                      |   its loss closes the popup   |   button it only closes it; the |
// |                                      |                               |   second press of a double      |
// |                                      |                               |   click that is no press for    |
// |                                      |                               |   its window leaves it open     |
// | Qt's own popups (a combo box's list) | moves there and back          | Qt's                            |
//
// Controls take this from here instead of filtering Qt::PopupFocusReason
// themselves for a menu.
//
// Window thread only.
#pragma once

class QWidget;

// Marks a popup window (Qt::Popup) of the program as one that closes on the
// loss of its focus, before it is first shown.
void SetClosesOnFocusLoss(QWidget* popup);
bool ClosesOnFocusLoss(const QWidget* popup);

// The application-wide filter; called by InstallWindowBehaviours.
void InstallPopupFocus();
