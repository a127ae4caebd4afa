// How a link to the device comes up and goes down: the start-up connect, the
// connect button and its device menu, the USB and network starts, the
// reactions to the link's failure messages, the version check, the link-state
// display and the reconnection steps of the firmware update.
#include "QMX540View.h"

#include "DataDefine.h"
#include "DisplayDlg.h"
#include "Firmware.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "MsgBox.h"
#include "Prompt.h"
#include "Settings.h"
#include "Show_Link.h"
#include "TwoLanguageText.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TransferProgress.h"
#include "XPButton.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

// Filled by ListFreeUsbDevices with the enumerated HID paths that m_hidDevice reports as free; the
// connect button and device menu index into it, so the menu entry USBn stands for index n-1.
std::vector<std::string> g_freeHidPaths;
// Counts OnLinkRetry attempts on a network link; each USB or network start sets it back to 0, and
// so does the attempt that gives up.
int g_nLinkRetries = 0;

namespace {

// Indexed by CQMX540View::LinkText.
constexpr TwoLanguageText kLinkTexts[] = {
    {"已连接设备", "Connected device"},
    {"未连接设备", "Not connected devices"},
    {"连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!", "Connection failure!"},
    {"连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!", "Connection failure!"},
    {"没有连接可以打开", "No connection can be opened"},
    {"设备异常 请更新固件!", "Please Update the Firmware!"},
    {"固件更新失败", "The firmware update failed"},
    {"固件更新失败!", "The firmware update failed!"},
    {"恢复WIFI出厂设置成功", "Load WIFI factory default success"},
    {"恢复WIFI出厂设置失败", "Load WIFI factory default failure"},
    {"连接Usb", "Connected Usb"},
    {"连接网络", "Connected NetWork"},
};

// The index must lie within kLinkTexts (0 to 11); Text and SetUpdateTip get it from a LinkText
// value, which the static_assert in Text ties to the table.
std::string LinkTextUtf8(int index)
{
    return kLinkTexts[index].Current();
}

// The connect button's on-state pictures and the label's behaviour, by
// language and link state. The off-state pictures stay 0.
struct LinkLook {
    // Picture ids handed to SetBitmaps in this order as the normal, hover and pressed on-state
    // images; in every entry the hover and pressed ids are the same.
    int normal;
    int hover;
    int pressed;
};
// [Chinese][connected]
constexpr LinkLook kLinkLooks[2][2] = {
    {{8753, 8742, 8742}, {8743, 8752, 8752}},
    {{8751, 8740, 8740}, {8741, 8750, 8750}},
};

// --- Version check ---------------------------------------------------------------------

// The version text this program accepts: the device must share its first
// seven characters and its major digit.
constexpr char kProgramVersion[] = "MPQV-CV1.00";
// memcmp compares characters 0 to 6, so the text must hold at least eight bytes.
constexpr int kVersionPrefixLength = 7;
constexpr int kMajorDigitAt = 7;
// For "MPQV-CV1.00" index 7 is '1', so kProgramMajor is 1; it is computed at compile time and
// changes with kProgramVersion.
constexpr int kProgramMajor = kProgramVersion[kMajorDigitAt] - '0';

// Foreign: the first seven characters differ. OtherMajor: they match but the digit at index 7
// differs. Accepted: both match.
enum class VersionVerdict { Accepted, Foreign, OtherMajor };

// The prefix is tested first, so a foreign text never reaches the digit test. Only index 7 counts
// after the prefix: "MPQV-CV1.37" is Accepted, "MPQV-CV2.05" is OtherMajor, "MPQX-CV1.00" is
// Foreign.
VersionVerdict JudgeVersion(const uint8_t* text)
{
    if (std::memcmp(text, kProgramVersion, kVersionPrefixLength) != 0)
        return VersionVerdict::Foreign;
    if (text[kMajorDigitAt] != kProgramVersion[kMajorDigitAt])
        return VersionVerdict::OtherMajor;
    return VersionVerdict::Accepted;
}

// The device's major digit; 0 when it is no digit.
int DeviceMajor(const uint8_t* text)
{
    // '3' gives 3; a blank, as OnDeviceVersion leaves after a rejection, gives 0.
    const uint8_t c = text[kMajorDigitAt];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Which versions go together, told from the side that is older: the head,
// the older side's major digit, the middle, the digit again, the tail.
struct RangeText {
    // The major digit is inserted twice, between head and middle and between middle and tail.
    const char* head;
    const char* middle;
    const char* tail;
};
// [software older][Chinese]
constexpr RangeText kRangeTexts[2][2] = {
    {{" If device version is lower than the software version, only the device at version, MPNB-MV",
      ".01 to MPNB-MV", ".99, can be connected with this software."},
     {"设备版本比PC软件版本号低，只有版本号为“MPNB-MV", ".01到MPNB-MV", ".99”之间的设备才能和该版本的PC软件连接。"}},
    {{" If software version is lower than the device version, only the software at version, PPNB-MV",
      ".01 to PPNB-MV", ".99, can be connected with this device."},
     {"PC软件版本比设备版本号低，只有版本号为“PPNB-MV", ".01到PPNB-MV", ".99”之间的PC软件才能和该版本的设备连接。"}},
};

// The row is picked by comparing majors and the column by g_bChinese. With device major 3 and
// program major 1 the software is older, and the text reads "...PPNB-MV3.01 to PPNB-MV3.99...".
// With device major 0 it is not older, and the program's 1 gives "...MPNB-MV1.01 to
// MPNB-MV1.99...".
QString VersionRangeText(int deviceMajor)
{
    const bool softwareOlder = deviceMajor > kProgramMajor;
    const RangeText& t = kRangeTexts[softwareOlder ? 1 : 0][g_bChinese ? 1 : 0];
    const QString major = QString::number(softwareOlder ? deviceMajor : kProgramMajor);
    return QString::fromUtf8(t.head) + major + QString::fromUtf8(t.middle) + major + QString::fromUtf8(t.tail);
}

void ClearInputReport()
{
    // Zeroes the whole input report buffer, so a new USB link starts from an all-zero report.
    std::memset(g_hidInReport, 0, sizeof g_hidInReport);
}

} // namespace

// --- Texts ---------------------------------------------------------------------------

QString CQMX540View::Text(LinkText which)
{
    // Adding a LinkText without a matching table entry fails to compile here.
    static_assert(std::size(kLinkTexts) == static_cast<size_t>(LinkText::ConnectingNetwork) + 1);
    return QString::fromStdString(LinkTextUtf8(static_cast<int>(which)));
}

void CQMX540View::ShowLinkMessage(LinkText which, int code)
{
    // An empty caption and MB_OK. code goes through unchanged; the callers here pass PROMPT_TIMED
    // or WARNING_TIMED.
    MsgBoxTimeout(this, Text(which), QString(), MB_OK, 0, code);
}

void CQMX540View::SetUpdateTip(LinkText which)
{
    // g_pUpdateStatus is read atomically; with no status sink nothing is shown.
    if (UpdateStatusSink* tip = g_pUpdateStatus.load())
        tip->SetText(LinkTextUtf8(static_cast<int>(which)));
}

void CQMX540View::ShowConnectFailureFor(int linkType)
{
    // 1 is USB and 2 is network. Any other value, serial included, shows nothing.
    if (linkType == 1)
        ShowLinkMessage(LinkText::UsbFailure, PROMPT_TIMED);
    else if (linkType == 2)
        ShowLinkMessage(LinkText::WifiFailure, PROMPT_TIMED);
}

void CQMX540View::ShowLinkState(bool connected)
{
    // Row by language, column by link state.
    const LinkLook& look = kLinkLooks[g_bChinese ? 1 : 0][connected ? 1 : 0];
    m_btnConnect->SetBitmaps(look.normal, look.hover, look.pressed, 0, 0, 0);
    m_stcLinkStatus->SetText(Text(connected ? LinkText::Connected : LinkText::NotConnected));
    // The label blinks while unconnected and stops once connected.
    if (connected)
        m_stcLinkStatus->StopBlink();
    else
        m_stcLinkStatus->StartBlink();
}

// --- Connection starts -------------------------------------------------------------

void CQMX540View::OnViewStartup()
{
    // USB is tried first at start-up; network polling starts either way.
    if (m_hidDevice.ConnectUsb())
        StartUsbLink();
    m_netSocket.StartPolling();
}

void CQMX540View::StartUsbLink()
{
    // The link type is set first. The queue and pending marks are cleared before the device-info
    // request is queued under g_csCommand. StartTransfer comes last, after the request is already
    // queued.
    g_linkType = 1;
    g_nLinkRetries = 0;
    m_ktvCommand.ClearQueue();
    m_pKtvData->SetAllPending(0);
    m_nProgressCount = 0;
    m_bConnected = 1;
    {
        CommandLock lock(g_csCommand);
        RequestDeviceInfo(false);
    }
    ClearInputReport();
    ShowLinkState(true);
    m_deviceLink.StartTransfer();
}

int CQMX540View::ConnectNetwork()
{
    // Declines while any link type is set or a connect thread runs. Setting the type to 2 before
    // the thread starts makes other starts decline meanwhile. The type goes back to 0 if no thread
    // started. A 1 means only that the attempt began; the outcome arrives in OnNetConnectDone.
    if (g_linkType != 0 || m_bConnecting)
        return 0;
    g_linkType = 2;
    if (!StartNetConnect(NetConnectPurpose::Connect, std::chrono::milliseconds::zero())) {
        g_linkType = 0;
        return 0;
    }
    return 1;
}

bool CQMX540View::StartNetConnect(NetConnectPurpose purpose, std::chrono::milliseconds pause)
{
    // Only one connect thread runs at a time. The previous thread is joined first because
    // assigning to a joinable std::thread calls std::terminate.
    if (m_bConnecting)
        return false;
    JoinConnectThread();
    m_bConnecting = true;
    // The subnet test, the ping and the TCP connect can each take a second
    // or more; the window stays live meanwhile.
    m_connectThread = std::thread([this, purpose, pause] {
        // Zero for a first connect; kRetryPause between retries.
        std::this_thread::sleep_for(pause);
        // Short-circuit evaluation: a closing window skips both tests, and Connect runs only when
        // the device is on the local subnet.
        const bool connected = !m_bClosing && m_netSocket.IsDeviceOnLocalSubnet() && m_netSocket.Connect();
        // The result goes back to the window thread as a posted message, carrying the purpose and
        // 1 or 0.
        Post(WM_NET_CONNECT_DONE, static_cast<intptr_t>(purpose), connected ? 1 : 0);
    });
    return true;
}

void CQMX540View::JoinConnectThread()
{
    if (m_connectThread.joinable())
        m_connectThread.join();
}

void CQMX540View::OnNetConnectDone(NetConnectPurpose purpose, bool connected)
{
    // Posting this message is the thread's last step, so the join waits at most for the lambda to
    // return.
    JoinConnectThread();
    m_bConnecting = false;
    if (purpose == NetConnectPurpose::Retry) {
        // A successful retry reopens the network link and restarts the worker. Only the receiver
        // is reset, so queued commands stay, and the retry count is left as it is.
        if (connected) {
            if (g_pDisplayDlg)
                g_pDisplayDlg->HideTransfer();
            g_netLinkOpen = 1;
            m_ktvCommand.ResetReceiver();
            m_deviceLink.StartTransfer();
            return;
        }
        // A failed retry tears the link down, clears the count and shows the WIFI failure.
        StopLink();
        DisconnectNetwork();
        g_nLinkRetries = 0;
        ShowConnectFailureFor(2);
        return;
    }
    if (!connected) {
        ShowLinkMessage(LinkText::WifiFailure, PROMPT_TIMED);
        // Back to 0 so the next ConnectNetwork is not declined.
        g_linkType = 0;
        return;
    }
    FinishNetworkStart();
    // Handled by OnNetConnected, which stops the reachability polling.
    Post(WM_NET_CONNECTED, 0, 0);
}

void CQMX540View::FinishNetworkStart()
{
    // Follows StartUsbLink, with two differences: g_netLinkOpen is set under the same lock as the
    // request, and the worker starts before the display changes. The input report is not cleared
    // here.
    g_nLinkRetries = 0;
    m_ktvCommand.ClearQueue();
    m_pKtvData->SetAllPending(0);
    m_nProgressCount = 0;
    m_bConnected = 1;
    {
        CommandLock lock(g_csCommand);
        g_netLinkOpen = 1;
        RequestDeviceInfo(false);
    }
    m_deviceLink.StartTransfer();
    ShowLinkState(true);
}

// --- Closing --------------------------------------------------------------------------

void CQMX540View::StopLink()
{
    // The stop answers the messages the worker sends while it waits; a
    // failure message among them belongs to the link being stopped.
    m_bStoppingLink = true;
    m_deviceLink.StopTransfer(true);
    // While this flag is set, OnConnectButton, OnCommand, OnLinkLost, OnDeviceAbnormal and
    // OnDeviceVersion ignore what arrives.
    m_bStoppingLink = false;
}

// What every close does. Of the view's device-status area only the progress
// bar exists yet; the status texts and toggle come with the view's layout.
void CQMX540View::CloseCommon()
{
    // m_bConnected is cleared here, not in StopLink. g_linkType goes to 0 last, after the display
    // shows the unconnected state, which lets a new link start.
    m_bConnected = 0;
    g_bTransferActive = 0;
    g_editFlag = 0;
    m_progress->SetPos(0);
    m_pKtvData->SetAllPending(0);
    if (g_pDisplayDlg)
        g_pDisplayDlg->HideTransfer();
    ShowLinkState(false);
    g_linkType = 0;
}

void CQMX540View::CloseUsb()
{
    // The device-status entries a USB link leaves behind (23 has no other user).
    constexpr int kUsbStatusEntries[] = {23, SF_SEND_MASTER, SF_SEND_INPUT};
    // The HID handle closes before the status entries and common state are reset; the device mark
    // is released only after CloseCommon.
    m_hidDevice.CloseHid();
    for (int entry : kUsbStatusEntries)
        g_statusFlags[entry] = 0;
    CloseCommon();
    m_hidDevice.ReleaseDeviceMark();
    ResetUsbTransferState();
}

void CQMX540View::DisconnectNetwork()
{
    m_netSocket.Close();
    CloseCommon();
    ResetNetTransferState();
}

void CQMX540View::CloseSerial()
{
    DisconnectSerial();
    m_ktvCommand.ClearQueue();
    CloseCommon();
}

void CQMX540View::CloseLink()
{
    // With type 0, or any other value, nothing is closed.
    switch (g_linkType) {
    case 1:
        CloseUsb();
        break;
    case 2:
        DisconnectNetwork();
        break;
    case 3:
        CloseSerial();
        break;
    default:
        break;
    }
}

void CQMX540View::CloseDeferred()
{
    // Until the timer fires, m_bClosePending makes the connect button, OnCommand, OnLinkLost,
    // OnDeviceVersion and USB arrival hold off. The lambda runs kCloseDelay ms later with this
    // view as its context object.
    m_bClosePending = true;
    QTimer::singleShot(kCloseDelay, this, [this] {
        m_bClosePending = false;
        CloseLink();
    });
}

// --- Serial link ------------------------------------------------------------------------

bool CQMX540View::ConnectSerial(const std::string& portName)
{
    const bool connected = m_serialPort.ConnectSerial(portName);
    // The port name is kept only on success; ReconnectForUpdate reopens this name.
    if (connected)
        m_strComPort = portName;
    // Follows the port's state after the call rather than only this call's result.
    m_bConnected = m_serialPort.IsConnected() ? 1 : 0;
    return connected;
}

bool CQMX540View::DisconnectSerial()
{
    // On failure m_bConnected is left unchanged.
    if (!m_serialPort.DisconnectSerial())
        return false;
    m_bConnected = 0;
    return true;
}

// --- The connect button -------------------------------------------------------------

void CQMX540View::OnConnectButton()
{
    // A close already on its way or a connect still running decides first.
    if (m_bClosePending || m_bConnecting || m_bStoppingLink)
        return;
    // Cleared on every press that gets past the guard, connect or disconnect.
    g_statusFlags[SF_HANDSHAKE_PENDING] = 0;

    // A press on an open link disconnects: the worker stops now, and the close and m_bConnected =
    // 0 come after kCloseDelay.
    if (m_bConnected) {
        StopLink();
        CloseDeferred();
        return;
    }

    ListFreeUsbDevices();
    const bool reachable = m_netSocket.IsReachable();

    // One free USB device with the device reachable opens the two-item menu. One USB and no
    // network connects at once. Two USB and no network list USB1 and USB2. No USB but reachable
    // starts the network. Neither shows a message.
    if (!g_freeHidPaths.empty() && reachable) {
        ShowDeviceMenu(true);
    } else if (g_freeHidPaths.size() == 1) {
        ConnectFreeUsb(0);
    } else if (!g_freeHidPaths.empty()) {
        ShowDeviceMenu(false);
    } else if (reachable) {
        ConnectNetwork();
    } else {
        ShowLinkMessage(LinkText::NothingToOpen, PROMPT_TIMED);
    }
}

void CQMX540View::ShowDeviceMenu(bool withNetwork)
{
    // Below the button's lower left corner.
    const QPoint at = m_btnConnect->mapToGlobal(QPoint(0, m_btnConnect->height() + 2));
    int command = 0;
    // The prebuilt menu is used only for one USB device plus network; its second action is
    // relabelled WIFI, and each action's data holds its command id.
    if (withNetwork && g_freeHidPaths.size() == 1) {
        m_menuLink->actions().at(1)->setText(QStringLiteral("WIFI"));
        if (QAction* chosen = RunPopupMenu(*m_menuLink, at))
            command = chosen->data().toInt();
    } else {
        QMenu devices(this);
        // Paths beyond the id range get no entry.
        const size_t count = std::min<size_t>(g_freeHidPaths.size(), ID_DEVICE_LAST - ID_DEVICE_FIRST + 1);
        for (size_t i = 0; i < count; ++i)
            devices.addAction(QStringLiteral("USB%1").arg(i + 1))->setData(ID_DEVICE_FIRST + static_cast<int>(i));
        if (withNetwork)
            devices.addAction(QString::fromStdString(GetDeviceIp()))->setData(ID_LINK_NETWORK);
        if (QAction* chosen = RunPopupMenu(devices, at))
            command = chosen->data().toInt();
    }
    // A dismissed menu leaves command at 0; the choice is carried out after the menu has closed.
    if (command)
        OnCommand(command);
}

void CQMX540View::ConnectFreeUsb(size_t index)
{
    // An index the list no longer holds does nothing.
    if (index >= g_freeHidPaths.size())
        return;
    if (m_hidDevice.ConnectUsbPath(g_freeHidPaths[index]))
        StartUsbLink();
    else
        ShowLinkMessage(LinkText::UsbFailure, PROMPT_TIMED);
}

void CQMX540View::OnCommand(int id)
{
    // Menu choices are ignored while connected or while a close, connect or stop is in progress.
    if (m_bConnected || m_bClosePending || m_bConnecting || m_bStoppingLink)
        return;
    if (id == ID_LINK_USB) {
        // The type is set before the connect and set back to 0 if it fails; ConnectUsb takes no
        // path, unlike the numbered USB entries.
        g_linkType = 1;
        if (m_hidDevice.ConnectUsb()) {
            StartUsbLink();
        } else {
            ShowLinkMessage(LinkText::UsbFailure, PROMPT_TIMED);
            g_linkType = 0;
        }
    } else if (id == ID_LINK_NETWORK) {
        ConnectNetwork();
    } else if (id >= ID_DEVICE_FIRST && id <= ID_DEVICE_LAST) {
        ConnectFreeUsb(static_cast<size_t>(id - ID_DEVICE_FIRST));
    }
}

int CQMX540View::ToggleConnection()
{
    // Right after a disconnect press this still returns 1, because the deferred close has not yet
    // cleared m_bConnected.
    OnConnectButton();
    return m_bConnected;
}

void CQMX540View::ReconnectLink()
{
    if (g_linkType == 1) {
        if (!m_hidDevice.ConnectUsb()) {
            ShowConnectFailure();
            return;
        }
        // Unlike StartUsbLink, this USB restart leaves the queue, the pending marks and the
        // link-state display as they are.
        m_nProgressCount = 0;
        m_bConnected = 1;
        {
            CommandLock lock(g_csCommand);
            RequestDeviceInfo(false);
        }
        ClearInputReport();
        m_deviceLink.StartTransfer();
    } else if (g_linkType == 2) {
        // Declines while the type is set, as the network start does.
        ConnectNetwork();
    }
}

// --- Messages of the link -----------------------------------------------------------

void CQMX540View::OnLinkLost()
{
    // Ignored when no link is up or when a stop or close is already under way.
    if (!m_bConnected || m_bStoppingLink || m_bClosePending)
        return;
    StopLink();
    // The messages come before the close; while they are up the link counts
    // as closing, so the connect button waits.
    m_bClosePending = true;
    // During an update the failure goes to both the update tip and a warning box before the
    // general failure; the flag is cleared first.
    if (g_statusFlags[SF_FIRMWARE_MODE]) {
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        SetUpdateTip(LinkText::UpdateFailed);
        ShowLinkMessage(LinkText::UpdateFailed, WARNING_TIMED);
    }
    ShowConnectFailure();
    m_bClosePending = false;
    CloseLink();
    // The queue is cleared only after the link has closed.
    m_ktvCommand.ClearQueue();
}

void CQMX540View::OnDeviceAbnormal()
{
    // The warning is shown even when no link was open.
    if (m_bConnected && !m_bStoppingLink && !m_bClosePending) {
        StopLink();
        CloseLink();
    }
    ShowLinkMessage(LinkText::DeviceAbnormal, WARNING_TIMED);
}

void CQMX540View::OnWifiResetDone(intptr_t result)
{
    // On a USB link the reply only reports the reset; the link itself stays up.
    if (g_linkType == 1) {
        g_bTransferActive = 0;
        if (result == 1) {
            ShowLinkMessage(LinkText::WifiResetOk, PROMPT_TIMED);
            // Only the link-settings dialog shows the address; no window
            // opens it, so the address stays as it is.
            if (g_pAdvSeting)
                ResetDeviceAddress();
        } else {
            ShowLinkMessage(LinkText::WifiResetFailed, PROMPT_TIMED);
        }
    } else if (g_linkType == 2) {
        // The module restarted with its factory address: this link is gone.
        ResetDeviceAddress();
        // With the link up, OnConnectButton acts as a disconnect here: the worker stops now and
        // the close follows after kCloseDelay.
        OnConnectButton();
        m_netSocket.SetReachable(false);
        ShowLinkMessage(LinkText::WifiFailure, PROMPT_TIMED);
    }
}

void CQMX540View::OnDeviceReachable()
{
    ConnectNetwork();
}

void CQMX540View::OnNetConnected()
{
    // Called once a network start has finished, through the message posted in OnNetConnectDone.
    m_netSocket.StopPolling(true);
}

void CQMX540View::OnFwUpdateFailed()
{
    ShowConnectFailure();
    ShowLinkMessage(LinkText::UpdateFailed, WARNING_TIMED);
}

void CQMX540View::OnLinkRetry()
{
    // While a connect thread runs, retry messages are dropped and not counted.
    if (m_bConnecting)
        return;
    ++g_nLinkRetries;
    // The first two messages each start a retry (count 1, then 2); the third reaches 3, gives up
    // and sets the count back to 0.
    if (g_nLinkRetries < 3) {
        m_netSocket.Close();
        StartNetConnect(NetConnectPurpose::Retry, kRetryPause);
        return;
    }
    StopLink();
    DisconnectNetwork();
    g_nLinkRetries = 0;
    ShowConnectFailure();
}

// --- Version check -----------------------------------------------------------------

void CQMX540View::OnDeviceVersion()
{
    // A version that arrives after its link closed (or while it closes)
    // decides nothing: the connect button would open a link instead.
    if (!m_bConnected || m_bStoppingLink || m_bClosePending)
        return;
    uint8_t version[VERSION_TEXT_SIZE];
    {
        CommandLock lock(g_csCommand);
        // The shared version text is copied under the lock and judged outside it.
        std::memcpy(version, g_deviceVersion, VERSION_TEXT_SIZE);
    }
    const VersionVerdict verdict = JudgeVersion(version);
    // Accepted: the extended device information and the current data are requested under the lock,
    // then editing is enabled.
    if (verdict == VersionVerdict::Accepted) {
        {
            CommandLock lock(g_csCommand);
            RequestDeviceInfo(true);
            ReadCurrentData(0, 1);
        }
        g_editFlag = 1;
        return;
    }

    // A device this program does not talk to: the connect button disconnects.
    OnConnectButton();
    m_ktvCommand.ClearQueue();
    // A Foreign text closes the link silently; only OtherMajor explains the matching version
    // range.
    if (verdict == VersionVerdict::OtherMajor)
        AfxMessageBox(VersionRangeText(DeviceMajor(version)), MB_OK,
                      g_bChinese ? WARNING_CAPTION_CN : WARNING_CAPTION_EN);
    CommandLock lock(g_csCommand);
    // Blanks the stored text; JudgeVersion would call it Foreign.
    std::memset(g_deviceVersion, ' ', VERSION_TEXT_SIZE);
}

// --- Firmware update ---------------------------------------------------------------

void CQMX540View::OnFirmwareMenu()
{
    CUpgradeDlg dlg(*this, this);
    // Modal: returns only when the dialog closes.
    dlg.exec();
}

void CQMX540View::StopLinkForUpdate()
{
    // Does nothing when no link is up.
    if (m_bConnected) {
        StopLink();
        CloseLink();
    }
}

std::vector<std::string> CQMX540View::ListFreeUsbDevices()
{
    // Cleared first, so a failed enumeration leaves both the global and the result empty.
    g_freeHidPaths.clear();
    if (!m_hidDevice.EnumHidDevices())
        return {};
    std::vector<std::string> present;
    {
        CommandLock lock(g_csCommand);
        // The paths are copied under the lock; each is tested for being free outside it.
        present = g_hidPaths;
    }
    std::copy_if(present.begin(), present.end(), std::back_inserter(g_freeHidPaths),
                 [this](const std::string& path) { return m_hidDevice.IsDevicePathFree(path) != 0; });
    return g_freeHidPaths;
}

bool CQMX540View::IsNetworkReachable()
{
    return m_netSocket.IsReachable();
}

bool CQMX540View::ChooseFirmwareFile()
{
    // Opens in the last firmware folder and filters for .bin files; a cancelled dialog returns
    // false.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(m_strFirmwareFolder),
                                                      QStringLiteral("(*.bin)"));
    if (path.isEmpty())
        return false;
    if (!AcceptFirmwareFileChoice(path.toStdString(), m_strFirmwareFolder))
        return false;
    // Settings are written only after the choice is accepted.
    SaveDspMcuSettings();
    return true;
}

