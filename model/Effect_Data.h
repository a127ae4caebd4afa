// The effect block of a preset: a name, eleven effect parameters in two
// groups, three peaking bands with a high-pass and a low-pass, and the points
// of its summed response curve. It packs itself into and loads itself from the
// effect region of the device image.
//
// The effect reaches the device only inside whole images; the item senders
// below have no caller in the program.
#pragma once

#include "Colors.h"
#include "ChannelCurve.h"
#include "FrameRequest.h"
#include "KTVEQ.h"

#include <cstdint>
#include <optional>
#include <string>

class CArchive;

constexpr int EFFECT_FILTER_COUNT = EFFECT_BAND_COUNT + 2;   // three bands, high-pass, low-pass
constexpr int EFFECT_NAME_SIZE = 8;

class CEffect_Data {
public:
    CEffect_Data();

    // --- Device image ------------------------------------------------------------
    // Loads from an effect region (image offset 32); raises no pending flag.
    void LoadFromImage(const uint8_t* region);
    // Both crossover filters from a crossover item, not marked as edits.
    void LoadCrossover(const uint8_t* item);
    // Name, parameters, crossover and the three bands into the current image.
    void WriteAllToImage();
    // The crossover into item 15 of the current image's effect region; with
    // send, the request of its item frame (parameter id 8).
    std::optional<FrameRequest> PackCrossover(bool send);

    // --- Item senders: pack into the effect region, return the frame request ----
    // The name (8 bytes at 144), frame of the name's parameter id.
    FrameRequest SendName();
    // Group A (balance, delay, levels A and B, count), frame of its parameter id.
    FrameRequest SendGroupA();
    // Group B (time, levels C, D and E, value, pre-delay), frame of its parameter id.
    FrameRequest SendGroupB();
    // Band 0..2 into its slot, frame of the given item; nothing for an unknown band or item.
    std::optional<FrameRequest> SendBand(int band, int item);
    // Everything as WriteAllToImage does, then the whole-block frame of the
    // current image under a preset byte 0..6; nothing for another number.
    std::optional<FrameRequest> SendAll(int preset);

    // --- Curve -------------------------------------------------------------------
    void UpdateCurveGeometry(const PlotRect& plot);
    void UpdateCurve();
    const CurvePoints& GetCurve() const { return m_plot.Points(); }
    const CurvePointsF& GetCurveF() const { return m_plot.Smooth(); }

    // --- Bypass and pending ------------------------------------------------------
    void UpdateAllBypassed();
    int GetAllBypassed() const { return m_bAllBypassed; }
    void SetAllPending(int value);
    // Bypass-all of the five filters (on: save and set; off: restore).
    void SetAllTempBypass(int on);
    // Steps each pending crossover filter; true when one was pending.
    bool StepPendingCrossover() { return m_eq.StepPendingCrossover(); }

    // The archive record: the name, ten parameters and the all-bypassed flag
    // as LONGs, then the five filters. A load that runs short changes nothing
    // and returns false.
    bool Serialize(CArchive& ar);

    // --- Filters -------------------------------------------------------------------
    CKTVEQ& GetEQ() { return m_eq; }
    const CKTVEQ& GetEQ() const { return m_eq; }
    CFilter& GetFilter(int index) { return m_eq.GetAt(index); }
    CFilter& GetHighPass() { return m_eq.GetHpf(); }
    CFilter& GetLowPass() { return m_eq.GetLpf(); }
    int GetFilterCount() const { return m_eq.GetCount(); }
    COLORREF GetHandleColor() const { return m_crHandle; }
    ARGBColor GetCurveColor() const { return m_argbCurve; }

    // --- Parameters: setters mark their group pending from g_editFlag ------------
    const std::string& GetName() const { return m_strName; }
    int GetBalance() const { return m_nBalance; }
    int GetDelay() const { return m_nDelay; }
    int GetLevelA() const { return m_nLevelA; }
    int GetLevelB() const { return m_nLevelB; }
    int GetCount() const { return m_nCount; }
    int GetTime() const { return m_nTime; }
    int GetLevelC() const { return m_nLevelC; }
    int GetValue() const { return m_nValue; }
    int GetLevelD() const { return m_nLevelD; }
    int GetLevelE() const { return m_nLevelE; }
    int GetPreDelay() const { return m_nPreDelay; }

