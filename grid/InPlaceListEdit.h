// The edit part of a grid's drop-down editor: it hands Ctrl with a
// navigation key, and Tab, Enter and Esc, to its combo box, and ends the edit
// when it loses the focus.
#pragma once

#include <QLineEdit>

class CInPlaceList;

class CInPlaceListEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CInPlaceListEdit(CInPlaceList* pList);
    ~CInPlaceListEdit() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    CInPlaceList* m_pList;   // the combo box that owns this part
};
