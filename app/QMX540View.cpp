#include "QMX540View.h"

#include "DataDefine.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "GradientProgressCtrl.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "LockDataDlg.h"
#include "OutputMap.h"
#include "Show_Link.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TextFields.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QMenu>
#include <QStandardPaths>
#include <QTimerEvent>

#include <algorithm>
#include <cstring>
#include <iterator>

CQMX540View* g_pView = nullptr;

namespace {
// Template 101, in dialog units of Arial 8.
constexpr int kTemplateFontPoints = 8;
constexpr TemplateRect kConnectRect = {796, 20, 38, 12};
constexpr TemplateRect kProgressRect = {761, 20, 9, 13};
constexpr TemplateRect kLinkStatusRect = {526, 7, 130, 14};
// The size of the view's background pictures.
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 730;
constexpr COLORREF kProgressBack = RGB(128, 128, 128);

// --- The device's system bytes and status reply, as the view reads them ---
constexpr int SYS_INPUT_SOURCE = 0;      // g_sysInput: source type
constexpr int SYS_INPUT_MODE = 1;        //             input mode
constexpr int SYS_INPUT_FIRST_LEVEL = 2; //             levels, bytes 2..7
constexpr int SYS_MASTER_MUTE_ALL = 4;   // g_sysMaster: mute-all flag

// Source types the device knows: 0 digital, 1 high level, 2 Bluetooth,
// 3 AUX, 4 and 5 without an entry in the source list. Input modes pick one
// of the routing tables.
constexpr int SOURCE_TYPE_COUNT = 6;
constexpr int INPUT_MODE_COUNT = ROUTE_INPUT_TYPES;

bool IsSourceType(int type)
{
    return type >= 0 && type < SOURCE_TYPE_COUNT;
}

// What the status reply carries where (one entry per byte).
constexpr int STATUS_SOURCE_TYPE = 0;
constexpr int STATUS_FIRST_LEVEL = 2;
constexpr int STATUS_LEVEL_COUNT = 6;    // entries 2..7 = g_sysInput bytes 2..7
constexpr int STATUS_MASTER_ENABLE = 14;

// The two frames that carry the speaker positions: sub-type 6 those of
// outputs 1..8, sub-type 7 those of outputs 9..12 (and four further bytes).
struct PositionFrame {
    int subType;
    int firstOutput;
    int outputCount;
};
constexpr PositionFrame kPositionFrames[] = {
    {SYS_SPK_TYPE_A, 0, 8},
    {SYS_SPK_TYPE_B, 8, 4},
};
constexpr int FIRST_FRAME_OUTPUTS = kPositionFrames[0].outputCount;

int PositionFrameOf(int output)
{
    return output < kPositionFrames[1].firstOutput ? 0 : 1;
}

// A position the device sent; anything beyond the last position means none.
uint8_t ReceivedPosition(uint8_t byte)
{
    return byte <= MAX_POSITION ? byte : static_cast<uint8_t>(POS_NONE);
}

// What the preset-name button shows for the current data's name.
QString PresetNameCaption(const std::string& name)
{
    if (name.empty() || (name == g_strCustom && g_bChinese))
        return QString::fromUtf8(Tr("自定义", g_strCustom.c_str()));
    return QString::fromStdString(name);
}

// The characters of text that take one byte in the device's encoding.
std::string SingleByteCharacters(const std::string& text)
{
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != 0; });
    return kept;
}
}

CQMX540View::CQMX540View(CKTV_Data* data, QWidget* parent, HidBackend hid)
    : QWidget(parent),
      m_deviceLink(this, std::move(hid)),
      m_ktvCommand(m_deviceLink.m_ktvCommand),
      m_netSocket(m_deviceLink.m_netSocket),
      m_hidDevice(m_deviceLink.m_hidDevice),
      m_serialPort(m_deviceLink.m_ktvCommand, this),
      m_firmware(m_deviceLink, this),
      m_bConnected(m_deviceLink.m_bConnected),
      m_pKtvData(data),
      m_strFirmwareFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString())
{
    m_deviceLink.SetDataSet(m_pKtvData);
    m_deviceLink.SetMessagePump([this] { PumpWhileStopping(); });
    m_serialPort.SetDataSet(m_pKtvData);
    m_serialPort.Port().SetWaitPump([this] { PumpWhileStopping(); });
}

