#include "NumSpin.h"

#include "Drawing.h"
#include "Language.h"
#include "MouseButtons.h"
#include "NumEdit.h"
#include "Prompt.h"
#include "Units.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <array>

namespace {

// Step size of a held arrow by how long it has been held.
struct Acceleration {
    int afterMs;
    int delta;
};
constexpr std::array kAcceleration = {Acceleration{0, 1}, Acceleration{2000, 5}, Acceleration{5000, 20}};

int AcceleratedDelta(int heldMs)
{
    int delta = 1;
    for (const Acceleration& a : kAcceleration)
        if (heldMs >= a.afterMs)
            delta = a.delta;
    return delta;
}

// Kinds of the Hz fields, whose spins step along the frequency grid.
constexpr std::array kGridModes = {4, 8, 9};

// Ratio steps: tenths up to 1.9:1, then halves (2.0:1, 2.5:1 ...).
constexpr int kRatioFineTop = 10;
constexpr int kRatioCoarseStep = 5;

int RatioStep(int from, int delta)
{
    if (delta >= 1)
        return from <= kRatioFineTop ? from + 1 : from + kRatioCoarseStep;
    if (delta < 0)
        return from >= 1 && from <= kRatioFineTop ? from - 1 : from - kRatioCoarseStep;
    return from;
}

// The next whole grid frequency above (direction > 0) or below the value;
// the lowest is the grid's 20 Hz entry.
int NextGridFrequency(int value, int direction)
{
    if (direction > 0) {
        for (double hz : g_freqTable)
            if (static_cast<int>(hz) > value)
                return static_cast<int>(hz);
        return static_cast<int>(g_freqTable[FREQ_POINTS - 1]);
    }
    for (int i = FREQ_POINTS - 1; i >= 1; --i)
        if (static_cast<int>(g_freqTable[i]) < value)
            return static_cast<int>(g_freqTable[i]);
    return static_cast<int>(g_freqTable[1]);
}

}

CNumSpin::CNumSpin(QWidget* parent)
    : QWidget(parent), m_notifyTimer(std::make_unique<QtControlTimer>()),
      m_repeatTimer(std::make_unique<QtControlTimer>())
{
    setFocusPolicy(Qt::NoFocus);
    // The second click of a double click steps again, as the first does.
    SetMouseKind(this, MouseKind::SingleClickWindow);
}

CNumSpin::~CNumSpin()
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
}

void CNumSpin::SetBuddy(CNumEdit* buddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    // The buddy's Up and Down keys step the spin.
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

CNumEdit* CNumSpin::GetBuddy() const
{
    return m_pBuddy;
}

void CNumSpin::GetRange32(int& lower, int& upper) const
{
    lower = m_nMin;
    upper = m_nMax;
}

void CNumSpin::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    if (!m_pBuddy)
        return;
    m_pBuddy->SetRange(min, max);
    m_nStepMode = m_pBuddy->GetKind();
}

int CNumSpin::GetValue()
{
    if (m_pBuddy)
        m_nPos = m_pBuddy->GetValue();
    return m_nPos;
}

void CNumSpin::SetPos(int pos)
{
    if (pos < m_nMin || pos > m_nMax) {
        ShowPrompt(Tr("设定Pos错误!", "Set Pos Error!"), MB_OK, PromptCaption());
        pos = std::min(pos, m_nMax);
        pos = std::max(pos, m_nMin);
    }
    m_nPos = pos;
    if (m_pBuddy)
        m_pBuddy->SetValue(pos);
}

bool CNumSpin::IsBuddyPending() const
{
    return m_pBuddy && m_pBuddy->IsPending();
}

int CNumSpin::GetBuddyKind() const
{
    return m_pBuddy ? m_pBuddy->GetKind() : 0;
}

int CNumSpin::ReparseDelay()
{
    if (m_pBuddy)
        m_nPos = m_pBuddy->ReparseDelay();
    return m_nPos;
}

bool CNumSpin::IsGridMode() const
{
    return std::ranges::find(kGridModes, m_nStepMode) != kGridModes.end();
}

void CNumSpin::ApplyStep(int from, int delta, bool ratioSteps)
{
    long long next = ratioSteps && m_nStepMode == kRatioStepMode ? RatioStep(from, delta)
                                                                 : static_cast<long long>(from) + delta;
    next = std::min<long long>(next, m_nMax);
    next = std::max<long long>(next, m_nMin);
    if (next != m_nPos) {
        m_nPos = static_cast<int>(next);
        m_bChanged = true;
    }
}

