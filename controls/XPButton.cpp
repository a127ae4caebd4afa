/*
 * Shows a bitmap push button whose picture is picked from its check state, the disabled and fixed
 * flags, hover and press. Each setter stores its state and calls Redraw, which picks the picture
 * again and repaints. A press sets m_bPressed and, with auto-repeat, starts a timer that posts
 * repeat ticks with a growing count to the parent. Release, disabling or hiding clears the press
 * and stops the ticks. Hover changes come from ControlBehaviour's TrackMove and TrackLeave.
 */
#include "XPButton.h"

#include "Drawing.h"
#include "ScaledPictures.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CXPButton::CXPButton(QWidget* parent) : QAbstractButton(parent), m_behaviour(this)
{
    m_font = ArialFont(15, 700);
}

CXPButton::~CXPButton() = default;

void CXPButton::SetBitmaps(int onNormal, int onHover, int onPressed, int offNormal, int offHover, int offPressed)
{
    m_nBmpOnNormal = onNormal;
    m_nBmpOnHover = onHover;
    m_nBmpOnPressed = onPressed;
    m_nBmpNormal = offNormal;
    m_nBmpHover = offHover;
    m_nBmpPressed = offPressed;
    Redraw();
}

void CXPButton::SetDisabledBitmaps(int on, int off)
{
    m_nBmpDisabledOn = on;
    m_nBmpDisabled = off;
}

void CXPButton::SetFixedBitmaps(int on, int off)
{
    m_nBmpFixedOn = on;
    m_nBmpFixed = off;
    Redraw();
}

void CXPButton::SetFixedLook(bool on)
{
    // An unchanged flag causes no repaint.
    if (m_bFixedLook == on)
        return;
    m_bFixedLook = on;
    Redraw();
}

void CXPButton::SetDisabled(bool disabled)
{
    // The disabled picture is taken before setEnabled, whose EnabledChange reaches changeEvent and
    // ends any press and repeat.
    m_bDisabled = disabled;
    Redraw();
    setEnabled(!disabled);
}

void CXPButton::SetCheck(int check)
{
    m_nCheck = check;
    Redraw();
}

void CXPButton::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    Redraw();
}

void CXPButton::SetTextColorOn(COLORREF colour)
{
    m_crTextOn = colour;
    Redraw();
}

void CXPButton::SetTextColorHover(COLORREF colour)
{
    m_crTextHover = colour;
    Redraw();
}

int CXPButton::CurrentBitmapId() const
{
    // Any nonzero check is on; m_nCheck starts at 1, so a new button shows its on-bitmaps.
    const bool on = m_nCheck != 0;
    // The order sets priority: disabled, then fixed, then pressed, then hover, then normal. A
    // disabled, hovered button with check 0 shows m_nBmpDisabled.
    if (m_bDisabled)
        return on ? m_nBmpDisabledOn : m_nBmpDisabled;
    if (m_bFixedLook)
        return on ? m_nBmpFixedOn : m_nBmpFixed;
    // The pressed picture needs hover too; a press dragged off the button shows the normal
    // picture.
    if (m_behaviour.Hover() && m_bPressed)
        return on ? m_nBmpOnPressed : m_nBmpPressed;
    if (m_behaviour.Hover())
        return on ? m_nBmpOnHover : m_nBmpHover;
    return on ? m_nBmpOnNormal : m_nBmpNormal;
}

// Takes the state's picture and its size; a state without a bitmap keeps the
// last picture (the connect button has no off-state set).
void CXPButton::TakeCurrentPicture()
{
    const QPixmap bitmap = FitToBitmap(this, CurrentBitmapId());
    // A null picture, as from id 0, leaves m_picture as it was.
    if (!bitmap.isNull())
        m_picture = bitmap;
}

void CXPButton::Redraw()
{
    TakeCurrentPicture();
    update();
    // A captioned button also repaints the linked window's area in that window's parent; a deleted
    // linked window reads as null through QPointer.
    if (m_pLinkedWnd && !Caption().isEmpty() && m_pLinkedWnd->parentWidget())
        m_pLinkedWnd->parentWidget()->update(m_pLinkedWnd->geometry());
}

// Every paint chooses the picture again (ids set without a redraw show now),
// stretched over the client area as it was before the resize to it.
void CXPButton::paintEvent(QPaintEvent*)
{
    const QSize client = size();
    TakeCurrentPicture();
    if (m_picture.isNull())
        return;
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), StretchBitmap(m_picture, client.width(), client.height()));
}

void CXPButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        if (m_bAutoRepeat) {
            // The count restarts so the first tick of each press reports 1.
            m_nRepeatCount = 0;
            if (!m_repeatTimer)
                m_repeatTimer = std::make_unique<QtControlTimer>();
            // The timer is made on first use unless SetRepeatTimer supplied one; a new press
            // restarts it.
            m_repeatTimer->Start(kRepeatMs, [this] { OnRepeatTick(); });
        }
        Redraw();
    }
    // The base class still handles the press, so clicked is emitted as usual.
    QAbstractButton::mousePressEvent(event);
}

void CXPButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = false;
        StopRepeat();
        Redraw();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CXPButton::StopRepeat()
{
    if (m_repeatTimer)
        m_repeatTimer->Stop();
    m_nRepeatCount = 0;
}

// A button hidden or disabled while held never sees the release; its ticks
// must not run on.
void CXPButton::changeEvent(QEvent* event)
{
    // Only the change to disabled ends a press; enabling does nothing here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_bPressed = false;
        StopRepeat();
    }
    QAbstractButton::changeEvent(event);
}

void CXPButton::hideEvent(QHideEvent* event)
{
    m_bPressed = false;
    StopRepeat();
    QAbstractButton::hideEvent(event);
}

void CXPButton::OnRepeatTick()
{
    // Ticks count 1, 2, 3 at kRepeatMs apart; after about 400 ms the fifth tick posts 5.
    ++m_nRepeatCount;
    PostWindowMessage(parentWidget(), WM_XPBTN_REPEAT, CtrlId(this), m_nRepeatCount);
}

// Reports the mouse once per entry; later moves over the button do nothing.
void CXPButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // TrackMove reports only changes of the hover state, so a plain move inside costs no redraw.
    switch (m_behaviour.TrackMove(pos)) {
    case HoverChange::Entered:
        Redraw();
        if (m_bHoverSound)
            PlayHoverSound();
        // The mouse notification goes out with the Entered change alone.
        m_behaviour.NotifyMouseMove(pos, MouseKeyFlags(*event));
        break;
    case HoverChange::Left:
        Redraw();
        break;
    case HoverChange::None:
        break;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CXPButton::leaveEvent(QEvent* event)
{
    // Repaints only if the mouse was counted as over the button.
    if (m_behaviour.TrackLeave() == HoverChange::Left)
        Redraw();
    QAbstractButton::leaveEvent(event);
}

void CXPButton::SetSound(bool on, const QString& name)
{
    m_bSound = on;
    m_strSound = name;
}

void CXPButton::PlayHoverSound()
{
    // The sound name is ignored; only the on flag decides the beep.
    if (m_bSound)
        QApplication::beep();
}
