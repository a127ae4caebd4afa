#include "UpgradeDlg.h"

#include "ButtonRadio.h"
#include "ConnectDlg.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "Firmware.h"
#include "GradientProgressCtrl.h"
#include "ProgressPercentText.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Net_Socket.h"
#include "Prompt.h"
#include "SharedTexts.h"
#include "Sync.h"
#include "SxGroupBox.h"
#include "TransparentStatic.h"
#include "UpData_Thread.h"
#include "WindowEvent.h"
#include "WindowSize.h"

#include <QKeyEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>

namespace {

// Template 270, in dialog units of Arial 9. Only its upper part shows: the
// dialog shrinks itself to kShownSize, its frame included, leaving the link
// choice and the file group below out of sight.
constexpr int kTemplateFontPoints = 9;
constexpr int kDialogWidth = 223;
constexpr int kDialogHeight = 158;
constexpr QSize kShownSize = {397, 160};
constexpr TemplateRect kEditFileRect = {9, 7, 158, 12};
constexpr TemplateRect kBrowseRect = {172, 5, 42, 14};
constexpr TemplateRect kTipRect = {17, 24, 190, 10};
constexpr TemplateRect kProgressRect = {9, 35, 204, 10};
constexpr TemplateRect kUpdateRect = {37, 51, 50, 14};
constexpr TemplateRect kCancelRect = {132, 51, 50, 14};

constexpr COLORREF kTipColour = RGB(255, 0, 0);

using Text = TwoLanguageText;
constexpr Text kCaption = {"设备固件更新", "Device Firmware Update"};
constexpr Text kLinkGroup = {"通信接口", "Communication interface"};
constexpr Text kFileGroup = {"Hex文件", "Update File"};
constexpr Text kFileLabel = {"Hex文件", "Hex File"};
constexpr Text kBrowse = {"浏览文件", "Browse file"};
constexpr Text kUpdate = {"更新", "Update"};
constexpr Text kQuit = {"退出", "Quit"};
constexpr Text kNothingToOpen = {"没有连接可以打开", "No connection can be opened"};
// The poll's end tip: the failure the link's own messages tell.
constexpr Text kUpdateFailedTip = {g_strUpdateFailedCn, g_strUpdateFailedEn};
constexpr Text kCancelQuestion = {"更新未完成，强行退出会损坏设备，是否退出?",
                                  "Update is not completed, will be forced to exit the damaged equipment, "
                                  "whether to exit?"};

} // namespace

CUpgradeDlg::CUpgradeDlg(UpgradeHost& host, QWidget* parent, std::chrono::milliseconds pollPeriod)
    : QDialog(parent), m_host(host), m_pollPeriod(pollPeriod), m_self(std::make_unique<QtMessageTarget>(this))
{
    BuildControls();
    OnInitDialog();
}

CUpgradeDlg::~CUpgradeDlg()
{
    ReleaseUpdateDisplay();
    m_pThread.reset();
}

