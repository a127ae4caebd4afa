// The main view: the program's one working window. It owns the pages and
// strips, the device link and the transfer and data log windows, keeps a
// pointer to the preset data set and receives every private message of the
// program. Its members keep the names the rest of the program calls them by;
// the work is done by helpers, one per job:
//   LinkControl         connecting, closing, retries, the version check
//   DeviceNotices       USB devices coming and going
//   FirmwareUpdateHost  the firmware update dialog's host
//   SendSequences       the send entry points and bulk transfers (link/)
// and the model applies what the device sent (CKTV_Data, OutputMap).
//
// Pages and dialogs include this header only: it names no link header.
//
// Threads: everything here runs on the window thread unless a method says
// otherwise.
#pragma once

#include "WindowMessage.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDeviceLink;
class CGradientProgressCtrl;
class CKTV_Data;
class CLockDataDlg;
class CDisplayDlg;
class CShow_Link;
class CXPButton;
class DeviceNotices;
class FirmwareUpdateHost;
class LinkControl;
class QAction;
class QMenu;
class SendSequences;
class SequenceWindow;
enum class HidNotice;
struct HidBackend;

class CQMX540View;

// The one view, set first in its initial update; window thread only.
extern CQMX540View* g_pView;

class CQMX540View : public QWidget, public MessageTarget {
public:
    static constexpr int IDC_CONNECT = 1413;
    static constexpr int IDC_PROGRESS = 1414;
    static constexpr int IDC_LINK_STATUS = 2776;
    // Menu 114 and the device list the connect button builds.
    static constexpr int ID_LINK_USB = 732;
    static constexpr int ID_LINK_NETWORK = 733;
    static constexpr int ID_DEVICE_FIRST = 6600;
    static constexpr int ID_DEVICE_LAST = 6700;

    // The view's own messages: results of work done off the window thread.
    static constexpr unsigned WM_NET_CONNECT_DONE = WM_USER + 170;    // purpose / 1 connected
    static constexpr unsigned WM_HID_NOTICE = WM_USER + 171;          // 0 / 0: a USB notice is queued
    static constexpr unsigned WM_UPDATE_LINK_FAILED = WM_USER + 172;  // link type / 0

    // The timer that ends the guard over the user's own input change.
    static constexpr int IDT_INPUT_GUARD = 9999;
    // The device's status reports are ignored this long after the user
    // changed the input source or a level, so they cannot undo it.
    static constexpr std::chrono::milliseconds kInputChangeGuard{1000};

    // data: the preset data set (not owned, not null; it outlives the view).
    // hid: how USB devices are listed and opened; tests put a stand-in here.
    explicit CQMX540View(CKTV_Data* data, QWidget* parent = nullptr);
    CQMX540View(CKTV_Data* data, QWidget* parent, HidBackend hid);
    // Stops the worker, the serial link, the reachability poll and any
    // connect attempt, and releases the USB device's in-use mark.
    ~CQMX540View() override;

    // Creates the view's windows, publishes g_pView and posts
    // WM_VIEW_STARTUP to itself. The link has had the view since it was built.
    void OnInitialUpdate();

