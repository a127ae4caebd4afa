// Cells, items, rows and columns, notifications, the popup menu and fonts.
#include "GridCtrl.h"

#include "Drawing.h"
#include "FontNotice.h"
#include "Language.h"
#include "MouseButtons.h"
#include "TextCodec.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

namespace {

// One entry of the machine-preset popup menu: the command id kept in its action's data and the two
// texts Tr chooses between.
struct PresetMenuItem {
    int id;
    const char* chinese;
    const char* english;
};

// The delete item's text is set each time the menu opens.
constexpr PresetMenuItem kPresetMenu[] = {
    {ID_GRID_LOAD_MACHINE_PRESET, "加载 机器预置场景(&E)", "Load Machine Preset(&E)"},
    {ID_GRID_SAVE_MACHINE_PRESET, "另存为 机器预置场景(&I)", "Save As Machine Preset(&I)"},
    {ID_GRID_DELETE_MACHINE_PRESET, "", ""},
};

// Edit limit in bytes for any column SetColumnEditLimit never set.
constexpr int kDefaultEditLimit = 8;

// The class is known by its name from the start, so that a grid can be made
// from the name alone: QMetaType::fromName("CGridCtrl*").metaObject()->
// newInstance() gives one without rows and columns.
[[maybe_unused]] const int kGridTypeRegistered = qRegisterMetaType<CGridCtrl*>();

}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols, QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // No focus from a click as such: the press handler takes it only for a
    // press on a cell, so a press on the header row leaves an edit running.
    setFocusPolicy(Qt::TabFocus);
    SetMouseKind(this, MouseKind::HandlesDoubleClick);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The wheel step is read once here and again on each settings change.
    m_nWheelLines = GetWheelScrollLines();
    // Each scroll bar's actions reach OnScrollBarAction along with which bar they came from.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollBarAction(SB_HORZ, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollBarAction(SB_VERT, action); });
    // The grid sees the scroll bars' own events through its event filter.
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);

    m_crSysWindowText = GridColorref(SysColour(QPalette::WindowText));
    m_crSysWindow = GridColorref(SysColour(QPalette::Base));
    m_crSysBtnFace = GridColorref(SysColour(QPalette::Button));
    m_crSysBtnShadow = GridColorref(SysColour(QPalette::Dark));

    // Every cell made copies the grid font: the system's.
    m_lfFont = SystemFont();

    // The font is set before the counts because every cell these calls make copies m_lfFont;
    // SetFixedRowCount and SetFixedColumnCount grow the grid themselves when asked for more fixed
    // rows or columns than it has.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);

    // The grid's colours start as the system colours just read; OnSysColorChange lets a colour
    // follow the system only while it still equals the system value recorded here.
    m_crCellText = m_crSysWindowText;
    m_crCellBack = m_crSysWindow;
    m_crGridBack = m_crSysBtnShadow;
    m_crFixedText = m_crSysWindowText;
    m_crFixedBack = m_crSysBtnFace;
    m_mapSelected.clear();
    m_mapPrevSelected.clear();

    BuildPresetMenu();
    m_dropTarget.Register(this);
    // The tip object always exists, but its window is made only when title tips are on.
    m_titleTip = std::make_unique<CTitleTip>();
    if (m_bTitleTipsEnabled)
        m_titleTip->Create(this);

    // As the window is attached: the system font, whatever font the window
    // would inherit, gives the margin and the defaults of later rows and
    // columns (the ones made above keep their first sizes), and the editors
    // take it.
    SetWindowFont(this, m_lfFont, false);
}

CGridCtrl::~CGridCtrl()
{
    // The owner may be part-way through its own destruction.
    m_bClosing = true;
    // The menu goes first; m_bClosing, set above, makes NotifyOwner send nothing while
    // DeleteAllItems tears the cells down.
    m_menuPreset.reset();
    DeleteAllItems();
    m_dropTarget.Revoke();
}

