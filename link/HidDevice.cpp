/*
 * Finds, claims, opens and drives the USB HID device. A listing from the backend fills g_hidPaths,
 * and a path is taken only when the settings group holds no in-use mark for it. The chosen path is
 * then opened, drained of stale input, published as the single read and write handle, and marked.
 * WriteFrame cuts frames into reports that start with report id 0, and Read puts the device's
 * bytes after a zero id byte. g_handleMutex serializes reads, writes, publishing and closing,
 * while the listing and chosen path sit under g_csCommand; a libudev thread reports arrivals and
 * removals until its eventfd is signalled.
 */
#include "HidDevice.h"

#include "LinkFlags.h"
#include "Settings.h"
#include "Sync.h"

#include <hidapi.h>
#include <libudev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

uint8_t g_hidInReport[HID_REPORT_SIZE];
std::vector<std::string> g_hidPaths;
std::string g_strHidPath;
std::atomic<HidPort*> g_hHidRead{nullptr};
std::atomic<HidPort*> g_hHidWrite{nullptr};

namespace {
// Guards the handle globals and the port behind them: a read or write holds
// it for its whole call, an open or close to change them.
std::mutex g_handleMutex;
}

void ResetHidGlobals()
{
    std::memset(g_hidInReport, 0, sizeof g_hidInReport);
    g_hidPaths.clear();
    g_strHidPath.clear();
    // Only the handle pointers are cleared here; the port objects they name are not closed, so
    // whichever CHidDevice owns one keeps it.
    std::lock_guard lock(g_handleMutex);
    g_hHidRead = nullptr;
    g_hHidWrite = nullptr;
}

namespace {

// Reports a freshly opened device may still hold from before; more than this
// and the device is streaming, not holding stale input.
constexpr int MAX_STALE_REPORTS = 64;

std::string FromWide(const wchar_t* text)
{
    // A null message from hid_error becomes "unknown error", so Error always has text for an
    // IoResult.
    return text ? QString::fromWCharArray(text).toStdString() : std::string("unknown error");
}

// hidapi is set up once for the process; when that fails no device can be
// listed or opened.
bool InitHidApi()
{
    // A function-local static runs hid_init at most once, even across threads; a failure is
    // remembered and never retried.
    static const bool ready = hid_init() == 0;
    return ready;
}

class HidApiPort : public HidPort {
public:
    explicit HidApiPort(hid_device* device) : m_device(device) {}
    ~HidApiPort() override { hid_close(m_device); }
    int Write(const uint8_t* data, size_t length) override { return hid_write(m_device, data, length); }
    int ReadTimeout(uint8_t* data, size_t length, int milliseconds) override
    {
        return hid_read_timeout(m_device, data, length, milliseconds);
    }
    std::string Error() override { return FromWide(hid_error(m_device)); }

private:
    hid_device* m_device;
};

std::vector<std::string> EnumerateHidApi()
{
    std::vector<std::string> paths;
    if (!InitHidApi())
        return paths;
    // hid_enumerate matches vendor and product; the release number is checked below, and entries
    // without a path are dropped, so paths keep enumeration order.
    hid_device_info* list = hid_enumerate(HID_VENDOR_ID, HID_PRODUCT_ID);
    for (const hid_device_info* d = list; d; d = d->next)
        if (d->release_number == HID_VERSION_NUMBER && d->path)
            paths.emplace_back(d->path);
    hid_free_enumeration(list);
    return paths;
}

std::unique_ptr<HidPort> OpenHidApi(const std::string& path)
{
    hid_device* device = InitHidApi() ? hid_open_path(path.c_str()) : nullptr;
    if (!device)
        return nullptr;
    return std::make_unique<HidApiPort>(device);
}

// A device path holds '/', which the settings store reads as a group
// separator: the mark's name is the path percent-encoded.
QString MarkKey(const std::string& path)
{
    // For example, "/dev/hidraw0" becomes "%2Fdev%2Fhidraw0", which the settings store keeps as
    // one key rather than nested groups.
    return QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding());
}

