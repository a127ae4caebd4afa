#include "TransparentStatic.h"

#include "Drawing.h"

#include <QPainter>

CTransparentStatic::CTransparentStatic(QWidget* parent, unsigned staticStyle)
    : QLabel(parent), m_staticStyle(staticStyle)
{
}

void CTransparentStatic::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    update();
}

void CTransparentStatic::SetText(const QString& text)
{
    if (text == m_strText)
        return;
    m_strText = text;
    setText(text);
}

// No background: Qt composes the parent's own painting under the label, so
// an old text leaves no trace.
void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(FromColorref(m_textColor));
    DrawStaticText(painter, rect(), text(), m_staticStyle);
}
