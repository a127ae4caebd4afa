// Text that leaves or enters the grid: clipboard, drag and drop, printing and
// comma-separated files; and the header clicks and text measuring they use.
#include "GridCtrl.h"

#include "Drawing.h"
#include "PageLoop.h"
#include "Prompt.h"
#include "RegularFile.h"
#include "SharedTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

// ---- clipboard ----

bool CGridCtrl::OnUpdateCmdCut() const
{
    // Cut is offered only when the grid is editable and the selection is a valid range holding at
    // least one cell. Copy below drops the editable test, because copying leaves the cells as they
    // are.
    const CGridCellRange range = GetSelectedCellRange();
    return m_bEditable && IsValid(range) && range.Count() != 0;
}

bool CGridCtrl::OnUpdateCmdCopy() const
{
    const CGridCellRange range = GetSelectedCellRange();
    return IsValid(range) && range.Count() != 0;
}

// Paste is offered only with a valid, editable focus cell and text on the clipboard. The
// clipboard's data pointer is tested before use.
bool CGridCtrl::OnUpdateCmdPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return IsValid(m_cellFocus) && IsCellEditable(m_cellFocus) && data && data->hasText();
}

// The text is copied first and the cells are cleared only when a copy was made, so a failed copy
// never loses cell text. The clipboard takes over the mime data it is given.
void CGridCtrl::OnCmdCut()
{
    if (!m_bEditable)
        return;
    if (QMimeData* data = CopySelectionText()) {
        QApplication::clipboard()->setMimeData(data);
        ClearSelectionText();
    }
}

void CGridCtrl::OnCmdCopy()
{
    if (QMimeData* data = CopySelectionText())
        QApplication::clipboard()->setMimeData(data);
}

void CGridCtrl::OnCmdPaste()
{
    if (!m_bEditable)
        return;
    // Without a focus cell the text goes to the first visible cell. Through OnEditCommand this
    // fallback is never reached, since OnUpdateCmdPaste already requires a valid focus cell. Only
    // a direct call uses it.
    CGridCellID target = m_cellFocus;
    if (!IsValid(target))
        target = GetFirstVisibleCell();
    if (!IsValid(target))
        return;
    if (const QMimeData* data = QApplication::clipboard()->mimeData())
        PasteTextAt(target, data);
}

void CGridCtrl::OnCmdSelectAll()
{
    SelectAllCells();
}

// Maps an edit command id to its handler and its enable test. The result is true for every id in
// the table, even when the command is disabled and nothing runs, and false for any other id.
bool CGridCtrl::OnEditCommand(int nID)
{
    // One row of the table: the id, the handler, and the const test that says whether the handler
    // may run.
    struct EditCommand {
        int id;
        void (CGridCtrl::*command)();
        bool (CGridCtrl::*enabled)() const;
    };
    static constexpr EditCommand kCommands[] = {
        {ID_EDIT_CUT, &CGridCtrl::OnCmdCut, &CGridCtrl::OnUpdateCmdCut},
        {ID_EDIT_COPY, &CGridCtrl::OnCmdCopy, &CGridCtrl::OnUpdateCmdCopy},
        {ID_EDIT_PASTE, &CGridCtrl::OnCmdPaste, &CGridCtrl::OnUpdateCmdPaste},
        {ID_EDIT_SELECT_ALL, &CGridCtrl::OnCmdSelectAll, &CGridCtrl::OnUpdateCmdSelectAll},
    };
    for (const EditCommand& c : kCommands) {
        if (c.id != nID)
            continue;
        // A disabled command is not carried out.
        if ((this->*c.enabled)())
            (this->*c.command)();
        return true;
    }
    return false;
}