constexpr const char* USB_GROUP = "USB";

std::string HidPath()
{
    // The path is copied under g_csCommand, so the caller can use it after the lock is gone.
    CommandLock lock(g_csCommand);
    return g_strHidPath;
}

void SetHidPath(const std::string& path)
{
    CommandLock lock(g_csCommand);
    g_strHidPath = path;
}

std::vector<std::string> HidPaths()
{
    CommandLock lock(g_csCommand);
    return g_hidPaths;
}

} // namespace

HidBackend HidApiBackend()
{
    return {EnumerateHidApi, OpenHidApi};
}

struct CHidDevice::DeviceWatch {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    int stopFd = -1;
    std::thread thread;

    ~DeviceWatch()
    {
        // The thread exists only after a full registration. Writing 1 to the eventfd wakes its
        // poll, and the write is retried on EINTR. The join comes before the fd and monitor are
        // released, because the thread reads both.
        if (thread.joinable()) {
            const uint64_t one = 1;
            while (write(stopFd, &one, sizeof one) < 0 && errno == EINTR) {
            }
            thread.join();
        }
        if (stopFd >= 0)
            close(stopFd);
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }
};

CHidDevice::CHidDevice(HidBackend backend) : m_backend(std::move(backend)) {}

CHidDevice::~CHidDevice()
{
    UnregisterHidNotification();
    CloseHid();
}

// --- In-use marks ---------------------------------------------------------------

std::unique_ptr<QSettings> CHidDevice::OpenDeviceRegistryKey() const
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    settings->beginGroup(QLatin1String(USB_GROUP));
    return settings;
}

int CHidDevice::IsDevicePathFree(const std::string& path) const
{
    // Only the key's presence matters; a mark written by any copy sharing this settings store
    // makes the path taken, our own included.
    return OpenDeviceRegistryKey()->contains(MarkKey(path)) ? 0 : 1;
}

void CHidDevice::MarkDeviceInUse()
{
    const std::string path = HidPath();
    if (path.empty())
        return;
    const std::unique_ptr<QSettings> marks = OpenDeviceRegistryKey();
    // The value's data is never read; sync writes the mark out at once so other running copies see
    // it.
    marks->setValue(MarkKey(path), QStringLiteral("0"));
    marks->sync();
}

void CHidDevice::ReleaseDeviceMark()
{
    const std::string path = HidPath();
    if (path.empty())
        return;
    const std::unique_ptr<QSettings> marks = OpenDeviceRegistryKey();
    marks->remove(MarkKey(path));
    marks->sync();
}

void CHidDevice::DeleteUsbKey()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->remove(QLatin1String(USB_GROUP));
    settings->sync();
}

void CHidDevice::RecreateUsbKey()
{
    // An empty group is what a freshly created one is.
    DeleteUsbKey();
}

// --- Choosing and opening -----------------------------------------------------------

int CHidDevice::EnumHidDevices()
{
    // A backend without an enumerate function counts as finding nothing.
    std::vector<std::string> found = m_backend.enumerate ? m_backend.enumerate() : std::vector<std::string>{};
    const bool any = !found.empty();
    {
        CommandLock lock(g_csCommand);
        g_hidPaths = std::move(found);
    }
    if (!any) {
        // No device of ours is present, so no mark can be in use.
        RecreateUsbKey();
        g_bLinkRunning = 0;
        return 0;
    }
    return 1;
}

int CHidDevice::FindFreeDevice()
{
    const std::string current = HidPath();
    // Our own mark makes our current path look taken, so after an open this falls through to a
    // fresh listing.
    if (!current.empty() && IsDevicePathFree(current))
        return 1;
    EnumHidDevices();
    for (const std::string& path : HidPaths()) {
        if (IsDevicePathFree(path)) {
            SetHidPath(path);
            return 1;
        }
    }
    // With no free path the chosen path is empty, and OpenHidDevice then fails at once.
    SetHidPath({});
    return 0;
}

