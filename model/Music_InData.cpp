/*
 * Holds one music input's settings and moves them to and from its block of g_curPresetImage, which
 * MusicOffset finds from the channel index. Setters store a value and set their group's pending
 * flag from g_editFlag. NextPendingFrame, holding g_csCommand like the setters, serves at most one
 * pending group per call: it packs that group into the image and returns its item frame.
 * WriteAllToImage and WriteAllToBlockFrame pack every group for a whole-block send, while
 * LoadFromImage and SetBasic read a block back without raising flags. Through ApplyEqMode, the
 * equaliser mode decides whether the bands' frequencies are fixed.
 */
#include "Music_InData.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "Language.h"
#include "Sync.h"
#include "TextCodec.h"
#include "TextFields.h"
#include "Units.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {


// Basic settings, slot 31, offsets within the slot.
constexpr int BASIC_POLARITY = MUS_POLARITY - MUS_RESERVED_248;
// Offsets are relative to MUS_RESERVED_248, where slot 31 starts, so the reserved byte sits at
// offset 0.
constexpr int BASIC_EQ_MODE = MUS_EQ_MODE - MUS_RESERVED_248;
constexpr int BASIC_ON = MUS_ON - MUS_RESERVED_248;
constexpr int BASIC_DELAY = MUS_DELAY - MUS_RESERVED_248;
constexpr int BASIC_GAIN = MUS_GAIN - MUS_RESERVED_248;

// Group 34: u16 level, then two bytes.
constexpr int GROUP_VALUE2 = 2;
constexpr int GROUP_VALUE3 = 3;


void CopySlot(uint8_t* dest, const BandSlot& slot)
{
    // The destination must have slot.size() bytes free.
    std::memcpy(dest, slot.data(), slot.size());
}

} // namespace

// --- Construction ----------------------------------------------------------------------

void CMusic_InData::BuildEq(int lastBand, int crossoverSlot, int lpHz)
{
    m_eq.BuildMusicEq(lastBand, crossoverSlot, lpHz);
    // An input starts graphic, so its bands start with fixed frequencies.
    ApplyEqMode();
}

void CMusic_InData::SetChannelIndex(int index)
{
    // An index outside the range is pulled to the nearest end rather than refused.
    m_nChannelIndex = std::clamp(index, 0, MUSIC_COUNT - 1);
}

CFilter* CMusic_InData::GetHpf()
{
    CFilter& f = m_eq.GetAt(MUSIC_BAND_COUNT);
    assert(f.GetType() == FILTER_HIGH_PASS);
    return &f;
}

CFilter* CMusic_InData::GetLpf()
{
    CFilter& f = m_eq.GetAt(MUSIC_BAND_COUNT + 1);
    assert(f.GetType() == FILTER_LOW_PASS);
    return &f;
}

void CMusic_InData::RecalcCurve()
{
    CInputChannel::RecalcCurve();
    LaySmoothX();
}

void CMusic_InData::ApplyEqMode()
{
    // Only the bands take the mode. The two crossover filters after them are left as they are,
    // since GetBandCount leaves them out.
    for (int j = 0; j < GetBandCount(); ++j)
        m_eq.GetAt(j).SetFixedFreqMode(m_nEqMode);
}

// --- Values -----------------------------------------------------------------------------

void CMusic_InData::SetGain(int gain)
{
    CommandLock lock(g_csCommand);
    m_nGain = gain;
    // Gain 0 is the mute. The flag is assigned, so a change made while g_editFlag is zero clears a
    // pending basic group.
    m_bMuted = gain == 0;
    m_bBasicPending = g_editFlag;
}

void CMusic_InData::SetOn(int on) { SetAndMark(m_nOn, on, m_bBasicPending); }
void CMusic_InData::SetPolarity(int polarity) { SetAndMark(m_nPolarity, polarity, m_bBasicPending); }
void CMusic_InData::SetDelay(int delay) { SetAndMark(m_nDelay, delay, m_bBasicPending); }
void CMusic_InData::SetNoiseGate(int gate) { SetAndMark(m_nNoiseGate, gate, m_bNoiseGatePending); }
void CMusic_InData::SetGroupLevel(int level) { SetAndMark(m_nGroupLevel, level, m_bGroupPending); }
void CMusic_InData::SetGroupValue2(int value) { SetAndMark(m_nGroupValue2, value, m_bGroupPending); }
void CMusic_InData::SetGroupValue3(int value) { SetAndMark(m_nGroupValue3, value, m_bGroupPending); }

void CMusic_InData::SetEqMode(int mode)
{
    CommandLock lock(g_csCommand);
    m_nEqMode = mode;
    // The bands switch at once; the mode byte itself reaches the device with the basic group.
    ApplyEqMode();
    m_bBasicPending = g_editFlag;
}

