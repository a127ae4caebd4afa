/*
 * Shows a slider drawn from loaded channel and thumb pictures. The thumb's stored position m_nPos
 * runs from m_nMin to m_nMax, and owners read and write it through mapping codes: SetPos and
 * GetPos translate owner values, and the frequency methods convert via the grid table. Geometry
 * follows the main axis (height when vertical, width otherwise): Centre turns a position into a
 * pixel, and PositionAt and DragTarget turn pixels back into positions. Mouse, key and wheel input
 * move the thumb and post messages to the parent. WM_SLIDER_MOVING goes out when the moving timer
 * fires, and at most once per pending move; WM_SLIDER_MOVED goes out on release, on key presses
 * and on the wheel.
 */
#include "BitmapSlider.h"

#include "Drawing.h"
#include "MemDC.h"
#include "MouseButtons.h"
#include "NumEdit.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "Units.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Owner value v <-> stored position p. Inverted: p = max - v + shift and
// v = max - p + shift; otherwise p = v + shift and v = p - shift.
struct ValueMapping {
    int code;
    bool inverted;
    int shift;
};
// Code 10 with maximum 100 stores value 30 as 100 - 30 + 80 = 150 and reads 150 back as 100 - 150
// + 80 = 30; code 34 stores 30 as 10 and reads 10 back as 30.
constexpr std::array kMappings = {ValueMapping{10, true, 80}, ValueMapping{33, false, 0},
                                  ValueMapping{34, false, -20}};
constexpr ValueMapping kDefaultMapping{0, true, 0};

const ValueMapping& MappingOf(int code)
{
    const auto* it = std::ranges::find(kMappings, code, &ValueMapping::code);
    // Any code not in the table uses the plain inverted mapping, p = max - v.
    return it != kMappings.end() ? *it : kDefaultMapping;
}

// Frequency sliders: code 1 counts grid points from the maximum, code 2 from
// the maximum plus 192 (a slider over the top of the grid).
constexpr int kFrequencyMapping = 1;
constexpr int kHighFrequencyMapping = 2;
constexpr int kHighFrequencyOffset = 192;
// A code-1 slider reads its position 136 (1 kHz at the grid's middle) one lower.
constexpr int kFrequencyQuirkPos = 136;

constexpr int kWheelNotch = 120;

// The mask a picture is drawn through (null: opaque); a mask of another size is not used.
QBitmap MaskFor(const QPixmap& picture, const QBitmap& mask)
{
    // A null mask makes DrawPicture draw the picture opaque.
    return mask.size() == picture.size() ? mask : QBitmap();
}

}

CBitmapSlider::CBitmapSlider(QWidget* parent)
    : QWidget(parent), m_behaviour(this), m_movingTimer(std::make_unique<QtControlTimer>())
{
    // Clicks take the focus here, and only while the slider is enabled.
    setFocusPolicy(Qt::TabFocus);
    // A double click only tells the parent, as its notifying static does.
    SetMouseKind(this, MouseKind::NotifyingStatic);
}

CBitmapSlider::~CBitmapSlider() = default;

void CBitmapSlider::SetRange(int, int maximum, bool redraw)
{
    // The same position now lies elsewhere on the travel.
    m_bRangeUnshown = m_bRangeUnshown || (maximum != m_nMax && !redraw);
    m_nMax = maximum;
    if (redraw)
        update();
}

void CBitmapSlider::SetPos(int value)
{
    const ValueMapping& m = MappingOf(m_nMapping);
    // MoveThumb does not clamp, so a value outside the range is stored as given.
    MoveThumb(m.inverted ? m_nMax - value + m.shift : value + m.shift);
}

void CBitmapSlider::MoveThumb(int pos)
{
    // A thumb already in its place is not drawn again: the device's status,
    // many times a second, mostly repeats what is shown.
    const bool rangeUnshown = std::exchange(m_bRangeUnshown, false);
    if (pos == m_nPos && !rangeUnshown)
        return;
    m_nPos = pos;
    // repaint draws at once rather than queuing, so each status update shows before the next one
    // arrives.
    repaint();
}

