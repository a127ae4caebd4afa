/*
 * Draws a bitmap-skinned button whose picture, text colour and font are picked per state from
 * six-slot arrays indexed by Slot, then paints its caption on top, shrinking the font when the
 * text would not fit. Mouse press, release, move and leave events update the pressed and hover
 * flags and only ask for a repaint; the look is worked out again at paint time by ChooseLook.
 * While unchecked, a button passes its hover changes to its linked buttons. One control id also
 * reports clicks to its parent through posted messages, using a timer to tell single clicks from
 * double clicks.
 */
#include "BitButton.h"

#include "Drawing.h"
#include "WindowEvent.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

// DrawText horizontal flags of the disabled text.
Qt::Alignment HorizontalAlignment(unsigned format)
{
    // Only the low two bits count, so a value of 3 falls to the left alignment, as 0 does.
    switch (format & 3) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

}

// m_behaviour is bound to this button and tracks its hover state and its mouse-move notices.
CBitButton::CBitButton(QWidget* parent) : QAbstractButton(parent), m_behaviour(this)
{
}

CBitButton::~CBitButton() = default;

void CBitButton::SetButtonStyle(unsigned style)
{
    m_nStyleAlign = ButtonStyleAlign(style);
    m_mode = static_cast<Mode>(ButtonDrawMode(style));
    // The system's check box takes a double click as a second click; an
    // owner-drawn or radio button only tells its parent.
    SetMouseKind(this, m_mode == SystemCheckBox ? MouseKind::PushButton : MouseKind::Inferred);
    Refresh();
}

void CBitButton::SetBitmaps(int normal, int hover, int pressed, int checkedNormal, int checkedHover,
                            int checkedPressed)
{
    m_bitmaps[Normal] = normal;
    m_bitmaps[Hover] = hover;
    m_bitmaps[Pressed] = pressed;
    // A zero checked id takes the unchecked id, so SetBitmaps(5, 6, 7, 0, 0, 0) fills the checked
    // slots with 5, 6 and 7 too.
    m_bitmaps[CheckedNormal] = checkedNormal ? checkedNormal : normal;
    m_bitmaps[CheckedHover] = checkedHover ? checkedHover : hover;
    m_bitmaps[CheckedPressed] = checkedPressed ? checkedPressed : pressed;
    Refresh();
}

void CBitButton::SetCheckedBitmap(int id)
{
    // One id for every checked slot, so a checked button shows the same picture whether it is
    // normal, hovered or pressed.
    m_bitmaps[CheckedNormal] = m_bitmaps[CheckedHover] = m_bitmaps[CheckedPressed] = id;
    Refresh();
}

void CBitButton::SetDisabledBitmaps(int unchecked, int checked)
{
    m_disabledBitmap = unchecked;
    m_disabledCheckedBitmap = checked;
    Refresh();
}

void CBitButton::SetHighlightBitmaps(int unchecked, int checked)
{
    // No repaint is asked for here; the highlight pictures are used at the next paint.
    m_highlightBitmap = unchecked;
    m_highlightCheckedBitmap = checked;
}

void CBitButton::SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF checkedNormal,
                               COLORREF checkedHover, COLORREF checkedPressed)
{
    // The argument order must match the Slot enum, since the whole array is copied over
    // m_textColors by index.
    const COLORREF colours[SlotCount] = {normal, hover, pressed, checkedNormal, checkedHover, checkedPressed};
    std::copy(std::begin(colours), std::end(colours), m_textColors);
}

void CBitButton::SetFonts(const QFont* normal, const QFont* hover, const QFont* pressed,
                          const QFont* checkedNormal, const QFont* checkedHover, const QFont* checkedPressed)
{
    m_fonts[Normal] = normal;
    m_fonts[Hover] = hover;
    m_fonts[Pressed] = pressed;
    // If both fonts are null the slot stays null, and CaptionFont then falls back to the widget's
    // own font.
    m_fonts[CheckedNormal] = checkedNormal ? checkedNormal : normal;
    m_fonts[CheckedHover] = checkedHover ? checkedHover : hover;
    m_fonts[CheckedPressed] = checkedPressed ? checkedPressed : pressed;
}

void CBitButton::SetTextTopOffset(bool on, int offset)
{
    m_topOffsetMode = on;
    m_topOffset = offset;
}

void CBitButton::SetCheck(int check)
{
    // This runs before the equality test, so even a repeated SetCheck(0) ends any hover shared
    // with the linked buttons.
    if (check == 0)
        m_links.ShareHover(false);
    if (check == m_check)
        return;
    m_check = check;
    Refresh();
}

void CBitButton::SetHighlight(bool on)
{
    if (m_highlight == on)
        return;
    m_highlight = on;
    Refresh();
}

void CBitButton::ShowWindow(int nCmdShow)
{
    if (nCmdShow == 0)
        m_links.Forget();
    setVisible(nCmdShow != 0);
}

void CBitButton::SetLinkedHover(bool hover)
{
    // This sets the hover directly instead of going through ChangeHover, which is why a linked
    // hover is never shared again.
    m_behaviour.SetHover(hover);
    Refresh();
}

