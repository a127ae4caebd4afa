// Prints the rows and columns of a report list as a ruled table, page by
// page, with a page header (text and page number) and a footer. Columns are
// scaled to the width between the margins.
#pragma once

#include "PrinterJob.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QTableWidget;

class CListCtrlPrint : public CPrinterJob {
public:
    CListCtrlPrint();

    bool OnPreparePrinting(PrintInfo& info, bool preview = false) override;
    bool OnBeginPrinting(QPainter& dc, PrintInfo& info) override;
    void OnPrint(QPainter& dc, PrintInfo& info) override;
    void OnEndPrinting(QPainter& dc, PrintInfo& info) override;

    // Each moves the rectangle's top (or bottom) past what it drew; with
    // measureOnly nothing is drawn.
    QSize PrintPageHeader(QPainter& dc, QRect& rect, int page, int maxPage, bool measureOnly);
    QSize PrintPageFooter(QPainter& dc, QRect& rect, bool measureOnly);
    QSize PrintListHeader(QPainter& dc, QRect& rect, bool measureOnly);
    QSize PrintListFooter(QPainter& dc, QRect& rect, bool measureOnly);

    int RowsPerPage() const { return m_nRowsPerPage; }
    int MaxPage() const { return m_nMaxPage; }
    const std::vector<int>& ColumnPositions() const { return m_pColPos; }
    QRect PageRect() const { return m_rcPage; }

    // Left, top, right, bottom, in millimetres.
    QRect m_rcMargin{10, 10, 10, 10};
    QTableWidget* m_pList = nullptr;   // not owned
    QString m_strHeader;
    QString m_strFooter;
    QString m_strPageFormat;           // a printf format of the page, then the page count
    QString m_strHeaderFont = QStringLiteral("Arial");
    QString m_strFooterFont = QStringLiteral("Times New Roman");
    QString m_strListFont = QStringLiteral("Arial");
    int m_nHeaderPoints = 12;
    int m_nFooterPoints = 6;
    int m_nListPoints = 8;

private:
    QRect PageArea(const PrintInfo& info) const;
    QString PageNumberText(int page, int maxPage) const;
    static int AlignmentOf(int column, const std::vector<int>& formats);

    QFont m_fontList;
    QFont m_fontHeader;
    QFont m_fontFooter;
    QSize m_sizeList;
    QSize m_sizeHeader;
    QSize m_sizeFooter;
    std::vector<int> m_pColPos;        // count + 1 positions, the first 0
    std::vector<int> m_pColFormat;     // each column's alignment flags
    QStringList m_ppColTitle;
    int m_nRowsPerPage = 1;
    int m_nColumns = 0;
    int m_nItems = 0;
    int m_nFooterArea = 0;
    int m_nMaxPage = 1;
    QRect m_rcPage;
    QPaintDevice* m_pDevice = nullptr;   // the printer measured on; not owned
};