bool CGridCtrl::Create(const QRect& rect, QWidget* pParentWnd, int nID, UINT dwStyle)
{
    // Without a parent it returns false and changes nothing; otherwise WS_TABSTOP gives tab focus,
    // WS_DISABLED disables it and WS_VISIBLE shows it.
    if (!pParentWnd)
        return false;
    setParent(pParentWnd);   // hidden until the style shows it
    setGeometry(rect);
    SetCtrlId(this, nID);
    // Bordered, it has the frame of the grid the machine-preset dialog places.
    setFrameStyle((dwStyle & WS_BORDER) ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
    setEnabled(!(dwStyle & WS_DISABLED));
    setVisible((dwStyle & WS_VISIBLE) != 0);
    // Every existing row and column is reset to the default size in force now, replacing the sizes
    // the constructor gave, and the scroll ranges are then computed from them.
    std::fill(m_aRowHeight.begin(), m_aRowHeight.end(), m_nDefaultRowHeight);
    std::fill(m_aColumnWidth.begin(), m_aColumnWidth.end(), m_nDefaultColumnWidth);
    UpdateScrollBars();
    return true;
}

void CGridCtrl::BuildPresetMenu()
{
    // Its language is the one in force when the grid is built.
    m_menuPreset = std::make_unique<QMenu>();
    // Each action carries its command id in its data, so a chosen action maps back to the command
    // without reading its text.
    for (const PresetMenuItem& item : kPresetMenu) {
        QAction* action = m_menuPreset->addAction(QString::fromUtf8(Tr(item.chinese, item.english)));
        action->setData(item.id);
    }
}

int CGridCtrl::GetWheelScrollLines()
{
    // The desktop's setting; 3 when it has none.
    return QApplication::wheelScrollLines();
}

QColor CGridCtrl::SysColour(QPalette::ColorRole role) const
{
    // The application palette's active colour group, not the widget's own palette.
    return QApplication::palette().color(QPalette::Active, role);
}

uint64_t CGridCtrl::CellKey(int nRow, int nCol)
{
    // Packs a position into one map key, column in the high 32 bits and row in the low: row 2,
    // column 3 gives (3 << 32) | 2. Each int goes through uint32_t first so a negative row cannot
    // sign-extend over the column bits.
    return (static_cast<uint64_t>(static_cast<uint32_t>(nCol)) << 32) | static_cast<uint32_t>(nRow);
}

// ---- rows, columns and sizes ----

bool CGridCtrl::SetRowCount(int nRows)
{
    if (nRows < 0)
        return false;
    // The same count returns true without any redraw.
    if (nRows == m_nRowCount)
        return true;
    // The fixed rows shrink with the grid, and a focus on a row about to go is dropped first.
    if (nRows < m_nFixedRowCount)
        m_nFixedRowCount = nRows;
    if (m_cellFocus.row >= nRows)
        SetFocusCell(-1, -1);

    // Cells of the removed rows are destroyed while m_nRowCount still covers them, since GetCell
    // rejects rows at or past the count; this also drops their selection entries.
    for (int row = nRows; row < m_nRowCount; ++row)
        for (int col = 0; col < m_nColumnCount; ++col)
            if (CGridCell* cell = GetCell(row, col))
                DestroyCell(cell, row, col);
    const int oldCount = m_nRowCount;
    m_nRowCount = nRows;
    m_aRows.resize(nRows);
    m_aRowHeight.resize(nRows, m_nDefaultRowHeight);
    // New rows get one cell per column; CreateCell copies the format of the cell above, so growing
    // from 2 to 4 rows gives row 2 the format of row 1 and row 3 that of the new row 2.
    for (int row = oldCount; row < nRows; ++row) {
        m_aRowHeight[row] = m_nDefaultRowHeight;
        m_aRows[row].resize(m_nColumnCount);
        for (int col = 0; col < m_nColumnCount; ++col)
            m_aRows[row][col] = CreateCell(row, col);
    }
    // Scroll ranges and drawing are refreshed only while redraw is on.
    if (m_bRedraw) {
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

bool CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols < 0)
        return false;
    if (nCols == m_nColumnCount)
        return true;
    if (nCols < m_nFixedColumnCount)
        m_nFixedColumnCount = nCols;
    if (m_cellFocus.col >= nCols)
        SetFocusCell(-1, -1);

    // Cells of the dropped columns are destroyed while m_nColumnCount still includes them, so
    // GetCell finds them and their selection entries go.
    for (int row = 0; row < m_nRowCount; ++row)
        for (int col = nCols; col < m_nColumnCount; ++col)
            if (CGridCell* cell = GetCell(row, col))
                DestroyCell(cell, row, col);
    const int oldCount = m_nColumnCount;
    m_nColumnCount = nCols;
    for (auto& cells : m_aRows)
        cells.resize(nCols);
    m_aColumnWidth.resize(nCols, m_nDefaultColumnWidth);
    // New columns are filled from the top; row 0 gets format 0 and each lower row copies the
    // format of the cell just made above it.
    for (int col = oldCount; col < nCols; ++col) {
        m_aColumnWidth[col] = m_nDefaultColumnWidth;
        for (int row = 0; row < m_nRowCount; ++row)
            m_aRows[row][col] = CreateCell(row, col);
    }
    if (m_bRedraw) {
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

bool CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return false;
    // Asking for more fixed rows than the grid has first grows the grid to that many rows; if that
    // fails nothing changes.
    if (nFixedRows > m_nRowCount && !SetRowCount(nFixedRows))
        return false;
    // A focus inside the new fixed area is dropped, so the focus cell stays among the body rows.
    if (m_cellFocus.row < nFixedRows)
        SetFocusCell(-1, -1);
    m_nFixedRowCount = nFixedRows;
    if (m_bRedraw) {
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols < 0)
        return false;
    // Same rules as SetFixedRowCount, for columns.
    if (nFixedCols > m_nColumnCount && !SetColumnCount(nFixedCols))
        return false;
    if (m_cellFocus.col < nFixedCols)
        SetFocusCell(-1, -1);
    m_nFixedColumnCount = nFixedCols;
    if (m_bRedraw) {
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

int CGridCtrl::GetRowHeight(int nRow) const
{
    // -1 marks a row outside the grid.
    return nRow >= 0 && nRow < m_nRowCount ? m_aRowHeight[nRow] : -1;
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < m_nColumnCount ? m_aColumnWidth[nCol] : -1;
}

bool CGridCtrl::SetRowHeight(int nRow, int height)
{
    if (nRow < 0 || nRow >= m_nRowCount || height < 0)
        return false;
    // Only the stored height changes here, with no scroll bar update or repaint.
    m_aRowHeight[nRow] = height;
    return true;
}

bool CGridCtrl::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nColumnCount || width < 0)
        return false;
    m_aColumnWidth[nCol] = width;
    return true;
}

int CGridCtrl::GetFixedRowHeight() const
{
    // Sum of the first m_nFixedRowCount heights: the pixel height of the fixed rows at the top.
    int height = 0;
    for (int row = 0; row < m_nFixedRowCount; ++row)
        height += m_aRowHeight[row];
    return height;
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nFixedColumnCount; ++col)
        width += m_aColumnWidth[col];
    return width;
}

int CGridCtrl::GetTotalHeight() const
{
    // Fixed rows are included.
    int height = 0;
    for (int h : m_aRowHeight)
        height += h;
    return height;
}

int CGridCtrl::GetTotalWidth() const
{
    int width = 0;
    for (int w : m_aColumnWidth)
        width += w;
    return width;
}

bool CGridCtrl::IsValid(int nRow, int nCol) const
{
    return nRow >= 0 && nRow < m_nRowCount && nCol >= 0 && nCol < m_nColumnCount;
}

bool CGridCtrl::FitColumnWidth(int nCol)
{
    if (nCol < 0 || nCol >= m_nColumnCount)
        return false;
    // The width becomes the widest text of any cell in the column, fixed rows included, measured
    // on the viewport; with no rows it becomes 0.
    int width = 0;
    for (int row = 0; row < m_nRowCount; ++row)
        width = std::max(width, GetCellTextSize(row, nCol, viewport()).width());
    m_aColumnWidth[nCol] = width;
    // Scroll ranges are updated even with redraw off.
    UpdateScrollBars();
    return true;
}

bool CGridCtrl::FitRowHeight(int nRow)
{
    if (nRow < 0 || nRow >= m_nRowCount)
        return false;
    int height = 0;
    for (int col = 0; col < m_nColumnCount; ++col)
        height = std::max(height, GetCellTextSize(nRow, col, viewport()).height());
    m_aRowHeight[nRow] = height;
    UpdateScrollBars();
    return true;
}

void CGridCtrl::FitColumnWidths()
{
    // Each column is measured on its own and each call updates the scroll bars.
    for (int col = 0; col < m_nColumnCount; ++col)
        FitColumnWidth(col);
}

void CGridCtrl::FitRowHeights()
{
    for (int row = 0; row < m_nRowCount; ++row)
        FitRowHeight(row);
}

void CGridCtrl::FitAllSizes()
{
    // One pass over all cells serves both: each cell's size can raise its column's width and its
    // row's height, which start at 0.
    std::fill(m_aColumnWidth.begin(), m_aColumnWidth.end(), 0);
    std::fill(m_aRowHeight.begin(), m_aRowHeight.end(), 0);
    for (int row = 0; row < m_nRowCount; ++row)
        for (int col = 0; col < m_nColumnCount; ++col) {
            const QSize size = GetCellTextSize(row, col, viewport());
            m_aColumnWidth[col] = std::max(m_aColumnWidth[col], size.width());
            m_aRowHeight[row] = std::max(m_aRowHeight[row], size.height());
        }
    if (m_bRedraw) {
        UpdateScrollBars();
        viewport()->update();
    }
}

// Spreads the difference to the client size over the sizes, the remainder
// one pixel each from the first on.
static void Stretch(std::vector<int>& sizes, int clientSize)
{
    // An empty list is left as is, which also keeps the division below from dividing by zero.
    if (sizes.empty())
        return;
    int total = 0;
    for (int s : sizes)
        total += s;
    const int difference = clientSize - total;
    const int count = static_cast<int>(sizes.size());
    // Division truncates toward zero and the remainder goes one pixel each to the first entries:
    // sizes 10, 10, 10 in 35 pixels give difference 5, each 1, rest 2, so 12, 12, 11; in 25 pixels
    // difference -5 gives each -1, rest 2, so 8, 8, 9.
    const int each = difference / count;
    const int rest = std::abs(difference) % count;
    for (int i = 0; i < count; ++i)
        sizes[i] += each + (i < rest ? (difference < 0 ? -1 : 1) : 0);
}

void CGridCtrl::StretchColumns()
{
    Stretch(m_aColumnWidth, viewport()->width());
    if (m_bRedraw)
        viewport()->update();
}

void CGridCtrl::StretchRows()
{
    Stretch(m_aRowHeight, viewport()->height());
    if (m_bRedraw)
        viewport()->update();
}

void CGridCtrl::StretchAll()
{
    StretchColumns();
    StretchRows();
    // Columns are stretched again after the rows, to the viewport width as it stands once the rows
    // have changed.
    StretchColumns();
}

// ---- cells and items ----

CGridCell* CGridCtrl::GetCell(int nRow, int nCol) const
{
    // Null for a position outside the grid; a slot inside can also be null after SetCell is given
    // a null cell.
    if (!IsValid(nRow, nCol))
        return nullptr;
    return m_aRows[nRow][nCol].get();
}

bool CGridCtrl::SetCell(int nRow, int nCol, std::unique_ptr<CGridCell> cell)
{
    if (!IsValid(nRow, nCol))
        return false;
    // The old cell is destroyed while still in its slot, so its selection entry goes before the
    // new cell replaces it.
    if (CGridCell* old = GetCell(nRow, nCol))
        DestroyCell(old, nRow, nCol);
    m_aRows[nRow][nCol] = std::move(cell);
    // The new cell's own selected bit enters the map like any state change.
    if (CGridCell* now = GetCell(nRow, nCol)) {
        // SetItemState adds the key only when the selected bit goes from clear to set, so the
        // state is zeroed first and then set again.
        const UINT state = now->state;
        now->state = 0;
        SetItemState(nRow, nCol, state);
    }
    return true;
}

std::unique_ptr<CGridCell> CGridCtrl::CreateCell(int nRow, int nCol)
{
    auto cell = std::make_unique<CGridCell>();
    // Below the first row a new cell takes the format of the cell above it; every new cell copies
    // the grid font.
    if (nRow > 0 && nCol >= 0 && nCol < m_nColumnCount)
        cell->nFormat = GetItemFormat(nRow - 1, nCol);
    cell->lfFont = m_lfFont;
    return cell;
}

void CGridCtrl::DestroyCell(CGridCell* cell, int nRow, int nCol)
{
    // A cell still in its slot goes through SetItemState so the selection map drops it; otherwise
    // only its state is cleared.
    if (GetCell(nRow, nCol) == cell)
        SetItemState(nRow, nCol, 0);
    else
        cell->state = 0;
    // The cell object itself is freed by whichever unique_ptr owns it, not here.
    cell->szText.clear();
}

bool CGridCtrl::SetItem(const GRIDITEM* pItem)
{
    if (!pItem)
        return false;
    // Each GRIDIF bit in the mask copies one field; a missing cell gives false even with an empty
    // mask.
    CGridCell* cell = GetCell(pItem->row, pItem->col);
    if (!cell)
        return false;
    if (pItem->mask & GRIDIF_TEXT)
        cell->szText = pItem->szText;
    if (pItem->mask & GRIDIF_PARAM)
        cell->lParam = pItem->lParam;
    if (pItem->mask & GRIDIF_IMAGE)
        cell->iImage = pItem->iImage;
    // Through SetItemState, so the selection map stays in step.
    if (pItem->mask & GRIDIF_STATE)
        SetItemState(pItem->row, pItem->col, pItem->state);
    if (pItem->mask & GRIDIF_FORMAT)
        cell->nFormat = pItem->nFormat;
    if (pItem->mask & GRIDIF_BKCLR)
        cell->crBkClr = pItem->crBkClr;
    if (pItem->mask & GRIDIF_FGCLR)
        cell->crFgClr = pItem->crFgClr;
    if (pItem->mask & GRIDIF_FONT)
        cell->lfFont = pItem->lfFont;
    return true;
}

bool CGridCtrl::GetItem(GRIDITEM* pItem) const
{
    if (!pItem)
        return false;
    const CGridCell* cell = GetCell(pItem->row, pItem->col);
    if (!cell)
        return false;
    if (pItem->mask & GRIDIF_TEXT)
        pItem->szText = GetItemText(pItem->row, pItem->col);
    if (pItem->mask & GRIDIF_IMAGE)
        pItem->iImage = cell->iImage;
    if (pItem->mask & GRIDIF_PARAM)
        pItem->lParam = cell->lParam;
    if (pItem->mask & GRIDIF_STATE)
        pItem->state = cell->state;
    if (pItem->mask & GRIDIF_FORMAT)
        pItem->nFormat = cell->nFormat;
    if (pItem->mask & GRIDIF_BKCLR)
        pItem->crBkClr = cell->crBkClr;
    if (pItem->mask & GRIDIF_FGCLR)
        pItem->crFgClr = cell->crFgClr;
    if (pItem->mask & GRIDIF_FONT)
        pItem->lfFont = cell->lfFont;
    return true;
}

bool CGridCtrl::SetItemText(int nRow, int nCol, const QString& text)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    // The second text is overwritten too, while SetItemSecondText changes it alone; this setter
    // repaints the viewport, the other setters here do not.
    cell->szText = text;
    cell->szSecondText = text;
    viewport()->update();
    return true;
}

