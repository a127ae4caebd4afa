#include "DeviceLink.h"

#include "LinkFlags.h"
#include "Sync.h"

#include <algorithm>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A wait with no end but the events: re-armed in steps this long.
constexpr milliseconds WAIT_STEP{60 * 60 * 1000};
// StopTransfer looks at the pump this often while the worker finishes.
constexpr milliseconds PUMP_STEP{10};

// The frame's bytes, copied while the caller holds g_csCommand, so they can
// be written after letting go of it.
std::vector<uint8_t> FrameBytes(const CSendData& frame)
{
    const uint8_t* bytes = frame.GetBuffer();
    if (!bytes || frame.GetLength() <= 0)
        return {};
    return std::vector<uint8_t>(bytes, bytes + frame.GetLength());
}

} // namespace

CDeviceLink::CDeviceLink(MessageTarget* view, HidBackend hid)
    : m_ktvCommand(view), m_netSocket(view), m_hidDevice(std::move(hid)), m_pView(view)
{
    if (m_pView)
        g_pNotifyView = m_pView;
    g_pKtvCommand = &m_ktvCommand;
    m_clientSocket.SetCommand(&m_ktvCommand);
}

CDeviceLink::~CDeviceLink()
{
    StopTransfer(false);
    MessageTarget* ours = m_pView;
    g_pNotifyView.compare_exchange_strong(ours, nullptr);
    CKTVCommand* command = &m_ktvCommand;
    g_pKtvCommand.compare_exchange_strong(command, nullptr);
}

void CDeviceLink::SetTimings(const LinkTimings& timings)
{
    m_timings = timings;
    m_changes.SetStatusPollInterval(timings.statusPollInterval);
}

void CDeviceLink::SetFirmwareSteps(std::function<void()> usbStep, std::function<void()> netStep)
{
    m_usbFirmwareStep = std::move(usbStep);
    m_netFirmwareStep = std::move(netStep);
}

void CDeviceLink::SetMessagePump(std::function<void()> pump)
{
    m_pump = std::move(pump);
}

std::string CDeviceLink::GetLastError() const
{
    std::lock_guard lock(m_errorMutex);
    return m_strLastError;
}

void CDeviceLink::NoteError(const std::string& what)
{
    std::lock_guard lock(m_errorMutex);
    m_strLastError = what;
}

void CDeviceLink::PostToOwner(unsigned msg, intptr_t wParam, intptr_t lParam) const
{
    if (m_pView)
        m_pView->Post(msg, wParam, lParam);
}

// --- Start and stop -------------------------------------------------------------------

void CDeviceLink::StartWorker()
{
    for (ManualResetEvent& e : m_linkEvents)
        e.Reset();
    m_resume.Reset();
    m_workerEnded.Reset();
    m_bWorkerAlive = 1;
    m_bWorkerAwake = 0;
    m_pWorkerThread = std::make_unique<std::thread>(&CDeviceLink::DeviceWorkerProc, this);
}

void CDeviceLink::ResumeWorker()
{
    if (m_pWorkerThread && !m_bWorkerAwake)
        m_resume.Set();
}

void CDeviceLink::SuspendWorker()
{
    if (m_pWorkerThread && m_bWorkerAwake)
        m_linkEvents[EVENT_SUSPEND].Set();
}

int CDeviceLink::StartTransfer()
{
    g_bDeviceFault = 0;
    if (!m_pWorkerThread) {
        StartWorker();
        m_linkEvents[g_statusFlags[SF_FIRMWARE_MODE] ? EVENT_FIRMWARE : EVENT_DATA].Set();
        ResumeWorker();
    }
    g_bLinkRunning = 1;
    m_bConnected = 1;
    return 1;
}

int CDeviceLink::StopTransfer(bool release)
{
    // A handler run by the pump may try to stop the link again; the call
    // already waiting finishes the job.
    if (m_bStopping)
        return 0;
    if (m_pWorkerThread) {
        m_bStopping = true;
        EndWorker();
        m_bStopping = false;
    }
    if (!release)
        return 0;
    // Only a release forgets the ended worker and its events; the next
    // StartTransfer then makes new ones.
    m_pWorkerThread.reset();
    for (ManualResetEvent& e : m_linkEvents)
        e.Reset();
    g_bLinkRunning = 0;
    m_bConnected = 0;
    m_netSocket.StartPolling();
    return 1;
}

