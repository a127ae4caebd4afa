// The USB HID transport: device choice with in-use marks, and the 65-byte
// report framing, through the transport interface with stand-in devices. No
// real device exists here, so the real enumeration must simply find none.
#include "HidDevice.h"
#include "LinkFlags.h"
#include "Settings.h"
#include "Sync.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A device that records what is written and replays scripted read results:
// bytes, 0 for a time-out, -1 for a failure.
class ScriptedPort : public HidPort {
public:
    struct ReadStep {
        int result;   // > 0: that many bytes of data; 0 time-out; -1 failure
        Bytes data;
    };
    int writeResult = HID_REPORT_SIZE;   // what every write answers
    std::vector<Bytes> written;
    std::deque<ReadStep> reads;

    int Write(const uint8_t* data, size_t length) override
    {
        written.emplace_back(data, data + length);
        return writeResult;
    }
    int ReadTimeout(uint8_t* data, size_t length, int) override
    {
        if (reads.empty())
            return 0;
        const ReadStep step = reads.front();
        reads.pop_front();
        if (step.result > 0)
            std::copy_n(step.data.begin(), std::min<size_t>(length, step.data.size()), data);
        return step.result;
    }
    std::string Error() override { return "stand-in: device unplugged"; }
};

// Opens a ScriptedPort the test keeps a pointer to.
struct StandInDevices {
    std::vector<std::string> present;
    std::set<std::string> unopenable;
    std::map<std::string, ScriptedPort*> opened;

    HidBackend Backend()
    {
        return {[this] { return present; },
                [this](const std::string& path) -> std::unique_ptr<HidPort> {
                    if (unopenable.count(path))
                        return nullptr;
                    auto port = std::make_unique<ScriptedPort>();
                    opened[path] = port.get();
                    return port;
                }};
    }
};

Bytes FrameOf(int length)
{
    Bytes b(static_cast<size_t>(length));
    std::iota(b.begin(), b.end(), uint8_t{1});
    return b;
}

void ForgetDevice()
{
    CommandLock lock(g_csCommand);
    g_strHidPath.clear();
    g_hidPaths.clear();
}

class HidTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenSettings()->remove(QStringLiteral("USB"));
        ResetAllProgramState();
    }
    void TearDown() override
    {
        OpenSettings()->remove(QStringLiteral("USB"));
        ResetAllProgramState();
    }
    ScriptedPort& OpenStandIn(CHidDevice& device, StandInDevices& devices)
    {
        devices.present = {"/dev/hidraw0"};
        EXPECT_EQ(device.ConnectUsb(), 1);
        return *devices.opened.at("/dev/hidraw0");
    }
};

TEST_F(HidTransport, EnumerationWithNoDeviceFindsNothingAndClearsStaleMarks)
{
    CHidDevice device;   // hidapi itself
    {
        CommandLock lock(g_csCommand);
        g_strHidPath = "/dev/hidraw9";
    }
    device.MarkDeviceInUse();   // left behind by a copy that crashed
    ASSERT_EQ(device.IsDevicePathFree("/dev/hidraw9"), 0);
    ForgetDevice();

    EXPECT_EQ(device.EnumHidDevices(), 0);
    EXPECT_TRUE(g_hidPaths.empty());
    EXPECT_EQ(device.IsDevicePathFree("/dev/hidraw9"), 1);
    EXPECT_EQ(device.ConnectUsb(), 0);
    EXPECT_TRUE(g_strHidPath.empty());
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Read(nullptr, 0, std::chrono::milliseconds(0)).status, IoResult::Closed);

    // Watching for arrivals may or may not be possible here; either way it
    // starts and stops cleanly.
    device.RegisterHidNotification([](HidNotice, const std::string&) {});
    device.UnregisterHidNotification();
}

TEST_F(HidTransport, AFrameGoesOutAsReportsOfIdZeroAndSixtyFourFrameBytes)
{
    for (const int length : {1, 24, 64, 65, 128, 309}) {
        SCOPED_TRACE(length);
        StandInDevices devices;
        CHidDevice device(devices.Backend());
        ScriptedPort& port = OpenStandIn(device, devices);
        const Bytes frame = FrameOf(length);

        const IoResult r = device.WriteFrame(frame.data(), length);
        EXPECT_EQ(r.status, IoResult::Ok);
        ASSERT_EQ(port.written.size(), static_cast<size_t>((length + 63) / 64));
        Bytes carried;
        for (const Bytes& report : port.written) {
            ASSERT_EQ(report.size(), static_cast<size_t>(HID_REPORT_SIZE));
            EXPECT_EQ(report[0], 0) << "report id";
            carried.insert(carried.end(), report.begin() + 1, report.end());
        }
        EXPECT_EQ(Bytes(carried.begin(), carried.begin() + length), frame);
        EXPECT_EQ(Bytes(carried.begin() + length, carried.end()), Bytes(carried.size() - length, 0))
            << "the last report is padded with zeros";
        device.ReleaseDeviceMark();
        ForgetDevice();
    }
}

