// A grid whose columns may carry a list of allowed texts: such a column
// takes only a listed text and is edited with a drop-down list.
#pragma once

#include "GridCtrl.h"
#include "InPlaceList.h"

#include <QStringList>

#include <memory>
#include <vector>

// No class record of its own: it answers to the grid's.
class CComboGridCtrl : public CGridCtrl {
public:
    explicit CComboGridCtrl(QWidget* parent = nullptr);
    ~CComboGridCtrl() override;

    // False for a fixed column. A second list for a column is kept but never found.
    bool SetColumnOptions(int nColumn, const QStringList& options);
    void SetListStyle(unsigned dwStyle) { m_dwListStyle = dwStyle; }
    unsigned GetListStyle() const { return m_dwListStyle; }
    int FindOptionColumn(int nColumn) const;
    bool SetItemTextByOption(int nRow, int nColumn, int nIndex);

    bool SetItemText(int nRow, int nCol, const QString& text) override;
    bool SetItem(const GRIDITEM* pItem) override;
    QWidget* CreateCellEditor(const QRect& rect, Qt::Alignment style, int nID, int nRow, int nCol,
                              const QString& text, UINT nFirstKey) override;

private:
    // Whether a text may stand in a cell: anything outside listed columns and fixed rows.
    bool Allowed(int nRow, int nCol, const QString& text) const;

    struct ColumnOptions {
        int column;
        std::unique_ptr<QStringList> options;
    };
    std::vector<ColumnOptions> m_aColumnOptions;
    unsigned m_dwListStyle = CBS_DROPDOWN;
};
