// The band's geometry in a response plot (handles, label, curve outline) and
// the drags that turn pointer positions back into frequency, gain and
// bandwidth. The plot area of W x H pixels starts at (PLOT_LEFT, PLOT_TOP) of
// the graph window.
#include "Filter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int BAND_HANDLE_SIZE = 16;
constexpr int BAND_HANDLE_HALF = BAND_HANDLE_SIZE / 2;
constexpr int WIDTH_HANDLE_HALF = 4;           // 8 x 8 bandwidth handles
// Bands from this number on may not reach past the plot's left edge.
constexpr int FIRST_BAND_KEPT_INSIDE = 9;
// Bandwidth handles sit this far toward the 0 dB line from the band handle,
// and this far outside their edge frequency.
constexpr int WIDTH_HANDLE_RAISE = 10;
constexpr int WIDTH_HANDLE_OUTSIDE = 10;
// Cutoff handles hang at these levels.
constexpr double HIGH_PASS_HANDLE_DB = -7.0;
constexpr double LOW_PASS_HANDLE_DB = -10.0;
constexpr double DRAG_GAIN_LIMIT_DB = 12.0;
constexpr double BANDWIDTH_MIN_OCT = 0.05;
constexpr double BANDWIDTH_MAX_OCT = 3.0;
constexpr int SHELF_LIMIT_HZ = 2000;
// The smallest plot the pixel conversions can divide by.
constexpr int MIN_PLOT_WIDTH = 3;

// Band labels: 16 pixels high, below the handle (above it near the bottom).
constexpr int LABEL_GAP = 25;
constexpr int LABEL_MOVES_UP_WITHIN = 15;

// Horizontal placement of a band's label: against the plot's right edge when
// it would reach past it, else against the left edge (when the rule exists),
// else centred on the handle.
struct LabelPlacement {
    int rightReach;     // label extends this far right of the handle
    int widthAtRight;   // width when pinned to the right edge
    bool pinsLeft;
    int leftReach;      // ... and this far left
    int rightWhenLeft;  // right edge when pinned to the left edge
    int leftOut;        // left = L - leftOut otherwise
    int rightOut;       // right = R + rightOut otherwise
};

constexpr LabelPlacement kFixedFreqLabel = {20, 50, true, 20, 86, 25, 25};
constexpr LabelPlacement kPeakingLabel = {80, 160, true, 60, 176, 80, 80};
constexpr LabelPlacement kShelfLabel = {110, 116, false, 0, 0, 0, 90};

// Cutoff labels sit above the handle.
constexpr int CUTOFF_LABEL_RAISE = 15;
constexpr int CUTOFF_LABEL_REACH = 50;
constexpr int CUTOFF_LABEL_WIDTH_AT_RIGHT = 66;
constexpr int HIGH_PASS_LABEL_DROP = 25;
constexpr int LOW_PASS_LABEL_DROP = 20;

// Cutoff drag caps of the two variants without callers.
constexpr int LIMIT100_HIGH_PASS_CAP = 100;
constexpr int LIMIT1000_HIGH_PASS_CAP = 1000;
constexpr int LIMIT1000_LOW_PASS_FLOOR = 5000;

PlotRect ToWindow(int left, int top, int right, int bottom)
{
    return {left + PLOT_LEFT, top + PLOT_TOP, right + PLOT_LEFT, bottom + PLOT_TOP};
}

PlotRect Around(int x, int y, int half)
{
    return {x - half, y - half, x + half, y + half};
}

} // namespace

// How one cutoff drag variant differs from the plain one.
struct CutoffDragRule {
    bool leftEdgeGives20;   // a high-pass dragged off the left edge takes 20 Hz at once
    bool topPassesLimit;    // a high-pass at 20000 Hz may pass the limit
    int highPassCap;
    int lowPassFloor;
};

