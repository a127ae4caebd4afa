// The firmware update dialog: the user picks the update file and starts the
// update; the dialog has the file loaded (a file that will not load leaves
// the link alone), releases the current link, chooses the link (a USB device
// or the WiFi module, by a popup menu when both are there), has the device
// opened in firmware mode, and shows the update's progress bar and tip text.
// Opening the device may take seconds, so every attempt runs on the dialog's
// poll thread; the window only waits for its posted result, and closing never
// waits for an attempt under way. Cancel during an update aborts it after a
// question.
//
// The dialog is also the link's update display: the worker moves its bar and
// sets its tip text through g_pUpdateProgress and g_pUpdateStatus.
#pragma once

#include "KeyWalk.h"

#include "LinkFlags.h"
#include "TransferProgress.h"
#include "UpgradeHost.h"

#include <QDialog>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CButtonRadio;
class CGradientProgressCtrl;
class CSxGroupBox;
class CTransparentStatic;
class CUpData_Thread;
class ProgressPercentText;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QtMessageTarget;

class CUpgradeDlg : public QDialog, public UpdateProgressSink, public UpdateStatusSink, public KeyPreTranslator {
public:
    static constexpr int IDD = 270;
    static constexpr int IDC_PROGRESS = 1414;
    static constexpr int IDC_RADIO_USB = 1798;
    static constexpr int IDC_STATIC_FILE = 1878;
    static constexpr int IDC_RADIO_WIFI = 1880;
    static constexpr int IDC_UPDATE = 1881;
    static constexpr int IDC_EDIT_FILE = 1882;
    static constexpr int IDC_BROWSE = 1883;
    static constexpr int IDC_STATIC_TIP = 1886;
    static constexpr int IDC_STATIC_TOOL = 1887;
    static constexpr int IDC_RADIO_COM = 1888;
    static constexpr int IDC_GROUP_FILE = 1889;
    static constexpr int IDC_GROUP_LINK = 1890;
    static constexpr int IDC_CANCEL = 1891;
    static constexpr int IDC_COMBO_PORT = 1898;
    // Commands of the link menu.
    static constexpr int ID_MENU_USB = 732;
    static constexpr int ID_MENU_NETWORK = 733;
    static constexpr int ID_USB_DEVICE_FIRST = 6600;   // device i of several: 6600 + i

    static constexpr std::chrono::milliseconds kPollPeriod{500};

    // host: the main view (not owned; outlives the dialog).
    explicit CUpgradeDlg(UpgradeHost& host, QWidget* parent = nullptr,
                         std::chrono::milliseconds pollPeriod = kPollPeriod);
    ~CUpgradeDlg() override;

    // --- The update display; any thread, never waits for the window ---
    int GetPos() override;
    int GetUpper() override;
    void SetPos(int pos) override;
    void SetText(const std::string& utf8) override;

    void OnBrowse();
    void OnUpdate();
    void UpdateViaUsb(const std::string& path);
    void UpdateViaNetwork();
    void OnUsbDeviceMenu(int command);
    void OnMenuUsb();
    void OnMenuNetwork();
    void OnPollResult(intptr_t result);
    void OnCancel();

    // The update bar shows its percentage as text over the ramp, or not.
    void SetShowPercent(bool show);
    CGradientProgressCtrl* Progress() const { return m_progress; }
    CTransparentStatic* Tip() const { return m_staticTip; }

    // Enter and Escape focus the dialog; no key gets the dialog's own handling.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    // Shows the link menu at a screen point; the chosen command, 0 for none.
    virtual int TrackPopupMenu(QMenu& menu, const QPoint& at);

    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void OnInitDialog();
    void ApplyLanguage();
    void ShowLinkMenu(bool withNetwork);
    // The file named in the file field, loaded for the update; false (and
    // the loader's message shown) when it is no update file.
    bool LoadChosenFile();
    // Everything after the load and before the open; the open itself runs
    // on the poll thread.
    void PrepareUpdate(LinkType linkType);
    void CloseDialog();
    void ReleaseUpdateDisplay();
    // Window thread: the tip shows the text last set.
    void ShowTip();

    UpgradeHost& m_host;
    std::chrono::milliseconds m_pollPeriod;

    QComboBox* m_comboPort = nullptr;
    QPushButton* m_btnCancel = nullptr;
    CSxGroupBox* m_groupFile = nullptr;
    CSxGroupBox* m_groupLink = nullptr;
    CTransparentStatic* m_staticTool = nullptr;
    CTransparentStatic* m_staticTip = nullptr;
    CGradientProgressCtrl* m_progress = nullptr;
    ProgressPercentText* m_percentText = nullptr;   // a child of m_progress, made when first shown
    CTransparentStatic* m_staticFile = nullptr;
    QLineEdit* m_editFile = nullptr;
    QPushButton* m_btnUpdate = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    CButtonRadio* m_radioUsb = nullptr;
    CButtonRadio* m_radioWifi = nullptr;
    CButtonRadio* m_radioCom = nullptr;
    int m_bOpened = 0;
    std::string m_strComPort;
    QMenu* m_menu = nullptr;               // menu 114: "USB" 732, "Network" 733
    std::vector<std::string> m_usbPaths;   // the free devices the last Update found
    std::mutex m_tipMutex;
    std::string m_strTip;                  // the tip's text as last set, any thread; under m_tipMutex

    std::unique_ptr<QtMessageTarget> m_self;    // where the poll thread posts
    std::unique_ptr<CUpData_Thread> m_pThread;  // after m_self: it posts there until it goes
};