void CUpgradeDlg::BuildControls()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("软件升级"));
    // Sized from the template first; the shown size is fixed once the controls stand.
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight,
                                          DialogTemplate::Size::Initial, DialogTemplate::Back::DialogBrush});

    m_editFile = new QLineEdit(this);
    m_editFile->setGeometry(DluToPixels(kEditFileRect, font));
    SetCtrlId(m_editFile, IDC_EDIT_FILE);

    m_btnBrowse = new QPushButton(QStringLiteral("Browse file"), this);
    m_btnBrowse->setGeometry(DluToPixels(kBrowseRect, font));
    m_btnBrowse->setAutoDefault(false);
    SetCtrlId(m_btnBrowse, IDC_BROWSE);
    connect(m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    m_staticTip = new CTransparentStatic(this);
    m_staticTip->setGeometry(DluToPixels(kTipRect, font));
    SetCtrlId(m_staticTip, IDC_STATIC_TIP);

    m_progress = new CGradientProgressCtrl(this);
    m_progress->setGeometry(DluToPixels(kProgressRect, font));
    SetCtrlId(m_progress, IDC_PROGRESS);

    m_btnUpdate = new QPushButton(QStringLiteral("Update"), this);
    m_btnUpdate->setGeometry(DluToPixels(kUpdateRect, font));
    m_btnUpdate->setAutoDefault(false);
    SetCtrlId(m_btnUpdate, IDC_UPDATE);
    connect(m_btnUpdate, &QPushButton::clicked, this, [this] { OnUpdate(); });

    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setGeometry(DluToPixels(kCancelRect, font));
    m_btnCancel->setAutoDefault(false);
    SetCtrlId(m_btnCancel, IDC_CANCEL);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // The template's lower part: out of sight once the dialog has shrunk.
    m_groupFile = new CSxGroupBox(this);
    m_groupLink = new CSxGroupBox(this);
    m_staticTool = new CTransparentStatic(this);
    m_staticFile = new CTransparentStatic(this);
    m_radioUsb = new CButtonRadio(this);
    m_radioWifi = new CButtonRadio(this);
    m_radioCom = new CButtonRadio(this);
    m_comboPort = new QComboBox(this);
    m_radioUsb->setText(QStringLiteral("USB"));
    m_radioWifi->setText(QStringLiteral("WIFI"));
    m_radioCom->setText(QStringLiteral("COM"));
    const std::pair<QWidget*, int> hidden[] = {
        {m_groupFile, IDC_GROUP_FILE}, {m_groupLink, IDC_GROUP_LINK}, {m_staticTool, IDC_STATIC_TOOL},
        {m_staticFile, IDC_STATIC_FILE}, {m_radioUsb, IDC_RADIO_USB},   {m_radioWifi, IDC_RADIO_WIFI},
        {m_radioCom, IDC_RADIO_COM},     {m_comboPort, IDC_COMBO_PORT},
    };
    for (const auto& [control, id] : hidden) {
        SetCtrlId(control, id);
        control->hide();
    }
}

void CUpgradeDlg::OnInitDialog()
{
    FillComPortList(*m_comboPort, m_strComPort);
    ApplyLanguage();

    // The attempts may outlive the dialog: they reach the host, never the dialog.
    UpgradeHost& host = m_host;
    m_pThread = std::make_unique<CUpData_Thread>(
        m_self.get(), [&host](bool keepTrying) { return host.ReconnectForUpdate(keepTrying); },
        [&host] { host.DiscardUpdateLink(); });
    g_statusFlags[SF_FW_POLL_RUNNING] = 0;
    m_editFile->setText(QString::fromStdString(g_strFirmwareFile));

    m_staticTip->SetTextColor(kTipColour);
    SetText(std::string());
    {
        CommandLock lock(g_csCommand);
        g_pUpdateProgress = this;
        g_pUpdateStatus = this;
    }
    SetShowPercent(true);
    SetWindowSize(this, kShownSize, WindowSizing::Fixed);

    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("USB"))->setData(ID_MENU_USB);
    m_menu->addAction(QStringLiteral("Network"))->setData(ID_MENU_NETWORK);
}

void CUpgradeDlg::SetShowPercent(bool show)
{
    if (show && !m_percentText)
        m_percentText = new ProgressPercentText(m_progress);
    if (m_percentText)
        m_percentText->setVisible(show);
}

void CUpgradeDlg::ApplyLanguage()
{
    m_groupLink->SetText(Shown(kLinkGroup), false);
    m_staticTool->SetText(Shown(kLinkGroup));
    m_groupFile->SetText(Shown(kFileGroup), false);
    m_staticFile->SetText(Shown(kFileLabel));
    m_btnBrowse->setText(Shown(kBrowse));
    m_btnUpdate->setText(Shown(kUpdate));
    m_btnCancel->setText(Shown(kQuit));
    setWindowTitle(Shown(kCaption));
}

// --- The update display -----------------------------------------------------------------

int CUpgradeDlg::GetPos()
{
    return m_progress->GetCurrentPos();
}

int CUpgradeDlg::GetUpper()
{
    return m_progress->GetRangeUpper();
}

void CUpgradeDlg::SetPos(int pos)
{
    m_progress->SetPos(pos);
}

