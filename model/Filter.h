// One filter of a channel: an equaliser band (peaking, low shelf, high shelf)
// or one of the two crossover filters (high-pass, low-pass) that close every
// band set. It holds what the user edits and the device stores, the frequency
// actually sent (it approaches the set one an octave per send), the pending
// flag the pending-change scan reads, the 241-point magnitude response and
// the band's handle geometry in a response plot.
//
// No lock of its own: the user-interface thread edits bands; the worker calls
// GetPending, StepSentFreq, GetBandNumber and the band packing, always under
// g_csCommand.
#pragma once

#include "Units.h"

#include <array>
#include <cstdint>
#include <string>

class CArchive;
struct CutoffDragRule;

// A point and a rectangle in window pixels of the response graph.
struct PlotPoint {
    int x = 0;
    int y = 0;
};

struct PlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    PlotPoint Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// The slider a band keeps in step with: the gain slider of a band, the
// frequency slider of a crossover filter. The model only tells it positions.
class IBandSlider {
public:
    virtual void SetPos(int gainIndex) = 0;
    virtual void SetPosFromFrequency(int hz) = 0;

protected:
    ~IBandSlider() = default;
};

enum FilterType {
    FILTER_PEAKING = 0,
    FILTER_LOW_SHELF = 1,
    FILTER_HIGH_SHELF = 2,
    FILTER_HIGH_PASS = 3,
    FILTER_LOW_PASS = 4,
};

enum FilterFamily {
    FAMILY_LINKWITZ_RILEY = 0,
    FAMILY_BUTTERWORTH = 1,
    FAMILY_BESSEL = 2,
};

constexpr int FILTER_TYPE_MAX = FILTER_LOW_PASS;
constexpr int FILTER_FAMILY_MAX = FAMILY_BESSEL;
constexpr int FILTER_SLOPE_MAX = 8;          // 0..7 = 6..48 dB/oct, 8 = off
constexpr int FILTER_SLOPE_OFF = 8;
constexpr int GAIN_INDEX_MAX = 400;          // -20.0..+20.0 dB in 0.1 dB steps
constexpr int GAIN_INDEX_0DB = 200;
constexpr int BANDWIDTH_INDEX_MAX = Q_TABLE_SIZE - 1;   // 0.05..3.00 octaves
constexpr int FILTER_MIN_FREQ = 20;
constexpr int FILTER_MAX_FREQ = 20000;
constexpr int FILTER_ARCHIVE_SIZE = 48;      // bytes of one archived band
constexpr int CURVE_POINTS = FREQ_POINTS + 2;  // outline closed along 0 dB

// Where the plot area starts inside the graph window.
constexpr int PLOT_LEFT = 40;
constexpr int PLOT_TOP = 10;

class CFilter {
public:
    CFilter();

    // --- Getters -------------------------------------------------------------
    int GetType() const { return m_nType; }
    uint8_t GetTypeByte() const { return static_cast<uint8_t>(m_nType); }
    int GetFreq() const { return m_nFreq; }
    int GetFreqValue() const { return m_nFreq; }
    int GetSentFreq() const { return m_nSentFreq; }
    double GetGain() const { return m_dGain; }
    double GetBandwidth() const { return m_dBandwidth; }
    int GetFamily() const { return m_nFamily; }
    uint8_t GetFamilyByte() const { return static_cast<uint8_t>(m_nFamily); }
    int GetSlope() const { return m_nSlope; }
    uint8_t GetSlopeByte() const { return static_cast<uint8_t>(m_nSlope); }
    int GetBandNumber() const { return m_nBandNumber; }
    uint8_t GetBandNumberByte() const { return static_cast<uint8_t>(m_nBandNumber); }
    int GetBypass() const { return m_bTempBypass ? m_bTempBypass : m_bBypass; }
    int GetPending() const { return m_bPending; }
    int IsEqBand() const { return m_bEqBand; }
    int GetHandleMode() const { return m_nHandleMode; }
    int GetFixedFreqMode() const { return m_bFixedFreq; }
    int GetGainIndex() const;       // 0..400; 200 while bypassed
    int GetBandwidthIndex() const;  // 0..295
    int GetShelfIndex() const;      // 0 peaking, 1..2 low shelf, 3..4 high shelf

    // The response in dB at the 241 grid frequencies.
    const std::array<double, FREQ_POINTS>& GetResponse() const { return m_dResponse; }

    // --- Plain setters (store the value only) -------------------------------
    void SetSentFreq(int hz);          // 0 or less becomes 20
    void SetBandNumber(int number) { m_nBandNumber = number; }
    void SetEqBand(int eqBand) { m_bEqBand = eqBand; }
    void SetTwoSlopeMode(int twoSlopes) { m_bTwoSlopes = twoSlopes; }
    void SetHandleMode(int mode) { m_nHandleMode = mode; }
    void AttachSlider(IBandSlider* slider) { m_pSlider = slider; }   // null detaches
    // The flag as given, the sent frequency left where it is.
    void SetPending(int pending) { m_bPending = pending; }

