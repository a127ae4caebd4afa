/*
 * A flat drop button paints a filled frame, a down arrow at its right and the chosen item's text
 * at its left. CreateDropList makes the list in the caption font, and a left press opens it below
 * the button. A choice sets the caption and then reports the index. While the mouse is inside, the
 * button grabs it, so the first move outside still arrives and ends the hover.
 */
#include "DropBtn.h"

#include "Drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int kCaptionLeft = 5;
constexpr int kCaptionFontHeight = 15;
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;
constexpr int kArrowRightGap = 6;
// Used for both the frame and the caption text.
constexpr COLORREF kFrameColour = RGB(0, 0, 0);

}

CDropBtn::CDropBtn(QWidget* parent) : CDropListOwner(parent), m_font(ArialFont(kCaptionFontHeight, 400))
{
    // Tracking lets moves without a held button drive the hover.
    setMouseTracking(true);
}

CDropBtn::~CDropBtn() = default;

void CDropBtn::SetColors(COLORREF fill, COLORREF hoverFill, COLORREF arrow)
{
    m_crFill = fill;
    m_crHoverFill = hoverFill;
    m_crArrow = arrow;
    update();
}

void CDropBtn::SetCaptionFont(const QFont& font)
{
    m_font = font;
    update();
}

bool CDropBtn::CreateDropList(QWidget*, int ctrlId)
{
    MakeDropList(ctrlId, m_font);
    return true;
}

void CDropBtn::SetCurSel(int index)
{
    if (!m_dropList)
        return;
    setText(m_dropList->ListBox()->SelectRow(index));
    update();
}

void CDropBtn::OnListChoice(int index)
{
    // The caption is set before the parent is told.
    SetCurSel(index);
    ReportChoice(index);
}

// Always below the button, one pixel over its bottom edge.
void CDropBtn::OpenList()
{
    const CDropListBox* list = m_dropList->ListBox();
    int height = kListHeightLimit;
    // Example: 3 items of 20 give 60 pixels; an empty list keeps 130.
    if (list->count() > 0)
        height = std::min(height, list->count() * list->ItemHeight());
    const QPoint below = mapToGlobal(QPoint(0, this->height() - 1));
    // The list starts on the button's last pixel row, so one extra pixel keeps its full height
    // below; e.g. a 24-high button at y 100 gives a list from 123 to 184.
    m_dropList->setGeometry(below.x(), below.y(), width(), height + 1);
    m_dropList->show();
    m_dropList->ListBox()->setFocus(Qt::PopupFocusReason);
}

void CDropBtn::mousePressEvent(QMouseEvent* event)
{
    // Any grab held for hover is dropped before the list opens, so the button no longer holds the
    // mouse.
    if (mouseGrabber() == this)
        releaseMouse();
    if (event->button() == Qt::LeftButton && m_dropList && !IsListShown())
        OpenList();
    CDropListOwner::mousePressEvent(event);
}

// Hover holds the mouse from the first move, so that the move that leaves
// the button reaches it too: that one ends the hover and lets the mouse go.
void CDropBtn::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Grabs only on entering and releases only on leaving, so each move does not grab again.
    if (inside && mouseGrabber() != this)
        grabMouse();
    else if (!inside && mouseGrabber() == this)
        releaseMouse();
    SetHover(inside);
    CDropListOwner::mouseMoveEvent(event);
}

void CDropBtn::leaveEvent(QEvent* event)
{
    SetHover(false);
    CDropListOwner::leaveEvent(event);
}

void CDropBtn::SetHover(bool hover)
{
    if (m_bHover == hover)
        return;
    m_bHover = hover;
    update();
}

void CDropBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorref(m_bHover ? m_crHoverFill : m_crFill));
    painter.setPen(FromColorref(kFrameColour));
    // Shrunk by one so the one-pixel frame stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // Example: width 100 puts the arrow from x 86 to 94, six pixels from the right edge.
    const int arrowLeft = width() - kArrowRightGap - kArrowWidth;
    // Example: height 24 puts the arrow's top at 10 and its tip at 14.
    const int arrowTop = (height() - kArrowHeight) / 2;
    const QPolygon arrow({QPoint(arrowLeft, arrowTop), QPoint(arrowLeft + kArrowWidth, arrowTop),
                          QPoint(arrowLeft + kArrowWidth / 2, arrowTop + kArrowHeight)});
    painter.setPen(FromColorref(m_crArrow));
    painter.setBrush(FromColorref(m_crArrow));
    painter.drawPolygon(arrow);

    painter.setFont(m_font);
    painter.setPen(FromColorref(kFrameColour));
    // The caption runs from x 5 up to the arrow, e.g. 81 pixels wide on a 100-pixel button, so
    // text stops short of the arrow.
    const QRect caption(kCaptionLeft, 0, arrowLeft - kCaptionLeft, height());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | kPrefixProcessing, text());
}
