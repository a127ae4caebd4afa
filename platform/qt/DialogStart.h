// A dialog's start (the framework's OnInitDialog) as the framework runs it:
// once per opening. An opening is a show the program makes: exec() (each
// one, as each DoModal runs the start again) or show() of a hidden window.
// A show or hide the window system makes (a minimise and restore, which Qt
// tells as spontaneous hide and show events; a desktop switch, which Qt
// tells as nothing) opens nothing: the typed text, the selection, the focus
// and the answer stay as the user left them.
//
// | what shows the window                          | the start                            |
// |------------------------------------------------|--------------------------------------|
// | the program: exec(), show() of a hidden window | runs, before the window is drawn     |
// | the window system: a restore, a desktop switch | nothing                              |
//
// The dialog's first focus (DialogFocus.h) follows the same rule. A start
// that makes the window's controls is the framework's Create and stays in
// the constructor: such a dialog is made anew for each opening.
//
// Window thread only.
#pragma once

#include <functional>

class QWidget;

// start runs at each opening of dialog, before the dialog's own show event.
void SetDialogStart(QWidget* dialog, std::function<void()> start);

// The dialog was given a start: each show the program makes is an opening.
bool HasDialogStart(const QWidget* dialog);
