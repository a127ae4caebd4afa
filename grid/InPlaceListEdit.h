// The edit part of a grid's drop-down editor: it hands Ctrl with a
// navigation key, and the release of Tab, Enter and Esc, to its combo box,
// and ends the edit when it loses the focus.
#pragma once

#include "KeyWalk.h"

#include <QLineEdit>

class CInPlaceList;

class CInPlaceListEdit : public QLineEdit, public KeyPreTranslator, public DialogCodeControl {
    Q_OBJECT
public:
    explicit CInPlaceListEdit(CInPlaceList* pList);
    ~CInPlaceListEdit() override;

    // Every key reaches the edit part at once; Alt with a character is swallowed.
    bool PreTranslateMessage(QKeyEvent* key) override;
    // Every key: Enter, Esc and Tab end the edit, inside a dialog too.
    bool WantsDialogKey(const QKeyEvent*) const override { return true; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    CInPlaceList* m_pList;   // the combo box that owns this part
};
