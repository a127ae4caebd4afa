#include "LinkControl.h"

#include "Adv_Seting.h"
#include "DataDefine.h"
#include "DisplayDlg.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkTexts.h"
#include "MsgBox.h"
#include "Prompt.h"
#include "ProgramDlg.h"
#include "LinkHost.h"
#include "SendSequences.h"
#include "Show_Link.h"
#include "Settings.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "UpData_Thread.h"
#include "ViewForm.h"
#include "ViewGlobals.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// --- Version check ---------------------------------------------------------------------

// The version text this program accepts: the device must share its first
// seven characters and its major digit.
constexpr char kProgramVersion[] = "MPQV-CV1.00";
constexpr int kVersionPrefixLength = 7;
constexpr int kMajorDigitAt = 7;
constexpr int kProgramMajor = kProgramVersion[kMajorDigitAt] - '0';

enum class VersionVerdict { Accepted, Foreign, OtherMajor };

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
    const uint8_t c = text[kMajorDigitAt];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Which versions go together, told from the side that is older: the head,
// the older side's major digit, the middle, the digit again, the tail.
struct RangeText {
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

QString VersionRangeText(int deviceMajor)
{
    const bool softwareOlder = deviceMajor > kProgramMajor;
    const RangeText& t = kRangeTexts[softwareOlder ? 1 : 0][g_bChinese ? 1 : 0];
    const QString major = QString::number(softwareOlder ? deviceMajor : kProgramMajor);
    return QString::fromUtf8(t.head) + major + QString::fromUtf8(t.middle) + major + QString::fromUtf8(t.tail);
}

void ClearInputReport()
{
    std::memset(g_hidInReport, 0, sizeof g_hidInReport);
}

} // namespace

LinkControl::LinkControl(QWidget& window, MessageTarget& messages, LinkHost& view, CKTV_Data& data, HidBackend hid)
    : m_window(window),
      m_messages(messages),
      m_view(view),
      m_data(data),
      m_deviceLink(&messages, std::move(hid)),
      m_serialLink(m_deviceLink.m_ktvCommand, &messages)
{
    m_deviceLink.SetDataSet(&m_data);
    m_deviceLink.SetMessagePump(&PumpWhileStopping);
    m_serialLink.SetDataSet(&m_data);
    m_serialLink.Port().SetWaitPump(&PumpWhileStopping);
}

LinkControl::~LinkControl()
{
    Shutdown();
}

void LinkControl::Shutdown()
{
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    // Both give up their ping and connect at once now.
    JoinConnectThread();
    // An update's attempt whose dialog has gone still uses this link.
    CUpData_Thread::WaitUntilNoAttemptRuns();
    m_deviceLink.StopTransfer(false);
    m_deviceLink.m_hidDevice.ReleaseDeviceMark();
    // The link's globals and the device's one connection go to the next view
    // (the start page's commands open one), so an open link is closed here.
    if (m_deviceLink.m_bConnected)
        CloseLink();
    m_deviceLink.m_netSocket.StopPolling(false);
    m_serialLink.DisconnectSerial();
    // The data set may go before the link members do.
    m_serialLink.SetDataSet(nullptr);
    m_deviceLink.SetDataSet(nullptr);
}

void LinkControl::PumpWhileStopping()
{
    // Only what the link's threads send (they wait for it); posted messages
    // and input wait until the stop is over, so nothing re-enters the link.
    DeliverSentMessages();
}

// --- Opening ---------------------------------------------------------------------------

void LinkControl::OnViewStartup()
{
    if (m_deviceLink.m_hidDevice.ConnectUsb())
        StartLink(LinkType::Usb, LinkStart::Fresh);
    m_deviceLink.m_netSocket.StartPolling();
}

void LinkControl::StartLink(LinkType type, LinkStart how)
{
    g_linkType = type;
    if (how == LinkStart::Fresh) {
        g_nLinkRetries = 0;
        m_deviceLink.m_ktvCommand.ClearQueue();
        m_data.SetAllPending(0);
    }
    m_view.Sequences().ResetProgress();
    m_deviceLink.m_bConnected = 1;
    // The serial driver runs from the port's open on and asks nothing.
    if (type == LinkType::Serial)
        return;
    {
        CommandLock lock(g_csCommand);
        if (type == LinkType::Network)
            g_netLinkOpen = 1;
        m_view.Sequences().RequestDeviceInfo(false);
    }
    ClearInputReport();
    // A USB start shows the link up before its worker runs; a network start
    // after.
    const bool showFirst = how == LinkStart::Fresh && type == LinkType::Usb;
    if (showFirst)
        ShowLinkState(true);
    StartTransfer();
    if (how == LinkStart::Fresh && !showFirst)
        ShowLinkState(true);
}

