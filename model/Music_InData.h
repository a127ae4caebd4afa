// One of the device's four music inputs: name, on/off, polarity, gain with a
// derived mute, delay, equaliser mode, noise gate, the three values of group
// 34 and 31 equaliser bands with a high-pass and a low-pass filter. It packs
// its groups into its 288-byte block of the current image and loads itself
// from a block.
//
// Setters run on the window thread, the pending-change scan on the worker:
// both hold g_csCommand, so a group is never packed half-written.
#pragma once

#include "InputChannel.h"

#include <cstdint>
#include <optional>
#include <string>

class CArchive;

// --- The music input ------------------------------------------------------------

constexpr int MUSIC_LAST_BAND = MUSIC_BAND_COUNT - 1;
constexpr int MUSIC_FILTER_COUNT = MUSIC_BAND_COUNT + 2;
constexpr int MUSIC_NAME_SIZE = 8;

class CMusic_InData : public CInputChannel {
public:
    CMusic_InData() = default;

    // --- Construction (the route) -------------------------------------------------
    void BuildEq(int lastBand, int crossoverSlot, int lpHz);
    void SetChannelIndex(int index);   // held within 0..3

    // Device parameter ids of the groups; fixed by the block layout but the
    // name's, which a caller may set to another item of the block.
    int GetBasicSlot() const { return MUSIC_BASIC_ITEM; }
    int GetGroupSlot() const { return MUSIC_GROUP_ITEM; }
    void SetNameSlot(uint8_t slot) { StoreSlot(m_nNameSlot, slot, MUSIC_SIZE); }
    int GetNameSlot() const { return m_nNameSlot; }

    // --- Values: each setter marks its group pending from g_editFlag --------------
    void SetGain(int gain);          // basic; 0 mutes
    void SetOn(int on);              // basic
    void SetPolarity(int polarity);  // basic
    void SetEqMode(int mode);        // basic; 1 fixes the bands' frequencies (graphic)
    void SetDelay(int delay);        // basic
    void SetNoiseGate(int gate);     // noise gate
    void SetGroupLevel(int level);   // group 34
    void SetGroupValue2(int value);  // group 34
    void SetGroupValue3(int value);  // group 34
    void SetName(const std::string& name);   // name

    int GetGain() const { return m_bMuted ? 0 : m_nGain; }
    int GetOn() const { return m_nOn; }
    int GetPolarity() const { return m_nPolarity; }
    int GetEqMode() const { return m_nEqMode; }
    int GetDelay() const { return m_nDelay; }
    int GetNoiseGate() const { return m_nNoiseGate; }
    int GetGroupLevel() const { return m_nGroupLevel; }
    int GetGroupValue2() const { return m_nGroupValue2; }
    int GetGroupValue3() const { return m_nGroupValue3; }
    std::string GetName() const { return m_strName; }

    // The pending-change scan's step for this input: basic settings, noise
    // gate, then the first pending band (its sent frequency stepped an octave
    // toward the set one). Packs the group into the current image and returns
    // its frame; nothing when none of these is pending. Crossover, group 34
    // and name travel only in whole blocks and are never served here.
    std::optional<FrameRequest> NextPendingFrame();

    // --- Filters -------------------------------------------------------------------
    int GetBandCount() const { return m_eq.GetCount() - 2; }
    CFilter* GetBand(int index) { return &m_eq.GetAt(index); }   // 0..30 bands, 31 HP, 32 LP
    // Filters 31 and 32; each must be of its crossover type (checked in debug builds).
    CFilter* GetHpf();
    CFilter* GetLpf();
    // Bypass-all of the 31 bands; the crossover filters stay as they are.
    void BypassAllBands(int on) { BypassFilters(GetBandCount(), on); }
    int UpdateAllBypassed() { return AllBypassed(GetBandCount()); }

    // --- Curve ---------------------------------------------------------------------
    // The summed curve; the smooth points' x are laid over the plot each time.
    void RecalcCurve();

    // --- Device image (block = channel index) -----------------------------------------
    // Each packs its item into the current image; with send it returns the
    // item's frame.
    std::optional<FrameRequest> WriteBasicToImage(bool send);
    std::optional<FrameRequest> WriteCrossoverToImage(bool send);
    std::optional<FrameRequest> WriteNoiseGateToImage(bool send);
    std::optional<FrameRequest> WriteGroupToImage(bool send);
    FrameRequest WriteBandToImage(int band, int item);
    // A name longer than 7 bytes is refused with the length message; the
    // field keeps what it held.
    FrameRequest WriteNameToImage();
    // Bands, name, basic, crossover, group and noise gate; no frame.
    void WriteAllToImage();
    // The same packing, then the whole block of the current image under
    // preset byte preset.
    FrameRequest WriteAllToBlockFrame(int preset);
    // Everything but the name from a 288-byte block; raises no pending flag.
    void LoadFromImage(const uint8_t* block);
    // Slot 31 as the block holds it (from byte 248); no pending flag.
    void SetBasic(const uint8_t* slot);
    // Both crossover filters from an item; they end not pending.
    void SetCrossover(const uint8_t* item);

    // Name, gain, group 34, on, polarity, delay and every filter; the mute
    // stays the copy's own.
    void Copy(const CMusic_InData& from);

    // The archive record: name, eight values, then the 33 filters. A load that
    // runs short changes nothing and returns false.
    bool Serialize(CArchive& ar);

    // --- Report texts ----------------------------------------------------------------
    std::string GetGainText() const { return InputText::Gain(GetGain()); }
    std::string GetOnText() const { return InputText::OnOff(m_nOn); }
    std::string GetNoiseGateText() const { return InputText::NoiseGate(m_nNoiseGate); }
    std::string GetPolarityText() const { return InputText::Polarity(m_nPolarity); }
    std::string GetDelayText() const { return InputText::Delay(m_nDelay); }
    std::string GetGroupLevelText() const { return InputText::GroupLevel(m_nGroupLevel); }

private:
    static constexpr int MUSIC_BASIC_ITEM = 31;
    static constexpr int MUSIC_XOVER_ITEM = 32;
    static constexpr int MUSIC_NOISE_GATE_ITEM = 33;
    static constexpr int MUSIC_GROUP_ITEM = 34;
    static constexpr int MUSIC_NAME_ITEM = 35;

    uint8_t* Block() const;
    FrameRequest ItemFrame(int item) const;
    std::optional<FrameRequest> Sent(bool send, int item) const;
    void ApplyEqMode();

    std::string m_strName;
    uint8_t m_nNameSlot = MUSIC_NAME_ITEM;
    int m_nOn = 1;
    int m_nPolarity = 0;
    int m_nGain = 600;
    int m_nEqMode = 1;
    int m_bMuted = 0;
    int m_nDelay = 0;
    int m_nNoiseGate = 40;       // dBu = value - 120; 0 off
    int m_nGroupLevel = 500;     // value x 0.1 - 30
    int m_nGroupValue2 = 0;
    int m_nGroupValue3 = 0;
};
