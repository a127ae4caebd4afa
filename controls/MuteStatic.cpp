/*
 * A clickable two-state indicator. Each setter stores its values and calls repaint(), which paints
 * at once rather than queueing an update. paintEvent picks the background, the text colour and the
 * text from the on or the off pair by whether m_nState is non-zero. Every event is offered to
 * TakeStaticClick first, and only what it does not take reaches QWidget.
 */
#include "MuteStatic.h"

#include "ControlBehaviour.h"
#include "Drawing.h"
#include "MouseButtons.h"

#include <QPainter>

CMuteStatic::CMuteStatic(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    SetMouseKind(this, MouseKind::NotifyingStatic);
}

void CMuteStatic::SetTextColors(COLORREF on, COLORREF off)
{
    m_textOn = on;
    m_textOff = off;
    repaint();
}

void CMuteStatic::SetBkColors(COLORREF on, COLORREF off)
{
    m_bkOn = on;
    m_bkOff = off;
    repaint();
}

void CMuteStatic::SetTexts(const QString& on, const QString& off)
{
    m_strOn = on;
    m_strOff = off;
    repaint();
}

void CMuteStatic::SetState(int state)
{
    m_nState = state;
    repaint();
}

void CMuteStatic::SetFontSize(int height, int weight)
{
    m_nFontHeight = height;
    m_nFontWeight = weight;
    repaint();
}

void CMuteStatic::SetLanguage(int chinese)
{
    // The flag is stored but not read when painting; SetTexts then replaces any texts set earlier
    // with the default pair.
    m_nLanguage = chinese;
    SetTexts(QStringLiteral("On"), QStringLiteral("OFF"));
}

bool CMuteStatic::event(QEvent* event)
{
    return TakeStaticClick(this, event) || QWidget::event(event);
}

void CMuteStatic::paintEvent(QPaintEvent*)
{
    const bool on = m_nState != 0;
    QPainter painter(this);
    painter.fillRect(rect(), FromColorref(on ? m_bkOn : m_bkOff));
    painter.setFont(ArialFont(m_nFontHeight, m_nFontWeight));
    painter.setPen(FromColorref(on ? m_textOn : m_textOff));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, on ? m_strOn : m_strOff);
}