// One line of pasted text as cell texts: fields end at tabs, commas and
// newlines, a run of them counts as one, and each field is trimmed (a
// carriage return at a line's end goes with it).
static QStringList PastedFields(const QString& line)
{
    // Built once and shared by every call. For example, "a,,b\t c" splits into "a", "b" and " c",
    // and trimming makes the last one "c". An empty line gives no fields at all, while a line of
    // one space gives one empty field.
    static const QRegularExpression separators(QStringLiteral("[\t,\n]+"));
    QStringList fields = line.split(separators, Qt::SkipEmptyParts);
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

bool CGridCtrl::PasteTextAt(CGridCellID cell, const QMimeData* data)
{
    // Only the starting cell's editability is tested here. The other cells the text reaches are
    // tested only for lying inside the grid.
    if (!IsValid(cell) || !IsCellEditable(cell) || !data || !data->hasText())
        return false;
    // The text ends at its first zero, as clipboard text does.
    QString text = data->text();
    if (const qsizetype end = text.indexOf(QChar(0)); end >= 0)
        text.truncate(end);
    // For example, "a\tb\n\nc\n" splits into "a\tb", "", "c" and "". The second line becomes a
    // space, so the first cell of the second row is emptied. The last "" yields no fields.
    QStringList lines = text.split('\n');
    // An empty line between two others empties its row's first cell; the
    // empty rest after a last newline writes nothing.
    for (int line = 0; line + 1 < lines.size(); ++line)
        if (lines[line].isEmpty())
            lines[line] = QStringLiteral(" ");
    for (int line = 0; line < lines.size(); ++line) {
        const QStringList fields = PastedFields(lines[line]);
        for (int field = 0; field < fields.size(); ++field) {
            // Line and field offsets count from the target. Pasting at row 2, column 1, the third
            // field of the second line lands in row 3, column 3. Cells past the grid's edge are
            // skipped; the grid does not grow.
            const int row = cell.row + line;
            const int col = cell.col + field;
            if (!IsValid(row, col))
                continue;
            // The owner is told before and after each cell's edit, as for a typed edit. The cell
            // is marked modified only when SetItemText reports success. The cell's selected flag
            // is then cleared.
            NotifyOwner(row, col, GRIDN_BEGINLABELEDIT);
            if (SetItemText(row, col, fields[field]))
                SetModified(true, row, col);
            NotifyOwner(row, col, GRIDN_ENDLABELEDIT);
            SetItemState(row, col, GetItemState(row, col) & ~GRIDIS_SELECTED);
        }
    }
    // One repaint covers all the cells written above.
    viewport()->update();
    return true;
}

// ---- drag and drop ----

void CGridCtrl::BeginOleDrag()
{
    // With drag and drop off, or no selection to copy, no drag starts and the mouse mode is
    // unchanged.
    if (!m_bAllowDragDrop)
        return;
    QMimeData* data = CopySelectionText();
    if (!data)
        return;
    const CGridCellID topLeft = GetSelectedCellRange().GetTopLeft();
    NotifyOwner(topLeft.row, topLeft.col, GRIDN_BEGINDRAG);
    // The dragging mode holds while exec runs its own event loop until the drop ends. The mode is
    // reset to nothing afterwards, whatever the outcome.
    m_nMouseMode = GRIDMOUSE_DRAGGING;
    auto* drag = new QDrag(this);
    // The drag takes over the mime data.
    drag->setMimeData(data);
    // Only a move clears the source cells. A copy, or a drag that is refused, leaves them as they
    // were.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction) == Qt::MoveAction)
        ClearSelectionText();
    m_nMouseMode = GRIDMOUSE_NOTHING;
}

// Records the cell under the point as the drop target and highlights it. The effect is copy while
// Ctrl is held and move otherwise. Unlike DropOver, the grid's editable flag is not tested here.
int CGridCtrl::DropEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!m_bAllowDragDrop || !data || !data->hasText())
        return DROPEFFECT_NONE;
    m_cellDropTarget = CellFromPoint(point, false);
    if (!IsValid(m_cellDropTarget) || !IsCellEditable(m_cellDropTarget))
        return DROPEFFECT_NONE;
    SetItemState(m_cellDropTarget.row, m_cellDropTarget.col,
                 GetItemState(m_cellDropTarget.row, m_cellDropTarget.col) | GRIDIS_DROPHILITED);
    RedrawCell(m_cellDropTarget);
    return (keys & Qt::ControlModifier) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

