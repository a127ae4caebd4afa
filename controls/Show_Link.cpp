/*
 * Draws a centred single-line text on a dark fill and, while blinking, switches its colour each
 * timer period. StartBlink and StopBlink both reset the phase to 0, and timerEvent flips it and
 * repaints. A style that is not owner-drawn is handed to the system drawing, which ignores the
 * blink.
 */
#include "Show_Link.h"

#include "ControlBehaviour.h"
#include "Drawing.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int kBlinkPeriodMs = 1001;
constexpr int kTextRightInset = 19;
constexpr COLORREF kTextColor = RGB(250, 250, 250);
constexpr COLORREF kBlinkColorA = RGB(250, 250, 250);   // phase 0
constexpr COLORREF kBlinkColorB = RGB(255, 0, 0);       // phase 1
constexpr COLORREF kBkColor = RGB(76, 76, 76);
}

CShow_Link::CShow_Link(QWidget* parent) : QAbstractButton(parent) {}

void CShow_Link::SetText(const QString& text)
{
    setText(text);
}

void CShow_Link::StartBlink()
{
    m_bBlinking = true;
    m_nBlinkPhase = 0;
    // Calling StartBlink again restarts the period and the phase from 0.
    m_blinkTimer.start(kBlinkPeriodMs, this);
}

void CShow_Link::StopBlink()
{
    m_bBlinking = false;
    m_nBlinkPhase = 0;
    m_blinkTimer.stop();
    repaint();
}

void CShow_Link::SetButtonStyle(unsigned style)
{
    m_nDrawKind = ButtonDrawMode(style);
    update();
}

void CShow_Link::SetTextFont(const QFont& font)
{
    setFont(font);
}

void CShow_Link::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_nBlinkPhase ^= 1;
        repaint();
        return;
    }
    // Timers other than the blink timer go on to the base class.
    QAbstractButton::timerEvent(event);
}

void CShow_Link::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_nDrawKind != OwnerDrawn) {
        DrawSystemButton(painter, this, m_nDrawKind, isChecked());
        return;
    }
    painter.fillRect(rect(), FromColorref(kBkColor));
    COLORREF colour = kTextColor;
    if (m_bBlinking)
        colour = m_nBlinkPhase ? kBlinkColorB : kBlinkColorA;
    painter.setPen(FromColorref(colour));
    painter.setFont(font());
    // Narrowing the right side by 19 moves the centred text about 9 pixels left of the middle.
    painter.drawText(rect().adjusted(0, 0, -kTextRightInset, 0),
                     Qt::AlignCenter | Qt::TextSingleLine | kPrefixProcessing, text());
}
