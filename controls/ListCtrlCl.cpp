#include "ListCtrlCl.h"

#include "Drawing.h"
#include "HeaderCtrlCl.h"
#include "TableRows.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>

namespace {

// Alignment code of each column format; any other format is centred.
struct FormatCode {
    int format;
    char code;
};
constexpr std::array kFormatCodes = {
    FormatCode{CListCtrlCl::LVCFMT_LEFT, '0'},
    FormatCode{CListCtrlCl::LVCFMT_RIGHT, '2'},
    FormatCode{CListCtrlCl::LVCFMT_CENTER, '1'},
};
constexpr char kOtherFormatCode = '1';

// Keys the list swallows. Page Up is not among them and still moves the selection.
constexpr std::array kSwallowedKeys = {
    Qt::Key_Tab,  Qt::Key_PageDown, Qt::Key_End,  Qt::Key_Home,   Qt::Key_Left,
    Qt::Key_Up,   Qt::Key_Right,    Qt::Key_Down, Qt::Key_Delete,
};

// The system's default GUI font (8 pt, a 13-pixel cell) sets the text's
// vertical offset in a cell; the text itself is drawn in the language font.
constexpr int kGuiFontCellHeight = 13;

// A cell's text is read into a 256-character buffer: 255 and the end.
constexpr int kCellTextChars = 255;

// Column 0's fill reaches this far left of its label.
constexpr int kFirstColumnFillLeft = 2;

QChar CodeOfFormat(int format)
{
    const auto* entry = std::ranges::find(kFormatCodes, format, &FormatCode::format);
    return QChar(entry != kFormatCodes.end() ? entry->code : kOtherFormatCode);
}

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CListCtrlCl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_list->DrawCell(*painter, option.rect, index.row(), index.column(),
                         option.state & QStyle::State_Selected);
    }

private:
    const CListCtrlCl* m_list;
};

}

CListCtrlCl::CListCtrlCl(QWidget* parent) : QTableWidget(parent), m_header(new CHeaderCtrlCl(this))
{
    setHorizontalHeader(m_header);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setSectionsMovable(false);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(false);
    // The header tracks the item under the mouse (hot tracking).
    m_header->setAttribute(Qt::WA_Hover);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_systemRowHeight = verticalHeader()->defaultSectionSize();

    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setItemDelegate(new CellDelegate(this));
}

CListCtrlCl::~CListCtrlCl() = default;

int CListCtrlCl::InsertColumn(int column, const QString& heading, int format, int width, int)
{
    if (column < 0)
        return -1;
    const int index = std::min(column, columnCount());
    insertColumn(index);
    setColumnWidth(index, width);
    // Stored only for a column that exists, so later headings keep their places.
    m_header->AppendHeading(heading, CodeOfFormat(format));
    return index;
}

int CListCtrlCl::InsertItem(int row, const QString& text)
{
    return InsertTableRow(*this, row, text);
}

bool CListCtrlCl::SetItemText(int row, int column, const QString& text)
{
    return SetTableCellText(*this, row, column, text);
}

QString CListCtrlCl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool CListCtrlCl::DeleteAllItems()
{
    setRowCount(0);
    return true;
}

// One cell entry replaces every earlier one of the list.
void CListCtrlCl::SetOnlyCell(std::vector<CellColor>& list, int row, int column, COLORREF colour)
{
    list.clear();
    list.push_back({row, column, colour});
}

// A whole row is one cell entry per column of the header.
void CListCtrlCl::AppendRow(std::vector<CellColor>& list, int row, COLORREF colour)
{
    for (int column = 0; column < m_header->count(); ++column)
        list.push_back({row, column, colour});
}

void CListCtrlCl::SetCellBkColor(int column, int row, COLORREF colour)
{
    SetOnlyCell(m_cellBkColors, row, column, colour);
}

void CListCtrlCl::SetRowBkColor(int row, COLORREF colour)
{
    AppendRow(m_cellBkColors, row, colour);
}

