// What the program tells an X window manager about a window before it maps
// the window, and what it asks of it (the manager's part of the EWMH):
// - that an owned window wants no taskbar or pager entry, as a window the
//   framework owns has none (_NET_WM_STATE_SKIP_TASKBAR, _SKIP_PAGER);
// - which frame the manager will put round the window
//   (_NET_REQUEST_FRAME_EXTENTS), so that the window can be placed by its
//   outer frame before it appears;
// - that a window become the active one (_NET_ACTIVE_WINDOW).
// Where no X window manager runs (an X server without one, Wayland, the
// offscreen platform) there is nothing to tell and no frame to ask for.
//
// Window thread only.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;
struct xcb_connection_t;

// Asks for no taskbar and no pager entry for the window. Called before the
// window is mapped, at each showing: Qt adds its own states to these when it
// maps the window, and a window manager drops them all when the window is
// withdrawn.
void SkipTaskbarAndPager(QWidget* window);

// The frame the window manager will put round the window, in device pixels
// (left, top, right, bottom); nothing when no window manager that answers
// the request runs, or when it has not answered within a short wait.
// Called before the window is mapped.
std::optional<QMargins> RequestFrameExtents(QWidget* window);

// Asks the window manager to make the shown window the active one, as an
// application asks it; false when no window manager that takes the request
// runs. The manager takes it after everything the program did before, such
// as hiding the windows that held the focus.
bool RequestActivation(QWidget* window);

// The program's connection to the X server; null on any other platform.
xcb_connection_t* X11Connection();