    // --- MessageTarget: what the link posts and sends to ---
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam) override;
    intptr_t Send(unsigned msg, intptr_t wParam, intptr_t lParam) override;

    // --- Connection lifecycle (LinkControl) ---
    void OnViewStartup();
    int ConnectNetwork();
    void DisconnectNetwork();
    void CloseUsb();
    void CloseSerial();
    void CloseLink();
    int ToggleConnection();
    void ReconnectLink();
    void OnConnectButton();
    void OnCommand(int id);
    void OnDeviceVersion();
    void OnLinkLost();
    void OnDeviceAbnormal();
    void OnWifiResetDone(intptr_t result);
    void OnDeviceReachable();
    void OnNetConnected();
    void OnFwUpdateFailed();
    void OnLinkRetry();
    bool ConnectSerial(const std::string& portName);
    bool DisconnectSerial();
    void ShowConnectFailure();
    void ShowUsbConnectFailure();

    // --- Firmware update (FirmwareUpdateHost) ---
    void OnFirmwareMenu();
    void StopLinkForUpdate();
    std::vector<std::string> ListFreeUsbDevices();
    bool IsNetworkReachable();
    bool ChooseFirmwareFile();
    void SaveDspMcuSettings();
    bool LoadUpdateFile();
    void StartUpdateTransfer();
    void CancelUpdateLink();
    // The update's poll thread.
    int ConnectUsbForUpdate(const std::string& path);
    int ConnectNetworkForUpdate();
    int ReconnectForUpdate(bool keepTrying);
    void DiscardUpdateLink();

    // --- USB device arrival and removal (DeviceNotices) ---
    // Any thread.
    void OnHidNotice(HidNotice notice, const std::string& path);
    int OnDeviceChange(HidNotice notice, const std::string& path);
    void StopLinkOnRemoval();

    // --- Send entry points and bulk transfers (SendSequences) ---
    void SendAllPresets();
    void SendCurrentAsPreset(int preset, bool whole);
    void ReadAllPresets();
    void ReadCurrentData(int preset, int unused = 0);
    void RequestDeviceInfo(bool all);
    void SendSystemCommand(int subType, int preset);
    void SendChannelData(int output, int mode);
    void RecallPreset(int preset);
    void MuteMaster(bool restore);
    void RequestSystemDataSend(bool on);
    void RequestSourceSetSend(bool on);
    void SendMusicInputBlock(int input, int unused = 0);
    void SendOutputBlockLocked(int output);
    void SendOutputBlock(int output);
    void SendOutputOnState(int output);
    void CopyOutputAndSend(int from, int to);
    void CopyOutputAndSendChecked(int from, int to);
    void ResetOutputEq();
    void ResetMusicInputEq(int input);
    void SetTransferRange();
    void OnPacketDone();

    // --- Data the device sent ---
    void OnPresetReceived(int preset);
    void OnAllPresetsReceived();
    // Sent by the worker (it waits) for the positions of outputs 1..8 (half 0)
    // and 9..12 (half 1); posted with half 0 after the mode block.
    void OnOutputMapReceived(int half);
    void OnInputStatusReceived(int byteCount);
    void OnPresetNameSent();

    // --- The device's data, kept consistent by the view ---
    // The output map from the device's positions with duplicates removed; the
    // corrected positions go back to the device. keepLock keeps the map lock.
    void RecheckOutputMap(bool keepLock);
    // The name of the current data as the user typed it; the next scan sends it.
    void SetPresetName(const std::string& text);
    // type 0..5; with send it is stored and queued for the device.
    void SetInputSource(int type, bool send);
    // The user changed the source or a level: the device's status reports are
    // ignored for kInputChangeGuard (restarted by every change).
    void StartInputChangeGuard();
    bool IsInputChangeBusy() const { return m_bInputChangeBusy; }
    // The view's timers by id; IDT_INPUT_GUARD ends the guard.
    void OnTimer(int id);

    // --- Operations of later subsystems ---
    // The file commands complete these two: the all-presets file chosen
    // before a bulk read, and written when the read has arrived. Until then
    // no file is chosen, so no bulk read of all presets starts.
    virtual bool OnChooseAllPresetsFile();
    virtual void SaveAllPresetsFile();
    // After a bulk change of the data set. The model's part runs now; the
    // pages and strips refresh themselves here once they exist.
    void RefreshChannelViews();
    void RefreshStrips();
    // The output page reloads the current output's bands; completed with the
    // output page (nothing shows the bands before it exists).
    void RefreshOutputBands();
    // The master strip shows the current source's level and the input-source
    // list its type; completed with the master strip.
    void ShowMasterLevel();
    // The preset-name button shows text; completed with that button.
    void ShowPresetName(const QString& text);

    // --- The link's state on the view ---
    void ShowLinkState(bool connected);
    // A link closed: the bars back to 0, the transfer window hidden, the
    // state shown.
    void ShowLinkClosed();
    // Shows a popup menu and returns the chosen item (null when none).
    // Tests choose without a menu on screen.
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& at);

    // --- What the view's helpers and the tests reach; pages use the members above ---
    CDeviceLink& DeviceLink();
    SendSequences& Sequences() { return *m_sends; }
    bool IsConnected() const;
    // True while a network connect attempt runs off the window thread.
    bool IsConnecting() const;
    // The view is going away: the link's messages are no longer acted on.
    bool IsClosing() const { return m_bClosing; }
    CXPButton* ConnectButton() const { return m_btnConnect; }
    CShow_Link* LinkStatus() const { return m_stcLinkStatus; }
    QMenu& LinkMenu() const { return *m_menuLink; }

protected:
    void customEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Runs the handler of a private message, by the message map.
    void Dispatch(unsigned msg, intptr_t wParam, intptr_t lParam);

    CKTV_Data* m_pKtvData;
    std::unique_ptr<LinkControl> m_link;
    std::unique_ptr<SequenceWindow> m_sequenceWindow;
    std::unique_ptr<SendSequences> m_sends;
    std::unique_ptr<FirmwareUpdateHost> m_update;
    std::unique_ptr<DeviceNotices> m_notices;

    CXPButton* m_btnConnect = nullptr;
    CShow_Link* m_stcLinkStatus = nullptr;
    CGradientProgressCtrl* m_progress = nullptr;
    QMenu* m_menuLink = nullptr;                  // menu 114: "USB" 732, "WIFI" 733
    CDisplayDlg* m_pDisplayDlg = nullptr;         // the transfer window (a child)
    CLockDataDlg* m_pLockDataDlg = nullptr;       // the data log window, hidden

    std::atomic<bool> m_bClosing{false};          // the view is going away; read by the connect thread
    bool m_bInputChangeBusy = false;              // the user's input change is guarded
    int m_nInputGuardTimer = 0;                   // the running guard timer, 0 none
};
