#include "Adv_ComBox.h"

#include "WindowEvent.h"

#include <QMouseEvent>

Adv_ComBox::Adv_ComBox(QWidget* parent) : QComboBox(parent) {}

void Adv_ComBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QComboBox::mousePressEvent(event);
        return;
    }
    if (QWidget* parent = parentWidget())
        SendWindowMessage(parent, WM_COMMAND, MakeWParam(IDC_SOURCE_BUTTON, BN_CLICKED), 0);
    event->accept();
}
