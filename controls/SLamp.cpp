/*
 * Turns a flag word into twelve lit or dark segments and paints them left to right. SetLevel
 * writes the wanted states into m_requested, copies them to m_shown only when they differ, and
 * repaints only then or when a repaint is pending. Clear darkens every segment and repaints at
 * once. CalcLayout must run once the widget has its size, since painting uses the rectangle and
 * widths it stores.
 */
#include "SLamp.h"

#include "Drawing.h"
#include "MouseButtons.h"

#include <QPainter>

#include <utility>

namespace {
constexpr COLORREF kLampBack = RGB(127, 127, 127);
constexpr COLORREF kSegmentOff = RGB(102, 102, 102);
// The lit colour of each segment: nine level segments, then the three flags.
constexpr COLORREF kSegmentOn[CSLamp::kSegments] = {
    RGB(0, 200, 51),   RGB(0, 200, 51),    RGB(0, 200, 51), RGB(0, 200, 51), RGB(0, 200, 51), RGB(0, 200, 51),
    RGB(0, 200, 51),   RGB(0, 200, 51),    RGB(0, 200, 51), RGB(255, 204, 74), RGB(255, 127, 39), RGB(237, 0, 0),
};
// Flag bit of each flag segment, from segment 9 on.
constexpr int kFlagBits[] = {0x40, 0x20, 0x10};
constexpr int kLevelMask = 0x0F;
// Twelve segments and their one-pixel gaps share thirteen segment widths.
constexpr int kWidthDivisor = 13;
}

CSLamp::CSLamp(QWidget* parent) : QWidget(parent)
{
    // Every segment starts lit, and the pending flag makes the first SetLevel repaint even if it
    // asks for the same.
    m_requested.fill(1);
    m_shown.fill(1);
    SetMouseKind(this, MouseKind::Static);
}

void CSLamp::CalcLayout()
{
    m_lampRect = rect();
    // A width of 143 gives 11-pixel segments starting every 12 pixels, so the last one ends at
    // 143.
    m_nSegmentWidth = m_lampRect.width() / kWidthDivisor;
    m_nSegmentHeight = m_lampRect.bottom() + 1;
}

void CSLamp::SetLevel(int flags)
{
    for (int i = 0; i < 3; ++i)
        m_requested[kLevelSegments + i] = (flags & kFlagBits[i]) ? 1 : 0;
    const int level = flags & kLevelMask;
    // Flags 0x45 light flag segment 9 and level segments 0 to 4; a level of 10 to 15 keeps the
    // level segments as they were.
    if (level <= kLevelSegments) {
        for (int i = 0; i < kLevelSegments; ++i)
            m_requested[i] = i < level ? 1 : 0;
    }
    if (m_requested != m_shown) {
        m_shown = m_requested;
        m_bRepaintPending = true;
    }
    // Reading and clearing the flag together means one repaint per pending change.
    if (!std::exchange(m_bRepaintPending, false))
        return;
    repaint();
}

void CSLamp::Clear()
{
    m_requested.fill(0);
    m_shown.fill(0);
    m_bRepaintPending = true;
    repaint();
}

void CSLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(m_lampRect, FromColorref(kLampBack));
    QRect segment(m_lampRect.topLeft(), QSize(m_nSegmentWidth, m_nSegmentHeight));
    for (int i = 0; i < kSegments; ++i) {
        // Starting each segment one pixel down leaves a line of background above it.
        painter.fillRect(segment.adjusted(0, 1, 0, 0), FromColorref(m_shown[i] ? kSegmentOn[i] : kSegmentOff));
        segment.translate(m_nSegmentWidth + 1, 0);
    }
}
