// How the main view's link to the device comes up and goes down: the start-up
// connect, the connect button and its device menu, the one start that follows
// every open (USB, network, serial), the closes by link type, the reactions
// to the link's failure messages and the version check. It owns the device
// link (command object, transports, worker) and the serial link.
//
// Threads: the window thread, unless a method says otherwise. Work that may
// block (the network connect with its ping, the wait before a reconnect) runs
// on a thread of its own and reports back to the view by WM_NET_CONNECT_DONE.
#pragma once

#include "DeviceLink.h"
#include "LinkFlags.h"
#include "SerialPort.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class CKTV_Data;
class LinkHost;
class QWidget;

// What a start keeps from before the open.
enum class LinkStart {
    Fresh,       // a new link: queue, pending edits and retries start empty; the display shows it
    KeepQueue,   // what is queued and pending goes out over the link; the display stays
};

class LinkControl {
public:
    // The close of the connect button waits this long after stopping the
    // worker, so the device finishes the frame it was answering.
    static constexpr std::chrono::milliseconds kCloseDelay{500};
    // WM_LINK_RETRY waits this long between closing and connecting again.
    static constexpr std::chrono::milliseconds kRetryPause{500};

    // None is owned; all outlive this. window: the owner of the link's
    // boxes, menus and timers; messages: where the link's threads post and
    // send; view: what shows the link's state; data: asked for the next change.
    LinkControl(QWidget& window, MessageTarget& messages, LinkHost& view, CKTV_Data& data, HidBackend hid);
    ~LinkControl();
    LinkControl(const LinkControl&) = delete;
    LinkControl& operator=(const LinkControl&) = delete;

    CDeviceLink& Link() { return m_deviceLink; }
    CSerialLink& Serial() { return m_serialLink; }
    bool IsConnected() const { return m_deviceLink.m_bConnected != 0; }
    // True while a connect attempt runs off the window thread: the view's
    // network connect, or an update's attempt (which may outlive its dialog).
    bool IsConnecting() const;
    // A stop waits for the worker, or the connect button's close is due.
    bool IsStopping() const { return m_bStoppingLink || m_bClosePending; }
    // The view is going: a connect attempt off the window thread gives up.
    bool IsShuttingDown() const { return m_bShutDown; }
    // The serial port last connected.
    const std::string& ComPort() const { return m_strComPort; }

    // The view goes: stops the connect attempt and the worker, releases the
    // USB device's in-use mark, closes an open link, and stops the serial
    // link and the reachability poll. Once; the destructor calls it for an
    // owner that did not.
    void Shutdown();

    // --- Opening ---
    void OnViewStartup();
    // What follows every successful open of a transport of type.
    void StartLink(LinkType type, LinkStart how);
    // Starts a network connect off the window thread; 0 when a link (or a
    // connect attempt) is already there.
    int ConnectNetwork();
    // Opens the serial port and its driver; the view counts the link up.
    // Also the update's last attempt, off the window thread while no
    // transfer runs.
    bool ConnectSerial(const std::string& portName);
    void OnNetConnectDone(intptr_t purpose, bool connected);
    void ReconnectLink();

    // --- Closing ---
    // Stops the worker; failure messages it sends meanwhile are left to the
    // close that follows.
    void StopLink();
    void CloseUsb();
    void DisconnectNetwork();
    bool DisconnectSerial();
    void CloseSerial();
    // The close of the current link type.
    void CloseLink();

    // --- The connect button ---
    void OnConnectButton();
    // Menu 114 and the device list: 732, 733, 6600..6700.
    void OnCommand(int id);
    int ToggleConnection();
    // The present USB devices no running copy of the program uses; also
    // kept in g_freeHidPaths.
    std::vector<std::string> ListFreeUsbDevices();

    // --- Messages of the link ---
    void OnDeviceVersion();
    void OnLinkLost();
    void OnDeviceAbnormal();
    void OnWifiResetDone(intptr_t result);
    void OnDeviceReachable();
    void OnNetConnected();
    void OnFwUpdateFailed();
    void OnLinkRetry();
    void ShowConnectFailure();
    // True while a device is connected; otherwise the no-connection message
    // and false. Asked by every command that changes the device's data, so
    // none changes the view with nothing to send it to.
    bool RequireConnection();
    // The USB link's failure, unless the firmware update expects it.
    void ShowUsbConnectFailure();

    // --- The link's state on the view ---
    // The connect button's look and the status text for a link up or down.
    void ShowLinkState(bool connected);
    // A link closed: the bars back to 0, the transfer window hidden, the
    // state shown.
    void ShowLinkClosed();
    // WM_USB_REOPEN: the device closed and connected again, the worker
    // started on success. Nothing posts it.
    void OnUsbReopen();
    // WM_RX_BYTES: count bytes of g_netRecvBuf to the reply parser on the
    // window thread; 0 does nothing. Nothing posts it.
    void OnRxBytes(intptr_t count);

    // The worker starts; an open advanced-settings dialog follows the link.
    void StartTransfer();

private:
    enum class NetConnectPurpose { Connect, Retry };
    // Runs the reachability test and the connect on a thread of its own,
    // after pause; the result comes back as WM_NET_CONNECT_DONE.
    bool StartNetConnect(NetConnectPurpose purpose, std::chrono::milliseconds pause);
    void JoinConnectThread();
    void CloseCommon();
    void CloseDeferred();
    bool EndUpdateAsFailed();
    void ShowDeviceMenu(bool withNetwork);
    void ConnectFreeUsb(size_t index);
    // Answers the messages the link's threads send while a stop waits for them.
    static void PumpWhileStopping();

    QWidget& m_window;
    MessageTarget& m_messages;
    LinkHost& m_view;
    CKTV_Data& m_data;
    CDeviceLink m_deviceLink;
    CSerialLink m_serialLink;
    std::string m_strComPort;

    std::thread m_connectThread;              // window thread only
    std::atomic<bool> m_bConnecting{false};   // a connect attempt runs
    bool m_bStoppingLink = false;             // StopLink is waiting for the worker
    bool m_bClosePending = false;             // the connect button's close is due
    std::atomic<bool> m_bShutDown{false};     // Shutdown has run; read by the connect attempts
};