CQMX540View::~CQMX540View()
{
    // From here on the link's messages are only answered, not acted on.
    m_bClosing = true;
    // The notice thread calls into this view; it ends before anything goes.
    m_hidDevice.UnregisterHidNotification();
    JoinConnectThread();
    m_deviceLink.StopTransfer(false);
    m_hidDevice.ReleaseDeviceMark();
    m_netSocket.StopPolling(false);
    m_serialPort.DisconnectSerial();
    // The data set may go before the link members do.
    m_serialPort.SetDataSet(nullptr);
    m_deviceLink.SetDataSet(nullptr);
    {
        CommandLock lock(g_csCommand);
        if (g_pTransferProgress.load() == m_pDisplayDlg)
            g_pTransferProgress = nullptr;
    }
    if (g_pView == this)
        g_pView = nullptr;
}

void CQMX540View::OnInitialUpdate()
{
    g_pView = this;
    m_bConnected = 0;

    const QFont templateFont = DialogFont(kTemplateFontPoints);
    setFixedSize(kViewWidth, kViewHeight);

    m_progress = new CGradientProgressCtrl(this);
    m_progress->setGeometry(DluToPixels(kProgressRect, templateFont));
    m_progress->SetBkColor(kProgressBack);
    SetCtrlId(m_progress, IDC_PROGRESS);
    m_progress->hide();

    m_stcLinkStatus = new CShow_Link(this);
    m_stcLinkStatus->setGeometry(DluToPixels(kLinkStatusRect, templateFont));
    m_stcLinkStatus->setEnabled(false);
    SetCtrlId(m_stcLinkStatus, IDC_LINK_STATUS);

    m_btnConnect = new CXPButton(this);
    m_btnConnect->setGeometry(DluToPixels(kConnectRect, templateFont));
    SetCtrlId(m_btnConnect, IDC_CONNECT);
    // The button only has pictures for its on state.
    m_btnConnect->SetCheck(1);
    connect(m_btnConnect, &QAbstractButton::clicked, this, [this] { OnConnectButton(); });
    ShowLinkState(false);

    // The transfer window, hidden until a transfer shows it.
    g_pDisplayDlg = nullptr;
    m_pDisplayDlg = new CDisplayDlg(this);
    g_pDisplayDlg = m_pDisplayDlg;
    m_pDisplayDlg->HideTransfer();
    {
        CommandLock lock(g_csCommand);
        g_pTransferProgress = m_pDisplayDlg;
    }

    // Without a notice source (no udev) a device plugged in later is found
    // by the connect button.
    m_hidDevice.RegisterHidNotification(
        [this](HidNotice notice, const std::string& path) { OnHidNotice(notice, path); });

    // Menu 114.
    m_menuLink = new QMenu(this);
    m_menuLink->addAction(QStringLiteral("USB"))->setData(ID_LINK_USB);
    m_menuLink->addAction(QStringLiteral("WIFI"))->setData(ID_LINK_NETWORK);

    m_pLockDataDlg = new CLockDataDlg(this);
    m_pLockDataDlg->hide();

    m_hidDevice.EnumHidDevices();
    Post(WM_VIEW_STARTUP, 0, 0);
}

void CQMX540View::Post(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    PostWindowMessage(this, msg, wParam, lParam);
}

intptr_t CQMX540View::Send(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    return SendWindowMessage(this, msg, wParam, lParam);
}