TEST_F(HidTransport, AReadPutsTheReportIdBeforeTheDeviceBytes)
{
    const Bytes full(64, 0x82);
    const Bytes shortReport = {0x82, 0x82, 0x82, 0xEE, 0x51};
    const struct {
        const char* what;
        ScriptedPort::ReadStep step;
        IoResult::Status status;
        int count;
        Bytes report;   // what the buffer then holds
    } cases[] = {
        {"whole report", {64, full}, IoResult::Ok, 65, [&] { Bytes r{0}; r.insert(r.end(), full.begin(), full.end()); return r; }()},
        {"short report", {5, shortReport}, IoResult::Ok, 6, {0, 0x82, 0x82, 0x82, 0xEE, 0x51}},
        {"time-out", {0, {}}, IoResult::Timeout, 0, {}},
        {"failure", {-1, {}}, IoResult::Error, 0, {}},
    };
    StandInDevices devices;
    CHidDevice device(devices.Backend());
    ScriptedPort& port = OpenStandIn(device, devices);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        port.reads.push_back(c.step);
        uint8_t buffer[HID_REPORT_SIZE];
        std::fill(std::begin(buffer), std::end(buffer), 0xFF);
        const IoResult r = device.Read(buffer, HID_REPORT_SIZE, std::chrono::milliseconds(5));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.count, c.count);
        if (c.status == IoResult::Ok) {
            EXPECT_EQ(Bytes(buffer, buffer + c.count), c.report);
        }
        if (c.status == IoResult::Error) {
            EXPECT_EQ(r.error, "stand-in: device unplugged");
        }
    }
}

TEST_F(HidTransport, AFailedOrPartialWriteIsAnErrorWithTheDevicesText)
{
    StandInDevices devices;
    CHidDevice device(devices.Backend());
    ScriptedPort& port = OpenStandIn(device, devices);
    const Bytes frame = FrameOf(100);

    port.writeResult = -1;
    IoResult r = device.WriteFrame(frame.data(), 100);
    EXPECT_EQ(r.status, IoResult::Error);
    EXPECT_EQ(r.error, "stand-in: device unplugged");
    EXPECT_EQ(port.written.size(), 1u) << "nothing more after a failed report";

    port.writeResult = 30;
    EXPECT_EQ(device.WriteFrame(frame.data(), 100).status, IoResult::Error);

    device.CloseHid();
    EXPECT_EQ(device.WriteFrame(frame.data(), 100).status, IoResult::Closed);
}

TEST_F(HidTransport, TwoCopiesTakeDifferentDevicesAndAPathThatWillNotOpenIsPassedOver)
{
    StandInDevices devices;
    devices.present = {"/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw3"};
    devices.unopenable = {"/dev/hidraw1"};   // held by another program
    CHidDevice first(devices.Backend());
    CHidDevice second(devices.Backend());

    ASSERT_EQ(first.ConnectUsb(), 1);
    EXPECT_EQ(g_strHidPath, "/dev/hidraw2");
    EXPECT_EQ(g_bLinkRunning, 1);
    EXPECT_EQ(g_linkType.load(), LinkType::Usb);

    ForgetDevice();   // the second copy remembers no device of its own
    ASSERT_EQ(second.ConnectUsb(), 1);
    EXPECT_EQ(g_strHidPath, "/dev/hidraw3") << "the first copy's device is marked";

    // Each mark is one value of the group, whatever slashes the path has.
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->beginGroup(QStringLiteral("USB"));
    EXPECT_EQ(settings->childKeys().size(), 2);
    EXPECT_TRUE(settings->childGroups().isEmpty());
    settings->endGroup();

    // Reopening our own device is not kept out by our own mark.
    EXPECT_EQ(second.ReopenUsb(), 1);
    EXPECT_EQ(g_strHidPath, "/dev/hidraw3");

    second.ReleaseDeviceMark();
    EXPECT_EQ(second.IsDevicePathFree("/dev/hidraw3"), 1);
    EXPECT_EQ(second.IsDevicePathFree("/dev/hidraw2"), 0);
}

} // namespace

namespace {

TEST_F(HidTransport, TheMarksLiveInTheUsbGroupAndDeletingItFreesEveryPath)
{
    StandInDevices devices;
    CHidDevice device(devices.Backend());
    for (const char* path : {"/dev/hidraw1", "/dev/hidraw2"}) {
        {
            CommandLock lock(g_csCommand);
            g_strHidPath = path;
        }
        device.MarkDeviceInUse();
    }
    const std::unique_ptr<QSettings> marks = device.OpenDeviceRegistryKey();
    EXPECT_EQ(marks->group(), QStringLiteral("USB"));
    EXPECT_EQ(marks->childKeys().size(), 2);
    for (const QString& key : marks->childKeys())
        EXPECT_EQ(marks->value(key).toString(), QStringLiteral("0"));
    EXPECT_EQ(device.IsDevicePathFree("/dev/hidraw1"), 0);
    EXPECT_EQ(device.IsDevicePathFree("/dev/hidraw3"), 1);

    device.DeleteUsbKey();
    EXPECT_EQ(device.IsDevicePathFree("/dev/hidraw1"), 1);
    EXPECT_EQ(device.IsDevicePathFree("/dev/hidraw2"), 1);
    EXPECT_TRUE(device.OpenDeviceRegistryKey()->childKeys().isEmpty());
    EXPECT_FALSE(OpenSettings()->childGroups().contains(QStringLiteral("USB")));
    ForgetDevice();
}

} // namespace
