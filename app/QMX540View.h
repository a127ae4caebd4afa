// The main view: the program's one working window. It owns the device link
// (command object, transports, worker), the serial link, the firmware update,
// the transfer window and the data log window, keeps a pointer to the preset
// data set, receives every private message of the program and hosts the
// firmware update dialog.
//
// This class is built up by several source files:
//   QMX540View.cpp      construction, initial update, message dispatch, the
//                       device's data (presets, output map, input status)
//   QMX540ViewLink.cpp  connecting, closing, the connect button, the version
//                       check, USB device arrival and removal
//   QMX540ViewSend.cpp  the send entry points and bulk transfers
// The pages, strips and menus of the view come with their own subsystems.
//
// Threads: everything here runs on the window thread unless a method says
// otherwise. Work that may block (the network connect with its ping, the wait
// before a reconnect) runs on a thread of its own and reports back by a
// private message, so the window never freezes.
#pragma once

#include "DeviceLink.h"
#include "Firmware.h"
#include "SerialPort.h"
#include "UpgradeDlg.h"
#include "WindowMessage.h"

#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CDisplayDlg;
class CGradientProgressCtrl;
class CKTV_Data;
class CLockDataDlg;
class CShow_Link;
class CXPButton;
class QAction;
class QMenu;

class CQMX540View;

// The one view, set first in its initial update; window thread only.
extern CQMX540View* g_pView;
// The free USB devices the connect button (and the update dialog) offer;
// window thread only.
extern std::vector<std::string> g_freeHidPaths;
// Reconnects tried by WM_LINK_RETRY; reset when a link opens. Window thread only.
extern int g_nLinkRetries;

class CQMX540View : public QWidget, public MessageTarget, public UpgradeHost {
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

    // The view gives the connect button's close this long after stopping the
    // worker, so the device finishes the frame it was answering.
    static constexpr std::chrono::milliseconds kCloseDelay{500};
    // WM_LINK_RETRY waits this long between closing and connecting again.
    static constexpr std::chrono::milliseconds kRetryPause{500};

    // data: the preset data set (not owned; it outlives the view).
    // hid: how USB devices are listed and opened; tests put a stand-in here.
    explicit CQMX540View(CKTV_Data* data, QWidget* parent = nullptr, HidBackend hid = HidApiBackend());
    // Stops the worker, the serial link, the reachability poll and any
    // connect attempt, and releases the USB device's in-use mark.
    ~CQMX540View() override;

    // Creates the view's windows, publishes the view to the link and posts
    // WM_VIEW_STARTUP to itself.
    void OnInitialUpdate();

