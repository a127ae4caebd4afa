// Geometry, painting and scrolling of the grid. Cell rectangles keep the
// inclusive right and bottom edges the grid lines lie on; filling and text
// take the Windows convention of rectangles whose right and bottom edges are
// exclusive, which WinArea converts.
#include "GridCtrl.h"

#include "Drawing.h"
#include "MemDC.h"
#include "ScaledPictures.h"
#include "Trace.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPaintDevice>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {

// The area of a rectangle whose right and bottom edges lie outside it.
QRect WinArea(int l, int t, int r, int b) { return QRect(l, t, std::max(0, r - l), std::max(0, b - t)); }
// QRect::right() and bottom() are the inclusive last pixels, so passing them as exclusive edges
// drops that pixel. QRect(10, 20, 30, 15) has right 39 and bottom 34, which gives an area 29 wide
// and 14 high and leaves out the column and row where the grid lines lie.
QRect WinArea(const QRect& r) { return WinArea(r.left(), r.top(), r.right(), r.bottom()); }

// A straight line from the start to the end, the end point left out.
void LineWin(QPainter& dc, int x1, int y1, int x2, int y2)
{
    // A line from a point to itself draws nothing, because the end point is always left out.
    if (x1 == x2 && y1 == y2)
        return;
    // dx and dy step the end one pixel back toward the start on each axis that changes. From (0,
    // 5) to (10, 5) the pixels 0 to 9 are drawn, and a diagonal loses its last pixel on both axes.
    const int dx = x2 > x1 ? -1 : (x2 < x1 ? 1 : 0);
    const int dy = y2 > y1 ? -1 : (y2 < y1 ? 1 : 0);
    dc.drawLine(x1, y1, x2 + dx, y2 + dy);
}

// The outline of a rectangle of exclusive right and bottom edges.
void OutlineWin(QPainter& dc, const QRect& r)
{
    dc.setBrush(Qt::NoBrush);
    // With the painter's one-pixel pen, drawRect covers width plus one pixels, so this outline
    // spans left to right() minus one. A cell QRect(0, 0, 20, 10) is outlined over x 0 to 18 and y
    // 0 to 8, which keeps it off column 19 and row 9.
    dc.drawRect(r.left(), r.top(), r.right() - r.left() - 1, r.bottom() - r.top() - 1);
}

// True only for a printer device. The drawing code then skips background fills and the focus,
// selection and drop highlights.
bool IsPrinting(const QPainter& dc)
{
    return dc.device() && dc.device()->devType() == QInternal::Printer;
}

// Turns DT_* flags into Qt alignment flags. Horizontal centring wins over right alignment. The
// vertical flags count only with DT_SINGLELINE, so DT_VCENTER on multi-line text still gives top
// alignment. InsertColumn's default DT_CENTER | DT_VCENTER | DT_SINGLELINE maps to AlignHCenter |
// AlignVCenter.
int QtAlignment(UINT format)
{
    int align = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE)
        align |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        align |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        align |= Qt::TextWordWrap;
    return align;
}

}  // namespace

// Draws a cell's text as the cell's format asks, into the area of a rectangle.
static void DrawCellText(QPainter& dc, const QRect& rect, const QString& text, UINT format)
{
    const QRect area = WinArea(rect);
    QString shown = text;
    // Eliding measures with the painter's current font, so callers set the cell's font before this
    // call.
    if (format & DT_END_ELLIPSIS)
        shown = dc.fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    dc.drawText(area, QtAlignment(format), shown);
}

// ---- geometry ----

CGridCellID CGridCtrl::GetFirstVisibleCell() const
{
    // The bars hold pixel offsets into the body, and the cell is found from those offsets.
    return FirstVisibleCellAt(GetScrollPosition(SB_HORZ), GetScrollPosition(SB_VERT));
}

// Counts body columns from the first non-fixed one until their widths reach the offset, so an
// offset partway into a column rounds up to the next column. With one fixed column, widths of 30
// and hpos 45, the sums 30 and 60 give column 3, while hpos 30 gives column 2. The walk never
// passes the last column or row.
CGridCellID CGridCtrl::FirstVisibleCellAt(int hpos, int vpos) const
{
    CGridCellID cell(m_nFixedRowCount, m_nFixedColumnCount);
    for (int x = 0; x < hpos && cell.col < m_nColumnCount - 1; ++cell.col)
        x += GetColumnWidth(cell.col);
    for (int y = 0; y < vpos && cell.row < m_nRowCount - 1; ++cell.row)
        y += GetRowHeight(cell.row);
    return cell;
}

