/*
 * Holds the single microphone input's settings and moves them to and from its block of
 * g_curPresetImage, at MIC_OFFSET plus MIC_SIZE times the channel index. Setters store a value and
 * set their group's pending flag from g_editFlag. The WriteXToImage methods pack one group at its
 * fixed offset and, when asked, return that item's frame; WriteAllToImage packs every group, and
 * WriteAllToBlockFrame adds a whole-block frame. LoadFromImage and the record setters read the
 * same layout back without raising flags, and Serialize keeps a separate archive record that holds
 * the name in its device encoding.
 */
#include "MIC_InData.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "Language.h"
#include "Sync.h"
#include "TextCodec.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {


// Basic settings, slot 9, offsets within the slot.
constexpr int BASIC_LEVEL = MIC_LEVEL - MIC_LEVEL;
// Each offset is relative to MIC_LEVEL, where the basic slot starts, so the basic writers and
// SetBasic index from Block() + MIC_LEVEL.
constexpr int BASIC_POLARITY = MIC_POLARITY - MIC_LEVEL;
constexpr int BASIC_MODE = MIC_MODE - MIC_LEVEL;
constexpr int BASIC_ON = MIC_ON - MIC_LEVEL;
constexpr int BASIC_DELAY = MIC_DELAY - MIC_LEVEL;
constexpr int BASIC_VOLUME = MIC_VOLUME - MIC_LEVEL;

// Group 12: u16 level, then two bytes.
constexpr int GROUP_VALUE2 = 2;
// Value 2 and value 3 follow the two-byte little-endian group level.
constexpr int GROUP_VALUE3 = 3;

// A byte that starts a two-byte character of the device encoding (GBK).
bool IsLeadByte(uint8_t b)
{
    // Bytes 0x81 through 0xFE start a two-byte character; any other byte counts as one. StoreName
    // uses this to keep whole characters.
    return b >= 0x81 && b != 0xFF;
}

// Reinterprets the unsigned value, so 0xFFFF reads as -1.
int16_t ReadS16LE(const uint8_t* p) { return static_cast<int16_t>(ReadU16LE(p)); }

// The bytes of a name field up to its first zero byte.
std::string FieldText(const uint8_t* field)
{
    const auto* begin = reinterpret_cast<const char*>(field);
    // With no zero byte in the field, all MIC_NAME_SIZE bytes are taken.
    const auto* zero = static_cast<const char*>(std::memchr(begin, 0, MIC_NAME_SIZE));
    return std::string(begin, zero ? zero : begin + MIC_NAME_SIZE);
}

} // namespace

// --- Construction ----------------------------------------------------------------------

void CMIC_InData::BuildEq(int lastBand, int crossoverSlot)
{
    // The microphone's low-pass is built at FILTER_MAX_FREQ rather than at a frequency the caller
    // picks.
    m_eq.BuildMicEq(lastBand, crossoverSlot, FILTER_MAX_FREQ);
}

void CMIC_InData::SetChannelIndex(int index)
{
    // With MIC_COUNT at 1, this clamp turns any index into 0.
    m_nChannelIndex = std::clamp(index, 0, MIC_COUNT - 1);
}

CFilter* CMIC_InData::GetHpf()
{
    // The high-pass sits right after the MIC_BAND_COUNT equaliser bands, and the low-pass comes
    // after it.
    CFilter& f = m_eq.GetAt(MIC_BAND_COUNT);
    assert(f.GetType() == FILTER_HIGH_PASS);
    return &f;
}

CFilter* CMIC_InData::GetLpf()
{
    CFilter& f = m_eq.GetAt(MIC_BAND_COUNT + 1);
    assert(f.GetType() == FILTER_LOW_PASS);
    return &f;
}

// --- Values -----------------------------------------------------------------------------

void CMIC_InData::SetVolume(int volume)
{
    CommandLock lock(g_csCommand);
    m_nVolume = volume;
    // A volume of 0 is the mute; any other volume unmutes.
    m_bMuted = volume == 0;
    // The flag is assigned, not raised: a change made while g_editFlag is zero clears a pending
    // basic group.
    m_bBasicPending = g_editFlag;
}

