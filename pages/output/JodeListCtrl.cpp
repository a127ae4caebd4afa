#include "JodeListCtrl.h"

#include "MouseButtons.h"

#include <QMouseEvent>

namespace {
constexpr ARGBColor kOpaqueBlack = 0xFF000000;
}

CJodeListCtrl::CJodeListCtrl(QWidget* parent)
    : QTableWidget(parent), m_colour1(kOpaqueBlack), m_colour2(kOpaqueBlack), m_colour3(kOpaqueBlack)
{
    // Its press and double click do nothing, not even take the focus.
    SetMouseKind(this, MouseKind::HandlesDoubleClick);
}

void CJodeListCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CJodeListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CJodeListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
