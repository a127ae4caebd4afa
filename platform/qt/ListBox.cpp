/*
 * Turns left presses on items and selection-moving keys into SelChange notices that carry the
 * pointer's screen place; the program's own setCurrentRow calls raise none.
 */
#include "ListBox.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

CListBox::CListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CListBox::~CListBox() = default;

void CListBox::mousePressEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    // A press off every item (row -1), or with another button, keeps Qt's handling and notifies
    // nothing.
    if (event->button() != Qt::LeftButton || row < 0) {
        QListWidget::mousePressEvent(event);
        return;
    }
    setCurrentRow(row);
    event->accept();
    emit SelChange(event->globalPosition().toPoint());
}

void CListBox::keyPressEvent(QKeyEvent* event)
{
    // Compared after Qt's handling, so only a key that moved the selection notifies.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before)
        emit SelChange(QCursor::pos());
}
