// The drop-down editor a grid opens over a cell of a column with a list of
// allowed texts. It ends like the edit box: the text and the key that ended
// it go to the grid when it loses the focus.
#pragma once

#include "GridDefines.h"
#include "KeyWalk.h"

#include <QComboBox>
#include <QStringList>

class CInPlaceListEdit;

// Combo-box styles of the option editor.
constexpr unsigned CBS_DROPDOWN = 2;
constexpr unsigned CBS_DROPDOWNLIST = 3;

class CInPlaceList : public QComboBox, public KeyPreTranslator, public DialogCodeControl {
    Q_OBJECT
public:
    CInPlaceList(QWidget* pParent, const QRect& rect, unsigned dwStyle, int nID, int nRow, int nColumn,
                 const QStringList& options, const QString& sInitText, UINT nFirstKey);
    ~CInPlaceList() override;

    // Hands the text and the last key to the grid and goes away; once.
    void FinishEdit();
    // The key that ends the edit, then the focus back to the grid.
    void EndWithKey(UINT key);
    void RestoreInitText() { setEditText(m_strInitText); }
    int DropRows() const { return m_nDropRows; }

    // The box holds the keyboard focus for its edit part: the edit part's
    // own PreTranslateMessage sees the keys first, and takes them all.
    bool PreTranslateMessage(QKeyEvent* key) override;
    bool WantsDialogKey(const QKeyEvent*) const override { return m_editPart != nullptr; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class CInPlaceListEdit;

    QWidget* m_pOwner;   // the grid
    CInPlaceListEdit* m_editPart = nullptr;
    int m_nDropRows = 4;
    QString m_strInitText;
    int m_nRow;
    int m_nColumn;
    UINT m_nLastKey = 0;
    bool m_bArrowsEnd = false;   // arrows walk the list; with Ctrl they end the edit
    bool m_bFinished = false;
};