// From the first index shown, the index whose far edge reaches the limit
// (count when none does) and that edge.
static std::pair<int, int> WalkToEdge(int first, int count, int origin, int limit, const std::function<int(int)>& size)
{
    // Example: origin 20 (the fixed height), rows of 10 from index 1, limit 55. The edge runs 30,
    // 40, 50, 60 and stops at index 4 with edge 60, a row only partly shown. If the sizes never
    // reach the limit, index is count and edge is the end of the last one.
    int edge = origin;
    int index = first;
    for (; index < count; ++index) {
        edge += size(index);
        if (edge >= limit)
            break;
    }
    return {index, edge};
}

CGridCellRange CGridCtrl::GetVisibleRange(QRect* pRect) const
{
    // The last row and column here may be cut by the client edge. They are clamped to the last
    // index when the walk ran off the end.
    const int clientRight = viewport()->width();
    const int clientBottom = viewport()->height();
    const CGridCellID topLeft = GetFirstVisibleCell();
    const auto [row, y] = WalkToEdge(topLeft.row, m_nRowCount, GetFixedRowHeight(), clientBottom,
                                     [this](int r) { return GetRowHeight(r); });
    const auto [col, x] = WalkToEdge(topLeft.col, m_nColumnCount, GetFixedColumnWidth(), clientRight,
                                     [this](int c) { return GetColumnWidth(c); });
    // A QRect built from two points keeps the far point, so right() and bottom() are the edge just
    // past the last visible cell, capped at the client size. EraseBkgnd and OnDraw use them as
    // exclusive edges.
    if (pRect)
        *pRect = QRect(QPoint(0, 0), QPoint(std::min(x, clientRight), std::min(y, clientBottom)));
    return {topLeft.row, topLeft.col, std::min(row, m_nRowCount - 1), std::min(col, m_nColumnCount - 1)};
}

CGridCellRange CGridCtrl::GetFullyVisibleRange() const
{
    const int clientRight = viewport()->width();
    const int clientBottom = viewport()->height();
    const CGridCellID topLeft = GetFirstVisibleCell();
    auto [row, y] = WalkToEdge(topLeft.row, m_nRowCount, GetFixedRowHeight(), clientBottom,
                               [this](int r) { return GetRowHeight(r); });
    auto [col, x] = WalkToEdge(topLeft.col, m_nColumnCount, GetFixedColumnWidth(), clientRight,
                               [this](int c) { return GetColumnWidth(c); });
    // The same walk as GetVisibleRange, after which a cut row or column is dropped. With an edge
    // of 60 against a limit of 55, row 4 becomes row 3.
    row = std::min(row, m_nRowCount - 1);
    col = std::min(col, m_nColumnCount - 1);
    // A row ending exactly on the bottom edge is unobstructed.
    if (row > 0 && y > clientBottom)
        --row;
    if (col > 0 && x > clientRight)
        --col;
    return {topLeft.row, topLeft.col, row, col};
}

// Each coordinate is located on its own. Fixed bands are walked from index 0, as they never
// scroll, and body bands from the first visible index after the fixed extent. A negative
// coordinate, one past the last cell, or one in a fixed band when fixed cells are not wanted gives
// -1 for that part. Example: a fixed column 40 wide, columns of 30, first visible column 3 and x
// 75: the edges 70 and 100 give column 4.
CGridCellID CGridCtrl::CellFromPoint(QPoint point, bool bAllowFixedCellCheck) const
{
    const CGridCellID topLeft = GetFirstVisibleCell();
    auto locate = [&](int p, int fixedCount, int fixedSize, int first, int count, auto size) {
        if (p < 0 || (p < fixedSize && !bAllowFixedCellCheck))
            return -1;
        if (p < fixedSize) {
            int edge = 0;
            for (int i = 0; i < fixedCount; ++i) {
                edge += size(i);
                if (p < edge)
                    return i;
            }
            return -1;
        }
        int edge = fixedSize;
        for (int i = first; i < count; ++i) {
            edge += size(i);
            if (edge > p)
                return i;
        }
        return -1;
    };
    CGridCellID cell;
    cell.col = locate(point.x(), m_nFixedColumnCount, GetFixedColumnWidth(), topLeft.col, m_nColumnCount,
                      [this](int c) { return GetColumnWidth(c); });
    cell.row = locate(point.y(), m_nFixedRowCount, GetFixedRowHeight(), topLeft.row, m_nRowCount,
                      [this](int r) { return GetRowHeight(r); });
    return cell;
}