void CQMX540View::PumpWhileStopping()
{
    // Only what the link's threads send (they wait for it); posted messages
    // and input wait until the stop is over, so nothing re-enters the link.
    DeliverSentMessages();
}

void CQMX540View::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType()) {
        QWidget::customEvent(event);
        return;
    }
    // A sent message that is not handled still answers 0 when the event ends.
    if (m_bClosing)
        return;
    auto* message = static_cast<WindowEvent*>(event);
    const intptr_t wParam = message->WParam();
    const intptr_t lParam = message->LParam();
    switch (message->Message()) {
    case WM_VIEW_STARTUP:
        OnViewStartup();
        break;
    case WM_LINK_LOST:
        OnLinkLost();
        break;
    case WM_DEVICE_ABNORMAL:
        OnDeviceAbnormal();
        break;
    case WM_VERSION_RECEIVED:
        OnDeviceVersion();
        break;
    case WM_WIFI_RESET_DONE:
        OnWifiResetDone(lParam);
        break;
    case WM_DEVICE_REACHABLE:
        OnDeviceReachable();
        break;
    case WM_NET_CONNECTED:
        OnNetConnected();
        break;
    case WM_FWUPDATE_FAILED:
        OnFwUpdateFailed();
        break;
    case WM_LINK_RETRY:
        OnLinkRetry();
        break;
    case WM_PACKET_DONE:
        OnPacketDone();
        break;
    case WM_PRESET_RECEIVED:
        OnPresetReceived(static_cast<int>(wParam));
        break;
    case WM_ALLPRESETS_RECEIVED:
        OnAllPresetsReceived();
        break;
    case WM_OUTMAP_RECEIVED:
        OnOutputMapReceived(static_cast<int>(wParam));
        break;
    case WM_INPUTSTATUS_RECEIVED:
        OnInputStatusReceived(static_cast<int>(lParam));
        break;
    case WM_PRESETNAME_SENT:
        OnPresetNameSent();
        break;
    case WM_HID_NOTICE:
        TakeHidNotices();
        break;
    case WM_NET_CONNECT_DONE:
        OnNetConnectDone(static_cast<NetConnectPurpose>(wParam), lParam != 0);
        break;
    case WM_FWUPDATE_DONE:
        m_firmware.OnFirmwareDone(lParam, [this] { CloseLink(); });
        break;
    case WM_UPDATE_LINK_FAILED:
        OnUpdateLinkFailed(static_cast<int>(wParam));
        break;
    default:
        break;
    }
}

QAction* CQMX540View::RunPopupMenu(QMenu& menu, const QPoint& at)
{
    return menu.exec(at);
}

// --- Data the device sent --------------------------------------------------------------

void CQMX540View::OnPresetReceived(int preset)
{
    CommandLock lock(g_csCommand);
    FixTweeterCrossover();
    if (m_pKtvData)
        m_pKtvData->LoadFromImage(g_curPresetImage, preset);
    g_bChangeSent = 0;
    RefreshChannelViews();
    RefreshStrips();
    // From now on every edit is marked pending for the device.
    g_editFlag = 1;
    g_bTransferActive = 0;
    ResetChannelSelection();
}

void CQMX540View::OnAllPresetsReceived()
{
    SaveAllPresetsFile();
    g_bTransferActive = 0;
}