int CGridCtrl::DropOver(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!m_bAllowDragDrop || !m_bEditable || !data || !data->hasText())
        return DROPEFFECT_NONE;
    // Over no cell, the old highlight is removed and the target is forgotten, so a later DropText
    // refuses the drop.
    const CGridCellID cell = CellFromPoint(point, false);
    if (!IsValid(cell)) {
        DropLeave();
        m_cellDropTarget = CGridCellID();
        return DROPEFFECT_NONE;
    }
    if (!IsCellEditable(cell))
        return DROPEFFECT_NONE;
    // The highlight moves only when the cell changes. Moving within one cell repaints nothing.
    if (cell != m_cellDropTarget) {
        if (IsValid(m_cellDropTarget)) {
            SetItemState(m_cellDropTarget.row, m_cellDropTarget.col,
                         GetItemState(m_cellDropTarget.row, m_cellDropTarget.col) & ~GRIDIS_DROPHILITED);
            RedrawCell(m_cellDropTarget);
        }
        m_cellDropTarget = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GRIDIS_DROPHILITED);
        RedrawCell(cell);
    }
    return (keys & Qt::ControlModifier) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Removes the highlight but keeps m_cellDropTarget. DropText relies on this: it calls DropLeave
// and then pastes at that same cell.
void CGridCtrl::DropLeave()
{
    if (!m_bAllowDragDrop || !IsValid(m_cellDropTarget))
        return;
    SetItemState(m_cellDropTarget.row, m_cellDropTarget.col,
                 GetItemState(m_cellDropTarget.row, m_cellDropTarget.col) & ~GRIDIS_DROPHILITED);
    RedrawCell(m_cellDropTarget);
}

// The effect and the point are ignored. The text goes to the target that DropEnter or DropOver
// last stored.
bool CGridCtrl::DropText(const QMimeData* data, int, QPoint)
{
    if (!m_bAllowDragDrop || !IsValid(m_cellDropTarget) || !IsCellEditable(m_cellDropTarget))
        return false;
    m_nMouseMode = GRIDMOUSE_NOTHING;
    DropLeave();
    return PasteTextAt(m_cellDropTarget, data);
}

// Any effect other than copy or move maps to IgnoreAction.
static Qt::DropAction QtDropAction(int effect)
{
    return effect == CGridCtrl::DROPEFFECT_COPY   ? Qt::CopyAction
           : effect == CGridCtrl::DROPEFFECT_MOVE ? Qt::MoveAction
                                                  : Qt::IgnoreAction;
}

void CGridCtrl::dragEnterEvent(QDragEnterEvent* e)
{
    // The effect from m_dropTarget sets the proposed action, which is IgnoreAction when no drop is
    // possible.
    const int effect = m_dropTarget.OnDragEnter(this, e->mimeData(), e->modifiers(), e->position().toPoint());
    // Entering is accepted so that moves arrive; the effect says whether a drop may happen.
    e->setDropAction(QtDropAction(effect));
    e->accept();
}

void CGridCtrl::dragMoveEvent(QDragMoveEvent* e)
{
    const int effect = m_dropTarget.OnDragOver(this, e->mimeData(), e->modifiers(), e->position().toPoint());
    // Ignoring the move event tells Qt that no drop is possible at this position.
    if (effect == DROPEFFECT_NONE) {
        e->ignore();
        return;
    }
    e->setDropAction(QtDropAction(effect));
    e->accept();
}

void CGridCtrl::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropTarget.OnDragLeave(this);
}

void CGridCtrl::dropEvent(QDropEvent* e)
{
    // The effect is taken again from the modifiers held at the moment of the drop, not from the
    // last move. An accepted move tells a dragging grid's BeginOleDrag to clear its source cells.
    const int effect = (e->modifiers() & Qt::ControlModifier) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (m_dropTarget.OnDrop(this, e->mimeData(), effect, e->position().toPoint())) {
        e->setDropAction(QtDropAction(effect));
        e->accept();
    } else {
        e->ignore();
    }
}

// ---- header clicks and extents ----

