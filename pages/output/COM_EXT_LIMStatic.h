// The limiter's static transfer curve of one output: output level over input
// level on a square 0..420 scale (0.1 dB steps, 0 = -30 dB, 420 = +12 dB),
// equal to the input up to the threshold and flat above it, with a round
// handle on the knee. In the transfer-curve mode the handle drags the
// threshold up and down; the new threshold goes to the output through its
// setter and to the attached level spins and edits.
//
// Window thread only.
#pragma once

#include "KTV_OutData.h"

#include <QCursor>
#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CKTV_Data;
class CNumEdit;
class CNumSpin;
class QPainter;

class CCOM_EXT_LIMStatic : public QWidget {
public:
    static constexpr int kLevelMax = 420;   // +12 dB
    static constexpr int MODE_TRANSFER = 3;

    explicit CCOM_EXT_LIMStatic(QWidget* parent = nullptr);
    ~CCOM_EXT_LIMStatic() override;

    // The owner calls, in this order: CalcLayout, SetMode(3), optionally the
    // level pairs, SetChannelArray, SelectChannel.
    void CalcLayout();
    void SetMode(int mode);
    void SetLevelControls(CNumSpin* spin, CNumEdit* edit);
    void SetLevelControls2(CNumSpin* spin, CNumEdit* edit);
    void SetChannelArray(CKTV_Data* data) { m_pData = data; }
    // Shows output n (0..11); others are ignored.
    void SelectChannel(int n);
    // Redraws after the owner changed the output's limiter.
    void Refresh();

    // The ratio drag nothing calls: the height above the knee as a ratio
    // index on the ratio grid (1..191), into the output and the ratio spin.
    void DragRatio(int y);
    // The compressor and expander curves of the control's name were never
    // drawn: both are empty, and nothing calls them.
    void DrawCompressor(QPainter& p);
    void DrawExpander(QPainter& p);

    int GetMode() const { return m_nMode; }
    int GetChannel() const { return m_nChannel; }
    // The threshold the curve draws: the shown output's own, 0 without one.
    int ShownThreshold() const { return m_pOut ? m_pOut->GetLimThreshold() : 0; }
    QRect PlotArea() const { return m_rcPlot; }
    QRect HandleRect() const { return m_rcHandle; }
    QPointF KneePoint() const { return m_ptKnee; }
    ARGBColor CurveColor() const { return m_clrCurve; }
    bool IsDragging() const { return m_bDragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawGraph(QPainter& p);
    void DrawTransfer(QPainter& p);
    void DragThreshold(int y);
    void UpdateCursor();

    CKTV_Data* m_pData = nullptr;       // not owned
    CKTV_OutData* m_pOut = nullptr;     // not owned; the curve reads its limiter, keeps no copy
    QPointF m_ptStart;
    QPointF m_ptKnee;
    QPointF m_ptEnd;
    QPointF m_ptRefStart;
    double m_dScaleY = 0.0;             // pixels per level unit
    double m_dScaleX = 0.0;
    QRect m_rcClient;
    QRect m_rcPlot;
    QRect m_rcHandle;                   // as last drawn; the hit test uses it
    int m_nMode = 0;
    int m_nChannel = 0;
    QFont m_font;
    QCursor m_hCursor;
    bool m_bDragging = false;
    bool m_bOverHandle = false;         // not updated during a drag
    QPointer<CNumSpin> m_pLevelSpin;
    QPointer<CNumEdit> m_pLevelEdit;
    QPointer<CNumSpin> m_pRatioSpin;    // never attached
    QPointer<CNumSpin> m_pLevelSpin2;
    QPointer<CNumEdit> m_pLevelEdit2;
    ARGBColor m_clrCurve;
};
