// The serial link to the device: a terminal device (USB adapter or built-in
// port) at 57600 baud, 8 data bits, no parity, 1 stop bit, raw.
//
// CSerialPort opens and configures the port and runs the monitor thread, the
// only thread that writes to or reads from it: it writes the frame in flight
// and feeds what comes back, byte by byte, to the reply parser. CSerialLink is
// the link's driver as the view owns it: it opens and closes the port and, on
// a driver thread of its own, hands the queued frames to the monitor one at a
// time and waits until each has been dealt with.
//
// Failures of the monitor are posted to the view as WM_LINK_LOST with
// lParam 3; the view then closes the link.
#pragma once

#include "ChangeFeed.h"
#include "Event.h"
#include "WindowMessage.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

class CKTVCommand;
class CKTV_Data;
class CSendData;

// Entries of g_commFlags that only the serial link uses.
constexpr int CF_FRAME_WRITTEN = 0;      // the frame in flight has gone out
constexpr int CF_EMPTY_POLLS_LOW = 12;   // 16-bit count of polls that found no byte
constexpr int CF_EMPTY_POLLS_HIGH = 13;
int SerialEmptyPolls();

// Comm events a port may be asked to watch (the event mask).
constexpr uint32_t EV_RXCHAR = 0x0001;
constexpr uint32_t EV_CTS = 0x0008;
constexpr uint32_t EV_DSR = 0x0010;
constexpr int SERIAL_WRITE_BUFFER_SIZE = 512;

// The monitor's events, in the order it gives them priority.
enum SerialEvent { SE_SHUTDOWN = 0, SE_WRITE = 1, SE_COMM = 2, SE_NEXT = 3, SERIAL_EVENT_COUNT = 4 };

// The four manual-reset events of a port's monitor, indexed by SerialEvent.
class SerialEvents;
// The open port's events, which its monitor waits on and SignalEvent and the
// link's driver signal; and the event that tells the driver the frame in
// flight has been dealt with. Set when a port opens, null again when it
// closes; the port object owns both.
extern std::atomic<SerialEvents*> g_serialEvents;
extern std::atomic<ManualResetEvent*> g_hSerialFrameDone;
// Both as at program load.
void ResetSerialGlobals();

// Every wait of the serial link. Tests shorten or lengthen them.
struct SerialTimings {
    using ms = std::chrono::milliseconds;
    // How long the monitor waits for input while a frame is in flight: an
    // ordinary frame, the frame that ends a bulk sequence, any frame in
    // firmware mode. Four such waits in silence end the link.
    ms replyWait{500};
    ms endMarkReplyWait{2000};
    ms firmwareReplyWait{5000};
    ms afterWrite{10};
    ms afterFirmwareStart{4000};  // the device erases its flash after the start frame
    ms afterReceive{5};
    ms beforeRetryReceive{10};
    ms writeStall{1000};          // the port's write time-out
    // The driver's bound on one frame. The monitor gives up on a frame after
    // four reply waits of at most 5 s, so this is only reached when it is stuck.
    ms frameDoneWait{30000};
    ms idleWait{50};              // the driver with nothing to send
    ms statusPollInterval{STATUS_POLL_INTERVAL};
};

// One serial port found on this computer.
struct SerialPortEntry {
    std::string strPath;       // device file to open
    std::string strPortName;   // kernel name (ttyUSB0)
    std::string strName;       // the name shown and handed to ConnectSerial
    bool bUsb = false;         // the port belongs to a USB device
    std::string strDesc;
};

// Lists the serial ports of /dev (ttyS*, ttyUSB*, ttyACM*, in that order and
// by number) that the system reports present (/sys/class/tty: a device
// behind the name, and for a UART port a known type). Without probe none is
// opened; with probe each is opened and closed at once, and one that cannot
// be opened is left out. Pseudo-terminals are never listed. False when the
// folder cannot be read (the list is then empty).
bool EnumSerialPorts(std::vector<SerialPortEntry>& list, bool probe);
// The same over another folder of device files and of terminal records.
bool EnumSerialPortsIn(const std::string& folder, std::vector<SerialPortEntry>& list, bool probe,
                       const std::string& sysTty = "/sys/class/tty");

// What a COM port list shows and selects for a remembered port name.
struct ComPortChoice {
    std::vector<std::string> names;   // "NULL" alone when there is no port
    int selected = 0;
    std::string remembered;           // the name now remembered: the selected one
};
ComPortChoice ChooseComPort(const std::vector<SerialPortEntry>& ports, const std::string& remembered);

class CSerialPort {
public:
    // command: the parser the monitor feeds, and whose queue holds the frames.
    // view: told of the monitor's failure (not owned; may be null).
    CSerialPort(CKTVCommand& command, MessageTarget* view);
    // Closes the port: no monitor outlives it.
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens and configures the port (parity 'N', 'E' or 'O'). False when the
    // name names no terminal or it is in exclusive use; then the port is
    // closed. A file that opens but is no terminal has its failed settings
    // shown first. Other configuration failures are shown and the open goes on.
    // Window thread. The owner is kept and not used; the event mask and the
    // write buffer's size are kept for their getters and WriteToPort.
    bool InitPort(MessageTarget* owner, const std::string& portName, int baud, char parity, int dataBits,
                  int stopBits, uint32_t eventMask = EV_RXCHAR | EV_CTS,
                  int writeBufferSize = SERIAL_WRITE_BUFFER_SIZE);
    bool StartMonitoring();
    // Hold the monitor at the start of its next pass, and let it go on.
    // Nothing calls them. Each returns true.
    bool StopMonitoring();
    bool RestartMonitoring();
    bool IsMonitorHeld() const { return m_bMonitorHeld != 0; }
    // Ends the monitor (serving the pump meanwhile, see SetWaitPump) and
    // closes the port. Always true.
    bool ClosePort();