void CGridCtrl::OnHeaderRowClick(CGridCellID cell)
{
    if (!IsValid(cell))
        return;
    // In list style a header click only sorts, and only when sorting by header click is on.
    // Clicking the sorted column again flips the direction. Clicking another column sorts it
    // ascending, so two clicks on one new column give ascending, then descending.
    if (m_bListStyle) {
        if (!m_bSortByHeaderClick)
            return;
        // The wait cursor is pushed before the sort and popped after it, so both calls stay paired
        // on this path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (cell.col == m_nSortColumn) {
            m_bSortAscending = !m_bSortAscending;
        } else {
            m_bSortAscending = true;
            m_nSortColumn = cell.col;
        }
        SortRowsByText(m_nSortColumn, m_bSortAscending);
        viewport()->update();
        QApplication::restoreOverrideCursor();
        return;
    }
    // A click in the fixed columns selects everything. A click elsewhere selects whole columns,
    // growing the selection up to the clicked cell.
    m_nMouseMode = cell.col < m_nFixedColumnCount ? GRIDMOUSE_SELECT_ALL : GRIDMOUSE_SELECT_COLUMNS;
    ExtendSelectionTo(cell);
}

void CGridCtrl::OnHeaderColumnClick(CGridCellID cell)
{
    if (!IsValid(cell))
        return;
    // A click in the fixed rows selects everything. A click elsewhere selects whole rows up to the
    // clicked cell.
    m_nMouseMode = cell.row < m_nFixedRowCount ? GRIDMOUSE_SELECT_ALL : GRIDMOUSE_SELECT_ROWS;
    ExtendSelectionTo(cell);
}

// The width is the text's advance plus one margin on each side, and the height is the line height
// plus two margins. With an advance of 40 and a margin of 2, the width is 44.
QSize CGridCtrl::MeasureText(const QString& text, bool bBold) const
{
    QFont measured = m_lfFont;
    if (bBold)
        measured.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(measured);
    return QSize(metrics.horizontalAdvance(text) + 2 * m_nTextMargin, metrics.height() + 2 * m_nTextMargin);
}

// Measures with the given device's metrics, so printer sizes differ from screen sizes. Fixed cells
// are measured DemiBold, as they are drawn. The text width gets four margins and the height two.
// With an advance of 50, a margin of 3 and a 16×16 image, the width is 56 + 6 + 17 = 79.
QSize CGridCtrl::GetCellTextSize(int nRow, int nCol, QPaintDevice* pDC) const
{
    QFont measured = GetItemFont(nRow, nCol);
    if (IsCellFixed(nRow, nCol))
        measured.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(measured, pDC);
    const QSize text(metrics.horizontalAdvance(GetItemText(nRow, nCol)) + 4 * m_nTextMargin,
                     metrics.height() + 2 * m_nTextMargin);
    QSize image(0, 0);
    const int index = GetItemImage(nRow, nCol);
    // An image index outside the list adds nothing.
    if (m_pImageList && index >= 0 && index < static_cast<int>(m_pImageList->size()))
        image = (*m_pImageList)[index].size() + QSize(1, 1);
    return QSize(text.width() + image.width(), std::max(text.height(), image.height()));
}

std::unique_ptr<QPixmap> CGridCtrl::MakeDragImage(QPoint* pHotSpot)
{
    // Returns null when the focus cell has no rectangle.
    const CGridCellID cell = GetFocusCell();
    QRect rect;
    if (!GetCellRect(cell, &rect))
        return nullptr;
    // At the origin the rectangle's inclusive edges are its size: the grid
    // lines stay outside the picture, and the hot spot is the corner.
    rect.moveTo(0, 0);
    if (pHotSpot)
        *pHotSpot = rect.bottomRight();
    auto image = std::make_unique<QPixmap>(rect.right(), rect.bottom());
    const QColor back = FromColorref(m_crCellBack);
    image->fill(back);
    {
        QPainter dc(image.get());
        DrawCell(dc, cell.row, cell.col, rect, true);
    }
    // The grid's cell background shows through.
    image->setMask(image->createMaskFromColor(back, Qt::MaskInColor));
    return image;
}

