#include "FontStatic.h"

#include "ControlBehaviour.h"
#include "Drawing.h"
#include "MouseButtons.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int kBlinkPeriodMs = 1000;
constexpr COLORREF kBlinkLight = RGB(250, 250, 250);   // phase 1
constexpr COLORREF kBlinkRed = RGB(255, 0, 0);         // phase 0

// Alignment bits of SetTextEx.
constexpr int kAlignCentre = 0x20;
constexpr int kAlignRight = 0x80;
constexpr int kAlignLeft = 0x40;
}

CFontStatic::CFontStatic(QWidget* parent) : QLabel(parent)
{
    SetMouseKind(this, MouseKind::NotifyingStatic);
}

void CFontStatic::SetText(const QString& text)
{
    m_strText = text;
    setText(text);
    InvalidateParentArea();
}

void CFontStatic::SetTextEx(const QString& text, int height, COLORREF colour, int flags)
{
    m_strText = text;
    m_nFontHeight = height;
    // A label made in code has no template text: it shows the one given here.
    if (QLabel::text().isEmpty() && !text.isEmpty())
        setText(text);
    if (colour == m_textColor)
        return;
    m_textColor = colour;
    const bool centre = (flags & kAlignCentre) != 0;
    m_bRight = !centre && (flags & kAlignRight) != 0;
    m_bLeft = !centre && !m_bRight && (flags & kAlignLeft) != 0;
    InvalidateParentArea();
}

void CFontStatic::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    repaint();
    InvalidateParentArea();
}

void CFontStatic::SetBkColor(COLORREF colour)
{
    m_bkColor = colour;
    m_bFill = true;
    repaint();
}

void CFontStatic::SetFontHeight(int height)
{
    m_nFontHeight = height;
    InvalidateParentArea();
}

void CFontStatic::SetNumberFormat(int, int, int offset, const QString& unit)
{
    m_nNumberOffset = offset;
    m_strUnit = unit;
}

void CFontStatic::SetNumber(int value)
{
    SetText(QString::number(value - m_nNumberOffset) + m_strUnit);
}

void CFontStatic::StartBlink()
{
    m_bBlinking = true;
    m_nBlinkPhase = 0;
    m_blinkTimer.start(kBlinkPeriodMs, this);
}

void CFontStatic::StopBlink()
{
    m_bBlinking = false;
    m_nBlinkPhase = 0;
    m_blinkTimer.stop();
    repaint();
}

// The parent repaints its background under the label, then the label.
void CFontStatic::InvalidateParentArea()
{
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
    else
        update();
}

void CFontStatic::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_nBlinkPhase ^= 1;
        repaint();
        return;
    }
    QLabel::timerEvent(event);
}

QFont CFontStatic::PaintFont() const
{
    // Smoothed as the desktop smooths its texts, its strokes fitted to whole
    // pixels: a thin stroke keeps its full colour, so that a band's red
    // number on its dark row still stands out 4.5:1.
    QFont font = ArialFont(m_nFontHeight, 400);
    font.setHintingPreference(QFont::PreferFullHinting);
    return FitFont(font, PrefixedTextShown(text()), size());
}

bool CFontStatic::event(QEvent* event)
{
    return TakeStaticClick(this, event) || QLabel::event(event);
}

void CFontStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    COLORREF colour = m_textColor;
    if (m_bBlinking)
        colour = m_nBlinkPhase ? kBlinkLight : kBlinkRed;
    if (m_bFill)
        painter.fillRect(rect(), FromColorref(m_bkColor));

    Qt::Alignment align = Qt::AlignHCenter;
    if (m_bLeft)
        align = Qt::AlignLeft;
    else if (m_bRight)
        align = Qt::AlignRight;
    painter.setFont(PaintFont());
    painter.setPen(FromColorref(colour));
    painter.drawText(rect(), align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | kPrefixProcessing,
                     text());
}