namespace {
constexpr CutoffDragRule kPlainCutoffDrag = {true, false, FILTER_MAX_FREQ, FILTER_MIN_FREQ};
constexpr CutoffDragRule kMode10CutoffDrag = {false, false, FILTER_MAX_FREQ, FILTER_MIN_FREQ};
constexpr CutoffDragRule kMode11CutoffDrag = {false, true, FILTER_MAX_FREQ, FILTER_MIN_FREQ};
constexpr CutoffDragRule kLimit100CutoffDrag = {true, false, LIMIT100_HIGH_PASS_CAP, FILTER_MIN_FREQ};
constexpr CutoffDragRule kLimit1000CutoffDrag = {true, false, LIMIT1000_HIGH_PASS_CAP,
                                                 LIMIT1000_LOW_PASS_FLOOR};
} // namespace

// --- Layout --------------------------------------------------------------------

void CFilter::SetPlotSize(const PlotRect& rect)
{
    m_nPlotHeight = rect.Height();
    m_nPlotWidth = rect.Width();
    Replace();

    // The outline is closed along the 0 dB line so the graph can fill it.
    const int zeroY = DbToY(0, m_nPlotHeight) + PLOT_TOP;
    m_ptCurve[0] = {PLOT_LEFT, zeroY};
    m_ptCurve[CURVE_POINTS - 1] = {m_nPlotWidth + PLOT_LEFT, zeroY};
    for (int i = 0; i < FREQ_POINTS; ++i)
        m_ptCurve[i + 1].x = FreqToX(g_freqTable[i], m_nPlotWidth) + PLOT_LEFT;
    UpdateResponse();
}

void CFilter::UpdateBandHandle()
{
    const int W = m_nPlotWidth, H = m_nPlotHeight;
    // A bypassed band's handle sits on the 0 dB line.
    const double g = m_bTempBypass || m_bBypass ? 0.0 : m_dGain;
    int left = FreqToX(m_nFreq, W) - BAND_HANDLE_HALF;
    int top = DbToY(g, H) - BAND_HANDLE_HALF;
    left = std::max(left, -BAND_HANDLE_HALF);
    top = std::max(std::max(top, -BAND_HANDLE_HALF), 0);
    if (left <= 0 && m_nBandNumber >= FIRST_BAND_KEPT_INSIDE)
        left = 0;
    int right = left + BAND_HANDLE_SIZE, bottom = top + BAND_HANDLE_SIZE;
    if (right > W) {
        right = W;
        left = W - BAND_HANDLE_SIZE;
    }
    if (bottom > H) {
        bottom = H;
        top = H - BAND_HANDLE_SIZE;
    }
    m_rcHandle = ToWindow(left, top, right, bottom);

    const LabelPlacement* placement = nullptr;
    if (m_nType == FILTER_PEAKING)
        placement = m_bFixedFreq ? &kFixedFreqLabel : &kPeakingLabel;
    else if (m_nType == FILTER_LOW_SHELF || m_nType == FILTER_HIGH_SHELF)
        placement = &kShelfLabel;
    if (placement) {
        const int L = m_rcHandle.left, T = m_rcHandle.top, R = m_rcHandle.right, B = m_rcHandle.bottom;
        const int E = W + PLOT_LEFT;
        if (R + placement->rightReach > E) {
            m_rcLabel.right = E;
            m_rcLabel.left = E - placement->widthAtRight;
        } else if (placement->pinsLeft && L - placement->leftReach < PLOT_LEFT) {
            m_rcLabel.left = PLOT_LEFT;
            m_rcLabel.right = placement->rightWhenLeft;
        } else {
            m_rcLabel.left = L - placement->leftOut;
            m_rcLabel.right = R + placement->rightOut;
        }
        m_rcLabel.top = T + LABEL_GAP;
        m_rcLabel.bottom = B + LABEL_GAP;
        if (B >= H - LABEL_MOVES_UP_WITHIN) {
            m_rcLabel.top = T - LABEL_GAP;
            m_rcLabel.bottom = B - LABEL_GAP;
        }
    }
    UpdateWidthHandles();
}