void CMIC_InData::SetLevel(int level) { SetAndMark(m_nLevel, level, m_bBasicPending); }
void CMIC_InData::SetMute(int muted) { SetAndMark(m_bMuted, muted, m_bBasicPending); }
void CMIC_InData::SetDelay(int delay) { SetAndMark(m_nDelay, delay, m_bBasicPending); }
void CMIC_InData::SetOn(int on) { SetAndMark(m_nOn, on, m_bBasicPending); }
void CMIC_InData::SetPolarity(int polarity) { SetAndMark(m_nPolarity, polarity, m_bBasicPending); }
void CMIC_InData::SetMode(int mode) { SetAndMark(m_nMode, mode, m_bBasicPending); }
void CMIC_InData::SetNoiseGate(int gate) { SetAndMark(m_nNoiseGate, gate, m_bNoiseGatePending); }
void CMIC_InData::SetGroupValue2(int value) { SetAndMark(m_nGroupValue2, value, m_bGroupPending); }
void CMIC_InData::SetGroupValue3(int value) { SetAndMark(m_nGroupValue3, value, m_bGroupPending); }

void CMIC_InData::SetGroupLevel(int16_t level)
{
    CommandLock lock(g_csCommand);
    m_nGroupLevel = level;
    m_bGroupPending = g_editFlag;
}

void CMIC_InData::StoreName(const std::string& encoded)
{
    size_t n = 0;
    while (n < encoded.size()) {
        // A lead byte counts as two bytes and any other byte as one.
        const size_t width = IsLeadByte(static_cast<uint8_t>(encoded[n])) ? 2 : 1;
        // Stops before a character that would cross the field. For example, with seven one-byte
        // characters and then a two-byte one, n stays 7 and the eighth byte is left zero.
        if (n + width > m_name.size())
            break;
        n += width;
    }
    // A lead byte left alone at the end of the text is not copied past it.
    n = std::min(n, encoded.size());
    // Zero-filling first leaves every byte after the name zero, which FieldText reads as the end.
    m_name.fill(0);
    std::memcpy(m_name.data(), encoded.data(), n);
}

void CMIC_InData::SetName(const std::string& name)
{
    CommandLock lock(g_csCommand);
    // The name is held in the device encoding, and GetName converts it back.
    StoreName(Utf8ToGbk(name));
    m_bNamePending = g_editFlag;
}

std::string CMIC_InData::GetName() const
{
    return GbkToUtf8(FieldText(m_name.data()));
}

// --- Device image -------------------------------------------------------------------------

uint8_t* CMIC_InData::Block() const
{
    return g_curPresetImage + MIC_OFFSET + MIC_SIZE * m_nChannelIndex;
}

std::optional<FrameRequest> CMIC_InData::Sent(bool send, int item) const
{
    // Without send no frame is built, so WriteAllToImage packs without producing frames.
    if (!send)
        return std::nullopt;
    return FrameRequest::ItemWrite(BLOCK_MIC_IN, m_nChannelIndex, item);
}

std::optional<FrameRequest> CMIC_InData::WriteBasicToImage(bool send)
{
    CommandLock lock(g_csCommand);
    uint8_t* basic = Block() + MIC_LEVEL;
    // Each value is narrowed to one byte, so a level above 255 keeps only its low byte.
    basic[BASIC_LEVEL] = static_cast<uint8_t>(m_nLevel);
    basic[BASIC_POLARITY] = static_cast<uint8_t>(m_nPolarity);
    basic[BASIC_MODE] = static_cast<uint8_t>(m_nMode);
    basic[BASIC_ON] = static_cast<uint8_t>(m_nOn);
    WriteU16LE(basic + BASIC_DELAY, static_cast<uint16_t>(m_nDelay));
    // GetVolume packs 0 while muted, and m_nVolume survives the mute. Volume 400 packs as the
    // bytes 0x90, 0x01.
    WriteU16LE(basic + BASIC_VOLUME, static_cast<uint16_t>(GetVolume()));
    return Sent(send, MIC_BASIC_ITEM);
}

