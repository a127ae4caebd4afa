// Focus cell and selection, keys, mouse, wheel, the preset popup and the
// start and end of in-place edits.
#include "GridCtrl.h"

#include "Drawing.h"
#include "EditorSupport.h"
#include "InPlaceEdit.h"
#include "Language.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

namespace {

constexpr int kWheelDelta = 120;

// The key code a Qt key stands for in the grid's key table; 0 for none.
UINT KeyCode(int key)
{
    // Navigation keys are looked up first; the switch below covers only the keys that
    // NavigationKeyCode does not map.
    if (const UINT code = NavigationKeyCode(key))
        return code;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Backtab give the same code. The direction comes from the Shift modifier, which
        // keyPressEvent adds for Backtab.
        return VK_TAB;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        // Qt's codes for letter keys equal their upper-case character codes, so these four reach
        // OnKeyDown's Ctrl switch as 'A', 'C', 'V' and 'X'.
        return static_cast<UINT>(key);
    default:
        return 0;
    }
}

}  // namespace

// ---- focus and selection ----

void CGridCtrl::RedrawHeadersOf(const CGridCellID& cell, bool column, bool row)
{
    // Column headers are the fixed rows of the cell's column, and row headers are the fixed
    // columns of its row. Each flag picks whether that set is redrawn.
    if (column)
        for (int r = 0; r < m_nFixedRowCount; ++r)
            RedrawCell(r, cell.col);
    if (row)
        for (int c = 0; c < m_nFixedColumnCount; ++c)
            RedrawCell(cell.row, c);
}

// Returns the focus cell that was replaced. Passing the current focus sends no notification; it
// only reapplies the focus look and redraws the cell and both of its headers, which makes that
// call a refresh. Passing (-1, -1) clears the focus, because an invalid cell skips the second
// block.
CGridCellID CGridCtrl::SetFocusCell(CGridCellID cell)
{
    // The focus look: a frame on an editable grid, the selection colours on a read-only one.
    auto markFocus = [this](const CGridCellID& c) {
        const UINT state = GetItemState(c.row, c.col);
        if (m_bEditable)
            SetItemState(c.row, c.col, state | GRIDIS_FOCUSED);
        else
            SetItemState(c.row, c.col, (state & ~GRIDIS_FOCUSED) | GRIDIS_SELECTED);
    };
    if (cell == m_cellFocus) {
        if (IsValid(cell)) {
            markFocus(cell);
            RedrawCell(cell);
            RedrawHeadersOf(cell, true, true);
        }
        return m_cellFocus;
    }
    const CGridCellID previous = m_cellFocus;
    // The field is set before any notification, so an owner handling GRIDN_SELCHANGING for the old
    // cell already sees the new focus in m_cellFocus.
    m_cellFocus = cell;
    if (IsValid(previous)) {
        NotifyOwner(previous.row, previous.col, GRIDN_SELCHANGING);
        SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GRIDIS_FOCUSED);
        RedrawCell(previous);
        // Only the header axes that change are redrawn. For example, a move from (3,2) to (3,5)
        // redraws the column headers of columns 2 and 5, but not the row header of row 3.
        RedrawHeadersOf(previous, previous.col != cell.col, previous.row != cell.row);
    }
    if (IsValid(cell)) {
        markFocus(cell);
        RedrawCell(cell);
        RedrawHeadersOf(cell, previous.col != cell.col, previous.row != cell.row);
        NotifyOwner(cell.row, cell.col, GRIDN_SELCHANGED);
    }
    return previous;
}

void CGridCtrl::SetSelectedRange(const CGridCellRange& range, bool bForceRepaint)
{
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), bForceRepaint);
}