QString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    // A missing cell gives an empty string.
    return cell ? cell->szText : QString();
}

bool CGridCtrl::SetItemSecondText(int nRow, int nCol, const QString& text)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->szSecondText = text;
    return true;
}

QString CGridCtrl::GetItemSecondText(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->szSecondText : QString();
}

bool CGridCtrl::SetItemState(int nRow, int nCol, UINT state)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    const uint64_t key = CellKey(nRow, nCol);
    // The map follows only changes of the selected bit: setting it on an unselected cell adds the
    // key, clearing it on a selected one erases the key, and any other change leaves the map
    // alone.
    if ((cell->state & GRIDIS_SELECTED) && !(state & GRIDIS_SELECTED))
        m_mapSelected.erase(key);
    else if (!(cell->state & GRIDIS_SELECTED) && (state & GRIDIS_SELECTED))
        m_mapSelected[key] = CGridCellID(nRow, nCol);
    cell->state = state;
    return true;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->state : 0;
}

bool CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->nFormat = nFormat;
    return true;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->nFormat : 0;
}

bool CGridCtrl::SetItemData(int nRow, int nCol, intptr_t lParam)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->lParam = lParam;
    return true;
}

intptr_t CGridCtrl::GetItemData(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->lParam : 0;
}

bool CGridCtrl::SetItemImage(int nRow, int nCol, int iImage)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->iImage = iImage;
    return true;
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->iImage : -1;
}

