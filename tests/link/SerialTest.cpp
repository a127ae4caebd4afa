#include "DataDefine.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "KTVCommand.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "Prompt.h"
#include "SerialPort.h"
#include "Sync.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <pty.h>
#include <sys/inotify.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using devsim::DeviceSim;
using devsim::Fault;
using linktest::Message;
using linktest::RecordingView;
using linktest::WaitUntil;

// Bounds each wait on the link's threads; it only keeps a broken link from
// hanging the run, no test depends on how long it takes.
constexpr auto kPatience = 20s;

// The emulated device at the far end of a pseudo-terminal: it serves the
// master side; the link opens the terminal side by its name.
class PtyDevice {
public:
    explicit PtyDevice(DeviceSim& sim)
    {
        char name[128] = {};
        if (openpty(&m_master, &m_terminal, name, nullptr, nullptr) != 0 || pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        m_name = name;
        m_thread = std::thread([this, &sim] { devsim::ServeStream(sim, m_master, m_stop[0]); });
    }
    ~PtyDevice()
    {
        HangUp();
        for (int fd : {m_terminal, m_stop[0], m_stop[1]})
            if (fd >= 0)
                close(fd);
    }
    const std::string& Name() const { return m_name; }

    // The device end goes away, as an unplugged adapter does.
    void HangUp()
    {
        if (!m_thread.joinable())
            return;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(m_stop[1], &byte, 1);
        m_thread.join();
        close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    int m_terminal = -1;   // kept open so the device end never reads a hang-up
    int m_stop[2] = {-1, -1};
    std::string m_name;
    std::thread m_thread;
};

Bytes FrameBytes(const CSendData& f)
{
    return Bytes(f.GetBuffer(), f.GetBuffer() + f.GetLength());
}

std::vector<Bytes> Encoded(const std::vector<devsim::Frame>& frames)
{
    std::vector<Bytes> out;
    for (const devsim::Frame& f : frames)
        out.push_back(devsim::Encode(f));
    return out;
}

class SerialLinkTest : public StartUpTest {
protected:
    void SetUp() override
    {
        g_linkType = LinkType::Serial;
        // No reply wait runs out on a busy machine unless a test asks it to:
        // one that did would write its frame again.
        link.SetTimings(Endless());
        InstallPrompt([this](const std::string& text, int, int) {
            prompts.push_back(text);
            return IDOK;
        });
        InstallErrorBox([this](const std::string& text, const std::string& caption) {
            errorBoxes.push_back(caption + ": " + text);
        });
        ASSERT_FALSE(device.Name().empty());
    }
    void TearDown() override
    {
        link.DisconnectSerial();
        link.SetDataSet(nullptr);
        data.reset();
        command.ClearQueue();
        InstallPrompt(nullptr);
        InstallErrorBox(nullptr);
    }

    // The preset data set the view hands the link.
    void UseDataSet()
    {
        data = std::make_unique<CKTV_Data>();
        link.SetDataSet(data.get());
    }

    // Queues a frame built as the program builds it and returns its bytes.
    Bytes Queue(std::unique_ptr<CSendData> frame)
    {
        const Bytes bytes = FrameBytes(*frame);
        command.AddCommand(std::move(frame));
        return bytes;
    }
    Bytes QueueVersionRead()
    {
        CommandLock lock(g_csCommand);
        return Queue(BuildSystemReadFrame(SYS_VERSION, 0));
    }
    // Waits until the device has received count frames.
    bool DeviceReceived(size_t count)
    {
        return WaitUntil([&] { return sim.ReceivedFrames().size() >= count; }, kPatience);
    }
    bool QueueEmpty()
    {
        return WaitUntil([&] { return command.GetCount() == 0; }, kPatience);
    }

    // The view heard of the lost link once, with the serial link's code.
    void ExpectOneLinkLostWithTheSerialCode()
    {
        const std::vector<Message> lost = view.Of(WM_LINK_LOST);
        ASSERT_EQ(lost.size(), 1u);
        EXPECT_EQ(lost[0].wParam, 0);
        EXPECT_EQ(lost[0].lParam, 3);
    }

    // Waits that never run out while a test steers the link by hand.
    static SerialTimings Endless()
    {
        SerialTimings t;
        t.replyWait = t.endMarkReplyWait = t.firmwareReplyWait = 60s;
        t.frameDoneWait = 60s;
        return t;
    }

    RecordingView view;
    std::vector<std::string> prompts;
    std::vector<std::string> errorBoxes;
    DeviceSim sim;
    PtyDevice device{sim};
    CKTVCommand command{&view};
    std::unique_ptr<CKTV_Data> data;
    CSerialLink link{command, &view};
};

TEST_F(SerialLinkTest, QueuedFramesGoOutInOrderOnceEachAndEveryReplyRemovesItsFrame)
{
    sim.SetVersion("MPQV-CV1.00");
    sim.SetImageBytes(2, 0, Bytes{'P', 'a', 'r', 't', 'y', 0});
    uint8_t* item = g_curPresetImage + OUTPUT_OFFSET + OUTPUT_SIZE * 3 + 31 * 8;
    const Bytes written = {11, 22, 33, 44, 55, 66, 77, 88};
    std::copy(written.begin(), written.end(), item);

    std::vector<Bytes> sent;
    {
        CommandLock lock(g_csCommand);
        sent.push_back(Queue(BuildSystemReadFrame(SYS_VERSION, 0)));
        sent.push_back(Queue(BuildItemFrame(BLOCK_OUTPUT, 3, 31)));
        sent.push_back(Queue(BuildSystemReadFrame(SYS_PRESET_NAME, 2)));
    }
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    EXPECT_TRUE(link.IsConnected());
    ASSERT_TRUE(QueueEmpty());

    EXPECT_EQ(Encoded(sim.ReceivedFrames()), sent);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_deviceVersion), VERSION_TEXT_SIZE), "MPQV-CV1.00");
    EXPECT_EQ(view.Of(WM_VERSION_RECEIVED).size(), 1u);
    const Bytes stored = sim.Image(0);
    EXPECT_EQ(Bytes(stored.begin() + (item - g_curPresetImage), stored.begin() + (item - g_curPresetImage) + 8), written);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(PresetImage(2)), 5), "Party");
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
    EXPECT_EQ(g_statusFlags[SF_SERIAL_IN_FLIGHT], 0);
}