bool LinkControl::IsConnecting() const
{
    return m_bConnecting || CUpData_Thread::IsAttemptRunning();
}

int LinkControl::ConnectNetwork()
{
    if (g_linkType != LinkType::None || IsConnecting())
        return 0;
    g_linkType = LinkType::Network;
    if (!StartNetConnect(NetConnectPurpose::Connect, std::chrono::milliseconds::zero())) {
        g_linkType = LinkType::None;
        return 0;
    }
    return 1;
}

bool LinkControl::StartNetConnect(NetConnectPurpose purpose, std::chrono::milliseconds pause)
{
    if (m_bConnecting)
        return false;
    JoinConnectThread();
    m_bConnecting = true;
    // The subnet test, the ping and the TCP connect can each take a second
    // or more; the window stays live meanwhile.
    m_connectThread = std::thread([this, purpose, pause] {
        std::this_thread::sleep_for(pause);
        CNet_Socket& socket = m_deviceLink.m_netSocket;
        const bool connected = !m_view.IsClosing() && socket.IsDeviceOnLocalSubnet() &&
                               socket.Connect([this] { return IsShuttingDown(); });
        m_messages.Post(ViewForm::WM_NET_CONNECT_DONE, static_cast<intptr_t>(purpose), connected ? 1 : 0);
    });
    return true;
}

void LinkControl::JoinConnectThread()
{
    if (m_connectThread.joinable())
        m_connectThread.join();
}

void LinkControl::OnNetConnectDone(intptr_t purpose, bool connected)
{
    JoinConnectThread();
    m_bConnecting = false;
    if (static_cast<NetConnectPurpose>(purpose) == NetConnectPurpose::Retry) {
        if (connected) {
            if (g_pDisplayDlg)
                g_pDisplayDlg->HideTransfer();
            m_deviceLink.m_ktvCommand.ResetReceiver();
            StartTransfer();
            return;
        }
        // The close leaves no link type, so the failure text finds none to tell.
        StopLink();
        DisconnectNetwork();
        g_nLinkRetries = 0;
        ShowConnectFailure();
        return;
    }
    if (!connected) {
        ShowLinkMessage(&m_window, LinkText::WifiFailure, PROMPT_TIMED);
        g_linkType = LinkType::None;
        return;
    }
    StartLink(LinkType::Network, LinkStart::Fresh);
    m_messages.Post(WM_NET_CONNECTED, 0, 0);
}

bool LinkControl::ConnectSerial(const std::string& portName)
{
    if (!m_serialLink.ConnectSerial(portName)) {
        m_deviceLink.m_bConnected = m_serialLink.IsConnected() ? 1 : 0;
        return false;
    }
    m_strComPort = portName;
    StartLink(LinkType::Serial, LinkStart::KeepQueue);
    return true;
}

void LinkControl::ReconnectLink()
{
    if (g_linkType == LinkType::Usb) {
        if (m_deviceLink.m_hidDevice.ConnectUsb())
            StartLink(LinkType::Usb, LinkStart::KeepQueue);
        else
            ShowConnectFailure();
    } else if (g_linkType == LinkType::Network) {
        // Declines while the type is set, as the network start does.
        ConnectNetwork();
    }
    // The worker runs either way; one without a device reports the link lost.
    StartTransfer();
}

// --- Closing ---------------------------------------------------------------------------

void LinkControl::StopLink()
{
    // The stop answers the messages the worker sends while it waits; a
    // failure message among them belongs to the link being stopped.
    m_bStoppingLink = true;
    m_deviceLink.StopTransfer(true);
    m_bStoppingLink = false;
    if (Adv_Seting* adv = CurrentAdvSeting())
        adv->EnableLinkButton(false);
}

void LinkControl::StartTransfer()
{
    m_deviceLink.StartTransfer();
    if (Adv_Seting* adv = CurrentAdvSeting())
        adv->EnableLinkButton(true);
}

