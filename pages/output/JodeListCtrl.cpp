#include "JodeListCtrl.h"

#include <QMouseEvent>

namespace {
constexpr ARGBColor kOpaqueBlack = 0xFF000000;
}

CJodeListCtrl::CJodeListCtrl(QWidget* parent)
    : QTableWidget(parent), m_colour1(kOpaqueBlack), m_colour2(kOpaqueBlack), m_colour3(kOpaqueBlack)
{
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
