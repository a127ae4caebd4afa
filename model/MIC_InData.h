// The device's microphone input: an 8-byte name, level, on/off, polarity, a
// mode byte, delay, volume with a derived mute, noise gate, the three values
// of group 12 and 9 equaliser bands with a high-pass and a low-pass filter.
// It packs its groups into the 112-byte microphone block of the current image
// and loads itself from it. No scan serves the microphone: it reaches the
// device only inside whole images.
//
// Setters and packing hold g_csCommand, as for every channel.
#pragma once

#include "FrameRequest.h"
#include "KTVEQ.h"
#include "InputChannel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CArchive;

constexpr int MIC_COUNT = 1;
constexpr int MIC_LAST_BAND = MIC_BAND_COUNT - 1;
constexpr int MIC_FILTER_COUNT = MIC_BAND_COUNT + 2;
constexpr int MIC_NAME_SIZE = 8;   // all 8 bytes may hold the name, no terminator then

class CMIC_InData : public CInputChannel {
public:
    CMIC_InData() = default;

    // --- Construction (the route) -------------------------------------------------
    void BuildEq(int lastBand, int crossoverSlot);   // low-pass at 20000 Hz
    void SetChannelIndex(int index);                 // held within the one block

    // Device parameter ids of the groups; an id outside the block's 14 items
    // is refused.
    void SetBasicSlot(uint8_t slot) { StoreSlot(m_nBasicSlot, slot, MIC_SIZE); }
    void SetNoiseGateSlot(uint8_t slot) { StoreSlot(m_nNoiseGateSlot, slot, MIC_SIZE); }
    void SetGroupSlot(uint8_t slot) { StoreSlot(m_nGroupSlot, slot, MIC_SIZE); }
    void SetNameSlot(uint8_t slot) { StoreSlot(m_nNameSlot, slot, MIC_SIZE); }
    int GetBasicSlot() const { return m_nBasicSlot; }
    int GetNoiseGateSlot() const { return m_nNoiseGateSlot; }
    int GetGroupSlot() const { return m_nGroupSlot; }
    int GetNameSlot() const { return m_nNameSlot; }

    // --- Values: each setter marks its group pending from g_editFlag --------------
    void SetLevel(int level);          // basic; 0 off
    void SetVolume(int volume);        // basic; 0 mutes
    void SetMute(int muted);           // basic
    void SetDelay(int delay);          // basic
    void SetOn(int on);                // basic
    void SetPolarity(int polarity);    // basic
    void SetMode(int mode);            // basic
    void SetNoiseGate(int gate);       // noise gate
    void SetGroupLevel(int16_t level); // group 12
    void SetGroupValue2(int value);    // group 12
    void SetGroupValue3(int value);    // group 12
    // At most 8 bytes of the name's device encoding are kept (never half a
    // character); the rest of the field is zero.
    void SetName(const std::string& name);

    int GetLevel() const { return m_nLevel; }
    int GetVolume() const { return m_bMuted ? 0 : m_nVolume; }
    int GetMute() const { return m_bMuted; }
    int GetDelay() const { return m_nDelay; }
    int GetOn() const { return m_nOn; }
    int GetPolarity() const { return m_nPolarity; }
    int GetMode() const { return m_nMode; }
    int GetNoiseGate() const { return m_nNoiseGate; }
    int16_t GetGroupLevel() const { return m_nGroupLevel; }
    int GetGroupValue2() const { return m_nGroupValue2; }
    int GetGroupValue3() const { return m_nGroupValue3; }
    std::string GetName() const;
    // The 8-byte field as the device stores it.
    const uint8_t* GetNameBuffer() const { return m_name.data(); }