int CBitmapSlider::GetPos() const
{
    const ValueMapping& m = MappingOf(m_nMapping);
    return m.inverted ? m_nMax - m_nPos + m.shift : m_nPos - m.shift;
}

void CBitmapSlider::SetPosFromFrequency(int hz)
{
    const int index = FreqToGridIndex(hz);
    // For any other mapping code the grid index is not used, and the current position is only
    // clamped.
    if (m_nMapping == kFrequencyMapping)
        m_nPos = m_nMax - index;
    else if (m_nMapping == kHighFrequencyMapping)
        m_nPos = m_nMax - index + kHighFrequencyOffset;
    m_nPos = std::clamp(m_nPos, m_nMin, std::max(m_nMin, m_nMax));
    update();
}

int CBitmapSlider::GetPosFrequency() const
{
    int index = 0;
    if (m_nMapping == kHighFrequencyMapping)
        index = m_nMax + kHighFrequencyOffset - m_nPos;
    else
        index = m_nMax - (m_nMapping == kFrequencyMapping && m_nPos == kFrequencyQuirkPos ? m_nPos - 1 : m_nPos);
    // The index is clamped into the table, so a position past either end reads the first or last
    // grid frequency.
    return static_cast<int>(g_freqTable[std::clamp(index, 0, FREQ_POINTS - 1)]);
}

void CBitmapSlider::SetInvertedPos(int value)
{
    // This ignores the mapping code and always stores max - value.
    MoveThumb(m_nMax - value);
}

int CBitmapSlider::SetPageSize(int size)
{
    // Returns the previous page size.
    return std::exchange(m_nPage, size);
}

