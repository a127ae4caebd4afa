// The main view's side of the firmware update: it runs the update dialog and
// answers what the dialog asks of the link (release it, list the devices,
// load the file, open the device again in firmware mode, start the worker).
// It owns the firmware steps the worker runs while updating.
#pragma once

#include "Firmware.h"
#include "LinkFlags.h"
#include "UpgradeHost.h"

#include <cstdint>
#include <string>
#include <vector>

class LinkControl;
class QSettings;
class QWidget;
struct MessageTarget;

class FirmwareUpdateHost : public UpgradeHost {
public:
    // None is owned; all outlive this. window: the owner of the update's
    // dialogs and boxes; messages: where the update's poll thread posts.
    FirmwareUpdateHost(QWidget& window, MessageTarget& messages, LinkControl& link);
    FirmwareUpdateHost(const FirmwareUpdateHost&) = delete;
    FirmwareUpdateHost& operator=(const FirmwareUpdateHost&) = delete;

    // Menu command 727: the update dialog, modal.
    void OnFirmwareMenu();
    // WM_FWUPDATE_DONE: the update ended.
    void OnFirmwareDone(intptr_t result);
    // WM_UPDATE_LINK_FAILED: the last reconnect of type linkType failed.
    void OnUpdateLinkFailed(LinkType linkType);
    // Name (the firmware file), Path (its folder) and Language in the
    // DspMcu group, when the group is there.
    void SaveDspMcuSettings();
    // Reads them back (Language into g_strLanguage); a folder that is gone
    // reads as the documents folder. A missing group is made with the
    // current values.
    void LoadDspMcuSettings();
    // The firmware folder: folder text 3 of the view's last-used folders,
    // which read and write it here.
    std::string& FirmwareFolder() { return m_szFirmwareFolder; }

    // --- UpgradeHost; window thread ---
    int StopLinkForUpdate() override;
    std::vector<std::string> ListUsbDevices() override;
    bool IsNetworkReachable() override;
    bool ChooseFirmwareFile() override;
    bool LoadUpdateFile(int ignored) override;
    void StartUpdateTransfer() override;
    void CancelUpdateLink() override;
    // --- The update's poll thread: these open (or close) the transport
    // only; what the window must show is posted to the view ---
    int ConnectUsbForUpdate(const std::string& path) override;
    int ConnectNetworkForUpdate() override;
    int ReconnectForUpdate(bool keepTrying) override;
    void DiscardUpdateLink() override;

private:
    void WriteDspMcuValues(QSettings& settings) const;

    QWidget& m_window;
    MessageTarget& m_messages;
    LinkControl& m_link;
    CFirmware m_firmware;             // installs its steps into the link
    std::string m_szFirmwareFolder;   // where the firmware file dialog starts; window thread only
};