    void SignalEvent(int index);
    // An open port only: keeps at most the write buffer's size less one
    // characters of text, zero-ended, and signals the write event, on which
    // the monitor writes the frame in flight. Nothing calls it.
    void WriteToPort(const std::string& text);
    // The line settings InitPort applied, the event mask, the buffer's size.
    termios GetDCB() const;
    uint32_t GetCommEvents() const { return m_dwEventMask; }
    int GetWriteBufferSize() const { return m_nWriteBufferSize; }
    // The monitor's failure: the thread ends at its next check and the view
    // hears WM_LINK_LOST (0, 3), once.
    void ReportCommError();
    // Shows the failed call with the system's text and the port's name.
    void ShowCommError(const char* call, int error);

    // The frame the monitor writes and waits for; set by the link's step,
    // valid while it is the queue's head; handing one over resets FrameDone.
    // Caller holds g_csCommand.
    void SetFrameInFlight(CSendData* frame);

    // g_hSerialFrameDone while this port is open: set when the frame in
    // flight has been dealt with (answered, refused, or gone from the
    // queue), and by ClosePort and ReportCommError, so the driver never
    // waits for it in vain. Reset as a frame is handed over.
    ManualResetEvent& FrameDone() { return m_frameDone; }

    // Called while ClosePort waits for the monitor, which may be waiting for
    // the view to handle a message the parser sent: the view pumps its
    // events here.
    void SetWaitPump(std::function<void()> pump) { m_waitPump = std::move(pump); }

    // Before the port opens: the monitor reads them unguarded.
    void SetTimings(const SerialTimings& timings) { m_timings = timings; }
    const SerialTimings& GetTimings() const { return m_timings; }

    bool IsOpen() const;
    bool IsMonitorAlive() const { return m_bThreadAlive != 0; }
    bool IsCloseRequested() const { return m_bCloseRequested != 0; }
    std::string GetPortName() const;

private:
    void MonitorProc();
    void StopMonitor();
    // One pass of the monitor after its start-of-pass checks; false ends it.
    bool WaitForWork();
    // The reply wait of the frame in flight, none without one; caller holds g_csCommand.
    std::optional<std::chrono::milliseconds> ReplyWaitLocked() const;
    void OnReplyTimeout();
    void WriteFrameInFlight();
    void Receive();
    void RequestRewrite();
    void FrameDealtWith();
    // Waits ms unless shutdown comes first.
    void Pause(std::chrono::milliseconds ms);
    // The frame in flight while it is still queued; caller holds g_csCommand.
    CSendData* FrameInFlightLocked() const;
    int AttemptsOnFrame() const;
    void CloseDevice();

    CKTVCommand& m_command;
    MessageTarget* const m_pView;
    SerialTimings m_timings;
    std::function<void()> m_waitPump;

    std::atomic<int> m_bCloseRequested{0};
    std::unique_ptr<std::thread> m_pThread;   // the monitor; window thread
    std::atomic<int> m_bThreadAlive{0};
    mutable std::mutex m_csSync;       // the device during configuration, one write, one read
    int m_hComm = -1;                  // under m_csSync; the monitor only runs while it is open
    MessageTarget* m_pOwner = nullptr; // given to InitPort; nothing uses it
    std::string m_szPortName;          // under m_csSync
    std::unique_ptr<SerialEvents> m_events;  // shutdown, write, comm, next
    ManualResetEvent m_frameDone;
    ManualResetEvent m_monitorEnded;
    CSendData* m_pFrameInFlight = nullptr;   // under g_csCommand, with g_statusFlags[SF_SERIAL_IN_FLIGHT]
    termios m_dcb{};                          // under m_csSync
    std::atomic<uint32_t> m_dwEventMask{0};   // set by InitPort, window thread
    std::atomic<int> m_nWriteBufferSize{0};
    std::vector<char> m_pWriteBuffer;         // under m_csSync
    std::atomic<int> m_bMonitorHeld{0};
    ManualResetEvent m_monitorResume;
};

class CSerialLink {
public:
    // view: receives the monitor's WM_LINK_LOST (not owned; may be null).
    CSerialLink(CKTVCommand& command, MessageTarget* view);
    ~CSerialLink();
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // The data set asked for the next change when nothing is queued (the
    // view's m_pKtvData); none: nothing is asked.
    void SetDataSet(CKTV_Data* data);

    // Opens the port at 57600 8N1 and starts the monitor and the driver.
    bool ConnectSerial(const std::string& portName);
    // Stops the driver and closes the port; the link's edits are no longer
    // sent (g_editFlag, every pending flag and g_bTransferActive cleared).
    bool DisconnectSerial();
    // One step of the driver: true when the queue's head is now the frame in
    // flight. With nothing queued the data set's next change (or, paced, the
    // status poll) is queued, as the worker does.
    bool SerialLinkStep();

    bool IsConnected() const { return m_bConnected != 0; }
    CSerialPort& Port() { return m_serialPort; }
    // Before ConnectSerial.
    void SetTimings(const SerialTimings& timings);

private:
    void DriverProc();
    void StopDriver();

    CKTVCommand& m_command;
    CSerialPort m_serialPort;
    ChangeFeed m_changes;
    std::atomic<CKTV_Data*> m_pKtvData{nullptr};   // for the pending flags cleared on disconnect
    std::atomic<int> m_bConnected{0};
    std::thread m_driver;
    ManualResetEvent m_driverStop;
};