// True only inside the fixed column area, within m_nResizeHitWidth of a row's top or bottom edge.
// Row 0 has no top divider. With a hit width of 3 and a row from y 40 with height 20, y 40 to 43
// and y 57 upward count.
bool CGridCtrl::IsOnRowDivider(QPoint point) const
{
    const CGridCellID cell = CellFromPoint(point);
    QPoint origin;
    if (point.x() >= GetFixedColumnWidth() || !GetCellTopLeft(cell.row, cell.col, &origin))
        return false;
    return (point.y() - origin.y() <= m_nResizeHitWidth && cell.row != 0) ||
           origin.y() + GetRowHeight(cell.row) - point.y() <= m_nResizeHitWidth;
}

// The same test across columns, made only inside the fixed row area. Column 0 has no left divider.
bool CGridCtrl::IsOnColumnDivider(QPoint point) const
{
    const CGridCellID cell = CellFromPoint(point);
    QPoint origin;
    if (point.y() >= GetFixedRowHeight() || !GetCellTopLeft(cell.row, cell.col, &origin))
        return false;
    return (point.x() - origin.x() <= m_nResizeHitWidth && cell.col != 0) ||
           origin.x() + GetColumnWidth(cell.col) - point.x() <= m_nResizeHitWidth;
}

// ---- printing ----

// The local date and time as the C library's "%c" writes them.
static QString LocalDateAndTime()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r writes into this caller's own struct rather than a shared one.
    std::tm local{};
    localtime_r(&now, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return QString::fromLocal8Bit(text);
}

void CGridCtrl::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog is shown without any of its optional settings. Cancelling prints nothing.
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(&printer);
}

bool CGridCtrl::PrintTo(QPrinter* printer)
{
    printer->setDocName(QString::fromUtf8(g_strProductName));
    // The printer is there even when its document does not start: the
    // grid still gets ready for printing and finishes, and no page prints.
    QPainter dc;
    // OnBeginPrinting and OnEndPrinting always run as a pair. The painter is ended only if it
    // began, and the printer is aborted whenever ok is false, including when the document never
    // started.
    const bool started = dc.begin(printer);
    GridPrintInfo info;
    info.pPrinter = printer;
    info.rectDraw = QRect(0, 0, printer->width(), printer->height());
    OnBeginPrinting(dc, &info);
    // From the minimum page up to the maximum; none when they cross.
    const auto preparePage = [&info](int page) {
        info.nCurPage = page;
        return true;
    };
    const auto printPage = [&](int) { OnPrint(dc, &info); };
    // A printer that did not start gives false. Crossed page numbers give true with no pages.
    const bool ok = started && (info.nMaxPage < info.nMinPage ||
                                PrintPageRange(*printer, info.nMinPage, info.nMaxPage, preparePage, printPage));
    OnEndPrinting(dc, &info);
    if (!ok)
        printer->abort();
    if (started)
        dc.end();
    return ok;
}

void CGridCtrl::OnBeginPrinting(QPainter&, GridPrintInfo* pInfo)
{
    // A grid of headers only prints them on one page.
    QPaintDevice* device = pInfo->pPrinter;
    if (!device)
        return;
    // The printer font and the character size set here serve OnPrint, PrintHeader and PrintFooter.
    // OnEndPrinting resets the font.
    m_fontPrinter = QFont(QStringLiteral("Times New Roman"));
    m_fontPrinter.setPixelSize(9);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    const QFontMetrics metrics(m_fontPrinter, device);
    // The character width is the sample's advance divided by 52. It and the height are at least 1,
    // like the paper sizes below, so no later division or scale meets zero.
    m_sizeChar = QSize(std::max(1, metrics.horizontalAdvance(alphabet) / 52), std::max(1, metrics.height()));
    m_sizePaper = QSize(std::max(1, device->width()), std::max(1, device->height()));
    // The logical page is the grid's full width plus four characters of margin on each side. Its
    // height keeps the paper's proportions.
    const int logicalWidth = std::max(1, GetTotalWidth() + 8 * m_sizeChar.width());
    // Rounded to the nearest unit.
    const int64_t scaled = static_cast<int64_t>(logicalWidth) * m_sizePaper.height();
    m_sizeLogicalPage = QSize(logicalWidth, static_cast<int>((scaled + m_sizePaper.width() / 2) / m_sizePaper.width()));
    // Body rows get what remains after the fixed rows and six character heights.
    m_nPageHeight = m_sizeLogicalPage.height() - GetFixedRowHeight() - 6 * m_sizeChar.height();
    int pages = 1;
    int height = 0;
    // Only body rows are counted. A row that would pass the page height starts the next page. With
    // a page height of 100 and rows of 40, 40 and 40, the third row starts page 2, which is why a
    // grid with no body rows still counts one page.
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
        height += GetRowHeight(row);
        if (height > m_nPageHeight) {
            ++pages;
            height = GetRowHeight(row);
        }
    }
    pInfo->nMinPage = 1;
    pInfo->nMaxPage = pages;
    pInfo->nCurPage = 1;
}

