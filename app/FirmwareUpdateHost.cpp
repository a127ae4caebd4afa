/*
 * Implements UpgradeHost on top of LinkControl and the shared link globals. OnFirmwareMenu runs
 * CUpgradeDlg modally, then resets the poll flag, the update progress and status pointers, and
 * SF_FIRMWARE_MODE, whatever state the dialog left. The window-thread methods stop, list, load and
 * restart the link. The poll-thread methods only open or close a transport and tell the view of
 * failures by posting WM_UPDATE_LINK_FAILED or WM_FWUPDATE_FAILED. SF_FIRMWARE_MODE is set when a
 * reconnect or transfer start succeeds and cleared on each failure or discard. The firmware
 * folder, file name and language persist in the DspMcu settings group.
 */
#include "FirmwareUpdateHost.h"

#include "DataDefine.h"
#include "FileDialogs.h"
#include "Language.h"
#include "LinkControl.h"
#include "LinkFlags.h"
#include "LinkTexts.h"
#include "Prompt.h"
#include "Settings.h"
#include "UpgradeDlg.h"
#include "ViewForm.h"
#include "ViewSettings.h"
#include "ViewGlobals.h"
#include "Sync.h"
#include "TransferProgress.h"

#include <QSettings>

// The folder starts as the documents folder until LoadDspMcuSettings reads a saved one.
FirmwareUpdateHost::FirmwareUpdateHost(QWidget& window, MessageTarget& messages, LinkControl& link)
    : m_window(window),
      m_messages(messages),
      m_link(link),
      m_firmware(link.Link(), &messages),
      m_szFirmwareFolder(ViewSettings::DocumentsFolder())
{
}

void FirmwareUpdateHost::OnFirmwareMenu()
{
    // DeviceNotices skips its connect on arrival while this flag is set, so a flag left from
    // before must not block it while the dialog opens.
    g_statusFlags[SF_FW_POLL_RUNNING] = 0;
    {
        // Scoped so the dialog is destroyed before the cleanup below runs.
        CUpgradeDlg dlg(*this, &m_window, m_link.Link().Timings().updatePoll);
        dlg.exec();
    }
    // Whatever the dialog left, no update is running once it is gone.
    g_statusFlags[SF_FW_POLL_RUNNING] = 0;
    {
        // Both pointers are cleared under g_csCommand, the lock the link code takes around the
        // shared globals.
        CommandLock lock(g_csCommand);
        g_pUpdateProgress = nullptr;
        g_pUpdateStatus = nullptr;
    }
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
}

void FirmwareUpdateHost::OnFirmwareDone(intptr_t result)
{
    // Stopped as every link is, so an open advanced-settings dialog follows.
    m_firmware.OnFirmwareDone(result, [this] { m_link.CloseLink(); }, [this] { m_link.StopLink(); });
}

void FirmwareUpdateHost::OnUpdateLinkFailed(LinkType linkType)
{
    ShowConnectFailureFor(&m_window, linkType);
    // The second box comes only while an update status is still set; OnFirmwareMenu clears it once
    // the dialog is gone.
    if (g_pUpdateStatus.load())
        ShowLinkMessage(&m_window, LinkText::UpdateFailedExcl, WARNING_TIMED);
}

int FirmwareUpdateHost::StopLinkForUpdate()
{
    // Stop comes before close; the result is 0 whether or not a link was open.
    if (m_link.IsConnected()) {
        m_link.StopLink();
        m_link.CloseLink();
    }
    return 0;
}

std::vector<std::string> FirmwareUpdateHost::ListUsbDevices()
{
    m_link.Link().m_hidDevice.EnumHidDevices();
    CommandLock lock(g_csCommand);
    // Every enumerated path counts as free here, unlike LinkControl::ListFreeUsbDevices, which
    // filters by IsDevicePathFree; the copy is made and returned under the lock.
    g_freeHidPaths = g_hidPaths;
    return g_freeHidPaths;
}

bool FirmwareUpdateHost::IsNetworkReachable()
{
    return m_link.Link().m_netSocket.IsReachable();
}

bool FirmwareUpdateHost::ChooseFirmwareFile()
{
    FileDialogRequest request;
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    request.defaultExt = QStringLiteral("bin");
    request.filters = FileDialogFilters(QStringLiteral(".bin|*.bin||"), QLatin1Char('|'));
    request.folder = QString::fromStdString(m_szFirmwareFolder);
    CommonFileDialog dialog(&m_window, request);
    const std::optional<QStringList> chosen = CommonFileDialog::Run(dialog);
    // A cancelled dialog returns false and saves nothing.
    if (!chosen)
        return false;
    const QString path = chosen->front();
    if (!AcceptFirmwareFileChoice(path.toStdString(), m_szFirmwareFolder))
        return false;
    // Settings are written only after the choice is accepted, and only if the group already
    // exists.
    SaveDspMcuSettings();
    return true;
}

namespace {
const QString kDspMcuGroup = QStringLiteral("DspMcu");
} // namespace

void FirmwareUpdateHost::WriteDspMcuValues(QSettings& settings) const
{
    settings.beginGroup(kDspMcuGroup);
    settings.setValue(QStringLiteral("Name"), QString::fromStdString(g_strFirmwareFile));
    settings.setValue(QStringLiteral("Path"), QString::fromStdString(m_szFirmwareFolder));
    settings.setValue(QStringLiteral("Language"), QString::fromStdString(g_strLanguage));
    settings.endGroup();
}

