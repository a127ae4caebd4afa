// Row and cell steps the program's report-style lists share (both are
// QTableWidgets): insert a row with its first text, set one cell's text.
#pragma once

class QString;
class QTableWidget;

// Inserts a row at row (clamped to the end) whose first cell holds text;
// its index, or -1 for a negative row.
int InsertTableRow(QTableWidget& table, int row, const QString& text);
// The text of an existing cell; false outside the rows and columns.
bool SetTableCellText(QTableWidget& table, int row, int column, const QString& text);
