#include "KTV_Data.h"

#include "Archive.h"
#include "InputRoute.h"
#include "LinkFlags.h"
#include "OutputMap.h"
#include "Sync.h"
#include "TextFields.h"
#include "WindowMessage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The speaker positions of outputs 1..8 come in the first position frame.
constexpr int FIRST_FRAME_OUTPUTS = 8;
constexpr int INPUT_MODE_COUNT = ROUTE_INPUT_TYPES;

// What the status reply carries where (one entry per byte).
constexpr int STATUS_SOURCE_TYPE = 0;
constexpr int STATUS_FIRST_LEVEL = 2;
constexpr int STATUS_LEVEL_COUNT = 6;    // entries 2..7 = g_sysInput bytes 2..7
constexpr int STATUS_MASTER_ENABLE = 14;

// The characters of text that take one byte in the device's encoding.
std::string SingleByteCharacters(const std::string& text)
{
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != 0; });
    return kept;
}

// Only the current data and stored preset 6 bring their effect set along.
constexpr int kEffectLoadModes[] = {0, PRESET_COUNT};

// What a filter holds right after it was built: the sent frequency at the set
// one and no flag raised. The band-set builders copy g_editFlag into every
// filter as if the build were an edit.
void SettleFilters(CKTVEQ& eq)
{
    for (int i = 0; i < eq.GetCount(); ++i) {
        CFilter& f = eq.GetAt(i);
        f.SetSentFreq(f.GetFreq());
        f.StepSentFreq(0);
    }
}

} // namespace

CKTV_Data::CKTV_Data() : CKTV_Data(Unpublished{})
{
    TakeImageMixLevels();
    InitLinkGroups();
}

// A new set holds nothing the device has not been told, even while edits are
// being sent.
CKTV_Data::CKTV_Data(Unpublished)
{
    SettleChannels();
}

// The request flags are not the set's and stay as they are.
void CKTV_Data::SettleChannels()
{
    CommandLock lock(g_csCommand);
    SettleFilters(m_effect.GetEQ());
    m_effect.SetAllPending(0);
    for (int k = 0; k < m_micRoute.GetCount(); ++k) {
        SettleFilters(*m_micRoute.GetAt(k).GetEq());
        m_micRoute.GetAt(k).SetAllPending(0);
    }
    for (int k = 0; k < m_musicRoute.GetCount(); ++k) {
        SettleFilters(*m_musicRoute.GetAt(k).GetEq());
        m_musicRoute.GetAt(k).SetAllPending(0);
    }
    for (int k = 0; k < m_outRoute.GetCount(); ++k)
        m_outRoute.GetAt(k).ResetPendingState();
}

// The mixer shows the channel objects; before any device data or file they
// hold the image's mix rows, the default mixes of the map's positions.
void CKTV_Data::TakeImageMixLevels()
{
    CommandLock lock(g_csCommand);
    for (int k = 0; k < m_outRoute.GetCount(); ++k) {
        const uint8_t* block = g_curPresetImage + OutputOffset(k);
        MixRow row1{};
        MixRow row2{};
        std::copy_n(block + OUT_MIX_1_8, MIX_ROW_SIZE, row1.begin());
        std::copy_n(block + OUT_MIX_9_16, MIX_ROW_SIZE, row2.begin());
        m_outRoute.GetAt(k).SetMixRow1(row1);
        m_outRoute.GetAt(k).SetMixRow2(row2);
    }
}

void CKTV_Data::InitLinkGroups()
{
    CommandLock lock(g_csCommand);
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        g_linkGroup[i] = i;
        g_linkOutputs[i] = &m_outRoute.GetAt(i);
    }
    g_lrLinkActive = 0;
}

void CKTV_Data::SetAllPending(int requestMaster)
{
    CommandLock lock(g_csCommand);
    // A walk left pending would carry an old link's edit to the next device
    // before its data are read.
    SettleChannels();
    g_statusFlags[SF_SEND_MASTER] = requestMaster;
    g_statusFlags[SF_SEND_INPUT] = 0;
    // A link that opens reads the device's number; a closed one sends nothing.
    g_bCurPresetNoPending = 0;
}

void CKTV_Data::SetOutCurveRect(const PlotRect& rect)
{
    m_outRoute.SetCurveRect(rect);
}

void CKTV_Data::SetMusicCurveRect(const PlotRect& rect)
{
    m_musicRoute.SetCurveRect(rect);
}

void CKTV_Data::SetCurveRect(const PlotRect& rect)
{
    SetMusicCurveRect(rect);
    SetOutCurveRect(rect);
}

void CKTV_Data::LoadFromImage(const uint8_t* image, int mode)
{
    if (!image)
        return;
    CommandLock lock(g_csCommand);
    if (std::find(std::begin(kEffectLoadModes), std::end(kEffectLoadModes), mode) != std::end(kEffectLoadModes))
        m_effect.LoadFromImage(image + EFFECT_OFFSET);
    m_micRoute.LoadFromImage(image);
    m_musicRoute.LoadFromImage(image);
    for (int k = 0; k < m_outRoute.GetCount(); ++k)
        m_outRoute.LoadChannel(k, image + OutputOffset(k));
}

