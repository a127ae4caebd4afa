// The grid's interface numbers and records: cell state and item mask bits,
// notification codes, text format flags, mouse modes, the popup menu's
// command ids and the records of SetItem/GetItem and of the notifications.
#pragma once

#include "Colors.h"
#include "WindowMessage.h"

#include <QFont>
#include <QString>

#include <cstdint>

using UINT = unsigned;

class QWidget;

// A cell or grid colour of this value means "the grid's default".
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Cell state bits.
constexpr UINT GRIDIS_FOCUSED = 0x01;
constexpr UINT GRIDIS_SELECTED = 0x02;
constexpr UINT GRIDIS_DROPHILITED = 0x04;
constexpr UINT GRIDIS_READONLY = 0x08;
constexpr UINT GRIDIS_MODIFIED = 0x20;

// Which fields of a GRIDITEM take part.
constexpr UINT GRIDIF_TEXT = 0x01;
constexpr UINT GRIDIF_IMAGE = 0x02;
constexpr UINT GRIDIF_PARAM = 0x04;
constexpr UINT GRIDIF_STATE = 0x08;
constexpr UINT GRIDIF_BKCLR = 0x10;
constexpr UINT GRIDIF_FGCLR = 0x20;
constexpr UINT GRIDIF_FORMAT = 0x40;
constexpr UINT GRIDIF_FONT = 0x80;

// Notification codes of WM_NOTIFY.
constexpr int NM_DBLCLK = -3;
constexpr int GRIDN_SELCHANGING = -100;
constexpr int GRIDN_SELCHANGED = -101;
constexpr int GRIDN_CELLCLEARED = -103;
constexpr int GRIDN_BEGINLABELEDIT = -105;
constexpr int GRIDN_ENDLABELEDIT = -106;
constexpr int GRIDN_BEGINDRAG = -109;

// Text format flags of a cell, as the cells' text drawing reads them.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Which grid lines are drawn.
constexpr int GRID_LINES_NONE = 0;
constexpr int GRID_LINES_HORZ = 1;
constexpr int GRID_LINES_VERT = 2;
constexpr int GRID_LINES_BOTH = 3;

// The mouse operation under way.
constexpr int GRIDMOUSE_NOTHING = 0;
constexpr int GRIDMOUSE_SELECT_ALL = 1;
constexpr int GRIDMOUSE_SELECT_COLUMNS = 2;
constexpr int GRIDMOUSE_SELECT_ROWS = 3;
constexpr int GRIDMOUSE_SELECT_CELLS = 4;
constexpr int GRIDMOUSE_PREPARE_EDIT = 10;
constexpr int GRIDMOUSE_PREPARE_DRAG = 11;
constexpr int GRIDMOUSE_DRAGGING = 12;

// The machine-preset popup's commands, sent to the grid's parent.
constexpr int ID_GRID_SAVE_MACHINE_PRESET = 713;
constexpr int ID_GRID_LOAD_MACHINE_PRESET = 714;
constexpr int ID_GRID_DELETE_MACHINE_PRESET = 715;

// The standard edit commands the grid carries out (WM_COMMAND).
constexpr int ID_EDIT_COPY = 0xE122;
constexpr int ID_EDIT_CUT = 0xE123;
constexpr int ID_EDIT_PASTE = 0xE125;
constexpr int ID_EDIT_SELECT_ALL = 0xE12A;

// Window style bits a grid is created with (Create), as the framework numbers
// them; the grid is always a child window.
constexpr UINT WS_VISIBLE = 0x10000000;
constexpr UINT WS_DISABLED = 0x08000000;
constexpr UINT WS_BORDER = 0x00800000;
constexpr UINT WS_TABSTOP = 0x00010000;

// The in-place editor's control id.
constexpr int IDC_GRID_EDITOR = 8;

// Key codes the editors and the grid pass as an edit's first or last key.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;
// A first key with this bit is a key code (from the end of the previous edit
// or the mouse); without it, a typed character. So a typed "!" is never taken
// for Page Up.
constexpr UINT GRID_KEY_VIRTUAL = 0x80000000u;
// An editor's last key with Shift held (Shift+Tab moves back).
constexpr UINT GRID_KEY_SHIFT = 0x40000000u;

// Scroll codes of the grid's scroll handlers.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// The masked item record of SetItem and GetItem.
struct GRIDITEM {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT state = 0;
    UINT nFormat = 0;
    QString szText;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    intptr_t lParam = 0;
    QFont lfFont;
};

// The header of every notification: sender, its control id and the code.
struct NMHDR {
    QWidget* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

// What the grid sends with WM_NOTIFY (lParam points at it during the send).
struct NMGRID {
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

// What an in-place editor sends its grid when it ends.
struct NMGRIDITEM {
    NMHDR hdr;
    GRIDITEM item;
};
