/*
 * Draws the curve of one music input from the attached data on a filled background with a zero
 * line at half height. The setters only store state and call update(), so each change appears at
 * the next paintEvent.
 */
#include "InputGraph.h"

#include "KTV_Data.h"
#include "Music_InData.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kMusicInputs = 4;
const QColor kBack(24, 26, 32);
const QColor kGrid(70, 74, 84);
const QColor kCurve(76, 185, 207);
const QColor kDisabledCurve(110, 110, 110);
} // namespace

InputGraph::InputGraph(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void InputGraph::AttachData(CKTV_Data* data, int kind)
{
    m_pData = data;
    m_nKind = kind;
    update();
}

void InputGraph::ShowMusicInput(int input)
{
    // Values outside 0..3, such as 4 or -2, become -1, which paintEvent shows as no curve.
    m_nInput = input >= 0 && input < kMusicInputs ? input : -1;
    m_nBand = -1;
    update();
}

void InputGraph::SetGraphKind(int kind)
{
    m_nKind = kind;
    update();
}

void InputGraph::Redraw(int band)
{
    m_nBand = band;
    update();
}

void InputGraph::EnableGraph(bool enable)
{
    m_pDragBand = nullptr;
    m_bReleased = false;
    setEnabled(enable);
    update();
}

void InputGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBack);
    painter.setPen(kGrid);
    const int zero = height() / 2;
    painter.drawLine(0, zero, width(), zero);
    // Without data, or with input -1, only the background and zero line are drawn.
    if (!m_pData || m_nInput < 0)
        return;
    CMusic_InData& input = m_pData->GetMusic(m_nInput);
    // The curve rectangle is set to the widget's current size before the curve is read, so the
    // points fit this widget.
    input.SetCurveRect({0, 0, width(), height()});
    QPainterPath path;
    bool first = true;
    for (const PlotPointF& p : input.GetSmoothCurve()) {
        if (first)
            path.moveTo(p.x, p.y);
        else
            path.lineTo(p.x, p.y);
        first = false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(isEnabled() ? kCurve : kDisabledCurve, 2));
    painter.drawPath(path);
}