// What every close does.
void LinkControl::CloseCommon()
{
    m_deviceLink.m_bConnected = 0;
    g_bTransferActive = 0;
    g_editFlag = 0;
    m_data.SetAllPending(0);
    ShowLinkClosed();
    g_linkType = LinkType::None;
}

void LinkControl::CloseUsb()
{
    // The device-status entries a USB link leaves behind (23 has no other user).
    constexpr int kUsbStatusEntries[] = {23, SF_SEND_MASTER, SF_SEND_INPUT};
    m_deviceLink.m_hidDevice.CloseHid();
    for (int entry : kUsbStatusEntries)
        g_statusFlags[entry] = 0;
    CloseCommon();
    m_deviceLink.m_hidDevice.ReleaseDeviceMark();
    ResetUsbTransferState();
}

void LinkControl::DisconnectNetwork()
{
    m_deviceLink.m_netSocket.Close();
    m_deviceLink.m_clientSocket.Close();
    CloseCommon();
    ResetNetTransferState();
}

bool LinkControl::DisconnectSerial()
{
    if (!m_serialLink.DisconnectSerial())
        return false;
    m_deviceLink.m_bConnected = 0;
    return true;
}

void LinkControl::CloseSerial()
{
    DisconnectSerial();
    m_deviceLink.m_ktvCommand.ClearQueue();
    CloseCommon();
}

void LinkControl::CloseLink()
{
    switch (g_linkType.load()) {
    case LinkType::Usb:
        CloseUsb();
        break;
    case LinkType::Network:
        DisconnectNetwork();
        break;
    case LinkType::Serial:
        CloseSerial();
        break;
    case LinkType::None:
        break;
    }
}

void LinkControl::CloseDeferred()
{
    m_bClosePending = true;
    QTimer::singleShot(kCloseDelay, &m_window, [this] {
        m_bClosePending = false;
        CloseLink();
    });
}

// --- The connect button -------------------------------------------------------------

void LinkControl::OnConnectButton()
{
    // A close already on its way or a connect still running decides first.
    if (m_bClosePending || IsConnecting() || m_bStoppingLink)
        return;
    g_statusFlags[SF_HANDSHAKE_PENDING] = 0;

    if (IsConnected()) {
        StopLink();
        CloseDeferred();
        return;
    }

    ListFreeUsbDevices();
    const bool reachable = m_deviceLink.m_netSocket.IsReachable();

    if (!g_freeHidPaths.empty() && reachable) {
        ShowDeviceMenu(true);
    } else if (g_freeHidPaths.size() == 1) {
        ConnectFreeUsb(0);
    } else if (!g_freeHidPaths.empty()) {
        ShowDeviceMenu(false);
    } else if (reachable) {
        ConnectNetwork();
    } else {
        ShowLinkMessage(&m_window, LinkText::NothingToOpen, PROMPT_TIMED);
    }
}

void LinkControl::ShowDeviceMenu(bool withNetwork)
{
    // Below the button's lower left corner.
    CXPButton* button = m_view.ConnectButton();
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 2));
    int command = 0;
    if (withNetwork && g_freeHidPaths.size() == 1) {
        QMenu& menu = m_view.LinkMenu();
        menu.actions().at(1)->setText(QStringLiteral("WIFI"));
        if (QAction* chosen = m_view.RunPopupMenu(menu, at))
            command = chosen->data().toInt();
    } else {
        QMenu devices(&m_window);
        const size_t count = std::min<size_t>(g_freeHidPaths.size(),
                                              ViewForm::ID_DEVICE_LAST - ViewForm::ID_DEVICE_FIRST + 1);
        for (size_t i = 0; i < count; ++i)
            devices.addAction(QStringLiteral("USB%1").arg(i + 1))
                ->setData(ViewForm::ID_DEVICE_FIRST + static_cast<int>(i));
        if (withNetwork)
            devices.addAction(QString::fromStdString(GetDeviceIp()))->setData(ViewForm::ID_LINK_NETWORK);
        if (QAction* chosen = m_view.RunPopupMenu(devices, at))
            command = chosen->data().toInt();
    }
    if (command)
        OnCommand(command);
}

