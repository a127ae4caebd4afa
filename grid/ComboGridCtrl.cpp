/*
 * Keeps allowed-text lists per column in a vector searched in order. The text setters refuse any
 * unlisted text in a listed column outside the fixed rows, and a listed column's cells are edited
 * with a CInPlaceList built from the list and m_dwListStyle; other columns fall through to
 * CGridCtrl.
 */
#include "ComboGridCtrl.h"

CComboGridCtrl::CComboGridCtrl(QWidget* parent) : CGridCtrl(0, 0, 0, 0, parent)
{
}

CComboGridCtrl::~CComboGridCtrl() = default;

bool CComboGridCtrl::SetColumnOptions(int nColumn, const QStringList& options)
{
    if (nColumn < GetFixedColumnCount())
        return false;
    // Always appends; FindOptionColumn returns the first match, so a later list for the same
    // column is never used.
    m_aColumnOptions.push_back({nColumn, std::make_unique<QStringList>(options)});
    return true;
}

int CComboGridCtrl::FindOptionColumn(int nColumn) const
{
    for (size_t i = 0; i < m_aColumnOptions.size(); ++i)
        if (m_aColumnOptions[i].column == nColumn)
            return static_cast<int>(i);
    return -1;
}

bool CComboGridCtrl::Allowed(int nRow, int nCol, const QString& text) const
{
    const int index = FindOptionColumn(nCol);
    // Fixed rows, such as headers, take any text even in a listed column.
    if (index < 0 || nRow < GetFixedRowCount())
        return true;
    // Exact, case-sensitive match: "on" is refused when the list holds only "On".
    return m_aColumnOptions[index].options->contains(text, Qt::CaseSensitive);
}

bool CComboGridCtrl::SetItemText(int nRow, int nCol, const QString& text)
{
    if (!Allowed(nRow, nCol, text))
        return false;
    return CGridCtrl::SetItemText(nRow, nCol, text);
}

bool CComboGridCtrl::SetItem(const GRIDITEM* pItem)
{
    if (!pItem || !IsValid(pItem->row, pItem->col))
        return false;
    // Only an item that sets text is checked; an item changing other fields passes.
    if ((pItem->mask & GRIDIF_TEXT) && !Allowed(pItem->row, pItem->col, pItem->szText))
        return false;
    return CGridCtrl::SetItem(pItem);
}

bool CComboGridCtrl::SetItemTextByOption(int nRow, int nColumn, int nIndex)
{
    const int index = FindOptionColumn(nColumn);
    if (index < 0 || nIndex < 0 || nIndex >= m_aColumnOptions[index].options->size())
        return false;
    // A listed text always passes Allowed, so this calls the base setter directly.
    return CGridCtrl::SetItemText(nRow, nColumn, m_aColumnOptions[index].options->at(nIndex));
}

QWidget* CComboGridCtrl::CreateCellEditor(const QRect& rect, Qt::Alignment style, int nID, int nRow, int nCol,
                                          const QString& text, UINT nFirstKey)
{
    const int index = FindOptionColumn(nCol);
    if (index < 0)
        return CGridCtrl::CreateCellEditor(rect, style, nID, nRow, nCol, text, nFirstKey);
    return new CInPlaceList(this, rect, m_dwListStyle, nID, nRow, nCol, *m_aColumnOptions[index].options, text,
                            nFirstKey);
}
