// What the music inputs and the microphone share: the band set and its
// curve, colours, the pending flags and bypass helpers, and the report texts
// of an input's values.
#pragma once

#include "Colors.h"
#include "FrameRequest.h"
#include "ChannelCurve.h"
#include "KTVEQ.h"

#include <cstdint>
#include <optional>
#include <string>

class CArchive;


// What every input channel has: its band set with the response curve the
// graph draws, its colours and channel index, and the pending flags of its
// four parameter groups.
class CInputChannel {
public:
    CInputChannel(const CInputChannel&) = delete;
    CInputChannel& operator=(const CInputChannel&) = delete;

    // --- Construction (the route) -------------------------------------------------
    int GetChannelIndex() const { return m_nChannelIndex; }
    void SetColor(COLORREF c) { m_crColor = c; }
    COLORREF GetColor() const { return m_crColor; }
    void SetArgbColor(ARGBColor c) { m_argbColor = c; }
    ARGBColor GetArgbColor() const { return m_argbColor; }
    void SetSpareFlag(int flag) { m_nSpareFlag = flag; }
    int GetSpareFlag() const { return m_nSpareFlag; }

    // --- Pending flags (guarded by g_csCommand) ------------------------------------
    void SetBasicPending(int v) { m_bBasicPending = v; }
    void SetNamePending(int v) { m_bNamePending = v; }
    void SetNoiseGatePending(int v) { m_bNoiseGatePending = v; }
    void SetGroupPending(int v) { m_bGroupPending = v; }
    int GetBasicPending() const { return m_bBasicPending; }
    int GetNamePending() const { return m_bNamePending; }
    int GetNoiseGatePending() const { return m_bNoiseGatePending; }
    int GetGroupPending() const { return m_bGroupPending; }
    // The four flags take value; every filter steps with it.
    void SetAllPending(int value);
    // Steps each pending crossover filter; true when one was pending.
    bool CrossoverPending();

    // --- Filters -------------------------------------------------------------------
    CKTVEQ* GetEq() { return &m_eq; }
    const CKTVEQ* GetEq() const { return &m_eq; }
    int GetAllBypassed() const { return m_bAllBypassed; }

    // --- Curve ---------------------------------------------------------------------
    // Stores the plot size, lays the x positions and recomputes.
    void SetCurveRect(const PlotRect& rect);
    void RecalcCurve();
    // Only band's own response, into the integer points' y.
    void RecalcBandCurve(int band);
    void UpdateZeroLine();
    int GetZeroLine() const { return m_plot.ZeroLine(); }
    const CurvePoints& GetCurve() const { return m_plot.Points(); }
    const CurvePointsF& GetSmoothCurve() const { return m_plot.Smooth(); }

protected:
    CInputChannel() = default;
    ~CInputChannel() = default;

    // Stores a value and raises a group's flag from g_editFlag, under the lock.
    void SetAndMark(int& member, int value, int& pending);
    // Stores a parameter id when it names an item of a block of blockSize bytes.
    static void StoreSlot(uint8_t& field, uint8_t slot, int blockSize);
    void LaySmoothX() { m_plot.LaySmoothX(); }
    // Bypass-all and the all-bypassed test over the first count filters.
    void BypassFilters(int count, int on);
    int AllBypassed(int count);
    // The crossover item. Input crossovers reach the device only in whole
    // blocks, where no scan steps their sent frequency: the item carries the
    // set frequencies, and the filters end not pending.
    BandSlot PackSettledCrossover();

    CKTVEQ m_eq;
    int m_nChannelIndex = 0;
    // Pending flags, guarded by g_csCommand.
    int m_bBasicPending = 0;
    int m_bNamePending = 0;
    int m_bNoiseGatePending = 0;
    int m_bGroupPending = 0;
    int m_bAllBypassed = 0;      // the last all-bypassed test; archived by the microphone

private:
    ChannelCurve m_plot;
    COLORREF m_crColor = 0;
    ARGBColor m_argbColor = ARGB(255, 0, 0, 0);
    int m_nSpareFlag = 1;
};

// Report texts of an input's values.
namespace InputText {
// Gain or volume on the scale the level page shows: value x 0.1 - 60 dB.
std::string Gain(int gain);
std::string OnOff(int on);
std::string NoiseGate(int gate);
std::string Polarity(int polarity);
std::string Delay(int delay);
std::string GroupLevel(int level);
} // namespace InputText