void CQMX540View::SaveDspMcuSettings()
{
    // Group DspMcu holds the file name, the folder and the language as a word.
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->beginGroup(QStringLiteral("DspMcu"));
    settings->setValue(QStringLiteral("Name"), QString::fromStdString(g_strFirmwareFile));
    settings->setValue(QStringLiteral("Path"), QString::fromStdString(m_strFirmwareFolder));
    settings->setValue(QStringLiteral("Language"), g_bChinese ? QStringLiteral("Chinese") : QStringLiteral("English"));
    settings->endGroup();
}

bool CQMX540View::LoadUpdateFile()
{
    return m_firmware.LoadUpdateFile();
}

void CQMX540View::StartUpdateTransfer()
{
    m_ktvCommand.ClearQueue();
    // The firmware-mode flag is set before the worker starts; a network link also gets
    // g_netLinkOpen.
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    if (g_linkType == 2)
        g_netLinkOpen = 1;
    m_deviceLink.StartTransfer();
}

void CQMX540View::CancelUpdateLink()
{
    // The link closes before the mode flag is cleared and the failure is shown.
    StopLinkForUpdate();
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    ShowLinkMessage(LinkText::UpdateFailedExcl, WARNING_TIMED);
}

int CQMX540View::ConnectUsbForUpdate(const std::string& path)
{
    return m_hidDevice.ConnectUsbPath(path);
}

