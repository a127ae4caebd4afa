// A popup menu moves no focus, as the original framework's tracked popup
// menus do: the control that has the focus keeps it while the menu is open
// and sees neither a focus-out when it opens nor a focus-in when it closes
// (Qt sends both, with Qt::PopupFocusReason, to the control under a menu).
//
// | kind of popup                                     | focus                                         |
// |---------------------------------------------------|-----------------------------------------------|
// | Qt's menus: the program's popup menus, the        | stays with the control under it, no events    |
// |   context menus of edits                          |                                               |
// | a popup that gives a control of its own the focus | moves there and back as any focus change does |
// |   (the drop list's list box, a combo box's list)  |                                               |
//
// Controls take this from here instead of filtering Qt::PopupFocusReason
// themselves for a menu.
//
// Window thread only.
#pragma once

// The application-wide filter; called by InstallWindowBehaviours.
void InstallPopupFocus();
