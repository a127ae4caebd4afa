// One output channel as the program edits it: name, on/off, polarity, gain
// with its mute, delay, equaliser mode, speaker position, limiter, the levels
// at which the sixteen inputs are mixed into it, the input side block the
// report shows, and 31 equaliser bands closed by a high-pass and a low-pass.
//
// Each setter stores its value and copies g_editFlag into the pending flag of
// the group it belongs to; the pending-change scan later packs that group into
// the output's block of the current image and asks for its frame. Setters run
// on the window thread and the scan on the worker: both hold g_csCommand, so a
// group is never packed half-written.
#pragma once

#include "Colors.h"
#include "DataDefine.h"
#include "FrameRequest.h"
#include "ChannelCurve.h"
#include "KTVEQ.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CArchive;
class CKTV_OutData;

// Block type of the output blocks in item and block frames.

// Device parameter ids (item numbers) of an output's groups.
constexpr int OUT_ITEM_BASIC = 31;
constexpr int OUT_ITEM_CROSSOVER = 32;
constexpr int OUT_ITEM_MIX_1_8 = 33;
constexpr int OUT_ITEM_MIX_9_16 = 34;
constexpr int OUT_ITEM_LIMITER = 35;
constexpr int OUT_ITEM_NAME = OUTPUT_NAME_ITEM;   // 36: lock markers and lock text
constexpr int OUT_ITEM_COUNT = OUTPUT_SIZE / ITEM_SIZE;   // 37 items in an output block
// The dynamics record's id is mix row 2's; harmless, as the record is never sent.
constexpr int OUT_DYNAMICS_SLOT = 34;

constexpr int OUTPUT_FILTER_COUNT = OUTPUT_BAND_COUNT + 2;   // bands, high-pass, low-pass
constexpr int MIX_ROW_SIZE = 8;
constexpr int GAIN_STEP_0DB = 600;          // gain: dB = value * 0.1 - 60
constexpr int LIM_THRESHOLD_DEFAULT = 420;  // +12.0 dBu

using MixRow = std::array<uint8_t, MIX_ROW_SIZE>;
// A spare dynamics record the output carries; no group sends it.
using DynamicsRecord = std::array<uint8_t, ITEM_SIZE>;

// The three values of the limiter group, in their image order.
struct LimiterRecord {
    int16_t threshold = LIM_THRESHOLD_DEFAULT;
    int16_t attack = 20;
    int16_t release = 20;
};

// The twelve output objects that link propagation edits: entry i is output i
// of the data set whose edits are repeated across link groups. Filled by the
// data set (InitLinkGroups); an output route clears the entries pointing to
// its outputs when it is destroyed, so no entry dangles. Guarded by g_csCommand.
extern CKTV_OutData* g_linkOutputs[OUTPUT_COUNT];

// The crossover items of the twelve outputs (layout of a crossover item), as
// the output-map file stores them next to the positions.
extern uint8_t g_xoverTable[OUTPUT_COUNT][ITEM_SIZE];

class CKTV_OutData {
public:
    // Builds the 31 bands, the high-pass at 20 Hz with the given handle mode
    // and the low-pass at 20000 Hz.
    explicit CKTV_OutData(int hpHandleMode = 9);
    // Filters hold a non-owned slider pointer, and g_linkOutputs points here.
    CKTV_OutData(const CKTV_OutData&) = delete;
    CKTV_OutData& operator=(const CKTV_OutData&) = delete;

    // --- Construction and identity ----------------------------------------------
    void BuildEq(int lastBand, int crossoverSlot, int hpHandleMode, int hpHz, int lpHz);
    // Nothing pending and every filter's sent frequency at its set one: the
    // state of a channel that has just been built, whatever g_editFlag is.
    void ResetPendingState();
    void SetName(const std::string& name);
    std::string GetName() const { return m_strName; }
    // 0..11: which output block of the image this object maps to.
    void SetChannelIndex(int index);
    int GetChannelIndex() const { return m_nChannelIndex; }
    void SetColor(COLORREF color) { m_crColor = color; }
    COLORREF GetColor() const { return m_crColor; }
    void SetArgbColor(ARGBColor color) { m_argbColor = color; }
    ARGBColor GetArgbColor() const { return m_argbColor; }