int CQMX540View::ConnectNetworkForUpdate()
{
    // The same test as the network start without the subnet check, and synchronous on the caller's
    // thread.
    return m_netSocket.IsReachable() && m_netSocket.Connect() ? 1 : 0;
}

int CQMX540View::ReconnectForUpdate(bool keepTrying)
{
    // With keepTrying set, a failure returns 0 and only updates the tip: USB also releases the
    // device mark, and serial does not even try. On the last try a failure clears the mode flag
    // and the queue. USB and network then post a failure message; serial posts nothing. Success
    // falls through to the common tail and returns 1.
    switch (g_linkType) {
    case 1:
        if (m_hidDevice.ConnectUsb())
            break;
        if (keepTrying) {
            SetUpdateTip(LinkText::ConnectingUsb);
            m_hidDevice.ReleaseDeviceMark();
            return 0;
        }
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        m_ktvCommand.ClearQueue();
        Post(WM_UPDATE_LINK_FAILED, 1, 0);
        return 0;
    case 2:
        if (m_netSocket.IsReachable() && m_netSocket.Connect())
            break;
        if (keepTrying) {
            SetUpdateTip(LinkText::ConnectingNetwork);
            return 0;
        }
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        m_ktvCommand.ClearQueue();
        SetUpdateTip(LinkText::UpdateFailed);
        Post(WM_FWUPDATE_FAILED, 0, 0);
        return 0;
    case 3:
        // Only the last try opens the port again.
        if (keepTrying)
            return 0;
        if (m_serialPort.ConnectSerial(m_strComPort))
            break;
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        m_ktvCommand.ClearQueue();
        return 0;
    default:
        return 0;
    }
    // The dialog starts the worker on the window thread (StartUpdateTransfer).
    m_ktvCommand.ClearQueue();
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    return 1;
}

