#include "QMX540View.h"

#include "DataDefine.h"
#include "DeviceNotices.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FirmwareUpdateHost.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkControl.h"
#include "LinkTexts.h"
#include "LockDataDlg.h"
#include "OutputMap.h"
#include "SendSequences.h"
#include "SequenceWindow.h"
#include "Show_Link.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TextFields.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QMenu>
#include <QTimerEvent>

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

// The connect button's on-state pictures by language and link state. The
// off-state pictures stay 0.
struct LinkLook {
    int normal;
    int hover;
    int pressed;
};
// [Chinese][connected]
constexpr LinkLook kLinkLooks[2][2] = {
    {{8753, 8742, 8742}, {8743, 8752, 8752}},
    {{8751, 8740, 8740}, {8741, 8750, 8750}},
};

// What the preset-name button shows for the current data's name.
QString PresetNameCaption(const std::string& name)
{
    if (name.empty() || (name == g_strCustom && g_bChinese))
        return QString::fromUtf8(Tr("自定义", g_strCustom.c_str()));
    return QString::fromStdString(name);
}
} // namespace

CQMX540View::CQMX540View(CKTV_Data* data, QWidget* parent) : CQMX540View(data, parent, HidApiBackend()) {}

CQMX540View::CQMX540View(CKTV_Data* data, QWidget* parent, HidBackend hid)
    : QWidget(parent),
      m_pKtvData(data),
      m_link(std::make_unique<LinkControl>(*this, *data, std::move(hid))),
      m_sequenceWindow(std::make_unique<SequenceWindow>(*this)),
      m_sends(std::make_unique<SendSequences>(m_link->Link().m_ktvCommand, *data, m_link->Link().m_bConnected,
                                              *m_sequenceWindow)),
      m_update(std::make_unique<FirmwareUpdateHost>(*this, *m_link)),
      m_notices(std::make_unique<DeviceNotices>(*this, *m_link))
{
}

CQMX540View::~CQMX540View()
{
    // From here on the link's messages are only answered, not acted on.
    m_bClosing = true;
    m_notices->Unregister();
    m_link->Shutdown();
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
    m_link->Link().m_bConnected = 0;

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

    m_notices->Register();

    // Menu 114.
    m_menuLink = new QMenu(this);
    m_menuLink->addAction(QStringLiteral("USB"))->setData(ID_LINK_USB);
    m_menuLink->addAction(QStringLiteral("WIFI"))->setData(ID_LINK_NETWORK);

    m_pLockDataDlg = new CLockDataDlg(this);
    m_pLockDataDlg->hide();

    m_link->Link().m_hidDevice.EnumHidDevices();
    Post(WM_VIEW_STARTUP, 0, 0);
}

// --- Messages ---------------------------------------------------------------------------

void CQMX540View::Post(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    PostWindowMessage(this, msg, wParam, lParam);
}

intptr_t CQMX540View::Send(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    return SendWindowMessage(this, msg, wParam, lParam);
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
    const auto* message = static_cast<WindowEvent*>(event);
    Dispatch(message->Message(), message->WParam(), message->LParam());
}

