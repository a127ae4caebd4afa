#include "Firmware.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "FrameBuilder.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "RegularFile.h"
#include "Settings.h"
#include "SharedTexts.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TransferProgress.h"
#include "TwoLanguageText.h"
#include "Units.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

std::string g_strFirmwareFile;
std::atomic<int> g_fwTotalSteps{0};
std::atomic<int> g_nFwStepCode{0};
int g_fwDspStage = 0;
int g_fwMcuStage = 0;
uint32_t g_fwAddress = 0;
int g_bFwPreamble = 0;
std::chrono::steady_clock::time_point g_fwStepStart;

void ResetFirmwareGlobals()
{
    g_strFirmwareFile.clear();
    g_fwTotalSteps = 0;
    g_nFwStepCode = 0;
    g_fwDspStage = 0;
    g_fwMcuStage = 0;
    g_fwAddress = 0;
    g_bFwPreamble = 0;
    g_fwStepStart = {};
}

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr char kTagDsp[] = "WDSP";
constexpr char kTagMcu[] = "WMCU";

// The pattern the device's loader listens for before the first frame.
constexpr uint8_t kPatternA = 0x43;
constexpr uint8_t kPatternB = 0x11;
constexpr int kPreamblePayload = 48;
constexpr int kStartPayload = 16;   // '6' and ':' carry zeros
constexpr int kDspFrameEnd = 4 + FW_DSP_DATA_BYTES;

// The DSP image of a full file: 5957 frames of 44 bytes and a last one.
constexpr int kDspFullFrames = FW_DSP_SIZE / FW_DSP_DATA_BYTES;
// Frames outside the data counted into the bar's range.
constexpr int kExtraSteps = 6;

using Text = TwoLanguageText;
constexpr Text kFileError = {"更新文件错误!", "Update file error!"};
constexpr Text kHexFileError = {"更新文件错误!", "Update file is error!"};
constexpr Text kHexVersionError = {"更新版本错误!", "Update version error!"};
constexpr Text kHexAskBefore = {"是否将当前固件更新到", "Firmware Update to"};
constexpr Text kHexAskAfter = {"版本?", "?"};
// The version line this program talks to: the first 8 characters of "MPQV-CV1.00".
constexpr char kHexVersionPrefix[] = "MPQV-CV1";
constexpr Text kUpdateDone = {"更新完成", "Update successfully"};
constexpr Text kConnectingUsb = {g_strConnectingUsbCn, g_strConnectingUsbEn};
constexpr Text kConnectingNet = {g_strConnectingNetCn, g_strConnectingNetEn};
constexpr Text kErasing = {"擦除中......", "Erasing......"};

// How each step waits for its answer. A slice is FirmwareTimings::slice
// (1 s on the device): over USB the reply must come within usbSlices of the
// step's start, over the network each receive waits up to netSlices. The
// erase takes the device long. Over the network the end frame is not
// awaited: the device restarts into its new firmware as it takes it, and the
// module's answer would never come. A refused erase is sent again (four
// times in all); any other frame is tried three times, its third turn gives
// up. Over the network so is an erase the device never answered: only a
// refusal earns it the extra turns.
struct FirmwareStepRule {
    int code;
    int usbSlices;
    int netSlices;
    int givingUpAttempt;
    const Text* waitTip;
};
constexpr FirmwareStepRule kStepRules[] = {
    {FW_PREAMBLE, 0, 0, 3, nullptr},
    {FW_START, 3, 10, 3, nullptr},
    {FW_DSP_ERASE, 40, 50, 5, &kErasing},
    {FW_DSP_DATA, 10, 10, 3, nullptr},
    {FW_MCU_HEADER, 8, 8, 3, nullptr},
    {FW_MCU_DATA, 2, 2, 3, nullptr},
    {FW_END, 2, 0, 3, nullptr},
    {FW_DSP_END, 20, 8, 3, nullptr},
};
// Over the network every frame but a just refused erase gives up at this turn.
constexpr int kNetGivingUpAttempt = 3;

const FirmwareStepRule& RuleOf(int code)
{
    for (const FirmwareStepRule& r : kStepRules)
        if (r.code == code)
            return r;
    return kStepRules[std::size(kStepRules) - 1];
}