void CQMX540View::DiscardUpdateLink()
{
    // Without a link type it returns before touching the flags.
    switch (g_linkType) {
    case 1:
        m_hidDevice.CloseHid();
        m_hidDevice.ReleaseDeviceMark();
        break;
    case 2:
        m_netSocket.Close();
        g_netLinkOpen = 0;
        break;
    case 3:
        m_serialPort.DisconnectSerial();
        break;
    default:
        return;
    }
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    g_linkType = 0;
}

void CQMX540View::OnUpdateLinkFailed(int linkType)
{
    ShowConnectFailureFor(linkType);
    // The second warning appears only while an update status sink exists.
    if (g_pUpdateStatus.load())
        ShowLinkMessage(LinkText::UpdateFailedExcl, WARNING_TIMED);
}

void CQMX540View::StopLinkOnRemoval()
{
    StopLinkForUpdate();
    // The mode flag is left set here; OnDeviceChange clears it afterwards.
    if (g_statusFlags[SF_FIRMWARE_MODE]) {
        ShowLinkMessage(LinkText::UpdateFailed, WARNING_TIMED);
        SetUpdateTip(LinkText::UpdateFailed);
    }
}

// --- USB device arrival and removal -------------------------------------------------

void CQMX540View::OnHidNotice(HidNotice notice, const std::string& path)
{
    {
        std::lock_guard lock(m_noticeMutex);
        // Guarded by the mutex, so other threads can queue notices; the window drains them in
        // TakeHidNotices.
        m_hidNotices.emplace_back(notice, path);
    }
    Post(WM_HID_NOTICE, 0, 0);
}

