/*
 * Inserts rows and sets cell text in a QTableWidget; both steps check their indexes first and
 * create a cell item when the cell has none.
 */
#include "TableRows.h"

#include <QTableWidget>

#include <algorithm>

int InsertTableRow(QTableWidget& table, int row, const QString& text)
{
    if (row < 0)
        return -1;
    // A row past the end appends: row 9 on a 3-row table inserts at 3.
    const int index = std::min(row, table.rowCount());
    table.insertRow(index);
    table.setItem(index, 0, new QTableWidgetItem(text));
    return index;
}

bool SetTableCellText(QTableWidget& table, int row, int column, const QString& text)
{
    if (row < 0 || row >= table.rowCount() || column < 0 || column >= table.columnCount())
        return false;
    // An empty cell has no item yet; setItem gives the new one to the table.
    if (QTableWidgetItem* cell = table.item(row, column))
        cell->setText(text);
    else
        table.setItem(row, column, new QTableWidgetItem(text));
    return true;
}
