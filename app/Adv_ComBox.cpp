#include "Adv_ComBox.h"

#include "MouseButtons.h"
#include "WindowEvent.h"

#include <QMouseEvent>

Adv_ComBox::Adv_ComBox(QWidget* parent) : QComboBox(parent)
{
    // Its left press is its own and takes no focus.
    SetMouseKind(this, MouseKind::HandlesDoubleClick);
}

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

// The double click is the combo box's own, which takes it as a press: the
// box takes the focus and opens its list.
void Adv_ComBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QComboBox::mousePressEvent(event);
}