void CKTV_Data::WriteAllToImage()
{
    CommandLock lock(g_csCommand);
    m_effect.WriteAllToImage();
    m_micRoute.WriteAllToImage();
    m_musicRoute.WriteAllToImage();
    for (int k = 0; k < m_outRoute.GetCount(); ++k)
        m_outRoute.GetAt(k).WriteAllToImage();
}

// One frame per call; the first step that applies wins. Every flag is
// cleared before its group is packed, so an edit that lands meanwhile raises
// it again and goes out on a later call. The microphone, the effect set and a
// music input's crossover, group 34 and name travel only in whole blocks.
FrameRequest CKTV_Data::SendNextChange()
{
    CommandLock lock(g_csCommand);
    if (g_statusFlags[SF_SEND_MASTER].exchange(0))
        return FrameRequest::SystemWrite(SYS_SYSTEM_DATA);
    if (g_statusFlags[SF_SEND_INPUT].exchange(0))
        return FrameRequest::SystemWrite(SYS_SOURCE_SET);
    const PresetNameRequest name = g_bPresetNamePending.exchange(PresetNameRequest::None);
    if (name != PresetNameRequest::None) {
        if (name == PresetNameRequest::AsCurrentData)
            SetCurPresetNo(0, CurPresetNotice::Send);
        return FrameRequest::SystemWrite(SYS_PRESET_NAME);
    }
    // After the name, as a recall orders them.
    if (g_bCurPresetNoPending.exchange(0))
        return FrameRequest::SystemWrite(SYS_CUR_PRESET);
    if (g_bChangeSent) {
        if (std::optional<FrameRequest> rename = RenameToCustom())
            return *rename;
    }
    if (std::optional<FrameRequest> frame = m_musicRoute.NextPendingFrame()) {
        g_bChangeSent = 1;
        return *frame;
    }
    for (int k = 0; k < m_outRoute.GetCount(); ++k) {
        if (std::optional<FrameRequest> frame = m_outRoute.GetAt(k).NextPendingFrame()) {
            g_bChangeSent = 1;
            return *frame;
        }
    }
    return FrameRequest::Status();
}

// Once the image differs from the preset it was loaded as, the device and the
// view are told its name is "Custom".
std::optional<FrameRequest> CKTV_Data::RenameToCustom()
{
    uint8_t* name = g_curPresetImage + PRESET_NAME_OFFSET;
    m_strPresetName = FixedToCString(name, PRESET_NAME_SIZE);
    if (m_strPresetName != g_strCustom) {
        CStringToFixed(name, PRESET_NAME_SIZE, g_strCustom);
    } else if (g_curPresetNo != 0) {
        // The current data is no stored preset any more. Cleared here rather
        // than left to the view's answer, so the scan moves on even while the
        // view is slow to answer or absent.
        SetCurPresetNo(0, CurPresetNotice::Send);
    } else if (g_strLastPresetName != g_strCustom) {
        g_strLastPresetName = g_strCustom;
        CStringToFixed(name, PRESET_NAME_SIZE, g_strCustom);
    } else {
        return std::nullopt;
    }
    PostToView(WM_PRESETNAME_SENT, 0, 0);
    return FrameRequest::SystemWrite(SYS_PRESET_NAME);
}

OutputMapReceipt CKTV_Data::ApplyReceivedOutputMap(int half)
{
    // Positions of outputs 9..12 count only once their own frame arrived;
    // until then those outputs keep the positions they had.
    const int received = half == 1 ? MAP_OUTPUTS : FIRST_FRAME_OUTPUTS;
    OutputMapReceipt receipt;
    CommandLock lock(g_csCommand);
    g_sysMaster[SYS_MASTER_MUTE_ALL] = 0;

    // The input mode picks the routing table, the source type its row; a
    // pair outside the tables selects nothing. The device's own variant then
    // stands; 255 (none) or any other number past the variants counts as none.
    g_inputRouteTables.Select(g_sysInput[SYS_INPUT_MODE], g_sysInput[SYS_INPUT_SOURCE]);
    const uint8_t variant = g_sysMisc[SYS_MISC_ROUTE_VARIANT];
    g_inputRouteTables.m_nVariant = variant < ROUTE_DEFAULT_VARIANT ? variant : ROUTE_DEFAULT_VARIANT;

    receipt.corrected = RebuildOutputMap(received);
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        GetOut(k).SetOutputMapPosition(MapPosition(k));
    RecomputeOutputMapStates();
    g_outputMapLocked = 0;

    const int sourceType = g_sysInput[SYS_INPUT_SOURCE];
    if (IsSourceType(sourceType)) {
        g_curInput = sourceType;
        receipt.sourceType = sourceType;
    }
    if (g_sysInput[SYS_INPUT_MODE] < INPUT_MODE_COUNT)
        g_inputMode = g_sysInput[SYS_INPUT_MODE];
    return receipt;
}