    // --- Basic group (on, polarity, gain, delay, EQ mode, position) ------------
    // Gain and EQ mode are repeated on the outputs of the same link group.
    void SetGain(int16_t gain);
    void SetMute(int muted);
    // Twice the count of 1/48 ms steps, as the pages store it (0..1920).
    void SetDelay(int16_t delay);
    void SetOn(uint8_t on);
    void SetPolarity(uint8_t polarity);
    void SetEqMode(uint8_t mode);
    int16_t GetGain() const { return m_bMuted ? 0 : m_nGain; }   // 0 while muted
    int IsMuted() const { return m_bMuted; }
    int16_t GetDelay() const { return m_nDelay; }
    uint8_t GetOn() const { return m_nOn; }
    uint8_t GetPolarity() const { return m_nPolarity; }
    uint8_t GetEqMode() const { return m_nEqMode; }
    uint8_t GetOutputMapPosition() const { return m_nPosition; }

    // --- Speaker position -------------------------------------------------------------
    // Positions above 24 have no handle mode or preset: these change nothing then.
    // Stores the position and picks the high-pass drag variant; nothing pending.
    void SetOutputMapPosition(uint8_t position);
    // Stores the position and loads its crossover preset as user edits.
    void SetOutputMapPreset(uint8_t position);
    // Stores the position and sets both crossover filters from a crossover item
    // as user edits; the handle mode stays.
    void SetOutputMapCrossover(uint8_t position, const uint8_t* record);
    // Stores the position and marks the basic group pending whatever g_editFlag is.
    void SetOutputMapPositionPending(uint8_t position);

    // --- Crossover ------------------------------------------------------------------------
    // Both filters from a crossover item, not as edits; they end not pending.
    void SetCrossover(const uint8_t* record);
    // Sent frequency, family and slope of both filters, in the item layout.
    BandSlot GetCrossover() const;

    // --- Limiter (the phase dialog keeps its angle and frequency in attack and release)
    void SetLimThreshold(int16_t value);
    void SetLimAttack(int16_t value);
    void SetLimRelease(int16_t value);
    int16_t GetLimThreshold() const { return m_lim.threshold; }
    int16_t GetLimAttack() const { return m_lim.attack; }
    int16_t GetLimRelease() const { return m_lim.release; }
    void SetLimiter(const LimiterRecord& lim);   // no pending flag
    LimiterRecord GetLimiter() const { return m_lim; }
    void SetLimiterLinked(int16_t threshold, int16_t attack, int16_t release);
    // Gives every linked output this output's limiter.
    void LinkLimiter();
    // Copies the record and marks the limiter group pending from g_editFlag.
    void SetDynamicsRecord(const DynamicsRecord& record);
    const DynamicsRecord& GetDynamicsRecord() const { return m_dynamics; }
    // Gives every linked output this output's dynamics record.
    void LinkDynamicsRecord();

    // The device keeps no compressor on the outputs: the dynamics dialog's
    // compressor edits go nowhere and read back as 0.
    void SetCompThreshold(int16_t) {}
    void SetCompAttack(int16_t) {}
    void SetCompRelease(int16_t) {}
    void SetCompRatio(int16_t) {}
    void SetCompSpare(int16_t) {}
    int16_t GetCompThreshold() const { return 0; }
    int16_t GetCompAttack() const { return 0; }
    int16_t GetCompRelease() const { return 0; }

