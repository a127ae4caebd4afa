// The ordered filter set of one channel: its equaliser bands followed by
// exactly one high-pass and one low-pass filter. It builds the filters with
// the channel's default frequencies, sums their responses into the channel's
// curve, passes plot geometry down, copies and archives them, and converts a
// band to and from its 8-byte slot of the device image.
//
// No lock of its own (see CFilter): the worker packs bands under g_csCommand.
#pragma once

#include "DataDefine.h"
#include "Filter.h"
#include "Units.h"

#include <array>
#include <cstdint>
#include <vector>

class CArchive;

// One 8-byte item of a block: a band slot or a crossover item.
using BandSlot = std::array<uint8_t, ITEM_SIZE>;

// A curve point in single precision, for antialiased drawing.
struct PlotPointF {
    float x = 0.0f;
    float y = 0.0f;
};

using CurvePoints = std::array<PlotPoint, FREQ_POINTS>;
using CurvePointsF = std::array<PlotPointF, FREQ_POINTS>;

class CKTVEQ {
public:
    CKTVEQ() = default;
    // Filters hold a non-owned slider pointer; copy settings with CopyFrom.
    CKTVEQ(const CKTVEQ&) = delete;
    CKTVEQ& operator=(const CKTVEQ&) = delete;
    CKTVEQ(CKTVEQ&&) = default;
    CKTVEQ& operator=(CKTVEQ&&) = default;

    // --- Builders: lastBand is the index of the last band, slot the device
    // parameter id both crossover filters carry. Each replaces the set.
    void BuildMicEq(int lastBand, int slot, int lpHz);
    void BuildMusicEq(int lastBand, int slot, int lpHz);
    void BuildEffectEq(int lastBand, int slot, int lpHz);
    void BuildOutputEq(int lastBand, int slot, int hpMode, int hpHz, int lpHz);
    void DeleteAll() { m_filters.clear(); }

    // --- Access ----------------------------------------------------------------
    int GetCount() const { return static_cast<int>(m_filters.size()); }
    CFilter& GetAt(int index);
    const CFilter& GetAt(int index) const;
    CFilter& GetHpf();
    CFilter& GetLpf();
    uint8_t GetBandNumber(int index) const { return GetAt(index).GetBandNumberByte(); }
    // 1 when the first count filters are all bypassed, else 0.
    int AllBypassed(int count) const;
    int GetSpare() const { return m_nSpare; }

    // --- Curves ---------------------------------------------------------------
    // Stores the plot size, lays the curve x positions and sizes every filter.
    void SetPlotRect(const PlotRect& rect);
    // The summed response of all filters, crossover filters included.
    void SumCurve();
    void SumCurveFloat();
    void SumCurveInt();
    // One filter's own response into the integer curve.
    void BandCurve(int index);
    const CurvePoints& GetCurve() const { return m_curve; }
    const CurvePointsF& GetSmoothCurve() const { return m_curveF; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    int GetPlotWidth() const { return m_nPlotWidth; }

    // --- Copies and the archive ------------------------------------------------
    // Each filter takes the settings of the source's filter of the same index.
    void CopyFrom(const CKTVEQ& source);
    // The filters' 48-byte records back to back, no count. A load needs a set
    // built with the same number of filters; one that runs short changes
    // nothing and returns false.
    bool Serialize(CArchive& ar);

    // --- Device image ------------------------------------------------------------
    // Band slot: sent frequency, gain word (600 while bypassed), bandwidth
    // index, slope, type.
    BandSlot PackBand(int index) const;
    // Loads a band from its slot; the band ends not pending.
    void UnpackBand(const uint8_t* slot, int index);

    // Crossover item: high-pass sent frequency, family, slope, then the same
    // of the low-pass. The layout is shared by every channel's block.
    BandSlot PackCrossover() const;
    // Sets both crossover filters from an item without marking an edit and
    // leaves them not pending.
    void UnpackCrossover(const uint8_t* item);
    // Steps the sent frequency of each pending crossover filter; true when one was.
    bool StepPendingCrossover();

private:
    struct CrossoverSetup;

    CFilter& AppendFilter();
    // Starts the set afresh with bands 0..last at freqOf(i), each shaped (band,
    // last) before it takes its number; returns last.
    int RebuildBands(int lastBand, int tableSize, int (*freqOf)(int), void (*shape)(CFilter&, int, int) = nullptr);
    void AppendCrossover(int type, int hz, int slot, const CrossoverSetup& setup, int handleMode);
    void AppendCrossovers(int slot, int hpHz, int lpHz, const CrossoverSetup& setup, int hpMode, int lpMode);

    std::vector<CFilter> m_filters;
    CurvePoints m_curve{};
    CurvePointsF m_curveF{};
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    int m_nSpare = 0;
};