    // --- MessageTarget: what the link posts and sends to ---
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam) override;
    intptr_t Send(unsigned msg, intptr_t wParam, intptr_t lParam) override;

    // --- Connection lifecycle (QMX540ViewLink.cpp) ---
    void OnViewStartup();
    // What follows every USB open: queue reset, device info request, worker.
    void StartUsbLink();
    // Starts a network connect off the window thread; 0 when a link (or a
    // connect attempt) is already there. The result arrives as
    // WM_NET_CONNECT_DONE and finishes the start, or shows the failure.
    int ConnectNetwork();
    void DisconnectNetwork();
    void CloseUsb();
    // Closes the serial link (and its display like every other close).
    void CloseSerial();
    // The close of the current link type.
    void CloseLink();
    void ShowLinkState(bool connected);
    int ToggleConnection();
    void ReconnectLink();
    void OnConnectButton();
    // Menu 114 and the device list: 732, 733, 6600..6700.
    void OnCommand(int id);
    void OnDeviceVersion();
    void OnLinkLost();
    void OnDeviceAbnormal();
    void OnWifiResetDone(intptr_t result);
    void OnDeviceReachable();
    void OnNetConnected();
    void OnFwUpdateFailed();
    void OnLinkRetry();

    // --- Serial link ---
    bool ConnectSerial(const std::string& portName);
    bool DisconnectSerial();

    // --- Firmware update ---
    // Menu command 727: the update dialog, modal.
    void OnFirmwareMenu();
    // What the update dialog asks of the view. Window thread:
    void StopLinkForUpdate() override;
    // The present USB devices no running copy of the program uses; also
    // kept in g_freeHidPaths.
    std::vector<std::string> ListFreeUsbDevices() override;
    bool IsNetworkReachable() override;
    bool ChooseFirmwareFile() override;
    // Name (the firmware file), Path (its folder) and Language in the DspMcu group.
    void SaveDspMcuSettings();
    bool LoadUpdateFile() override;
    void StartUpdateTransfer() override;
    void CancelUpdateLink() override;
    // The update's poll thread: these open (or close) the transport only;
    // what the window must show is posted to the view.
    int ConnectUsbForUpdate(const std::string& path) override;
    int ConnectNetworkForUpdate() override;
    int ReconnectForUpdate(bool keepTrying) override;
    void DiscardUpdateLink() override;
    // The open USB device was removed (the device-change handling calls it).
    void StopLinkOnRemoval();

    // --- USB device arrival and removal (QMX540ViewLink.cpp) ---
    // The notice source's callback, any thread: queues the notice and posts
    // WM_HID_NOTICE, so the handling runs on the window thread.
    void OnHidNotice(HidNotice notice, const std::string& path);
    // An arrival connects when no link is up; the removal of the open device
    // closes the link; any other removal refreshes the device list. Returns 1.
    int OnDeviceChange(HidNotice notice, const std::string& path);

    // --- Send entry points and bulk transfers (QMX540ViewSend.cpp) ---
    // Each takes g_csCommand for its whole build-and-queue; "not connected"
    // queues nothing. Arguments that select a preset, channel or output
    // outside their range are ignored.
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
    void ShowConnectFailure();
    void ShowUsbConnectFailure();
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
    // The name of the current data as the user typed it (single-byte
    // characters only); the next scan sends it.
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

    // --- The link, reached by the pages and dialogs through the view ---
    CDeviceLink m_deviceLink;
    CKTVCommand& m_ktvCommand;
    CNet_Socket& m_netSocket;
    CHidDevice& m_hidDevice;
    CSerialLink m_serialPort;
    CFirmware m_firmware;             // installs its steps into the link
    std::atomic<int>& m_bConnected;   // the link is up
    int m_nProgressCount = 0;         // number of the next frame of a bulk sequence
    int m_nSavedOnState = 0;          // on switch of the channel whose block is being sent
    int m_nSavedMasterEnable = 0;     // master enable byte saved by MuteMaster
    CKTV_Data* m_pKtvData;
    std::string m_strComPort;         // the serial port last connected
    std::string m_strFirmwareFolder;  // where the firmware file dialog starts

    CXPButton* ConnectButton() const { return m_btnConnect; }
    CShow_Link* LinkStatus() const { return m_stcLinkStatus; }
    // True while a network connect attempt runs off the window thread.
    bool IsConnecting() const { return m_bConnecting; }

protected:
    void customEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Shows a popup menu and returns the chosen item (null when none).
    // Tests choose without a menu on screen.
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& at);