bool CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->crBkClr = cr;
    return true;
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    // A missing cell gives 0 here, not the CLR_DEFAULT a new cell holds.
    return cell ? cell->crBkClr : 0;
}

bool CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->crFgClr = cr;
    return true;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->crFgClr : 0;
}

bool CGridCtrl::SetItemFont(int nRow, int nCol, const QFont& lf)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->lfFont = lf;
    return true;
}

QFont CGridCtrl::GetItemFont(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    // A missing cell gives the grid font.
    return cell ? cell->lfFont : m_lfFont;
}

void CGridCtrl::SetModified(bool bModified, int nRow, int nCol)
{
    // Only a cell with row and column both above 0 is marked alone, and marking one also sets the
    // grid flag; any other position sets or clears the grid-wide flag instead.
    if (nRow > 0 && nCol > 0) {
        if (bModified) {
            SetItemState(nRow, nCol, GetItemState(nRow, nCol) | GRIDIS_MODIFIED);
            m_bModified = true;
        } else {
            SetItemState(nRow, nCol, GetItemState(nRow, nCol) & ~GRIDIS_MODIFIED);
        }
    } else {
        m_bModified = bModified;
    }
    // Whenever the grid flag is false at this point, every cell's modified bit is cleared as well.
    if (!m_bModified)
        for (int row = 0; row < m_nRowCount; ++row)
            for (int col = 0; col < m_nColumnCount; ++col)
                SetItemState(row, col, GetItemState(row, col) & ~GRIDIS_MODIFIED);
}