// The worker waits while this runs: it only applies the bytes and queues.
void CQMX540View::OnOutputMapReceived(int half)
{
    // Positions of outputs 9..12 count only once their own frame arrived;
    // until then those outputs keep the positions they had.
    const int received = half == 1 ? MAP_OUTPUTS : FIRST_FRAME_OUTPUTS;
    MapHalves corrected{};
    int sourceType = 0;
    {
        CommandLock lock(g_csCommand);
        g_sysMaster[SYS_MASTER_MUTE_ALL] = 0;

        // The input mode picks the routing table, the source type its row; a
        // pair outside the tables selects nothing. The device's own variant
        // then stands; 255 (none) or any other number past the variants
        // counts as none.
        g_inputRouteTables.Select(g_sysInput[SYS_INPUT_MODE], g_sysInput[SYS_INPUT_SOURCE]);
        const uint8_t variant = g_sysMisc[SYS_MISC_ROUTE_VARIANT];
        g_inputRouteTables.m_nVariant = variant < ROUTE_DEFAULT_VARIANT ? variant : ROUTE_DEFAULT_VARIANT;

        corrected = RebuildOutputMap(received);
        if (m_pKtvData)
            for (int k = 0; k < MAP_OUTPUTS; ++k)
                m_pKtvData->GetOut(k).SetOutputMapPosition(MapPosition(k));
        RecomputeOutputMapStates();
        g_outputMapLocked = 0;
        RefreshStrips();

        sourceType = g_sysInput[SYS_INPUT_SOURCE];
        if (IsSourceType(sourceType))
            g_curInput = sourceType;
        if (g_sysInput[SYS_INPUT_MODE] < INPUT_MODE_COUNT)
            g_inputMode = g_sysInput[SYS_INPUT_MODE];
    }
    SendCorrectedPositions(corrected);
    if (IsSourceType(sourceType))
        SetInputSource(sourceType, false);
    SendSystemCommand(SYS_PRESET_NAME, 0);
}

CQMX540View::MapHalves CQMX540View::RebuildOutputMap(int count)
{
    uint8_t positions[MAP_OUTPUTS];
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        positions[k] = k < count ? ReceivedPosition(g_sysOutputMap[k]) : MapPosition(k);

    ResetOutputMapStates();
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        MapPosition(k) = positions[k];
    RemoveDuplicatePositions();

    MapHalves changed{};
    for (int k = 0; k < MAP_OUTPUTS; ++k) {
        if (k >= count) {
            // Not received this time: such an output keeps its position even
            // when it repeats a received one; its own frame decides.
            MapPosition(k) = positions[k];
            continue;
        }
        if (MapPosition(k) != positions[k])
            changed[PositionFrameOf(k)] = true;
        g_sysOutputMap[k] = MapPosition(k);
    }
    return changed;
}

void CQMX540View::SendCorrectedPositions(const MapHalves& changed)
{
    for (size_t i = 0; i < std::size(kPositionFrames); ++i)
        if (changed[i])
            SendSystemCommand(kPositionFrames[i].subType, 0);
}

void CQMX540View::RecheckOutputMap(bool keepLock)
{
    bool corrected = false;
    {
        CommandLock lock(g_csCommand);
        const MapHalves changed = RebuildOutputMap(MAP_OUTPUTS);
        corrected = changed[0] || changed[1];
        RecomputeOutputMapStates();
        if (!keepLock)
            g_outputMapLocked = 0;
    }
    if (corrected)
        SendCorrectedPositions({true, true});
}

void CQMX540View::OnInputStatusReceived(int byteCount)
{
    // A report from a link that is down, or one that would undo the user's
    // change of a moment ago, is not applied.
    if (!m_bConnected || m_bInputChangeBusy)
        return;
    bool sourceChanged = false;
    bool levelsChanged = false;
    int sourceType = 0;
    {
        CommandLock lock(g_csCommand);
        // Entries beyond the reply's length still hold an older report.
        const int count = std::clamp(byteCount, 0, DEVICE_STATUS_COUNT);
        const int reported = count > STATUS_SOURCE_TYPE ? g_deviceStatus[STATUS_SOURCE_TYPE] : -1;
        if (IsSourceType(reported) && reported != g_sysInput[SYS_INPUT_SOURCE]) {
            g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(reported);
            sourceChanged = true;
        }
        if (count > STATUS_MASTER_ENABLE) {
            const int* levels = g_deviceStatus + STATUS_FIRST_LEVEL;
            uint8_t* ours = g_sysInput + SYS_INPUT_FIRST_LEVEL;
            levelsChanged = !std::equal(levels, levels + STATUS_LEVEL_COUNT, ours) ||
                            g_deviceStatus[STATUS_MASTER_ENABLE] != g_sysMaster[SYS_MASTER_ENABLE];
            if (levelsChanged) {
                std::transform(levels, levels + STATUS_LEVEL_COUNT, ours,
                               [](int level) { return static_cast<uint8_t>(level); });
                g_sysMaster[SYS_MASTER_ENABLE] = static_cast<uint8_t>(g_deviceStatus[STATUS_MASTER_ENABLE]);
            }
        }
        sourceType = g_sysInput[SYS_INPUT_SOURCE];
    }
    if (sourceChanged)
        SetInputSource(sourceType, false);
    else if (levelsChanged)
        ShowMasterLevel();
}