// Fixed rows and columns sit at offsets from 0 whatever the scroll. Body cells start after the
// fixed extent and add the sizes of the visible ones before them. Cells scrolled off above or to
// the left fail, while cells beyond the right or bottom succeed with coordinates past the client.
// Example: fixed height 20, first visible row 5 and rows of 10 put row 7 at y 40.
bool CGridCtrl::GetCellTopLeft(int nRow, int nCol, QPoint* pPoint) const
{
    if (!IsValid(nRow, nCol))
        return false;
    const CGridCellID topLeft = GetFirstVisibleCell();
    if ((nRow >= m_nFixedRowCount && nRow < topLeft.row) || (nCol >= m_nFixedColumnCount && nCol < topLeft.col))
        return false;
    int x = 0;
    if (nCol < m_nFixedColumnCount) {
        for (int c = 0; c < nCol; ++c)
            x += GetColumnWidth(c);
    } else {
        x = GetFixedColumnWidth();
        for (int c = topLeft.col; c < nCol; ++c)
            x += GetColumnWidth(c);
    }
    int y = 0;
    if (nRow < m_nFixedRowCount) {
        for (int r = 0; r < nRow; ++r)
            y += GetRowHeight(r);
    } else {
        y = GetFixedRowHeight();
        for (int r = topLeft.row; r < nRow; ++r)
            y += GetRowHeight(r);
    }
    if (pPoint)
        *pPoint = QPoint(x, y);
    return true;
}

// The rectangle's right() and bottom() are the inclusive last pixels, where OnDraw puts the cell's
// grid lines.
bool CGridCtrl::GetCellRect(int nRow, int nCol, QRect* pRect) const
{
    QPoint origin;
    if (!GetCellTopLeft(nRow, nCol, &origin))
        return false;
    if (pRect)
        *pRect = QRect(origin.x(), origin.y(), GetColumnWidth(nCol), GetRowHeight(nRow));
    return true;
}

bool CGridCtrl::GetTextRect(int nRow, int nCol, QRect* pRect) const
{
    QRect rect;
    if (!GetCellRect(nRow, nCol, &rect))
        return false;
    // Only an image index inside the image list moves the text: a 16-pixel image with a margin of
    // 2 moves the left edge by 18.
    const int image = GetItemImage(nRow, nCol);
    if (m_pImageList && image >= 0 && image < static_cast<int>(m_pImageList->size()))
        rect.setLeft(rect.left() + (*m_pImageList)[image].width() + m_nTextMargin);
    if (pRect)
        *pRect = rect;
    return true;
}

// Neither corner cell may be scrolled off above or to the left. The rectangle is built from
// inclusive points, so it reaches one pixel past the last cell's own right and bottom edges.
bool CGridCtrl::GetRangeRect(const CGridCellRange& range, QRect* pRect) const
{
    QPoint first, last;
    if (!GetCellTopLeft(range.GetMinRow(), range.GetMinCol(), &first) ||
        !GetCellTopLeft(range.GetMaxRow(), range.GetMaxCol(), &last))
        return false;
    if (pRect)
        *pRect = QRect(first, QPoint(last.x() + GetColumnWidth(range.GetMaxCol()),
                                     last.y() + GetRowHeight(range.GetMaxRow())));
    return true;
}

// A partly shown cell counts as visible, because only its top-left corner is tested against the
// client size.
bool CGridCtrl::IsCellVisible(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol))
        return false;
    const CGridCellID topLeft = GetFirstVisibleCell();
    if ((nRow >= m_nFixedRowCount && nRow < topLeft.row) || (nCol >= m_nFixedColumnCount && nCol < topLeft.col))
        return false;
    QPoint origin;
    GetCellTopLeft(nRow, nCol, &origin);
    // A cell starting exactly on the client edge is not visible.
    return origin.x() < viewport()->width() && origin.y() < viewport()->height();
}

// GetVisibleRange counts partly shown cells, so the loops step by whole columns or rows: visible
// columns 1 to 5 and target 8 take three line steps right. If the target is still cut at the right
// or bottom edge after that, one more line step is taken. Each step goes through ScrollBar, so
// each also takes the focus and hides the title tip.
void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    const CGridCellRange visible = GetVisibleRange();
    for (int i = nCol - visible.GetMaxCol(); i > 0; --i)
        OnHScroll(SB_LINEDOWN);
    for (int i = visible.GetMinCol() - nCol; i > 0; --i)
        OnHScroll(SB_LINEUP);
    for (int i = nRow - visible.GetMaxRow(); i > 0; --i)
        OnVScroll(SB_LINEDOWN);
    for (int i = visible.GetMinRow() - nRow; i > 0; --i)
        OnVScroll(SB_LINEUP);
    QRect rect;
    if (GetCellRect(nRow, nCol, &rect)) {
        if (rect.right() >= viewport()->width())
            OnHScroll(SB_LINEDOWN);
        if (rect.bottom() >= viewport()->height())
            OnVScroll(SB_LINEDOWN);
    }
}