// Works in three passes: every selected cell is cleared, the cells kept by a Ctrl press are
// restored, and then the range is marked. A cell that stays inside the range is cleared in the
// first pass and marked and redrawn again in the last, so only cells leaving the range are redrawn
// in the first pass.
void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, bool bForceRepaint)
{
    if (!m_bSelectionEnabled)
        return;
    // A cell that changes on screen is drawn at once when asked, else at the next paint.
    auto redraw = [this, bForceRepaint](const CGridCellID& cell) {
        if (bForceRepaint)
            RedrawCell(cell);
        else
            InvalidateCellArea(cell);
    };
    // Walk copies: SetItemState changes the map.
    const auto selected = m_mapSelected;
    for (const auto& [key, cell] : selected) {
        if (!IsValid(cell))
            continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GRIDIS_SELECTED);
        if (cell.row < nMinRow || cell.row > nMaxRow || cell.col < nMinCol || cell.col > nMaxCol)
            redraw(cell);
    }
    // m_mapPrevSelected is filled on a Ctrl press in OnLButtonDown, so a Ctrl-click adds to the
    // earlier selection instead of replacing it.
    if (!m_bSingleRowSelect) {
        const auto kept = m_mapPrevSelected;
        for (const auto& [key, cell] : kept)
            if (IsValid(cell)) {
                SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GRIDIS_SELECTED);
                redraw(cell);
            }
    }
    // An invalid range, such as the (-1,-1,-1,-1) from ResetSelectedRange, leaves only the
    // clearing passes, so the selection ends up empty apart from any kept cells.
    if (IsValid(CGridCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol)))
        for (int row = nMinRow; row <= nMaxRow; ++row)
            for (int col = nMinCol; col <= nMaxCol; ++col) {
                const UINT state = GetItemState(row, col);
                if (!(state & GRIDIS_SELECTED)) {
                    SetItemState(row, col, state | GRIDIS_SELECTED);
                    redraw(CGridCellID(row, col));
                }
            }
}

// The selection is cleared first, then the focus. SetFocusCell with an invalid cell drops the old
// focus mark and sends GRIDN_SELCHANGING for it.
void CGridCtrl::ResetSelectedRange()
{
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

CGridCellRange CGridCtrl::GetSelectedCellRange() const
{
    // The bounds start inverted so that any selected cell narrows them. With nothing selected, the
    // result keeps each minimum above its maximum, (rowCount, colCount, -1, -1).
    int minRow = m_nRowCount, minCol = m_nColumnCount, maxRow = -1, maxCol = -1;
    for (const auto& [key, cell] : m_mapSelected) {
        minRow = std::min(minRow, cell.row);
        minCol = std::min(minCol, cell.col);
        maxRow = std::max(maxRow, cell.row);
        maxCol = std::max(maxCol, cell.col);
    }
    return {minRow, minCol, maxRow, maxCol};
}

// Only body cells are selected; the fixed header rows and columns are never included.
void CGridCtrl::SelectAllCells()
{
    if (m_bSelectionEnabled)
        SetSelectedRange(m_nFixedRowCount, m_nFixedColumnCount, m_nRowCount - 1, m_nColumnCount - 1);
}

// Selects whole body columns between the anchor m_cellSelectionStart and the given cell. For
// example, anchor column 2 and current column 5 select columns 2 to 5 from the first body row to
// the last row.
void CGridCtrl::SelectColumns(CGridCellID currentCell)
{
    if (!m_bSelectionEnabled || currentCell.col < m_nFixedColumnCount || !IsValid(currentCell))
        return;
    SetSelectedRange(m_nFixedRowCount, std::min(m_cellSelectionStart.col, currentCell.col), m_nRowCount - 1,
                     std::max(m_cellSelectionStart.col, currentCell.col));
}

void CGridCtrl::SelectRows(CGridCellID currentCell)
{
    if (!m_bSelectionEnabled || currentCell.row < m_nFixedRowCount || !IsValid(currentCell))
        return;
    // In list style with single-row select, the anchor is ignored and only the current row is
    // selected.
    if (m_bListStyle && m_bSingleRowSelect)
        SetSelectedRange(currentCell.row, m_nFixedColumnCount, currentCell.row, m_nColumnCount - 1);
    else
        SetSelectedRange(std::min(m_cellSelectionStart.row, currentCell.row), m_nFixedColumnCount,
                         std::max(m_cellSelectionStart.row, currentCell.row), m_nColumnCount - 1);
}

// Selects the rectangle spanned by the anchor and the given cell. A fixed target cell changes
// nothing.
void CGridCtrl::SelectCells(CGridCellID currentCell)
{
    if (!m_bSelectionEnabled || !IsValid(currentCell) || IsCellFixed(currentCell.row, currentCell.col))
        return;
    SetSelectedRange(std::min(m_cellSelectionStart.row, currentCell.row),
                     std::min(m_cellSelectionStart.col, currentCell.col),
                     std::max(m_cellSelectionStart.row, currentCell.row),
                     std::max(m_cellSelectionStart.col, currentCell.col));
}

// The shape of the selection follows m_nMouseMode. Any other mode, such as GRIDMOUSE_NOTHING or a
// prepare mode, selects nothing. MoveFocusByKey sets a mode only for its call here.
void CGridCtrl::ExtendSelectionTo(CGridCellID cell)
{
    if (!m_bSelectionEnabled)
        return;
    switch (m_nMouseMode) {
    case GRIDMOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case GRIDMOUSE_SELECT_COLUMNS:
        SelectColumns(cell);
        break;
    case GRIDMOUSE_SELECT_ROWS:
        SelectRows(cell);
        break;
    case GRIDMOUSE_SELECT_CELLS:
        SelectCells(cell);
        break;
    default:
        break;
    }
}

// Each selected editable cell that has a cell object is destroyed. The destruction is wrapped in
// BEGINLABELEDIT and ENDLABELEDIT notifications and marked modified, as an edit would be. The loop
// walks a copy of the map, as the other selection loops do.
void CGridCtrl::ClearSelectionText()
{
    if (!m_bEditable)
        return;
    const auto selected = m_mapSelected;
    for (const auto& [key, cell] : selected) {
        CGridCell* content = GetCell(cell.row, cell.col);
        if (!content || !IsCellEditable(cell))
            continue;
        NotifyOwner(cell.row, cell.col, GRIDN_BEGINLABELEDIT);
        DestroyCell(content, cell.row, cell.col);
        SetModified(true, cell.row, cell.col);
        NotifyOwner(cell.row, cell.col, GRIDN_ENDLABELEDIT);
    }
    viewport()->update();
}

// Returns a new QMimeData that the caller owns, for example by passing it to
// QClipboard::setMimeData. It returns nullptr when the selected range is not valid.
QMimeData* CGridCtrl::CopySelectionText() const
{
    const CGridCellRange range = GetSelectedCellRange();
    if (!IsValid(range))
        return nullptr;
    // Tab-separated rows. A selected empty cell gives one space, so that it
    // still holds its place when pasted; a cell outside the selection gives
    // nothing.
    QStringList rows;
    // Example: with (2,1), (2,2) and (3,2) selected, the range is rows 2 to 3 and columns 1 to 2.
    // The output is "a\tb" then "\tc", because (3,1) lies in the range but is not selected.
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        QStringList fields;
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            const CGridCell* cell = GetCell(row, col);
            QString text;
            // A cell with no cell object gives an empty field even inside the range, since it
            // carries no selected state.
            if (cell && (cell->state & GRIDIS_SELECTED)) {
                text = GetItemText(row, col);
                if (text.isEmpty())
                    text = QStringLiteral(" ");
            }
            fields << text;
        }
        rows << fields.join('\t');
    }
    auto* data = new QMimeData;
    data->setText(rows.join('\n'));
    return data;
}