    // --- Mix levels of inputs 1..16 (0..100) ---------------------------------------
    // An equal level changes nothing; a new one marks its row pending.
    void SetMixInLevel(int input, uint8_t level);
    uint8_t GetMixInLevel(int input) const;   // 0 for an input outside 1..16
    void SetMixIn1Level(uint8_t level) { SetMixInLevel(1, level); }
    void SetMixIn2Level(uint8_t level) { SetMixInLevel(2, level); }
    void SetMixIn3Level(uint8_t level) { SetMixInLevel(3, level); }
    void SetMixIn4Level(uint8_t level) { SetMixInLevel(4, level); }
    void SetMixIn5Level(uint8_t level) { SetMixInLevel(5, level); }
    void SetMixIn6Level(uint8_t level) { SetMixInLevel(6, level); }
    void SetMixIn7Level(uint8_t level) { SetMixInLevel(7, level); }
    void SetMixIn8Level(uint8_t level) { SetMixInLevel(8, level); }
    void SetMixIn9Level(uint8_t level) { SetMixInLevel(9, level); }
    void SetMixIn10Level(uint8_t level) { SetMixInLevel(10, level); }
    void SetMixIn11Level(uint8_t level) { SetMixInLevel(11, level); }
    void SetMixIn12Level(uint8_t level) { SetMixInLevel(12, level); }
    void SetMixIn13Level(uint8_t level) { SetMixInLevel(13, level); }
    void SetMixIn14Level(uint8_t level) { SetMixInLevel(14, level); }
    void SetMixIn15Level(uint8_t level) { SetMixInLevel(15, level); }
    void SetMixIn16Level(uint8_t level) { SetMixInLevel(16, level); }
    uint8_t GetMixIn1Level() const { return GetMixInLevel(1); }
    uint8_t GetMixIn2Level() const { return GetMixInLevel(2); }
    uint8_t GetMixIn3Level() const { return GetMixInLevel(3); }
    uint8_t GetMixIn4Level() const { return GetMixInLevel(4); }
    uint8_t GetMixIn5Level() const { return GetMixInLevel(5); }
    uint8_t GetMixIn6Level() const { return GetMixInLevel(6); }
    uint8_t GetMixIn7Level() const { return GetMixInLevel(7); }
    uint8_t GetMixIn8Level() const { return GetMixInLevel(8); }
    uint8_t GetMixIn9Level() const { return GetMixInLevel(9); }
    uint8_t GetMixIn10Level() const { return GetMixInLevel(10); }
    uint8_t GetMixIn11Level() const { return GetMixInLevel(11); }
    uint8_t GetMixIn12Level() const { return GetMixInLevel(12); }
    uint8_t GetMixIn13Level() const { return GetMixInLevel(13); }
    uint8_t GetMixIn14Level() const { return GetMixInLevel(14); }
    uint8_t GetMixIn15Level() const { return GetMixInLevel(15); }
    uint8_t GetMixIn16Level() const { return GetMixInLevel(16); }
    // Whole rows, no pending flag: row 1 inputs 1..8, row 2 inputs 9..16.
    void SetMixRow1(const MixRow& row);
    void SetMixRow2(const MixRow& row);
    const MixRow& GetMixRow1() const { return m_mixRow1; }
    const MixRow& GetMixRow2() const { return m_mixRow2; }