// ---- scroll bars ----

int CGridCtrl::GetScrollPosition(int nBar, bool bGetTrackPos) const
{
    // The track position is where the thumb is being dragged, before the bar's value follows it.
    const QScrollBar* bar = nBar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    return bGetTrackPos ? bar->sliderPosition() : bar->value();
}

// Moves the bar only: the cells are drawn by whoever set the position. With
// redraw the bar shows its new position at once; without, at its next paint.
void CGridCtrl::SetScrollPosition(int nBar, int nPos, bool bRedraw)
{
    QScrollBar* bar = nBar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    // setValue clamps to the bar's range, so a step past the maximum stops at it. scrollContentsBy
    // draws nothing for the change.
    bar->setValue(nPos);
    if (bRedraw)
        bar->repaint();
}

// While drawing is off the bars are left as they are; SetRedraw with the reset flag brings them up
// to date.
void CGridCtrl::UpdateScrollBars()
{
    if (!m_bRedraw)
        return;
    // A re-entrant call, coming from the resize that a bar's appearance causes, only asks the
    // running loop for another round.
    if (m_bUpdatingBars) {
        m_bBarsAgain = true;
        return;
    }
    m_bUpdatingBars = true;
    // A bar that appears or goes changes the client size; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        m_bBarsAgain = false;
        const int visibleWidth = std::max(0, viewport()->width() - GetFixedColumnWidth());
        const int visibleHeight = std::max(0, viewport()->height() - GetFixedRowHeight());
        const int contentWidth = GetTotalWidth() - GetFixedColumnWidth();
        const int contentHeight = GetTotalHeight() - GetFixedRowHeight();
        // Qt's rule: the range is the content less one page.
        m_nHorzScrollMax = std::max(0, contentWidth - visibleWidth);
        m_nVertScrollMax = std::max(0, contentHeight - visibleHeight);
        horizontalScrollBar()->setPageStep(std::max(1, visibleWidth));
        verticalScrollBar()->setPageStep(std::max(1, visibleHeight));
        verticalScrollBar()->setRange(0, m_nVertScrollMax);
        horizontalScrollBar()->setRange(0, m_nHorzScrollMax);
        if (!m_bBarsAgain)
            break;
    }
    m_bUpdatingBars = false;
}

void CGridCtrl::resizeEvent(QResizeEvent*)
{
    // The client size changed, so the visible extent and the scroll maxima change too.
    UpdateScrollBars();
}

// Only the scroll handlers draw what a new position moves. A position the bar
// takes by itself, when its range shrinks, draws nothing here: a resize
// repaints the whole grid, and a structural change leaves it to its caller.
void CGridCtrl::scrollContentsBy(int, int) {}

// The horizontal band keeps the fixed rows, so column headers move with their columns. The
// vertical band keeps the fixed columns, so row headers move with their rows.
QRect CGridCtrl::BodyArea(int nBar) const
{
    const QRect client = viewport()->rect();
    return nBar == SB_HORZ ? client.adjusted(GetFixedColumnWidth(), 0, 0, 0)
                           : client.adjusted(0, GetFixedRowHeight(), 0, 0);
}

// Sets a line step's position and moves the pixels already drawn as far as
// the first row or column shown moved; only the strip that uncovers is
// drawn again.
void CGridCtrl::LineStep(int nBar, int nPos)
{
    const bool horizontal = nBar == SB_HORZ;
    auto firstShown = [&] {
        const CGridCellID cell = GetFirstVisibleCell();
        return horizontal ? cell.col : cell.row;
    };
    const int before = firstShown();
    SetScrollPosition(nBar, nPos);
    const int after = firstShown();
    int distance = 0;
    for (int i = std::min(before, after); i < std::max(before, after); ++i)
        distance += horizontal ? GetColumnWidth(i) : GetRowHeight(i);
    if (!distance)
        return;
    const int shift = after > before ? -distance : distance;
    viewport()->scroll(horizontal ? shift : 0, horizontal ? 0 : shift, BodyArea(nBar));
}

void CGridCtrl::TakeFocusForScroll()
{
    // Scrolling ends an edit: the editor would stay over a cell that moved.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The title tip is hidden too, since it would stay over the cell that moved.
    if (m_titleTip)
        m_titleTip->HideTip();
}