bool CHidDevice::OpenPath(const std::string& path)
{
    std::unique_ptr<HidPort> port = m_backend.open ? m_backend.open(path) : nullptr;
    if (!port)
        return false;
    // Input the device queued before we opened it answers nothing of ours.
    uint8_t stale[HID_CHUNK_SIZE];
    // Reads with a zero timeout until one returns 0 or an error, at most 64 times. This runs
    // before the handle is published, so the worker never reads this input.
    for (int n = 0; n < MAX_STALE_REPORTS && port->ReadTimeout(stale, sizeof stale, 0) > 0; ++n) {
    }
    std::lock_guard lock(g_handleMutex);
    // Assigning m_port destroys any port it held before, which closes that device while still
    // under the lock.
    m_port = std::move(port);
    // One handle serves both directions.
    g_hHidRead = m_port.get();
    g_hHidWrite = m_port.get();
    return true;
}

int CHidDevice::OpenHidDevice()
{
    const std::string path = HidPath();
    if (path.empty() || !OpenPath(path))
        return 0;
    // The running flag and the mark are set only after the open succeeded, so a failed open leaves
    // no mark behind.
    g_bLinkRunning = 1;
    MarkDeviceInUse();
    return 1;
}

int CHidDevice::ConnectUsb()
{
    if (FindFreeDevice() && OpenHidDevice()) {
        g_linkType = LinkType::Usb;
        return 1;
    }
    // The first choice is held by another program: try the others in order.
    for (const std::string& path : HidPaths()) {
        if (!IsDevicePathFree(path))
            continue;
        SetHidPath(path);
        if (OpenHidDevice()) {
            g_linkType = LinkType::Usb;
            return 1;
        }
    }
    // On failure no path stays chosen.
    SetHidPath({});
    return 0;
}

int CHidDevice::ConnectUsbPath(const std::string& path)
{
    // No new listing is made; the path is checked against the marks as given.
    if (!IsDevicePathFree(path))
        return 0;
    SetHidPath(path);
    if (!OpenHidDevice())
        return 0;
    g_linkType = LinkType::Usb;
    return 1;
}

int CHidDevice::ReopenUsb()
{
    // CloseHid leaves g_strHidPath as it was, so ReleaseDeviceMark removes the mark of the device
    // just closed.
    CloseHid();
    // Our own mark would make the device we just closed look taken.
    ReleaseDeviceMark();
    return ConnectUsb();
}

void CHidDevice::CloseHid()
{
    std::lock_guard lock(g_handleMutex);
    // Only globals that name our own port are cleared, so a handle published by another port is
    // left alone.
    if (m_port && g_hHidRead == m_port.get())
        g_hHidRead = nullptr;
    if (m_port && g_hHidWrite == m_port.get())
        g_hHidWrite = nullptr;
    m_port.reset();
    std::memset(g_hidInReport, 0, sizeof g_hidInReport);
    std::memset(g_hidOutReport, 0, sizeof g_hidOutReport);
}

bool CHidDevice::IsOpen() const
{
    // The atomic is read without the handle lock, so the answer may already be stale when the
    // caller uses it.
    return g_hHidWrite.load() != nullptr;
}

// --- Transport --------------------------------------------------------------------

IoResult CHidDevice::WriteFrame(const uint8_t* frame, int length)
{
    std::lock_guard lock(g_handleMutex);
    HidPort* const port = g_hHidWrite;
    if (!port)
        return IoResult::Failed(IoResult::Closed, "USB device not open");
    // A 316-byte frame goes out as five reports, four carrying 64 bytes and the last 60 bytes plus
    // 4 zero bytes. The result counts frame bytes, not report bytes.
    for (int at = 0; at < length; at += HID_CHUNK_SIZE) {
        // Report id 0, then up to 64 frame bytes; the last report is padded with zeros.
        std::memset(g_hidOutReport, 0, sizeof g_hidOutReport);
        std::memcpy(g_hidOutReport + 1, frame + at, std::min(HID_CHUNK_SIZE, length - at));
        const int written = port->Write(g_hidOutReport, HID_REPORT_SIZE);
        // A failure stops the frame part way, after earlier reports have already been sent.
        if (written < 0)
            return IoResult::Failed(IoResult::Error, port->Error());
        if (written != HID_REPORT_SIZE)
            return IoResult::Failed(IoResult::Error, "USB report only partly written");
    }
    return IoResult::Done(length);
}