// Replays OnBeginPrinting's page count, so the two loops must stay the same. Page 1 starts at the
// first body row. In the 40/40/40 example, page 2 starts at the third body row. A page past the
// last returns m_nRowCount, so OnPrint prints no rows.
int CGridCtrl::PageRowStart(int page) const
{
    int current = 1;
    int height = 0;
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
        height += GetRowHeight(row);
        if (height > m_nPageHeight) {
            ++current;
            height = GetRowHeight(row);
        }
        if (current == page)
            return row;
    }
    return m_nRowCount;
}

// Cell lines of a printed row: bottom and right edges, the first row's top
// and the first column's left.
static void PrintCellLines(QPainter& dc, int gridLines, const QRect& cell, bool firstRow, bool firstCol,
                           bool rowAfterFirst, bool colAfterFirst)
{
    // Each cell draws only its bottom and right edges, plus the top of the first row and the left
    // of the first column, so each shared edge is drawn once. Lines after the first row or column
    // reach back one unit to join the neighbour's line.
    if (gridLines == GRID_LINES_BOTH || gridLines == GRID_LINES_HORZ) {
        dc.drawLine(cell.left() - (colAfterFirst ? 1 : 0), cell.bottom(), cell.right(), cell.bottom());
        if (firstRow)
            dc.drawLine(cell.left(), cell.top(), cell.right(), cell.top());
    }
    if (gridLines == GRID_LINES_BOTH || gridLines == GRID_LINES_VERT) {
        dc.drawLine(cell.right(), cell.top() - (rowAfterFirst ? 1 : 0), cell.right(), cell.bottom());
        if (firstCol)
            dc.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    }
}

void CGridCtrl::OnPrint(QPainter& dc, GridPrintInfo* pInfo)
{
    dc.save();
    dc.setFont(m_fontPrinter);
    // Grid units scaled to the paper's width, with a left margin of four characters.
    dc.setWindow(QRect(QPoint(0, 0), m_sizeLogicalPage));
    dc.setViewport(QRect(QPoint(0, 0), m_sizePaper));
    const int charWidth = m_sizeChar.width();
    const int charHeight = m_sizeChar.height();
    dc.translate(4 * charWidth, 0);

    // The header band is two characters high and as wide as the grid. The translate below leaves a
    // gap of one character between the band and the fixed rows.
    pInfo->rectDraw = QRect(0, 0, m_sizeLogicalPage.width() - 8 * charWidth, 2 * charHeight);
    PrintHeader(dc, pInfo);
    dc.translate(0, 3 * charHeight);
    pInfo->rectDraw.setBottom(GetFixedRowHeight());
    PrintHeaderRows(dc, pInfo);
    dc.translate(0, GetFixedRowHeight());

    // The cells' lines take the pen the page has: black.
    dc.setPen(QPen(Qt::black, 0));
    int top = 0;
    // Rows run from this page's first row until one would end below the page height, the same
    // limit PageRowStart counts with.
    for (int row = PageRowStart(pInfo->nCurPage); row < m_nRowCount; ++row) {
        const int bottom = top + GetRowHeight(row) - 1;
        if (bottom > m_nPageHeight)
            break;
        int left = 0;
        for (int col = 0; col < m_nColumnCount; ++col) {
            const QRect cell(QPoint(left, top), QPoint(left + GetColumnWidth(col) - 1, bottom));
            DrawCell(dc, row, col, cell, false);
            // The pen is set again after each cell is drawn, so the lines are drawn black whatever
            // pen the cell drawing left behind.
            dc.setPen(QPen(Qt::black, 0));
            PrintCellLines(dc, m_nGridLines, cell, row == 0, col == 0, top > 0, col > 0);
            left = cell.right() + 1;
        }
        top = bottom + 1;
    }
    dc.restore();

    // The transforms are rebuilt from scratch, so the footer's place depends only on the page
    // size: it is two characters high at the bottom, inside the same side margins.
    dc.save();
    dc.setFont(m_fontPrinter);
    dc.setWindow(QRect(QPoint(0, 0), m_sizeLogicalPage));
    dc.setViewport(QRect(QPoint(0, 0), m_sizePaper));
    dc.translate(4 * charWidth, m_sizeLogicalPage.height() - 2 * charHeight);
    pInfo->rectDraw = QRect(0, 0, m_sizeLogicalPage.width() - 8 * charWidth, 2 * charHeight);
    PrintFooter(dc, pInfo);
    dc.restore();
}