void CGridCtrl::OnHScroll(int nSBCode)
{
    ScrollBar(SB_HORZ, nSBCode);
}

void CGridCtrl::OnVScroll(int nSBCode)
{
    ScrollBar(SB_VERT, nSBCode);
}

// One scroll step of a bar: lines are whole columns or rows, pages the
// client area beside the fixed ones.
void CGridCtrl::ScrollBar(int nBar, int nSBCode)
{
    TakeFocusForScroll();
    const bool horizontal = nBar == SB_HORZ;
    const int pos = GetScrollPosition(nBar);
    const CGridCellID topLeft = GetFirstVisibleCell();
    const int first = horizontal ? topLeft.col : topLeft.row;
    const int firstBody = horizontal ? m_nFixedColumnCount : m_nFixedRowCount;
    const int maximum = horizontal ? m_nHorzScrollMax : m_nVertScrollMax;
    auto size = [&](int index) { return horizontal ? GetColumnWidth(index) : GetRowHeight(index); };
    const int page = std::max(0, horizontal ? viewport()->width() - GetFixedColumnWidth()
                                            : viewport()->height() - GetFixedRowHeight());
    // A line down moves by the size of the first shown column or row, and a line up by the one
    // before it, so the next one becomes first. Page steps, the thumb and the ends set the
    // position and repaint instead of moving pixels. Up steps stop at the first body index and
    // down steps at the maximum.
    switch (nSBCode) {
    case SB_LINEDOWN:
        if (pos < maximum)
            LineStep(nBar, pos + size(first));
        return;
    case SB_LINEUP:
        if (pos > 0 && first > firstBody)
            LineStep(nBar, std::max(0, pos - size(first - 1)));
        return;
    case SB_PAGEDOWN:
        if (pos < maximum) {
            SetScrollPosition(nBar, std::min(maximum, pos + page));
            viewport()->update(BodyArea(nBar));
        }
        return;
    case SB_PAGEUP:
        if (pos > 0) {
            SetScrollPosition(nBar, std::max(0, pos - page));
            viewport()->update(BodyArea(nBar));
        }
        return;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The dragged-to position is taken. The body is repainted only when the first visible cell
        // changed, since positions inside one column show the same cells.
        SetScrollPosition(nBar, GetScrollPosition(nBar, true));
        if (GetFirstVisibleCell() != topLeft)
            viewport()->update(BodyArea(nBar));
        return;
    case SB_TOP:
        if (pos > 0) {
            SetScrollPosition(nBar, 0);
            // The whole client is repainted when a bar moves to either end.
            viewport()->update();
        }
        return;
    case SB_BOTTOM:
        if (pos < maximum) {
            SetScrollPosition(nBar, maximum);
            viewport()->update();
        }
        return;
    default:
        return;
    }
}

void CGridCtrl::OnScrollBarAction(int nBar, int action)
{
    // Maps the bar's actions to the grid's scroll codes; any other action does nothing.
    int code = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
        // The thumb is where it is dragged; the grid takes that position.
        ScrollBar(nBar, SB_THUMBTRACK);
        return;
    default:
        return;
    }
    // The bar has already taken its own step: back, then the grid's step.
    QScrollBar* bar = nBar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    // When actionTriggered is emitted, the slider position already holds the action's result but
    // the value does not. Putting the slider back at the value cancels the bar's own step, so
    // lines and pages follow the grid's rules.
    bar->setSliderPosition(bar->value());
    ScrollBar(nBar, code);
}

// ---- painting ----

void CGridCtrl::paintEvent(QPaintEvent* e)
{
    WindowPainter dc(viewport());
    // The clip is the bounding rectangle of the area to paint.
    const QRect clip = e->rect();
    if (!m_bOffscreenPaint) {
        OnDraw(dc, clip);
        return;
    }
    // Off-screen first, then one copy: cells never flicker.
    CMemDC offscreen(&dc, &clip);
    OnDraw(offscreen.Painter(), clip);
}

