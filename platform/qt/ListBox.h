// The framework's list box as its owner hears it: the selection notice
// (LBN_SELCHANGE of a list box made with LBS_NOTIFY) comes for every change
// of the selection the user makes, whether the mouse or a key made it, and
// never for one the program makes (LB_SETCURSEL, here setCurrentRow).
// - Mouse: a left press on an item selects it and notifies, also when that
//   item was already the selected one.
// - Keys: a key that moves the selection (the arrows, Page Up, Page Down,
//   Home, End, a typed letter) notifies once it has moved it.
// The owner is told where the mouse pointer is at that moment (the press's
// place, or the pointer's place at the key), as it would ask for it.
//
// The kinds of list in the program and where their notices come from:
// | kind                                       | notice                            |
// |--------------------------------------------|-----------------------------------|
// | list box (the drop-down buttons' popups)   | CListBox: by the mouse and keys   |
// | combo box (the port lists, the grid's      | Qt's QComboBox: a choice by the   |
// |   option editor)                           |   mouse or a key alike (activated)|
// | report list (list control)                 | its click notice (NM_CLICK) is    |
// |                                            |   the mouse's only, as there      |
//
// Window thread only.
#pragma once

#include <QListWidget>
#include <QPoint>

class CListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CListBox(QWidget* parent = nullptr);
    ~CListBox() override;

signals:
    // LBN_SELCHANGE; pointer: the mouse pointer's place on the screen.
    void SelChange(const QPoint& pointer);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
