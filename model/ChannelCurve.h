// The response curve a channel shows on its graph: the plot size, the
// integer and the smooth points laid over it, and the 0 dB line. The channel
// takes the y values from its filter set's curves after each change.
#pragma once

#include "KTVEQ.h"

class ChannelCurve {
public:
    // Stores the plot size and lays the x positions; y at mid-height until a
    // curve is taken.
    void SetPlot(const PlotRect& rect);
    // The smooth points' x over the stored plot width.
    void LaySmoothX();
    void UpdateZeroLine();
    // The y values of the set's integer curve (its sum or one band alone).
    void TakePoints(const CKTVEQ& eq);
    // The y values of the set's smooth (summed) curve.
    void TakeSmooth(const CKTVEQ& eq);

    const CurvePoints& Points() const { return m_curve; }
    const CurvePointsF& Smooth() const { return m_curveF; }
    int ZeroLine() const { return m_nZeroLine; }
    int PlotHeight() const { return m_nPlotHeight; }
    int PlotWidth() const { return m_nPlotWidth; }

private:
    CurvePoints m_curve{};
    CurvePointsF m_curveF{};
    int m_nZeroLine = 0;
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
};