// Fills five zones within the clip: the fixed column band down to the visible bottom, the fixed
// row band beside it, the visible body in the cell colour, and the grid colour to the right of and
// below the last visible cell. Example: a client 300 wide whose columns end at x 250 gets the
// strip 250 to 300 in the grid colour.
void CGridCtrl::EraseBkgnd(QPainter& dc, const QRect& clipRect)
{
    if (clipRect.isEmpty())
        return;
    const int cl = clipRect.left(), ct = clipRect.top();
    // These are exclusive edges: QRect::right() is inclusive, so left plus width is used.
    const int cr = clipRect.left() + clipRect.width(), cb = clipRect.top() + clipRect.height();
    QRect visRect;
    GetVisibleRange(&visRect);
    const int vr = visRect.right(), vb = visRect.bottom();
    const int fixedWidth = GetFixedColumnWidth(), fixedHeight = GetFixedRowHeight();
    const QColor fixedBack = FromColorref(m_crFixedBack);
    const QColor cellBack = FromColorref(m_crCellBack);
    const QColor gridBack = FromColorref(m_crGridBack);

    if (cl < fixedWidth && ct < vb)
        dc.fillRect(WinArea(cl, ct, fixedWidth, vb), fixedBack);
    if (ct < fixedHeight && cr > fixedWidth && cl < vr)
        dc.fillRect(WinArea(fixedWidth - 1, ct, vr, fixedHeight), fixedBack);
    const int il = std::max(cl, 0), it = std::max(ct, 0), ir = std::min(cr, vr), ib = std::min(cb, vb);
    if (il < ir && it < ib)
        dc.fillRect(WinArea(std::max(il, fixedWidth), std::max(it, fixedHeight), ir, ib), cellBack);
    if (vr < cr)
        dc.fillRect(WinArea(vr, ct, cr, cb), gridBack);
    if (vb < cb && cl < vr)
        dc.fillRect(WinArea(cl, vb, vr, cb), gridBack);
}

// The order matters. The background goes first, then the corner, row headers, column headers and
// body cells, and the grid lines last so they lie on the cells' edge pixels.
void CGridCtrl::OnDraw(QPainter& dc, const QRect& clipRect)
{
    if (clipRect.isEmpty())
        return;
    EraseBkgnd(dc, clipRect);
    const int clipLeft = clipRect.left(), clipTop = clipRect.top();
    const int clipRight = clipRect.left() + clipRect.width(), clipBottom = clipRect.top() + clipRect.height();
    const int fixedHeight = GetFixedRowHeight(), fixedWidth = GetFixedColumnWidth();
    const CGridCellID topLeft = GetFirstVisibleCell();
    QRect visRect;
    const CGridCellRange visible = GetVisibleRange(&visRect);

    // The corner: every fixed cell of a fixed row and column.
    int y = 0;
    // The corner cells are drawn whatever the clip.
    for (int row = 0; row < m_nFixedRowCount; ++row) {
        int x = 0;
        for (int col = 0; col < m_nFixedColumnCount; ++col) {
            DrawFixedCell(dc, row, col, QRect(x, y, GetColumnWidth(col), GetRowHeight(row)), false);
            x += GetColumnWidth(col);
        }
        y += GetRowHeight(row);
    }

    // Walks the rows or columns of a band, skipping those outside the clip box.
    auto forRows = [&](int first, int last, int start, auto draw) {
        int top = start;
        for (int row = first; row <= last; ++row) {
            const int height = GetRowHeight(row);
            // A band starting past the clip ends the walk, and one ending above it is skipped.
            // With clipTop 100, a row at 90 with height 10 ends at 99 and is not drawn.
            if (top > clipBottom)
                break;
            if (top + height - 1 >= clipTop)
                draw(row, top);
            top += height;
        }
    };
    auto forCols = [&](int first, int last, int start, auto draw) {
        int left = start;
        for (int col = first; col <= last; ++col) {
            const int width = GetColumnWidth(col);
            if (left > clipRight)
                break;
            if (left + width - 1 >= clipLeft)
                draw(col, left);
            left += width;
        }
    };

    // Row headers, column headers, then the normal cells.
    forRows(topLeft.row, visible.GetMaxRow(), fixedHeight, [&](int row, int top) {
        forCols(0, m_nFixedColumnCount - 1, 0, [&](int col, int left) {
            DrawFixedCell(dc, row, col, QRect(left, top, GetColumnWidth(col), GetRowHeight(row)), false);
        });
    });
    forRows(0, m_nFixedRowCount - 1, 0, [&](int row, int top) {
        forCols(topLeft.col, visible.GetMaxCol(), fixedWidth, [&](int col, int left) {
            DrawFixedCell(dc, row, col, QRect(left, top, GetColumnWidth(col), GetRowHeight(row)), false);
        });
    });
    forRows(topLeft.row, visible.GetMaxRow(), fixedHeight, [&](int row, int top) {
        forCols(topLeft.col, visible.GetMaxCol(), fixedWidth, [&](int col, int left) {
            DrawCell(dc, row, col, QRect(left, top, GetColumnWidth(col), GetRowHeight(row)), false);
        });
    });

    // Grid lines on the cells' right and bottom edges; fixed cells draw their own borders.
    dc.setPen(QPen(FromColorref(m_crGridLines), 0));
    if (m_nGridLines == GRID_LINES_VERT || m_nGridLines == GRID_LINES_BOTH) {
        int x = fixedWidth;
        // Each line lies on a column's inclusive right pixel. A fixed width of 40 and columns of
        // 30 put lines at 69, 99 and so on, from below the fixed rows down to the visible bottom.
        for (int col = topLeft.col; col <= visible.GetMaxCol() && col < m_nColumnCount; ++col) {
            x += GetColumnWidth(col);
            LineWin(dc, x - 1, fixedHeight, x - 1, visRect.bottom());
        }
    }
    if (m_nGridLines == GRID_LINES_HORZ || m_nGridLines == GRID_LINES_BOTH) {
        int yy = fixedHeight;
        for (int row = topLeft.row; row <= visible.GetMaxRow() && row < m_nRowCount; ++row) {
            yy += GetRowHeight(row);
            LineWin(dc, fixedWidth, yy - 1, visRect.right(), yy - 1);
        }
    }
    dc.setPen(Qt::NoPen);
}