bool HasTag(const std::vector<uint8_t>& bytes, size_t at, const char* tag)
{
    return bytes.size() >= at + FW_TAG_SIZE && std::memcmp(bytes.data() + at, tag, FW_TAG_SIZE) == 0;
}

void ShowTip(const Text& text)
{
    CommandLock lock(g_csCommand);
    if (UpdateStatusSink* tip = g_pUpdateStatus.load())
        tip->SetText(text.Current());
}

void ShowFileError()
{
    ShowPrompt(kFileError.Current(), MB_OK, PROMPT_TIMED);
}

// A firmware frame around payload; caller holds g_csCommand.
std::unique_ptr<CSendData> BuildFirmwareFrame(int code, const uint8_t* payload, int length, int progress)
{
    auto frame = BuildSystemPayloadFrame(code, payload, length);
    if (frame) {
        frame->SetFirmwareCode(code);
        frame->SetProgress(progress);
    }
    return frame;
}

// Frames take the images' bytes from the front: what is left is what is still to go.
void TakeFront(std::vector<uint8_t>& image, size_t count)
{
    image.erase(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(std::min(count, image.size())));
}

std::vector<uint8_t> PatternBytes(int count)
{
    std::vector<uint8_t> pattern(count);
    for (int i = 0; i < count; ++i)
        pattern[i] = i % 2 == 0 ? kPatternA : kPatternB;
    return pattern;
}

} // namespace

// --- The file ------------------------------------------------------------------------

std::optional<FirmwareFile> ClassifyFirmwareFile(const std::vector<uint8_t>& bytes)
{
    const auto size = static_cast<long long>(bytes.size());
    if (size > FW_MAX_FILE_SIZE)
        return std::nullopt;
    FirmwareFile file;
    size_t mcuTag = 0;
    if (size < FW_MCU_TAG_OFFSET) {
        if (!HasTag(bytes, 0, kTagMcu))
            return std::nullopt;
        file.countedLength = size;
    } else {
        // A file this long starts with its DSP image. Without one the MCU
        // tag is looked for right behind the first four bytes, not at the start.
        mcuTag = FW_TAG_SIZE;
        if (HasTag(bytes, 0, kTagDsp)) {
            file.dsp.assign(bytes.begin() + FW_TAG_SIZE, bytes.begin() + FW_TAG_SIZE + FW_DSP_SIZE);
            mcuTag = FW_MCU_TAG_OFFSET;
        }
        file.countedLength = size - 5;
        if (!HasTag(bytes, mcuTag, kTagMcu)) {
            if (file.dsp.empty())
                return std::nullopt;
            return file;   // a DSP image alone
        }
    }
    file.mcu.assign(bytes.begin() + static_cast<long>(mcuTag + FW_TAG_SIZE), bytes.end());
    if (static_cast<int>(file.mcu.size()) < FW_MIN_MCU_SIZE)
        return std::nullopt;
    return file;
}

uint8_t McuChecksum(const std::vector<uint8_t>& mcu, uint8_t seed)
{
    uint8_t sum = seed;
    for (size_t i = FW_MCU_HEADER_BYTES; i < mcu.size(); ++i)
        sum ^= mcu[i];
    return sum;
}

int FirmwareTotalSteps(const FirmwareFile& file)
{
    const long long n = file.dsp.empty() ? file.countedLength / FW_MCU_DATA_BYTES
                                         : (file.countedLength - FW_DSP_SIZE) / FW_MCU_DATA_BYTES + kDspFullFrames;
    return static_cast<int>(n) + kExtraSteps;
}

uint8_t ChecksumSeedSetting()
{
    return ReadByteSetting(QStringLiteral("Device/ChecksumSeed"), FW_CHECKSUM_SEED_DEFAULT);
}

bool AcceptFirmwareFileChoice(const std::string& path, std::string& folder)
{
    const std::filesystem::path chosen(path);
    g_strFirmwareFile = path;
    if (chosen.extension() != ".bin")
        return false;
    folder = chosen.parent_path().string();
    return true;
}

// --- The update ---------------------------------------------------------------------

CFirmware::CFirmware(CDeviceLink& link, MessageTarget* view) : m_link(link), m_pView(view)
{
    m_link.SetFirmwareSteps([this] { FirmwareStepUsb(); }, [this] { FirmwareStepNetwork(); });
}

CFirmware::~CFirmware()
{
    m_link.SetFirmwareSteps(nullptr, nullptr);
}