private:
    // The link's texts (QMX540ViewLink.cpp).
    enum class LinkText {
        Connected,
        NotConnected,
        UsbFailure,
        WifiFailure,
        NothingToOpen,
        DeviceAbnormal,
        UpdateFailed,
        UpdateFailedExcl,
        WifiResetOk,
        WifiResetFailed,
        ConnectingUsb,
        ConnectingNetwork,
    };
    static QString Text(LinkText which);
    // Through MsgBoxTimeout with an OK button; code 2000 or 2001.
    void ShowLinkMessage(LinkText which, int code);
    void ShowConnectFailureFor(int linkType);
    // The update dialog's tip text, when the dialog is there; any thread.
    static void SetUpdateTip(LinkText which);

    enum class NetConnectPurpose { Connect, Retry };
    // Runs the reachability test and the connect on a thread of its own,
    // after pause; the result comes back as WM_NET_CONNECT_DONE.
    bool StartNetConnect(NetConnectPurpose purpose, std::chrono::milliseconds pause);
    void OnNetConnectDone(NetConnectPurpose purpose, bool connected);
    void FinishNetworkStart();
    void JoinConnectThread();
    // Stops the worker; failure messages it sends meanwhile are left to the
    // close that follows.
    void StopLink();
    void CloseCommon();
    void CloseDeferred();
    void ShowDeviceMenu(bool withNetwork);
    void ConnectFreeUsb(size_t index);
    void OnUpdateLinkFailed(int linkType);
    // Answers the messages the link's threads send while a stop waits for them.
    void PumpWhileStopping();
    // Handles the queued USB notices one after the other; a notice that comes
    // while one is handled (a message box is up) waits for it.
    void TakeHidNotices();
    bool IsOpenUsbDevice(const std::string& path) const;

    // --- The device's output map (QMX540View.cpp) ---
    // Which of the two position frames (sub-types 6 and 7) changed.
    using MapHalves = std::array<bool, 2>;
    // Under g_csCommand: the map's positions of outputs 0..count-1 from the
    // device's bytes (the others keep theirs), duplicates removed, the result
    // written back to the device's bytes. The map's states are left to the
    // caller's RecomputeOutputMapStates.
    static MapHalves RebuildOutputMap(int count);
    void SendCorrectedPositions(const MapHalves& changed);

    // --- Sequence helpers (QMX540ViewSend.cpp) ---
    enum class EndMark { None, EndOfWrite, EndOfRead };
    enum class Count { Advance, Keep };
    void Queue(std::unique_ptr<CSendData> frame);
    void QueueRequest(const std::optional<FrameRequest>& request);
    void QueueNumbered(std::unique_ptr<CSendData> frame, EndMark mark = EndMark::None, Count count = Count::Advance);
    // The 4 music-input blocks, then the 12 output blocks, numbered; the last
    // carries mark and count. From the current image with preset byte preset,
    // or from stored preset preset.
    void QueueChannelBlocks(int preset, bool fromCurrent, EndMark mark, Count count);
    void QueueChannelReads(int preset, bool toCurrent, EndMark mark, Count count);
    void FinishSequence(int ownerMode);
    template <class Channel>
    void QueueOffState(Channel& channel);
    template <class Channel>
    void QueueWholeChannel(Channel& channel, int blockType, int index);
    void QueueWholeOutput(int output);

    CXPButton* m_btnConnect = nullptr;
    CShow_Link* m_stcLinkStatus = nullptr;
    CGradientProgressCtrl* m_progress = nullptr;
    QMenu* m_menuLink = nullptr;                  // menu 114: "USB" 732, "WIFI" 733
    CDisplayDlg* m_pDisplayDlg = nullptr;         // the transfer window (a child)
    CLockDataDlg* m_pLockDataDlg = nullptr;       // the data log window, hidden

    std::thread m_connectThread;                  // window thread only
    std::atomic<bool> m_bConnecting{false};       // a connect attempt runs
    bool m_bStoppingLink = false;                 // StopLink is waiting for the worker
    bool m_bClosePending = false;                 // the connect button's close is due
    std::atomic<bool> m_bClosing{false};          // the view is going away

    bool m_bInputChangeBusy = false;              // the user's input change is guarded
    int m_nInputGuardTimer = 0;                   // the running guard timer, 0 none

    std::mutex m_noticeMutex;
    std::deque<std::pair<HidNotice, std::string>> m_hidNotices;   // under m_noticeMutex
    bool m_bHandlingDeviceChange = false;         // window thread only
};
