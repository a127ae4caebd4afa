// Which window system the program's windows live on. The program places its
// windows itself (centred on the screen, a dialog on its owner), moves the
// main window by its own caption and warps the pointer; a Wayland client can
// do none of these, and every mainstream Wayland desktop also runs an X
// server (XWayland) for programs that do.
//
// | session                                      | platform                          |
// |----------------------------------------------|-----------------------------------|
// | QT_QPA_PLATFORM or -platform set by the user  | kept                              |
// | Wayland, an X server reachable at DISPLAY     | X11 (xcb)                         |
// | Wayland alone                                 | Wayland; the caption moves the    |
// |                                              |   window through the compositor   |
// | X11, or no session named                     | Qt's own choice                   |
#pragma once

class QWidget;

// The platform Qt is to be started with ("xcb"), or null for Qt's own
// choice. Asked before the application object is made; it connects to the
// X server to see that it is there.
const char* PlatformForSession();

// Where the compositor places windows (Wayland): starts its move of
// window's top-level window for the press being handled, and returns true.
// Elsewhere false: the program moves the window itself. Window thread only.
bool StartSystemMove(QWidget* window);
