/*
 * Holds a single view and keeps it filling the frame: SetView adopts the view and places it, and
 * each resize places it again.
 */
#include "ChildFrm.h"

#include "DialogFocus.h"

#include <QResizeEvent>

namespace {
[[maybe_unused]] const int kChildFrameTypeRegistered = qRegisterMetaType<CChildFrame*>();
} // namespace

CChildFrame::CChildFrame(QWidget* parent) : QWidget(parent) {}

void CChildFrame::SetView(QWidget* view)
{
    m_pView = view;
    if (m_pView->parentWidget() != this)
        m_pView->setParent(this);
    PlaceView();
    // setParent leaves a widget hidden, so the view is shown explicitly.
    m_pView->show();
    SetActiveView(m_pView);
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceView();
}

void CChildFrame::PlaceView()
{
    // A resize can arrive before any view has been set.
    if (!m_pView)
        return;
    // A view of fixed size keeps it: resize() stays within its limits.
    m_pView->move(0, 0);
    m_pView->resize(size());
}