bool CGridCtrl::IsModified(int nRow, int nCol) const
{
    // Row 0, column 0 or any negative index asks for the grid-wide flag.
    if (nRow <= 0 || nCol <= 0)
        return m_bModified;
    return (GetItemState(nRow, nCol) & GRIDIS_MODIFIED) != 0;
}

void CGridCtrl::SetEditable(bool bEditable)
{
    m_bEditable = bEditable;
    SetFocusCell(GetFocusCell());
}

bool CGridCtrl::IsCellEditable(int nRow, int nCol) const
{
    // A missing cell has state 0, so it counts as editable whenever the grid is.
    return m_bEditable && !(GetItemState(nRow, nCol) & GRIDIS_READONLY);
}

void CGridCtrl::SetColumnEditLimit(int nCol, int nBytes)
{
    // Any column index is stored, including ones the grid does not have.
    m_mapEditLimit[nCol] = nBytes;
}

int CGridCtrl::GetColumnEditLimit(int nCol) const
{
    const auto found = m_mapEditLimit.find(nCol);
    return found == m_mapEditLimit.end() ? kDefaultEditLimit : found->second;
}

// ---- insertion, deletion, sorting, search ----

int CGridCtrl::InsertColumn(const QString& heading, UINT nFormat, int nColumn)
{
    // A negative column appends; otherwise it must name an existing column, before which the new
    // one goes, or -1 is returned.
    if (nColumn >= 0 && nColumn >= m_nColumnCount)
        return -1;
    // The selection is reset before the cells move, since its entries are keyed by position.
    ResetSelectedRange();
    // A grid with no rows gets one, to hold the heading.
    if (m_nRowCount < 1)
        SetRowCount(1);
    const int index = nColumn < 0 ? m_nColumnCount : nColumn;
    m_aColumnWidth.insert(m_aColumnWidth.begin() + index, 0);
    // The count is raised before the cells are made so CreateCell's column check passes for the
    // new index; rows go top down so each copies the format of the new cell above.
    ++m_nColumnCount;
    for (int row = 0; row < m_nRowCount; ++row)
        m_aRows[row].insert(m_aRows[row].begin() + index, CreateCell(row, index));
    // The heading goes in row 0, the given format then overrides what CreateCell copied on every
    // row, and the width is the heading's measured width.
    SetItemText(0, index, heading);
    for (int row = 0; row < m_nRowCount; ++row)
        SetItemFormat(row, index, nFormat);
    m_aColumnWidth[index] = MeasureText(heading, true).width();
    // A focus right of the new column moves right by one.
    if (m_cellFocus.col >= 0 && m_cellFocus.col > index)
        ++m_cellFocus.col;
    UpdateScrollBars();
    return index;
}