std::optional<FrameRequest> CMIC_InData::WriteCrossoverToImage(bool send)
{
    CommandLock lock(g_csCommand);
    const BandSlot item = PackSettledCrossover();
    std::memcpy(Block() + MIC_XOVER, item.data(), item.size());
    return Sent(send, MIC_XOVER_ITEM);
}

std::optional<FrameRequest> CMIC_InData::WriteNoiseGateToImage(bool send)
{
    CommandLock lock(g_csCommand);
    Block()[MIC_NOISE_GATE] = static_cast<uint8_t>(m_nNoiseGate);
    return Sent(send, MIC_NOISE_GATE_ITEM);
}

std::optional<FrameRequest> CMIC_InData::WriteGroupToImage(bool send)
{
    CommandLock lock(g_csCommand);
    uint8_t* group = Block() + MIC_GROUP12;
    // A negative level is stored in two's complement. For example, -1 becomes 0xFF 0xFF, and
    // SetGroup reads it back as -1.
    WriteU16LE(group, static_cast<uint16_t>(m_nGroupLevel));
    group[GROUP_VALUE2] = static_cast<uint8_t>(m_nGroupValue2);
    group[GROUP_VALUE3] = static_cast<uint8_t>(m_nGroupValue3);
    return Sent(send, MIC_GROUP_ITEM);
}

std::optional<FrameRequest> CMIC_InData::WriteNameToImage(bool send)
{
    CommandLock lock(g_csCommand);
    // All eight bytes are the name's: a full name has no terminator.
    std::memcpy(Block() + MIC_NAME, m_name.data(), m_name.size());
    return Sent(send, MIC_NAME_ITEM);
}

FrameRequest CMIC_InData::WriteBandToImage(int band, int item)
{
    CommandLock lock(g_csCommand);
    const BandSlot slot = m_eq.PackBand(band);
    // Bands lie ITEM_SIZE bytes apart from MIC_BANDS. band is not range-checked here.
    std::memcpy(Block() + MIC_BANDS + ITEM_SIZE * band, slot.data(), slot.size());
    return FrameRequest::ItemWrite(BLOCK_MIC_IN, m_nChannelIndex, item);
}

void CMIC_InData::WriteAllToImage()
{
    CommandLock lock(g_csCommand);
    // Band j goes as item j, and the frames are dropped. Each writer called takes g_csCommand
    // again on this thread, so the lock must allow re-entry.
    for (int j = 0; j < MIC_BAND_COUNT; ++j)
        WriteBandToImage(j, j);
    WriteNameToImage(false);
    WriteBasicToImage(false);
    WriteCrossoverToImage(false);
    WriteGroupToImage(false);
    WriteNoiseGateToImage(false);
}

FrameRequest CMIC_InData::WriteAllToBlockFrame(int preset)
{
    CommandLock lock(g_csCommand);
    // Packing comes first so that the block the frame names holds the current values.
    WriteAllToImage();
    return FrameRequest::BlockWrite(BLOCK_MIC_IN, m_nChannelIndex, preset);
}

void CMIC_InData::LoadFromImage(const uint8_t* block)
{
    CommandLock lock(g_csCommand);
    for (int j = 0; j < MIC_BAND_COUNT; ++j)
        m_eq.UnpackBand(block + MIC_BANDS + ITEM_SIZE * j, j);
    // Taken as the device stored it, so it goes back unchanged.
    const std::string name = FieldText(block + MIC_NAME);
    // The name skips StoreName: FieldText yields at most eight bytes, so it fits, and the rest of
    // the field is zeroed.
    m_name.fill(0);
    std::memcpy(m_name.data(), name.data(), name.size());
    // These setters raise no pending flag, so a loaded image is not marked for sending.
    SetBasic(block + MIC_LEVEL);
    SetCrossover(block + MIC_XOVER);
    SetNoiseGateByte(block[MIC_NOISE_GATE]);
    SetGroup(block + MIC_GROUP12);
}

