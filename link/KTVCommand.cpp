#include "KTVCommand.h"

#include "ByteOrder.h"
#include "FrameBuilder.h"
#include "HidDevice.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Net_Socket.h"
#include "Settings.h"
#include "Sync.h"
#include "TransferProgress.h"

#include <algorithm>
#include <cstring>

std::atomic<int> g_commFlags[COMM_FLAG_COUNT];
std::atomic<CKTVCommand*> g_pKtvCommand{nullptr};

void ClearCommFlags()
{
    for (auto& f : g_commFlags)
        f.store(0);
}

namespace {

using Via = ViewNotice::Via;

// The answer byte is a setting of the device's firmware; a missing or unusable
// value keeps the default.
uint8_t HandshakeAnswerSetting()
{
    return ReadByteSetting(QStringLiteral("Device/HandshakeAnswer"), HANDSHAKE_ANSWER_DEFAULT);
}

// --- System replies ---------------------------------------------------------

// Sub-types whose payload is copied as it stands (at most size bytes), and the
// message each one gives the view.
struct SystemReplyRule {
    int subType;
    uint8_t* dest;      // null: stored by a rule of its own
    int size;
    Via via;
    unsigned msg;       // 0: none
    intptr_t wParam;
    bool lParamIsLength;
};

constexpr SystemReplyRule kSystemReplies[] = {
    {SYS_PRESET_NAME, nullptr, PRESET_NAME_SIZE, Via::Post, 0, 0, false},
    {SYS_SOURCE_SET, g_sysInput, sizeof g_sysInput, Via::Post, 0, 0, false},
    {SYS_STATUS, nullptr, DEVICE_STATUS_COUNT, Via::Post, WM_INPUTSTATUS_RECEIVED, 0, true},
    {SYS_VERSION, g_deviceVersion, VERSION_TEXT_SIZE, Via::Post, WM_VERSION_RECEIVED, 0, false},
    {SYS_SYSTEM_DATA, g_sysMaster, sizeof g_sysMaster, Via::Post, 0, 0, false},
    // The view's output-map handler takes the lock itself; the receiver waits for it.
    {SYS_SPK_TYPE_A, g_sysOutputMap, 8, Via::Send, WM_OUTMAP_RECEIVED, 0, false},
    {SYS_SPK_TYPE_B, g_sysOutputMap + 8, 8, Via::Send, WM_OUTMAP_RECEIVED, 1, false},
    {SYS_CUR_PRESET, nullptr, 1, Via::Post, 0, 0, false},
    {SYS_MODE_BLOCK, g_sysBlock64, SYS_BLOCK64_SIZE, Via::Post, WM_OUTMAP_RECEIVED, 0, false},
};

const SystemReplyRule* FindSystemReply(int subType)
{
    for (const SystemReplyRule& r : kSystemReplies)
        if (r.subType == subType)
            return &r;
    return nullptr;
}

// Name bytes a reply may carry; the device's field ends with two zeros.
constexpr int NAME_REPLY_BYTES = 13;
constexpr int NAME_STORED_BYTES = 15;   // byte 15 of the image is left alone

uint8_t NameByte(uint8_t b)
{
    return b < 0x20 || b > 0x7F ? 0 : b;
}

// --- Firmware replies -------------------------------------------------------

constexpr int FW_CODE_END = '9';   // also the lParam of WM_FWUPDATE_DONE

enum class FwWhen { Always, PhaseClear, PhaseSet, NoMcuFollows, McuFollows };
enum class FwPos { Next, NextCapped, Upper };   // capped: never the bar's upper bound
enum class FwPhase { Keep, Clear, Set };

struct FirmwareReplyRule {
    int code;
    FwWhen when;
    const char* zh;   // tip text, null: none
    const char* en;
    FwPos pos;
    FwPhase phase;
    bool setsUpdateDone;
    bool postsDone;
};

constexpr const char* kBeginZh = "固件更新开始 请勿中断";
constexpr const char* kBeginEn = "Firmware update begins Do not interrupt";
constexpr const char* kProgrammingZh = "数据传输中 请勿中断";
constexpr const char* kProgrammingEn = "Programming Do not interrupt";
constexpr const char* kDoneZh = "更新完成";
constexpr const char* kDoneEn = "Update successfully";

constexpr FirmwareReplyRule kFirmwareReplies[] = {
    {'6', FwWhen::Always, kBeginZh, kBeginEn, FwPos::Next, FwPhase::Clear, false, false},
    {'7', FwWhen::Always, nullptr, nullptr, FwPos::Next, FwPhase::Clear, false, false},
    {'8', FwWhen::PhaseClear, kProgrammingZh, kProgrammingEn, FwPos::NextCapped, FwPhase::Set, false, false},
    {'8', FwWhen::PhaseSet, nullptr, nullptr, FwPos::Next, FwPhase::Keep, false, false},
    {'9', FwWhen::Always, kDoneZh, kDoneEn, FwPos::Upper, FwPhase::Clear, true, true},
    {':', FwWhen::Always, kProgrammingZh, kProgrammingEn, FwPos::Next, FwPhase::Set, false, false},
    {';', FwWhen::Always, kProgrammingZh, kProgrammingEn, FwPos::NextCapped, FwPhase::Set, false, false},
    {'<', FwWhen::NoMcuFollows, kDoneZh, kDoneEn, FwPos::Upper, FwPhase::Clear, false, true},
    {'<', FwWhen::McuFollows, nullptr, nullptr, FwPos::Next, FwPhase::Clear, false, false},
};
constexpr FirmwareReplyRule kOtherFirmwareReply = {0, FwWhen::Always, nullptr, nullptr, FwPos::Next, FwPhase::Keep, false, false};

bool Applies(FwWhen when, bool dataPhase, bool mcuFollows)
{
    switch (when) {
    case FwWhen::Always: return true;
    case FwWhen::PhaseClear: return !dataPhase;
    case FwWhen::PhaseSet: return dataPhase;
    case FwWhen::NoMcuFollows: return !mcuFollows;
    case FwWhen::McuFollows: return mcuFollows;
    }
    return false;
}

const FirmwareReplyRule& FindFirmwareReply(int code, bool dataPhase, bool mcuFollows)
{
    for (const FirmwareReplyRule& r : kFirmwareReplies)
        if (r.code == code && Applies(r.when, dataPhase, mcuFollows))
            return r;
    return kOtherFirmwareReply;
}

} // namespace