bool CFirmware::LoadUpdateFile(int)
{
    int openError = 0;
    const std::optional<std::vector<uint8_t>> bytes =
        ReadRegularFile(g_strFirmwareFile, static_cast<std::size_t>(FW_MAX_FILE_SIZE), &openError);
    // A name that is no file to read (gone, a folder, a pipe) is forgotten.
    if (!bytes && openError != EFBIG) {
        ShowFileError();
        g_strFirmwareFile.clear();
        return false;
    }
    std::optional<FirmwareFile> file;
    if (bytes)
        file = ClassifyFirmwareFile(*bytes);

    const uint8_t seed = ChecksumSeedSetting();
    {
        CommandLock lock(g_csCommand);
        ResetHexParseState();
        g_statusFlags[SF_FW_HAS_MCU] = 0;
        g_statusFlags[SF_FW_HAS_DSP] = 0;
        g_fwDspStage = 0;
        g_fwMcuStage = 0;
        g_fwAddress = 0;
        g_fwTotalSteps = 0;
        g_bFwPreamble = 1;
        g_bUpdateDone = 0;
        m_dspImage.clear();
        m_mcuImage.clear();
        // Without an MCU image the end frame carries the checksum of nothing.
        m_nFwChecksum = seed;
        if (file) {
            g_fwTotalSteps = FirmwareTotalSteps(*file);
            if (!file->dsp.empty()) {
                m_dspImage = std::move(file->dsp);
                g_statusFlags[SF_FW_HAS_DSP] = 1;
                g_fwMcuStage = 1;   // the MCU part then starts with its header, without a start frame
            }
            if (!file->mcu.empty()) {
                m_nFwChecksum = McuChecksum(file->mcu, seed);
                m_mcuImage = std::move(file->mcu);
                g_statusFlags[SF_FW_HAS_MCU] = 1;
            }
        }
    }
    if (!file) {
        ShowFileError();
        return false;
    }
    return true;
}

// --- Frame generators -----------------------------------------------------------------

void CFirmware::QueueNextFirmwareFrames()
{
    CommandLock lock(g_csCommand);
    if (g_bFwPreamble) {
        const std::vector<uint8_t> pattern = PatternBytes(kPreamblePayload);
        m_link.m_ktvCommand.AddCommand(BuildFirmwareFrame(FW_PREAMBLE, pattern.data(), kPreamblePayload, 0));
        g_bFwPreamble = 0;
    } else if (!m_dspImage.empty()) {
        QueueDspFrames();
    } else if (!m_mcuImage.empty()) {
        QueueMcuFrames();
    }
}

void CFirmware::QueueDspFrames()
{
    int number = 0;
    auto add = [&](int code, const uint8_t* payload, int length) {
        m_link.m_ktvCommand.AddCommand(BuildFirmwareFrame(code, payload, length, ++number));
    };
    const uint8_t zeros[kStartPayload] = {};
    if (g_fwDspStage == 0) {
        add(FW_START, zeros, kStartPayload);
        add(FW_DSP_ERASE, zeros, kStartPayload);
        g_fwDspStage = 1;
    }
    if (g_fwDspStage == 1) {
        const size_t left = m_dspImage.size();
        const size_t take = std::min<size_t>(FW_DSP_DATA_BYTES, left);
        uint8_t payload[kDspFrameEnd] = {};   // the last frame is zero-filled
        WriteU32LE(payload, g_fwAddress);
        std::memcpy(payload + 4, m_dspImage.data(), take);
        add(FW_DSP_DATA, payload, kDspFrameEnd);
        TakeFront(m_dspImage, take);
        if (left > FW_DSP_DATA_BYTES)
            g_fwAddress += FW_DSP_DATA_BYTES;
        else
            g_fwDspStage = m_mcuImage.empty() ? 2 : 3;
    }
    if (g_fwDspStage == 2) {
        add(FW_END, &m_nFwChecksum, 1);
        g_fwDspStage = 4;
    }
}