void CQMX540View::OnPresetNameSent()
{
    std::string name;
    {
        CommandLock lock(g_csCommand);
        name = FixedToCString(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
    }
    ShowPresetName(PresetNameCaption(name));
    // The scan sends the name once more, as the name of the current data.
    g_bPresetNamePending = 1;
}

void CQMX540View::SetPresetName(const std::string& text)
{
    std::string name = SingleByteCharacters(text);
    if (name.empty())
        name = g_strCustom;
    // Encoded outside the lock: an over-long name is refused with a message.
    uint8_t field[PRESET_NAME_SIZE];
    if (!CStringToFixed(field, PRESET_NAME_SIZE, name))
        return;
    {
        CommandLock lock(g_csCommand);
        std::memcpy(g_curPresetImage + PRESET_NAME_OFFSET, field, PRESET_NAME_SIZE);
        g_strLastPresetName = name;
    }
    g_bPresetNamePending = 1;
}

void CQMX540View::SetInputSource(int type, bool send)
{
    if (!IsSourceType(type))
        return;
    if (send) {
        bool unmute = false;
        {
            CommandLock lock(g_csCommand);
            g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(type);
            unmute = g_sysMaster[SYS_MASTER_MUTE_ALL] != 0;
            g_sysMaster[SYS_MASTER_MUTE_ALL] = 0;
        }
        if (unmute)
            SendSystemCommand(SYS_SYSTEM_DATA, 0);
        SendSystemCommand(SYS_SOURCE_SET, 0);
    }
    ShowMasterLevel();
}

void CQMX540View::StartInputChangeGuard()
{
    m_bInputChangeBusy = true;
    if (m_nInputGuardTimer)
        killTimer(m_nInputGuardTimer);
    m_nInputGuardTimer = startTimer(kInputChangeGuard);
}

void CQMX540View::OnTimer(int id)
{
    if (id == IDT_INPUT_GUARD) {
        if (m_nInputGuardTimer)
            killTimer(m_nInputGuardTimer);
        m_nInputGuardTimer = 0;
        m_bInputChangeBusy = false;
    }
}

void CQMX540View::timerEvent(QTimerEvent* event)
{
    // Qt numbers its timers itself; ours are told apart by the id it gave.
    if (m_nInputGuardTimer && event->timerId() == m_nInputGuardTimer)
        OnTimer(IDT_INPUT_GUARD);
    else
        QWidget::timerEvent(event);
}

// --- Operations of later subsystems ---------------------------------------------------

bool CQMX540View::OnChooseAllPresetsFile()
{
    return false;
}

void CQMX540View::SaveAllPresetsFile() {}

void CQMX540View::RefreshChannelViews()
{
    if (m_pKtvData)
        m_pKtvData->InitLinkGroups();
}

void CQMX540View::RefreshStrips()
{
    BuildSpeakerGroups();
}

void CQMX540View::RefreshOutputBands() {}

void CQMX540View::ShowMasterLevel() {}

void CQMX540View::ShowPresetName(const QString&) {}