// Draws a cell's image at the rectangle's left and moves the left edge past it.
static void DrawImage(QPainter& dc, const std::vector<QPixmap>* images, int image, QRect& rect, int margin)
{
    // An index outside the list, or no list at all, leaves the rectangle as it is.
    if (!images || image < 0 || image >= static_cast<int>(images->size()))
        return;
    const QPixmap& pixmap = (*images)[image];
    DrawPicture(dc, rect.topLeft(), pixmap);
    rect.setLeft(rect.left() + pixmap.width() + margin);
}

bool CGridCtrl::DrawFixedCell(QPainter& dc, int nRow, int nCol, QRect rect, bool)
{
    // Nothing is drawn while drawing is off, and the call returns false.
    if (!m_bRedraw)
        return false;
    GRIDITEM item;
    item.row = nRow;
    item.col = nCol;
    item.mask = GRIDIF_TEXT | GRIDIF_IMAGE | GRIDIF_BKCLR | GRIDIF_FGCLR | GRIDIF_FORMAT;
    if (!GetItem(&item))
        return false;
    // The font is fetched separately, because the item mask does not ask for it.
    item.lfFont = GetItemFont(nRow, nCol);

    // A printed header gets no background fill.
    if (!IsPrinting(dc))
        dc.fillRect(WinArea(rect),
                    FromColorref(item.crBkClr == CLR_DEFAULT ? m_crFixedBack : item.crBkClr));
    const QColor textColour = FromColorref(item.crFgClr == CLR_DEFAULT ? m_crFixedText : item.crFgClr);
    dc.save();
    dc.setFont(item.lfFont);

    const CGridCellID focus = GetFocusCell();
    // Headers in the focus cell's row or column are drawn sunken and the others raised; an invalid
    // focus leaves them all raised.
    const bool sharesFocus = IsValid(focus) && (focus.row == nRow || focus.col == nCol);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    if (!sharesFocus) {
        // Raised: light on top and left, dark on right and bottom.
        dc.setPen(QPen(SysColour(QPalette::Light), 0));
        LineWin(dc, r, t, l, t);
        LineWin(dc, l, t, l, b);
        dc.setPen(QPen(SysColour(QPalette::Shadow), 0));
        LineWin(dc, r, t, r, b);
        LineWin(dc, r, b, l, b);
        rect.adjust(1, 1, -1, -1);
    } else {
        // Sunken inner edge over the cell's full area: dark shadow on top
        // and left, the 3-D light on right and bottom; the text keeps the
        // right and bottom lines' room.
        dc.setPen(QPen(SysColour(QPalette::Shadow), 0));
        dc.drawLine(l, t, r, t);
        dc.drawLine(l, t, l, b);
        dc.setPen(QPen(SysColour(QPalette::Midlight), 0));
        dc.drawLine(r, t, r, b);
        dc.drawLine(l, b, r, b);
        rect.adjust(1, 1, 0, 0);
    }
    rect.adjust(m_nTextMargin, 0, -m_nTextMargin, 0);
    DrawImage(dc, m_pImageList, item.iImage, rect, m_nTextMargin);
    dc.setPen(textColour);
    DrawCellText(dc, rect, item.szText, item.nFormat);
    dc.restore();
    return true;
}