void CFirmware::QueueMcuFrames()
{
    int number = m_link.m_ktvCommand.GetCount();
    auto add = [&](int code, const uint8_t* payload, int length) {
        m_link.m_ktvCommand.AddCommand(BuildFirmwareFrame(code, payload, length, ++number));
    };
    if (g_fwMcuStage == 0) {
        const uint8_t zeros[kStartPayload] = {};
        add(FW_START, zeros, kStartPayload);
        g_fwMcuStage = 1;
    }
    if (g_fwMcuStage == 1) {
        // LoadUpdateFile takes no MCU image that ends within its header.
        add(FW_MCU_HEADER, m_mcuImage.data(), FW_MCU_HEADER_BYTES);
        TakeFront(m_mcuImage, FW_MCU_HEADER_BYTES);
        g_fwMcuStage = 2;
    }
    if (g_fwMcuStage == 2) {
        // An image that is its header alone still gets one data frame, all fill.
        const size_t left = m_mcuImage.size();
        const size_t take = std::min<size_t>(FW_MCU_DATA_BYTES, left);
        uint8_t payload[FW_MCU_DATA_BYTES];
        std::fill_n(payload, FW_MCU_DATA_BYTES, 0xFF);   // erased flash
        std::memcpy(payload, m_mcuImage.data(), take);
        add(FW_MCU_DATA, payload, FW_MCU_DATA_BYTES);
        TakeFront(m_mcuImage, take);
        if (left <= FW_MCU_DATA_BYTES)
            g_fwMcuStage = 3;
    }
    if (g_fwMcuStage == 3) {
        add(FW_END, &m_nFwChecksum, 1);
        g_fwMcuStage = 4;
    }
}

void CFirmware::DropPreamble()
{
    CommandLock lock(g_csCommand);
    const CSendData* head = m_link.m_ktvCommand.GetHead();
    if (head && head->GetFirmwareCode() == FW_PREAMBLE)
        m_link.m_ktvCommand.SendNext();
}

// --- Steps, shared --------------------------------------------------------------------

std::optional<CFirmware::HeadFrame> CFirmware::TakeHead()
{
    CommandLock lock(g_csCommand);
    if (!m_link.m_ktvCommand.GetHead())
        QueueNextFirmwareFrames();
    CSendData* head = m_link.m_ktvCommand.GetHead();
    if (!head)
        return std::nullopt;
    HeadFrame h;
    h.code = head->GetFirmwareCode();
    h.attempt = head->GetRetryCount() + 1;
    h.refusedBefore = head->IsRefused();
    head->SetRetryCount(h.attempt);
    // Goes out whole; an earlier refusal no longer stands for this sending.
    head->Rewind();
    head->SetRefused(false);
    const uint8_t* bytes = head->GetBuffer();
    if (bytes)
        h.bytes.assign(bytes, bytes + head->GetLength());
    return h;
}

std::optional<CFirmware::HeadFrame> CFirmware::NextAttempt(Link link)
{
    // A device that is away is waited for as for a frame, so the worker's
    // turns do not spin until the view has dealt with it.
    if (link == Link::Usb && !m_link.m_hidDevice.IsOpen()) {
        WaitUnless(m_timings.noFrameWait, nullptr);
        return std::nullopt;
    }
    if (Stopped(link))
        return std::nullopt;
    std::optional<HeadFrame> head = TakeHead();
    if (!head) {
        WaitUnless(m_timings.noFrameWait, nullptr);
        return std::nullopt;
    }
    m_nFwCode = head->code;
    g_nFwStepCode = head->code;
    int givingUpAttempt = RuleOf(head->code).givingUpAttempt;
    if (link == Link::Network && !head->refusedBefore)
        givingUpAttempt = std::min(givingUpAttempt, kNetGivingUpAttempt);
    if (head->attempt >= givingUpAttempt) {
        Fail(link);
        return std::nullopt;
    }
    return head;
}

bool CFirmware::HeadRefused() const
{
    CommandLock lock(g_csCommand);
    const CSendData* head = m_link.m_ktvCommand.GetHead();
    return head && head->GetFirmwareCode() == m_nFwCode && head->IsRefused();
}

bool CFirmware::Halted(Link link) const
{
    // The window waits for the worker to stop: no wait of a step holds it.
    if (g_bLinkPaused || m_link.StopRequested())
        return true;
    return link == Link::Usb ? g_bLinkRunning == 0 : g_netLinkOpen == 0;
}

bool CFirmware::Stopped(Link link) const
{
    return link == Link::Usb ? g_bLinkRunning == 0 : !m_link.m_netSocket.IsReachable();
}

