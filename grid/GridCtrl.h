// A scrolling grid of text cells with fixed header rows and columns, a focus
// cell and a selection, in-place editing, clipboard text, drag and drop,
// printing, comma-separated text files and the machine-preset popup menu.
// It tells its owner (the parent window) of everything through WM_NOTIFY
// with an NMGRID record, sent, and of a left click through a posted
// WM_COMMAND BN_CLICKED; the popup's choices reach the parent as WM_COMMAND.
#pragma once

#include "GridCell.h"
#include "GridCellID.h"
#include "GridCellRange.h"
#include "GridDefines.h"
#include "GridDropTarget.h"
#include "KeyWalk.h"
#include "TitleTip.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMimeData;
class QPaintDevice;
class QPainter;
class QPrinter;

// The print run's printer, page numbers and drawing rectangle.
struct GridPrintInfo {
    QPaintDevice* pPrinter = nullptr;   // not owned; there even when no document started
    int nMinPage = 1;
    int nMaxPage = 1;
    int nCurPage = 1;
    QRect rectDraw;
};

class CGridCtrl : public QAbstractScrollArea, public DialogCodeControl {
    Q_OBJECT
public:
    // Invokable: a grid can be made from its class name alone (see GridCtrl.cpp).
    Q_INVOKABLE explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0,
                                   QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Places the grid as a child of the parent with a control id and the
    // window style (WS_VISIBLE, WS_DISABLED, WS_BORDER, WS_TABSTOP); every row
    // and column takes the default size.
    bool Create(const QRect& rect, QWidget* pParentWnd, int nID, UINT dwStyle);

    // Rows, columns and sizes.
    int GetRowCount() const { return m_nRowCount; }
    int GetColumnCount() const { return m_nColumnCount; }
    int GetFixedRowCount() const { return m_nFixedRowCount; }
    int GetFixedColumnCount() const { return m_nFixedColumnCount; }
    bool SetRowCount(int nRows);
    bool SetColumnCount(int nCols);
    bool SetFixedRowCount(int nFixedRows);
    bool SetFixedColumnCount(int nFixedCols);
    int GetRowHeight(int nRow) const;
    int GetColumnWidth(int nCol) const;
    bool SetRowHeight(int nRow, int height);
    bool SetColumnWidth(int nCol, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetTotalHeight() const;
    int GetTotalWidth() const;
    bool IsValid(int nRow, int nCol) const;
    bool IsValid(const CGridCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CGridCellRange& range) const { return range.IsValid(m_nRowCount, m_nColumnCount); }
    bool IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRowCount || nCol < m_nFixedColumnCount; }
    bool FitColumnWidth(int nCol);
    bool FitRowHeight(int nRow);
    void FitColumnWidths();
    void FitRowHeights();
    void FitAllSizes();
    void StretchColumns();
    void StretchRows();
    void StretchAll();
    int GetDefaultRowHeight() const { return m_nDefaultRowHeight; }
    int GetDefaultColumnWidth() const { return m_nDefaultColumnWidth; }
    int GetTextMargin() const { return m_nTextMargin; }