void CMIC_InData::SetBasic(const uint8_t* slot)
{
    CommandLock lock(g_csCommand);
    m_nLevel = slot[BASIC_LEVEL];
    m_nPolarity = slot[BASIC_POLARITY];
    m_nMode = slot[BASIC_MODE];
    m_nOn = slot[BASIC_ON];
    m_nDelay = ReadS16LE(slot + BASIC_DELAY);
    m_nVolume = ReadS16LE(slot + BASIC_VOLUME);
    // The image holds no separate mute, so a stored volume of 0 loads as muted.
    m_bMuted = m_nVolume == 0;
}

void CMIC_InData::SetCrossover(const uint8_t* item)
{
    CommandLock lock(g_csCommand);
    m_eq.UnpackCrossover(item);
}

void CMIC_InData::SetNoiseGateByte(uint8_t gate)
{
    CommandLock lock(g_csCommand);
    m_nNoiseGate = gate;
}

void CMIC_InData::SetGroup(const uint8_t* group)
{
    CommandLock lock(g_csCommand);
    // The level is read signed, matching the int16_t that the setter and the archive use.
    m_nGroupLevel = static_cast<int16_t>(ReadU16LE(group));
    m_nGroupValue2 = group[GROUP_VALUE2];
    m_nGroupValue3 = group[GROUP_VALUE3];
}

void CMIC_InData::Copy(const CMIC_InData& from)
{
    CommandLock lock(g_csCommand);
    // The mute is not copied. Copying volume 400 onto a muted microphone therefore still reads 0
    // from GetVolume.
    m_name = from.m_name;
    m_nVolume = from.m_nVolume;
    m_nDelay = from.m_nDelay;
    m_eq.CopyFrom(from.m_eq);
}

// --- Archive --------------------------------------------------------------------------------

namespace {

// The long values of the record before and after the group level, in order.
constexpr int LONGS_BEFORE_GROUP = 7;
constexpr int LONGS_AFTER_GROUP = 3;

} // namespace

bool CMIC_InData::Serialize(CArchive& ar)
{
    CommandLock lock(g_csCommand);
    // These pointers fix the record's order: seven longs, the 16-bit group level, then the three
    // longs after it, with m_bAllBypassed last.
    int* const before[LONGS_BEFORE_GROUP] = {&m_nLevel, &m_nOn,    &m_nPolarity, &m_nMode,
                                             &m_nVolume, &m_nDelay, &m_nNoiseGate};
    int* const after[LONGS_AFTER_GROUP] = {&m_nGroupValue2, &m_nGroupValue3, &m_bAllBypassed};
    if (ar.IsStoring()) {
        // The raw device-encoded bytes are stored without conversion.
        ar << FieldText(m_name.data());
        for (const int* v : before)
            ar << static_cast<int32_t>(*v);
        // The group level keeps its 16-bit width in the record.
        ar << m_nGroupLevel;
        for (const int* v : after)
            ar << static_cast<int32_t>(*v);
        return m_eq.Serialize(ar);
    }

    // Read everything first; the microphone changes only when the whole record is there.
    std::string name;
    ar >> name;
    int32_t loadedBefore[LONGS_BEFORE_GROUP] = {};
    for (int32_t& v : loadedBefore)
        ar >> v;
    int16_t groupLevel = 0;
    ar >> groupLevel;
    int32_t loadedAfter[LONGS_AFTER_GROUP] = {};
    for (int32_t& v : loadedAfter)
        ar >> v;
    // A short read or a failed equaliser load returns false before the name or any value is
    // assigned.
    if (ar.IsFailed() || !m_eq.Serialize(ar))
        return false;
    // StoreName cuts a longer archived name to eight bytes at a character boundary.
    StoreName(name);
    for (int k = 0; k < LONGS_BEFORE_GROUP; ++k)
        *before[k] = loadedBefore[k];
    m_nGroupLevel = groupLevel;
    for (int k = 0; k < LONGS_AFTER_GROUP; ++k)
        *after[k] = loadedAfter[k];
    // The record holds no mute, so it is rebuilt from the loaded volume.
    m_bMuted = m_nVolume == 0;
    return true;
}

std::string CMIC_InData::GetLevelText() const
{
    // Level 0 reads as off; level 3 reads as " 3" followed by the level word.
    if (m_nLevel == 0)
        return Tr(" 关 ", " OFF ");
    return " " + std::to_string(m_nLevel) + Tr("级", "Level");
}