    // --- Setters that recompute ----------------------------------------------
    // Values are held within their tables here, where device and file data enter.
    void SetFreq(int hz, int fromUser);
    void SetType(int type);
    void SetSlope(int slope, int fromUser);
    void SetFamily(int family, int fromUser);
    void SetGainIndex(int step);
    void SetBandwidthIndex(int step);
    void SetBandwidthIndexFromDrag(int step) { SetBandwidthIndex(step); }
    void SetBypass(int bypass);
    void SetTempBypass(int on);
    void SetFixedFreqMode(int fixedFreq);
    void ResetBand(int hz);
    // Stored as given (no device or file value comes through these); the
    // index getters hold whatever is stored within their tables.
    void SetGain(double db);
    void SetBandwidth(double octaves);
    void SetShelf(int index);
    void SetLowShelf(int slope);
    void SetHighShelf(int slope);

    // One send of the pending-change scan: steps the sent frequency an octave
    // toward the set one; the pending flag becomes value once they are equal.
    void StepSentFreq(int value);

    // --- Texts (UTF-8; the language flag picks Chinese or English) ----------
    std::string GetFreqText() const;
    std::string GetGainText() const;
    std::string GetBandwidthText() const;
    std::string GetQText() const;
    std::string GetFamilyText() const;
    std::string GetTypeText() const;
    std::string GetShelfSlopeText() const;
    std::string GetSlopeText() const;
    std::string GetCurveLabel();       // rebuilds the label and returns a copy

    // The 48-byte archive record. A load that runs short leaves the band as it
    // was and returns false.
    bool Serialize(CArchive& ar);

    // Takes the source's settings; the sent frequency becomes its frequency.
    void CopyFrom(const CFilter& source);

    // --- Response (FilterResponse.cpp) --------------------------------------
    void UpdateResponse();
    void CalcPeaking();
    void CalcShelf();
    void CalcHighPass();
    void CalcLowPass();

    // --- Handle geometry and dragging (FilterDrag.cpp) ----------------------
    void SetPlotSize(const PlotRect& rect);
    void UpdateBandHandle();
    void UpdateCutoffHandle();
    void UpdateWidthHandles();
    void BeginDrag(PlotPoint pt);
    void SetWidthDragOffset(PlotPoint pt);
    bool DragBand(PlotPoint pt);
    bool DragBandwidth(PlotPoint pt);
    // limit: the frequency of the channel's other crossover filter. Handle
    // modes 9, 10 and 11 drag by their own variant below.
    bool DragCutoff(PlotPoint pt, int limit);
    bool DragCutoffMode9(PlotPoint pt, int limit);
    bool DragCutoffMode10(PlotPoint pt, int limit);
    bool DragCutoffMode11(PlotPoint pt, int limit);
    bool DragCutoffLimit100(PlotPoint pt, int limit);
    bool DragCutoffLimit1000(PlotPoint pt, int limit);

    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    const PlotRect& GetHandleRect() const { return m_rcHandle; }
    const PlotRect& GetLowWidthRect() const { return m_rcLowWidthHandle; }
    const PlotRect& GetHighWidthRect() const { return m_rcHighWidthHandle; }
    const PlotRect& GetLabelRect() const { return m_rcLabel; }
    const std::array<PlotPoint, CURVE_POINTS>& GetCurve() const { return m_ptCurve; }

    // Interaction flags, set and cleared by the response graph.
    int m_bOverHandle = 0;
    int m_bOverLowWidth = 0;
    int m_bOverHighWidth = 0;
    int m_bDragHandle = 0;
    int m_bDragLowWidth = 0;
    int m_bDragHighWidth = 0;

private:
    void Replace();            // the handle of a band or of a crossover filter
    void UpdateAfterRecord();  // re-place and recompute after the archive record
    void MarkPendingFromEdit();
    void ApplyShelf(int type, int slope);
    bool HasPlot() const;      // drags need a plot size to divide by
    bool DragCutoffWith(PlotPoint pt, int limit, const CutoffDragRule& rule);

    std::array<double, FREQ_POINTS> m_dResponse{};
    PlotPoint m_ptDragOffset;
    int m_nLowWidthDragOffset = 0;
    int m_nHighWidthDragOffset = 0;
    PlotRect m_rcHandle;
    PlotRect m_rcLowWidthHandle;
    PlotRect m_rcHighWidthHandle;
    IBandSlider* m_pSlider = nullptr;   // not owned
    int m_nType = FILTER_PEAKING;
    int m_nFreq = 1000;
    int m_nSentFreq = 20;
    int m_nHandleMode = 0;
    double m_dGain = 0.0;
    int m_bBypass = 1;
    int m_bTempBypass = 0;
    int m_bSavedTempBypass = 0;
    double m_dBandwidth = 0.65;
    int m_nFamily = FAMILY_LINKWITZ_RILEY;
    int m_nSlope = 2;
    int m_nBandNumber = 0;
    int m_nPlotWidth = 0;
    int m_nPlotHeight = 0;
    int m_bEqBand = 1;
    int m_bPending = 0;        // read by the worker under g_csCommand
    int m_bTwoSlopes = 0;
    int m_bFixedFreq = 0;
    std::array<PlotPoint, CURVE_POINTS> m_ptCurve{};
    PlotRect m_rcLabel;
    std::string m_strLabel;
};
