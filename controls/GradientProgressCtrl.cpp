#include "GradientProgressCtrl.h"

#include "Drawing.h"
#include "MyMemDC.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr COLORREF kStartColor = RGB(255, 0, 0);
constexpr COLORREF kEndColor = RGB(0, 0, 255);
}

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QProgressBar(parent)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    m_bkColor = RGB(face.red(), face.green(), face.blue());
    // The paint covers every pixel; erasing first would only flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setRange(0, 100);
    setValue(0);
}

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = lower;
    setRange(lower, upper);
    update();
}

void CGradientProgressCtrl::SetPos(int position)
{
    // A value below the lower bound is kept: it paints as an empty bar.
    const int pos = std::min(position, m_nUpper.load());
    m_nPos = pos;
    // A transfer sets the position for every frame: one notice in the queue
    // is enough, as it shows whatever is stored when the window takes it.
    if (!m_bNoticeQueued.exchange(true))
        PostWindowMessage(this, PBM_SETPOS, pos, 0);
}

void CGradientProgressCtrl::SetStep(int step)
{
    m_nStep = step;
}

void CGradientProgressCtrl::StepIt()
{
    m_nPos += m_nStep;
    ShowValue(m_nPos);
}

// QProgressBar repaints at once whenever it judges its painted value stale,
// and it never learns what this paint shows, so it would paint every
// position. Its value is taken with updates held instead; the paint is left
// to the event loop, which merges the requests of a pass into one.
void CGradientProgressCtrl::ShowValue(int value)
{
    m_nShownEnd = RampEnd();
    setUpdatesEnabled(false);
    setValue(value);
    setUpdatesEnabled(true);   // asks for the paint
}

void CGradientProgressCtrl::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType()) {
        QProgressBar::customEvent(event);
        return;
    }
    auto* message = static_cast<WindowEvent*>(event);
    if (message->Message() == PBM_SETPOS) {
        // Cleared first: a position stored from here on posts a notice again.
        m_bNoticeQueued = false;
        // A long transfer moves the ramp's end by a pixel every few frames;
        // a position within the same pixel paints the same picture.
        if (RampEnd() != m_nShownEnd)
            ShowValue(m_nPos);
    }
}

namespace {

int RampSteps()
{
    const int dR = GetRValue(kEndColor) - GetRValue(kStartColor);
    const int dG = GetGValue(kEndColor) - GetGValue(kStartColor);
    const int dB = GetBValue(kEndColor) - GetBValue(kStartColor);
    return std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
}

// The bands' edges are single precision, as the ramp was first drawn.
int BandEdge(int band, float bandSize)
{
    return static_cast<int>(static_cast<float>(band) * bandSize);
}

} // namespace

int CGradientProgressCtrl::RampEnd() const
{
    const int pos = m_nPos;
    const int upper = m_nUpper;
    if (pos <= m_nLower || pos > upper)
        return 0;
    // The ramp spans the whole bar; the position only cuts it off, and the
    // lower bound does not enter the length.
    const int extent = orientation() == Qt::Vertical ? height() : width();
    const float lengthF = static_cast<float>(upper != 0 ? static_cast<double>(pos) / upper * extent : 0.0);
    const int length = static_cast<int>(lengthF);
    const int steps = RampSteps();
    const float bandSize = static_cast<float>(extent) / steps;
    int end = 0;
    for (int i = 0; i < steps; ++i) {
        end = BandEdge(i + 1, bandSize);
        if (length < end)
            break;
    }
    return end;
}

QRect CGradientProgressCtrl::RampRect() const
{
    const int end = RampEnd();
    return orientation() == Qt::Vertical ? QRect(0, 0, width(), end) : QRect(0, 0, end, height());
}

void CGradientProgressCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor background = FromColorref(m_bkColor);
    const int end = RampEnd();
    m_nShownEnd = end;
    if (end <= 0) {
        painter.fillRect(rect().adjusted(-2, -2, 2, 2), background);
        return;
    }

    const bool vertical = orientation() == Qt::Vertical;
    const int r = width();
    const int b = height();
    const int extent = vertical ? b : r;
    const int steps = RampSteps();
    const float bandSize = static_cast<float>(extent) / steps;
    const float incR = static_cast<float>(GetRValue(kEndColor) - GetRValue(kStartColor)) / steps;
    const float incG = static_cast<float>(GetGValue(kEndColor) - GetGValue(kStartColor)) / steps;
    const float incB = static_cast<float>(GetBValue(kEndColor) - GetBValue(kStartColor)) / steps;

    // The surface starts in the background colour: the bands' edges are
    // single precision, and a pixel they miss (the last one of a bar 1023
    // wide) must not show what the memory held.
    painter.setBackground(background);
    CMyMemDC memDC(&painter, &event->rect());
    QPainter& dc = memDC.Painter();
    auto fillSpan = [&](int from, int to, const QColor& colour) {
        dc.fillRect(vertical ? QRect(0, from, r + 1, to - from) : QRect(from, 0, to - from, b + 1), colour);
    };
    for (int i = 0; i < steps; ++i) {
        const int from = BandEdge(i, bandSize);
        const int to = BandEdge(i + 1, bandSize);
        const QColor colour(static_cast<int>(GetRValue(kStartColor) + i * incR) & 0xFF,
                            static_cast<int>(GetGValue(kStartColor) + i * incG) & 0xFF,
                            static_cast<int>(GetBValue(kStartColor) + i * incB) & 0xFF);
        fillSpan(from, to, colour);
        if (to >= end) {
            fillSpan(to, extent, background);
            break;
        }
    }
}
