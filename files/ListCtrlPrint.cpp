/*
 * Prints a QTableWidget as a ruled table whose columns are scaled to the width between millimetre
 * margins. OnPreparePrinting copies the list's counts, column widths, header alignments and
 * titles, then runs the base print dialog. OnBeginPrinting measures on the printer, turns the
 * widths into scaled positions and finds the rows per page and the page count. OnPrint then draws
 * each page. OnBeginPrinting adds up m_pColPos in place, so each run needs a fresh
 * OnPreparePrinting first.
 */
#include "ListCtrlPrint.h"

#include "Language.h"
#include "Prompt.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

namespace {
// Row and header heights get this much room above the text's height.
constexpr int kRowPadding = 4;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kHeadingBuffer = 128;

// Truncates toward zero: 10 mm at 600 dots per inch gives 6000 / 25.4 = 236.2, so 236 device
// units.
int MillimetresToDevice(int mm, int resolution)
{
    return static_cast<int>(mm * resolution / kMillimetresPerInch);
}

QFont PointFont(const QString& family, int points)
{
    QFont font(family);
    font.setPointSize(points);
    return font;
}

// The printer's own measure of a text, not the screen's.
QSize MeasureX(const QFont& font, QPaintDevice* device)
{
    const QFontMetrics metrics(font, device);
    return {metrics.horizontalAdvance(QLatin1Char('X')), metrics.height()};
}

void RefuseLayout()
{
    ShowPrompt(Tr("页面放不下报表, 无法打印!", "The report does not fit on the page; nothing is printed."), MB_OK,
               g_bChinese ? WARNING_CAPTION_CN : WARNING_CAPTION_EN);
}
}

CListCtrlPrint::CListCtrlPrint() = default;

// Refuses without a list, rows or columns, before any dialog. Index 0 of m_pColPos stays 0, and
// the rest hold raw widths until OnBeginPrinting. The page count is unknown yet, so the dialog
// gets the open range; OnBeginPrinting later sets maxPage and cuts toPage to it.
bool CListCtrlPrint::OnPreparePrinting(PrintInfo& info, bool preview)
{
    info.minPage = 1;
    if (!m_pList || m_pList->rowCount() < 1 || m_pList->columnCount() < 1)
        return false;
    m_nItems = m_pList->rowCount();
    m_nColumns = m_pList->columnCount();
    m_pColPos.assign(static_cast<size_t>(m_nColumns) + 1, 0);
    m_pColFormat.assign(static_cast<size_t>(m_nColumns), 0);
    m_ppColTitle.clear();
    for (int i = 0; i < m_nColumns; ++i) {
        m_pColPos[static_cast<size_t>(i) + 1] = m_pList->columnWidth(i);
        const QTableWidgetItem* head = m_pList->horizontalHeaderItem(i);
        m_pColFormat[static_cast<size_t>(i)] = head ? head->textAlignment() : Qt::AlignLeft;
        // Read through a buffer of 128 characters, its terminating zero included.
        m_ppColTitle << (head ? head->text().left(kHeadingBuffer - 1) : QString());
    }
    return CPrinterJob::OnPreparePrinting(info, preview);
}

QRect CListCtrlPrint::PageArea(const PrintInfo& info) const
{
    // m_rcMargin keeps the right and bottom margins in its width and height. All four margins use
    // the horizontal resolution, e.g. 10 mm at 600 dpi trims 236 units from every side.
    const int resolution = info.printer->logicalDpiX();
    return info.rectDraw.adjusted(MillimetresToDevice(m_rcMargin.left(), resolution),
                                  MillimetresToDevice(m_rcMargin.top(), resolution),
                                  -MillimetresToDevice(m_rcMargin.width(), resolution),
                                  -MillimetresToDevice(m_rcMargin.height(), resolution));
}

