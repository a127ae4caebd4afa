/*
 * Lays a channel's curve over its plot: SetPlot stores the size and lays the x positions of both
 * point sets, while TakePoints and TakeSmooth copy only y values from the filter set, so x stays
 * as SetPlot laid it.
 */
#include "ChannelCurve.h"

void ChannelCurve::SetPlot(const PlotRect& rect)
{
    m_nPlotHeight = rect.Height();
    m_nPlotWidth = rect.Width();
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curve[i] = {PLOT_LEFT + FreqToX(g_freqTable[i], m_nPlotWidth), m_nPlotHeight / 2};
    LaySmoothX();
}

void ChannelCurve::LaySmoothX()
{
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curveF[i].x = static_cast<float>(PLOT_LEFT + FreqToXExact(g_freqTable[i], m_nPlotWidth));
}

void ChannelCurve::UpdateZeroLine()
{
    // Shifted by PLOT_TOP, as the x values are shifted by PLOT_LEFT.
    m_nZeroLine = DbToY(0.0, m_nPlotHeight) + PLOT_TOP;
}

void ChannelCurve::TakePoints(const CKTVEQ& eq)
{
    const CurvePoints& points = eq.GetCurve();
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curve[i].y = points[i].y;
}

void ChannelCurve::TakeSmooth(const CKTVEQ& eq)
{
    const CurvePointsF& smooth = eq.GetSmoothCurve();
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_curveF[i].y = smooth[i].y;
}