void CMusic_InData::SetName(const std::string& name)
{
    CommandLock lock(g_csCommand);
    // Kept as UTF-8; Serialize converts it to the device encoding only for the record.
    m_strName = name;
    m_bNamePending = g_editFlag;
}

// --- The scan's step ---------------------------------------------------------------------

std::optional<FrameRequest> CMusic_InData::NextPendingFrame()
{
    CommandLock lock(g_csCommand);
    // Setters take the same lock, so a group is packed whole and an edit
    // made after this call raises its flag again.
    if (m_bBasicPending) {
        // Basic goes first, then the noise gate, then the bands in index order. Each call yields
        // one frame, so a caller repeats until nothing is returned.
        m_bBasicPending = 0;
        return WriteBasicToImage(true);
    }
    if (m_bNoiseGatePending) {
        m_bNoiseGatePending = 0;
        return WriteNoiseGateToImage(true);
    }
    for (int j = 0; j < GetBandCount(); ++j) {
        CFilter& band = m_eq.GetAt(j);
        if (band.GetPending()) {
            // The step comes before packing, so the slot carries the stepped frequency. This code
            // does not clear the band's pending flag, so the band stays first in line while
            // GetPending holds.
            band.StepSentFreq(0);
            // The frame names the slot just packed (a band's number is its index).
            return WriteBandToImage(j, j);
        }
    }
    return std::nullopt;
}

// --- Device image -------------------------------------------------------------------------

uint8_t* CMusic_InData::Block() const
{
    // The channel's block start within the current image.
    return g_curPresetImage + MusicOffset(m_nChannelIndex);
}

FrameRequest CMusic_InData::ItemFrame(int item) const
{
    return FrameRequest::ItemWrite(BLOCK_MUSIC_IN, m_nChannelIndex, item);
}

std::optional<FrameRequest> CMusic_InData::Sent(bool send, int item) const
{
    if (!send)
        return std::nullopt;
    return ItemFrame(item);
}

std::optional<FrameRequest> CMusic_InData::WriteBasicToImage(bool send)
{
    CommandLock lock(g_csCommand);
    // Byte 248 of the slot is the device's; it travels as it stands.
    uint8_t* basic = Block() + MUS_RESERVED_248;
    basic[BASIC_POLARITY] = static_cast<uint8_t>(m_nPolarity);
    basic[BASIC_EQ_MODE] = static_cast<uint8_t>(m_nEqMode);
    basic[BASIC_ON] = static_cast<uint8_t>(m_nOn);
    WriteU16LE(basic + BASIC_DELAY, static_cast<uint16_t>(m_nDelay));
    // GetGain packs 0 while muted, and m_nGain is kept for the unmute.
    WriteU16LE(basic + BASIC_GAIN, static_cast<uint16_t>(GetGain()));
    return Sent(send, MUSIC_BASIC_ITEM);
}

std::optional<FrameRequest> CMusic_InData::WriteCrossoverToImage(bool send)
{
    CommandLock lock(g_csCommand);
    CopySlot(Block() + MUS_XOVER, PackSettledCrossover());
    return Sent(send, MUSIC_XOVER_ITEM);
}

std::optional<FrameRequest> CMusic_InData::WriteNoiseGateToImage(bool send)
{
    CommandLock lock(g_csCommand);
    Block()[MUS_NOISE_GATE] = static_cast<uint8_t>(m_nNoiseGate);
    return Sent(send, MUSIC_NOISE_GATE_ITEM);
}

std::optional<FrameRequest> CMusic_InData::WriteGroupToImage(bool send)
{
    CommandLock lock(g_csCommand);
    uint8_t* group = Block() + MUS_GROUP34;
    // A level above 65535 keeps only its low 16 bits.
    WriteU16LE(group, static_cast<uint16_t>(m_nGroupLevel));
    group[GROUP_VALUE2] = static_cast<uint8_t>(m_nGroupValue2);
    group[GROUP_VALUE3] = static_cast<uint8_t>(m_nGroupValue3);
    return Sent(send, MUSIC_GROUP_ITEM);
}

FrameRequest CMusic_InData::WriteBandToImage(int band, int item)
{
    CommandLock lock(g_csCommand);
    // Bands lie ITEM_SIZE bytes apart from MUS_BANDS. band is not range-checked here.
    CopySlot(Block() + MUS_BANDS + ITEM_SIZE * band, m_eq.PackBand(band));
    return ItemFrame(item);
}

FrameRequest CMusic_InData::WriteNameToImage()
{
    CommandLock lock(g_csCommand);
    // A frame is always returned, and it names m_nNameSlot, which SetNameSlot may move away from
    // item 35.
    CStringToFixed(Block() + MUS_NAME, MUSIC_NAME_SIZE, m_strName);
    return ItemFrame(m_nNameSlot);
}