    void SetName(const std::string& name);
    void SetBalance(int v) { SetGroupA(m_nBalance, v); }
    void SetDelay(int v) { SetGroupA(m_nDelay, v); }
    void SetLevelA(int v) { SetGroupA(m_nLevelA, v); }
    void SetLevelB(int v) { SetGroupA(m_nLevelB, v); }
    void SetCount(int v) { SetGroupA(m_nCount, v); }
    void SetTime(int v) { SetGroupB(m_nTime, v); }
    void SetLevelC(int v) { SetGroupB(m_nLevelC, v); }
    void SetValue(int v) { SetGroupB(m_nValue, v); }
    void SetLevelD(int v) { SetGroupB(m_nLevelD, v); }
    void SetLevelE(int v) { SetGroupB(m_nLevelE, v); }
    void SetPreDelay(int v) { SetGroupB(m_nPreDelay, v); }

    // --- Plain members -------------------------------------------------------------
    int GetNameItem() const { return m_nNameItem; }
    int GetGroupAItem() const { return m_nGroupAItem; }
    int GetGroupBItem() const { return m_nGroupBItem; }
    void SetNameItem(int item) { m_nNameItem = item; }
    void SetGroupAItem(int item) { m_nGroupAItem = item; }
    void SetGroupBItem(int item) { m_nGroupBItem = item; }
    int GetChannel() const { return m_nChannel; }
    void SetChannel(int channel) { m_nChannel = channel; }
    int GetFlag() const { return m_nFlag; }
    void SetFlag(int flag) { m_nFlag = flag; }
    int GetSpare() const { return m_nSpare; }
    void SetHandleColor(COLORREF c) { m_crHandle = c; }
    void SetCurveColor(ARGBColor c) { m_argbCurve = c; }
    int GetPlotHeight() const { return m_plot.PlotHeight(); }
    int GetPlotWidth() const { return m_plot.PlotWidth(); }

    int GetNamePending() const { return m_bNamePending; }
    int GetGroupAPending() const { return m_bGroupAPending; }
    int GetGroupBPending() const { return m_bGroupBPending; }
    void SetNamePending(int v) { m_bNamePending = v; }
    void SetGroupAPending(int v) { m_bGroupAPending = v; }
    void SetGroupBPending(int v) { m_bGroupBPending = v; }

    // --- Texts of the report (the same in both languages) -------------------------
    std::string GetBalanceText() const;
    std::string GetDelayText() const;
    std::string GetLevelAText() const;
    std::string GetLevelBText() const;
    std::string GetLevelCText() const;
    std::string GetLevelDText() const;
    std::string GetLevelEText() const;
    std::string GetCountText() const;
    std::string GetTimeText() const;
    std::string GetValueText() const;
    std::string GetPreDelayText() const;

private:
    // Where each parameter sits in the effect region (its low byte).
    struct ParamByte {
        int CEffect_Data::* member;
        int offset;
    };
    static const ParamByte s_paramBytes[];
    // The first GROUP_A_PARAMS entries of s_paramBytes are group A, the rest group B.
    static constexpr int GROUP_A_PARAMS = 5;
    // The ints of the archive record, in their order.
    static int CEffect_Data::* const s_archivedInts[];

    void WriteToRegion(uint8_t* region);
    void WriteParams(uint8_t* region, int first, int last) const;
    FrameRequest ItemFrame(int item) const;
    void SetGroupA(int& member, int value);
    void SetGroupB(int& member, int value);

    std::string m_strName = "Effect";
    int m_nNameItem = 11;
    int m_nBalance = 20;
    int m_nDelay = 84;        // steps of 2 ms
    int m_nLevelB = 68;
    int m_nCount = 0;
    int m_nLevelA = 50;
    int m_nGroupAItem = 9;
    int m_nLevelE = 50;
    int m_nTime = 18;         // steps of 0.1 s
    int m_nLevelC = 50;
    int m_nValue = 0;
    int m_nLevelD = 40;
    int m_nPreDelay = 0;      // ms
    int m_nGroupBItem = 10;
    CKTVEQ m_eq;
    ChannelCurve m_plot;
    int m_nSpare = 0;
    int m_nChannel = 0;
    COLORREF m_crHandle = RGB(255, 0, 0);
    ARGBColor m_argbCurve = g_effectColor;
    int m_bAllBypassed = 0;
    int m_nFlag = 1;
    // Pending flags, read by the worker under g_csCommand.
    int m_bNamePending = 0;
    int m_bGroupAPending = 0;    // balance, delay, levels A and B, count
    int m_bGroupBPending = 0;    // time, levels C, D and E, value, pre-delay
};
