#include "HyLink.h"

#include "Drawing.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {
constexpr COLORREF kNormalColor = RGB(0, 0, 0);
constexpr COLORREF kHoverColor = RGB(255, 0, 0);
constexpr COLORREF kBkColor = RGB(229, 229, 229);
}

CHyLink::CHyLink(QWidget* parent, unsigned staticStyle) : QLabel(parent), m_staticStyle(staticStyle)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void CHyLink::SetHover(bool hover)
{
    m_bHover = hover;
    repaint();
}

// The hover ends when the pointer leaves the label, also while a button is
// held and Qt keeps sending moves from outside.
void CHyLink::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    SetHover(rect().contains(event->position().toPoint()));
}

void CHyLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    SetHover(false);
}

void CHyLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    repaint();
    // The result is not examined: a link that cannot be opened does nothing.
    QDesktopServices::openUrl(QUrl::fromUserInput(text()));
}

void CHyLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorref(kBkColor));
    painter.setFont(font());
    painter.setPen(FromColorref(m_bHover ? kHoverColor : kNormalColor));
    DrawStaticText(painter, rect(), text(), m_staticStyle);
}