IoResult CHidDevice::Read(uint8_t* buffer, int size, std::chrono::milliseconds timeout)
{
    std::lock_guard lock(g_handleMutex);
    HidPort* const port = g_hHidRead;
    if (!port)
        return IoResult::Failed(IoResult::Closed, "USB device not open");
    // One byte is kept for the report id, so at least one more is needed for data.
    if (size < 2)
        return IoResult::Failed(IoResult::Error, "no room for a report");
    // hidraw hands over the report without its id; the report keeps byte 0 for it.
    const int n = port->ReadTimeout(buffer + 1, static_cast<size_t>(size - 1), static_cast<int>(timeout.count()));
    if (n < 0)
        return IoResult::Failed(IoResult::Error, port->Error());
    if (n == 0)
        return IoResult::TimedOut();
    buffer[0] = 0;
    // The count includes the id byte: 64 device bytes give Done(65).
    return IoResult::Done(n + 1);
}

// --- Arrival and removal ------------------------------------------------------------

bool CHidDevice::RegisterHidNotification(std::function<void(HidNotice, const std::string&)> onNotice)
{
    // Any earlier watch is stopped and joined first, so at most one monitor thread runs.
    UnregisterHidNotification();
    auto watch = std::make_unique<DeviceWatch>();
    watch->context = udev_new();
    // Each early return destroys the half-built watch; its destructor frees what was made, and
    // with no thread started it never writes to stopFd.
    if (!watch->context)
        return false;
    watch->monitor = udev_monitor_new_from_netlink(watch->context, "udev");
    if (!watch->monitor || udev_monitor_filter_add_match_subsystem_devtype(watch->monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(watch->monitor) < 0)
        return false;
    watch->stopFd = eventfd(0, EFD_CLOEXEC);
    if (watch->stopFd < 0)
        return false;

    DeviceWatch* w = watch.get();
    // w stays valid for the thread's life because DeviceWatch joins the thread before freeing its
    // members.
    watch->thread = std::thread([this, w, onNotice = std::move(onNotice)] {
        pollfd fds[2] = {{w->stopFd, POLLIN, 0}, {udev_monitor_get_fd(w->monitor), POLLIN, 0}};
        for (;;) {
            const int r = poll(fds, 2, -1);
            if (r < 0 && errno == EINTR)
                continue;
            // The stop eventfd is checked first, so a stop request wins even when a udev event is
            // also waiting.
            if (r < 0 || (fds[0].revents & POLLIN))
                return;
            udev_device* device = udev_monitor_receive_device(w->monitor);
            if (!device)
                continue;
            const char* action = udev_device_get_action(device);
            const char* node = udev_device_get_devnode(device);
            if (action && node) {
                const std::string path = node;
                if (std::strcmp(action, "add") == 0) {
                    // Only a device of our identity is worth connecting to.
                    const std::vector<std::string> ours = m_backend.enumerate();
                    if (std::find(ours.begin(), ours.end(), path) != ours.end())
                        onNotice(HidNotice::Arrival, path);
                } else if (std::strcmp(action, "remove") == 0) {
                    onNotice(HidNotice::RemovalComplete, path);
                }
            }
            // Every received device is released, whether or not it was reported.
            udev_device_unref(device);
        }
    });
    m_watch = std::move(watch);
    return true;
}

void CHidDevice::UnregisterHidNotification()
{
    // Destroying the watch signals and joins its thread before returning.
    m_watch.reset();
}