// One arrow step moves a frequency field from one whole grid frequency to
// the next, whatever the step size.
void CNumSpin::SnapToGrid()
{
    const int current = m_pBuddy->GetValue();
    if (m_nPos == current)
        return;
    if (m_nPos > current)
        m_nPos = std::min(NextGridFrequency(current, 1), m_nMax);
    else
        m_nPos = std::max(NextGridFrequency(current, -1), m_nMin);
    SetPos(m_nPos);
}

void CNumSpin::OnDeltaPos(int delta)
{
    if (!m_pBuddy)
        return;
    const int from = m_pBuddy->IsPending() ? GetValue() : m_nPos;
    ApplyStep(from, delta, true);
    if (IsGridMode())
        SnapToGrid();
    if (m_bHeld) {
        // The notify timer and the release tell the parent.
        m_pBuddy->SetValue(m_nPos);
        return;
    }
    FinishStep(from, delta);
}

void CNumSpin::StepBy(int delta)
{
    if (!m_pBuddy)
        return;
    const int from = GetValue();
    ApplyStep(from, delta, false);
    if (m_bHeld)
        return;
    FinishStep(from, delta);
}

void CNumSpin::FinishStep(int from, int delta)
{
    if (m_nStepMode == kDelayStepMode)
        ShowDelayStep(from, delta);
    else
        m_pBuddy->SetValue(m_nPos);
    m_bChanged = false;   // the parent is told now
    SendChangeNotice(this);
    if (m_nStepMode == kDelayStepMode && parentWidget())
        PostWindowMessage(parentWidget(), WM_SPIN_DELTA, CtrlId(this), delta);
}

// A delay steps by the unit its field shows: a distance moves on to the next
// whole centimetre or inch, from the position before the step.
void CNumSpin::ShowDelayStep(int from, int delta)
{
    switch (m_pBuddy->GetKind()) {
    case 0:
        break;
    case 1:
        m_nPos = std::clamp(StepDelayIndexCm(from, delta), m_nMin, std::max(m_nMin, m_nMax));
        break;
    case 2:
        m_nPos = std::clamp(StepDelayIndexInch(from, delta), m_nMin, std::max(m_nMin, m_nMax));
        break;
    default:
        return;   // no delay unit: the field keeps its value
    }
    m_pBuddy->SetValue(m_nPos);
}

bool CNumSpin::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a field being destroyed still sends events, and is no
    // longer a CNumEdit the buddy pointer may be read as.
    if (event->type() == QEvent::KeyPress && watched == m_pBuddy && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            OnDeltaPos(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CNumSpin::ArrowAt(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return 0;
    return pos.y() < height() / 2 ? 1 : -1;
}

void CNumSpin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_heldArrow = ArrowAt(event->position().toPoint());
    if (m_heldArrow == 0)
        return;
    m_notifyTimer->Start(m_nNotifyPeriod, [this] { OnNotifyTimer(); });
    m_bHeld = true;
    m_overHeldArrow = true;
    m_repeatTicks = 0;
    OnDeltaPos(m_heldArrow);
    m_repeatTimer->Start(kRepeatIntervalMs, [this] { OnRepeat(); });
    update();
}

void CNumSpin::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bHeld)
        return;
    const bool over = ArrowAt(event->position().toPoint()) == m_heldArrow;
    if (over != m_overHeldArrow) {
        m_overHeldArrow = over;
        update();
    }
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bHeld)
        return;
    m_bHeld = false;
    m_heldArrow = 0;
    m_repeatTimer->Stop();
    m_notifyTimer->Stop();
    if (m_bChanged) {
        m_bChanged = false;
        SendChangeNotice(this);
    }
    update();
}

// The held arrow repeats after a delay, only while the mouse stays on it.
void CNumSpin::OnRepeat()
{
    const int heldMs = ++m_repeatTicks * kRepeatIntervalMs;
    if (heldMs < kRepeatDelayMs || !m_bHeld || !m_overHeldArrow)
        return;
    OnDeltaPos(m_heldArrow * AcceleratedDelta(heldMs));
}

void CNumSpin::OnNotifyTimer()
{
    if (m_bChanged && parentWidget()) {
        m_bChanged = false;
        SendChangeNotice(this);
    }
}

void CNumSpin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    const QRect arrows[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrows[i];
        const int step = i == 0 ? 1 : -1;
        if (m_bHeld && m_overHeldArrow && m_heldArrow == step)
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorSpinUp : QStyle::PE_IndicatorSpinDown, &option, &painter,
                               this);
    }
}