InputStatusReceipt CKTV_Data::ApplyInputStatus(int byteCount)
{
    InputStatusReceipt receipt;
    CommandLock lock(g_csCommand);
    // Entries beyond the reply's length still hold an older report.
    const int count = std::clamp(byteCount, 0, DEVICE_STATUS_COUNT);
    const int reported = count > STATUS_SOURCE_TYPE ? g_deviceStatus[STATUS_SOURCE_TYPE] : -1;
    if (IsSourceType(reported) && reported != g_sysInput[SYS_INPUT_SOURCE]) {
        g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(reported);
        receipt.sourceChanged = true;
    }
    if (count > STATUS_MASTER_ENABLE) {
        const int* levels = g_deviceStatus + STATUS_FIRST_LEVEL;
        uint8_t* ours = g_sysInput + SYS_INPUT_FIRST_LEVEL;
        receipt.levelsChanged = !std::equal(levels, levels + STATUS_LEVEL_COUNT, ours) ||
                                g_deviceStatus[STATUS_MASTER_ENABLE] != g_sysMaster[SYS_MASTER_ENABLE];
        if (receipt.levelsChanged) {
            std::transform(levels, levels + STATUS_LEVEL_COUNT, ours,
                           [](int level) { return static_cast<uint8_t>(level); });
            g_sysMaster[SYS_MASTER_ENABLE] = static_cast<uint8_t>(g_deviceStatus[STATUS_MASTER_ENABLE]);
        }
    }
    receipt.sourceType = g_sysInput[SYS_INPUT_SOURCE];
    return receipt;
}

bool CKTV_Data::StoreInputSource(int type)
{
    if (!IsSourceType(type))
        return false;
    CommandLock lock(g_csCommand);
    g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(type);
    const bool wasMuted = g_sysMaster[SYS_MASTER_MUTE_ALL] != 0;
    g_sysMaster[SYS_MASTER_MUTE_ALL] = 0;
    return wasMuted;
}

std::string CKTV_Data::CurrentPresetName() const
{
    CommandLock lock(g_csCommand);
    return FixedToCString(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
}

bool CKTV_Data::SetPresetName(const std::string& text, const std::optional<std::string>& shownName)
{
    std::string name = SingleByteCharacters(text);
    if (name.empty())
        name = g_strCustom;
    // Encoded outside the lock: an over-long name is refused with a message.
    uint8_t field[PRESET_NAME_SIZE];
    if (!CStringToFixed(field, PRESET_NAME_SIZE, name))
        return false;
    {
        CommandLock lock(g_csCommand);
        std::memcpy(g_curPresetImage + PRESET_NAME_OFFSET, field, PRESET_NAME_SIZE);
        g_strLastPresetName = shownName.value_or(name);
    }
    g_bPresetNamePending = PresetNameRequest::AsCurrentData;
    return true;
}

void CKTV_Data::RepeatPresetNameAsCurrent()
{
    g_bPresetNamePending = PresetNameRequest::AsCurrentData;
}

CMIC_InData& CKTV_Data::GetMic(int index)
{
    return m_micRoute.GetAt(std::clamp(index, 0, m_micRoute.GetCount() - 1));
}

CMusic_InData& CKTV_Data::GetMusic(int index)
{
    return m_musicRoute.GetAt(std::clamp(index, 0, m_musicRoute.GetCount() - 1));
}

CKTV_OutData& CKTV_Data::GetOut(int index)
{
    return m_outRoute.GetAt(std::clamp(index, 0, m_outRoute.GetCount() - 1));
}

void CKTV_Data::CopyCrossoversToTable()
{
    CommandLock lock(g_csCommand);
    for (int i = 0; i < m_outRoute.GetCount(); ++i) {
        const BandSlot crossover = m_outRoute.GetAt(i).GetCrossover();
        std::memcpy(g_xoverTable[i], crossover.data(), ITEM_SIZE);
    }
}

bool CKTV_Data::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CommandLock lock(g_csCommand);
        return SerializeRecords(ar);
    }
    if (ar.IsFailed())
        return false;
    // A route stops at its first short record with the channels before it
    // already loaded: read the whole record into a set nobody sees first, and
    // touch this one only when that worked.
    const std::vector<uint8_t>& bytes = ar.Data();
    CArchive probe(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(ar.Position()), bytes.end()));
    CKTV_Data scratch{Unpublished{}};
    if (!scratch.SerializeRecords(probe))
        return false;
    CommandLock lock(g_csCommand);
    return SerializeRecords(ar);
}

bool CKTV_Data::SerializeRecords(CArchive& ar)
{
    return m_effect.Serialize(ar) && m_micRoute.Serialize(ar) && m_musicRoute.Serialize(ar) &&
           m_outRoute.Serialize(ar);
}

std::string CKTV_Data::GetPresetName() const
{
    CommandLock lock(g_csCommand);
    return m_strPresetName;
}
