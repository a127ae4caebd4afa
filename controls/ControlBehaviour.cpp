/*
 * Helpers shared by the skinned controls. MouseKeyFlags turns Qt mouse state into the MK_ flags.
 * ControlBehaviour changes hover only on transitions and returns the change, so callers repaint
 * only then; it also sends the parent mouse-over reports and runs a one-shot hover notice on a
 * repeating ControlTimer. There is click forwarding for statics, decoding of template button
 * styles into draw modes and alignments, and bitmap sizing, stretching and painting with a pixmap
 * cache.
 */
#include "ControlBehaviour.h"

#include "Drawing.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QWidget>

namespace {
// Button types of a template style that the system keeps drawing.
constexpr unsigned kAutoCheckBoxBits = 3;
constexpr unsigned kAutoRadioBits = 9;
// Horizontal alignment bits of a button style.
constexpr unsigned BS_LEFT = 0x100;
constexpr unsigned BS_RIGHT = 0x200;
// Both alignment bits together, so ButtonStyleAlign also uses this value as the mask.
constexpr unsigned BS_CENTER = 0x300;
}

intptr_t MouseKeyFlags(const QMouseEvent& event)
{
    // Each held button and Shift or Ctrl adds one bit, e.g. left held with Shift gives 0x0005; Alt
    // adds nothing.
    intptr_t flags = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (buttons & Qt::XButton1)
        flags |= MK_XBUTTON1;
    if (buttons & Qt::XButton2)
        flags |= MK_XBUTTON2;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

ControlBehaviour::ControlBehaviour(QWidget* control) : m_control(control)
{
    m_control->setMouseTracking(true);
    SetHandCursor(true);
}

void ControlBehaviour::SetHandCursor(bool on)
{
    m_handCursor = on;
    // Set either way, so the parent never chooses the cursor over the control.
    m_control->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

HoverChange ControlBehaviour::TrackMove(const QPoint& pos)
{
    // pos is in the control's own coordinates, the same as rect().
    const bool inside = m_control->rect().contains(pos);
    if (inside && !m_hover) {
        m_hover = true;
        return HoverChange::Entered;
    }
    if (!inside && m_hover)
        return TrackLeave();
    return HoverChange::None;
}

HoverChange ControlBehaviour::TrackLeave()
{
    if (!m_hover)
        return HoverChange::None;
    m_hover = false;
    return HoverChange::Left;
}

bool ControlBehaviour::NotifyMouseMove(const QPoint& pos, intptr_t wParam)
{
    // m_lastNotified starts empty, so the first move is always sent; a repeat of the same point
    // sends nothing.
    if (!m_mouseNotify || m_lastNotified == pos)
        return false;
    m_lastNotified = pos;
    SendWindowMessage(m_control->parentWidget(), WM_CTRL_MOUSEOVER, wParam, CtrlId(m_control));
    return true;
}

void ControlBehaviour::RequestHoverNotice(int ms, std::function<void()> onHover)
{
    // The timer is made on the first request unless SetHoverTimer already put one in.
    if (!m_hoverTimer)
        m_hoverTimer = std::make_unique<QtControlTimer>();
    // Start restarts any running wait. The callback stops the repeating timer before calling
    // onHover, so each request fires once.
    m_hoverTimer->Start(ms, [this, onHover = std::move(onHover)] {
        StopHoverNotice();
        onHover();
    });
}

void ControlBehaviour::StopHoverNotice()
{
    if (m_hoverTimer)
        m_hoverTimer->Stop();
}

bool TakeStaticClick(QWidget* label, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // Left presses and releases are both consumed, so the label never sees an unpaired release,
    // but only the press is reported.
    event->accept();
    if (type == QEvent::MouseButtonPress && label->parentWidget())
        SendWindowMessage(label->parentWidget(), WM_COMMAND, MakeWParam(CtrlId(label), STN_CLICKED), 0);
    return true;
}

int ButtonDrawMode(unsigned style)
{
    // The check box test comes first, so a type holding both sets of bits, such as 11, is taken as
    // a check box; 3 gives the check box and 9 the radio.
    const unsigned type = style & 0xFF;
    if ((type & kAutoCheckBoxBits) == kAutoCheckBoxBits)
        return BUTTON_SYSTEM_CHECKBOX;
    if ((type & kAutoRadioBits) == kAutoRadioBits)
        return BUTTON_SYSTEM_RADIO;
    return BUTTON_DRAWN_BY_ITSELF;
}

int ButtonStyleAlign(unsigned style)
{
    // 0x100 gives 0, 0x200 gives 2, and 0x300 or no bits give 1.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return 0;
    case BS_RIGHT:
        return 2;
    default:
        return 1;
    }
}

void DrawSystemButton(QPainter& painter, QAbstractButton* button, int mode, bool checked)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.state |= checked ? QStyle::State_On : QStyle::State_Off;
    // Any mode other than the check box is drawn as a radio button.
    button->style()->drawControl(mode == BUTTON_SYSTEM_CHECKBOX ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, &option,
                                 &painter, button);
}

QPixmap StretchBitmap(const QPixmap& source, int width, int height)
{
    // A null source or one already at the size is returned as is, without touching the cache.
    if (source.isNull() || (source.width() == width && source.height() == height))
        return source;
    // Kept, so that every paint draws the same picture and a scaled screen
    // finds its scaled copy instead of making a new one.
    const QString key = QStringLiteral("stretched:%1:%2x%3").arg(source.cacheKey()).arg(width).arg(height);
    QPixmap stretched;
    if (!QPixmapCache::find(key, &stretched)) {
        // Fast transformation copies nearest pixels without smoothing.
        stretched = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The cache may evict the entry; the next paint then scales it again.
        QPixmapCache::insert(key, stretched);
    }
    return stretched;
}

QPixmap FitToBitmap(QWidget* control, int id)
{
    const QPixmap bitmap = id ? LoadBitmap(id) : QPixmap();
    // Resizes only on a difference, so an equal size causes no resize event.
    if (!bitmap.isNull() && bitmap.size() != control->size())
        control->resize(bitmap.size());
    return bitmap;
}

void DrawBitmapOrFace(QPainter& painter, const QWidget* control, int id)
{
    DrawBitmapOrFace(painter, control, id ? LoadBitmap(id) : QPixmap());
}

void DrawBitmapOrFace(QPainter& painter, const QWidget* control, const QPixmap& bitmap)
{
    if (bitmap.isNull())
        painter.fillRect(control->rect(), control->palette().button());
    else
        DrawPicture(painter, QPoint(0, 0), StretchBitmap(bitmap, control->width(), control->height()));
}

QtControlTimer::QtControlTimer()
{
    // The connection lives with m_timer, which belongs to this object, so the captured this stays
    // valid while it can fire.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_onTick)
            m_onTick();
    });
}

void QtControlTimer::Start(int intervalMs, std::function<void()> onTick)
{
    m_onTick = std::move(onTick);
    // QTimer::start on a running timer restarts it with the new interval.
    m_timer.start(intervalMs);
}

void QtControlTimer::Stop()
{
    m_timer.stop();
}
