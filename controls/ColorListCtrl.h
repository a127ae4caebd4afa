// A report list whose cells take a text and a background colour from a list
// of entries; the last entry matching a cell wins. Columns cannot be resized
// by dragging.
#pragma once

#include "Colors.h"

#include <QTableWidget>

#include <vector>

class CColorListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CColorListCtrl(QWidget* parent = nullptr);
    ~CColorListCtrl() override;

    // Columns are appended; returns the new index, -1 on failure.
    int InsertColumn(int column, const QString& heading, int width);
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    int GetItemCount() const { return rowCount(); }

    void SetCellColors(int row, int column, COLORREF text, COLORREF background);
    // One entry per column of the header.
    void SetRowColors(int row, COLORREF text, COLORREF background);
    void ClearColors();
    // Removes the row and its entries; later rows' entries keep their row numbers.
    bool DeleteItem(int row);
    bool DeleteAllItems();

    struct CellColors {
        QColor text;
        QColor background;
    };
    // The system's text and window colours, overridden by the last matching entry.
    CellColors ColorsOf(int row, int column) const;

private:
    struct Entry {
        int row;
        int column;
        COLORREF text;
        COLORREF background;
    };

    std::vector<Entry> m_entries;
};