bool CGridCtrl::DrawCell(QPainter& dc, int nRow, int nCol, QRect rect, bool)
{
    if (!m_bRedraw)
        return false;
    GRIDITEM item;
    item.row = nRow;
    item.col = nCol;
    item.mask = GRIDIF_TEXT | GRIDIF_IMAGE | GRIDIF_STATE | GRIDIF_BKCLR | GRIDIF_FGCLR | GRIDIF_FORMAT;
    if (!GetItem(&item))
        return false;
    item.lfFont = GetItemFont(nRow, nCol);
    const QColor back = FromColorref(item.crBkClr == CLR_DEFAULT ? m_crCellBack : item.crBkClr);
    QColor text = FromColorref(item.crFgClr == CLR_DEFAULT ? m_crCellText : item.crFgClr);
    const bool printing = IsPrinting(dc);

    dc.save();
    // The whole cell including the line positions, which the grid lines draw over.
    const QRect whole = WinArea(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    // A focused cell keeps its own background, gets a black outline and has its text moved in by a
    // pixel. Otherwise a selected cell takes the highlight colours. Focus wins over selection, and
    // on a printer both are ignored, leaving only the cell's background.
    if ((item.state & GRIDIS_FOCUSED) && !printing) {
        dc.fillRect(whole, back);
        dc.setPen(QPen(Qt::black, 0));
        OutlineWin(dc, rect);
        rect.adjust(1, 1, -1, -1);
    } else if ((item.state & GRIDIS_SELECTED) && !printing) {
        dc.fillRect(whole, SysColour(QPalette::Highlight));
        text = SysColour(QPalette::HighlightedText);
    } else {
        dc.fillRect(whole, back);
    }
    // The drop highlight outlines the rectangle as it stands after the focus inset, so on the
    // focus cell it lies one pixel inside.
    if ((item.state & GRIDIS_DROPHILITED) && !printing) {
        dc.setPen(QPen(Qt::black, 0));
        OutlineWin(dc, rect);
    }
    dc.setFont(item.lfFont);
    rect.adjust(m_nTextMargin, 0, -m_nTextMargin, 0);
    DrawImage(dc, m_pImageList, item.iImage, rect, m_nTextMargin);
    dc.setPen(text);
    DrawCellText(dc, rect, item.szText, item.nFormat);
    dc.restore();
    return true;
}

bool CGridCtrl::RedrawCell(int nRow, int nCol)
{
    // Hidden or scrolled-off cells are not drawn and give false.
    if (!m_bRedraw || !IsCellVisible(nRow, nCol))
        return false;
    QRect rect;
    if (!GetCellRect(nRow, nCol, &rect))
        return false;
    // Drawn at once, the cell and its grid lines.
    viewport()->repaint(rect);
    return true;
}

bool CGridCtrl::RedrawRow(int nRow)
{
    bool all = true;
    // RedrawCell is evaluated before the &&, so every column is still tried after one fails. The
    // result is true only if every cell was visible and drawn.
    for (int col = 0; col < m_nColumnCount; ++col)
        all = RedrawCell(nRow, col) && all;
    return all;
}

bool CGridCtrl::RedrawColumn(int nCol)
{
    bool all = true;
    for (int row = 0; row < m_nRowCount; ++row)
        all = RedrawCell(row, nCol) && all;
    return all;
}

bool CGridCtrl::InvalidateCellArea(const CGridCellID& cell)
{
    if (!m_bRedraw || !IsCellVisible(cell))
        return false;
    QRect rect;
    if (!GetCellRect(cell, &rect))
        return false;
    // update queues the area for the next paint, unlike RedrawCell's immediate repaint.
    viewport()->update(rect);
    return true;
}

bool CGridCtrl::InvalidateCellArea(const CGridCellRange& range)
{
    if (!m_bRedraw)
        return false;
    // The range is first cut to the visible cells so that its corners can be located on screen.
    const CGridCellRange visible = range.Intersect(GetVisibleRange());
    QRect rect;
    if (!GetRangeRect(visible, &rect))
        return false;
    viewport()->update(rect);
    return true;
}

void CGridCtrl::SetRedraw(bool bAllowDraw, bool bResetScrollBars)
{
    qCDebug(lcTrace, "%s: Setting redraw to %s", metaObject()->className(), bAllowDraw ? "TRUE" : "FALSE");
    // Turning drawing back on queues a full repaint. The bars, skipped while drawing was off, are
    // recomputed only when the reset flag asks.
    if (bAllowDraw && !m_bRedraw)
        viewport()->update();
    // The flag is set before UpdateScrollBars, which does nothing while it is false.
    m_bRedraw = bAllowDraw;
    if (bResetScrollBars)
        UpdateScrollBars();
}
