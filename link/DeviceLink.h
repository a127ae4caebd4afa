// The device link of the main view: the command object, the two transports
// and the device I/O worker thread that carries the queue's frames to the
// device. The view owns one and hands it itself when it builds it: that
// pointer is the target of every message the link's objects send, and the
// link publishes it as g_pNotifyView for the data set while it lives. The
// view reaches the members below by the names the view's code uses.
//
// The worker sleeps on four manual-reset events (end, suspend, firmware,
// data). While the data event is set it cycles: each cycle either sends the
// head frame of the queue and reads its reply, or, when the queue is empty,
// asks the data set for the next pending change (or the status poll) and
// queues it. One frame is in flight at a time.
//
// Threads: StartTransfer and StopTransfer run on the window thread; the data
// cycles on the worker. Neither holds g_csCommand while it waits for the
// device or for the other, and the worker reaches the view only by posting
// (the reply parser also sends WM_OUTMAP_RECEIVED, which StopTransfer keeps
// serving through the message pump while it waits).
#pragma once

#include "ChangeFeed.h"
#include "ClientSocket.h"
#include "Event.h"
#include "FrameRequest.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "Net_Socket.h"
#include "WindowMessage.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CKTV_Data;

// The worker's waits and limits. Tests shorten them; the program keeps these.
struct LinkTimings {
    using ms = std::chrono::milliseconds;
    ms idleWait{5000};            // longest sleep on the events
    ms cyclePause{5};             // after every data cycle
    ms noLinkWait{50};            // the transport is not up yet
    ms usbReportWait{2000};       // per input report
    ms usbReportWaitLong{50000};  // per report for a long-wait frame
    ms usbCycleLimit{3000};       // reports arrive but no reply completes
    ms usbCycleLimitLong{50000};
    ms usbGiveUpPause{10};
    ms netGiveUp{4000};           // network data without a reply
    ms netReconnectPause{2000};   // between closing and connecting again
    ms wifiResetWait{30000};      // the WiFi module restarts after its reset
    ms wifiResetTail{4000};
    ms slice{50};                 // longest wait that does not look at a stop request
    ms statusPollInterval{STATUS_POLL_INTERVAL};
    ms updatePoll{500};           // between a firmware update's connection attempts
};

class CDeviceLink {
public:
    // view: receives every message of the worker, the command object and the
    // network poll (not owned; may be null, then nothing is told); it becomes
    // g_pNotifyView until the link goes.
    explicit CDeviceLink(MessageTarget* view, HidBackend hid = HidApiBackend());
    // Stops the worker; the view stops the link before it goes, so nothing
    // is left waiting on a send to it. Clears g_pNotifyView if it is still
    // this link's view.
    ~CDeviceLink();
    CDeviceLink(const CDeviceLink&) = delete;
    CDeviceLink& operator=(const CDeviceLink&) = delete;

    // The data set the worker asks for the next pending change (not owned).
    void SetDataSet(CKTV_Data* data) { m_changes.SetDataSet(data); }
    // The firmware steps run on the firmware event, by link type; the update
    // code installs them.
    void SetFirmwareSteps(std::function<void()> usbStep, std::function<void()> netStep);
    // Called again and again by StopTransfer while it waits for the worker,
    // on StopTransfer's thread: it must deliver the messages the worker sends
    // to the view (and should run nothing that stops the link again).
    void SetMessagePump(std::function<void()> pump);
    // Before StartTransfer.
    void SetTimings(const LinkTimings& timings);
    const LinkTimings& Timings() const { return m_timings; }

    // Creates the events and the worker, suspended.
    void StartWorker();
    void ResumeWorker();
    // Asks the worker to suspend itself at its next wait; ResumeWorker lets
    // it go on. Nothing asks for it.
    void SuspendWorker();
    // Clears the device fault; creates and starts a worker when there is
    // none (firmware event in firmware mode, else data event); sets
    // g_bLinkRunning and m_bConnected. Returns 1.
    int StartTransfer();
    // Ends the worker and waits for it, serving its sends meanwhile. Without
    // release returns 0 there (the program ends): the ended worker and its
    // events are kept, so a later StartTransfer starts nothing. With release
    // also forgets them, clears g_bLinkRunning and m_bConnected and restarts
    // the reachability poll.
    int StopTransfer(bool release);
    bool HasWorker() const { return m_pWorkerThread != nullptr; }
    // StopTransfer is waiting for the worker: every wait of a step ends.
    bool StopRequested() const { return m_linkEvents[EVENT_EXIT].IsSet(); }

