/*
 * Forwards drag-and-drop callbacks to the grid given to Register, and answers no effect or false
 * for any other window or while no grid is set. Register and Revoke switch drop acceptance on the
 * grid and its viewport together.
 */
#include "GridDropTarget.h"

#include "GridCtrl.h"

CGridDropTarget::~CGridDropTarget() = default;

bool CGridDropTarget::Register(CGridCtrl* pGrid)
{
    if (m_bRegistered || !pGrid)
        return false;
    m_pGrid = pGrid;
    pGrid->setAcceptDrops(true);
    // The viewport must accept drops too, since the events of a scroll area's client arrive at its
    // viewport.
    pGrid->viewport()->setAcceptDrops(true);
    m_bRegistered = true;
    return true;
}

void CGridDropTarget::Revoke()
{
    // The grid pointer stays set, and clearing the flag lets Register succeed again.
    m_bRegistered = false;
    if (m_pGrid) {
        m_pGrid->setAcceptDrops(false);
        m_pGrid->viewport()->setAcceptDrops(false);
    }
}

int CGridDropTarget::OnDragEnter(QWidget* pWnd, const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!m_pGrid || pWnd != m_pGrid)
        return CGridCtrl::DROPEFFECT_NONE;
    return m_pGrid->DropEnter(data, keys, point);
}

int CGridDropTarget::OnDragOver(QWidget* pWnd, const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!m_pGrid || pWnd != m_pGrid)
        return CGridCtrl::DROPEFFECT_NONE;
    return m_pGrid->DropOver(data, keys, point);
}

void CGridDropTarget::OnDragLeave(QWidget* pWnd)
{
    if (m_pGrid && pWnd == m_pGrid)
        m_pGrid->DropLeave();
}

bool CGridDropTarget::OnDrop(QWidget* pWnd, const QMimeData* data, int dropEffect, QPoint point)
{
    if (!m_pGrid || pWnd != m_pGrid)
        return false;
    return m_pGrid->DropText(data, dropEffect, point);
}

int CGridDropTarget::OnDragScroll(QWidget* pWnd, Qt::KeyboardModifiers keys, QPoint)
{
    if (!m_pGrid || pWnd != m_pGrid)
        return CGridCtrl::DROPEFFECT_NONE;
    // Ctrl held answers copy and anything else answers move; the point is not looked at.
    return (keys & Qt::ControlModifier) ? CGridCtrl::DROPEFFECT_COPY : CGridCtrl::DROPEFFECT_MOVE;
}