void CBitmapSlider::SetMargins(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CBitmapSlider::Enable(bool enable)
{
    // m_bEnabled is separate from QWidget's enabled state; only this flag gates input and the
    // enabled look.
    m_bEnabled = enable;
    if (!enable) {
        m_bDragging = false;
        // A disabled slider sees no release to stop the timer of a drag or a
        // track press: the move it was still to report goes now.
        if (std::exchange(m_bMovingPending, false))
            Post(WM_SLIDER_MOVING);
        m_movingTimer->Stop();
    }
    update();
}

void CBitmapSlider::SetBuddyEdit(CNumEdit* edit)
{
    m_pBuddyEdit = edit;
}

void CBitmapSlider::SetFocusMark(bool on)
{
    if (m_bFocusMark == on)
        return;
    m_bFocusMark = on;
    update();
}

QBitmap CBitmapSlider::MakeMask(const QPixmap& bitmap, COLORREF keyColour, int keyX, int keyY)
{
    QColor key = FromColorref(keyColour);
    // With kKeyFromPixel the key colour is read from the picture at (keyX, keyY), clamped inside
    // it.
    if (keyColour == kKeyFromPixel) {
        const QImage image = bitmap.toImage();
        key = image.pixelColor(std::clamp(keyX, 0, image.width() - 1), std::clamp(keyY, 0, image.height() - 1));
    }
    // Pixels of the key colour become transparent in the mask.
    return bitmap.createMaskFromColor(key, Qt::MaskInColor);
}

bool CBitmapSlider::SetChannelBitmaps(int channelId, int activeChannelId, bool transparent, COLORREF keyColour,
                                      int keyX, int keyY)
{
    // Everything is cleared first, so a failed load leaves no channel and m_bChannelLoaded false.
    // The widget keeps the size it had.
    m_bChannelLoaded = false;
    m_channel = m_activeChannel = QPixmap();
    m_channelMask = m_activeChannelMask = QBitmap();
    m_bHasActiveChannel = false;
    // Id 0 means no channel at all, and counts as success.
    if (channelId == 0)
        return true;

    m_channel = LoadBitmap(channelId);
    if (m_channel.isNull())
        return false;
    if (transparent)
        m_channelMask = MakeMask(m_channel, keyColour, keyX, keyY);
    if (activeChannelId) {
        m_activeChannel = LoadBitmap(activeChannelId);
        // An active channel of another size cannot share the split in DrawChannel, so both
        // pictures are dropped.
        if (m_activeChannel.isNull() || m_activeChannel.size() != m_channel.size()) {
            m_channel = m_activeChannel = QPixmap();
            m_channelMask = QBitmap();
            return false;
        }
        if (transparent)
            m_activeChannelMask = MakeMask(m_activeChannel, keyColour, keyX, keyY);
        m_bHasActiveChannel = true;
    }
    m_nWidth = m_channel.width();
    m_nHeight = m_channel.height();
    // The widget takes the channel's size, which then sets the travel.
    resize(m_channel.size());
    m_rcClient = rect();
    m_bChannelTransparent = transparent;
    m_bChannelLoaded = true;
    update();
    return true;
}

bool CBitmapSlider::SetThumbBitmaps(int thumbId, int activeThumbId, bool transparent, COLORREF keyColour, int keyX,
                                    int keyY)
{
    // The same id is not loaded again, even if the other arguments differ.
    if (thumbId == m_nCurThumbId)
        return true;
    m_bThumbLoaded = false;
    m_thumb = m_activeThumb = QPixmap();
    m_thumbMask = QBitmap();
    m_bHasActiveThumb = false;
    // The id is reset before loading, so a failed load does not make a retry with the same id
    // return early.
    m_nCurThumbId = -1;
    if (thumbId == 0)
        return true;

    m_thumb = LoadBitmap(thumbId);
    if (m_thumb.isNull())
        return false;
    if (transparent)
        m_thumbMask = MakeMask(m_thumb, keyColour, keyX, keyY);
    if (activeThumbId) {
        m_activeThumb = LoadBitmap(activeThumbId);
        if (m_activeThumb.isNull()) {
            m_thumb = QPixmap();
            m_thumbMask = QBitmap();
            return false;
        }
        m_bHasActiveThumb = true;
    }
    m_nThumbWidth = m_thumb.width();
    m_nThumbHeight = m_thumb.height();
    // Without a channel, the widget's current size sets the travel.
    if (!m_bChannelLoaded) {
        m_rcClient = rect();
        m_nWidth = m_rcClient.width();
        m_nHeight = m_rcClient.height();
    }
    m_bThumbTransparent = transparent;
    m_bThumbLoaded = true;
    m_nCurThumbId = thumbId;
    update();
    return true;
}

void CBitmapSlider::SetDisabledThumbBitmap(int id)
{
    m_disabledThumb = LoadBitmap(id);
    if (!m_disabledThumb.isNull())
        m_thumbMask = MakeMask(m_disabledThumb, kKeyFromPixel, 0, 0);
    update();
}

QSize CBitmapSlider::SliderSize() const
{
    return {m_nWidth, m_nHeight};
}

CBitmapSlider::Axis CBitmapSlider::MainAxis() const
{
    const QSize whole = SliderSize();
    if (m_bVertical)
        return {whole.height(), m_nMarginTop, m_nMarginBottom, m_nThumbHeight};
    return {whole.width(), m_nMarginLeft, m_nMarginRight, m_nThumbWidth};
}

int CBitmapSlider::Travel() const
{
    const Axis a = MainAxis();
    // Length 100, margins 5 and 5, and thumb 10 give a travel of 80.
    return a.length - a.marginLow - a.marginHigh - a.thumb;
}

int CBitmapSlider::Centre(int pos) const
{
    const Axis a = MainAxis();
    const int range = m_nMax - m_nMin;
    // With that travel and a range of 0 to 100, position 50 gives an offset of 40, so the centre
    // is 5 + 5 + 40 = 50. An empty range keeps the thumb at the low end.
    const int offset = range > 0 ? static_cast<int>(static_cast<double>(Travel()) * (pos - m_nMin) / range) : 0;
    return a.marginLow + a.thumb / 2 + offset;
}

int CBitmapSlider::PositionAt(int coordinate) const
{
    const Axis a = MainAxis();
    const int travel = Travel();
    if (travel <= 0)
        return m_nMin;
    // This is the inverse of Centre, truncated toward zero: pixel 50 gives 0 + (50 - 10) / 80 *
    // 100 = 50. With no travel it returns the minimum.
    return m_nMin + static_cast<int>(static_cast<double>(coordinate - a.marginLow - a.thumb / 2) / travel *
                                     (m_nMax - m_nMin));
}

int CBitmapSlider::DragTarget(int coordinate) const
{
    const Axis a = MainAxis();
    const int low = a.marginLow + a.thumb / 2;
    const int high = a.length - a.marginHigh - a.thumb / 2;
    // The target is clamped between the centres of the two end thumb places, 10 and 90 in the
    // example above. std::max keeps the clamp valid when the thumb is longer than the room.
    return std::clamp(coordinate - m_nDragOffset, low, std::max(low, high));
}

void CBitmapSlider::SetClampedPos(int pos)
{
    // std::max keeps the clamp valid when the maximum is below the minimum.
    m_nPos = std::clamp(pos, m_nMin, std::max(m_nMin, m_nMax));
    update();
}

void CBitmapSlider::Post(unsigned msg)
{
    if (QWidget* parent = parentWidget())
        PostWindowMessage(parent, msg, CtrlId(this), m_nPos);
}

QRect CBitmapSlider::ThumbRect() const
{
    const int centre = Centre(m_nPos);
    if (m_bVertical)
        return QRect(m_nMarginLeft, centre - m_nThumbHeight / 2, m_nThumbWidth, m_nThumbHeight);
    return QRect(centre - m_nThumbWidth / 2, m_nMarginTop, m_nThumbWidth, m_nThumbHeight);
}

bool CBitmapSlider::ShowsActiveThumb() const
{
    // The active thumb shows while the thumb is being dragged or while the slider has focus.
    return m_bHasActiveThumb && (m_bDragging || m_bFocusMark);
}

bool CBitmapSlider::event(QEvent* event)
{
    if (event->type() == WindowEvent::EventType() &&
        static_cast<WindowEvent*>(event)->Message() == WM_SLIDER_TAKEFOCUS) {
        setFocus(Qt::OtherFocusReason);
        // The mark is set here too, not only in focusInEvent.
        m_bFocusMark = true;
        update();
        return true;
    }
    return QWidget::event(event);
}

// With an active channel the part before the thumb's centre shows the active
// picture, the rest the plain one.
void CBitmapSlider::DrawChannel(QPainter& painter) const
{
    const QBitmap& plainMask = m_bChannelTransparent ? m_channelMask : QBitmap();
    if (!m_bHasActiveChannel || !m_bEnabled) {
        DrawPicture(painter, QPoint(0, 0), m_channel, MaskFor(m_channel, plainMask));
        return;
    }
    // The split falls at the thumb's centre, so the active part grows as the position rises.
    const int c = Centre(m_nPos);
    const QSize whole = m_channel.size();
    const QRect activePart = m_bVertical ? QRect(0, 0, whole.width(), c) : QRect(0, 0, c, whole.height());
    const QRect plainPart = m_bVertical ? QRect(0, c, whole.width(), whole.height() - c)
                                        : QRect(c, 0, whole.width() - c, whole.height());
    const QBitmap& activeMask = m_bChannelTransparent ? m_activeChannelMask : QBitmap();
    DrawPicture(painter, plainPart.topLeft(), m_channel, plainPart, MaskFor(m_channel, activeMask));
    DrawPicture(painter, activePart.topLeft(), m_activeChannel, activePart, MaskFor(m_activeChannel, plainMask));
}

void CBitmapSlider::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // Over a transparent or missing channel the parent's background shows.
    CMemDC memDC(&painter, &m_rcClient, m_bChannelTransparent || !m_bChannelLoaded);
    QPainter& dc = memDC.Painter();
    if (m_bChannelLoaded)
        DrawChannel(dc);
    const QBitmap& thumbMask = m_bThumbTransparent ? m_thumbMask : QBitmap();
    const QPoint place = ThumbRect().topLeft();
    // The disabled picture is used when the slider is disabled or when no thumb is loaded.
    if (m_bThumbLoaded && m_bEnabled) {
        const QPixmap& thumb = ShowsActiveThumb() ? m_activeThumb : m_thumb;
        DrawPicture(dc, place, thumb, MaskFor(thumb, thumbMask));
    } else if (!m_disabledThumb.isNull()) {
        DrawPicture(dc, place, m_disabledThumb, MaskFor(m_disabledThumb, thumbMask));
    }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event)
{
    if (!m_bEnabled || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_bDragging = true;
    const int at = Along(event->position().toPoint());
    const int centre = Centre(m_nPos);
    const int halfThumb = MainAxis().thumb / 2;
    // Grabbed on the thumb: it keeps its place under the mouse.
    m_nDragOffset = std::abs(at - centre) <= halfThumb ? at - centre : 0;
    // Pressed on the channel beside the thumb: one step toward the press.
    const int target = DragTarget(at);
    if (target != centre) {
        // A channel press moves one step only and ends the drag, so later moves do not drag the
        // thumb.
        SetClampedPos(PositionAt(target) < m_nPos ? m_nPos - 1 : m_nPos + 1);
        m_bDragging = false;
        m_bMovingPending = true;
    }
    // When the timer fires, a move still pending is posted once as WM_SLIDER_MOVING and the flag
    // is cleared.
    m_movingTimer->Start(kMovingTimerMs, [this] {
        if (m_bMovingPending) {
            m_bMovingPending = false;
            Post(WM_SLIDER_MOVING);
        }
    });
    update();
    // Its static's click notice, sent as a static of the notify style sends it.
    if (QWidget* parent = parentWidget(); parent && MouseKindOf(this) == MouseKind::NotifyingStatic)
        SendWindowMessage(parent, WM_COMMAND, MakeWParam(CtrlId(this), STN_CLICKED), 0);
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_bDragging) {
        m_behaviour.NotifyMouseMove(pos, MouseKeyFlags(*event));
        return;
    }
    if (!m_bEnabled)
        return;
    const int target = DragTarget(Along(pos));
    // Moves that keep the thumb on the same pixel change nothing and are not reported.
    if (Centre(m_nPos) == target)
        return;
    SetClampedPos(PositionAt(target));
    m_bMovingPending = true;
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bEnabled || event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    update();
    // WM_SLIDER_MOVED is posted after every left release, including the release after a
    // single-step channel press. Any pending MOVING notice is dropped.
    Post(WM_SLIDER_MOVED);
    m_bMovingPending = false;
    m_movingTimer->Stop();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event)
{
    if (!m_bEnabled) {
        QWidget::keyPressEvent(event);
        return;
    }
    int pos = m_nPos;
    switch (event->key()) {
    case Qt::Key_PageUp:
        // Keys move the stored position: Page Up, Left and Up lower it, and the clamp in
        // SetClampedPos keeps it in range.
        pos -= m_nPage;
        break;
    case Qt::Key_PageDown:
        pos += m_nPage;
        break;
    case Qt::Key_End:
        pos = m_nMax;
        break;
    case Qt::Key_Home:
        pos = m_nMin;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        pos -= 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        pos += 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetClampedPos(pos);
    Post(WM_SLIDER_MOVED);
}

void CBitmapSlider::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (!m_bEnabled || delta == 0) {
        event->ignore();
        return;
    }
    // One notch moves one step: up (or left) for a notch away from the user.
    if (delta == kWheelNotch)
        SetClampedPos(m_nPos - 1);
    else if (delta == -kWheelNotch)
        SetClampedPos(m_nPos + 1);
    Post(WM_SLIDER_MOVED);
}

void CBitmapSlider::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_pBuddyEdit)
        m_pBuddyEdit->SetHighlight(true);
    m_bFocusMark = true;
    // Gaining focus reports the current position to the parent without moving the thumb.
    Post(WM_SLIDER_MOVING);
    update();
}

void CBitmapSlider::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_bFocusMark = false;
    if (m_pBuddyEdit)
        m_pBuddyEdit->SetHighlight(false);
    update();
}

void CBitmapSlider::SetDrawFocusRect(bool draw, bool redraw)
{
    // Only the flag is stored; paintEvent does not read it.
    m_bDrawFocusRect = draw;
    if (redraw)
        update();
}