    // Two transfer steps without a caller, beside the worker's cycles.
    // The head frame whole over m_clientSocket: WM_PACKET_DONE when an
    // end-marked frame has gone out; a frame unanswered after more than
    // kSocketPumpPatience calls counts a failure and is sent again after a
    // reconnect; the fourth failure, or a failed reconnect, closes the client
    // socket and posts WM_LINK_LOST (0, 2). 1 when a frame went out.
    int SocketPumpStep();
    // The head frame's next report through the USB report path; more than
    // kUsbPumpPatience calls on one frame close the device and post
    // WM_LINK_LOST (0, 0). The result of the write.
    int UsbPumpStep();
    static constexpr int kSocketPumpPatience = 80;
    static constexpr int kSocketPumpFailures = 4;
    static constexpr int kUsbPumpPatience = 200;

    // What the last failed transport call reported, for the view's trace.
    std::string GetLastError() const;

    // --- The view's link members ---
    CKTVCommand m_ktvCommand;
    CNet_Socket m_netSocket;
    CHidDevice m_hidDevice;
    CClientSocket m_clientSocket;         // never opened but by SocketPumpStep
    std::atomic<int> m_bConnected{0};     // the link is up
    std::atomic<int> m_bWorkerAlive{0};   // cleared when the worker takes the end event
    std::atomic<int> m_bWorkerAwake{0};   // 0 while suspended
    std::atomic<int> m_nRecvLength{0};    // of the last network receive (-1 error)

private:
    enum LinkEvent { EVENT_EXIT, EVENT_SUSPEND, EVENT_FIRMWARE, EVENT_DATA, LINK_EVENT_COUNT };

    struct ReadOutcome {
        IoResult io;
        bool stopped = false;   // a stop request cut the wait short
    };

    // Sets the end event and waits for the worker to end, pumping.
    void EndWorker();
    void DeviceWorkerProc();
    void Suspend();
    void FirmwareCycle();
    void DataCycle();

    void UsbDataStep();
    int UsbWriteStep();
    int UsbReadStep();
    void NetDataStep();
    int NetSendStep();
    int NetReceiveStep();

    // Waits, ending early on a stop request; true when stopped.
    bool Pause(std::chrono::milliseconds wait) const;
    // Reads in slices until data, an error, the limit or a stop request.
    ReadOutcome ReadWithin(Transport& transport, uint8_t* buffer, int size, std::chrono::milliseconds limit,
                           bool usb) const;
    void Reconnect();
    std::chrono::steady_clock::duration SinceCycleStart() const;
    void PostToOwner(unsigned msg, intptr_t wParam, intptr_t lParam) const;
    void NoteError(const std::string& what);

    MessageTarget* const m_pView;
    ChangeFeed m_changes;
    std::function<void()> m_usbFirmwareStep;
    std::function<void()> m_netFirmwareStep;
    std::function<void()> m_pump;
    LinkTimings m_timings;

    std::array<ManualResetEvent, LINK_EVENT_COUNT> m_linkEvents;
    ManualResetEvent m_resume;        // lets a worker created or suspended go on
    ManualResetEvent m_workerEnded;
    std::unique_ptr<std::thread> m_pWorkerThread;   // window thread only
    bool m_bStopping = false;                       // window thread only: StopTransfer is waiting
    std::chrono::steady_clock::time_point m_cycleStart;   // worker only

    // The pumps' bookkeeping: the frame they last saw (compared, never
    // followed) and the calls on it. Pumping thread only.
    const CSendData* m_pSocketPumpFrame = nullptr;
    int m_nSocketPumpCalls = 0;
    int m_nSocketPumpFailures = 0;
    const CSendData* m_pUsbPumpFrame = nullptr;
    int m_nUsbPumpCalls = 0;

    mutable std::mutex m_errorMutex;
    std::string m_strLastError;   // under m_errorMutex
};
