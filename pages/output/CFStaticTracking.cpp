// Pointer tracking of the response graph: which handle is under the pointer,
// the drag steps through the filters' own drag operations, the cursors and
// the owner's notifications. The marked band's own handles come first, then
// the other bands in index order, so a crossover handle is found only where
// no band's handle covers the point.
#include "CFStatic.h"

#include "KTVEQ.h"
#include "Sync.h"
#include "WindowEvent.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Right and bottom edges excluded.
bool Contains(const PlotRect& r, PlotPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool IsCrossover(const CFilter& f)
{
    return f.GetType() == FILTER_HIGH_PASS || f.GetType() == FILTER_LOW_PASS;
}

PlotPoint ToPlotPoint(const QPointF& p)
{
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

void ClearBandFlags(CFilter& f)
{
    f.m_bDragHandle = 0;
    f.m_bOverHandle = 0;
    f.m_bOverLowWidth = 0;
    f.m_bOverHighWidth = 0;
    f.m_bDragLowWidth = 0;
    f.m_bDragHighWidth = 0;
}

} // namespace

// Press and release act on kinds 1 to 4 whatever the product; moves only
// while the product shows the graph.
bool CFStatic::TracksKind() const
{
    return m_nGraphKind >= KIND_EFFECT && m_nGraphKind <= KIND_OUTPUT && m_pEq;
}

bool CFStatic::TracksPointer() const
{
    return TracksKind() && ProductShowsGraph();
}

// A music input offers only its first 15 bands to the mouse.
int CFStatic::TrackedFilterCount() const
{
    constexpr int kMusicBandsTracked = 15;
    return m_nGraphKind == KIND_MUSIC ? std::min(kMusicBandsTracked, FilterCount()) : FilterCount();
}

void CFStatic::mouseMoveEvent(QMouseEvent* event)
{
    SyncLayout();
    if (TracksPointer()) {
        TrackMouse(ToPlotPoint(event->position()));
        // While the left press holds the mouse the cursor keeps the shape the
        // press found: a drag past the handle's limits shows no arrow.
        if (!(event->buttons() & Qt::LeftButton))
            UpdateCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void CFStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt grabs the mouse for the press, so a drag keeps its moves outside.
    SyncLayout();
    setFocus(Qt::MouseFocusReason);
    const PlotPoint p = ToPlotPoint(event->position());
    // The press finds the handle under it itself: a press on a marker counts
    // as on it whether or not the pointer moved since the last release.
    if (TracksPointer()) {
        TrackMouse(p);
        UpdateCursor();
    }
    m_bPressOnHandle = TracksKind() && BeginHandleDrag(p);
    m_bReleased = false;
    event->accept();
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A click on an empty spot tells the owner nothing, so its focus stays.
    // The second release of a double click comes without a press of its own
    // and tells what the first press found.
    m_bReleased = m_bPressOnHandle;
    if (TracksKind()) {
        EndHandleDrag();
        EndEveryDrag();
    }
    UpdateCursor();
    event->accept();
}

void CFStatic::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    PostToOwner(WM_CURVE_LOSTFOCUS, 0, 0);
}

void CFStatic::OnTimer(int id)
{
    if (id != kNotifyTimerId || !m_pOwner)
        return;
    if (m_bNotifyPending) {
        m_bNotifyPending = false;
        PostToOwner(WM_CURVE_BAND_DRAG, m_nHitBand, m_nGraphId);
    } else if (m_bReleased) {
        // Again every tick until the owner clears the flag.
        PostToOwner(WM_CURVE_BAND_DRAG, m_nHitBand, m_nGraphId);
    }
}

void CFStatic::PostToOwner(unsigned msg, intptr_t wParam, intptr_t lParam) const
{
    if (m_pOwner)
        PostWindowMessage(m_pOwner, msg, wParam, lParam);
}

void CFStatic::DragStep(bool changed, bool repaintAlways)
{
    m_bChanged = changed;
    if (changed)
        m_bNotifyPending = true;
    if (changed || repaintAlways)
        Redraw(-1);
}

void CFStatic::TrackMouse(PlotPoint p)
{
    // A drag edits the band or crossover the device worker reads.
    CommandLock lock(g_csCommand);
    if (CFilter* f = m_pHitFilter) {
        if (IsCrossover(*f)) {
            TrackCrossover(*f, p);
            return;
        }
        const bool inHandle = Contains(f->GetHandleRect(), p);
        if (!inHandle && f->m_bDragHandle) {
            DragStep(f->DragBand(p), true);
            m_bOverHandle = false;
            return;
        }
        if (inHandle) {
            f->m_bOverHandle = 1;
            f->m_bOverLowWidth = 0;
            f->m_bOverHighWidth = 0;
            if (f->m_bDragHandle)
                DragStep(f->DragBand(p), false);
            m_bOverHandle = true;
            return;
        }
        if (!f->GetFixedFreqMode() && TrackWidthHandles(*f, p))
            return;
    }
    ScanHandles(p);
}

// The left handle, then the right one: an active width drag keeps its side
// however far the pointer goes. False when neither is under the pointer.
bool CFStatic::TrackWidthHandles(CFilter& f, PlotPoint p)
{
    struct Side {
        const PlotRect& rect;
        int& over;
        int& drag;
        int& otherOver;
        int& otherDrag;
    };
    const Side sides[] = {
        {f.GetLowWidthRect(), f.m_bOverLowWidth, f.m_bDragLowWidth, f.m_bOverHighWidth, f.m_bDragHighWidth},
        {f.GetHighWidthRect(), f.m_bOverHighWidth, f.m_bDragHighWidth, f.m_bOverLowWidth, f.m_bDragLowWidth},
    };
    for (const Side& side : sides) {
        const bool inside = Contains(side.rect, p);
        if (!inside && side.drag) {
            DragStep(f.DragBandwidth(p), false);
            m_bOverHandle = false;
            return true;
        }
        if (inside) {
            f.m_bOverHandle = 0;
            side.over = 1;
            side.otherOver = 0;
            side.otherDrag = 0;
            if (side.drag)
                DragStep(f.DragBandwidth(p), false);
            m_bOverHandle = true;
            return true;
        }
    }
    return false;
}

void CFStatic::ScanHandles(PlotPoint p)
{
    const int n = TrackedFilterCount();
    for (int i = 0; i < n; ++i) {
        CFilter& f = m_pEq->GetAt(i);
        if (!Contains(f.GetHandleRect(), p))
            continue;
        m_pHitFilter = &f;
        f.m_bOverHandle = 1;
        m_nHitBand = i;
        Redraw(-1);
        m_bOverHandle = true;
        return;
    }
    m_bOverHandle = false;
}

// The high-pass stops at the low-pass frequency and the low-pass at the
// high-pass frequency.
void CFStatic::TrackCrossover(CFilter& f, PlotPoint p)
{
    const bool highPass = f.GetType() == FILTER_HIGH_PASS;
    const int other = highPass ? m_pEq->GetLpf().GetFreq() : m_pEq->GetHpf().GetFreq();
    const bool inHandle = Contains(f.GetHandleRect(), p);
    if (!inHandle && !f.m_bDragHandle) {
        m_pHitFilter = nullptr;
        m_bOverHandle = false;
        return;
    }
    if (f.m_bDragHandle)
        DragStep(f.DragCutoff(p, other), !inHandle);
    m_bOverHandle = true;
}

bool CFStatic::BeginHandleDrag(PlotPoint p)
{
    CFilter* f = m_pHitFilter;
    if (!m_bOverHandle || !f)
        return false;
    if (f->m_bOverHandle) {
        f->m_bDragHandle = 1;
        f->BeginDrag(p);
        return true;
    }
    // Only a peaking band has a width to drag.
    if (f->GetType() != FILTER_PEAKING)
        return false;
    if (f->m_bOverLowWidth)
        f->m_bDragLowWidth = 1;
    else if (f->m_bOverHighWidth)
        f->m_bDragHighWidth = 1;
    else
        return false;
    f->SetWidthDragOffset(p);
    return true;
}

void CFStatic::EndHandleDrag()
{
    CFilter* f = m_pHitFilter;
    if (!f)
        return;
    if (f->m_bOverHandle) {
        ClearBandFlags(*f);
        m_bOverHandle = false;
        return;
    }
    if (f->m_bOverLowWidth) {
        f->m_bOverLowWidth = 0;
        f->m_bDragLowWidth = 0;
        m_bOverHandle = false;
    }
    if (f->m_bOverHighWidth) {
        f->m_bOverHighWidth = 0;
        f->m_bDragHighWidth = 0;
        m_bOverHandle = false;
    }
}

// The button is up, so no band goes on following the pointer, even one the
// owner unmarked during the drag (its key walk or its selection).
void CFStatic::EndEveryDrag()
{
    for (int i = 0; i < FilterCount(); ++i) {
        CFilter& f = m_pEq->GetAt(i);
        f.m_bDragHandle = 0;
        f.m_bDragLowWidth = 0;
        f.m_bDragHighWidth = 0;
    }
}

// Nothing is marked once the shown channel is refreshed or switched; a drag
// the marked band carried ends with it, or the band would go on following
// the pointer after the button is up.
void CFStatic::UnmarkBand()
{
    if (CFilter* f = m_pHitFilter) {
        f->m_bDragHandle = 0;
        f->m_bDragLowWidth = 0;
        f->m_bDragHighWidth = 0;
    }
    m_pHitFilter = nullptr;
    m_bPressOnHandle = false;
}

void CFStatic::UpdateCursor()
{
    const CFilter* f = m_pHitFilter;
    if (f && m_bOverHandle) {
        if (f->m_bOverLowWidth || f->m_bOverHighWidth || IsCrossover(*f)) {
            setCursor(m_hCurSizeWE);
            return;
        }
        if (f->GetFixedFreqMode()) {
            setCursor(m_hCurSizeNS);   // only its gain can change
            return;
        }
    }
    setCursor(m_bOverHandle ? m_hCurMove : QCursor(Qt::ArrowCursor));
}

// --- Earlier trackings ----------------------------------------------------------

void CFStatic::TrackMouseFirst(PlotPoint p)
{
    if (!TracksPointer())
        return;
    CommandLock lock(g_csCommand);
    ScanHandles(p);
    if (m_bOverHandle && m_pHitFilter->m_bDragHandle)
        DragStep(m_pHitFilter->DragBand(p), false);
}

void CFStatic::TrackMouseSecond(PlotPoint p)
{
    if (!TracksPointer())
        return;
    CommandLock lock(g_csCommand);
    if (CFilter* f = m_pHitFilter; f && f->m_bDragHandle) {
        DragStep(f->DragBand(p), true);
        m_bOverHandle = Contains(f->GetHandleRect(), p);
        return;
    }
    TrackMouseFirst(p);
}