    // --- Side block (the report's IN L / IN R rows); never sent on its own --------
    void SetInLOff(int off);
    void SetInROff(int off);
    void SetInLLevel(uint8_t level);
    void SetInRLevel(uint8_t level);
    void SetSideLevel3(uint8_t level);
    void SetSideLevel4(uint8_t level);
    void SetSideLevel5(uint8_t level);
    void SetSideBalance(uint8_t percent);
    void SetSideSwitches(uint8_t bits);
    void SetLevel3Off(int off);
    void SetLevel4Off(int off);
    void SetLevel5Off(int off);
    // Gives every linked output this output's IN L, IN R and side level 5.
    void LinkSideLevels();
    // IN L, IN R, side level 5 and side level 4 from four bytes, a zero byte
    // switching its level off; no pending flag.
    void SetSideBytes(const uint8_t* bytes);
    void SetSideByte(uint8_t value);
    uint8_t GetInLLevel() const { return m_nInL; }
    uint8_t GetInRLevel() const { return m_nInR; }
    uint8_t GetSideLevel3() const { return m_nSideLevel3; }
    uint8_t GetSideLevel4() const { return m_nSideLevel4; }
    uint8_t GetSideLevel5() const { return m_nSideLevel5; }
    uint8_t GetSideBalance() const { return m_nSideBalance; }
    uint8_t GetSideSwitches() const { return m_nSideSwitches; }
    int GetInLOff() const { return m_bInLOff; }
    int GetInROff() const { return m_bInROff; }
    int GetLevel3Off() const { return m_bLevel3Off; }
    int GetLevel4Off() const { return m_bLevel4Off; }
    int GetLevel5Off() const { return m_bLevel5Off; }
    uint8_t GetSideByte() const { return m_nSideByte; }

    // --- Pending flags ------------------------------------------------------------------
    void SetNamePending(int v);
    void SetSidePending(int v);
    void SetBasicPending(int v);
    void SetLimPending(int v);
    void SetMixRow2Pending(int v);
    void SetMixRow1Pending(int v);
    int GetNamePending() const { return m_bNamePending; }
    int GetSidePending() const { return m_bSidePending; }
    int GetBasicPending() const { return m_bBasicPending; }
    int GetLimPending() const { return m_bLimPending; }
    int GetMixRow2Pending() const { return m_bMixRow2Pending; }
    int GetMixRow1Pending() const { return m_bMixRow1Pending; }
    // Every group but the name to value, then one step of every filter with
    // value: 1 makes every filter pending, 0 clears those that have arrived.
    void SetAllPending(int value);

    // Parameter ids of the groups; an id outside the block's 37 items is refused.
    void SetBasicSlot(uint8_t slot);
    void SetLimSlot(uint8_t slot);
    void SetMixRow1Slot(uint8_t slot);
    void SetNameSlot(uint8_t slot);
    int GetNameSlot() const { return m_nNameSlot; }
    int GetBasicSlot() const { return m_nBasicSlot; }
    int GetLimSlot() const { return m_nLimSlot; }
    int GetMixRow1Slot() const { return m_nMixRow1Slot; }
    int GetDynamicsRecordSlot() const { return m_nDynamicsSlot; }
    void SetSpareValue(int value) { m_nSpareValue = value; }
    int GetSpareValue() const { return m_nSpareValue; }
    void SetSpareFlag(int flag) { m_nSpareFlag = flag; }
    int GetSpareFlag() const { return m_nSpareFlag; }
    int GetCrossoverSlot() const { return m_eq.GetAt(GetHpfIndex()).GetBandNumber(); }

    // --- Equaliser ----------------------------------------------------------------------
    CKTVEQ* GetEq() { return &m_eq; }
    const CKTVEQ* GetEq() const { return &m_eq; }
    int GetFilterCount() const { return m_eq.GetCount(); }
    // Band 0..30, 31 the high-pass, 32 the low-pass; null for any other index.
    CFilter* GetBand(int index);
    // The last two filters; each must be of its crossover type (checked in debug builds).
    CFilter* GetHpf();
    CFilter* GetLpf();
    int GetHpfIndex() const;
    int GetLpfIndex() const;
    // Bypass-all: on saves each filter's temporary bypass and sets it, off
    // restores it. No pending flag.
    void BypassAllBands(int on);
    // Whether every filter, crossover filters included, is bypassed; stored.
    int UpdateAllBypassed();

    // --- Link copies --------------------------------------------------------------------
    // One value of filter `index` (bands 0..30, 31 the high-pass, 32 the low-pass), as this
    // output holds it, set on the same filter of every other output of its link group,
    // which raises that filter's pending flag. A crossover frequency stays on its side of
    // the linked output's own other crossover filter. Callers copy once per edit, when
    // the value has changed.
    enum class LinkedValue { Freq, Width, Gain, Bypass, Family, Slope };
    void CopyFilterToLinked(int index, LinkedValue what);
    // Frequency, width and gain of band `band`, in that order.
    void CopyBandToLinked(int band);