CKTVCommand::CKTVCommand(MessageTarget* view) : m_pOwner(view), m_handshakeAnswer(HandshakeAnswerSetting()) {}

// --- The queue ----------------------------------------------------------------

void CKTVCommand::AddCommand(std::unique_ptr<CSendData> frame)
{
    CommandLock lock(g_csCommand);
    m_queue.Add(std::move(frame));
}

int CKTVCommand::GetCount() const
{
    CommandLock lock(g_csCommand);
    return m_queue.GetSize();
}

CSendData* CKTVCommand::GetHead() const
{
    CommandLock lock(g_csCommand);
    return m_queue.GetHead();
}

void CKTVCommand::SendNext()
{
    CommandLock lock(g_csCommand);
    if (m_queue.IsEmpty())
        return;
    m_queue.RemoveHead();
    ClearCommFlags();
    g_statusFlags[SF_SERIAL_IN_FLIGHT] = 0;
}

void CKTVCommand::ClearQueue()
{
    CommandLock lock(g_csCommand);
    m_queue.RemoveAll();
    ResetReceiver();
}

void CKTVCommand::RewindHead()
{
    CommandLock lock(g_csCommand);
    if (CSendData* head = m_queue.GetHead())
        head->Rewind();
}

bool CKTVCommand::TakeHeadChunk(uint8_t* chunk)
{
    CommandLock lock(g_csCommand);
    CSendData* head = m_queue.GetHead();
    // A frame that is all out is not written again: the report would
    // still hold its last chunk.
    if (!head || !head->CopyNextChunk())
        return false;
    std::memcpy(chunk, g_hidOutReport + 1, HID_CHUNK_SIZE);
    return true;
}

