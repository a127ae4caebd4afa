// The framework's set-font call: the window takes the font and is then sent
// its font notice, WM_SETFONT, every time, even with the font it has
// already. Qt tells a widget of a font change only when its font differs,
// and hands a parent's font on to its children; a window that acts on the
// notice (the grid) acts on WM_SETFONT alone, so neither of those reaches it.
//
// Window thread only.
#pragma once

class QFont;
class QWidget;

// The notice's wParam is the font (a const QFont*, valid while the notice is
// handled), its lParam whether the window redraws.
void SetWindowFont(QWidget* window, const QFont& font, bool redraw = true);