// The parser sets the tip for every reply of the data: only a change is
// handed to the window, which shows the text last set when it gets there.
void CUpgradeDlg::SetText(const std::string& utf8)
{
    {
        std::lock_guard lock(m_tipMutex);
        if (utf8 == m_strTip)
            return;
        m_strTip = utf8;
    }
    if (QThread::currentThread() == thread()) {
        ShowTip();
        return;
    }
    // The worker holds g_csCommand here: hand the text over, never wait.
    QMetaObject::invokeMethod(m_staticTip, [this] { ShowTip(); }, Qt::QueuedConnection);
}

void CUpgradeDlg::ShowTip()
{
    std::string text;
    {
        std::lock_guard lock(m_tipMutex);
        text = m_strTip;
    }
    m_staticTip->SetText(QString::fromStdString(text));
}

// Once cleared under the lock no call from the worker can still be running.
void CUpgradeDlg::ReleaseUpdateDisplay()
{
    CommandLock lock(g_csCommand);
    UpdateProgressSink* bar = this;
    g_pUpdateProgress.compare_exchange_strong(bar, nullptr);
    UpdateStatusSink* tip = this;
    g_pUpdateStatus.compare_exchange_strong(tip, nullptr);
}

// --- Commands ------------------------------------------------------------------------

void CUpgradeDlg::OnBrowse()
{
    m_host.ChooseFirmwareFile();
    m_editFile->setText(QString::fromStdString(g_strFirmwareFile));
}

void CUpgradeDlg::OnUpdate()
{
    g_statusFlags[SF_HANDSHAKE_PENDING] = 0;
    if (g_statusFlags[SF_FIRMWARE_MODE] || g_statusFlags[SF_FW_POLL_RUNNING])
        return;
    // The attempt of an earlier dialog's poll still holds the link.
    if (CUpData_Thread::IsAttemptRunning())
        return;
    // A file that will not load is refused with the link left as it was.
    if (!LoadChosenFile())
        return;   // the loader has told the user
    m_host.StopLinkForUpdate();
    m_usbPaths = m_host.ListUsbDevices();
    const bool reachable = m_host.IsNetworkReachable();

    if (!m_usbPaths.empty() && reachable) {
        ShowLinkMenu(true);
    } else if (reachable) {
        UpdateViaNetwork();
    } else if (m_usbPaths.empty()) {
        ShowPrompt(kNothingToOpen.Current(), MB_OK, PROMPT_TIMED);
    } else if (m_usbPaths.size() == 1) {
        UpdateViaUsb(m_usbPaths.front());
    } else {
        ShowLinkMenu(false);
    }
}

// One device: "USB" and the network entry; several: "USB1" .. "USBk", with
// the network entry last when the device is reachable. The network entry
// reads the device's address.
void CUpgradeDlg::ShowLinkMenu(bool withNetwork)
{
    const QPoint at = m_btnUpdate->mapToGlobal(QPoint(0, m_btnUpdate->height() + 2));
    int command = 0;
    if (m_usbPaths.size() == 1 && withNetwork) {
        m_menu->actions().at(1)->setText(QString::fromStdString(GetDeviceIp()));
        command = TrackPopupMenu(*m_menu, at);
    } else {
        QMenu menu(this);
        auto add = [&menu](const QString& text, int id) { menu.addAction(text)->setData(id); };
        for (size_t i = 0; i < m_usbPaths.size(); ++i)
            add(QStringLiteral("USB%1").arg(i + 1), ID_USB_DEVICE_FIRST + static_cast<int>(i));
        if (withNetwork)
            add(QString::fromStdString(GetDeviceIp()), ID_MENU_NETWORK);
        command = TrackPopupMenu(menu, at);
    }
    if (command == ID_MENU_USB)
        OnMenuUsb();
    else if (command == ID_MENU_NETWORK)
        OnMenuNetwork();
    else if (command >= ID_USB_DEVICE_FIRST)
        OnUsbDeviceMenu(command);
}