int CKTVCommand::WriteUsbReport(CHidDevice& hid)
{
    if (!hid.IsOpen())
        return 0;
    uint8_t chunk[HID_CHUNK_SIZE];
    if (!TakeHeadChunk(chunk))
        return 1;
    // Sixty-four bytes go out as exactly the one report just filled.
    return hid.WriteFrame(chunk, HID_CHUNK_SIZE).status == IoResult::Ok ? 1 : 0;
}

// --- Receiving ----------------------------------------------------------------

int CKTVCommand::OnUsbReport(int length)
{
    // With the device closed the report can only be a stale one.
    if (!g_hHidRead || length <= 0)
        return 1;
    std::unique_lock lock(g_csCommand);
    // Byte 0 is the report id; the frame bytes follow.
    const int count = std::min(length, HID_REPORT_SIZE) - 1;
    std::memcpy(m_rx, g_hidInReport + 1, count);
    std::memset(g_hidInReport + 1, 0, count);
    return ScanReceived(lock, count);
}

int CKTVCommand::OnNetworkData(int length)
{
    if (length <= 0)
        return 0;
    std::unique_lock lock(g_csCommand);
    const int count = std::min({length, RX_BUFFER_SIZE, NET_RECV_BUFFER_SIZE});
    std::memcpy(m_rx, g_netRecvBuf, count);
    std::memset(g_netRecvBuf, 0, count);
    return ScanReceived(lock, count);
}

int CKTVCommand::OnSerialByte(uint8_t byte)
{
    std::unique_lock lock(g_csCommand);
    m_rx[0] = byte;
    return ScanReceived(lock, 1);
}

void CKTVCommand::ResetReceiver()
{
    // The count of preamble bytes is the hunt's own and carries over.
    CommandLock lock(g_csCommand);
    ReturnToHunting();
    std::memset(m_frame, 0, sizeof m_frame);
}

void CKTVCommand::ReturnToHunting()
{
    m_nCollected = 0;
    m_bInFrame = false;
}

int CKTVCommand::ScanReceived(std::unique_lock<std::recursive_mutex>& lock, int count)
{
    const int handled = ScanLocked(count);
    std::vector<ViewNotice> notices;
    notices.swap(m_notices);
    lock.unlock();
    Deliver(notices);
    return handled;
}

void CKTVCommand::FeedHunting(uint8_t byte)
{
    // Exactly three 0x82 bytes before 0xEE start a frame; the count carries
    // over from one read to the next.
    if (byte == FRAME_PREAMBLE) {
        ++m_nSyncCount;
        g_commFlags[CF_PREAMBLE_BYTE] = 1;
    } else if (byte == FRAME_START && m_nSyncCount == 3) {
        m_nSyncCount = 0;
        m_bInFrame = true;
        m_frame[0] = byte;
        m_nCollected = 1;
    } else {
        m_nSyncCount = 0;
    }
}