void CFilter::UpdateWidthHandles()
{
    const PlotPoint c = m_rcHandle.Center();
    const int cy = c.y + (m_dGain >= 0 ? WIDTH_HANDLE_RAISE : -WIDTH_HANDLE_RAISE);
    const double halfWidth = std::pow(2.0, m_dBandwidth / 2);

    const int upper = TruncToInt(m_nFreq * halfWidth);
    const int xHigh = FreqToX(upper, m_nPlotWidth) + PLOT_LEFT + WIDTH_HANDLE_OUTSIDE;
    m_rcHighWidthHandle = Around(xHigh, cy, WIDTH_HANDLE_HALF);

    const double lower = m_nFreq / halfWidth;
    const int xLow = FreqToX(lower, m_nPlotWidth) + PLOT_LEFT - WIDTH_HANDLE_OUTSIDE;
    m_rcLowWidthHandle = Around(xLow, cy, WIDTH_HANDLE_HALF);
}

void CFilter::UpdateCutoffHandle()
{
    const int W = m_nPlotWidth;
    const bool highPass = m_nType == FILTER_HIGH_PASS;
    int left = FreqToX(m_nFreq, W) - BAND_HANDLE_HALF;
    const int top = DbToY(highPass ? HIGH_PASS_HANDLE_DB : LOW_PASS_HANDLE_DB, m_nPlotHeight);
    left = std::max(left, -BAND_HANDLE_HALF);
    int right = left + BAND_HANDLE_SIZE;
    const int bottom = top + BAND_HANDLE_SIZE;
    if (right > W + BAND_HANDLE_HALF) {
        right = W + BAND_HANDLE_HALF;
        left = right - BAND_HANDLE_SIZE;
    }
    m_rcHandle = ToWindow(left, top, right, bottom);

    if (m_nType != FILTER_HIGH_PASS && m_nType != FILTER_LOW_PASS)
        return;
    const int E = W + PLOT_LEFT;
    m_rcLabel.top = m_rcHandle.top - CUTOFF_LABEL_RAISE;
    if (m_rcHandle.right + CUTOFF_LABEL_REACH > E) {
        m_rcLabel.right = E;
        m_rcLabel.left = E - CUTOFF_LABEL_WIDTH_AT_RIGHT;
    } else {
        m_rcLabel.left = m_rcHandle.left;
        m_rcLabel.right = m_rcHandle.right + CUTOFF_LABEL_REACH;
    }
    m_rcLabel.bottom = m_rcHandle.bottom + (highPass ? HIGH_PASS_LABEL_DROP : LOW_PASS_LABEL_DROP);
}

// --- Dragging ------------------------------------------------------------------

void CFilter::BeginDrag(PlotPoint pt)
{
    const PlotPoint c = m_rcHandle.Center();
    m_ptDragOffset = {pt.x - c.x, pt.y - c.y};
}

void CFilter::SetWidthDragOffset(PlotPoint pt)
{
    if (m_bDragLowWidth)
        m_nLowWidthDragOffset = pt.x - m_rcLowWidthHandle.right;
    else if (m_bDragHighWidth)
        m_nHighWidthDragOffset = pt.x - m_rcHighWidthHandle.left;
}

bool CFilter::HasPlot() const
{
    return m_nPlotWidth >= MIN_PLOT_WIDTH && m_nPlotHeight > 0;
}

bool CFilter::DragBand(PlotPoint pt)
{
    if (m_nType == FILTER_HIGH_PASS || m_nType == FILTER_LOW_PASS || !HasPlot())
        return false;
    const int W = m_nPlotWidth, H = m_nPlotHeight;
    const int x = std::clamp(pt.x - m_ptDragOffset.x - PLOT_LEFT, 0, W);
    const int y = std::clamp(pt.y - m_ptDragOffset.y - PLOT_TOP, 0, H);

    const int f0 = m_nFreq;
    const int g0 = GetGainIndex();
    if (!m_bFixedFreq)
        m_nFreq = XToFreq(x, W);
    // Whole dB while dragging.
    m_dGain = std::clamp(std::trunc(YToDb(y, H)), -DRAG_GAIN_LIMIT_DB, DRAG_GAIN_LIMIT_DB);
    if (m_dGain != 0.0) {
        m_bBypass = 0;
        m_bTempBypass = 0;
    } else {
        m_bBypass = 1;
    }

    const int f1 = m_nFreq;
    const int g1 = GetGainIndex();
    // At the top edge the pointer may be far above the plot: always report it.
    const bool changed = f1 != f0 || g1 != g0 || y == 0;
    if (changed)
        SetFreq(f1, 1);
    if ((m_nType == FILTER_LOW_SHELF && m_nFreq > SHELF_LIMIT_HZ) ||
        (m_nType == FILTER_HIGH_SHELF && m_nFreq < SHELF_LIMIT_HZ))
        SetFreq(SHELF_LIMIT_HZ, 1);
    m_dGain = g1 * 0.1 - 20;   // the 0.1 dB step; a bypassed band gets 0.0
    if (m_pSlider)
        m_pSlider->SetPos(g1);
    UpdateBandHandle();
    UpdateWidthHandles();
    UpdateResponse();
    return changed;
}