void CFirmware::Fail(Link link)
{
    // The worker's firmware turn needs the link flag; without it the worker
    // only waits until the view, told the link is lost, stops it.
    if (link == Link::Usb)
        g_bLinkRunning = 0;
    else
        g_netLinkOpen = 0;
    if (m_pView)
        m_pView->Post(WM_LINK_LOST, 0, 0);
}

bool CFirmware::WaitUnless(milliseconds wait, const std::function<bool()>& stop) const
{
    const auto end = Clock::now() + wait;
    for (;;) {
        if (stop && stop())
            return true;
        const auto left = std::chrono::ceil<milliseconds>(end - Clock::now());
        if (left <= milliseconds::zero())
            return false;
        std::this_thread::sleep_for(std::min(left, m_timings.step));
    }
}

milliseconds CFirmware::Left(milliseconds limit) const
{
    return std::chrono::ceil<milliseconds>(g_fwStepStart + limit - Clock::now());
}

bool CFirmware::SendPreambleBurst(Link link)
{
    ShowTip(link == Link::Usb ? kConnectingUsb : kConnectingNet);
    const milliseconds length = link == Link::Usb ? m_timings.usbPreamble : m_timings.netPreamble;
    // Over USB the pattern fills the report's 64 bytes; the network carries
    // the report whole, its id byte first.
    const std::vector<uint8_t> pattern = PatternBytes(HID_CHUNK_SIZE);
    std::vector<uint8_t> report(1, 0);
    report.insert(report.end(), pattern.begin(), pattern.end());
    auto halted = [this, link] { return Halted(link); };
    do {
        if (Halted(link))
            return false;
        if (link == Link::Usb) {
            if (m_link.m_hidDevice.WriteFrame(pattern.data(), HID_CHUNK_SIZE).status != IoResult::Ok) {
                Fail(link);
                return false;
            }
        } else if (m_link.m_netSocket.WriteFrame(report.data(), HID_REPORT_SIZE).status != IoResult::Ok) {
            m_link.m_netSocket.Close();
            if (WaitUnless(m_timings.netReconnectPause, halted))
                return false;
            m_link.m_netSocket.Connect(halted);
        }
        if (WaitUnless(m_timings.preamblePace, halted))
            return false;
    } while (Left(length) > milliseconds::zero());
    DropPreamble();
    return false;
}

// --- USB ------------------------------------------------------------------------------

bool CFirmware::FirmwareStepUsb()
{
    g_fwStepStart = Clock::now();
    return UsbWritePart() && UsbReadPart();
}

bool CFirmware::UsbWritePart()
{
    const std::optional<HeadFrame> head = NextAttempt(Link::Usb);
    if (!head)
        return false;
    if (head->code == FW_PREAMBLE)
        return SendPreambleBurst(Link::Usb);
    if (m_link.m_hidDevice.WriteFrame(head->bytes.data(), static_cast<int>(head->bytes.size())).status !=
        IoResult::Ok) {
        Fail(Link::Usb);
        return false;
    }
    return !Stopped(Link::Usb);
}

bool CFirmware::UsbReadPart()
{
    if (Stopped(Link::Usb))
        return false;
    const FirmwareStepRule& rule = RuleOf(m_nFwCode);
    if (rule.waitTip)
        ShowTip(*rule.waitTip);
    const milliseconds limit = rule.usbSlices * m_timings.slice;
    bool reported = false;   // reports came, none of them this step's reply
    for (;;) {
        if (Halted(Link::Usb))
            return true;
        const milliseconds left = Left(limit);
        if (left <= milliseconds::zero()) {
            if (!reported) {
                Fail(Link::Usb);   // no report at all in the step's time
                return true;
            }
            WaitUnless(m_timings.beforeGivingUp, nullptr);
            if (g_bLinkRunning)
                Fail(Link::Usb);
            return false;
        }
        const IoResult r = m_link.m_hidDevice.Read(g_hidInReport, HID_REPORT_SIZE, std::min(left, m_timings.step));
        if (r.status == IoResult::Timeout)
            continue;
        if (r.status != IoResult::Ok) {
            Fail(Link::Usb);
            return false;
        }
        if (g_bLinkPaused)
            return true;
        // Report byte 9 is the reply's sub-type: the step it answers.
        if (g_hidInReport[9] == m_nFwCode && m_link.m_ktvCommand.OnUsbReport(r.count))
            return m_nFwCode == FW_START ? RestartAfterStart() : true;
        if (HeadRefused()) {
            // A refused erase goes out again with the next step, within its attempts.
            if (m_nFwCode != FW_DSP_ERASE)
                Fail(Link::Usb);
            return false;
        }
        reported = true;
    }
}