bool CListCtrlPrint::OnBeginPrinting(QPainter& dc, PrintInfo& info)
{
    m_fontList = PointFont(m_strListFont, m_nListPoints);
    m_fontHeader = PointFont(m_strHeaderFont, m_nHeaderPoints);
    m_fontFooter = PointFont(m_strFooterFont, m_nFooterPoints);
    m_pDevice = info.printer;
    m_sizeList = MeasureX(m_fontList, m_pDevice) + QSize(0, kRowPadding);
    m_sizeHeader = MeasureX(m_fontHeader, m_pDevice) + QSize(0, kRowPadding);
    m_sizeFooter = MeasureX(m_fontFooter, m_pDevice);

    // Widths become running positions, then every position is scaled so the last meets the page
    // width. Widths 50, 100, 50 give 0, 50, 150, 200; on a 4488-unit page the factor is 22.44 and
    // the positions become 0, 1122, 3366, 4488.
    for (int i = 1; i <= m_nColumns; ++i)
        m_pColPos[static_cast<size_t>(i)] += m_pColPos[static_cast<size_t>(i) - 1];
    QRect page = PageArea(info);
    const int total = m_pColPos.back();
    if (total <= 0 || page.width() <= 0 || page.height() <= 0) {
        RefuseLayout();
        return false;
    }
    const double factor = static_cast<double>(page.width()) / total;
    for (int& position : m_pColPos)
        position = static_cast<int>(position * factor);

    // The measure-only passes move page's top below both headers (the number is measured as page 0
    // of 0). The footer passes pull footer's bottom up, and m_nFooterArea keeps their heights plus
    // 2.
    PrintListHeader(dc, page, true);
    PrintPageHeader(dc, page, 0, 0, true);
    QRect footer = page;
    const int listFooter = PrintListFooter(dc, footer, true).height();
    const int pageFooter = PrintPageFooter(dc, footer, true).height();
    m_nFooterArea = pageFooter + listFooter + 2;
    const int rowStep = m_sizeList.height() + 1;
    // QRect's bottom is its last row of pixels, not the edge below it.
    m_nRowsPerPage = (footer.bottom() + 1 - page.top()) / rowStep - 1;
    if (m_nRowsPerPage < 1) {
        RefuseLayout();
        return false;
    }
    // Rounds up: 250 rows at 99 per page gives (250 + 98) / 99 = 3 pages.
    m_nMaxPage = std::max(1, (m_nItems + m_nRowsPerPage - 1) / m_nRowsPerPage);
    info.maxPage = m_nMaxPage;
    info.toPage = std::min(info.toPage, m_nMaxPage);
    return true;
}

void CListCtrlPrint::OnEndPrinting(QPainter&, PrintInfo&) {}