TEST_F(SerialLinkTest, WithNothingQueuedTheDataSetIsAskedAndItsStatusReadGoesOut)
{
    UseDataSet();
    Bytes status;
    {
        CommandLock lock(g_csCommand);
        status = FrameBytes(*BuildRequestedFrame(FrameRequest::Status()));
    }
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    ASSERT_TRUE(DeviceReceived(3));
    ASSERT_TRUE(WaitUntil([&] { return view.Of(WM_INPUTSTATUS_RECEIVED).size() >= 2; }, kPatience));
    link.DisconnectSerial();

    for (const Bytes& frame : Encoded(sim.ReceivedFrames()))
        EXPECT_EQ(frame, status);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(SerialLinkTest, AFrameWhoseReplyIsRefusedOrDamagedIsWrittenAgainAndThenAnswered)
{
    for (Fault fault : {Fault::Refuse, Fault::BadChecksum}) {
        SCOPED_TRACE(static_cast<int>(fault));
        sim.ClearReceived();
        sim.SetFault(fault, 1);
        const Bytes sent = QueueVersionRead();
        ASSERT_TRUE(link.ConnectSerial(device.Name()));
        ASSERT_TRUE(QueueEmpty());
        link.DisconnectSerial();

        EXPECT_EQ(Encoded(sim.ReceivedFrames()), (std::vector<Bytes>{sent, sent}));
        EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
    }
}

TEST_F(SerialLinkTest, FiftyPollsThatFindNoByteWriteTheFrameAgain)
{
    sim.SetFault(Fault::Silence, 1);
    const Bytes sent = QueueVersionRead();
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    ASSERT_TRUE(DeviceReceived(1));
    ASSERT_TRUE(WaitUntil([] { return g_commFlags[CF_FRAME_WRITTEN] == 1; }, kPatience));

    // Input events that bring no byte, one at a time.
    for (int poll = 1; poll < 50; ++poll) {
        link.Port().SignalEvent(SE_COMM);
        ASSERT_TRUE(WaitUntil([&] { return SerialEmptyPolls() == poll; }, kPatience)) << poll;
    }
    EXPECT_EQ(sim.ReceivedFrames().size(), 1u);
    link.Port().SignalEvent(SE_COMM);

    ASSERT_TRUE(QueueEmpty());
    EXPECT_EQ(Encoded(sim.ReceivedFrames()), (std::vector<Bytes>{sent, sent}));
    EXPECT_EQ(view.Of(WM_VERSION_RECEIVED).size(), 1u);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

TEST_F(SerialLinkTest, TheFourthUnansweredWaitReportsTheLinkLostOnceWithTheSerialCode)
{
    SerialTimings t;
    t.replyWait = 5ms;
    t.frameDoneWait = 60s;
    link.SetTimings(t);
    sim.SetFault(Fault::Silence);
    const Bytes sent = QueueVersionRead();
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    ASSERT_TRUE(WaitUntil([&] { return !view.Of(WM_LINK_LOST).empty(); }, kPatience));
    ASSERT_TRUE(DeviceReceived(2));
    ASSERT_TRUE(link.DisconnectSerial());

    ExpectOneLinkLostWithTheSerialCode();
    // Written, then written again at the second silent wait. (On a busy
    // machine the first wait of 5 ms may pass before the driver asks for
    // the frame's write, which then goes out from both.)
    const std::vector<Bytes> received = Encoded(sim.ReceivedFrames());
    EXPECT_TRUE(received.size() == 2 || received.size() == 3) << received.size();
    EXPECT_EQ(std::ranges::count(received, sent), std::ssize(received));
    EXPECT_EQ(command.GetCount(), 1);   // the view clears the queue when it closes the link
    EXPECT_FALSE(link.IsConnected());
}

TEST_F(SerialLinkTest, ADeviceEndThatHangsUpEndsTheLinkWithOneLinkLost)
{
    sim.SetFault(Fault::Silence);
    QueueVersionRead();
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    ASSERT_TRUE(DeviceReceived(1));
    ASSERT_TRUE(WaitUntil([] { return g_commFlags[CF_FRAME_WRITTEN] == 1; }, kPatience));
    device.HangUp();

    ASSERT_TRUE(WaitUntil([&] { return !view.Of(WM_LINK_LOST).empty(); }, kPatience));
    ASSERT_TRUE(link.DisconnectSerial());
    ExpectOneLinkLostWithTheSerialCode();
}

TEST_F(SerialLinkTest, ClosingWhileAFrameWaitsForItsReplyReturnsAtOnceAndClearsTheLinksEdits)
{
    UseDataSet();
    sim.SetFault(Fault::Silence);
    QueueVersionRead();
    g_editFlag = 1;
    g_bTransferActive = 1;
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    ASSERT_TRUE(DeviceReceived(1));

    // The monitor and the driver both sit in minute-long waits now.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.DisconnectSerial());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

    EXPECT_FALSE(link.IsConnected());
    EXPECT_FALSE(link.Port().IsOpen());
    EXPECT_FALSE(link.Port().IsMonitorAlive());
    EXPECT_EQ(g_editFlag, 0);
    EXPECT_EQ(g_bTransferActive, 0);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

// A view whose handler of a sent message runs only when its thread serves
// events.
class PumpedView : public MessageTarget {
public:
    void Post(unsigned, intptr_t, intptr_t) override {}
    intptr_t Send(unsigned msg, intptr_t, intptr_t) override
    {
        std::unique_lock lock(m_mutex);
        m_waiting = msg;
        // Bounded so that a close that never serves shows as a failure.
        m_served = m_wake.wait_for(lock, 20s, [&] { return m_serve; });
        return 0;
    }
    void Serve()
    {
        std::lock_guard lock(m_mutex);
        m_serve = m_waiting != 0;
        m_wake.notify_all();
    }
    unsigned Waiting()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    bool Served()
    {
        std::lock_guard lock(m_mutex);
        return m_served;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    unsigned m_waiting = 0;
    bool m_serve = false;
    bool m_served = false;
};

TEST_F(SerialLinkTest, ClosingWhileTheParserWaitsForTheViewServesTheViewMeanwhile)
{
    PumpedView pumped;
    CKTVCommand pumpedCommand{&pumped};
    CSerialLink pumpedLink{pumpedCommand, &pumped};
    pumpedLink.Port().SetWaitPump([&] { pumped.Serve(); });
    {
        CommandLock lock(g_csCommand);
        pumpedCommand.AddCommand(BuildSystemReadFrame(SYS_SPK_TYPE_A, 0));
    }
    ASSERT_TRUE(pumpedLink.ConnectSerial(device.Name()));
    ASSERT_TRUE(WaitUntil([&] { return pumped.Waiting() == WM_OUTMAP_RECEIVED; }, kPatience));

    ASSERT_TRUE(pumpedLink.DisconnectSerial());
    EXPECT_TRUE(pumped.Served());
    EXPECT_FALSE(pumpedLink.Port().IsMonitorAlive());
}

// A name that cannot be opened is refused at once; a file that opens but is
// no terminal shows the settings that failed on it, then is refused.
TEST_F(SerialLinkTest, APortNameThatNamesNoTerminalIsRefusedAndLeavesThePortClosed)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "rvt-serial-not-a-port";
    std::ofstream(file) << "text";
    const auto box = [](const char* call, const std::string& name) {
        return "Application Error: WARNING:  " + std::string(call) + " Failed with the following error: \n" +
               std::generic_category().message(ENOTTY) + "\nPort: " + name + "\n";
    };
    for (const std::string& name : {std::string("/nonexistent/ttyUSB0"), file.string(), std::string("/"),
                                    std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        const bool opens = name == file.string() || name == "/dev/null";
        errorBoxes.clear();
        EXPECT_FALSE(link.ConnectSerial(name));
        EXPECT_FALSE(link.IsConnected());
        EXPECT_FALSE(link.Port().IsOpen());
        EXPECT_FALSE(link.Port().IsMonitorAlive());
        const std::vector<std::string> shown =
            opens ? std::vector<std::string>{box("GetCommState()", name), box("SetCommState()", name)}
                  : std::vector<std::string>{};
        EXPECT_EQ(errorBoxes, shown);
    }
    std::string left;
    std::ifstream(file) >> left;
    EXPECT_EQ(left, "text") << "the file is left as it was";
    std::filesystem::remove(file);
    // The port's lock was left free: a real port opens next.
    EXPECT_TRUE(link.ConnectSerial(device.Name()));
    EXPECT_TRUE(prompts.empty());
}

// A port whose monitor cannot run would carry nothing: the link must not
// count as up.
TEST_F(SerialLinkTest, APortWhoseMonitorCannotStartIsNotConnected)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers start threads their own way";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // No thread can start from here on: its stack would fit nowhere.
            pthread_attr_t attributes;
            pthread_attr_init(&attributes);
            pthread_attr_setstacksize(&attributes, size_t{1} << 50);
            pthread_setattr_default_np(&attributes);
            const bool connected = link.ConnectSerial(device.Name());
            std::_Exit(!connected && !link.IsConnected() && !link.Port().IsOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SerialLinkTest, ALineSettingThePortLacksIsShownWithThePortNameAndTheOpenGoesOn)
{
    struct Case {
        int baud;
        char parity;
        int dataBits;
        int stopBits;
    };
    for (const Case& c : {Case{12345, 'N', 8, 1}, Case{57600, 'X', 8, 1}, Case{57600, 'N', 9, 1}, Case{57600, 'N', 8, 3}}) {
        errorBoxes.clear();
        EXPECT_TRUE(link.Port().InitPort(nullptr, device.Name(), c.baud, c.parity, c.dataBits, c.stopBits));
        EXPECT_TRUE(link.Port().IsOpen());
        EXPECT_EQ(errorBoxes,
                  (std::vector<std::string>{"Application Error: WARNING:  BuildCommDCB() Failed with the following "
                                            "error: \n" +
                                            std::generic_category().message(EINVAL) + "\nPort: " + device.Name() +
                                            "\n"}));
        EXPECT_TRUE(prompts.empty()) << "the system's error box, not the program's own";
    }
    errorBoxes.clear();
    EXPECT_TRUE(link.Port().InitPort(nullptr, device.Name(), 57600, 'N', 8, 1));
    EXPECT_TRUE(errorBoxes.empty());
    link.Port().ClosePort();
}

// --- Port lists ----------------------------------------------------------------------

TEST(SerialPortListTest, PresentPortsOfTheSerialFamiliesAreListedInFamilyAndNumberOrder)
{
    std::string dir = (std::filesystem::temp_directory_path() / "rvt-ports-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::filesystem::path dev = std::filesystem::path(dir) / "dev";
    const std::filesystem::path sys = std::filesystem::path(dir) / "sys";
    std::filesystem::create_directories(dev);
    // Each device file, and what the system says of it: no record, a record
    // with a device behind it, and the UART type when it has one.
    const struct {
        const char* name;
        bool record;
        bool device;
        const char* type;
    } files[] = {
        {"ttyUSB10", true, true, nullptr}, {"ttyACM0", true, true, nullptr}, {"ttyUSB3", true, true, nullptr},
        {"ttyS1", true, true, "4"},        {"ttyS0", true, true, "0"},       {"ttyS2", true, false, "4"},
        {"ttyUSB7", false, false, nullptr}, {"ttyUSB", true, true, nullptr}, {"ttyXYZ2", true, true, nullptr},
        {"pts7", true, true, nullptr},
    };
    for (const auto& f : files) {
        std::ofstream(dev / f.name) << "a device file";
        if (f.record)
            std::filesystem::create_directories(sys / f.name);
        if (f.device)
            std::filesystem::create_directories(sys / f.name / "device");
        if (f.type)
            std::ofstream(sys / f.name / "type") << f.type << "\n";
    }

    std::vector<SerialPortEntry> ports;
    ASSERT_TRUE(EnumSerialPortsIn(dev.string(), ports, false, sys.string()));
    struct Expected {
        const char* name;
        bool usb;
    };
    const Expected expected[] = {{"ttyS1", false}, {"ttyUSB3", true}, {"ttyUSB10", true}, {"ttyACM0", true}};
    ASSERT_EQ(ports.size(), std::size(expected));
    for (size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].strPortName, expected[i].name);
        EXPECT_EQ(ports[i].strPath, dev.string() + "/" + expected[i].name);
        EXPECT_EQ(ports[i].strName, ports[i].strPath);
        EXPECT_EQ(ports[i].bUsb, expected[i].usb);
    }

    EXPECT_FALSE(EnumSerialPortsIn((dev / "missing").string(), ports, false, sys.string()));
    EXPECT_TRUE(ports.empty());
    std::filesystem::remove_all(dir);
}

// A pseudo-terminal that stands for a port, and a folder of device files of
// the test's own; both go with it.
class PtyAndFolder {
public:
    PtyAndFolder()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "rvt-ports-XXXXXX").string();
        if (openpty(&m_master, &m_terminal, m_pty, nullptr, nullptr) == 0 && mkdtemp(dir.data()))
            m_dir = dir;
    }
    ~PtyAndFolder()
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
        for (const int fd : {m_master, m_terminal})
            if (fd >= 0)
                close(fd);
    }
    bool IsReady() const { return !m_dir.empty(); }
    const char* Pty() const { return m_pty; }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    int m_master = -1;
    int m_terminal = -1;
    char m_pty[128] = {};
    std::filesystem::path m_dir;
};