CBitButton::StateLook CBitButton::ChooseLook() const
{
    // A disabled button ignores hover, pressed and highlight; only the check state chooses between
    // the two disabled looks.
    if (!isEnabled())
        return {m_check ? m_disabledCheckedBitmap : m_disabledBitmap, m_disabledTextColor, m_disabledFont};
    const int first = m_check ? CheckedNormal : Normal;
    const bool hover = m_behaviour.Hover();
    // The pressed look needs the mouse over the button: dragging off shows the normal look.
    const int slot = first + (hover ? (m_pressed ? Pressed : Hover) : Normal);
    int bitmap = m_bitmaps[slot];
    // The highlight picture replaces only the bitmap, and only while the mouse is off the button;
    // the colour and font still come from the slot.
    if (!hover && m_highlight)
        bitmap = m_check ? m_highlightCheckedBitmap : m_highlightBitmap;
    return {bitmap, m_textColors[slot], m_fonts[slot]};
}

int CBitButton::CurrentBitmapId() const
{
    return ChooseLook().bitmap;
}

QRect CBitButton::CaptionRoom() const
{
    QRect area = rect();
    // The indent applies only while disabled and the top offset only while enabled, never both at
    // once.
    if (!isEnabled())
        area.setLeft(area.left() + m_disabledTextIndent);
    else if (m_topOffsetMode)
        area.setTop(area.top() + m_topOffset);
    return area;
}

QFont CBitButton::CaptionFont() const
{
    const StateLook look = ChooseLook();
    // The font is fitted to the same area that paintEvent draws into, so these two methods
    // together describe the caption as drawn.
    return FitFont(look.font ? *look.font : font(), PrefixedTextShown(text()), CaptionRoom().size());
}

// The size follows the bitmap when the button is drawn, not before: an owner
// reading it meanwhile finds the size it had.
void CBitButton::Refresh()
{
    update();
}

void CBitButton::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // The system check box and radio button are drawn by the style from the check state alone; the
    // per-state bitmaps and fonts are not used.
    if (m_mode != OwnerDrawn) {
        DrawSystemButton(painter, this, m_mode, m_check != 0);
        return;
    }

    const StateLook look = ChooseLook();
    // Drawn at the bitmap's size, whatever size its owner gave it since.
    const QPixmap bitmap = FitToBitmap(this, look.bitmap);
    DrawBitmapOrFace(painter, this, bitmap);

    const QString caption = text();
    if (caption.isEmpty())
        return;
    painter.setFont(CaptionFont());
    painter.setPen(FromColorref(look.colour));
    QRect area = CaptionRoom();
    // The top-offset branch leaves out the single-line flag, so line breaks in the caption are
    // kept there.
    if (!isEnabled()) {
        painter.drawText(area,
                         HorizontalAlignment(m_disabledTextFormat) | Qt::AlignVCenter | Qt::TextSingleLine
                             | kPrefixProcessing,
                         caption);
    } else if (m_topOffsetMode) {
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | kPrefixProcessing, caption);
    } else {
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | kPrefixProcessing, caption);
    }
}

// Control 2830 tells its parent how it was clicked. A press waits for the
// click timer so that a double click within it is reported once, as a double
// click; a right press is reported at once. Every message goes on.
bool CBitButton::PreTranslateMouse(QWidget*, QMouseEvent* mouse)
{
    // Every other control passes its messages on untouched.
    if (CtrlId(this) != kClickReportId)
        return false;
    // The timer is made on first use unless SetClickTimer installed one beforehand.
    if (!m_clickTimer)
        m_clickTimer = std::make_unique<QtControlTimer>();

    const bool press = mouse->type() == QEvent::MouseButtonPress;
    if (mouse->button() == Qt::RightButton && press) {
        PostWindowMessage(parentWidget(), WM_BITBTN_CLICK, WM_RBUTTONDOWN, 0);
    } else if (mouse->button() == Qt::LeftButton && press) {
        // The parent is kept in a QPointer so that the delayed notice sees null, not a destroyed
        // widget, if the parent goes away before the timer fires.
        m_notifyParent = parentWidget();
        // Press at 0 ms and press again at 150 ms: the second message stops this timer and only
        // the double click is posted. With no second press, the single click is posted after 200
        // ms.
        m_clickTimer->Start(kClickTimerMs, [this] {
            m_clickTimer->Stop();
            PostWindowMessage(m_notifyParent.data(), WM_BITBTN_CLICK, WM_LBUTTONDOWN, 0);
        });
    } else if (mouse->button() == Qt::LeftButton) {
        // Any other left-button message that reaches here cancels the pending single click and is
        // reported as a double click.
        m_clickTimer->Stop();
        PostWindowMessage(parentWidget(), WM_BITBTN_CLICK, WM_LBUTTONDBLCLK, 0);
    }
    // Always false, so the button still handles every message itself.
    return false;
}

void CBitButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        Refresh();
    }
    QAbstractButton::mousePressEvent(event);
}

void CBitButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        Refresh();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CBitButton::mouseMoveEvent(QMouseEvent* event)
{
    // ChangeHover runs only when the hover state really changes; the move notice is handled on
    // every move.
    if (m_behaviour.TrackMove(event->position().toPoint()) != HoverChange::None)
        ChangeHover(m_behaviour.Hover());
    m_behaviour.NotifyMouseMove(event->position().toPoint(), MouseKeyFlags(*event));
    QAbstractButton::mouseMoveEvent(event);
}

void CBitButton::leaveEvent(QEvent* event)
{
    if (m_behaviour.TrackLeave() != HoverChange::None)
        ChangeHover(false);
    QAbstractButton::leaveEvent(event);
}

void CBitButton::ChangeHover(bool hover)
{
    // A checked button keeps its hover to itself.
    if (m_check == 0)
        m_links.ShareHover(hover);
    Refresh();
}

void CBitButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        Refresh();
    QAbstractButton::changeEvent(event);
}
