/*
 * Shows a table as a plain report list: fixed, unmovable columns, no row header or grid, whole-row
 * selection and no editing. Colours are kept as a list of row, column and colour entries that only
 * grows until rows are deleted or the colours are cleared. The delegate asks ColorsOf for each
 * cell as it is painted. The newest entry for a cell wins, and a cell with no entry falls back to
 * the palette's text and base colours.
 */
#include "ColorListCtrl.h"

#include "Drawing.h"
#include "TableRows.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Draws the cell as usual, in the colours the list gives it.
class ColorDelegate : public QStyledItemDelegate {
public:
    explicit ColorDelegate(CColorListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const CColorListCtrl::CellColors colours = m_list->ColorsOf(index.row(), index.column());
        option->backgroundBrush = colours.background;
        option->palette.setColor(QPalette::Text, colours.text);
    }

private:
    const CColorListCtrl* m_list;
};

}

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab is no key of a list: it moves no cell.
    setTabKeyNavigation(false);
    setItemDelegate(new ColorDelegate(this));
}

CColorListCtrl::~CColorListCtrl() = default;

int CColorListCtrl::InsertColumn(int column, const QString& heading, int width)
{
    // Any non-negative column appends at the end: with two columns, InsertColumn(0, ...) adds and
    // returns index 2.
    if (column < 0)
        return -1;
    const int index = columnCount();
    insertColumn(index);
    setHorizontalHeaderItem(index, new QTableWidgetItem(heading));
    setColumnWidth(index, width);
    return index;
}

int CColorListCtrl::InsertItem(int row, const QString& text)
{
    return InsertTableRow(*this, row, text);
}

bool CColorListCtrl::SetItemText(int row, int column, const QString& text)
{
    return SetTableCellText(*this, row, column, text);
}

void CColorListCtrl::SetCellColors(int row, int column, COLORREF text, COLORREF background)
{
    // Each call adds a new entry, even for a cell that is already coloured, and repaints the view
    // at once.
    m_entries.push_back({row, column, text, background});
    viewport()->repaint();
}

void CColorListCtrl::SetRowColors(int row, COLORREF text, COLORREF background)
{
    // Covers only the columns that exist now; a column added later keeps the default colours.
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        SetCellColors(row, column, text, background);
}

void CColorListCtrl::ClearColors()
{
    m_entries.clear();
    viewport()->repaint();
}

bool CColorListCtrl::DeleteItem(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    removeRow(row);
    // Only the removed row's entries are dropped; entries are matched by row number, not by item.
    std::erase_if(m_entries, [row](const Entry& entry) { return entry.row == row; });
    return true;
}

bool CColorListCtrl::DeleteAllItems()
{
    setRowCount(0);
    ClearColors();
    return true;
}

CColorListCtrl::CellColors CColorListCtrl::ColorsOf(int row, int column) const
{
    CellColors colours{palette().color(QPalette::Text), palette().color(QPalette::Base)};
    // Searching from the newest entry makes the last setting win. A row coloured blue after one of
    // its cells was coloured red shows that cell blue.
    const auto match = std::ranges::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& entry) {
        return entry.row == row && entry.column == column;
    });
    if (match != m_entries.rend())
        colours = {FromColorref(match->text), FromColorref(match->background)};
    return colours;
}