void CGridCtrl::OnEndPrinting(QPainter&, GridPrintInfo*)
{
    m_fontPrinter = QFont();
}

void CGridCtrl::PrintHeaderRows(QPainter& dc, GridPrintInfo*)
{
    int top = 0;
    for (int row = 0; row < m_nFixedRowCount; ++row) {
        const int bottom = top + GetRowHeight(row) - 1;
        int left = 0;
        for (int col = 0; col < m_nColumnCount; ++col) {
            const QRect cell(QPoint(left, top), QPoint(left + GetColumnWidth(col) - 1, bottom));
            DrawFixedCell(dc, row, col, cell, false);
            dc.setPen(QPen(Qt::black, 0));
            PrintCellLines(dc, m_nGridLines, cell, row == 0, col == 0, row > 0, col > 0);
            left = cell.right() + 1;
        }
        top = bottom + 1;
    }
}

void CGridCtrl::PrintHeader(QPainter& dc, GridPrintInfo* pInfo)
{
    // The product name is drawn right-aligned. The centre shows the nearest ancestor's non-empty
    // window title, or the product name when no ancestor has one. A line then closes the band, and
    // the plain printer font is restored.
    QFont bold = m_fontPrinter;
    bold.setWeight(QFont::Bold);
    dc.setFont(bold);
    const QRect rect = pInfo->rectDraw;
    const QString title = QString::fromUtf8(g_strProductName);
    dc.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, title);
    QString caption;
    for (QWidget* w = parentWidget(); w && caption.isEmpty(); w = w->parentWidget())
        caption = w->windowTitle();
    dc.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, caption.isEmpty() ? title : caption);
    dc.setPen(QPen(Qt::black, 0));
    dc.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    dc.setFont(m_fontPrinter);
}

void CGridCtrl::PrintFooter(QPainter& dc, GridPrintInfo* pInfo)
{
    QRect rect = pInfo->rectDraw;
    dc.setPen(QPen(Qt::black, 0));
    dc.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    QFont bold = m_fontPrinter;
    bold.setWeight(QFont::Bold);
    dc.setFont(bold);
    // The text is moved down half a character to clear the line above. Because TextDontClip is
    // set, it may run past the rectangle.
    rect.translate(0, m_sizeChar.height() / 2);
    dc.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                QStringLiteral("Page %1 of %2").arg(pInfo->nCurPage).arg(pInfo->nMaxPage));
    dc.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, LocalDateAndTime());
    dc.setFont(m_fontPrinter);
}

// ---- comma-separated text ----

