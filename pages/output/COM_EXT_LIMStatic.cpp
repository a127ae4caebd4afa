#include "COM_EXT_LIMStatic.h"

#include "Colors.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "MouseButtons.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Trace.h"
#include "Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Plot insets from the client rectangle.
constexpr int kInsetLeft = 20;
constexpr int kInsetTop = 5;
constexpr int kInsetRight = 10;
constexpr int kInsetBottom = 15;
// The reference line and the curve start this far above the plot bottom.
constexpr int kStartRaise = 2;
constexpr int kHandleHalf = 3;
constexpr int kHandleSize = 6;
constexpr double kCurveWidth = 2.0;
// Curve colours exist for the outputs with a dynamics row.
constexpr int kColouredOutputs = 8;

constexpr COLORREF kLabelText = RGB(200, 200, 200);
constexpr COLORREF kFrame = RGB(0, 180, 0);
constexpr COLORREF kGrid = RGB(21, 100, 21);
constexpr ARGBColor kReference = ARGB(255, 195, 195, 195);
constexpr ARGBColor kHandle = ARGB(255, 255, 255, 0);

// Level marks of the grid and labels: 0, -10 and -20 dB, counted in units.
constexpr int kMarks[] = {120, 220, 320};
constexpr int kInputMarks[] = {100, 200, 300};

} // namespace

CCOM_EXT_LIMStatic::CCOM_EXT_LIMStatic(QWidget* parent)
    : QWidget(parent), m_font(ArialFont(14, 400)), m_hCursor(Qt::SizeBDiagCursor), m_clrCurve(g_clrOutput[0])
{
    // The system's sizing cursor is always there, so the second attempt
    // the trace would mark never comes.
    qCDebug(lcTrace, "loading from IDC_HAND");
    setMouseTracking(true);
    // Only a left press takes the focus (in its own handler).
    setFocusPolicy(Qt::NoFocus);
    SetMouseKind(this, MouseKind::NotifyingStatic);
}

CCOM_EXT_LIMStatic::~CCOM_EXT_LIMStatic() = default;

void CCOM_EXT_LIMStatic::CalcLayout()
{
    m_rcClient = rect();
    // Right and bottom are the exclusive edges, as the scale is measured.
    m_rcPlot = QRect(QPoint(kInsetLeft, kInsetTop),
                     QPoint(m_rcClient.width() - kInsetRight - 1, m_rcClient.height() - kInsetBottom - 1));
    m_ptRefStart = QPointF(m_rcPlot.left(), m_rcPlot.bottom() + 1 - kStartRaise);
}

void CCOM_EXT_LIMStatic::SetMode(int mode)
{
    m_nMode = mode;
    if (mode == MODE_TRANSFER) {
        m_dScaleY = m_rcPlot.height() / double(kLevelMax);
        m_dScaleX = m_rcPlot.width() / double(kLevelMax);
    }
}

void CCOM_EXT_LIMStatic::SetLevelControls(CNumSpin* spin, CNumEdit* edit)
{
    m_pLevelSpin = spin;
    m_pLevelEdit = edit;
}

void CCOM_EXT_LIMStatic::SetLevelControls2(CNumSpin* spin, CNumEdit* edit)
{
    m_pLevelSpin2 = spin;
    m_pLevelEdit2 = edit;
}

void CCOM_EXT_LIMStatic::SelectChannel(int n)
{
    if (!m_pData || n < 0 || n >= OUTPUT_COUNT)
        return;
    m_nChannel = n;
    m_pOut = &m_pData->GetOut(n);
    m_ptStart = QPointF(m_rcPlot.left(), m_rcPlot.bottom() + 1 - kStartRaise);
    if (n < kColouredOutputs)
        m_clrCurve = g_clrOutput[n];
    repaint();
}

void CCOM_EXT_LIMStatic::Refresh()
{
    repaint();
}

void CCOM_EXT_LIMStatic::paintEvent(QPaintEvent*)
{
    if (m_nMode != MODE_TRANSFER)
        return;
    QPainter p(this);
    DrawGraph(p);
}