int CGridCtrl::InsertRow(const QString& heading, int nRow)
{
    // Same index rules as InsertColumn, for rows.
    if (nRow >= 0 && nRow >= m_nRowCount)
        return -1;
    ResetSelectedRange();
    if (m_nColumnCount < 1)
        SetColumnCount(1);
    const int index = nRow < 0 ? m_nRowCount : nRow;
    m_aRowHeight.insert(m_aRowHeight.begin() + index, 0);
    m_aRows.insert(m_aRows.begin() + index, std::vector<std::unique_ptr<CGridCell>>(m_nColumnCount));
    ++m_nRowCount;
    // Each new cell copies the format of the cell in the row above, which after the insert is the
    // row at index - 1.
    for (int col = 0; col < m_nColumnCount; ++col)
        m_aRows[index][col] = CreateCell(index, col);
    SetItemText(index, 0, heading);
    m_aRowHeight[index] = MeasureText(heading, true).height();
    if (m_cellFocus.row >= 0 && m_cellFocus.row > index)
        ++m_cellFocus.row;
    UpdateScrollBars();
    return index;
}

bool CGridCtrl::DeleteColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nColumnCount)
        return false;
    ResetSelectedRange();
    for (int row = 0; row < m_nRowCount; ++row) {
        // Each cell is destroyed in its slot before it is erased from its row.
        if (CGridCell* cell = GetCell(row, nColumn))
            DestroyCell(cell, row, nColumn);
        m_aRows[row].erase(m_aRows[row].begin() + nColumn);
    }
    m_aColumnWidth.erase(m_aColumnWidth.begin() + nColumn);
    --m_nColumnCount;
    // Deleting a fixed column leaves one fewer fixed column.
    if (nColumn < m_nFixedColumnCount)
        --m_nFixedColumnCount;
    // A focus on the deleted column is dropped; one right of it shifts left.
    if (m_cellFocus.col == nColumn)
        m_cellFocus = CGridCellID();
    else if (m_cellFocus.col > nColumn)
        --m_cellFocus.col;
    UpdateScrollBars();
    return true;
}

bool CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRowCount)
        return false;
    ResetSelectedRange();
    for (int col = 0; col < m_nColumnCount; ++col)
        if (CGridCell* cell = GetCell(nRow, col))
            DestroyCell(cell, nRow, col);
    m_aRows.erase(m_aRows.begin() + nRow);
    m_aRowHeight.erase(m_aRowHeight.begin() + nRow);
    --m_nRowCount;
    if (nRow < m_nFixedRowCount)
        --m_nFixedRowCount;
    if (m_cellFocus.row == nRow)
        m_cellFocus = CGridCellID();
    else if (m_cellFocus.row > nRow)
        --m_cellFocus.row;
    UpdateScrollBars();
    return true;
}

bool CGridCtrl::DeleteBodyRows()
{
    // Rows go from the bottom up so those still to delete keep their indices; fixed rows stay, and
    // each DeleteRow resets the selection and updates the scroll bars.
    for (int row = m_nRowCount - 1; row >= m_nFixedRowCount; --row)
        DeleteRow(row);
    return true;
}

