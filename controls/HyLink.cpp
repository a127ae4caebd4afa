#include "HyLink.h"

#include "Drawing.h"
#include "MouseButtons.h"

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
    SetMouseKind(this, MouseKind::NotifyingStatic);
}

void CHyLink::SetHover(bool hover)
{
    m_bHover = hover;
    repaint();
}

// The first move holds the mouse, so that the move that leaves the label
// reaches it too: that one ends the hover and lets the mouse go.
void CHyLink::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (mouseGrabber() != this)
        grabMouse();
    if (!m_bHover) {
        SetHover(true);
    } else if (!rect().contains(event->position().toPoint())) {
        releaseMouse();
        SetHover(false);
    } else {
        repaint();
    }
}

void CHyLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    releaseMouse();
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