void CDeviceLink::EndWorker()
{
    ResumeWorker();
    m_linkEvents[EVENT_EXIT].Set();
    // The worker may be waiting for the view to handle a message it sent;
    // the pump lets the view do so while we wait here.
    while (!m_workerEnded.Wait(m_pump ? PUMP_STEP : WAIT_STEP))
        if (m_pump)
            m_pump();
    // A worker already ended by a stop without release was joined then.
    if (m_pWorkerThread->joinable())
        m_pWorkerThread->join();
}

// --- The worker ---------------------------------------------------------------------

void CDeviceLink::DeviceWorkerProc()
{
    // Created suspended: nothing runs before StartTransfer has chosen the event.
    Suspend();
    for (;;) {
        m_bWorkerAlive = 1;
        m_bWorkerAwake = 1;
        const int which = WaitForAny({&m_linkEvents[EVENT_EXIT], &m_linkEvents[EVENT_SUSPEND],
                                      &m_linkEvents[EVENT_FIRMWARE], &m_linkEvents[EVENT_DATA]},
                                     m_timings.idleWait);
        switch (which) {
        case EVENT_EXIT:
            m_bWorkerAlive = 0;
            m_workerEnded.Set();
            return;
        case EVENT_SUSPEND:
            // One request, one suspension: after ResumeWorker it cycles again.
            m_linkEvents[EVENT_SUSPEND].Reset();
            m_bWorkerAwake = 0;
            Suspend();
            break;
        case EVENT_FIRMWARE:
            FirmwareCycle();
            break;
        case EVENT_DATA:
            DataCycle();
            break;
        default:
            break;   // the idle time-out: look again
        }
    }
}

void CDeviceLink::Suspend()
{
    while (WaitForAny({&m_resume, &m_linkEvents[EVENT_EXIT]}, WAIT_STEP) < 0) {
    }
    m_resume.Reset();
}

void CDeviceLink::FirmwareCycle()
{
    // A device that answered a firmware frame with empty data takes no
    // further frame of this update: it would get the same one again.
    if (g_bUpdateDone || g_bDeviceFault) {
        m_linkEvents[EVENT_FIRMWARE].Reset();
        return;
    }
    const std::function<void()>* step = nullptr;
    bool up = false;
    if (g_linkType == LinkType::Usb) {
        step = &m_usbFirmwareStep;
        up = g_bLinkRunning != 0;
    } else if (g_linkType == LinkType::Network) {
        step = &m_netFirmwareStep;
        up = g_netLinkOpen != 0;
    }
    if (up && step && *step)
        (*step)();
    else
        Pause(m_timings.noLinkWait);
}

void CDeviceLink::DataCycle()
{
    // A paused update or a device that refused to answer: no more data
    // cycles until a new StartTransfer.
    if (g_bLinkPaused || g_bDeviceFault) {
        m_linkEvents[EVENT_DATA].Reset();
        return;
    }
    if (g_linkType == LinkType::Usb) {
        UsbDataStep();
    } else if (g_linkType == LinkType::Network) {
        if (g_netLinkOpen)
            NetDataStep();
        else
            Pause(m_timings.noLinkWait);
    }
    Pause(m_timings.cyclePause);
}

bool CDeviceLink::Pause(milliseconds wait) const
{
    return m_linkEvents[EVENT_EXIT].Wait(wait);
}

CDeviceLink::ReadOutcome CDeviceLink::ReadWithin(Transport& transport, uint8_t* buffer, int size,
                                                 milliseconds limit, bool usb) const
{
    const auto end = Clock::now() + limit;
    for (;;) {
        if (StopRequested() || (usb && !g_bLinkRunning))
            return {IoResult::TimedOut(), true};
        const auto left = std::chrono::ceil<milliseconds>(end - Clock::now());
        if (left <= milliseconds::zero())
            return {IoResult::TimedOut(), false};
        IoResult r = transport.Read(buffer, size, std::min(left, m_timings.slice));
        if (r.status != IoResult::Timeout)
            return {std::move(r), false};
    }
}

Clock::duration CDeviceLink::SinceCycleStart() const
{
    return Clock::now() - m_cycleStart;
}

// --- USB data cycle ---------------------------------------------------------------------

void CDeviceLink::UsbDataStep()
{
    m_cycleStart = Clock::now();
    if (UsbWriteStep())
        UsbReadStep();
}