void CQMX540View::Dispatch(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    using Handler = void (*)(CQMX540View&, intptr_t wParam, intptr_t lParam);
    struct Entry {
        unsigned message;
        Handler handler;
    };
    static constexpr Entry kMessageMap[] = {
        {WM_VIEW_STARTUP, [](CQMX540View& v, intptr_t, intptr_t) { v.OnViewStartup(); }},
        {WM_LINK_LOST, [](CQMX540View& v, intptr_t, intptr_t) { v.OnLinkLost(); }},
        {WM_DEVICE_ABNORMAL, [](CQMX540View& v, intptr_t, intptr_t) { v.OnDeviceAbnormal(); }},
        {WM_VERSION_RECEIVED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnDeviceVersion(); }},
        {WM_WIFI_RESET_DONE, [](CQMX540View& v, intptr_t, intptr_t l) { v.OnWifiResetDone(l); }},
        {WM_DEVICE_REACHABLE, [](CQMX540View& v, intptr_t, intptr_t) { v.OnDeviceReachable(); }},
        {WM_NET_CONNECTED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnNetConnected(); }},
        {WM_FWUPDATE_FAILED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnFwUpdateFailed(); }},
        {WM_LINK_RETRY, [](CQMX540View& v, intptr_t, intptr_t) { v.OnLinkRetry(); }},
        {WM_PACKET_DONE, [](CQMX540View& v, intptr_t, intptr_t) { v.OnPacketDone(); }},
        {WM_PRESET_RECEIVED, [](CQMX540View& v, intptr_t w, intptr_t) { v.OnPresetReceived(static_cast<int>(w)); }},
        {WM_ALLPRESETS_RECEIVED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnAllPresetsReceived(); }},
        {WM_OUTMAP_RECEIVED, [](CQMX540View& v, intptr_t w, intptr_t) { v.OnOutputMapReceived(static_cast<int>(w)); }},
        {WM_INPUTSTATUS_RECEIVED,
         [](CQMX540View& v, intptr_t, intptr_t l) { v.OnInputStatusReceived(static_cast<int>(l)); }},
        {WM_PRESETNAME_SENT, [](CQMX540View& v, intptr_t, intptr_t) { v.OnPresetNameSent(); }},
        {WM_HID_NOTICE, [](CQMX540View& v, intptr_t, intptr_t) { v.m_notices->TakeHidNotices(); }},
        {WM_NET_CONNECT_DONE, [](CQMX540View& v, intptr_t w, intptr_t l) { v.m_link->OnNetConnectDone(w, l != 0); }},
        {WM_FWUPDATE_DONE, [](CQMX540View& v, intptr_t, intptr_t l) { v.m_update->OnFirmwareDone(l); }},
        {WM_UPDATE_LINK_FAILED,
         [](CQMX540View& v, intptr_t w, intptr_t) { v.m_update->OnUpdateLinkFailed(static_cast<LinkType>(w)); }},
    };
    for (const Entry& entry : kMessageMap)
        if (entry.message == msg) {
            entry.handler(*this, wParam, lParam);
            return;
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
    OutputMapReceipt receipt;
    {
        CommandLock lock(g_csCommand);
        receipt = m_pKtvData->ApplyReceivedOutputMap(half);
        RefreshStrips();
    }
    m_sends->SendPositionFrames(receipt.corrected);
    if (receipt.sourceType)
        SetInputSource(*receipt.sourceType, false);
    SendSystemCommand(SYS_PRESET_NAME, 0);
}

void CQMX540View::RecheckOutputMap(bool keepLock)
{
    bool corrected = false;
    {
        CommandLock lock(g_csCommand);
        corrected = RecheckDevicePositions(keepLock);
    }
    if (corrected)
        m_sends->SendPositionFrames({true, true});
}

void CQMX540View::OnInputStatusReceived(int byteCount)
{
    // A report from a link that is down, or one that would undo the user's
    // change of a moment ago, is not applied.
    if (!IsConnected() || m_bInputChangeBusy)
        return;
    const InputStatusReceipt receipt = m_pKtvData->ApplyInputStatus(byteCount);
    if (receipt.sourceChanged)
        SetInputSource(receipt.sourceType, false);
    else if (receipt.levelsChanged)
        ShowMasterLevel();
}

void CQMX540View::OnPresetNameSent()
{
    ShowPresetName(PresetNameCaption(m_pKtvData->CurrentPresetName()));
    m_pKtvData->RepeatPresetNameAsCurrent();
}

void CQMX540View::SetPresetName(const std::string& text)
{
    m_pKtvData->SetPresetName(text);
}