void LinkControl::ConnectFreeUsb(size_t index)
{
    if (index >= g_freeHidPaths.size())
        return;
    if (m_deviceLink.m_hidDevice.ConnectUsbPath(g_freeHidPaths[index]))
        StartLink(LinkType::Usb, LinkStart::Fresh);
    else
        ShowLinkMessage(&m_window, LinkText::UsbFailure, PROMPT_TIMED);
}

void LinkControl::OnCommand(int id)
{
    if (IsConnected() || m_bClosePending || IsConnecting() || m_bStoppingLink)
        return;
    if (id == ViewForm::ID_LINK_USB) {
        g_linkType = LinkType::Usb;
        if (m_deviceLink.m_hidDevice.ConnectUsb()) {
            StartLink(LinkType::Usb, LinkStart::Fresh);
        } else {
            ShowLinkMessage(&m_window, LinkText::UsbFailure, PROMPT_TIMED);
            g_linkType = LinkType::None;
        }
    } else if (id == ViewForm::ID_LINK_NETWORK) {
        ConnectNetwork();
    } else if (id >= ViewForm::ID_DEVICE_FIRST && id <= ViewForm::ID_DEVICE_LAST) {
        ConnectFreeUsb(static_cast<size_t>(id - ViewForm::ID_DEVICE_FIRST));
    }
}

int LinkControl::ToggleConnection()
{
    OnConnectButton();
    return m_deviceLink.m_bConnected;
}

std::vector<std::string> LinkControl::ListFreeUsbDevices()
{
    g_freeHidPaths.clear();
    CHidDevice& hid = m_deviceLink.m_hidDevice;
    if (!hid.EnumHidDevices())
        return {};
    std::vector<std::string> present;
    {
        CommandLock lock(g_csCommand);
        present = g_hidPaths;
    }
    std::copy_if(present.begin(), present.end(), std::back_inserter(g_freeHidPaths),
                 [&hid](const std::string& path) { return hid.IsDevicePathFree(path) != 0; });
    return g_freeHidPaths;
}

// --- Messages of the link -----------------------------------------------------------

void LinkControl::ShowConnectFailure()
{
    ShowConnectFailureFor(&m_window, g_linkType);
}

bool LinkControl::RequireConnection()
{
    if (IsConnected())
        return true;
    ShowLinkMessage(&m_window, LinkText::NothingToOpen, PROMPT_TIMED);
    return false;
}

void LinkControl::OnLinkLost()
{
    if (!IsConnected() || m_bStoppingLink || m_bClosePending)
        return;
    StopLink();
    // The messages come before the close; while they are up the link counts
    // as closing, so the connect button waits.
    m_bClosePending = true;
    EndUpdateAsFailed();
    ShowConnectFailure();
    m_bClosePending = false;
    CloseLink();
    m_deviceLink.m_ktvCommand.ClearQueue();
}

// An update under way is over: its dialog says it failed. Whether one was.
bool LinkControl::EndUpdateAsFailed()
{
    if (!g_statusFlags[SF_FIRMWARE_MODE])
        return false;
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    ShowLinkMessage(&m_window, LinkText::UpdateFailed, WARNING_TIMED);
    SetUpdateTip(LinkText::UpdateFailed);
    return true;
}

void LinkControl::OnDeviceAbnormal()
{
    if (IsConnected() && !m_bStoppingLink && !m_bClosePending) {
        StopLink();
        CloseLink();
    }
    // An update the device answered with empty data is over, as after a
    // lost link, and its failure is the one thing told: the abnormal text
    // would ask for the update that has just failed.
    if (!EndUpdateAsFailed())
        ShowLinkMessage(&m_window, LinkText::DeviceAbnormal, WARNING_TIMED);
}

void LinkControl::OnWifiResetDone(intptr_t result)
{
    if (g_linkType == LinkType::Usb) {
        g_bTransferActive = 0;
        if (result == 1) {
            ShowLinkMessage(&m_window, LinkText::WifiResetOk, PROMPT_TIMED);
            // Only the link-settings dialog shows the address; no window
            // opens it, so the address stays as it is.
            if (Adv_Seting* adv = CurrentAdvSeting()) {
                ResetDeviceAddress();
                adv->ShowAddress();
            }
        } else {
            ShowLinkMessage(&m_window, LinkText::WifiResetFailed, PROMPT_TIMED);
        }
    } else if (g_linkType == LinkType::Network) {
        // The module restarted with its factory address: this link is gone.
        ResetDeviceAddress();
        OnConnectButton();
        m_deviceLink.m_netSocket.SetReachable(false);
        if (Adv_Seting* adv = CurrentAdvSeting())
            adv->ShowAddress();
        ShowLinkMessage(&m_window, LinkText::WifiFailure, PROMPT_TIMED);
    }
}

