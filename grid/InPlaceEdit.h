// The single-line edit box a grid opens over a cell. It ends when it loses
// the keyboard focus: it hands its text and the key that ended it to the grid
// (WM_NOTIFY GRIDN_ENDLABELEDIT with an NMGRIDITEM) and goes away.
#pragma once

#include "KeyWalk.h"

#include "GridDefines.h"

#include <QLineEdit>
#include <QRect>

class CInPlaceEdit : public QLineEdit, public KeyPreTranslator, public DialogCodeControl {
    Q_OBJECT
public:
    // pParent is the grid; the box lies over rect in its client coordinates.
    // nFirstKey: a typed character, or GRID_KEY_VIRTUAL with a key code.
    CInPlaceEdit(QWidget* pParent, const QRect& rect, Qt::Alignment style, int nID, int nRow, int nColumn,
                 const QString& sInitText, UINT nFirstKey);
    ~CInPlaceEdit() override;

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    bool ArrowsEnd() const { return m_bArrowsEnd; }
    int ByteLimit() const { return m_nByteLimit; }

    // Swallows Alt with a character.
    bool PreTranslateMessage(QKeyEvent* key) override;
    // Every key: Enter, Esc and Tab end the edit, inside a dialog too.
    bool WantsDialogKey(const QKeyEvent*) const override { return true; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void EndWithKey(UINT key);
    void FinishEdit();
    void Widen();

    QWidget* m_pOwner;   // the grid
    int m_nRow;
    int m_nColumn;
    QString m_strInitText;
    UINT m_nLastKey = 0;
    bool m_bArrowsEnd;
    QRect m_rcEdit;
    int m_nByteLimit;
    bool m_bFinished = false;
};