void CQMX540View::SetInputSource(int type, bool send)
{
    if (!IsSourceType(type))
        return;
    if (send) {
        if (m_pKtvData->StoreInputSource(type))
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

// --- The link's state on the view -----------------------------------------------------

void CQMX540View::ShowLinkState(bool connected)
{
    const LinkLook& look = kLinkLooks[g_bChinese ? 1 : 0][connected ? 1 : 0];
    m_btnConnect->SetBitmaps(look.normal, look.hover, look.pressed, 0, 0, 0);
    m_stcLinkStatus->SetText(LinkTextOf(connected ? LinkText::Connected : LinkText::NotConnected));
    if (connected)
        m_stcLinkStatus->StopBlink();
    else
        m_stcLinkStatus->StartBlink();
}

// Of the view's device-status area only the progress bar exists yet; the
// status texts and toggle come with the view's layout.
void CQMX540View::ShowLinkClosed()
{
    m_progress->SetPos(0);
    if (g_pDisplayDlg)
        g_pDisplayDlg->HideTransfer();
    ShowLinkState(false);
}

// --- Operations of later subsystems ---------------------------------------------------

bool CQMX540View::OnChooseAllPresetsFile()
{
    return false;
}

void CQMX540View::SaveAllPresetsFile() {}

void CQMX540View::RefreshChannelViews()
{
    m_pKtvData->InitLinkGroups();
}

void CQMX540View::RefreshStrips()
{
    BuildSpeakerGroups();
}

void CQMX540View::RefreshOutputBands() {}

void CQMX540View::ShowMasterLevel() {}

void CQMX540View::ShowPresetName(const QString&) {}

// --- Forwards to the helpers ----------------------------------------------------------

CDeviceLink& CQMX540View::DeviceLink() { return m_link->Link(); }
bool CQMX540View::IsConnected() const { return m_link->IsConnected(); }
bool CQMX540View::IsConnecting() const { return m_link->IsConnecting(); }

void CQMX540View::OnViewStartup() { m_link->OnViewStartup(); }
int CQMX540View::ConnectNetwork() { return m_link->ConnectNetwork(); }
void CQMX540View::DisconnectNetwork() { m_link->DisconnectNetwork(); }
void CQMX540View::CloseUsb() { m_link->CloseUsb(); }
void CQMX540View::CloseSerial() { m_link->CloseSerial(); }
void CQMX540View::CloseLink() { m_link->CloseLink(); }
int CQMX540View::ToggleConnection() { return m_link->ToggleConnection(); }
void CQMX540View::ReconnectLink() { m_link->ReconnectLink(); }
void CQMX540View::OnConnectButton() { m_link->OnConnectButton(); }
void CQMX540View::OnCommand(int id) { m_link->OnCommand(id); }
void CQMX540View::OnDeviceVersion() { m_link->OnDeviceVersion(); }
void CQMX540View::OnLinkLost() { m_link->OnLinkLost(); }
void CQMX540View::OnDeviceAbnormal() { m_link->OnDeviceAbnormal(); }
void CQMX540View::OnWifiResetDone(intptr_t result) { m_link->OnWifiResetDone(result); }
void CQMX540View::OnDeviceReachable() { m_link->OnDeviceReachable(); }
void CQMX540View::OnNetConnected() { m_link->OnNetConnected(); }
void CQMX540View::OnFwUpdateFailed() { m_link->OnFwUpdateFailed(); }
void CQMX540View::OnLinkRetry() { m_link->OnLinkRetry(); }
bool CQMX540View::ConnectSerial(const std::string& portName) { return m_link->ConnectSerial(portName); }
bool CQMX540View::DisconnectSerial() { return m_link->DisconnectSerial(); }
void CQMX540View::ShowConnectFailure() { m_link->ShowConnectFailure(); }

void CQMX540View::ShowUsbConnectFailure()
{
    if (!g_statusFlags[SF_FIRMWARE_MODE])
        ShowConnectFailureFor(this, LinkType::Usb);
}

void CQMX540View::OnFirmwareMenu() { m_update->OnFirmwareMenu(); }
void CQMX540View::StopLinkForUpdate() { m_update->StopLinkForUpdate(); }
std::vector<std::string> CQMX540View::ListFreeUsbDevices() { return m_update->ListFreeUsbDevices(); }
bool CQMX540View::IsNetworkReachable() { return m_update->IsNetworkReachable(); }
bool CQMX540View::ChooseFirmwareFile() { return m_update->ChooseFirmwareFile(); }
void CQMX540View::SaveDspMcuSettings() { m_update->SaveDspMcuSettings(); }
bool CQMX540View::LoadUpdateFile() { return m_update->LoadUpdateFile(); }
void CQMX540View::StartUpdateTransfer() { m_update->StartUpdateTransfer(); }
void CQMX540View::CancelUpdateLink() { m_update->CancelUpdateLink(); }
int CQMX540View::ConnectUsbForUpdate(const std::string& path) { return m_update->ConnectUsbForUpdate(path); }
int CQMX540View::ConnectNetworkForUpdate() { return m_update->ConnectNetworkForUpdate(); }
int CQMX540View::ReconnectForUpdate(bool keepTrying) { return m_update->ReconnectForUpdate(keepTrying); }
void CQMX540View::DiscardUpdateLink() { m_update->DiscardUpdateLink(); }

void CQMX540View::OnHidNotice(HidNotice notice, const std::string& path) { m_notices->OnHidNotice(notice, path); }
int CQMX540View::OnDeviceChange(HidNotice notice, const std::string& path)
{
    return m_notices->OnDeviceChange(notice, path);
}
void CQMX540View::StopLinkOnRemoval() { m_notices->StopLinkOnRemoval(); }

void CQMX540View::SendAllPresets() { m_sends->SendAllPresets(); }
void CQMX540View::SendCurrentAsPreset(int preset, bool whole) { m_sends->SendCurrentAsPreset(preset, whole); }
void CQMX540View::ReadAllPresets() { m_sends->ReadAllPresets(); }
void CQMX540View::ReadCurrentData(int preset, int) { m_sends->ReadCurrentData(preset); }
void CQMX540View::RequestDeviceInfo(bool all) { m_sends->RequestDeviceInfo(all); }
void CQMX540View::SendSystemCommand(int subType, int preset) { m_sends->SendSystemCommand(subType, preset); }
void CQMX540View::SendChannelData(int output, int mode) { m_sends->SendChannelData(output, mode); }
void CQMX540View::RecallPreset(int preset) { m_sends->RecallPreset(preset); }
void CQMX540View::MuteMaster(bool restore) { m_sends->MuteMaster(restore); }
void CQMX540View::RequestSystemDataSend(bool on) { m_sends->RequestSystemDataSend(on); }
void CQMX540View::RequestSourceSetSend(bool on) { m_sends->RequestSourceSetSend(on); }
void CQMX540View::SendMusicInputBlock(int input, int) { m_sends->SendMusicInputBlock(input); }
void CQMX540View::SendOutputBlockLocked(int output) { m_sends->SendOutputBlock(output); }
void CQMX540View::SendOutputBlock(int output) { m_sends->SendOutputBlock(output); }
void CQMX540View::SendOutputOnState(int output) { m_sends->SendOutputOnState(output); }
void CQMX540View::CopyOutputAndSend(int from, int to) { m_sends->CopyOutputAndSend(from, to); }
void CQMX540View::CopyOutputAndSendChecked(int from, int to) { m_sends->CopyOutputAndSendChecked(from, to); }
void CQMX540View::SetTransferRange() { m_sends->SetTransferRange(); }
void CQMX540View::ResetMusicInputEq(int input) { m_sends->ResetMusicInputEq(input); }

void CQMX540View::ResetOutputEq()
{
    m_sends->ResetOutputEq();
    RefreshOutputBands();
}

void CQMX540View::OnPacketDone()
{
    g_bTransferActive = 0;
}