int CUpgradeDlg::TrackPopupMenu(QMenu& menu, const QPoint& at)
{
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

void CUpgradeDlg::OnMenuUsb()
{
    if (!m_usbPaths.empty())
        UpdateViaUsb(m_usbPaths.front());
}

void CUpgradeDlg::OnMenuNetwork()
{
    UpdateViaNetwork();
}

void CUpgradeDlg::OnUsbDeviceMenu(int command)
{
    const size_t index = static_cast<size_t>(command - ID_USB_DEVICE_FIRST);
    if (command >= ID_USB_DEVICE_FIRST && index < m_usbPaths.size())
        UpdateViaUsb(m_usbPaths[index]);
}

bool CUpgradeDlg::LoadChosenFile()
{
    g_strFirmwareFile = m_editFile->text().toStdString();
    return m_host.LoadUpdateFile(0);
}

// The file was loaded by Update, before the choice of link.
void CUpgradeDlg::PrepareUpdate(LinkType linkType)
{
    g_bLinkPaused = 0;
    g_statusFlags[SF_FW_POLL_RUNNING] = 0;
    m_host.StopLinkForUpdate();
    g_linkType = linkType;
    // From here until the poll's result the Update button does nothing, and
    // the view's arrival handling leaves the device to the poll.
    g_statusFlags[SF_FW_POLL_RUNNING] = 1;
}

void CUpgradeDlg::UpdateViaUsb(const std::string& path)
{
    PrepareUpdate(LinkType::Usb);
    UpgradeHost& host = m_host;
    m_pThread->StartPolling(m_pollPeriod, [&host, path] { return host.ConnectUsbForUpdate(path); });
}

void CUpgradeDlg::UpdateViaNetwork()
{
    PrepareUpdate(LinkType::Network);
    UpgradeHost& host = m_host;
    m_pThread->StartPolling(m_pollPeriod, [&host] { return host.ConnectNetworkForUpdate(); });
}

void CUpgradeDlg::OnPollResult(intptr_t result)
{
    g_statusFlags[SF_FW_POLL_RUNNING] = 0;
    if (!result) {
        // No link came of it; a link type left set would refuse every connect.
        g_linkType = LinkType::None;
        SetText(kUpdateFailedTip.Current());
        return;
    }
    m_pThread->StopPolling();
    m_bOpened = 1;
    m_progress->SetRange(0, g_fwTotalSteps);
    m_progress->SetPos(0);
    m_host.StartUpdateTransfer();
}

void CUpgradeDlg::OnCancel()
{
    if (g_statusFlags[SF_FIRMWARE_MODE]) {
        const int answer =
            ShowPrompt(kCancelQuestion.Current(), MB_YESNO, WARNING_CAPTION_CN);
        if (answer != IDYES)
            return;
        // The update went on while the question was open: one that ended
        // meanwhile has told its own end, and is not aborted after it.
        if (g_statusFlags[SF_FIRMWARE_MODE]) {
            // Paused, the worker's waits end and the parser leaves the display alone.
            g_bLinkPaused = 1;
            m_host.CancelUpdateLink();
            g_bLinkPaused = 0;
        }
    } else {
        m_pThread->StopPolling();
        // The update is given up before its device opened: what its attempts
        // left goes, the link type with it. An attempt still under way does
        // this itself when it ends.
        if (g_statusFlags[SF_FW_POLL_RUNNING] && !CUpData_Thread::IsAttemptRunning())
            m_host.DiscardUpdateLink();
        g_statusFlags[SF_FW_POLL_RUNNING] = 0;
    }
    CloseDialog();
}

void CUpgradeDlg::CloseDialog()
{
    ReleaseUpdateDisplay();
    done(QDialog::Rejected);
}

// --- Window events -------------------------------------------------------------------

void CUpgradeDlg::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType()) {
        QDialog::customEvent(event);
        return;
    }
    const auto* message = static_cast<WindowEvent*>(event);
    if (message->Message() == WM_UPDATE_POLL_RESULT)
        OnPollResult(message->LParam());
}

// The close box asks what Cancel asks; the answer comes after this event.
void CUpgradeDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    QMetaObject::invokeMethod(this, [this] { OnCancel(); }, Qt::QueuedConnection);
}

void CUpgradeDlg::reject()
{
    OnCancel();
}

bool CUpgradeDlg::PreTranslateMessage(QKeyEvent* key)
{
    // No key reaches the dialog's own handling: nothing closes, Tab moves nothing.
    if (IsEnterKey(key) || IsEscapeKey(key))
        setFocus(Qt::OtherFocusReason);
    return false;
}
