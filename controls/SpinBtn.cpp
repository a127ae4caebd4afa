#include "SpinBtn.h"

#include "Drawing.h"
#include "MouseButtons.h"
#include "NumSpin.h"
#include "WindowEnable.h"
#include "WindowEvent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The side zones are each a 5.5th of the width.
constexpr double kSideZoneShare = 5.5;
// The text sits a little above the middle of the skin.
constexpr int kTextRaise = 5;

}

CSpinBtn::CSpinBtn(QWidget* parent)
    : QAbstractButton(parent), m_behaviour(this), m_repeatTimer(std::make_unique<QtControlTimer>())
{
    // The field keeps the focus: a press is handed on to it as a click.
    setFocusPolicy(Qt::NoFocus);
    SetMouseKind(this, MouseKind::HandlesDoubleClick);
    m_behaviour.SetHandCursor(false);
}

CSpinBtn::~CSpinBtn() = default;

void CSpinBtn::SetBitmaps(int none, int left, int middle, int right)
{
    m_nBitmap = {none, left, middle, right};
    FitToBitmap(this, none);
    const int l = 0;
    const int r = width();
    const double w = (r - l) / kSideZoneShare;
    const int leftEnd = static_cast<int>(l + w);
    const int rightStart = static_cast<int>(r - w);
    m_rcZone[0] = QRect(l, 0, leftEnd - l, height());
    m_rcZone[1] = QRect(leftEnd, 0, rightStart - leftEnd, height());
    m_rcZone[2] = QRect(rightStart, 0, r - rightStart, height());
    update();
}

QRect CSpinBtn::ZoneRect(Zone zone) const
{
    switch (zone) {
    case ZoneLeft:
        return m_rcZone[0];
    case ZoneMiddle:
        return m_rcZone[1];
    case ZoneRight:
        return m_rcZone[2];
    case ZoneNone:
        break;
    }
    return {};
}

void CSpinBtn::SetSpinTarget(int id, CNumSpin* target)
{
    m_nTargetId = id;
    m_pTarget = target;
    m_bHasTarget = true;
}

void CSpinBtn::SetButtonStyle(unsigned style)
{
    m_nDrawMode = ButtonDrawMode(style);
    update();
}

void CSpinBtn::SetActive(bool active)
{
    m_bActive = active;
    m_nZone = active ? ZoneMiddle : ZoneNone;
    update();
}

// The button's own state: a field disabled over it leaves its look, as a
// window disabled leaves its children's styles.
bool CSpinBtn::DrawnEnabled() const
{
    return IsWindowEnabled(this);
}

int CSpinBtn::CurrentBitmapId() const
{
    return DrawnEnabled() ? m_nBitmap[m_nZone] : m_nDisabledBitmap;
}

CSpinBtn::Zone CSpinBtn::ZoneAt(const QPoint& pos) const
{
    for (Zone zone : {ZoneMiddle, ZoneLeft, ZoneRight})
        if (ZoneRect(zone).contains(pos))
            return zone;
    return ZoneNone;
}

void CSpinBtn::SetZone(Zone zone)
{
    if (zone == m_nZone)
        return;
    m_nZone = zone;
    update();
}

void CSpinBtn::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    if (m_nDrawMode != BUTTON_DRAWN_BY_ITSELF) {
        DrawSystemButton(painter, this, m_nDrawMode, isChecked());
        return;
    }
    // The button takes the size of the skin it is about to show.
    const QPixmap bitmap = FitToBitmap(this, CurrentBitmapId());
    DrawBitmapOrFace(painter, this, bitmap);
    const QString caption = text();
    if (caption.isEmpty())
        return;
    painter.setFont(CaptionFont());
    painter.setPen(FromColorref(DrawnEnabled() ? m_crText : m_crDisabledText));
    painter.drawText(CaptionRoom(), Qt::AlignCenter | Qt::TextSingleLine | kPrefixProcessing, caption);
}

// The text is centred in the whole button, over the zones; enabled, a
// little above the middle.
QRect CSpinBtn::CaptionRoom() const
{
    return DrawnEnabled() ? rect().adjusted(0, 0, 0, -kTextRaise) : rect();
}

// Fitted to the whole button: the raise moves the line up, the room stays.
QFont CSpinBtn::CaptionFont() const
{
    return FitFont(font(), PrefixedTextShown(text()), size());
}

void CSpinBtn::RequestHover(int ms)
{
    m_behaviour.RequestHoverNotice(ms, [this] { OnHover(); });
}

// Holding the mouse still on a side zone starts the steps.
void CSpinBtn::OnHover()
{
    if (m_bHeld)
        m_repeatTimer->Start(static_cast<int>(m_nRepeatPeriod), [this] { OneStep(); });
}

void CSpinBtn::OneStep()
{
    if (!m_bActive || !m_bHasTarget || !m_pTarget)
        return;
    if (m_nZone == ZoneLeft)
        m_pTarget->StepBy(-1);
    else if (m_nZone == ZoneRight)
        m_pTarget->StepBy(1);
}

void CSpinBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bActive) {
        SetZone(ZoneAt(event->position().toPoint()));
        RequestHover(ControlBehaviour::kHoverNoticeMs);
    } else {
        m_nZone = ZoneNone;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CSpinBtn::leaveEvent(QEvent* event)
{
    m_bHeld = false;
    m_behaviour.StopHoverNotice();
    m_nZone = m_bActive ? ZoneMiddle : ZoneNone;
    update();
    QAbstractButton::leaveEvent(event);
}

void CSpinBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    m_bEngaged = true;
    m_bHeld = true;
    if (m_bActive)
        RequestHover(kHoverAfterPressMs);
    QAbstractButton::mousePressEvent(event);
    // The field takes the press as its own click: it tells its parent and
    // takes the focus if it had not, which activates this button. Once the
    // field has taken the press the button is no longer engaged, as a button
    // that took the focus for its press would lose it to the field then.
    if (QWidget* field = parentWidget())
        PostWindowMessage(field, WM_LBUTTONDOWN, 0, 0);
    QMetaObject::invokeMethod(this, [this] { m_bEngaged = false; }, Qt::QueuedConnection);
}

void CSpinBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bHeld = false;
        m_repeatTimer->Stop();
        m_behaviour.StopHoverNotice();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CSpinBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OneStep();
    } else {
        QAbstractButton::mouseDoubleClickEvent(event);
    }
}

// The wheel never steps the value; while engaged it goes on to the field.
void CSpinBtn::wheelEvent(QWheelEvent* event)
{
    if (!m_bEngaged) {
        event->accept();
        return;
    }
    m_nWheel = static_cast<std::int16_t>(std::clamp(m_nWheel + event->angleDelta().y(), -120, 120));
    m_nWheel = 0;
    event->ignore();
}