int CKTVCommand::ScanLocked(int count)
{
    m_xor = 0;
    // The bytes still to scan. A read may end inside a frame (the rest comes
    // with the next read) or hold more than one reply; after a frame fails its
    // check, the bytes that followed its start byte are scanned again, since a
    // damaged header may have swallowed the start of a good reply.
    std::vector<uint8_t> work(m_rx, m_rx + count);
    std::memset(m_rx, 0, count);
    size_t pos = 0;
    int handled = 0;

    auto dropAndRescan = [&] {
        g_commFlags[CF_FRAME_BAD] = 1;
        std::vector<uint8_t> rest(m_frame + 1, m_frame + m_nCollected);
        rest.insert(rest.end(), work.begin() + static_cast<long>(pos), work.end());
        work.swap(rest);
        pos = 0;
        ReturnToHunting();
    };

    while (pos < work.size()) {
        if (!m_bInFrame) {
            FeedHunting(work[pos++]);
            continue;
        }
        const bool header = m_nCollected < HEADER_BYTES;
        const int want = header ? HEADER_BYTES : m_nFrameLength;
        const int take = std::min(want - m_nCollected, static_cast<int>(work.size() - pos));
        std::memcpy(m_frame + m_nCollected, work.data() + pos, take);
        pos += take;
        m_nCollected += take;
        if (m_nCollected < want)
            break;   // the rest comes with a later read

        if (header) {
            const int payload = ReadU16LE(m_frame + PAYLOAD_START - 2);
            if (payload > MAX_REPLY_PAYLOAD) {
                dropAndRescan();
                continue;
            }
            m_nFrameLength = payload + FRAME_EXTRA;
            continue;
        }

        g_commFlags[CF_FRAME_COMPLETE] = 1;
        const Check result = HandleFrame();
        if (result == Check::Failed) {
            dropAndRescan();
            continue;
        }
        if (result == Check::Handled)
            handled = 1;
        ReturnToHunting();
    }
    return handled;
}

CKTVCommand::Check CKTVCommand::HandleFrame()
{
    const int n = m_nFrameLength;
    m_xor = 0;
    for (int i = 1; i <= n - 3; ++i)
        m_xor ^= m_frame[i];
    if (m_frame[n - 1] != FRAME_END || m_frame[n - 2] != m_xor)
        return Check::Failed;

    // The device-address byte (m_frame[2]) is not looked at.
    m_nReplyCode = m_frame[1];
    m_nPreset = m_frame[3];
    m_nBlockType = m_frame[4];
    m_nChannel = m_frame[5];
    m_nItem = m_frame[6];
    m_nPayloadLength = ReadU16LE(m_frame + PAYLOAD_START - 2);

    CSendData* head = m_queue.GetHead();
    switch (m_nReplyCode) {
    case REPLY_ACK:
        if (head) {
            UpdateProgress();
            // Only the WiFi-module reset waits long; its result goes to the view.
            if (head->IsLongWait())
                Notify(Via::Post, WM_WIFI_RESET_DONE, 0, 1);
            SendNext();
        }
        return Check::Handled;
    case REPLY_NAK:
        ResetReceiver();
        // A refusal moves no progress: the frame goes out again in full.
        if (head) {
            head->Rewind();
            if (head->IsLongWait()) {
                SendNext();
                Notify(Via::Post, WM_WIFI_RESET_DONE, 0, 0);
            } else {
                head->SetRefused(true);
            }
        }
        return Check::Unhandled;
    case REPLY_DATA:
        m_nReadPos = PAYLOAD_START;
        return HandleDataReply();
    default:
        return Check::Handled;
    }
}

CKTVCommand::Check CKTVCommand::HandleDataReply()
{
    // Until the device has shown it speaks this protocol, only its handshake
    // answer counts.
    if (g_statusFlags[SF_HANDSHAKE_PENDING]) {
        const bool answer = m_nBlockType == BLOCK_SYSTEM && m_nChannel == SYS_HANDSHAKE && m_nPayloadLength == 1 &&
                            Payload()[0] == m_handshakeAnswer;
        // Any other reply is read and let go; the head waits for its answer.
        if (!answer)
            return Check::Handled;
        UpdateProgress();
        SendNext();
        g_statusFlags[SF_HANDSHAKE_PENDING] = 0;
        return Check::Handled;
    }

    // The device's firmware does not know the request; the head stays and the
    // data cycle stops until the link is restarted.
    if (m_nPayloadLength == 0) {
        Notify(Via::Post, WM_DEVICE_ABNORMAL, 0, 0);
        g_bDeviceFault = 1;
        return Check::Handled;
    }

    // A block type the program does not know is read and let go; the head
    // stays for its answer.
    if (!IsKnownBlockType(m_nBlockType))
        return Check::Handled;
    if (!DataReplyFits())
        return Check::Unhandled;
    UpdateProgress();
    StoreDataReply();
    SendNext();
    return Check::Handled;
}

