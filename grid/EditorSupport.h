// What the grid's in-place editors share: the key codes of the navigation
// keys, the key routing every editor needs inside a dialog, and the hand-over
// of the edited text to the grid when an editor ends.
#pragma once

#include "GridDefines.h"

class QEvent;
class QKeyEvent;
class QWidget;

// The key code of Page Up, Page Down or an arrow key; 0 for any other key.
UINT NavigationKeyCode(int qtKey);

// The key that ends an edit when pressed: Tab (with GRID_KEY_SHIFT for
// Shift+Tab), Enter or Esc; 0 for any other key.
UINT EndKeyCode(const QKeyEvent* e);

// Tab and Shift+Tab go to the editor's own key handling instead of moving the
// dialog's focus, and no shortcut takes a key from it. True when the event
// is handled so.
bool RouteEditorKey(QWidget* editor, QEvent* e, void (*keyPress)(QWidget*, QEvent*));

// Sends the grid (the owner) the end of an edit, after hiding the editor and
// scheduling its deletion.
void HandEditToGrid(QWidget* editor, QWidget* owner, int row, int col, const QString& text, UINT lastKey);