// A field quoted when it holds a separator, a quote or a line break.
static QString CsvField(const QString& text)
{
    // Plain fields are written as they are. A field such as He said "hi" becomes "He said ""hi"""
    // with its quotes doubled, and a,b becomes "a,b".
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QString quoted = text;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

// The records of a file: fields split at commas, records at line breaks ("\n"
// or "\r\n"; a lone "\r" is text). A quote is special only where a field
// begins: it opens a quoted text that may hold commas, line breaks and
// doubled quotes, as the export writes them; anywhere else it is text, as in
// 12" Sub. Lines are taken whole, however long.
static std::vector<QStringList> CsvRecords(const QString& text)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool fieldBegins = true;
    bool quoted = false;
    bool recordBegun = false;
    const auto endField = [&] {
        fields << field;
        field.clear();
        fieldBegins = true;
    };
    // Every character marks the record as begun, so a break at the end of the text adds no empty
    // record. For example, a,"b,c" then \r\n then d gives two records: a and b,c, then d.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        recordBegun = true;
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (next == '"') {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '"' && fieldBegins) {
            quoted = true;
            fieldBegins = false;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || (c == '\r' && next == '\n')) {
            if (c == '\r')
                ++i;
            endField();
            records.push_back(fields);
            fields.clear();
            recordBegun = false;
        } else {
            field += c;
            fieldBegins = false;
        }
    }
    if (recordBegun) {
        endField();
        records.push_back(fields);
    }
    return records;
}

// A file that cannot be opened says why, naming it.
static void ShowOpenError(const QString& fileName, const QString& reason)
{
    ShowPrompt(QStringLiteral("%1: %2").arg(fileName, reason).toStdString(), MB_OK, 0);
}

// Why a file to load was not opened (an errno value or kNotARegularFile).
static void ShowLoadOpenError(const QString& fileName, int openError)
{
    // A missing file is reported as not found, whatever the error number says.
    if (!QFileInfo::exists(fileName))
        ShowPrompt(QStringLiteral("%1 was not found.").arg(fileName).toStdString(), MB_OK, 0);
    else
        ShowOpenError(fileName, openError == kNotARegularFile ? QStringLiteral("Not a regular file")
                                                              : QString::fromLocal8Bit(std::strerror(openError)));
}

bool CGridCtrl::SaveToCsv(const QString& fileName)
{
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowOpenError(fileName, file.errorString());
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (int row = 0; row < m_nRowCount; ++row) {
        QStringList fields;
        for (int col = 0; col < m_nColumnCount; ++col)
            fields << CsvField(GetItemText(row, col));
        out << fields.join(',') << '\n';
    }
    out.flush();
    // On a write error, false is returned without a prompt and without committing, and QSaveFile
    // discards the unfinished copy.
    if (out.status() != QTextStream::Ok)
        return false;
    return file.commit();
}

bool CGridCtrl::LoadFromCsv(const QString& fileName)
{
    int openError = 0;
    // No size limit is given to the read.
    const std::optional<std::vector<uint8_t>> bytes =
        ReadRegularFile(QFile::encodeName(fileName).toStdString(), std::numeric_limits<std::size_t>::max(), &openError);
    if (!bytes) {
        // A read that fails with no error number gives false without a prompt.
        if (openError != 0)
            ShowLoadOpenError(fileName, openError);
        return false;
    }
    // The whole file is read and split before the grid changes.
    // An empty file empties the grid.
    const std::vector<QStringList> records =
        CsvRecords(QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())));

    DeleteAllItems();
    // The first record supplies the column headings, one column per field.
    if (!records.empty())
        for (const QString& heading : records.front())
            InsertColumn(heading, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Each later record becomes a new row whose first field is passed to InsertRow. Fields past
    // the grid's column count are dropped, so with headings Name,Qty the record Bolt,4,x gives
    // Bolt and 4. A short record leaves the remaining cells as InsertRow created them.
    for (size_t r = 1; r < records.size(); ++r) {
        const QStringList& fields = records[r];
        const int row = InsertRow(fields.value(0));
        for (int col = 1; col < fields.size() && col < m_nColumnCount; ++col)
            SetItemText(row, col, fields[col]);
    }
    // Columns are fitted only after every row is in place.
    FitColumnWidths();
    return true;
}