bool CKTVCommand::DataReplyFits() const
{
    if (m_nPreset > PRESET_COUNT)
        return false;
    switch (m_nBlockType) {
    case BLOCK_MIC_IN:
    case BLOCK_EFFECT:
        return true;   // not stored
    case BLOCK_MUSIC_IN:
    case BLOCK_OUTPUT: {
        const BlockSource block = BlockLocation(m_nBlockType, m_nChannel);
        return block.size > 0 && m_nPayloadLength <= block.size;
    }
    case BLOCK_SYSTEM: {
        const SystemReplyRule* rule = FindSystemReply(m_nChannel);
        if (!rule)
            return true;   // nothing to store
        if (m_nChannel == SYS_CUR_PRESET)
            return Payload()[0] <= PRESET_COUNT;
        // Status and the system block take one byte per payload byte.
        if (m_nChannel == SYS_STATUS || m_nChannel == SYS_MODE_BLOCK)
            return m_nPayloadLength <= rule->size;
        return true;
    }
    default:
        return false;
    }
}

bool CKTVCommand::IsKnownBlockType(int blockType)
{
    return blockType == BLOCK_MIC_IN || blockType == BLOCK_EFFECT || blockType == BLOCK_MUSIC_IN ||
           blockType == BLOCK_OUTPUT || blockType == BLOCK_SYSTEM;
}

void CKTVCommand::StoreDataReply()
{
    if (m_nBlockType == BLOCK_SYSTEM) {
        HandleSystemReply();
        return;
    }
    if (m_nBlockType != BLOCK_MUSIC_IN && m_nBlockType != BLOCK_OUTPUT)
        return;

    // A whole-block reply naming a stored preset reads it into the store;
    // every other reply is the current data.
    const bool toStore = m_nItem == ITEM_WHOLE_BLOCK && m_nPreset >= 1;
    uint8_t* image = toStore ? PresetImage(m_nPreset) : g_curPresetImage;
    const BlockSource block = BlockLocation(m_nBlockType, m_nChannel);
    std::memcpy(image + block.offset, Payload(), m_nPayloadLength);

    // The last output block ends a preset read.
    if (m_nBlockType != BLOCK_OUTPUT || m_nChannel != OUTPUT_COUNT - 1)
        return;
    if (m_nItem != ITEM_WHOLE_BLOCK)
        Notify(Via::Post, WM_PRESET_RECEIVED, m_nPreset, 0);
    else if (m_nPreset == PRESET_COUNT)
        Notify(Via::Post, WM_ALLPRESETS_RECEIVED, PRESET_COUNT, 0);
    else if (m_nPreset == 0)
        Notify(Via::Post, WM_PRESET_RECEIVED, 0, 0);
}

void CKTVCommand::HandleSystemReply()
{
    const SystemReplyRule* rule = FindSystemReply(m_nChannel);
    if (!rule)
        return;
    const uint8_t* payload = Payload();
    const int length = m_nPayloadLength;

    if (rule->dest) {
        std::memcpy(rule->dest, payload, std::min(length, rule->size));
    } else if (m_nChannel == SYS_PRESET_NAME) {
        // Only printable single bytes; a name ends where the payload does.
        uint8_t* name = PresetImage(m_nPreset) + PRESET_NAME_OFFSET;
        for (int i = 0; i < NAME_STORED_BYTES; ++i)
            name[i] = i < NAME_REPLY_BYTES && i < length ? NameByte(payload[i]) : 0;
    } else if (m_nChannel == SYS_STATUS) {
        for (int i = 0; i < length; ++i)
            g_deviceStatus[i] = payload[i];
    } else if (m_nChannel == SYS_CUR_PRESET) {
        const int preset = payload[0];
        if (preset != 0)
            std::memcpy(g_curPresetImage + PRESET_NAME_OFFSET, PresetImage(preset) + PRESET_NAME_OFFSET,
                        NAME_STORED_BYTES);
        SetCurPresetNo(preset, CurPresetNotice::DeviceKnows);
    }

    if (rule->msg)
        Notify(rule->via, rule->msg, rule->wParam, rule->lParamIsLength ? length : 0);
}