bool CGridCtrl::DeleteAllItems()
{
    ResetSelectedRange();
    m_aColumnWidth.clear();
    m_aRowHeight.clear();
    // Cells are destroyed while the counts still cover them, so GetCell finds each one.
    for (int row = 0; row < m_nRowCount; ++row)
        for (int col = 0; col < m_nColumnCount; ++col)
            if (CGridCell* cell = GetCell(row, col))
                DestroyCell(cell, row, col);
    m_aRows.clear();
    m_mapSelected.clear();
    m_cellFocus = CGridCellID();
    m_nRowCount = m_nFixedRowCount = m_nColumnCount = m_nFixedColumnCount = 0;
    UpdateScrollBars();
    return true;
}

void CGridCtrl::SwapRows(int a, int b)
{
    // Every cell of the two rows and their heights move together.
    std::swap(m_aRows[a], m_aRows[b]);
    std::swap(m_aRowHeight[a], m_aRowHeight[b]);
}

void CGridCtrl::SortRows(bool bAscending, int low, int high,
                         const std::function<int(int rowA, int rowB)>& compare)
{
    // Quicksort on row positions: compare gets two current positions and returns below, at or
    // above zero, and descending order reverses the tests.
    if (high <= low)
        return;
    // The pivot's row moves when it is swapped, so its index follows it; no
    // cell is read here, since the column may be one the grid lacks.
    int pivot = (low + high) / 2;
    int lo = low;
    int hi = high;
    while (lo <= hi) {
        if (bAscending) {
            while (lo < high && compare(lo, pivot) < 0)
                ++lo;
            while (hi > low && compare(hi, pivot) > 0)
                --hi;
        } else {
            while (lo < high && compare(lo, pivot) > 0)
                ++lo;
            while (hi > low && compare(hi, pivot) < 0)
                --hi;
        }
        if (lo <= hi) {
            // Equal keys never swap, so a column without texts keeps the order.
            if (compare(lo, hi) != 0) {
                SwapRows(lo, hi);
                // After a swap the pivot index follows its row: a pivot at lo moves to hi and one
                // at hi to lo, so later comparisons use the same row.
                pivot = pivot == lo ? hi : pivot == hi ? lo : pivot;
            }
            ++lo;
            --hi;
        }
    }
    // The parts left of hi and right of lo are then sorted on their own; a part of one row stops
    // at the first check.
    if (low < hi)
        SortRows(bAscending, low, hi, compare);
    if (lo < high)
        SortRows(bAscending, lo, high, compare);
}

bool CGridCtrl::SortRowsByText(int nCol, bool bAscending)
{
    // Selection and focus are reset and only the rows below the fixed ones are sorted.
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    return SortRowsByText(nCol, bAscending, m_nFixedRowCount, -1);
}

bool CGridCtrl::SortRowsByText(int nCol, bool bAscending, int low, int high)
{
    // A column left of the grid has only empty texts: it sorts, changing nothing.
    if (nCol >= m_nColumnCount)
        return false;
    // -1 for high means the last row.
    if (high == -1)
        high = m_nRowCount - 1;
    // Fewer than two rows, or bounds outside the grid, give false and no change.
    if (high <= low || low < 0 || high >= m_nRowCount)
        return false;
    // Compared as the texts' GBK bytes, byte value by byte value.
    auto bytes = [&](int row) { return Utf8ToGbk(GetItemText(row, nCol).toStdString()); };
    // Both texts are converted again for each comparison; the sign of std::string::compare
    // decides.
    SortRows(bAscending, low, high, [&](int a, int b) { return bytes(a).compare(bytes(b)); });
    return true;
}

bool CGridCtrl::SortRowsWith(RowCompare compare, int nCol, bool bAscending, intptr_t data, int low, int high)
{
    // Rows are ordered by their item data in column nCol, with data passed through to compare
    // unchanged.
    if (!compare || nCol < 0 || nCol >= m_nColumnCount)
        return false;
    // A negative low means the first body row.
    if (low < 0)
        low = m_nFixedRowCount;
    if (high == -1)
        high = m_nRowCount - 1;
    if (high <= low || high >= m_nRowCount)
        return false;
    SortRows(bAscending, low, high,
             [&](int a, int b) { return compare(GetItemData(a, nCol), GetItemData(b, nCol), data); });
    return true;
}