    // --- Curve of the response graph ---------------------------------------------------
    void SetCurveRect(const PlotRect& rect);
    void RecalcCurve();
    void RecalcBandCurve(int band);
    void UpdateZeroLine();
    int GetZeroLine() const { return m_plot.ZeroLine(); }
    const CurvePoints& GetCurve() const { return m_plot.Points(); }
    const CurvePointsF& GetSmoothCurve() const { return m_plot.Smooth(); }

    // --- Copy and archive ------------------------------------------------------------------
    // The equaliser, gain, EQ mode and limiter of another output; nothing pending.
    void CopyEqAndDynamics(const CKTV_OutData& from);
    // Name, on, polarity, gain, delay, position, limiter, the spare byte, IN L,
    // IN R and side level 5 with their off flags, side balance, every filter
    // and the levels of inputs 1..6; nothing pending.
    void Copy(const CKTV_OutData& from);
    // The archive record: name, basic values, side levels, limiter, the
    // all-bypassed flag and the 33 filter records. A load that runs short
    // changes nothing and returns false.
    bool Serialize(CArchive& ar);

    // --- Device image (KTV_OutDataImage.cpp) -----------------------------------------
    // Loads from a 296-byte output block; nothing is left pending.
    void LoadFromImage(const uint8_t* block);
    // Basic settings from the 8 bytes of item 31; the position is stored as it is.
    void SetBasic(const uint8_t* item);
    // Group writers: pack the group into this output's block of the current
    // image; with send, the frame request that carries it.
    std::optional<FrameRequest> WriteBasicToImage(bool send);
    std::optional<FrameRequest> WriteCrossoverToImage(bool send);
    std::optional<FrameRequest> WriteMixRow1ToImage(bool send);
    std::optional<FrameRequest> WriteMixRow2ToImage(bool send);
    std::optional<FrameRequest> WriteLimiterToImage(bool send);
    // The dynamics record has no item of its own in the block: nothing is
    // packed and nothing is sent.
    std::optional<FrameRequest> WriteDynamicsToImage(bool) const { return std::nullopt; }
    FrameRequest WriteBandToImage(int band, int item);
    // Item 36 as the image holds it (lock markers and lock text); packs nothing.
    FrameRequest WriteNameToImage() const;
    // Both crossover filters jump to their set frequencies, packed and not pending.
    FrameRequest CommitCrossover();
    // Every group but item 36 into the image; no frame.
    void WriteAllToImage();
    // The same packing (item 36 keeps the lock markers), then the whole block
    // of the current image under preset byte preset.
    FrameRequest WriteAllToBlockFrame(int preset);
    // Steps the pending crossover filters; true when either was pending.
    bool CrossoverPending();
    // One step of the pending-change scan for this output: the first pending
    // group in the fixed order (name, basic, crossover, mix row 2, limiter,
    // mix row 1, bands 0..30) is cleared, packed and requested; none, nullopt.
    std::optional<FrameRequest> NextPendingFrame();

