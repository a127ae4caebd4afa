/*
 * Shows a cell's whole text in a frameless popup when the text is wider than the cell. ShowTip
 * maps the cell and hover rectangles from the parent's client coordinates, sizes the popup to the
 * text and grabs the mouse; HideTip releases the grab. Input that hides the tip is posted on to
 * the widget under the cursor or to the parent. Without Create, ShowTip does nothing.
 */
#include "TitleTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CTitleTip::CTitleTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The tip never takes activation, so the focus-widget checks below keep seeing the window that
    // had the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

CTitleTip::~CTitleTip() = default;

bool CTitleTip::Create(QWidget* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    hide();
    return true;
}

void CTitleTip::ShowTip(QRect rectTitle, const QString& text, int xoffset, const QRect* pHoverRect,
                        const QFont* pFont)
{
    if (rectTitle.isEmpty() || !m_pParentWnd)
        return;
    const QRect hover = pHoverRect ? *pHoverRect : rectTitle;
    // This is set before the visibility check, so a tip that is already shown still picks up a new
    // hover rectangle.
    m_rcHover = QRect(mapFromGlobal(m_pParentWnd->mapToGlobal(hover.topLeft())), hover.size());
    if (isVisible() || !QApplication::focusWidget())
        return;
    m_rcTitle = QRect(QPoint(-xoffset - 1, -1), QPoint(rectTitle.width() - xoffset, rectTitle.height() + 1));

    m_font = pFont ? *pFont : m_pParentWnd->font();
    m_strText = " " + text + " ";
    // With the font's overhang: an italic slanted when drawn reaches past the advance.
    const QFontMetrics metrics(m_font);
    const int textWidth = std::max(metrics.horizontalAdvance(m_strText), metrics.boundingRect(m_strText).right() + 1);
    QRect display(m_pParentWnd->mapToGlobal(rectTitle.topLeft()), rectTitle.size());
    display.setLeft(display.left() + xoffset);
    // For example, a cell at global x 100 that is 50 wide, with xoffset 3 and text 80 wide, gives
    // left 103, width 83 and right 185, which is past 149 minus 3, so the tip shows; text 40 wide
    // gives right 145 and no tip.
    display.setWidth(textWidth + xoffset);
    // Only a text that does not fit its cell gets a tip.
    if (display.right() <= m_pParentWnd->mapToGlobal(rectTitle.bottomRight()).x() - xoffset)
        return;
    setGeometry(display);
    // The hover area is remapped against the popup's new position, since the mapping above used
    // the old geometry.
    m_rcHover.moveTopLeft(m_pParentWnd->mapToGlobal(hover.topLeft()) - display.topLeft());
    show();
    raise();
    // The grab brings moves outside the popup to mouseMoveEvent, which hides the tip.
    grabMouse();
}

void CTitleTip::HideTip()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    hide();
}

bool CTitleTip::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Paint:
        if (!QApplication::focusWidget()) {
            HideTip();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    // A thin frame round the window; the text stands inside it.
    dc.setPen(palette().color(QPalette::WindowText));
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
    dc.setPen(palette().color(foregroundRole()));
    dc.setFont(m_font);
    dc.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, m_strText);
}

// Input outside the tip belongs to the window under the cursor.
static void HandOn(QWidget* tip, QMouseEvent* e, QWidget* parent)
{
    QWidget* target = QApplication::widgetAt(e->globalPosition().toPoint());
    // A point over the tip itself, or over nothing, falls back to the parent.
    if (!target || target == tip)
        target = parent;
    if (!target)
        return;
    auto* moved = new QMouseEvent(e->type(), target->mapFromGlobal(e->globalPosition()), e->globalPosition(),
                                  e->button(), e->buttons(), e->modifiers());
    QCoreApplication::postEvent(target, moved);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* e)
{
    if (m_rcHover.contains(e->position().toPoint()))
        return;
    HideTip();
    HandOn(this, e, m_pParentWnd);
}

void CTitleTip::mousePressEvent(QMouseEvent* e)
{
    HideTip();
    HandOn(this, e, m_pParentWnd);
}

bool CTitleTip::PreTranslateMessage(QKeyEvent* key)
{
    HideTip();
    // The key is rebuilt from its type, key, modifiers and text and posted to the parent;
    // returning true stops the original here.
    if (m_pParentWnd)
        QCoreApplication::postEvent(m_pParentWnd, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text()));
    return true;
}