void CMusic_InData::WriteAllToImage()
{
    CommandLock lock(g_csCommand);
    // Band j goes as item j, and every frame is dropped, because only the image is wanted.
    for (int j = 0; j < GetBandCount(); ++j)
        WriteBandToImage(j, j);
    WriteNameToImage();
    WriteBasicToImage(false);
    WriteCrossoverToImage(false);
    WriteGroupToImage(false);
    WriteNoiseGateToImage(false);
}

FrameRequest CMusic_InData::WriteAllToBlockFrame(int preset)
{
    CommandLock lock(g_csCommand);
    WriteAllToImage();
    return FrameRequest::BlockWrite(BLOCK_MUSIC_IN, m_nChannelIndex, preset);
}

void CMusic_InData::LoadFromImage(const uint8_t* block)
{
    CommandLock lock(g_csCommand);
    for (int j = 0; j < GetBandCount(); ++j)
        m_eq.UnpackBand(block + MUS_BANDS + ITEM_SIZE * j, j);
    // The name field is not read, so m_strName keeps its value.
    SetBasic(block + MUS_RESERVED_248);
    SetCrossover(block + MUS_XOVER);
    m_nNoiseGate = block[MUS_NOISE_GATE];
    // The group level is read unsigned, so 0xFFFF loads as 65535.
    m_nGroupLevel = ReadU16LE(block + MUS_GROUP34);
    m_nGroupValue2 = block[MUS_GROUP34 + GROUP_VALUE2];
    m_nGroupValue3 = block[MUS_GROUP34 + GROUP_VALUE3];
}

void CMusic_InData::SetBasic(const uint8_t* slot)
{
    CommandLock lock(g_csCommand);
    m_nOn = slot[BASIC_ON];
    m_nPolarity = slot[BASIC_POLARITY];
    m_nGain = ReadU16LE(slot + BASIC_GAIN);
    // A stored gain of 0 loads as muted.
    m_bMuted = m_nGain == 0;
    m_nDelay = ReadU16LE(slot + BASIC_DELAY);
    m_nEqMode = slot[BASIC_EQ_MODE];
    // Runs after the mode byte is read, so the bands follow the loaded mode.
    ApplyEqMode();
}

void CMusic_InData::SetCrossover(const uint8_t* item)
{
    CommandLock lock(g_csCommand);
    m_eq.UnpackCrossover(item);
}

void CMusic_InData::Copy(const CMusic_InData& from)
{
    CommandLock lock(g_csCommand);
    // The noise gate, the equaliser mode and the mute stay the target's own.
    m_strName = from.m_strName;
    m_nGain = from.m_nGain;
    m_nGroupLevel = from.m_nGroupLevel;
    m_nGroupValue2 = from.m_nGroupValue2;
    m_nGroupValue3 = from.m_nGroupValue3;
    m_nOn = from.m_nOn;
    m_nPolarity = from.m_nPolarity;
    m_nDelay = from.m_nDelay;
    m_eq.CopyFrom(from.m_eq);
}

// --- Archive --------------------------------------------------------------------------------

namespace {

// The values of the record after the name, in their order.
constexpr int ARCHIVED_VALUE_COUNT = 8;

} // namespace

bool CMusic_InData::Serialize(CArchive& ar)
{
    CommandLock lock(g_csCommand);
    // This array fixes the record's order; m_nEqMode is not part of the record.
    int* const values[ARCHIVED_VALUE_COUNT] = {&m_nOn, &m_nPolarity, &m_nGain, &m_nDelay,
                                               &m_nNoiseGate, &m_nGroupLevel, &m_nGroupValue2,
                                               &m_nGroupValue3};
    if (ar.IsStoring()) {
        // Stored in the device encoding and converted back to UTF-8 on load.
        ar << Utf8ToGbk(m_strName);
        for (const int* v : values)
            ar << static_cast<int32_t>(*v);
        return m_eq.Serialize(ar);
    }

    // Read everything first; the input changes only when the whole record is there.
    std::string name;
    ar >> name;
    int32_t loaded[ARCHIVED_VALUE_COUNT] = {};
    for (int32_t& v : loaded)
        ar >> v;
    // A short read or a failed equaliser load returns false before the name or any value is
    // assigned.
    if (ar.IsFailed() || !m_eq.Serialize(ar))
        return false;
    m_strName = GbkToUtf8(name);
    for (int k = 0; k < ARCHIVED_VALUE_COUNT; ++k)
        *values[k] = loaded[k];
    // The record holds no mute, so it is rebuilt from the loaded gain.
    m_bMuted = m_nGain == 0;
    return true;
}