void CQMX540View::TakeHidNotices()
{
    // If OnDeviceChange opens a message box whose event loop delivers another WM_HID_NOTICE, the
    // nested call returns here, and the outer loop picks up the new notice.
    if (m_bHandlingDeviceChange)
        return;
    m_bHandlingDeviceChange = true;
    for (;;) {
        std::pair<HidNotice, std::string> notice;
        {
            // The lock is held only while popping, not during OnDeviceChange.
            std::lock_guard lock(m_noticeMutex);
            if (m_hidNotices.empty())
                break;
            notice = std::move(m_hidNotices.front());
            m_hidNotices.pop_front();
        }
        OnDeviceChange(notice.first, notice.second);
    }
    m_bHandlingDeviceChange = false;
}

bool CQMX540View::IsOpenUsbDevice(const std::string& path) const
{
    std::string open;
    {
        // The open path is copied under the lock; the comparison ignores case and needs equal
        // lengths, and an empty open path never matches.
        CommandLock lock(g_csCommand);
        open = g_strHidPath;
    }
    return !open.empty() && std::equal(path.begin(), path.end(), open.begin(), open.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

int CQMX540View::OnDeviceChange(HidNotice notice, const std::string& path)
{
    // The firmware step during which the device leaves to restart in its
    // loader, and the code of a step that expects no device at all.
    constexpr int kStepLoaderRestart = '6';
    constexpr int kStepNoDevice = 0xFF;

    // An arrival connects only when nothing is open, opening, closing or polling for the update.
    if (notice == HidNotice::Arrival) {
        // The update's poll connects by itself; an open or opening link stays.
        if (g_linkType == 0 && !m_bConnected && !g_statusFlags[SF_FW_POLL_RUNNING] && !m_bConnecting &&
            !m_bClosePending && m_hidDevice.ConnectUsbPath(path))
            StartUsbLink();
        return 1;
    }

    // Removal of some other device only refreshes the enumeration.
    if (g_linkType != 1 || !IsOpenUsbDevice(path)) {
        m_hidDevice.EnumHidDevices();
        return 1;
    }
    if (!g_bLinkRunning || !m_bConnected)
        return 1;
    const int step = g_nFwStepCode;
    // In the loader-restart step the link is only marked not running, and the update keeps its
    // link state.
    if (step == kStepLoaderRestart) {
        g_bLinkRunning = 0;
        return 1;
    }
    if (step == kStepNoDevice)
        return 1;

    g_bLinkRunning = 0;
    // Read before StopLinkOnRemoval, which reports an update failure itself; the USB failure box
    // is therefore shown only outside an update.
    const bool updating = g_statusFlags[SF_FIRMWARE_MODE] != 0;
    StopLinkOnRemoval();
    m_hidDevice.ReleaseDeviceMark();
    m_hidDevice.EnumHidDevices();
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    {
        CommandLock lock(g_csCommand);
        // With the open path cleared, IsOpenUsbDevice matches nothing until a new path is opened.
        g_strHidPath.clear();
    }
    // Last, once nothing refers to the removed device: notices that come
    // while the message is up are handled after it.
    if (!updating)
        ShowConnectFailureFor(1);
    return 1;
}