    // Cells and items.
    CGridCell* GetCell(int nRow, int nCol) const;
    // Takes the cell over; the one it replaces is destroyed.
    bool SetCell(int nRow, int nCol, std::unique_ptr<CGridCell> cell);
    virtual bool SetItem(const GRIDITEM* pItem);
    bool GetItem(GRIDITEM* pItem) const;
    virtual bool SetItemText(int nRow, int nCol, const QString& text);
    virtual QString GetItemText(int nRow, int nCol) const;
    bool SetItemSecondText(int nRow, int nCol, const QString& text);
    QString GetItemSecondText(int nRow, int nCol) const;
    bool SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    bool SetItemFormat(int nRow, int nCol, UINT nFormat);
    UINT GetItemFormat(int nRow, int nCol) const;
    bool SetItemData(int nRow, int nCol, intptr_t lParam);
    intptr_t GetItemData(int nRow, int nCol) const;
    bool SetItemImage(int nRow, int nCol, int iImage);
    int GetItemImage(int nRow, int nCol) const;
    bool SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    bool SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    bool SetItemFont(int nRow, int nCol, const QFont& lf);
    QFont GetItemFont(int nRow, int nCol) const;
    void SetModified(bool bModified = true, int nRow = -1, int nCol = -1);
    bool IsModified(int nRow = -1, int nCol = -1) const;
    void SetEditable(bool bEditable = true);
    bool IsEditable() const { return m_bEditable; }
    bool IsCellEditable(int nRow, int nCol) const;
    bool IsCellEditable(const CGridCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
    // Largest number of bytes an edit of the column may hold, counted in the
    // stored field's encoding (GBK); 8 unless set.
    void SetColumnEditLimit(int nCol, int nBytes);
    int GetColumnEditLimit(int nCol) const;

    // Colours and behaviour settings.
    void SetCellTextColour(COLORREF cr) { m_crCellText = cr; }
    COLORREF GetCellTextColour() const { return m_crCellText; }
    void SetCellBkColour(COLORREF cr) { m_crCellBack = cr; }
    COLORREF GetCellBkColour() const { return m_crCellBack; }
    void SetGridBkColour(COLORREF cr) { m_crGridBack = cr; }
    COLORREF GetGridBkColour() const { return m_crGridBack; }
    void SetFixedTextColour(COLORREF cr) { m_crFixedText = cr; }
    COLORREF GetFixedTextColour() const { return m_crFixedText; }
    void SetFixedBkColour(COLORREF cr) { m_crFixedBack = cr; }
    COLORREF GetFixedBkColour() const { return m_crFixedBack; }
    void SetGridLineColour(COLORREF cr) { m_crGridLines = cr; }
    COLORREF GetGridLineColour() const { return m_crGridLines; }
    void SetGridLines(int nWhichLines) { m_nGridLines = nWhichLines; }
    int GetGridLines() const { return m_nGridLines; }
    void SetSingleRowSelection(bool b) { m_bSingleRowSelect = b; }
    bool GetSingleRowSelection() const { return m_bSingleRowSelect; }
    void SetRowResize(bool b) { m_bRowResize = b; }
    void SetColumnResize(bool b) { m_bColumnResize = b; }
    void SetListStyle(bool b) { m_bListStyle = b; }
    bool GetListStyle() const { return m_bListStyle; }
    void EnableSelection(bool b) { m_bSelectionEnabled = b; }
    bool IsSelectionEnabled() const { return m_bSelectionEnabled; }
    void SetSortByHeaderClick(bool b) { m_bSortByHeaderClick = b; }
    void SetWantTab(bool b) { m_bWantTab = b; }
    // Tab, unless Ctrl is held or the grid was told not to want it.
    bool WantsDialogKey(const QKeyEvent* key) const override;
    void EnableDragAndDrop(bool b) { m_bAllowDragDrop = b; }
    void EnableTitleTips(bool b) { m_bTitleTipsEnabled = b; }
    void SetOffscreenPaint(bool b) { m_bOffscreenPaint = b; }
    // Not owned; images are drawn at the left of cells that name one.
    void SetImageList(const std::vector<QPixmap>* pImageList) { m_pImageList = pImageList; }
    // Rows scrolled per wheel notch, as the desktop sets them.
    static int GetWheelScrollLines();
    void SetWheelLines(int nLines) { m_nWheelLines = nLines; }
    int GetWheelLines() const { return m_nWheelLines; }
    int GetMouseMode() const { return m_nMouseMode; }
    bool GetSortAscending() const { return m_bSortAscending; }
    int GetSortColumn() const { return m_nSortColumn; }

    // Insertion, deletion, sorting and search.
    int InsertColumn(const QString& heading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                     int nColumn = -1);
    int InsertRow(const QString& heading, int nRow = -1);
    bool DeleteColumn(int nColumn);
    bool DeleteRow(int nRow);
    bool DeleteBodyRows();
    bool DeleteAllItems();
    bool SortRowsByText(int nCol, bool bAscending);
    bool SortRowsByText(int nCol, bool bAscending, int low, int high);
    using RowCompare = int (*)(intptr_t lParam1, intptr_t lParam2, intptr_t lParamSort);
    bool SortRowsWith(RowCompare compare, int nCol, bool bAscending, intptr_t data, int low = -1, int high = -1);
    // Flags of GetNextItem: a direction (none: the whole grid on from the
    // start) with the state bits (GRIDIS_*) a cell may have.
    static constexpr int GVNI_ALL = 0x000, GVNI_ABOVE = 0x100, GVNI_BELOW = 0x200, GVNI_TOLEFT = 0x400,
                         GVNI_TORIGHT = 0x800;
    CGridCellID GetNextItem(CGridCellID start, int nFlags) const;

    // Notifications to the owner: sent at once; the owner's answer, 0 without an owner.
    intptr_t NotifyOwner(int nRow, int nCol, int nCode);
    CGridCellID GetContextCell() const { return m_cellContext; }
    QMenu* GetPresetMenu() const { return m_menuPreset.get(); }

    // Drawing and scrolling.
    void EraseBkgnd(QPainter& dc, const QRect& clip);
    bool RedrawCell(int nRow, int nCol);
    bool RedrawCell(const CGridCellID& cell) { return RedrawCell(cell.row, cell.col); }
    bool RedrawRow(int nRow);
    bool RedrawColumn(int nCol);
    bool InvalidateCellArea(const CGridCellID& cell);
    bool InvalidateCellArea(const CGridCellRange& range);
    void SetRedraw(bool bAllowDraw, bool bResetScrollBars = false);
    bool GetRedraw() const { return m_bRedraw; }
    void UpdateScrollBars();
    // With the track flag, where the thumb is being dragged to.
    int GetScrollPosition(int nBar, bool bGetTrackPos = false) const;
    void SetScrollPosition(int nBar, int nPos, bool bRedraw = true);
    int GetVertScrollMax() const { return m_nVertScrollMax; }
    int GetHorzScrollMax() const { return m_nHorzScrollMax; }
    // The scroll handlers, by scroll code.
    void OnHScroll(int nSBCode);
    void OnVScroll(int nSBCode);
    CGridCellID GetFirstVisibleCell() const;
    // The same for other positions of the bars.
    CGridCellID FirstVisibleCellAt(int hpos, int vpos) const;
    CGridCellRange GetVisibleRange(QRect* pRect = nullptr) const;
    CGridCellRange GetFullyVisibleRange() const;
    CGridCellRange GetCellRange() const { return {0, 0, m_nRowCount - 1, m_nColumnCount - 1}; }
    CGridCellID CellFromPoint(QPoint point, bool bAllowFixedCellCheck = true) const;
    bool GetCellTopLeft(int nRow, int nCol, QPoint* pPoint) const;
    bool GetCellRect(int nRow, int nCol, QRect* pRect) const;
    bool GetCellRect(const CGridCellID& cell, QRect* pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
    bool GetTextRect(int nRow, int nCol, QRect* pRect) const;
    bool GetRangeRect(const CGridCellRange& range, QRect* pRect) const;
    bool IsCellVisible(int nRow, int nCol) const;
    bool IsCellVisible(const CGridCellID& cell) const { return IsCellVisible(cell.row, cell.col); }
    void EnsureVisible(int nRow, int nCol);
    void EnsureVisible(const CGridCellID& cell) { EnsureVisible(cell.row, cell.col); }

    // Focus and selection.
    CGridCellID GetFocusCell() const { return m_cellFocus; }
    CGridCellID SetFocusCell(CGridCellID cell);
    CGridCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CGridCellID(nRow, nCol)); }
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, bool bForceRepaint = false);
    void SetSelectedRange(const CGridCellRange& range, bool bForceRepaint = false);
    void ResetSelectedRange();
    CGridCellRange GetSelectedCellRange() const;
    int GetSelectedCount() const { return static_cast<int>(m_mapSelected.size()); }
    void SelectAllCells();
    void SelectColumns(CGridCellID currentCell);
    void SelectRows(CGridCellID currentCell);
    void SelectCells(CGridCellID currentCell);
    void ExtendSelectionTo(CGridCellID cell);
    virtual void ClearSelectionText();
    // The selection as tab-separated text; none when nothing is selected.
    // The caller owns it.
    virtual QMimeData* CopySelectionText() const;

    // Clipboard, drag and drop.
    virtual bool PasteTextAt(CGridCellID cell, const QMimeData* data);
    virtual void OnCmdCut();
    virtual void OnCmdCopy();
    virtual void OnCmdPaste();
    virtual void OnCmdSelectAll();
    bool OnUpdateCmdCut() const;
    bool OnUpdateCmdCopy() const;
    bool OnUpdateCmdPaste() const;
    bool OnUpdateCmdSelectAll() const { return m_bSelectionEnabled; }
    // An edit command (ID_EDIT_*) carried out when its update operation
    // enables it; false for another command.
    bool OnEditCommand(int nID);
    void BeginOleDrag();
    // Drop effects of the drop-target side.
    static constexpr int DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2;
    int DropEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    int DropOver(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    void DropLeave();
    bool DropText(const QMimeData* data, int dropEffect, QPoint point);
    CGridCellID GetDropTargetCell() const { return m_cellDropTarget; }
    CTitleTip* GetTitleTip() const { return m_titleTip.get(); }

    // Printing and text files.
    void Print();
    // The page loop of Print on a printer already set up (a PDF file, say).
    bool PrintTo(QPrinter* printer);
    virtual void OnBeginPrinting(QPainter& dc, GridPrintInfo* pInfo);
    virtual void OnPrint(QPainter& dc, GridPrintInfo* pInfo);
    virtual void OnEndPrinting(QPainter& dc, GridPrintInfo* pInfo);
    virtual void PrintHeaderRows(QPainter& dc, GridPrintInfo* pInfo);
    virtual void PrintHeader(QPainter& dc, GridPrintInfo* pInfo);
    virtual void PrintFooter(QPainter& dc, GridPrintInfo* pInfo);
    bool SaveToCsv(const QString& fileName);
    bool LoadFromCsv(const QString& fileName);

    // Header clicks and extents.
    virtual std::unique_ptr<QPixmap> MakeDragImage(QPoint* pHotSpot);
    virtual void OnHeaderColumnClick(CGridCellID cell);
    virtual void OnHeaderRowClick(CGridCellID cell);
    // The room a cell's content needs, measured for a device (the grid's
    // window, or a printer).
    virtual QSize GetCellTextSize(int nRow, int nCol, QPaintDevice* pDC) const;
    QSize MeasureText(const QString& text, bool bBold) const;
    bool IsOnRowDivider(QPoint point) const;
    bool IsOnColumnDivider(QPoint point) const;

    // In-place editing.
    virtual void EndCellEdit(int nRow, int nCol, const QString& text);
    virtual void BeginCellEdit(int nRow, int nCol, UINT nFirstKey);
    // rect: the area the editor covers.
    virtual QWidget* CreateCellEditor(const QRect& rect, Qt::Alignment style, int nID, int nRow, int nCol,
                                      const QString& text, UINT nFirstKey);
    // The end of an editor: takes its text, tells the owner, may open the next one.
    void OnEditorDone(const NMGRIDITEM& done);

    // Drawing the grid, a fixed cell, a normal cell.
    virtual void OnDraw(QPainter& dc, const QRect& clip);
    virtual bool DrawFixedCell(QPainter& dc, int nRow, int nCol, QRect rect, bool bEraseBk = false);
    virtual bool DrawCell(QPainter& dc, int nRow, int nCol, QRect rect, bool bEraseBk = false);

    // The auto-scroll tick (never started by the grid itself).
    void OnTimer(int nIDEvent);
    static constexpr int AUTOSCROLL_TIMER = 513;
    // The system colours changed: defaults still equal to the old ones follow.
    void OnSysColorChange();
    // The colours as above, and the wheel's rows per notch read again.
    void OnSettingChange();

protected:
    virtual std::unique_ptr<CGridCell> CreateCell(int nRow, int nCol);
    virtual void DestroyCell(CGridCell* cell, int nRow, int nCol);

    // The key and mouse handlers, as the window messages reach them.
    void OnKeyDown(UINT nChar, Qt::KeyboardModifiers modifiers);
    void OnChar(UINT nChar, Qt::KeyboardModifiers modifiers);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnLButtonUp(QPoint point);
    void OnLButtonDblClk(QPoint point);
    void OnRButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnMouseWheel(int delta);
    // WM_SETFONT: every cell takes the font, and the margin and the default
    // sizes follow it; rows and columns made before keep their sizes.
    void OnSetFont(const QFont& font);
    void BuildPresetMenu();
    void TakeFocusForScroll();
    void ScrollBar(int nBar, int nSBCode);
    void LineStep(int nBar, int nPos);
    // The client area beside the fixed columns (SB_HORZ) or below the fixed rows.
    QRect BodyArea(int nBar) const;
    // A step the user asked of a scroll bar (an arrow, the trough, the
    // bar's menu), taken through ScrollBar instead of the bar's own step.
    void OnScrollBarAction(int nBar, int action);
    // Moves the focus to the target as a key move does.
    void MoveFocusByKey(CGridCellID target, UINT nChar, bool shift, bool changedLine);
    void RedrawHeadersOf(const CGridCellID& cell, bool column, bool row);
    void SortRows(bool bAscending, int low, int high,
                  const std::function<int(int rowA, int rowB)>& compare);
    void SwapRows(int a, int b);
    QColor SysColour(QPalette::ColorRole role) const;
    static uint64_t CellKey(int nRow, int nCol);
    int PageRowStart(int page) const;

    // Colours (COLORREF; the defaults follow the system palette).
    COLORREF m_crCellText, m_crCellBack, m_crGridBack, m_crFixedText, m_crFixedBack;
    COLORREF m_crGridLines = RGB(0xC0, 0xC0, 0xC0);
    COLORREF m_crSysWindowText, m_crSysWindow, m_crSysBtnFace, m_crSysBtnShadow;

    int m_nGridLines = GRID_LINES_BOTH;
    bool m_bEditable = true;
    bool m_bModified = false;
    bool m_bAllowDragDrop = false;
    bool m_bListStyle = false;
    bool m_bSingleRowSelect = false;
    bool m_bRedraw = true;
    bool m_bSelectionEnabled = true;
    bool m_bSortByHeaderClick = true;
    bool m_bWantTab = true;
    bool m_bOffscreenPaint = true;
    bool m_bTitleTipsEnabled = true;
    std::unique_ptr<QMenu> m_menuPreset;

    int m_nRowCount = 0, m_nFixedRowCount = 0, m_nColumnCount = 0, m_nFixedColumnCount = 0;
    std::vector<int> m_aRowHeight, m_aColumnWidth;
    std::map<int, int> m_mapEditLimit;
    int m_nTextMargin = 0;
    int m_nDefaultColumnWidth = 30;
    int m_nDefaultRowHeight = 10;
    int m_nVertScrollMax = 0, m_nHorzScrollMax = 0;
    QFont m_lfFont;
    QFont m_fontPrinter;
    const std::vector<QPixmap>* m_pImageList = nullptr;
    std::vector<std::vector<std::unique_ptr<CGridCell>>> m_aRows;

    int m_nMouseMode = GRIDMOUSE_NOTHING;
    QPoint m_ptButtonDown, m_ptLastMouse;
    CGridCellID m_cellButtonDown, m_cellSelectionStart, m_cellContext, m_cellFocus;
    int m_nAutoScrollTimer = 0;
    int m_nResizeHitWidth = 3;
    bool m_bRowResize = true, m_bColumnResize = true;
    int m_nWheelLines = 3;
    int m_nWheelRest = 0;   // wheel delta not yet turned into scroll steps
    bool m_bClosing = false;   // set by the destructor: the owner hears nothing more
    bool m_bUpdatingBars = false;   // showing a bar resizes the window, which updates them again
    bool m_bBarsAgain = false;

    // Keyed by CellKey; kept in step with the cells' selected bits by SetItemState.
    std::map<uint64_t, CGridCellID> m_mapSelected, m_mapPrevSelected;
    std::unique_ptr<CTitleTip> m_titleTip;
    CGridCellID m_cellDropTarget;
    CGridDropTarget m_dropTarget;

    // Printing state.
    QSize m_sizeChar;
    int m_nPageHeight = 0;
    QSize m_sizeLogicalPage, m_sizePaper;

    bool m_bSortAscending = true;
    int m_nSortColumn = -1;
};

// A palette colour as the grid's colour settings hold it.
inline COLORREF GridColorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The owner side of a notification: the record behind a WM_NOTIFY's lParam.
inline const NMGRID* NotifyRecord(intptr_t lParam) { return reinterpret_cast<const NMGRID*>(lParam); }