// Opening a port raises its modem lines, which resets some boards: the list
// the update dialog fills must leave every port alone.
TEST(SerialPortListTest, ListingThePortsOpensNoneOfThem)
{
    const PtyAndFolder ports;
    ASSERT_TRUE(ports.IsReady());
    for (const char* name : {"ttyS0", "ttyUSB0", "ttyACM0"})
        std::filesystem::create_symlink(ports.Pty(), ports.Dir() / name);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, ports.Pty(), IN_OPEN), 0);

    std::vector<SerialPortEntry> listed;
    ASSERT_TRUE(EnumSerialPortsIn(ports.Dir().string(), listed, false));
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the port was opened";
    close(watch);
}

// A probe opens each port: one that cannot be opened (its device file is
// gone) is left out, one that opens (a pseudo-terminal) stays.
TEST(SerialPortListTest, AProbeLeavesOutAPortThatCannotBeOpened)
{
    const PtyAndFolder folder;
    ASSERT_TRUE(folder.IsReady());
    const std::filesystem::path dev = folder.Dir() / "dev";
    const std::filesystem::path sys = folder.Dir() / "sys";
    std::filesystem::create_directories(dev);
    std::filesystem::create_symlink(folder.Pty(), dev / "ttyUSB0");
    std::filesystem::create_symlink(dev / "unplugged", dev / "ttyUSB1");
    for (const char* name : {"ttyUSB0", "ttyUSB1"})
        std::filesystem::create_directories(sys / name / "device");

    const struct {
        bool probe;
        std::vector<std::string> listed;
    } cases[] = {{false, {"ttyUSB0", "ttyUSB1"}}, {true, {"ttyUSB0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probe);
        std::vector<SerialPortEntry> ports;
        ASSERT_TRUE(EnumSerialPortsIn(dev.string(), ports, c.probe, sys.string()));
        std::vector<std::string> listed;
        for (const SerialPortEntry& p : ports)
            listed.push_back(p.strPortName);
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(SerialPortListTest, TheRememberedPortIsChosenWhenPresentElseTheFirstUsbElseTheFirst)
{
    const SerialPortEntry s0{"/dev/ttyS0", "ttyS0", "/dev/ttyS0", false, ""};
    const SerialPortEntry s1{"/dev/ttyS1", "ttyS1", "/dev/ttyS1", false, ""};
    const SerialPortEntry usb1{"/dev/ttyUSB1", "ttyUSB1", "/dev/ttyUSB1", true, ""};
    const SerialPortEntry usb10{"/dev/ttyUSB10", "ttyUSB10", "/dev/ttyUSB10", true, ""};
    const SerialPortEntry unnamed{"/dev/ttyUSB2", "ttyUSB2", "", true, ""};
    struct Case {
        const char* what;
        std::vector<SerialPortEntry> ports;
        std::string remembered;
        std::vector<std::string> names;
        int selected;
        std::string nowRemembered;
    };
    const Case cases[] = {
        {"no port at all", {}, "/dev/ttyS0", {"NULL"}, 0, "NULL"},
        {"remembered port gone: the USB adapter", {s0, usb1}, "/dev/ttyS7", {"/dev/ttyS0", "/dev/ttyUSB1"}, 1, "/dev/ttyUSB1"},
        {"remembered port present", {s0, usb1}, "/dev/ttyS0", {"/dev/ttyS0", "/dev/ttyUSB1"}, 0, "/dev/ttyS0"},
        {"nothing remembered, no USB: the first", {s0, s1}, "", {"/dev/ttyS0", "/dev/ttyS1"}, 0, "/dev/ttyS0"},
        {"a longer name is not the remembered one", {usb10, usb1}, "/dev/ttyUSB1", {"/dev/ttyUSB10", "/dev/ttyUSB1"}, 1, "/dev/ttyUSB1"},
        {"NULL remembered, a port appeared", {s1}, "NULL", {"/dev/ttyS1"}, 0, "/dev/ttyS1"},
        {"an entry without a name is not shown", {unnamed, s1}, "", {"/dev/ttyS1"}, 0, "/dev/ttyS1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComPortChoice choice = ChooseComPort(c.ports, c.remembered);
        EXPECT_EQ(choice.names, c.names);
        EXPECT_EQ(choice.selected, c.selected);
        EXPECT_EQ(choice.remembered, c.nowRemembered);
    }
}

} // namespace

// --- Pieces nothing calls: the getters, WriteToPort, holding the monitor --------------------

namespace {

class SerialPortPieces : public SerialLinkTest {
protected:
    // The port alone, monitor running, with the frame queued and in flight;
    // the monitor waits for the write signal (the reply waits never run out).
    void OpenWithFrameInFlight()
    {
        port.SetTimings(Endless());
        ASSERT_TRUE(port.InitPort(nullptr, device.Name(), 57600, 'N', 8, 1));
        ASSERT_TRUE(port.StartMonitoring());
        // Its first pass finds nothing in flight and waits for the next signal.
        ASSERT_TRUE(port.FrameDone().Wait(kPatience));
        sent = QueueVersionRead();
        CommandLock lock(g_csCommand);
        port.SetFrameInFlight(command.GetHead());
    }
    CSerialPort port{command, &view};
    Bytes sent;
};

TEST_F(SerialPortPieces, TheGettersGiveWhatTheLinkOpenedThePortWith)
{
    ASSERT_TRUE(link.ConnectSerial(device.Name()));
    const termios dcb = link.Port().GetDCB();
    EXPECT_EQ(cfgetospeed(&dcb), static_cast<speed_t>(B57600));
    EXPECT_EQ(cfgetispeed(&dcb), static_cast<speed_t>(B57600));
    EXPECT_EQ(dcb.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(dcb.c_cflag & (PARENB | CSTOPB), 0u) << "no parity, one stop bit";
    EXPECT_EQ(link.Port().GetCommEvents(), EV_RXCHAR | EV_CTS);
    EXPECT_EQ(link.Port().GetCommEvents(), 9u);
    EXPECT_EQ(link.Port().GetWriteBufferSize(), 512);

    ASSERT_TRUE(link.Port().InitPort(nullptr, device.Name(), 9600, 'E', 7, 2, EV_RXCHAR, 16));
    const termios other = link.Port().GetDCB();
    EXPECT_EQ(cfgetospeed(&other), static_cast<speed_t>(B9600));
    EXPECT_EQ(other.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(other.c_cflag & (PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(PARENB | CSTOPB));
    EXPECT_EQ(link.Port().GetCommEvents(), EV_RXCHAR);
    EXPECT_EQ(link.Port().GetWriteBufferSize(), 16);
}

TEST_F(SerialPortPieces, WriteToPortSignalsTheWriteOfTheFrameInFlightAndNeedsAnOpenPort)
{
    port.WriteToPort("ignored: the port is closed");
    ASSERT_NO_FATAL_FAILURE(OpenWithFrameInFlight());
    port.SignalEvent(SE_NEXT);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(sim.ReceivedFrames().empty()) << "nothing asked for a write yet";

    port.WriteToPort(std::string(2000, 'x'));   // longer than the buffer: kept short, no overrun
    ASSERT_TRUE(DeviceReceived(1));
    EXPECT_EQ(Encoded(sim.ReceivedFrames()).front(), sent);
    EXPECT_TRUE(QueueEmpty()) << "the reply came back through the monitor";
    port.ClosePort();
}

// The monitor's pass that finds no frame lets the driver go on; the driver
// then hands the next frame over. Were "frame done" left from that pass, the
// driver's wait for the new frame would end at once and it would hand the
// same, unanswered frame over again: written twice.
TEST_F(SerialPortPieces, AFrameHandedOverIsNotDoneUntilTheMonitorHasDealtWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithFrameInFlight());
    EXPECT_FALSE(port.FrameDone().IsSet()) << "done before it was written";

    port.SignalEvent(SE_NEXT);
    port.WriteToPort("frame");
    ASSERT_TRUE(port.FrameDone().Wait(kPatience));
    EXPECT_TRUE(QueueEmpty());
    EXPECT_EQ(Encoded(sim.ReceivedFrames()), std::vector<Bytes>{sent});
    port.ClosePort();
}

// The view clears its queue after a close: a frame left in flight would
// point at a deleted frame, and the next open's monitor would take for its
// own a new head at that address (the same frame, still queued, stands for
// it here) and write it unasked.
TEST_F(SerialPortPieces, AClosedPortKeepsNoFrameInFlightSoTheNextOpenWritesNothingUnasked)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithFrameInFlight());
    ASSERT_EQ(g_statusFlags[SF_SERIAL_IN_FLIGHT], 1);
    port.ClosePort();
    EXPECT_EQ(g_statusFlags[SF_SERIAL_IN_FLIGHT], 0);

    SerialTimings quick = Endless();
    quick.replyWait = 20ms;
    port.SetTimings(quick);
    ASSERT_TRUE(port.InitPort(nullptr, device.Name(), 57600, 'N', 8, 1));
    ASSERT_TRUE(port.StartMonitoring());
    EXPECT_FALSE(WaitUntil([&] { return !sim.ReceivedFrames().empty(); }, 500ms)) << "written unasked";
    port.ClosePort();
}

// A second start would replace the running monitor's thread, and a std::thread
// still running ends the process when replaced; a port that is not open has
// nothing to watch, and the wait would never fail on it.
TEST_F(SerialPortPieces, AStartIsRefusedWhileTheMonitorRunsAndWithoutAnOpenPort)
{
    EXPECT_FALSE(port.StartMonitoring());
    EXPECT_FALSE(port.IsMonitorAlive()) << "never opened";

    ASSERT_NO_FATAL_FAILURE(OpenWithFrameInFlight());
    EXPECT_FALSE(port.StartMonitoring());
    EXPECT_TRUE(port.IsMonitorAlive());
    port.SignalEvent(SE_NEXT);
    port.WriteToPort("frame");
    ASSERT_TRUE(DeviceReceived(1)) << "the first monitor serves on";
    EXPECT_TRUE(QueueEmpty());

    port.ClosePort();
    EXPECT_FALSE(port.StartMonitoring());
    EXPECT_FALSE(port.IsMonitorAlive()) << "closed";
}

TEST_F(SerialPortPieces, AHeldMonitorWritesNothingUntilItIsRestartedAndStillCloses)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithFrameInFlight());
    EXPECT_TRUE(port.StopMonitoring());
    EXPECT_TRUE(port.IsMonitorHeld());
    port.SignalEvent(SE_NEXT);
    port.WriteToPort("frame");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(sim.ReceivedFrames().empty());

    EXPECT_TRUE(port.RestartMonitoring());
    EXPECT_FALSE(port.IsMonitorHeld());
    ASSERT_TRUE(DeviceReceived(1));
    EXPECT_TRUE(QueueEmpty());

    port.StopMonitoring();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(port.ClosePort());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "a held monitor still ends on close";
    EXPECT_FALSE(port.IsMonitorAlive());
}

} // namespace