int CDeviceLink::UsbWriteStep()
{
    if (!m_hidDevice.IsOpen()) {
        // The remembered device, opened again, gets the head frame whole.
        if (m_hidDevice.OpenHidDevice())
            m_ktvCommand.RewindHead();
        else
            PostToOwner(WM_LINK_LOST, 0, 0);
        return 0;
    }
    if (!g_bLinkRunning)
        return 0;

    {
        CommandLock lock(g_csCommand);
        if (!m_ktvCommand.GetHead()) {
            // Its reply is read in a later cycle, once it has gone out.
            m_changes.QueueNext(m_ktvCommand);
            return 0;
        }
    }
    // The head goes out from its cursor, one report at a time: a frame that
    // is all out is not written again (only a refusal or a reopened device
    // rewinds it), and one cut short by a stop goes on where it was.
    while (g_bLinkRunning) {
        uint8_t chunk[HID_CHUNK_SIZE];
        if (!m_ktvCommand.TakeHeadChunk(chunk))
            return 1;
        const IoResult written = m_hidDevice.WriteFrame(chunk, HID_CHUNK_SIZE);
        if (written.status != IoResult::Ok) {
            NoteError(written.error);
            PostToOwner(WM_LINK_LOST, 0, 0);
            return 0;
        }
    }
    return 0;
}

int CDeviceLink::UsbReadStep()
{
    bool longWait = false;
    {
        CommandLock lock(g_csCommand);
        const CSendData* head = m_ktvCommand.GetHead();
        longWait = head && head->IsLongWait();
    }
    const milliseconds perReport = longWait ? m_timings.usbReportWaitLong : m_timings.usbReportWait;
    const milliseconds overall = longWait ? m_timings.usbCycleLimitLong : m_timings.usbCycleLimit;

    for (;;) {
        if (!g_bLinkRunning)
            return 0;
        const ReadOutcome r = ReadWithin(m_hidDevice, g_hidInReport, HID_REPORT_SIZE, perReport, true);
        if (r.stopped)
            return 0;
        if (r.io.status == IoResult::Timeout) {
            if (g_bLinkRunning)
                PostToOwner(WM_LINK_LOST, 0, 0);
            return 1;
        }
        if (r.io.status != IoResult::Ok) {
            NoteError(r.io.error);
            PostToOwner(WM_LINK_LOST, 0, 0);
            return 0;
        }
        if (m_ktvCommand.OnUsbReport(r.io.count))
            return 1;
        // Reports that never complete a reply (a refusal is not one).
        if (SinceCycleStart() > overall) {
            if (Pause(m_timings.usbGiveUpPause))
                return 0;
            if (g_bLinkRunning)
                PostToOwner(WM_LINK_LOST, 0, 0);
            return 0;
        }
    }
}

// --- Network data cycle --------------------------------------------------------------

void CDeviceLink::NetDataStep()
{
    m_cycleStart = Clock::now();
    if (NetSendStep())
        NetReceiveStep();
}

int CDeviceLink::NetSendStep()
{
    std::vector<uint8_t> frame;
    const CSendData* sent = nullptr;
    bool longWait = false;
    bool giveUp = false;
    {
        CommandLock lock(g_csCommand);
        CSendData* head = m_ktvCommand.GetHead();
        if (!head) {
            m_changes.QueueNext(m_ktvCommand);
            return 0;
        }
        if (head->GetFirmwareCode() != 0)
            return 0;   // firmware frames go by the firmware steps
        const int attempt = head->GetRetryCount() + 1;
        head->SetRetryCount(attempt);
        if (attempt > 2) {
            // The third turn of an unanswered frame: the link is lost, once.
            if (attempt == 3) {
                g_netLinkOpen = 0;
                giveUp = true;
            } else {
                return 0;
            }
        } else {
            head->Rewind();
            frame = FrameBytes(*head);
            longWait = head->IsLongWait();
            sent = head;
        }
    }
    if (giveUp) {
        PostToOwner(WM_LINK_LOST, 0, 0);
        return 0;
    }

    const IoResult written = m_netSocket.WriteFrame(frame.data(), static_cast<int>(frame.size()));
    if (written.status != IoResult::Ok) {
        NoteError(written.error);
        Reconnect();
        return 0;
    }
    if (!longWait)
        return 1;

    // The WiFi module's reset: it restarts and answers nothing. The frame
    // leaves the queue now, so it is never sent a second time.
    {
        CommandLock lock(g_csCommand);
        if (m_ktvCommand.GetHead() == sent)
            m_ktvCommand.SendNext();
    }
    if (Pause(m_timings.wifiResetWait))
        return 0;
    g_bTransferActive = 0;
    if (Pause(m_timings.wifiResetTail))
        return 0;
    PostToOwner(WM_WIFI_RESET_DONE, 0, 0);
    return 0;
}