CGridCellID CGridCtrl::GetNextItem(CGridCellID start, int nFlags) const
{
    constexpr int kDirections = GVNI_ABOVE | GVNI_BELOW | GVNI_TOLEFT | GVNI_TORIGHT;
    // Every flag bit other than the four directions is a state mask; a cell matches when it has
    // any of those bits.
    const UINT stateMask = static_cast<UINT>(nFlags & ~kDirections);
    auto matches = [&](int row, int col) { return (GetItemState(row, col) & stateMask) != 0; };
    if (!(nFlags & kDirections)) {
        // With no direction the search runs row by row from the cell after start: start (1, 4)
        // begins at (1, 5) and goes on at (2, 0); a negative start row begins at (0, 0).
        int row = start.row < 0 ? 0 : start.row;
        int col = start.row < 0 ? 0 : start.col + 1;
        for (; row < m_nRowCount; ++row, col = 0)
            for (; col < m_nColumnCount; ++col)
                if (matches(row, col))
                    return {row, col};
        return {};
    }
    // Below wins over above and right over left when both are given; a row and a column direction
    // together step diagonally.
    const int dRow = (nFlags & GVNI_BELOW) ? 1 : (nFlags & GVNI_ABOVE) ? -1 : 0;
    const int dCol = (nFlags & GVNI_TORIGHT) ? 1 : (nFlags & GVNI_TOLEFT) ? -1 : 0;
    if (dRow == 0 && dCol == 0)
        return {};
    // The walk stops at the first cell outside the grid.
    for (int row = start.row + dRow, col = start.col + dCol; IsValid(row, col); row += dRow, col += dCol)
        if (matches(row, col))
            return {row, col};
    return {};
}

// ---- notifications, fonts, colours ----

intptr_t CGridCtrl::NotifyOwner(int nRow, int nCol, int nCode)
{
    QWidget* owner = parentWidget();
    // No owner, or a grid being destroyed, gives 0 and sends nothing.
    if (!owner || m_bClosing)
        return 0;
    NMGRID record;
    record.hdr = {this, CtrlId(this), nCode};
    record.iRow = nRow;
    record.iColumn = nCol;
    // The owner's return value goes back to the caller.
    return SendWindowMessage(owner, WM_NOTIFY, CtrlId(this), reinterpret_cast<intptr_t>(&record));
}

void CGridCtrl::OnSetFont(const QFont& font)
{
    // Every cell takes the new font, replacing any font set on a cell alone.
    m_lfFont = font;
    for (int row = 0; row < m_nRowCount; ++row)
        for (int col = 0; col < m_nColumnCount; ++col)
            SetItemFont(row, col, m_lfFont);
    const QFontMetrics metrics(m_lfFont);
    // The margin is one space wide: with a line height of 16, leading 0, margin 4 and an average
    // character width of 7, new rows get 16 + 0 + 8 = 24 pixels and new columns 12 * 7 + 8 = 92.
    m_nTextMargin = metrics.horizontalAdvance(QLatin1Char(' '));
    m_nDefaultRowHeight = metrics.height() + metrics.leading() + 2 * m_nTextMargin;
    m_nDefaultColumnWidth = 12 * metrics.averageCharWidth() + 2 * m_nTextMargin;
    viewport()->update();
}

// The font comes with WM_SETFONT alone (SetWindowFont), not with Qt's font
// change, which a parent's font would bring too.
void CGridCtrl::changeEvent(QEvent* e)
{
    // A palette change refreshes the grid's colours.
    if (e->type() == QEvent::PaletteChange)
        OnSysColorChange();
    QAbstractScrollArea::changeEvent(e);
}

void CGridCtrl::OnSettingChange()
{
    // A settings change reads both the colours and the wheel step again.
    OnSysColorChange();
    m_nWheelLines = GetWheelScrollLines();
}

void CGridCtrl::OnSysColorChange()
{
    // All four system colours are read before any comparison.
    const COLORREF windowText = GridColorref(SysColour(QPalette::WindowText));
    const COLORREF window = GridColorref(SysColour(QPalette::Base));
    const COLORREF btnFace = GridColorref(SysColour(QPalette::Button));
    const COLORREF btnShadow = GridColorref(SysColour(QPalette::Dark));
    // Only defaults the owner left alone follow the system.
    if (m_crCellText == m_crSysWindowText)
        m_crCellText = windowText;
    if (m_crFixedText == m_crSysWindowText)
        m_crFixedText = windowText;
    if (m_crCellBack == m_crSysWindow)
        m_crCellBack = window;
    if (m_crGridBack == m_crSysBtnShadow)
        m_crGridBack = btnShadow;
    if (m_crFixedBack == m_crSysBtnFace)
        m_crFixedBack = btnFace;
    // The new system colours are stored last so the next change compares against them: a cell
    // background the owner set to another colour no longer equals the stored window colour and is
    // kept.
    m_crSysWindowText = windowText;
    m_crSysWindow = window;
    m_crSysBtnFace = btnFace;
    m_crSysBtnShadow = btnShadow;
}