void CCOM_EXT_LIMStatic::DrawGraph(QPainter& p)
{
    p.fillRect(rect(), Qt::black);
    p.setFont(m_font);
    p.setPen(FromColorref(kLabelText));
    const int left = m_rcPlot.left(), top = m_rcPlot.top();
    auto text = [&p](int x, int y, const char* s) {
        p.drawText(QRect(x, y, 40, 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromLatin1(s));
    };
    text(2, top - 5, " 12");
    const char* levelLabels[] = {"  0", "-10", "-20", "-30"};
    const int levelUnits[] = {120, 220, 320, 420};
    for (int i = 0; i < 4; ++i)
        text(2, top + static_cast<int>(m_dScaleY * levelUnits[i] - 7), levelLabels[i]);
    const int labelY = top + static_cast<int>(m_dScaleY * kLevelMax);
    text(left + static_cast<int>(m_dScaleX * 100) - 8, labelY, "-20");
    text(left + static_cast<int>(m_dScaleX * 200) - 8, labelY, "-10");
    text(left + static_cast<int>(m_dScaleX * 300) - 3, labelY, "0");
    text(left + static_cast<int>(m_dScaleX * kLevelMax) - 7, labelY, "12");

    p.fillRect(m_rcPlot, Qt::black);
    QPen frame(FromColorref(kFrame));
    frame.setWidth(0);
    p.setPen(frame);
    p.drawRect(m_rcPlot.adjusted(0, 0, -1, -1));
    QPen grid(FromColorref(kGrid));
    grid.setWidth(0);
    p.setPen(grid);
    for (int k : kMarks) {
        const int y = top + static_cast<int>(m_dScaleY * k);
        p.drawLine(left, y, m_rcPlot.right() - 1, y);
    }
    for (int k : kInputMarks) {
        const int x = left + static_cast<int>(m_dScaleX * k);
        // From the row above the plot's bottom edge up to, not onto, its top row.
        p.drawLine(x, m_rcPlot.bottom(), x, top + 1);
    }
    if (m_pOut)
        DrawTransfer(p);
}

void CCOM_EXT_LIMStatic::DrawTransfer(QPainter& p)
{
    const double t = m_pOut->GetLimThreshold();
    const double bottom = m_rcPlot.bottom() + 1;
    m_ptKnee = QPointF(m_rcPlot.left() + t * m_dScaleX, bottom - t * m_dScaleY);
    m_ptEnd = QPointF(m_rcPlot.right() + 1, bottom - t * m_dScaleY);

    p.save();
    p.setClipRect(rect());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(FromArgb(kReference), kCurveWidth, Qt::DashLine));
    p.drawLine(m_ptRefStart, m_ptKnee);
    const QPen curve(FromArgb(m_clrCurve), kCurveWidth);
    p.setPen(curve);
    p.drawLine(m_ptStart, m_ptKnee);
    p.drawLine(m_ptKnee, m_ptEnd);
    m_rcHandle = QRect(static_cast<int>(m_ptKnee.x() - kHandleHalf), static_cast<int>(m_ptKnee.y() - kHandleHalf),
                       kHandleSize, kHandleSize);
    p.setPen(QPen(FromArgb(kHandle), 2.0));
    p.setBrush(FromArgb(kHandle));
    p.drawEllipse(m_rcHandle);
    p.restore();
}

void CCOM_EXT_LIMStatic::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nMode == MODE_TRANSFER) {
        const QPoint pos = event->position().toPoint();
        if (m_bDragging)
            DragThreshold(pos.y());
        else
            m_bOverHandle = m_rcHandle.contains(pos);
        // While the left press holds the mouse the cursor keeps the shape the
        // press found; the release shows the one the control's state asks for.
        if (!(event->buttons() & Qt::LeftButton))
            UpdateCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void CCOM_EXT_LIMStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt grabs the mouse for the press, as the capture did.
    setFocus(Qt::MouseFocusReason);
    if (m_nMode == MODE_TRANSFER && m_bOverHandle)
        m_bDragging = true;
    event->accept();
}

void CCOM_EXT_LIMStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_nMode == MODE_TRANSFER) {
        if (m_bOverHandle)
            m_bDragging = false;
        UpdateCursor();
    }
    event->accept();
}

void CCOM_EXT_LIMStatic::UpdateCursor()
{
    setCursor(m_bOverHandle ? m_hCursor : QCursor(Qt::ArrowCursor));
}

// Only the height counts: the threshold sets both of the knee's coordinates.
void CCOM_EXT_LIMStatic::DragThreshold(int y)
{
    if (!m_pOut || m_dScaleY <= 0.0)
        return;
    const int v = std::clamp(static_cast<int>((m_rcPlot.bottom() + 1 - y) / m_dScaleY), 0, kLevelMax);
    if (v == m_pOut->GetLimThreshold())
        return;
    if (m_pLevelSpin) {
        m_pLevelSpin->SetPos(v);
        if (m_pLevelSpin2)
            m_pLevelSpin2->SetPos(v);
        if (m_pLevelEdit)
            m_pLevelEdit->SetHighlight(true);
        if (m_pLevelEdit2)
            m_pLevelEdit2->SetHighlight(true);
    }
    // The output holds the one threshold, with or without level controls.
    m_pOut->SetLimThreshold(static_cast<int16_t>(v));
    repaint();
}

void CCOM_EXT_LIMStatic::DragRatio(int y)
{
    constexpr int kRatioMin = 1;
    constexpr int kRatioMax = 191;
    if (!m_pOut || m_dScaleY <= 0.0)
        return;
    const int above = static_cast<int>((m_ptKnee.y() - y) / m_dScaleY);
    const int ratio = std::clamp(SnapRatioIndexB(above), kRatioMin, kRatioMax);
    m_pOut->SetCompRatio(static_cast<int16_t>(ratio));
    if (m_pRatioSpin)
        m_pRatioSpin->SetPos(SnapRatioIndex(ratio));
}

void CCOM_EXT_LIMStatic::DrawCompressor(QPainter&) {}

void CCOM_EXT_LIMStatic::DrawExpander(QPainter&) {}