// A group that is gone stays gone: only the start-up's load makes it.
void FirmwareUpdateHost::SaveDspMcuSettings()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (settings->childGroups().contains(kDspMcuGroup))
        WriteDspMcuValues(*settings);
}

void FirmwareUpdateHost::LoadDspMcuSettings()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    // On a first run the group is missing, so the current values are written to create it and
    // nothing is read.
    if (!settings->childGroups().contains(kDspMcuGroup)) {
        WriteDspMcuValues(*settings);
        return;
    }
    settings->beginGroup(kDspMcuGroup);
    g_strFirmwareFile = settings->value(QStringLiteral("Name")).toString().toStdString();
    const QVariant folder = settings->value(QStringLiteral("Path"));
    m_szFirmwareFolder = folder.toString().toStdString();
    // A folder that is unset or gone falls back to the documents folder.
    if (!folder.isValid() || ViewSettings::IsMissingFolder(m_szFirmwareFolder))
        m_szFirmwareFolder = ViewSettings::DocumentsFolder();
    g_strLanguage = settings->value(QStringLiteral("Language")).toString().toStdString();
    settings->endGroup();
}

bool FirmwareUpdateHost::LoadUpdateFile(int ignored)
{
    return m_firmware.LoadUpdateFile(ignored);
}

void FirmwareUpdateHost::StartUpdateTransfer()
{
    // Queued commands are dropped before firmware mode is set and the worker starts.
    m_link.Link().m_ktvCommand.ClearQueue();
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    // Marks the network link open, as StartLink does for a network start.
    if (g_linkType == LinkType::Network)
        g_netLinkOpen = 1;
    m_link.StartTransfer();
}

void FirmwareUpdateHost::CancelUpdateLink()
{
    StopLinkForUpdate();
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    ShowLinkMessage(&m_window, LinkText::UpdateFailedExcl, WARNING_TIMED);
}

int FirmwareUpdateHost::ConnectUsbForUpdate(const std::string& path)
{
    return m_link.Link().m_hidDevice.ConnectUsbPath(path);
}

int FirmwareUpdateHost::ConnectNetworkForUpdate()
{
    CNet_Socket& socket = m_link.Link().m_netSocket;
    // Connect is tried only when the device is reachable, and it gives up when the link is
    // shutting down.
    return socket.IsReachable() && socket.Connect([this] { return m_link.IsShuttingDown(); }) ? 1 : 0;
}

int FirmwareUpdateHost::ReconnectForUpdate(bool keepTrying)
{
    CDeviceLink& link = m_link.Link();
    switch (g_linkType.load()) {
    case LinkType::Usb:
        // On success the queue is cleared and the break falls through to set firmware mode and
        // return 1.
        if (link.m_hidDevice.ConnectUsb()) {
            link.m_ktvCommand.ClearQueue();
            break;
        }
        // While tries remain, only the tip changes and the device mark is released before the next
        // try.
        if (keepTrying) {
            SetUpdateTip(LinkText::ConnectingUsb);
            link.m_hidDevice.ReleaseDeviceMark();
            return 0;
        }
        // On the last failed try the mode and queue are cleared, and the USB type is posted so
        // OnUpdateLinkFailed shows the USB failure text.
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        link.m_ktvCommand.ClearQueue();
        m_messages.Post(ViewForm::WM_UPDATE_LINK_FAILED, static_cast<intptr_t>(LinkType::Usb), 0);
        return 0;
    case LinkType::Network:
        if (ConnectNetworkForUpdate()) {
            link.m_ktvCommand.ClearQueue();
            break;
        }
        if (keepTrying) {
            SetUpdateTip(LinkText::ConnectingNetwork);
            return 0;
        }
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        link.m_ktvCommand.ClearQueue();
        // The network failure sets the failed tip here and posts WM_FWUPDATE_FAILED instead of the
        // link-failed message.
        SetUpdateTip(LinkText::UpdateFailed);
        m_messages.Post(WM_FWUPDATE_FAILED, 0, 0);
        return 0;
    case LinkType::Serial:
        // Only the last try opens the port again; a quiet one counts as found.
        // Its failure has no connection text to show.
        if (keepTrying || m_link.ConnectSerial(m_link.ComPort()))
            break;
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        link.m_ktvCommand.ClearQueue();
        return 0;
    case LinkType::None:
        // With no link type there is nothing to reopen; the mode is left as it is.
        return 0;
    }
    // The dialog starts the worker on the window thread (StartUpdateTransfer).
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    return 1;
}

void FirmwareUpdateHost::DiscardUpdateLink()
{
    CDeviceLink& link = m_link.Link();
    switch (g_linkType.load()) {
    case LinkType::Usb:
        // A device that never opened carries no mark of ours; the path last
        // named may carry another copy's.
        if (link.m_hidDevice.IsOpen()) {
            link.m_hidDevice.CloseHid();
            link.m_hidDevice.ReleaseDeviceMark();
        }
        break;
    case LinkType::Network:
        link.m_netSocket.Close();
        // Clears the open-network flag that StartUpdateTransfer sets.
        g_netLinkOpen = 0;
        break;
    case LinkType::Serial:
        m_link.DisconnectSerial();
        break;
    case LinkType::None:
        // With no link type this returns before the mode and type are reset, so nothing changes.
        return;
    }
    // Every other type ends with firmware mode off and no link type.
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    g_linkType = LinkType::None;
}