    // --- Filters -------------------------------------------------------------------
    int GetFilterCount() const { return m_eq.GetCount(); }
    CFilter* GetBand(int index) { return &m_eq.GetAt(index); }   // 0..8 bands, 9 HP, 10 LP
    // Filters 9 and 10; each must be of its crossover type (checked in debug builds).
    CFilter* GetHpf();
    CFilter* GetLpf();
    int GetEqSpare() const { return m_eq.GetSpare(); }
    // Bypass-all of all eleven filters, crossover filters included.
    void BypassAllBands(int on) { BypassFilters(GetFilterCount(), on); }
    int UpdateAllBypassed() { return AllBypassed(GetFilterCount()); }

    // --- Device image ------------------------------------------------------------------
    // Each packs its item into the current image; with send it returns the
    // item's frame.
    std::optional<FrameRequest> WriteBasicToImage(bool send);
    std::optional<FrameRequest> WriteCrossoverToImage(bool send);
    std::optional<FrameRequest> WriteNoiseGateToImage(bool send);
    std::optional<FrameRequest> WriteGroupToImage(bool send);
    std::optional<FrameRequest> WriteNameToImage(bool send);
    FrameRequest WriteBandToImage(int band, int item);
    // Bands, name, basic, crossover, group and noise gate; no frame.
    void WriteAllToImage();
    // The same packing, then the whole block of the current image under
    // preset byte preset.
    FrameRequest WriteAllToBlockFrame(int preset);
    // Everything from a 112-byte block; raises no pending flag.
    void LoadFromImage(const uint8_t* block);

    // Record setters; they raise no pending flag.
    void SetBasic(const uint8_t* slot);        // slot 9
    void SetCrossover(const uint8_t* item);    // filters end not pending
    void SetNoiseGateByte(uint8_t gate);
    void SetGroup(const uint8_t* group);       // u16 level, value 2, value 3

    // Name, volume, delay and every filter.
    void Copy(const CMIC_InData& from);

    // The archive record: name, eleven values, then the 11 filters. A load that
    // runs short changes nothing and returns false.
    bool Serialize(CArchive& ar);

    // --- Report texts ----------------------------------------------------------------
    std::string GetLevelText() const;
    std::string GetVolumeText() const { return InputText::Gain(GetVolume()); }
    std::string GetOnText() const { return InputText::OnOff(m_nOn); }
    std::string GetNoiseGateText() const { return InputText::NoiseGate(m_nNoiseGate); }
    std::string GetPolarityText() const { return InputText::Polarity(m_nPolarity); }
    std::string GetDelayText() const { return InputText::Delay(m_nDelay); }
    std::string GetGroupLevelText() const { return InputText::GroupLevel(m_nGroupLevel); }

private:
    static constexpr int MIC_BASIC_ITEM = 9;
    static constexpr int MIC_XOVER_ITEM = 10;
    static constexpr int MIC_NOISE_GATE_ITEM = 11;
    static constexpr int MIC_GROUP_ITEM = 12;
    static constexpr int MIC_NAME_ITEM = 13;

    uint8_t* Block() const;
    std::optional<FrameRequest> Sent(bool send, int item) const;
    // The first 8 bytes of a device-encoded name that end on a whole
    // character, zero-filled.
    void StoreName(const std::string& encoded);

    std::array<uint8_t, MIC_NAME_SIZE> m_name{};
    int m_nLevel = 0;
    uint8_t m_nBasicSlot = MIC_BASIC_ITEM;
    uint8_t m_nNoiseGateSlot = MIC_NOISE_GATE_ITEM;
    uint8_t m_nGroupSlot = MIC_GROUP_ITEM;
    uint8_t m_nNameSlot = MIC_NAME_ITEM;
    int m_nOn = 1;
    int m_nMode = 1;
    int m_nPolarity = 0;
    int m_nDelay = 0;
    int m_nVolume = 400;
    int m_bMuted = 0;
    int m_nNoiseGate = 40;        // dBu = value - 120; 0 off
    int16_t m_nGroupLevel = 500;  // value x 0.1 - 30
    int m_nGroupValue2 = 0;
    int m_nGroupValue3 = 0;
};