// Center wins over right when both bits are set, and any other horizontal flag prints left.
// Vertical bits are dropped because the callers add AlignVCenter.
int CListCtrlPrint::AlignmentOf(int column, const std::vector<int>& formats)
{
    const int format = formats[static_cast<size_t>(column)];
    if (format & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (format & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

void CListCtrlPrint::OnPrint(QPainter& dc, PrintInfo& info)
{
    QRect page = PageArea(info);
    m_rcPage = page;
    dc.setBackgroundMode(Qt::TransparentMode);
    PrintPageHeader(dc, page, info.currentPage, info.maxPage, false);
    PrintListHeader(dc, page, false);

    dc.setFont(m_fontList);
    const int rowHeight = m_sizeList.height();
    const int firstRow = (info.currentPage - 1) * m_nRowsPerPage;
    int y = page.top();
    // Every page draws all m_nRowsPerPage slots, so on the last page the slots past the last item
    // stay empty but ruled.
    for (int row = firstRow; row < firstRow + m_nRowsPerPage; ++row) {
        for (int i = 0; i < m_nColumns; ++i) {
            const QRect cell(QPoint(page.left() + m_pColPos[static_cast<size_t>(i)], y),
                             QPoint(page.left() + m_pColPos[static_cast<size_t>(i) + 1], y + rowHeight));
            if (row < m_nItems) {
                const QTableWidgetItem* item = m_pList->item(row, i);
                if (item)
                    dc.drawText(cell, AlignmentOf(i, m_pColFormat) | Qt::AlignVCenter, item->text());
            }
            dc.drawLine(cell.topLeft(), cell.bottomLeft());
            dc.drawLine(cell.topLeft(), cell.topRight());
        }
        const int right = page.left() + m_pColPos.back();
        dc.drawLine(right, y, right, y + rowHeight);
        y += rowHeight + 1;
    }
    dc.drawLine(page.left(), y, page.right(), y);

    // A fresh page area, topped m_nFooterArea above its bottom, puts the footers at the page
    // bottom however many rows were drawn.
    QRect footer = PageArea(info);
    footer.setTop(footer.bottom() + 1 - m_nFooterArea);
    PrintListFooter(dc, footer, false);
    PrintPageFooter(dc, footer, false);
}

QString CListCtrlPrint::PageNumberText(int page, int maxPage) const
{
    // m_strPageFormat must take two int conversions, the page then the count: Page %d of %d on
    // page 2 of 3 gives Page 2 of 3.
    return QString::asprintf(m_strPageFormat.toUtf8().constData(), page, maxPage);
}

QSize CListCtrlPrint::PrintPageHeader(QPainter& dc, QRect& rect, int page, int maxPage, bool measureOnly)
{
    if (!measureOnly)
        dc.setFont(m_fontHeader);
    const QFontMetrics metrics(m_fontHeader, m_pDevice);
    // An empty rectangle at the right edge stands for no page number, leaving the header text the
    // whole width.
    QRect number(rect.right(), rect.top(), 0, 0);
    if (!m_strPageFormat.isEmpty()) {
        const QString text = PageNumberText(page, maxPage);
        const QRect size = metrics.boundingRect(rect, Qt::TextWordWrap | Qt::AlignRight, text);
        number = QRect(rect.right() - size.width(), rect.top(), size.width(), size.height());
        if (!measureOnly)
            dc.drawText(number, Qt::TextWordWrap | Qt::AlignRight, text);
    }
    int height = number.height();
    if (!m_strHeader.isEmpty()) {
        const QRect area(rect.left(), rect.top(), std::max(0, number.left() - rect.left()), rect.height());
        const QRect size = metrics.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft, m_strHeader);
        if (!measureOnly)
            dc.drawText(area, Qt::TextWordWrap | Qt::AlignLeft, m_strHeader);
        height = std::max(height, size.height());
    }
    rect.setTop(rect.top() + height);
    return {rect.width(), height};
}

QSize CListCtrlPrint::PrintPageFooter(QPainter& dc, QRect& rect, bool measureOnly)
{
    // Without footer text the footer takes no room, so m_nFooterArea is just 2.
    if (m_strFooter.isEmpty())
        return {0, 0};
    if (!measureOnly)
        dc.setFont(m_fontFooter);
    const QFontMetrics metrics(m_fontFooter, m_pDevice);
    const QRect size = metrics.boundingRect(rect, Qt::TextWordWrap | Qt::AlignLeft, m_strFooter);
    if (!measureOnly)
        dc.drawText(QRect(rect.left(), rect.top(), rect.width(), size.height()), Qt::TextWordWrap | Qt::AlignLeft,
                    m_strFooter);
    rect.setBottom(rect.bottom() - size.height());
    return {rect.width(), size.height()};
}

QSize CListCtrlPrint::PrintListHeader(QPainter& dc, QRect& rect, bool measureOnly)
{
    // The column header row uses the list font and the list row height, not the header font.
    const int rowHeight = m_sizeList.height();
    if (!measureOnly) {
        dc.setFont(m_fontList);
        dc.drawRect(QRect(rect.left(), rect.top(), rect.width(), rowHeight));
        for (int i = 0; i < m_nColumns; ++i) {
            const QRect cell(QPoint(rect.left() + m_pColPos[static_cast<size_t>(i)], rect.top()),
                             QPoint(rect.left() + m_pColPos[static_cast<size_t>(i) + 1], rect.top() + rowHeight));
            // Cells are filled white when the painter has no brush; a missing title prints empty.
            dc.fillRect(cell, dc.brush().style() == Qt::NoBrush ? QBrush(Qt::white) : dc.brush());
            dc.drawRect(cell);
            dc.drawText(cell, AlignmentOf(i, m_pColFormat) | Qt::AlignVCenter, m_ppColTitle.value(i));
        }
    }
    rect.setTop(rect.top() + rowHeight);
    return {rect.width(), rowHeight};
}

// Takes no room and draws nothing, so the footer area counts only the page footer.
QSize CListCtrlPrint::PrintListFooter(QPainter&, QRect&, bool)
{
    return {0, 0};
}
