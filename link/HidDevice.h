// The device over USB: a HID device of one fixed identity, found through
// hidapi (hidraw), chosen so that no other running copy of the program uses
// it (an in-use mark per device path in the settings group USB), and carried
// as 65-byte reports: report id 0 and 64 frame bytes.
//
// The window thread lists, opens and closes the device; the worker writes and
// reads it and reopens it when it finds it closed. Closing happens only after
// the worker has been stopped; a lock keeps even a stray close from pulling
// the handle out from under a read.
#pragma once

#include "SendData.h"
#include "Transport.h"

#include <QSettings>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's identity (HID attributes); all three must match.
constexpr unsigned short HID_VENDOR_ID = 0x0483;
constexpr unsigned short HID_PRODUCT_ID = 0x5750;
constexpr unsigned short HID_VERSION_NUMBER = 0x0200;

// The input report the worker reads into: byte 0 the report id, 1..64 the
// device's bytes. Worker only.
extern uint8_t g_hidInReport[HID_REPORT_SIZE];

// Paths of the matching devices found by the last listing, and the chosen
// device's path (empty when none). Under g_csCommand.
extern std::vector<std::string> g_hidPaths;
extern std::string g_strHidPath;
// The report, the listing and the chosen path as at program load.
void ResetHidGlobals();

class HidPort;
// The open device's one handle, by which it is read and written; null while
// no device is open. Set and cleared under the handle lock of HidDevice.cpp.
extern std::atomic<HidPort*> g_hHidRead;
extern std::atomic<HidPort*> g_hHidWrite;

// One open HID device as hidapi presents it; a stand-in device replaces it in
// tests. Results as hidapi gives them: bytes moved, 0 for a read that timed
// out, -1 on failure (Error says why).
class HidPort {
public:
    // data[0] is the report id.
    virtual int Write(const uint8_t* data, size_t length) = 0;
    // The report's bytes without a report id: hidraw does not prepend one for
    // a device with a single unnumbered report.
    virtual int ReadTimeout(uint8_t* data, size_t length, int milliseconds) = 0;
    virtual std::string Error() = 0;
    virtual ~HidPort() = default;
};

// How devices are listed and opened: hidapi, or a stand-in.
struct HidBackend {
    // Paths of present devices of the identity above, in enumeration order.
    std::function<std::vector<std::string>()> enumerate;
    // The open device, or null when the path cannot be opened.
    std::function<std::unique_ptr<HidPort>(const std::string& path)> open;
};
HidBackend HidApiBackend();

enum class HidNotice { Arrival, RemovalComplete };

class CHidDevice : public Transport {
public:
    explicit CHidDevice(HidBackend backend = HidApiBackend());
    ~CHidDevice() override;
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    // --- In-use marks ---
    // The settings group USB that holds the marks, one value per device path
    // in use (data "0"). The group comes into being with its first mark.
    std::unique_ptr<QSettings> OpenDeviceRegistryKey() const;
    // 1 when no running copy has marked the path.
    int IsDevicePathFree(const std::string& path) const;
    void MarkDeviceInUse();
    void ReleaseDeviceMark();
    // Clears every mark, also those of copies that ended without releasing theirs.
    void RecreateUsbKey();
    // Removes the group with every mark in it.
    void DeleteUsbKey();

    // --- Choosing and opening ---
    // Lists the matching devices into g_hidPaths; with none, clears every mark
    // and g_bLinkRunning and returns 0.
    int EnumHidDevices();
    // Keeps g_strHidPath when free, else takes the first free listed path;
    // 0 (and g_strHidPath empty) when none is free.
    int FindFreeDevice();
    // Opens g_strHidPath; on success drops stale input, sets g_bLinkRunning
    // and marks the path in use.
    int OpenHidDevice();
    // FindFreeDevice and OpenHidDevice, then every listed free path in turn;
    // success sets g_linkType to USB.
    int ConnectUsb();
    // Opens path when it is free; the caller starts the link on success.
    int ConnectUsbPath(const std::string& path);
    // Closes and connects again (the device restarts during an update).
    int ReopenUsb();
    // Closes the handle and clears both reports.
    void CloseHid();

    // --- Transport ---
    IoResult WriteFrame(const uint8_t* frame, int length) override;
    IoResult Read(uint8_t* buffer, int size, std::chrono::milliseconds timeout) override;
    void Close() override { CloseHid(); }
    bool IsOpen() const override;

    // --- Arrival and removal ---
    // Watches hidraw devices come and go (libudev) and calls onNotice on a
    // thread of its own: arrival only for devices of our identity, removal for
    // any. The callback must only post to its window. False when the system
    // offers no monitor.
    bool RegisterHidNotification(std::function<void(HidNotice, const std::string& path)> onNotice);
    void UnregisterHidNotification();

private:
    struct DeviceWatch;   // the libudev monitor and its thread

    bool OpenPath(const std::string& path);

    HidBackend m_backend;
    std::unique_ptr<HidPort> m_port;   // the handle's owner; under the handle lock
    std::unique_ptr<DeviceWatch> m_watch;
};