// ---- keys ----

bool CGridCtrl::event(QEvent* e)
{
    // Tab is taken here, before the base event handler, which would otherwise use Tab to move the
    // keyboard focus to the next widget. Returning true stops that move.
    if (e->type() == QEvent::KeyPress) {
        // A Tab that reaches the grid moves between cells unless Ctrl is held
        // (in a dialog the dialog's own handling keeps the Tabs the grid does
        // not want).
        auto* key = static_cast<QKeyEvent*>(e);
        if (IsTabKey(key) && !(key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    // The auto-scroll timer is the one that OnTimer drives. Killing it and zeroing the id keeps
    // timerEvent from matching a stale id.
    if (e->type() == QEvent::UngrabMouse) {
        // Another window took the mouse: no drag or auto-scroll goes on.
        if (m_nAutoScrollTimer) {
            killTimer(m_nAutoScrollTimer);
            m_nAutoScrollTimer = 0;
        }
        if (m_nMouseMode == GRIDMOUSE_DRAGGING)
            m_nMouseMode = GRIDMOUSE_NOTHING;
    }
    // WindowEvent carries Windows-style messages. Every WM_NOTIFY from the in-place editor is
    // consumed, but only GRIDN_ENDLABELEDIT acts. A WM_COMMAND goes to the base handler when
    // OnEditCommand returns false. WM_SETFONT carries a QFont pointer in WParam, and a zero WParam
    // falls through.
    if (e->type() == WindowEvent::EventType()) {
        auto* message = static_cast<WindowEvent*>(e);
        if (message->Message() == WM_NOTIFY && message->WParam() == IDC_GRID_EDITOR) {
            const auto* done = reinterpret_cast<const NMGRIDITEM*>(message->LParam());
            if (done && done->hdr.code == GRIDN_ENDLABELEDIT)
                OnEditorDone(*done);
            message->SetResult(0);
            return true;
        }
        if (message->Message() == WM_COMMAND && OnEditCommand(static_cast<int>(message->WParam() & 0xFFFF)))
            return true;
        if (message->Message() == WM_SETFONT && message->WParam()) {
            OnSetFont(*reinterpret_cast<const QFont*>(message->WParam()));
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// The grid keeps Tab from its dialog only while m_bWantTab is set and Ctrl is up. A Ctrl+Tab stays
// with the dialog.
bool CGridCtrl::WantsDialogKey(const QKeyEvent* key) const
{
    // Arrows and characters are never the dialog's anyway.
    return IsTabKey(key) && m_bWantTab && !(key->modifiers() & Qt::ControlModifier);
}

// One press can act twice: once as a command or navigation code through OnKeyDown, and once as a
// typed character through OnChar, which opens an editor. The event is always accepted.
void CGridCtrl::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    Qt::KeyboardModifiers modifiers = e->modifiers();
    if (key == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    const UINT code = KeyCode(key);
    if (code)
        OnKeyDown(code, modifiers);
    // What the key types, as a character of its own; of the control
    // characters only Backspace, Tab, Enter and Esc go on as characters.
    const QString text = e->text();
    // This is the first code point of the typed text, or 0 when the key types nothing.
    const UINT typed = text.isEmpty() ? 0 : text.toUcs4().value(0);
    // Ctrl keeps Ctrl+C and similar shortcuts from also opening an editor. Delete is kept out
    // because its text can be a character at or above VK_SPACE.
    if (typed && !(modifiers & Qt::ControlModifier) &&
        (typed >= VK_SPACE || typed == VK_BACK || typed == VK_TAB || typed == VK_RETURN || typed == VK_ESCAPE) &&
        key != Qt::Key_Delete)
        OnChar(typed, modifiers);
    e->accept();
}

// Without a valid focus cell, no key does anything. A key first sets the target cell in next, and
// the focus moves only at the end, through MoveFocusByKey.
void CGridCtrl::OnKeyDown(UINT nChar, Qt::KeyboardModifiers modifiers)
{
    if (!IsValid(m_cellFocus))
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    CGridCellID next = m_cellFocus;
    bool changedLine = false;
    const int firstRow = m_nFixedRowCount;
    const int firstCol = m_nFixedColumnCount;
    const int lastRow = m_nRowCount - 1;
    const int lastCol = m_nColumnCount - 1;
    // Wraps land on the first body row, which exists whenever the focus does.
    const int wrapRow = firstRow;

    // The Ctrl letter commands run, and then the switch below still runs. The letter codes match
    // none of its cases, so the focus stays put.
    if (modifiers & Qt::ControlModifier) {
        switch (nChar) {
        case 'A':
            OnCmdSelectAll();
            break;
        case 'C':
            OnCmdCopy();
            break;
        case 'V':
            OnCmdPaste();
            break;
        case 'X':
            OnCmdCut();
            break;
        default:
            break;
        }
    }

    // Scrolls a page, then moves the focus by as many rows as the first visible row moved, clamped
    // to the body. Example: the first visible row goes from 10 to 30 and the focus from 15 to 35.
    // If the view cannot move, the focus jumps to clampRow.
    auto pageMove = [&](int code, int clampRow) {
        const CGridCellID before = GetFirstVisibleCell();
        OnVScroll(code);
        const CGridCellID after = GetFirstVisibleCell();
        if (after.row == before.row)
            next.row = clampRow;
        else
            next.row = code == SB_PAGEUP ? std::max(firstRow, next.row + after.row - before.row)
                                         : std::min(lastRow, next.row + after.row - before.row);
    };

    switch (nChar) {
    // Tab at the last column wraps to the first body column of the next row, and from the last row
    // to the first body row. Shift+Tab at the first body cell stays put. changedLine tells
    // MoveFocusByKey to scroll a line instead of a column.
    case VK_TAB:
        if (!shift) {
            if (next.col < lastCol) {
                ++next.col;
            } else {
                next.row = next.row < lastRow ? next.row + 1 : wrapRow;
                next.col = firstCol;
                changedLine = true;
            }
        } else if (next.col > firstCol) {
            --next.col;
        } else if (next.row > firstRow) {
            --next.row;
            next.col = lastCol;
            changedLine = true;
        }
        break;
    case VK_PRIOR:
        pageMove(SB_PAGEUP, firstRow);
        break;
    case VK_NEXT:
        pageMove(SB_PAGEDOWN, lastRow);
        break;
    case VK_HOME:
        OnVScroll(SB_TOP);
        next.row = firstRow;
        break;
    case VK_END:
        OnVScroll(SB_BOTTOM);
        next.row = lastRow;
        break;
    case VK_LEFT:
        if (next.col > firstCol)
            --next.col;
        break;
    case VK_RIGHT:
        if (next.col < lastCol)
            ++next.col;
        break;
    case VK_UP:
        // Up from the first body row wraps to the last row, and Down from the last row wraps to
        // the first. Left and Right stop at the edges.
        next.row = next.row > firstRow ? next.row - 1 : lastRow;
        break;
    case VK_DOWN:
        next.row = next.row < lastRow ? next.row + 1 : wrapRow;
        break;
    // Cells marked GRIDIS_READONLY are left alone. Any other cell sends GRIDN_CELLCLEARED, even in
    // a read-only grid, where the text is kept.
    case VK_DELETE:
        if (!(GetItemState(m_cellFocus.row, m_cellFocus.col) & GRIDIS_READONLY)) {
            // A read-only grid leaves the emptying to its owner, which asks first.
            if (m_bEditable) {
                SetItemText(m_cellFocus.row, m_cellFocus.col, QString());
                SetModified(true, m_cellFocus.row, m_cellFocus.col);
            }
            NotifyOwner(m_cellFocus.row, m_cellFocus.col, GRIDN_CELLCLEARED);
            RedrawCell(m_cellFocus);
        }
        break;
    default:
        break;
    }

    if (next != m_cellFocus && IsValid(next))
        MoveFocusByKey(next, nChar, shift, changedLine);
}

// In keyboard use the anchor becomes the target, so the selection shrinks to that cell, or to its
// row in list style. During a mouse mode, for example while auto-scrolling, the caller extends the
// selection itself. The focus field is set directly, so no GRIDN_SELCHANGED is sent for the
// target.
void CGridCtrl::MoveFocusByKey(CGridCellID target, UINT nChar, bool shift, bool changedLine)
{
    if (m_nMouseMode == GRIDMOUSE_NOTHING) {
        // Cells kept from an earlier Ctrl-click are dropped, so SetSelectedRange does not bring
        // them back.
        m_mapPrevSelected.clear();
        m_nMouseMode = m_bListStyle ? GRIDMOUSE_SELECT_ROWS : GRIDMOUSE_SELECT_CELLS;
        m_cellSelectionStart = target;
        SetFocusCell(-1, -1);
        m_cellFocus = target;
        ExtendSelectionTo(target);
        m_nMouseMode = GRIDMOUSE_NOTHING;
    }
    if (IsCellVisible(target))
        return;
    // After the target is brought into view, the view moves one more line or column in the key's
    // direction, so the cells beyond the target show too. A Tab that changed line also resets the
    // horizontal scroll to the matching edge.
    EnsureVisible(target);
    switch (nChar) {
    case VK_LEFT:
        OnHScroll(SB_LINEUP);
        break;
    case VK_RIGHT:
        OnHScroll(SB_LINEDOWN);
        break;
    case VK_UP:
        OnVScroll(SB_LINEUP);
        break;
    case VK_DOWN:
        OnVScroll(SB_LINEDOWN);
        break;
    case VK_TAB:
        if (changedLine) {
            OnVScroll(shift ? SB_LINEUP : SB_LINEDOWN);
            SetScrollPosition(SB_HORZ, shift ? m_nHorzScrollMax : 0);
        } else {
            OnHScroll(shift ? SB_LINEUP : SB_LINEDOWN);
        }
        break;
    default:
        break;
    }
    // A wrap moves against the key's direction: the extra step must not hide the target.
    if (!IsCellVisible(target))
        EnsureVisible(target);
    viewport()->update();
}

// Typed characters open the in-place editor on the focus cell, with the character as its first
// key. They are ignored while a mouse action runs. With m_bWantTab set, a typed Tab opens nothing,
// because OnKeyDown has already moved the focus.
void CGridCtrl::OnChar(UINT nChar, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & Qt::ControlModifier) || m_nMouseMode != GRIDMOUSE_NOTHING)
        return;
    if (nChar == VK_TAB && m_bWantTab)
        return;
    BeginCellEdit(m_cellFocus.row, m_cellFocus.col, nChar);
}

// ---- mouse ----

void CGridCtrl::mousePressEvent(QMouseEvent* e)
{
    // Only the left and right buttons act; other buttons are ignored.
    const QPoint point = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(point, e->modifiers());
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(point, e->modifiers());
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(e->position().toPoint());
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(e->position().toPoint());
}

void CGridCtrl::mouseMoveEvent(QMouseEvent*)
{
    // Moves start nothing: no title tips, drags or auto-scroll from the mouse.
}

// The mode is set before the hit test, so a press on row 0 leaves GRIDMOUSE_SELECT_ROWS behind
// until the release resets it.
void CGridCtrl::OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    const bool hadFocus = hasFocus();
    m_nMouseMode = GRIDMOUSE_SELECT_ROWS;
    m_ptButtonDown = point;
    m_cellButtonDown = CellFromPoint(point);
    if (m_cellButtonDown.row == 0)
        return;
    // A press in the number column acts on the row's first text cell.
    if (m_cellButtonDown.col == 0)
        m_cellButtonDown.col = 1;
    if (!IsValid(m_cellButtonDown))
        return;
    // With Shift held, the anchor stays at the old focus, so the selection spans from there to the
    // pressed cell.
    m_cellSelectionStart = (modifiers & Qt::ShiftModifier) ? m_cellFocus : m_cellButtonDown;
    setFocus(Qt::MouseFocusReason);

    // Clearing first sends the change notifications even when the pressed cell already has the
    // focus.
    SetFocusCell(-1, -1);
    SetFocusCell(m_cellButtonDown);
    // Only the selection bits change; read-only and modified stay.
    const UINT state = GetItemState(m_cellButtonDown.row, m_cellButtonDown.col);
    SetItemState(m_cellButtonDown.row, m_cellButtonDown.col, (state & ~GRIDIS_FOCUSED) | GRIDIS_SELECTED);
    viewport()->update();

    // A press in a grid that already had the keyboard focus prepares a drag instead of selecting.
    // OnLButtonUp then clears the selection.
    if (m_bAllowDragDrop && hadFocus) {
        m_nMouseMode = GRIDMOUSE_PREPARE_DRAG;
        return;
    }
    m_mapPrevSelected.clear();
    if (modifiers & Qt::ControlModifier)
        m_mapPrevSelected = m_mapSelected;

    // Presses in the header rows go to OnHeaderRowClick. Presses in the fixed columns select
    // nothing.
    if (m_cellButtonDown.row < m_nFixedRowCount) {
        OnHeaderRowClick(m_cellButtonDown);
        return;
    }
    if (m_cellButtonDown.col < m_nFixedColumnCount)
        return;
    m_nMouseMode = m_bListStyle ? GRIDMOUSE_SELECT_ROWS : GRIDMOUSE_SELECT_CELLS;
    ExtendSelectionTo(m_cellButtonDown);
}

// A release ends every mouse mode. GRIDMOUSE_PREPARE_EDIT, set by a double-click, opens the editor
// now, with a virtual left-button first key. The parent then receives BN_CLICKED, posted so that
// it runs after this handler.
void CGridCtrl::OnLButtonUp(QPoint)
{
    if (m_nAutoScrollTimer) {
        killTimer(m_nAutoScrollTimer);
        m_nAutoScrollTimer = 0;
    }
    if (m_nMouseMode == GRIDMOUSE_PREPARE_EDIT)
        BeginCellEdit(m_cellFocus.row, m_cellFocus.col, GRID_KEY_VIRTUAL | VK_LBUTTON);
    else if (m_nMouseMode == GRIDMOUSE_PREPARE_DRAG)
        ResetSelectedRange();
    m_nMouseMode = GRIDMOUSE_NOTHING;
    viewport()->unsetCursor();
    if (IsValid(m_cellButtonDown) && parentWidget())
        PostWindowMessage(parentWidget(), WM_COMMAND, MakeWParam(CtrlId(this), BN_CLICKED),
                          reinterpret_cast<intptr_t>(this));
}

// Qt delivers a double-click after the first press and release, so the mode is normally
// GRIDMOUSE_NOTHING here. In an editable grid the edit only becomes pending, and the second
// release opens it. Otherwise the editor opens at once, if BeginCellEdit finds the cell editable.
void CGridCtrl::OnLButtonDblClk(QPoint point)
{
    const CGridCellID cell = CellFromPoint(point);
    if (!IsValid(cell) || m_nMouseMode != GRIDMOUSE_NOTHING)
        return;
    if (m_bEditable) {
        if (IsValid(m_cellButtonDown) && m_cellButtonDown.row >= m_nFixedRowCount &&
            m_cellButtonDown.col >= m_nFixedColumnCount) {
            setFocus(Qt::MouseFocusReason);
            SetFocusCell(std::max(cell.row, m_nFixedRowCount), std::max(cell.col, m_nFixedColumnCount));
            m_nMouseMode = GRIDMOUSE_PREPARE_EDIT;
        }
        return;
    }
    if (cell.row >= m_nFixedRowCount && cell.col <= m_nFixedColumnCount) {
        BeginCellEdit(cell.row, cell.col, GRID_KEY_VIRTUAL | VK_LBUTTON);
        // The focus field is set back to the pressed cell, and then the owner is told of the
        // double-click.
        m_cellFocus = m_cellButtonDown;
        NotifyOwner(cell.row, cell.col, NM_DBLCLK);
    }
}

// Unlike the left button, there is no number-column redirect. The mode is GRIDMOUSE_SELECT_ROWS
// from the first line, so a press off the focus cell selects rows from the anchor to it.
// m_cellContext records the cell for the menu's commands.
void CGridCtrl::OnRButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    m_nMouseMode = GRIDMOUSE_SELECT_ROWS;
    m_ptButtonDown = point;
    m_cellButtonDown = CellFromPoint(point);
    if (m_cellButtonDown.row == 0 || !IsValid(m_cellButtonDown))
        return;
    m_cellSelectionStart = (modifiers & Qt::ShiftModifier) ? m_cellFocus : m_cellButtonDown;
    setFocus(Qt::MouseFocusReason);
    if (m_cellButtonDown == m_cellFocus) {
        m_nMouseMode = GRIDMOUSE_PREPARE_EDIT;
    } else {
        SetFocusCell(-1, -1);
        ExtendSelectionTo(m_cellButtonDown);
    }
    m_cellContext = m_cellButtonDown;

    // The delete-preset item's text is set again before each showing, through Tr with its two
    // texts.
    for (QAction* action : m_menuPreset->actions())
        if (action->data().toInt() == ID_GRID_DELETE_MACHINE_PRESET)
            action->setText(QString::fromUtf8(Tr("删除 机器预置场景(&D)", "Delete Machine Preset(&D)")));
    // exec blocks until the menu closes. The chosen action's integer data is then posted to the
    // parent as a WM_COMMAND id, and no action means no message.
    QAction* chosen = m_menuPreset->exec(viewport()->mapToGlobal(point));
    // The press's mode ends with the menu, so the next release starts nothing.
    m_nMouseMode = GRIDMOUSE_NOTHING;
    if (chosen && parentWidget())
        PostWindowMessage(parentWidget(), WM_COMMAND, chosen->data().toInt(), 0);
}

// Only the vertical turn is read; a horizontal turn does not scroll the grid.
void CGridCtrl::wheelEvent(QWheelEvent* e)
{
    OnMouseWheel(e->angleDelta().y());
    // Then the default handling: the turn goes on to the parent window.
    e->ignore();
}

// The scroll bars are the grid's own: a turn over them scrolls whole rows
// as over the cells, and goes on from there.
bool CGridCtrl::eventFilter(QObject* watched, QEvent* e)
{
    // A wheel turn on either scroll bar gets the grid's own row scrolling, and the bar itself
    // never sees the event.
    if (e->type() == QEvent::Wheel && (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

// The remainder carries over between events. m_nWheelLines of -1 scrolls a page per notch, a
// positive value scrolls that many lines per notch, and 0 scrolls nothing. Example with 3 lines: a
// delta of 40 gives 40*3/120 = 1 step and a rest of 40-120/3 = 0. A delta of -120 gives -3 steps
// down.
void CGridCtrl::OnMouseWheel(int delta)
{
    // Small deltas of fine wheels add up to whole steps.
    m_nWheelRest += delta;
    int steps = 0;
    int code = SB_LINEUP;
    if (m_nWheelLines == -1) {
        steps = m_nWheelRest / kWheelDelta;
        m_nWheelRest -= steps * kWheelDelta;
        code = steps > 0 ? SB_PAGEUP : SB_PAGEDOWN;
    } else if (m_nWheelLines > 0) {
        steps = m_nWheelRest * m_nWheelLines / kWheelDelta;
        m_nWheelRest -= steps * kWheelDelta / m_nWheelLines;
        code = steps > 0 ? SB_LINEUP : SB_LINEDOWN;
    }
    // Each step is queued, so the scrolling happens after the wheel event has returned.
    for (int i = std::abs(steps); i > 0; --i)
        QMetaObject::invokeMethod(this, [this, code] { OnVScroll(code); }, Qt::QueuedConnection);
}

// Only the auto-scroll timer's id is handled, and it is passed on as the AUTOSCROLL_TIMER
// constant.
void CGridCtrl::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_nAutoScrollTimer)
        OnTimer(AUTOSCROLL_TIMER);
}

// The cursor is tested against the viewport. Below the cells, or above them over the header rows,
// the focus moves a line and the selection extends to the cell on that edge at the clamped cursor
// position. The horizontal check runs too, so a corner moves both ways in one tick.
void CGridCtrl::OnTimer(int nIDEvent)
{
    if (nIDEvent != AUTOSCROLL_TIMER)
        return;
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const QRect client = viewport()->rect();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    const int x = std::clamp(cursor.x(), client.left(), client.right());
    const int y = std::clamp(cursor.y(), client.top(), client.bottom());
    if (cursor.y() > client.bottom()) {
        OnKeyDown(VK_DOWN, Qt::NoModifier);
        ExtendSelectionTo(CellFromPoint(QPoint(x, client.bottom())));
    } else if (cursor.y() < fixedHeight) {
        OnKeyDown(VK_UP, Qt::NoModifier);
        // fixedHeight + 1 is the first pixel row below the headers, so the cell found is a body
        // cell. The same holds for fixedWidth + 1 below.
        ExtendSelectionTo(CellFromPoint(QPoint(x, fixedHeight + 1)));
    }
    if (cursor.x() > client.right()) {
        OnKeyDown(VK_RIGHT, Qt::NoModifier);
        ExtendSelectionTo(CellFromPoint(QPoint(client.right(), y)));
    } else if (cursor.x() < fixedWidth) {
        OnKeyDown(VK_LEFT, Qt::NoModifier);
        ExtendSelectionTo(CellFromPoint(QPoint(fixedWidth + 1, y)));
    }
}

// ---- in-place editing ----

void CGridCtrl::BeginCellEdit(int nRow, int nCol, UINT nFirstKey)
{
    // The cell is scrolled into view first, so that the visibility test and GetCellRect see where
    // it now sits on screen.
    EnsureVisible(nRow, nCol);
    if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol))
        return;
    QRect rect;
    if (!GetCellRect(nRow, nCol, &rect))
        return;
    NotifyOwner(nRow, nCol, GRIDN_BEGINLABELEDIT);
    GRIDITEM item;
    item.row = nRow;
    item.col = nCol;
    item.mask = GRIDIF_TEXT | GRIDIF_FORMAT;
    if (!GetItem(&item))
        return;
    // DT_RIGHT is checked before DT_CENTER, so a format with both aligns right.
    const Qt::Alignment style = (item.nFormat & DT_RIGHT)    ? Qt::AlignRight
                                : (item.nFormat & DT_CENTER) ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    // The editor covers the cell inside its grid lines.
    CreateCellEditor(QRect(rect.topLeft(), rect.size() - QSize(1, 1)), style, IDC_GRID_EDITOR, nRow, nCol,
                     item.szText, nFirstKey);
}

// The id given here comes back as WParam on the editor's WM_NOTIFY, and event() matches it against
// IDC_GRID_EDITOR.
QWidget* CGridCtrl::CreateCellEditor(const QRect& rect, Qt::Alignment style, int nID, int nRow, int nCol,
                                     const QString& text, UINT nFirstKey)
{
    return new CInPlaceEdit(this, rect, style, nID, nRow, nCol, text, nFirstKey);
}

void CGridCtrl::EndCellEdit(int nRow, int nCol, const QString& text)
{
    // Unchanged text does nothing, so the cell is not marked modified.
    if (text == GetItemText(nRow, nCol))
        return;
    // Stored first: a column that refuses the text leaves the cell unmodified.
    if (SetItemText(nRow, nCol, text))
        SetModified(true, nRow, nCol);
}

void CGridCtrl::OnEditorDone(const NMGRIDITEM& done)
{
    const int row = done.item.row;
    const int col = done.item.col;
    EndCellEdit(row, col, done.item.szText);
    InvalidateCellArea(CGridCellID(row, col));
    NotifyOwner(row, col, GRIDN_ENDLABELEDIT);

    // The editor's lParam holds the last key, plus GRID_KEY_SHIFT when Shift was down. Only Tab
    // and the keys from VK_PRIOR to VK_DOWN, which are page, end, home and the arrows, go on to
    // edit the next cell. Other keys simply end the edit.
    const UINT lastKey = static_cast<UINT>(done.item.lParam) & ~GRID_KEY_SHIFT;
    const bool shift = static_cast<UINT>(done.item.lParam) & GRID_KEY_SHIFT;
    if (lastKey != VK_TAB && (lastKey < VK_PRIOR || lastKey > VK_DOWN))
        return;
    // The next editor opens once the old one is gone.
    QPointer<QWidget> old = done.hdr.hwndFrom;
    // Queued, this runs after the editor's notification has returned. The QPointer is null if the
    // editor is already gone, and deleting null does nothing. The key then moves the focus as
    // OnKeyDown does, and an editor opens at the new focus.
    QMetaObject::invokeMethod(
        this,
        [this, old, lastKey, shift] {
            delete old.data();
            OnKeyDown(lastKey, shift ? Qt::ShiftModifier : Qt::NoModifier);
            BeginCellEdit(m_cellFocus.row, m_cellFocus.col, GRID_KEY_VIRTUAL | lastKey);
        },
        Qt::QueuedConnection);
}
