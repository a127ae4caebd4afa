// The grid's side of a drop: the window's Qt drag events come here and go on
// to the grid's DropEnter, DropOver, DropLeave and DropText.
#pragma once

#include <Qt>

class CGridCtrl;
class QMimeData;
class QPoint;
class QWidget;

class CGridDropTarget {
public:
    CGridDropTarget() = default;
    ~CGridDropTarget();

    // False when already registered or without a grid; otherwise the grid's
    // window accepts drops from now on.
    bool Register(CGridCtrl* pGrid);
    void Revoke();
    bool IsRegistered() const { return m_bRegistered; }

    // Drop effects as the grid answers them; none for another window.
    int OnDragEnter(QWidget* pWnd, const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    int OnDragOver(QWidget* pWnd, const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    void OnDragLeave(QWidget* pWnd);
    bool OnDrop(QWidget* pWnd, const QMimeData* data, int dropEffect, QPoint point);
    // Copy with Ctrl, else move; a drag never scrolls the grid.
    int OnDragScroll(QWidget* pWnd, Qt::KeyboardModifiers keys, QPoint point);

private:
    CGridCtrl* m_pGrid = nullptr;   // not owned
    bool m_bRegistered = false;
};