// The device leaves the bus after it took the start frame and comes back
// in its loader: open it again. The removal notice meanwhile only clears
// g_bLinkRunning, so this wait looks at a cancel and a stop alone.
bool CFirmware::RestartAfterStart()
{
    if (WaitUnless(m_timings.usbRestart, [this] { return g_bLinkPaused != 0 || m_link.StopRequested(); }))
        return true;
    if (!m_link.m_hidDevice.ReopenUsb())
        Fail(Link::Usb);
    return true;
}

// --- Network --------------------------------------------------------------------------

bool CFirmware::FirmwareStepNetwork()
{
    if (!m_link.m_netSocket.IsReachable()) {
        WaitUnless(m_timings.unreachableWait, nullptr);
        return false;
    }
    g_fwStepStart = Clock::now();
    return NetWritePart() && NetReadPart();
}

bool CFirmware::NetWritePart()
{
    const std::optional<HeadFrame> head = NextAttempt(Link::Network);
    if (!head)
        return false;
    if (head->code == FW_PREAMBLE)
        return SendPreambleBurst(Link::Network);
    return SendNetReports(head->bytes);
}

// The WiFi module passes the frame on as the device's USB side would get
// it: 65-byte reports, report id 0 first, the last one zero-filled.
bool CFirmware::SendNetReports(const std::vector<uint8_t>& frame)
{
    size_t at = 0;
    while (at < frame.size()) {
        uint8_t report[HID_REPORT_SIZE] = {};
        std::memcpy(report + 1, frame.data() + at, std::min<size_t>(HID_CHUNK_SIZE, frame.size() - at));
        if (m_link.m_netSocket.WriteFrame(report, HID_REPORT_SIZE).status == IoResult::Ok) {
            at += HID_CHUNK_SIZE;
            continue;
        }
        m_link.m_netSocket.Close();
        if (WaitUnless(m_timings.netResendPause, [this] { return Halted(Link::Network); }))
            return false;
        // The frame goes out again whole on the new connection. One that
        // cannot be made ends the step, and the next one counts the attempt:
        // a module that no longer takes connections is given up.
        if (!Reconnect())
            return false;
        at = 0;
    }
    return true;
}

bool CFirmware::NetReadPart()
{
    if (m_nFwCode == FW_END) {
        m_link.m_ktvCommand.FinishFirmwareOverNetwork();
        return true;
    }
    const FirmwareStepRule& rule = RuleOf(m_nFwCode);
    if (rule.waitTip)
        ShowTip(*rule.waitTip);
    const milliseconds timeout = rule.netSlices * m_timings.slice;
    for (;;) {
        // Each receive may wait the step's whole time-out; without a
        // connection nothing is received, and the next step sends again.
        if (!m_link.m_netSocket.SetReceiveTimeout(static_cast<int>(timeout.count())))
            return false;
        const IoResult r = ReceiveReply();
        if (Halted(Link::Network))
            return false;
        // A connection the module closed carries no answer either: the frame
        // goes out again on a new one, as after a reset.
        if (r.status == IoResult::Reset || r.status == IoResult::Closed) {
            if (WaitUnless(m_timings.netReconnectPause, [this] { return Halted(Link::Network); }))
                return false;
            Reconnect();
            return true;
        }
        if (r.status == IoResult::Timeout) {
            Reconnect();   // unanswered: sent again by the next step
            return true;
        }
        if (r.status != IoResult::Ok)
            return false;
        if (m_link.m_ktvCommand.OnNetworkData(r.count))
            return true;
        if (HeadRefused()) {
            if (m_nFwCode != FW_DSP_ERASE)
                Fail(Link::Network);
            return false;
        }
    }
}

IoResult CFirmware::ReceiveReply() const
{
    // The socket's receive time-out, waited in steps so a stop ends it.
    const auto end = Clock::now() + milliseconds(m_link.m_netSocket.GetReceiveTimeout());
    for (;;) {
        const milliseconds left = std::chrono::ceil<milliseconds>(end - Clock::now());
        if (left <= milliseconds::zero() || Halted(Link::Network))
            return IoResult::TimedOut();
        // At most one reply: the bytes of a later one stay in the socket.
        IoResult r = m_link.m_netSocket.Read(g_netRecvBuf, 16, std::min(left, m_timings.step));
        if (r.status != IoResult::Timeout)
            return r;
    }
}

