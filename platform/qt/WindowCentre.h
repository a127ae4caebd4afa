// The framework's centring of a window (CenterWindow): the window's outer
// rectangle, its frame included, centred on its owner's outer rectangle, or
// on the work area when the owner is hidden or minimised or there is none,
// then moved back inside the work area. The framework centres every modal
// dialog so as it starts, and the transfer window is centred so each time
// it is shown. Qt instead centres the client area less a guessed frame, and
// the window manager then adds its frame above it: a dialog would stand
// tens of pixels high.
//
// | window                                          | at each showing the program makes            |
// |-------------------------------------------------|----------------------------------------------|
// | dialog, message box, file dialog, the transfer  | its frame centred on its owner's frame       |
// |   window (every Qt::Dialog window)              |   (WindowOwner.h), inside the work area      |
// | a dialog its own code moved while it was hidden | kept where the code put it                   |
// | main window, splash, control panel, password    | placed by their own code (none is a          |
// |   box, popups, tips                             |   Qt::Dialog window)                         |
//
// The frames are the window manager's: a window's own is asked for before
// the window is mapped (WindowManagerHints.h); where the manager does not
// tell it then, the window is centred again once the window system reports
// the frame. Without a window manager the frames are the windows
// themselves. The arithmetic is the framework's, in the device pixels the
// window manager counts, at any pixel ratio.
//
// Window thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of size sits centred on centre, moved back inside workArea
// where it would cross its right or bottom edge, and never above or left of
// its top-left (one that does not fit overhangs right and below).
QPoint CenteredOrigin(const QRect& centre, const QRect& workArea, const QSize& size);

// Centres a window the program is showing, before it is mapped; a window
// its own code moved keeps its place. Called at each showing (WindowOwner).
void CentreAtShowing(QWidget* window);

// Centres a shown window again now, by the frame it has; a hidden one is
// centred when it is shown.
void CentreWindow(QWidget* window);
