// A report list that draws every cell itself: background and text colour per
// column, per row and per cell, an alignment per column, a fixed row height,
// and the gradient header CHeaderCtrlCl. Columns cannot be resized by
// dragging, and the navigation keys other than Page Up do nothing.
#pragma once

#include "Colors.h"

#include <QTableWidget>

#include <vector>

class CHeaderCtrlCl;

class CListCtrlCl : public QTableWidget {
    Q_OBJECT
public:
    // Column formats as InsertColumn takes them.
    static constexpr int LVCFMT_LEFT = 0;
    static constexpr int LVCFMT_RIGHT = 1;
    static constexpr int LVCFMT_CENTER = 2;

    explicit CListCtrlCl(QWidget* parent = nullptr);
    ~CListCtrlCl() override;

    CHeaderCtrlCl* GetHeaderCtrl() const { return m_header; }

    // Appends the heading and its alignment code to the header; columns are
    // inserted at the end. Returns the new column's index, -1 on failure.
    int InsertColumn(int column, const QString& heading, int format, int width, int subItem = -1);
    // Rows: the item of column 0, then the texts of the others.
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const { return rowCount(); }
    bool DeleteAllItems();

    // Only the last cell colour is in force: each call replaces the earlier
    // cell entries, whole-row entries included.
    void SetCellBkColor(int column, int row, COLORREF colour);
    void SetRowBkColor(int row, COLORREF colour);
    void SetColumnBkColor(int column, COLORREF colour);
    void SetColumnTextColor(int column, COLORREF colour);
    void SetCellTextColor(int column, int row, COLORREF colour);
    void SetRowTextColor(int row, COLORREF colour);
    bool SetTextColor(COLORREF colour);
    // 0 keeps the system's row height. Answers 0, as the list does when it
    // measures its rows again.
    int SetRowHeight(int height);
    int RowHeight() const { return m_nRowHeight; }

    void SetHeaderGradient(int red, int green, int blue, int step);
    void SetHeaderHeightFactor(float factor);
    void SetHeaderTextColor(COLORREF colour);
    bool ClearHeadingTexts();

    // Paints one cell: the row's highlight when selected, else the list's
    // background under the column's and the cell's colours.
    void DrawCell(QPainter& dc, const QRect& rect, int row, int column, bool selected) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct ColumnColor {
        int column;
        COLORREF colour;
    };
    struct CellColor {
        int row;
        int column;
        COLORREF colour;
    };

    void SetOnlyCell(std::vector<CellColor>& list, int row, int column, COLORREF colour);
    void AppendRow(std::vector<CellColor>& list, int row, COLORREF colour);
    static const COLORREF* Find(const std::vector<ColumnColor>& list, int column);
    static const COLORREF* Find(const std::vector<CellColor>& list, int row, int column);

    CHeaderCtrlCl* m_header;   // owned by the list as its Qt child
    int m_nRowHeight = 0;
    int m_systemRowHeight;
    std::vector<ColumnColor> m_columnBkColors;
    std::vector<CellColor> m_cellBkColors;
    std::vector<ColumnColor> m_columnTextColors;
    std::vector<CellColor> m_cellTextColors;
    COLORREF m_textColor = RGB(0, 0, 0);
};
