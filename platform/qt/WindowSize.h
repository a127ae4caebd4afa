// A top-level window's size as the framework sets it (the size a window is
// created with, MoveWindow, SetWindowPos): the outer size, caption and
// border included; the client area is what the frame leaves of it.
//
// | kind of top-level window                          | frame                           |
// |---------------------------------------------------|---------------------------------|
// | with a caption or border (dialogs)                | the window system's; it is      |
// |                                                   | known once the window is shown, |
// |                                                   | or before it is mapped where    |
// |                                                   | the window manager tells it, so |
// |                                                   | the client area follows it      |
// |                                                   | whenever it changes             |
// | without (the main frame, the splash, popups, the  | none: the outer size is the     |
// | control panel and the password box)               | client area's                   |
//
// A dialog template's size is its client area's, as the framework's dialog
// manager takes it (SetUpDialog); this is for sizes a window is given.
//
// Window thread only.
#pragma once

#include <QMargins>
#include <QSize>

#include <functional>

class QWidget;

enum class WindowSizing { Fixed, Resizable };

// Gives the window the outer size; a fixed one cannot be resized by the user.
void SetWindowSize(QWidget* window, const QSize& outer, WindowSizing sizing);

// The frame round the window now (none for a window without one): the
// window system's once the window is mapped, and before that the one the
// window manager said it will put round it (SetExpectedFrame), if any.
QMargins WindowFrame(const QWidget* window);

// The window's outer size now: its size with the frame round it, which a
// framed window has only once the window system has framed it.
QSize WindowOuterSize(const QWidget* window);

// The frame the window manager said it will put round the window before it
// maps it; a window given its outer size takes its client area from it at
// once.
void SetExpectedFrame(QWidget* window, const QMargins& frame);

// Calls `changed` whenever the frame round the window is found to differ
// from the one seen before (it is looked at when the window is shown, moved,
// resized or activated), for what a window places by its outer size.
void FollowWindowFrame(QWidget* window, std::function<void()> changed);

// The frame the window system puts round a window with a caption or border.
// Tests give frames of their own (offscreen windows have none); an empty
// source puts the window system's back.
using FrameMarginsSource = std::function<QMargins(const QWidget* window)>;
void SetFrameMarginsSource(FrameMarginsSource source);