bool CFirmware::Reconnect()
{
    m_link.m_netSocket.Close();
    if (!m_link.m_netSocket.IsReachable()) {
        Fail(Link::Network);
        return false;
    }
    return m_link.m_netSocket.Connect([this] { return Halted(Link::Network); }) == 1;
}

// --- Completion -----------------------------------------------------------------------

void CFirmware::OnFirmwareDone(intptr_t lParam, const std::function<void()>& closeLink,
                               const std::function<void()>& stopLink)
{
    if (lParam != FW_END)
        return;
    stopLink();
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    if (closeLink)
        closeLink();
    ShowPrompt(kUpdateDone.Current(), MB_OK, PROMPT_TIMED);
}

// --- Intel HEX images ---------------------------------------------------------------

namespace {

constexpr int HEX_DATA = 0;
constexpr int HEX_EXTENDED_LINEAR = 4;
constexpr int HEX_RECORD_OVERHEAD = 5;   // count, address (2), type, checksum

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The record's bytes after the colon, or nothing for a malformed line.
std::optional<std::vector<uint8_t>> HexRecordBytes(const std::string& line)
{
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n' || line[end - 1] == ' '))
        --end;
    if (end < 1 + 2 * HEX_RECORD_OVERHEAD || line[0] != ':' || (end - 1) % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t sum = 0;
    for (size_t i = 1; i < end; i += 2) {
        const int hi = HexDigit(line[i]);
        const int lo = HexDigit(line[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
        sum = static_cast<uint8_t>(sum + bytes.back());
    }
    // The checksum makes the record's bytes add up to zero.
    if (bytes.size() != bytes[0] + static_cast<size_t>(HEX_RECORD_OVERHEAD) || sum != 0)
        return std::nullopt;
    return bytes;
}

} // namespace

bool ParseHexLine(int mode, const std::string& line, std::vector<uint8_t>& image)
{
    const std::optional<std::vector<uint8_t>> record = HexRecordBytes(line);
    if (!record)
        return false;
    const std::vector<uint8_t>& r = *record;
    const int count = r[0];
    const uint16_t address = static_cast<uint16_t>(r[1] << 8 | r[2]);
    const uint8_t* data = r.data() + 4;
    HexParseState& state = g_hexParseState;

    switch (r[3]) {
    case HEX_DATA:
        if (mode == 1)
            image.insert(image.end(), r.begin() + 1, r.begin() + 3);
        image.insert(image.end(), data, data + count);
        state.address = (state.address & 0xFFFF0000u) | address;
        if (state.address >> 16 == HEX_VERSION_UPPER && address == HEX_VERSION_ADDRESS) {
            std::fill(std::begin(state.record), std::end(state.record), 0);
            std::copy_n(data, std::min<int>(count, sizeof state.record), state.record);
        }
        break;
    case HEX_EXTENDED_LINEAR:
        if (count != 2)
            return false;
        state.address = static_cast<uint32_t>(data[0] << 8 | data[1]) << 16 | (state.address & 0xFFFFu);
        if (mode == 0)
            image.insert(image.end(), data, data + 2);
        break;
    default:
        break;   // end of file and the other kinds carry nothing for the image
    }
    ++state.recordCount;
    state.byteCount = static_cast<int>(image.size());
    return true;
}

bool CheckUpdateFileVersion()
{
    const HexParseState& state = g_hexParseState;
    if (state.address != HEX_EXPECTED_ADDRESS) {
        ShowPrompt(kHexFileError.Current(), MB_OK, PROMPT_TIMED);
        return false;
    }
    const std::string version(reinterpret_cast<const char*>(state.record),
                              strnlen(reinterpret_cast<const char*>(state.record), sizeof state.record));
    if (version.compare(0, sizeof kHexVersionPrefix - 1, kHexVersionPrefix) != 0) {
        ShowPrompt(kHexVersionError.Current(), MB_OK, PROMPT_TIMED);
        return false;
    }
    const std::string question = std::string(kHexAskBefore.Current()) + version + kHexAskAfter.Current();
    return ShowPrompt(question, MB_YESNO, PromptCaption()) == IDYES;
}