int CDeviceLink::NetReceiveStep()
{
    for (;;) {
        const ReadOutcome r = ReadWithin(m_netSocket, g_netRecvBuf, NET_RECV_BUFFER_SIZE,
                                         milliseconds(m_netSocket.GetReceiveTimeout()), false);
        if (r.stopped)
            return 0;
        if (r.io.status == IoResult::Timeout) {
            if (m_netSocket.IsDeviceOnLocalSubnet()) {
                Reconnect();
                return 0;
            }
            g_netLinkOpen = 0;
            PostToOwner(WM_LINK_LOST, 0, 0);
            return 1;
        }
        if (r.io.status != IoResult::Ok) {
            // The module closed or reset the connection: no reply can come
            // on it, so there is nothing to wait out.
            m_nRecvLength = r.io.status == IoResult::Closed ? 0 : -1;
            NoteError(r.io.error);
            break;
        }
        m_nRecvLength = r.io.count;
        if (m_ktvCommand.OnNetworkData(r.io.count))
            return 1;
        if (SinceCycleStart() >= m_timings.netGiveUp)
            break;
    }

    if (!m_bConnected)
        return 0;
    if (m_netSocket.IsDeviceOnLocalSubnet()) {
        Reconnect();
        return 0;
    }
    g_netLinkOpen = 0;
    PostToOwner(WM_LINK_LOST, 0, 2);
    return 0;
}

void CDeviceLink::Reconnect()
{
    m_netSocket.Close();
    if (Pause(m_timings.netReconnectPause))
        return;
    m_netSocket.Connect([this] { return StopRequested(); });
}

// --- The pumps without a caller ----------------------------------------------------------

int CDeviceLink::SocketPumpStep()
{
    std::vector<uint8_t> frame;
    bool endOfWrite = false;
    bool endOfRead = false;
    const CSendData* head = nullptr;
    {
        CommandLock lock(g_csCommand);
        CSendData* h = m_ktvCommand.GetHead();
        if (!h) {
            m_pSocketPumpFrame = nullptr;
            return 0;
        }
        if (h != m_pSocketPumpFrame) {
            m_pSocketPumpFrame = h;
            m_nSocketPumpCalls = 0;
        }
        head = h;
        if (h->HasMore()) {
            frame = FrameBytes(*h);
            endOfWrite = h->IsEndOfWrite();
            endOfRead = h->IsEndOfRead();
        }
    }

    if (!frame.empty() && m_clientSocket.Send(frame.data(), static_cast<int>(frame.size())).status == IoResult::Ok) {
        {
            CommandLock lock(g_csCommand);
            if (CSendData* h = m_ktvCommand.GetHead(); h == head)
                h->SetMoreFlag(false);
        }
        if (endOfWrite)
            PostToOwner(WM_PACKET_DONE, 0, 1);
        else if (endOfRead)
            PostToOwner(WM_PACKET_DONE, 0, 0);
        return 1;
    }

    // Out and unanswered, or not out at all.
    if (++m_nSocketPumpCalls <= kSocketPumpPatience)
        return 0;
    m_nSocketPumpCalls = 0;
    const bool reconnected = ++m_nSocketPumpFailures < kSocketPumpFailures &&
                             m_clientSocket.Connect(GetDeviceIp(), g_nDevicePort);
    if (!reconnected) {
        m_nSocketPumpFailures = 0;
        m_clientSocket.Close();
        PostToOwner(WM_LINK_LOST, 0, 2);
        return 0;
    }
    CommandLock lock(g_csCommand);
    if (CSendData* h = m_ktvCommand.GetHead(); h == head) {
        h->Rewind();
        h->SetMoreFlag(true);
    }
    return 0;
}

int CDeviceLink::UsbPumpStep()
{
    {
        CommandLock lock(g_csCommand);
        const CSendData* head = m_ktvCommand.GetHead();
        if (head != m_pUsbPumpFrame) {
            m_pUsbPumpFrame = head;
            m_nUsbPumpCalls = 0;
        }
    }
    if (m_pUsbPumpFrame && ++m_nUsbPumpCalls > kUsbPumpPatience) {
        m_nUsbPumpCalls = 0;
        m_hidDevice.CloseHid();
        PostToOwner(WM_LINK_LOST, 0, 0);
        return 0;
    }
    return m_ktvCommand.WriteUsbReport(m_hidDevice);
}