bool CFilter::DragBandwidth(PlotPoint pt)
{
    if (!HasPlot())
        return false;
    if (!m_bDragLowWidth && !m_bDragHighWidth)
        return true;
    const double h = XToFreq(pt.x - PLOT_LEFT, m_nPlotWidth);
    const double ratio = m_bDragLowWidth ? m_nFreq / h : h / m_nFreq;
    const double octaves = 2 * std::log10(ratio) / std::log10(2.0);
    // A handle dragged across the centre gives the narrowest band.
    m_dBandwidth = std::clamp(octaves, BANDWIDTH_MIN_OCT, BANDWIDTH_MAX_OCT);
    SetBandwidthIndexFromDrag(GetBandwidthIndex());
    return true;
}

bool CFilter::DragCutoffWith(PlotPoint pt, int limit, const CutoffDragRule& rule)
{
    if (!HasPlot())
        return false;
    const bool highPass = m_nType == FILTER_HIGH_PASS;
    int x = pt.x - m_ptDragOffset.x - PLOT_LEFT;
    if (rule.leftEdgeGives20 && x <= 0) {
        x = 0;
        if (highPass) {
            SetFreq(FILTER_MIN_FREQ, 1);   // a high-pass at 20 Hz is off
            return true;
        }
    }
    x = std::min(x, m_nPlotWidth);
    const int f = XToFreq(x, m_nPlotWidth);
    if (f == m_nFreq)
        return false;
    if (highPass) {
        const bool passesLimit = rule.topPassesLimit && f == FILTER_MAX_FREQ;
        SetFreq(std::min(passesLimit ? f : std::min(f, limit), rule.highPassCap), 1);
    } else if (m_nType == FILTER_LOW_PASS) {
        SetFreq(std::max(std::max(f, limit), rule.lowPassFloor), 1);
    } else {
        return false;
    }
    return true;
}

bool CFilter::DragCutoff(PlotPoint pt, int limit)
{
    // The speaker position gives an output's high-pass a drag rule of its own.
    switch (m_nHandleMode) {
    case 9: return DragCutoffMode9(pt, limit);
    case 10: return DragCutoffMode10(pt, limit);
    case 11: return DragCutoffMode11(pt, limit);
    default: return DragCutoffWith(pt, limit, kPlainCutoffDrag);
    }
}

bool CFilter::DragCutoffMode9(PlotPoint pt, int limit)
{
    // XToFreq already holds the result within 20..20000 Hz.
    return DragCutoffWith(pt, limit, kPlainCutoffDrag);
}

bool CFilter::DragCutoffMode10(PlotPoint pt, int limit)
{
    return DragCutoffWith(pt, limit, kMode10CutoffDrag);
}

bool CFilter::DragCutoffMode11(PlotPoint pt, int limit)
{
    return DragCutoffWith(pt, limit, kMode11CutoffDrag);
}

bool CFilter::DragCutoffLimit100(PlotPoint pt, int limit)
{
    return DragCutoffWith(pt, limit, kLimit100CutoffDrag);
}

bool CFilter::DragCutoffLimit1000(PlotPoint pt, int limit)
{
    return DragCutoffWith(pt, limit, kLimit1000CutoffDrag);
}