void LinkControl::OnDeviceReachable()
{
    ConnectNetwork();
}

void LinkControl::OnNetConnected()
{
    m_deviceLink.m_netSocket.StopPolling(true);
}

void LinkControl::OnFwUpdateFailed()
{
    ShowConnectFailure();
    ShowLinkMessage(&m_window, LinkText::UpdateFailed, WARNING_TIMED);
}

void LinkControl::OnLinkRetry()
{
    if (m_bConnecting)
        return;
    ++g_nLinkRetries;
    if (g_nLinkRetries < 3) {
        m_deviceLink.m_netSocket.Close();
        StartNetConnect(NetConnectPurpose::Retry, kRetryPause);
        return;
    }
    StopLink();
    DisconnectNetwork();
    g_nLinkRetries = 0;
    ShowConnectFailure();
}

void LinkControl::OnUsbReopen()
{
    if (m_deviceLink.m_hidDevice.ReopenUsb())
        StartTransfer();
}

void LinkControl::OnRxBytes(intptr_t count)
{
    if (count > 0)
        m_deviceLink.m_ktvCommand.OnNetworkData(static_cast<int>(std::min<intptr_t>(count, NET_RECV_BUFFER_SIZE)));
}

void LinkControl::OnDeviceVersion()
{
    // A version that arrives after its link closed (or while it closes)
    // decides nothing: the connect button would open a link instead.
    if (!IsConnected() || m_bStoppingLink || m_bClosePending)
        return;
    uint8_t version[VERSION_TEXT_SIZE];
    {
        CommandLock lock(g_csCommand);
        std::memcpy(version, g_deviceVersion, VERSION_TEXT_SIZE);
    }
    const VersionVerdict verdict = JudgeVersion(version);
    if (verdict == VersionVerdict::Accepted) {
        {
            CommandLock lock(g_csCommand);
            m_view.Sequences().RequestDeviceInfo(true);
            m_view.Sequences().ReadCurrentData(0);
        }
        g_editFlag = 1;
        return;
    }

    // A device this program does not talk to: the connect button disconnects.
    OnConnectButton();
    m_deviceLink.m_ktvCommand.ClearQueue();
    if (verdict == VersionVerdict::OtherMajor)
        AfxMessageBox(VersionRangeText(DeviceMajor(version)), MB_OK,
                      g_bChinese ? WARNING_CAPTION_CN : WARNING_CAPTION_EN);
    CommandLock lock(g_csCommand);
    std::memset(g_deviceVersion, ' ', VERSION_TEXT_SIZE);
}

// --- The link's state on the view ---------------------------------------------------

void LinkControl::ShowLinkState(bool connected)
{
    const viewform::LinkLook& look = viewform::kLinkLooks[g_bChinese ? 1 : 0][connected ? 1 : 0];
    m_view.ConnectButton()->SetBitmaps(look.normal, look.hover, look.pressed, 0, 0, 0);
    auto* status = viewform::FormControl<CShow_Link>(m_window, ViewForm::IDC_LINK_STATUS);
    status->SetText(LinkTextOf(connected ? LinkText::Connected : LinkText::NotConnected));
    if (connected)
        status->StopBlink();
    else
        status->StartBlink();
    // An open machine-preset dialog offers its action only while connected.
    if (auto* presets = dynamic_cast<CProgramDlg*>(g_pProgramDlg))
        presets->FollowLink();
}

// Of the view's device-status area only the progress bar exists yet; the
// status texts and toggle come with the view's layout.
void LinkControl::ShowLinkClosed()
{
    viewform::FormControl<CGradientProgressCtrl>(m_window, ViewForm::IDC_PROGRESS)->SetPos(0);
    if (g_pDisplayDlg)
        g_pDisplayDlg->HideTransfer();
    ShowLinkState(false);
}

void LinkControl::ShowUsbConnectFailure()
{
    if (!g_statusFlags[SF_FIRMWARE_MODE])
        ShowConnectFailureFor(&m_window, LinkType::Usb);
}