// --- Progress -----------------------------------------------------------------

void CKTVCommand::UpdateProgress()
{
    const CSendData* head = m_queue.GetHead();
    if (!head)
        return;
    if (head->GetDoneMark()) {
        Notify(Via::Post, WM_PACKET_DONE, 0, 0);
        return;
    }
    if (head->GetProgress() == 0)
        return;
    if (head->GetFirmwareCode() != 0) {
        UpdateFirmwareProgress(*head);
        return;
    }
    if (TransferProgressSink* bar = g_pTransferProgress.load())
        bar->SetPos(head->GetProgress());
    if (head->IsEndOfWrite())
        Notify(Via::Post, WM_PACKET_DONE, 0, 1);
    if (head->IsEndOfRead())
        Notify(Via::Post, WM_PACKET_DONE, 0, 0);
}

void CKTVCommand::UpdateFirmwareProgress(const CSendData& head)
{
    const FirmwareReplyRule& rule =
        FindFirmwareReply(head.GetFirmwareCode(), m_bFwDataPhase, g_statusFlags[SF_FW_HAS_MCU] != 0);
    UpdateProgressSink* bar = g_pUpdateProgress.load();
    const bool paused = g_bLinkPaused != 0;

    const int upper = bar ? bar->GetUpper() : 0;
    int pos = (bar ? bar->GetPos() : 0) + 1;
    if (rule.pos == FwPos::Upper)
        pos = upper;
    else if (rule.pos == FwPos::NextCapped && pos == upper)
        pos = upper - 1;   // the full bar is kept for the end

    if (rule.zh && !paused)
        if (UpdateStatusSink* tip = g_pUpdateStatus.load())
            tip->SetText(Tr(rule.zh, rule.en));
    if (rule.phase != FwPhase::Keep)
        m_bFwDataPhase = rule.phase == FwPhase::Set;
    if (rule.setsUpdateDone)
        g_bUpdateDone = 1;
    if (rule.postsDone)
        Notify(Via::Post, WM_FWUPDATE_DONE, 0, FW_CODE_END);

    ++m_nFwReplies;
    if (bar && !paused)
        bar->SetPos(pos);
}

void CKTVCommand::FinishFirmwareOverNetwork()
{
    {
        CommandLock lock(g_csCommand);
        if (UpdateStatusSink* tip = g_pUpdateStatus.load())
            tip->SetText(Tr(kDoneZh, kDoneEn));
        if (UpdateProgressSink* bar = g_pUpdateProgress.load())
            bar->SetPos(bar->GetUpper());
        m_bFwDataPhase = false;
        g_bUpdateDone = 1;
    }
    // Posted without the lock, then the end frame goes.
    if (m_pOwner)
        m_pOwner->Post(WM_FWUPDATE_DONE, 0, FW_CODE_END);
    SendNext();
}

// --- Messages -------------------------------------------------------------------

void CKTVCommand::Notify(Via via, unsigned msg, intptr_t wParam, intptr_t lParam)
{
    m_notices.push_back({via, msg, wParam, lParam});
}

void CKTVCommand::Deliver(const std::vector<ViewNotice>& notices)
{
    if (!m_pOwner)
        return;
    for (const ViewNotice& n : notices) {
        if (n.via == Via::Send)
            m_pOwner->Send(n.msg, n.wParam, n.lParam);
        else
            m_pOwner->Post(n.msg, n.wParam, n.lParam);
    }
}