    // --- Report texts (KTV_OutDataText.cpp) ---------------------------------------
    std::string GetGainText() const;
    std::string GetPolarityText() const;
    std::string GetOnText() const;
    std::string GetDelayText() const;
    std::string GetLimThresholdText() const;
    std::string GetLimAttackText() const;
    std::string GetLimReleaseText() const;
    std::string GetInLText() const;
    std::string GetInRText() const;
    std::string GetIn3Text() const;
    std::string GetLevel3Text() const;
    std::string GetLevel4Text() const;
    std::string GetBalanceText() const;
    std::string GetInLOnText() const;
    std::string GetInROnText() const;
    std::string GetSwitch1Text() const { return GetSwitchText(0); }
    std::string GetSwitch2Text() const { return GetSwitchText(1); }
    std::string GetSwitch3Text() const { return GetSwitchText(2); }
    std::string GetSwitch4Text() const { return GetSwitchText(3); }
    std::string GetSwitch5Text() const { return GetSwitchText(4); }
    // Report cells an output leaves blank.
    std::string GetBlankText1() const { return {}; }
    std::string GetBlankText2() const { return {}; }

private:
    template <class Fn>
    void ForEachLinkedOutput(Fn&& fn);
    // Stores a value and raises its group's flag from g_editFlag, under the lock.
    template <class T>
    void StoreEdit(T& field, T value, int& pending);
    void StoreFlag(int& flag, int value);
    void StoreSlot(uint8_t& field, uint8_t slot);
    void StoreSideLevel(uint8_t& level, uint8_t value, int* offFlag);
    void StoreSideOff(int& offFlag, uint8_t& level, int off);
    void TakeLinkedBasic(int16_t gain, uint8_t eqMode);
    void ApplyEqMode(uint8_t mode);
    void StoreGain(int16_t gain);
    void SetLimValue(int16_t& field, int16_t value);
    void LoadCrossoverAsEdit(const uint8_t* record);
    void RestoreBandNumbers();
    // A loaded position indexes the position tables: an unknown one means none.
    static uint8_t KnownPosition(uint8_t position);
    uint8_t* Block() const;
    void PackItem(int item, const uint8_t* bytes) const;
    std::string GetSwitchText(int bit) const;

    ChannelCurve m_plot;
    std::string m_strName;
    CKTVEQ m_eq;
    uint8_t m_nPolarity = 0;
    uint8_t m_nOn = 1;
    int16_t m_nGain = GAIN_STEP_0DB;
    int m_bMuted = 0;
    int16_t m_nDelay = 0;
    uint8_t m_nEqMode = 0;
    uint8_t m_nPosition = 0;
    LimiterRecord m_lim;
    uint8_t m_nSpareByte = 0;      // read by Copy only
    DynamicsRecord m_dynamics{};
    uint8_t m_nNameSlot = OUT_ITEM_NAME;
    uint8_t m_nBasicSlot = OUT_ITEM_BASIC;
    uint8_t m_nLimSlot = OUT_ITEM_LIMITER;
    uint8_t m_nMixRow1Slot = OUT_ITEM_MIX_1_8;
    uint8_t m_nDynamicsSlot = OUT_DYNAMICS_SLOT;
    int m_nSpareValue = 0;
    int m_nSpareFlag = 1;
    uint8_t m_nInL = 50;
    uint8_t m_nInR = 50;
    uint8_t m_nSideLevel3 = 50;
    uint8_t m_nSideLevel4 = 40;
    uint8_t m_nSideByte = 0;
    uint8_t m_nSideLevel5 = 80;
    uint8_t m_nSideBalance = 50;   // percent of the first side
    uint8_t m_nSideSwitches = 16;  // five switch bits
    MixRow m_mixRow1{100, 100, 100, 100, 100, 100, 100, 100};
    MixRow m_mixRow2{100, 100, 100, 100, 100, 100, 100, 100};
    int m_bInLOff = 1;
    int m_bInROff = 1;
    int m_bLevel3Off = 0;
    int m_bLevel4Off = 0;
    int m_bLevel5Off = 0;
    // Pending flags: plain ints guarded by g_csCommand.
    int m_bNamePending = 0;
    int m_bSidePending = 0;        // no group carries the side block
    int m_bBasicPending = 0;
    int m_bLimPending = 0;
    int m_bMixRow2Pending = 0;
    int m_bMixRow1Pending = 0;
    int m_nChannelIndex = 0;
    COLORREF m_crColor = 0;
    ARGBColor m_argbColor = ARGB(255, 0, 0, 0);
    int m_bAllBypassed = 0;
};
