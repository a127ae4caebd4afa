#include "QMX540View.h"

#include "DataDefine.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LockDataDlg.h"
#include "Show_Link.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QMenu>
#include <QStandardPaths>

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
}

CQMX540View::CQMX540View(CKTV_Data* data, QWidget* parent, HidBackend hid)
    : QWidget(parent),
      m_deviceLink(this, std::move(hid)),
      m_ktvCommand(m_deviceLink.m_ktvCommand),
      m_netSocket(m_deviceLink.m_netSocket),
      m_hidDevice(m_deviceLink.m_hidDevice),
      m_serialPort(m_deviceLink.m_ktvCommand),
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
    if (g_pNotifyView.load() == this)
        g_pNotifyView = nullptr;
    JoinConnectThread();
    m_deviceLink.StopTransfer(false);
    m_hidDevice.ReleaseDeviceMark();
    m_netSocket.StopPolling(false);
    m_serialPort.DisconnectSerial();
    // The data set may go before the link members do.
    m_serialPort.SetDataSet(nullptr);
    m_deviceLink.SetDataSet(nullptr);
    m_ktvCommand.SetOwner(nullptr);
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
    m_ktvCommand.SetOwner(this);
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

    // Menu 114.
    m_menuLink = new QMenu(this);
    m_menuLink->addAction(QStringLiteral("USB"))->setData(ID_LINK_USB);
    m_menuLink->addAction(QStringLiteral("WIFI"))->setData(ID_LINK_NETWORK);

    g_pNotifyView = this;

    m_pLockDataDlg = new CLockDataDlg(this);
    m_pLockDataDlg->hide();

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
