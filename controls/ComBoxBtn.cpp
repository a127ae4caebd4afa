/*
 * A skinned button stands in for a combo box. It makes a drop list through CDropListOwner, opens
 * it on a left press, and on a choice from the list or the wheel shows the item's text and reports
 * the index through ReportChoice. Hover state is kept in ControlBehaviour and selects the bitmap,
 * font and text colour. Refresh resizes the button to the current bitmap and schedules a repaint
 * whenever that state changes. InsertString, SetCurSel, the press and the wheel leave the list
 * alone until CreateDropList has made it.
 */
#include "ComBoxBtn.h"

#include "Drawing.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace {
// The caption keeps clear of the arrow drawn at the right of the skin.
constexpr int kCaptionLeftGap = 5;
// The caption area is the width less 25 pixels, e.g. 75 pixels on a 100-pixel button.
constexpr int kCaptionRightGap = 20;
}

CComBoxBtn::CComBoxBtn(QWidget* parent)
    : CDropListOwner(parent), m_behaviour(this), m_normalFont(ArialFont(14, 400)), m_hoverFont(m_normalFont)
{
    // Strong focus lets a click or Tab give the button focus, which mouseMoveEvent and
    // focusOutEvent rely on.
    setFocusPolicy(Qt::StrongFocus);
}

CComBoxBtn::~CComBoxBtn() = default;

void CComBoxBtn::SetBitmaps(int normal, int hover)
{
    m_normalBitmap = normal;
    m_hoverBitmap = hover;
    FitToBitmap(this, normal);
}

void CComBoxBtn::SetDisabledBitmap(int id)
{
    m_disabledBitmap = id;
}

void CComBoxBtn::SetTextColors(COLORREF normal, COLORREF hover)
{
    m_normalTextColor = normal;
    m_hoverTextColor = hover;
}

void CComBoxBtn::SetHighlightTextColor(COLORREF, COLORREF highlight)
{
    m_highlightTextColor = highlight;
}

void CComBoxBtn::SetFonts(const QFont& normal, const QFont& hover)
{
    m_normalFont = normal;
    m_hoverFont = hover;
}

void CComBoxBtn::SetHighlight(bool on)
{
    // An unchanged flag skips the resize and repaint.
    if (m_highlight == on)
        return;
    m_highlight = on;
    Refresh();
}

void CComBoxBtn::SetTextTopOffset(bool on, int offset)
{
    m_topOffsetMode = on;
    m_topOffset = offset;
}

void CComBoxBtn::SetButtonStyle(unsigned style)
{
    m_nStyleAlign = ButtonStyleAlign(style);
    m_nMode = ButtonDrawMode(style);
    update();
}

bool CComBoxBtn::CreateDropList(QWidget*, int ctrlId)
{
    // The width is taken now; resizing the button later does not widen or narrow the list.
    m_listWidth = width();
    MakeDropList(ctrlId, m_normalFont);
    return true;
}

void CComBoxBtn::InsertString(int index, const QString& text)
{
    if (m_dropList)
        m_dropList->ListBox()->InsertString(index, text);
}

void CComBoxBtn::SetCurSel(int index)
{
    if (!m_dropList)
        return;
    const QString caption = m_dropList->ListBox()->SelectRow(index);
    // When the caption is already the item's text, there is nothing to resize or repaint.
    if (caption == text())
        return;
    setText(caption);
    Refresh();
    // Refresh only schedules a paint; repaint draws the new caption at once.
    repaint();
}

void CComBoxBtn::OnListChoice(int index)
{
    CDropListBox* list = m_dropList->ListBox();
    list->setCurrentRow(index);
    const QListWidgetItem* item = list->item(index);
    // An index with no item leaves an empty caption.
    setText(item ? item->text() : QString());
    // The hover look is shown after a choice until a leave or a focus loss clears it.
    m_behaviour.SetHover(true);
    Refresh();
    repaint();
    // The caption and look are updated before the parent is told, so a parent reading the text
    // sees the new item.
    ReportChoice(index);
    list->RememberSelection(index);
}

// Under the button, one pixel over its bottom edge; above it when the list
// would pass the bottom of the work area. At most kListHeightLimit high.
void CComBoxBtn::OpenList()
{
    const CDropListBox* list = m_dropList->ListBox();
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    // The desktop's work area: that of the primary screen.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Example: 5 items of height 18 give 90 pixels; 10 such items (180) or an empty list give 130.
    int height = kListHeightLimit;
    if (list->count() > 0 && list->count() * list->ItemHeight() < kListHeightLimit)
        height = list->count() * list->ItemHeight();

    const int buttonBottom = button.y() + button.height();
    int top = buttonBottom - 1;
    int bottom = buttonBottom + height;
    // Example with a work area ending at 768 and a 130-pixel list: a button at y 500, height 25,
    // puts the list from 524 to 655. A button at y 700 would reach 855, so the list goes from 570
    // to 700, ending at the button's top.
    if (bottom > work.y() + work.height()) {
        bottom = button.y();
        top = bottom - height;
    }
    m_dropList->setGeometry(button.x(), top, m_listWidth, bottom - top);
    m_dropList->show();
    // Focus goes to the list box so the keyboard drives the open list.
    m_dropList->ListBox()->setFocus(Qt::PopupFocusReason);
}

void CComBoxBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CDropListOwner::mousePressEvent(event);
        return;
    }
    m_behaviour.SetHover(false);
    setFocus(Qt::MouseFocusReason);
    // A press while the list is already shown does not reopen it.
    if (m_dropList && !m_dropList->isVisible())
        OpenList();
    Refresh();
    event->accept();
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Refresh runs only on entering or leaving, not on every move.
    if (m_behaviour.TrackMove(pos) != HoverChange::None)
        Refresh();
    // The list, while open, takes the mouse itself; the button reports only
    // while it is not the focus of the keyboard.
    if (!hasFocus())
        m_behaviour.NotifyMouseMove(pos, MouseKeyFlags(*event));
    CDropListOwner::mouseMoveEvent(event);
}

void CComBoxBtn::leaveEvent(QEvent* event)
{
    if (m_behaviour.TrackLeave() != HoverChange::None)
        Refresh();
    CDropListOwner::leaveEvent(event);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* event)
{
    m_behaviour.SetHover(false);
    CDropListOwner::focusOutEvent(event);
}

// One step per 120 of wheel: down selects the next item, up the previous,
// limited to the list; the choice is posted like a click in the list.
void CComBoxBtn::wheelEvent(QWheelEvent* event)
{
    if (m_dropList && m_dropList->ListBox()->count() > 0) {
        // Clamping limits each event to one step: high-resolution deltas of 40, 40, 40 add up to
        // one step, a reversal cancels partial turns, and a single 240 still counts once.
        m_wheelAccumulator = std::clamp(m_wheelAccumulator + event->angleDelta().y(), -kWheelStep, kWheelStep);
        if (m_wheelAccumulator == -kWheelStep || m_wheelAccumulator == kWheelStep) {
            const int count = m_dropList->ListBox()->count();
            // A negative delta (the wheel turned toward the user) moves to the next item.
            const int step = m_wheelAccumulator < 0 ? 1 : -1;
            // At the ends the index stays put, e.g. 4 of 5 items, and is reported again.
            const int index = std::clamp(GetCurSel() + step, 0, count - 1);
            SetCurSel(index);
            ReportChoice(index);
            m_wheelAccumulator = 0;
        }
    }
    CDropListOwner::wheelEvent(event);
}

void CComBoxBtn::changeEvent(QEvent* event)
{
    // Enabling or disabling changes the bitmap, font and colour, so the size and look are
    // refreshed.
    if (event->type() == QEvent::EnabledChange)
        Refresh();
    CDropListOwner::changeEvent(event);
}

int CComBoxBtn::CurrentBitmapId() const
{
    // Disabled wins over hover.
    if (!isEnabled())
        return m_disabledBitmap;
    return m_behaviour.Hover() ? m_hoverBitmap : m_normalBitmap;
}

// The button takes the size of the bitmap it is about to show.
void CComBoxBtn::Refresh()
{
    FitToBitmap(this, CurrentBitmapId());
    update();
}

QRect CComBoxBtn::CaptionRoom() const
{
    QRect area = rect().adjusted(kCaptionLeftGap, 0, -kCaptionRightGap, 0);
    if (m_topOffsetMode)
        area.setTop(area.top() + m_topOffset);
    return area;
}

QFont CComBoxBtn::CaptionFont() const
{
    QFont captionFont = m_normalFont;
    // A disabled button uses the widget's own font rather than either set font.
    if (!isEnabled())
        captionFont = font();
    else if (m_behaviour.Hover())
        captionFont = m_hoverFont;
    return FitFont(captionFont, PrefixedTextShown(text()), CaptionRoom().size());
}

void CComBoxBtn::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // The check box and radio modes draw only the system look, with no skin and no caption.
    if (m_nMode != BUTTON_DRAWN_BY_ITSELF) {
        DrawSystemButton(painter, this, m_nMode, false);
        return;
    }
    DrawBitmapOrFace(painter, this, CurrentBitmapId());

    const QString caption = text();
    if (caption.isEmpty())
        return;
    // Priority: disabled, then hover, then highlight, then normal colour.
    COLORREF colour = m_highlight ? m_highlightTextColor : m_normalTextColor;
    if (!isEnabled())
        colour = m_disabledTextColor;
    else if (m_behaviour.Hover())
        colour = m_hoverTextColor;
    painter.setFont(CaptionFont());
    painter.setPen(FromColorref(colour));
    const QRect area = CaptionRoom();
    if (m_topOffsetMode) {
        // The top-offset mode aligns text to the top of the shifted area without the single-line
        // flag; otherwise it is centred on one line.
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | kPrefixProcessing, caption);
    } else {
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | kPrefixProcessing, caption);
    }
}
