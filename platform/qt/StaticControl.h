// The framework's static control, as the labels of the program's windows
// stand for it. Its styles lay out its text: the text starts at the top of
// the control and wraps at word breaks, left, centred or right; "centre
// image" puts it on one line in the vertical middle; '&' marks the next
// character unless "no prefix" is set. A bitmap static takes the size of its
// bitmap, its top-left corner where the template puts it. A static takes the
// mouse only with the notify style; without it a click goes to the window
// beneath (ControlDefaults.h).
//
// Window thread only.
#pragma once

#include <QString>

class QLabel;
class QPainter;
class QPixmap;
class QRect;

// Static styles of the dialog templates.
constexpr unsigned SS_LEFT = 0x0000;
constexpr unsigned SS_CENTER = 0x0001;
constexpr unsigned SS_RIGHT = 0x0002;
constexpr unsigned SS_NOPREFIX = 0x0080;
constexpr unsigned SS_NOTIFY = 0x0100;
constexpr unsigned SS_CENTERIMAGE = 0x0200;
constexpr unsigned SS_ENDELLIPSIS = 0x4000;
constexpr unsigned SS_PATHELLIPSIS = 0x8000;
constexpr unsigned SS_WORDELLIPSIS = 0xC000;

// Draws a static's text in the painter's font and pen as its styles lay it out.
void DrawStaticText(QPainter& painter, const QRect& rect, const QString& text, unsigned staticStyle);

// A label Qt paints stands for a text static of these styles: its text is
// shown as it is, laid out as the styles say, and it takes the mouse only
// with SS_NOTIFY. A label of the program's windows that is given no style
// is a plain left static (SS_LEFT).
void SetStaticStyle(QLabel* label, unsigned staticStyle);
bool HasStaticStyle(const QLabel* label);
// Paints such a label's text as its static styles lay it out, in its
// palette's text colour ('&' marking the next character); false for a label
// with no style or with a picture, which Qt paints.
bool PaintStaticText(QLabel* label);

// A bitmap static: the bitmap at the top-left corner, the control sized to it.
void SetStaticBitmap(QLabel* label, const QPixmap& bitmap);
// Paints a bitmap static's picture as a window draws the program's pictures
// (WindowPainter); false for any other label.
bool PaintStaticBitmap(QLabel* label);