void CListCtrlCl::SetColumnBkColor(int column, COLORREF colour)
{
    m_columnBkColors.push_back({column, colour});
}

void CListCtrlCl::SetColumnTextColor(int column, COLORREF colour)
{
    m_columnTextColors.push_back({column, colour});
}

void CListCtrlCl::SetCellTextColor(int column, int row, COLORREF colour)
{
    SetOnlyCell(m_cellTextColors, row, column, colour);
}

void CListCtrlCl::SetRowTextColor(int row, COLORREF colour)
{
    AppendRow(m_cellTextColors, row, colour);
}

bool CListCtrlCl::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    return true;
}

int CListCtrlCl::SetRowHeight(int height)
{
    m_nRowHeight = height;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height > 0 ? height : m_systemRowHeight);
    // What the list's answer to being measured again is: always 0.
    return 0;
}

void CListCtrlCl::SetHeaderGradient(int red, int green, int blue, int step)
{
    m_header->SetGradient(red, green, blue, step);
}

void CListCtrlCl::SetHeaderHeightFactor(float factor)
{
    m_header->SetHeightFactor(factor);
}

void CListCtrlCl::SetHeaderTextColor(COLORREF colour)
{
    m_header->SetTextColor(colour);
}

bool CListCtrlCl::ClearHeadingTexts()
{
    return m_header->ClearHeadingTexts();
}

// The first entry that matches wins, in the order the entries were made.
const COLORREF* CListCtrlCl::Find(const std::vector<ColumnColor>& list, int column)
{
    const auto it = std::ranges::find(list, column, &ColumnColor::column);
    return it != list.end() ? &it->colour : nullptr;
}

const COLORREF* CListCtrlCl::Find(const std::vector<CellColor>& list, int row, int column)
{
    const auto it = std::ranges::find_if(list, [&](const CellColor& c) { return c.row == row && c.column == column; });
    return it != list.end() ? &it->colour : nullptr;
}

void CListCtrlCl::DrawCell(QPainter& dc, const QRect& rect, int row, int column, bool selected) const
{
    QColor text;
    if (selected) {
        dc.fillRect(rect, palette().color(QPalette::Active, QPalette::Highlight));
        text = palette().color(QPalette::Active, QPalette::HighlightedText);
    } else {
        dc.fillRect(rect, palette().color(QPalette::Active, QPalette::Base));
        if (const COLORREF* back = Find(m_columnBkColors, column))
            dc.fillRect(rect, FromColorref(*back));
        if (const COLORREF* back = Find(m_cellBkColors, row, column))
            dc.fillRect(rect, FromColorref(*back));
        COLORREF colour = m_textColor;
        if (const COLORREF* columnText = Find(m_columnTextColors, column))
            colour = *columnText;
        if (const COLORREF* cellText = Find(m_cellTextColors, row, column))
            colour = *cellText;
        text = FromColorref(colour);
    }

    const QString& codes = m_header->AlignCodes();
    const QChar code = column < codes.size() ? codes[column] : QChar('1');
    // The text stands in the cell's label, which in column 0 begins 2 pixels
    // right of where the fill does.
    const QRect label = column == 0 ? rect.adjusted(kFirstColumnFillLeft, 0, 0, 0) : rect;
    const QRect area = label.translated(0, (label.height() - kGuiFontCellHeight) / 2);
    dc.save();
    dc.setClipRect(rect);
    dc.setFont(ListLanguageFont());
    dc.setPen(text);
    // Read as into a 256-character buffer.
    dc.drawText(area, AlignmentOfCode(code) | Qt::AlignTop | kPrefixProcessing,
                GetItemText(row, column).left(kCellTextChars));
    dc.restore();
}

void CListCtrlCl::keyPressEvent(QKeyEvent* event)
{
    if (std::find(kSwallowedKeys.begin(), kSwallowedKeys.end(), event->key()) != kSwallowedKeys.end()) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
