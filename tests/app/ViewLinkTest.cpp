// The main view's link lifecycle: the version check, the link-state display,
// the connect button's decisions and menus, and the reactions to the link's
// failure messages. USB runs through a stand-in HID device that hands the
// reports to the device emulator; the network through the emulator on
// 127.0.0.1.
#include "QMX540View.h"

#include "DeviceLink.h"

#include "DataDefine.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "Firmware.h"
#include "FirstPaint.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Settings.h"
#include "Show_Link.h"
#include "StandInHid.h"
#include "Sync.h"
#include "TestReset.h"
#include "TransferProgress.h"
#include "TransparentStatic.h"
#include "UpData_Thread.h"
#include "UpdateFile.h"
#include "UpgradeDlg.h"
#include "ViewTestSupport.h"
#include "ViewGlobals.h"
#include "WindowEnable.h"
#include "WindowEvent.h"
#include "XPButton.h"
#include "controls/ControlTestSupport.h"
#include "link/StandInPing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using devsim::Frame;
using viewtest::WaitFor;

// --- The view, with its popup menus answered by the test ------------------------------

class TestView : public CQMX540View {
public:
    using CQMX540View::CQMX540View;

    QAction* RunPopupMenu(QMenu& menu, const QPoint&) override
    {
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << a->text();
        menus.push_back(texts);
        return choice >= 0 && choice < menu.actions().size() ? menu.actions().at(choice) : nullptr;
    }

    std::vector<QStringList> menus;
    int choice = -1;   // the item the user picks; -1 closes the menu
};

class ViewLink : public viewtest::ViewTest<TestView> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Shown, so that a box's own closing time runs.
        boxes.show = true;
        // The start-up message finds no device, so no link opens; the
        // reachability is the test's to set.
        ASSERT_NO_FATAL_FAILURE(StartView());
    }

    void PostToViewAndDeliver(unsigned msg, intptr_t lParam = 0)
    {
        view->Post(msg, 0, lParam);
        Deliver();
    }
    void AddDevices(int count)
    {
        for (int i = 0; i < count; ++i)
            devices.paths.push_back("/dev/hidraw-standin-" + std::to_string(i));
    }
    // A link that is up as far as the view knows, without a worker behind it.
    void PretendConnected()
    {
        g_linkType = LinkType::Usb;
        view->DeviceLink().m_bConnected = 1;
        view->RequestDeviceInfo(false);
    }
    QString LabelText() const { return view->LinkStatus()->text(); }
    bool LabelBlinks() const { return !Timers(view->LinkStatus()).isEmpty(); }
};

// --- Version check -----------------------------------------------------------------

struct VersionCase {
    const char* version;
    int chinese;
    const char* box;   // null: no message
    const char* caption;
};

const VersionCase kVersionCases[] = {
    {"MPQV-CV2.00", 0,
     " If software version is lower than the device version, only the software at version, PPNB-MV2.01 to "
     "PPNB-MV2.99, can be connected with this device.",
     "Warning"},
    {"MPQV-CV2.00", 1, "PC软件版本比设备版本号低，只有版本号为“PPNB-MV2.01到PPNB-MV2.99”之间的PC软件才能和该版本的设备连接。",
     "警告"},
    {"MPQV-CV0.90", 0,
     " If device version is lower than the software version, only the device at version, MPNB-MV1.01 to "
     "MPNB-MV1.99, can be connected with this software.",
     "Warning"},
    {"MPQV-CV0.90", 1, "设备版本比PC软件版本号低，只有版本号为“MPNB-MV1.01到MPNB-MV1.99”之间的设备才能和该版本的PC软件连接。",
     "警告"},
    // A major that is no digit counts as 0.
    {"MPQV-CVx.00", 0,
     " If device version is lower than the software version, only the device at version, MPNB-MV1.01 to "
     "MPNB-MV1.99, can be connected with this software.",
     "Warning"},
    {"QMX5-AV1.00", 0, nullptr, nullptr},
};

void SetDeviceVersion(const char* text)
{
    CommandLock lock(g_csCommand);
    std::memcpy(g_deviceVersion, text, VERSION_TEXT_SIZE);
}

TEST_F(ViewLink, TheAcceptedVersionQueuesTheInformationReadAndLetsEditsThrough)
{
    PretendConnected();
    SetDeviceVersion("MPQV-CV1.00");
    PostToViewAndDeliver(WM_VERSION_RECEIVED);

    // Handshake and version, six names, six system blocks and sixteen channel blocks.
    EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 2 + 6 + 6 + 16);
    EXPECT_EQ(g_editFlag, 1);
    EXPECT_EQ(g_bTransferActive, 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    // The main view waits for the read (owner mode 0).
    EXPECT_TRUE(g_pDisplayDlg->isVisible());
    EXPECT_FALSE(IsWindowEnabled(view.get()));
}

TEST_F(ViewLink, AnotherVersionIsDisconnectedWithItsExplanationOrSilentlyWhenForeign)
{
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(std::string(c.version) + (c.chinese ? " cn" : " en"));
        boxes.boxes.clear();
        g_bChinese = c.chinese;
        PretendConnected();
        SetDeviceVersion(c.version);
        PostToViewAndDeliver(WM_VERSION_RECEIVED);

        EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 0);
        if (c.box) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.boxes[0].caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(boxes.boxes[0].selfCloseMs, 0);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_deviceVersion), VERSION_TEXT_SIZE),
                  std::string(VERSION_TEXT_SIZE, ' '));
        ASSERT_TRUE(WaitFor([] { return g_linkType == LinkType::None; }));
        EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
        EXPECT_EQ(g_editFlag, 0);
        EXPECT_EQ(LabelText(), QString::fromUtf8(c.chinese ? "未连接设备" : "Not connected devices"));
    }
}

TEST_F(ViewLink, AVersionArrivingAfterItsLinkClosedChangesNothing)
{
    SetDeviceVersion("QMX5-AV1.00");
    PostToViewAndDeliver(WM_VERSION_RECEIVED);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(view->menus.empty());
    EXPECT_EQ(g_linkType.load(), LinkType::None);
}

// --- Link-state display -----------------------------------------------------------

TEST_F(ViewLink, TheLinkStateShowsItsPicturesTextAndBlinkingByLanguage)
{
    struct Case {
        int chinese;
        bool connected;
        int normalBitmap;
        const char* label;
        bool blinks;
    };
    const Case cases[] = {
        {1, true, 8741, "已连接设备", false},
        {1, false, 8751, "未连接设备", true},
        {0, true, 8743, "Connected device", false},
        {0, false, 8753, "Not connected devices", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chinese << c.connected);
        g_bChinese = c.chinese;
        view->ShowLinkState(c.connected);
        EXPECT_EQ(view->ConnectButton()->CurrentBitmapId(), c.normalBitmap);
        EXPECT_EQ(LabelText(), QString::fromUtf8(c.label));
        EXPECT_EQ(LabelBlinks(), c.blinks);
    }
}

// --- The connect button ----------------------------------------------------------------

struct ButtonCase {
    const char* what;
    int devices;
    bool reachable;
    int choice;            // the menu item picked, -1 none
    QStringList menu;      // empty: no menu shown
    int connectedDevice;   // the device that opens, or -1
};

void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.what;
}

const ButtonCase kButtonCases[] = {
    {"one device opens at once", 1, false, -1, {}, 0},
    {"several devices are offered by number", 2, false, 1, {"USB1", "USB2"}, 1},
    {"a device and the network: menu 114", 1, true, 0, {"USB", "WIFI"}, 0},
    {"several devices and the network: the address last", 3, true, -1, {"USB1", "USB2", "USB3", "10.10.100.254"},
     -1},
};

class ConnectButton : public ViewLink, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ConnectButton, ChoosesByFreeDevicesAndReachability)
{
    const ButtonCase& c = GetParam();
    AddDevices(c.devices);
    view->DeviceLink().m_netSocket.SetReachable(c.reachable);
    view->choice = c.choice;

    view->OnConnectButton();

    if (c.menu.isEmpty())
        EXPECT_TRUE(view->menus.empty());
    else
        EXPECT_EQ(view->menus, std::vector<QStringList>{c.menu});
    EXPECT_TRUE(boxes.boxes.empty());
    if (c.connectedDevice < 0) {
        EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
        EXPECT_EQ(g_linkType.load(), LinkType::None);
        return;
    }
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    EXPECT_EQ(g_linkType.load(), LinkType::Usb);
    EXPECT_EQ(LabelText(), QStringLiteral("Connected device"));
    {
        CommandLock lock(g_csCommand);
        EXPECT_EQ(g_strHidPath, devices.paths[c.connectedDevice]);
    }
    // The device hears the handshake, then the version request.
    ASSERT_TRUE(devices.sim.WaitForFrames(2, 10s));
    const std::vector<Frame> heard = devices.sim.ReceivedFrames();
    EXPECT_EQ(heard[0].channel, SYS_HANDSHAKE);
    EXPECT_EQ(heard[1].channel, SYS_VERSION);
}

INSTANTIATE_TEST_SUITE_P(Decisions, ConnectButton, ::testing::ValuesIn(kButtonCases));

TEST_F(ViewLink, WithNothingToOpenTheButtonSaysSoAndAnUnreachableNetworkFailsWithoutFreezing)
{
    view->OnConnectButton();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("No connection can be opened"));
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Prompting"));
    EXPECT_EQ(boxes.boxes[0].selfCloseMs, 2000);

    // Reachable as far as the last poll knew, but the address lies in no
    // subnet of this computer: the connect runs off the window thread and
    // reports the failure.
    boxes.boxes.clear();
    g_bChinese = 1;
    view->DeviceLink().m_netSocket.SetReachable(true);
    view->OnConnectButton();
    EXPECT_TRUE(view->IsConnecting());
    EXPECT_EQ(g_linkType.load(), LinkType::Network);
    ASSERT_TRUE(WaitFor([&] { return !view->IsConnecting(); }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QString::fromUtf8("连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!"));
    EXPECT_EQ(boxes.boxes[0].caption, QString::fromUtf8("提示"));
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
}

TEST_F(ViewLink, ChoosingWifiInTheMenuConnectsOverTheNetwork)
{
    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    AddDevices(1);
    view->choice = 1;

    view->OnConnectButton();

    ASSERT_EQ(view->menus, std::vector<QStringList>{QStringList({"USB", "WIFI"})});
    ASSERT_TRUE(WaitFor([&] { return view->DeviceLink().m_bConnected == 1; }));
    EXPECT_EQ(g_linkType.load(), LinkType::Network);
    ASSERT_TRUE(devices.sim.WaitForFrames(2, 10s));
    EXPECT_EQ(devices.sim.ReceivedFrames()[0].channel, SYS_HANDSHAKE);
    // The emulator's version is accepted over this link too.
    ASSERT_TRUE(WaitFor([] { return g_editFlag == 1; }));
}

TEST_F(ViewLink, AFailedUsbCommandLeavesTheNetworkToConnectAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    AddDevices(1);
    devices.opens = false;
    g_bChinese = 1;

    view->OnCommand(CQMX540View::ID_LINK_USB);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QString::fromUtf8(viewtest::kUsbFailureChinese));
    EXPECT_EQ(g_linkType.load(), LinkType::None);

    view->OnCommand(CQMX540View::ID_LINK_NETWORK);
    ASSERT_TRUE(WaitFor([&] { return view->DeviceLink().m_bConnected == 1; }));
    EXPECT_EQ(g_linkType.load(), LinkType::Network);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(ViewLink, TheButtonOfAnOpenLinkClosesItAfterItsPauseAndIgnoresPressesMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
    const std::string path = devices.paths[0];

    view->OnConnectButton();
    EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
    EXPECT_EQ(g_linkType.load(), LinkType::Usb);   // closed once the pause is over
    view->OnConnectButton();
    EXPECT_TRUE(view->menus.empty());
    EXPECT_TRUE(boxes.boxes.empty());

    ASSERT_TRUE(WaitFor([] { return g_linkType == LinkType::None; }));
    EXPECT_EQ(LabelText(), QStringLiteral("Not connected devices"));
    EXPECT_EQ(view->DeviceLink().m_hidDevice.IsDevicePathFree(path), 1);
}

// --- Failure messages -----------------------------------------------------------------

class TipRecorder : public UpdateStatusSink {
public:
    void SetText(const std::string& utf8) override { texts.push_back(utf8); }
    std::vector<std::string> texts;
};

TEST_F(ViewLink, ALostLinkIsClosedOnceWithItsMessagesAndLeavesNothingPending)
{
    struct Case {
        bool firmwareMode;
        QStringList texts;
        std::vector<int> selfCloseMs;
    };
    const Case cases[] = {
        {false, {viewtest::kUsbFailureEnglish}, {2000}},
        {true, {"The firmware update failed", viewtest::kUsbFailureEnglish}, {2001, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmwareMode);
        ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
        {
            CommandLock lock(g_csCommand);
            data->GetOut(2).SetGain(-40);
            ASSERT_EQ(data->GetOut(2).GetBasicPending(), 1);
        }
        TipRecorder tip;
        g_pUpdateStatus = &tip;
        g_statusFlags[SF_FIRMWARE_MODE] = c.firmwareMode ? 1 : 0;
        boxes.boxes.clear();
        // The failure is told in its box first, then in the update's tip.
        std::vector<std::string> tipWhileFirstBoxUp{"no box"};
        boxes.duringBox = [&] { tipWhileFirstBoxUp = tip.texts; };

        view->Post(WM_LINK_LOST, 0, 0);
        view->Post(WM_LINK_LOST, 0, 2);
        Deliver();

        EXPECT_EQ(boxes.Texts(), c.texts);
        for (size_t i = 0; i < boxes.boxes.size() && i < c.selfCloseMs.size(); ++i)
            EXPECT_EQ(boxes.boxes[i].selfCloseMs, c.selfCloseMs[i]);
        EXPECT_EQ(tip.texts, c.firmwareMode ? std::vector<std::string>{"The firmware update failed"}
                                            : std::vector<std::string>{});
        EXPECT_TRUE(tipWhileFirstBoxUp.empty());
        EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
        EXPECT_EQ(g_linkType.load(), LinkType::None);
        EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
        EXPECT_EQ(g_editFlag, 0);
        EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 0);
        EXPECT_EQ(LabelText(), QStringLiteral("Not connected devices"));
        EXPECT_EQ(view->DeviceLink().m_hidDevice.IsDevicePathFree(devices.paths[0]), 1);
        {
            CommandLock lock(g_csCommand);
            EXPECT_EQ(data->GetOut(2).GetBasicPending(), 0);
        }
        g_pUpdateStatus = nullptr;
        devices.paths.clear();
    }
}

TEST_F(ViewLink, TheOpenDeviceRemovedIsToldBeforeItsPathAndMarkAreLetGo)
{
    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
    const std::string removed = devices.paths[0];
    devices.paths.clear();
    boxes.Clear();
    std::string pathWhileBoxUp;
    boxes.duringBox = [&] {
        CommandLock lock(g_csCommand);
        pathWhileBoxUp = g_strHidPath;
    };

    view->OnHidNotice(HidNotice::RemovalComplete, removed);
    Deliver();

    EXPECT_EQ(boxes.Texts(), QStringList{viewtest::kUsbFailureEnglish});
    EXPECT_EQ(pathWhileBoxUp, removed);
    CommandLock lock(g_csCommand);
    EXPECT_TRUE(g_strHidPath.empty());
}

// During an update the empty answer ends the update as a lost link does: it
// is told failed in a box and in the update's tip, and firmware mode is left,
// so the dialog's Update works again. The failure is all it tells: the
// abnormal device's text would ask for the update that has just failed.
TEST_F(ViewLink, AnAbnormalDeviceIsClosedWithTheFirmwareWarningAndEndsAnUpdate)
{
    struct Case {
        bool firmwareMode;
        QStringList texts;
        std::vector<std::string> tip;
    };
    const Case cases[] = {
        {false, {"Please Update the Firmware!"}, {}},
        {true, {"The firmware update failed"}, {"The firmware update failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmwareMode);
        ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
        TipRecorder tip;
        g_pUpdateStatus = &tip;
        g_statusFlags[SF_FIRMWARE_MODE] = c.firmwareMode ? 1 : 0;
        boxes.boxes.clear();

        PostToViewAndDeliver(WM_DEVICE_ABNORMAL);
        EXPECT_EQ(boxes.Texts(), c.texts);
        for (const auto& box : boxes.boxes) {
            EXPECT_EQ(box.caption, QStringLiteral("Warning"));
            EXPECT_EQ(box.selfCloseMs, 2001);
        }
        EXPECT_EQ(tip.texts, c.tip);
        EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
        EXPECT_EQ(g_linkType.load(), LinkType::None);
        EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
        g_pUpdateStatus = nullptr;
        devices.paths.clear();
    }
}

TEST_F(ViewLink, TheWifiResetResultOverUsbEndsTheTransferWithItsText)
{
    struct Case {
        intptr_t result;
        const char* text;
    };
    const Case cases[] = {{1, "Load WIFI factory default success"}, {0, "Load WIFI factory default failure"}};
    PretendConnected();
    for (const Case& c : cases) {
        boxes.boxes.clear();
        g_bTransferActive = 1;
        PostToViewAndDeliver(WM_WIFI_RESET_DONE, c.result);
        EXPECT_EQ(boxes.Texts(), QStringList{c.text});
        EXPECT_EQ(g_bTransferActive, 0);
        EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    }
}

// --- Firmware update: the view as the update dialog's host --------------------------

// Runs an attempt the way the update's poll thread does: off the window thread.
int OnPollThread(const std::function<int()>& attempt)
{
    int result = -1;
    std::thread poll([&] { result = attempt(); });
    poll.join();
    return result;
}

TEST_F(ViewLink, AnUpdateOpensTheNetworkOffTheWindowThreadAndTheWindowStartsTheWorker)
{
    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    g_linkType = LinkType::Network;

    ASSERT_EQ(OnPollThread([&] { return view->ConnectNetworkForUpdate(); }), 1);
    EXPECT_FALSE(view->DeviceLink().HasWorker());

    view->StartUpdateTransfer();
    EXPECT_TRUE(view->DeviceLink().HasWorker());
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 1);
    EXPECT_EQ(g_netLinkOpen, 1);
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);

    view->CancelUpdateLink();
    EXPECT_FALSE(view->DeviceLink().HasWorker());
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    EXPECT_EQ(boxes.Texts(), QStringList{"The firmware update failed!"});
}

// The view's end waits for the connect attempts that use its link: the
// connect button's, and an update's whose dialog has gone. Both give up their
// ping at once then, rather than be waited out.
TEST_F(ViewLink, TheViewsEndDoesNotWaitOutAConnectAttemptsPing)
{
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "the update's attempt" : "the connect button's attempt");
        ASSERT_NO_FATAL_FAILURE(StartView());
        // A module on the local subnet, reachable: each attempt pings it first.
        SetDeviceAddress("127.0.0.1", DEFAULT_DEVICE_PORT);
        CNet_Socket& socket = view->DeviceLink().m_netSocket;
        socket.SetReachable(true);
        PollTimings timings;
        timings.pingLimit = 20s;
        socket.SetPollTimings(timings);
        const linktest::StandInPing ping(30);   // waits its 10 s, then gives up
        const int pingsBefore = socket.GetPingRunCount();
        if (update) {
            g_linkType = LinkType::Network;
            CUpData_Thread poll(nullptr, [](bool) { return 0; }, [] {});
            poll.StartPolling(1h, [this] { return view->ConnectNetworkForUpdate(); });
            ASSERT_TRUE(WaitFor([&] { return socket.GetPingRunCount() > pingsBefore; }));
        } else {
            view->OnCommand(CQMX540View::ID_LINK_NETWORK);
            ASSERT_TRUE(WaitFor([&] { return socket.GetPingRunCount() > pingsBefore; }));
        }

        const auto start = std::chrono::steady_clock::now();
        view->OnDestroy();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the end waited for the ping";
        EXPECT_FALSE(CUpData_Thread::IsAttemptRunning());
    }
}

TEST_F(ViewLink, TheUpdatesQuietReconnectsOnlyShowTheirTipAndTheLastFailureIsReportedOnTheWindowThread)
{
    struct Case {
        LinkType linkType;
        std::string quietTip;
        QStringList lastBoxes;
        std::string lastTip;   // empty: the tip keeps the quiet one
    };
    const Case cases[] = {
        {LinkType::Usb, "Connected Usb", {viewtest::kUsbFailureEnglish, "The firmware update failed!"}, ""},
        {LinkType::Network, "Connected NetWork", {"Connection failure!", "The firmware update failed"},
         "The firmware update failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.linkType));
        TipRecorder tip;
        g_pUpdateStatus = &tip;
        boxes.boxes.clear();
        g_linkType = c.linkType;
        g_statusFlags[SF_FIRMWARE_MODE] = 1;

        EXPECT_EQ(OnPollThread([&] { return view->ReconnectForUpdate(true); }), 0);
        Deliver();
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(tip.texts, std::vector<std::string>{c.quietTip});

        EXPECT_EQ(OnPollThread([&] { return view->ReconnectForUpdate(false); }), 0);
        EXPECT_TRUE(boxes.boxes.empty()) << "no box off the window thread";
        Deliver();
        EXPECT_EQ(boxes.Texts(), c.lastBoxes);
        EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
        EXPECT_EQ(tip.texts.back(), c.lastTip.empty() ? c.quietTip : c.lastTip);
        g_pUpdateStatus = nullptr;
    }
}

TEST_F(ViewLink, TheUpdateListsEveryDeviceFoundAlsoOneAnotherCopyUses)
{
    AddDevices(2);
    CHidDevice& hid = view->DeviceLink().m_hidDevice;
    auto markedByAnotherCopy = [&](bool marked) {
        {
            CommandLock lock(g_csCommand);
            g_strHidPath = devices.paths[0];
        }
        if (marked)
            hid.MarkDeviceInUse();
        else
            hid.ReleaseDeviceMark();
        CommandLock lock(g_csCommand);
        g_strHidPath.clear();
    };
    markedByAnotherCopy(true);
    ASSERT_EQ(hid.IsDevicePathFree(devices.paths[0]), 0);

    EXPECT_EQ(view->ListUsbDevices(), devices.paths);
    EXPECT_EQ(g_freeHidPaths, devices.paths);
    markedByAnotherCopy(false);
}

// An update given up before its USB device opened leaves the in-use mark of
// the device last named alone: the mark is another copy's, not ours.
TEST_F(ViewLink, GivingUpAnUpdateWhoseDeviceNeverOpenedLeavesAnotherCopysMark)
{
    AddDevices(1);
    CHidDevice& hid = view->DeviceLink().m_hidDevice;
    {
        CommandLock lock(g_csCommand);
        g_strHidPath = devices.paths[0];
    }
    hid.MarkDeviceInUse();
    g_linkType = LinkType::Usb;

    view->DiscardUpdateLink();
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    EXPECT_EQ(hid.IsDevicePathFree(devices.paths[0]), 0);
    hid.ReleaseDeviceMark();
    CommandLock lock(g_csCommand);
    g_strHidPath.clear();
}

TEST_F(ViewLink, OverTheSerialLinkAQuietReconnectCountsAsFoundAndOnlyTheLastOpensThePort)
{
    g_linkType = LinkType::Serial;
    EXPECT_EQ(OnPollThread([&] { return view->ReconnectForUpdate(true); }), 1);
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 1);

    // No port was ever connected, so the last try opens none.
    EXPECT_EQ(OnPollThread([&] { return view->ReconnectForUpdate(false); }), 0);
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
    Deliver();
    EXPECT_TRUE(boxes.boxes.empty()) << "a serial link has no connection failure text";
    g_linkType = LinkType::None;
}

// The update's last attempt opens the serial port the view connected last
// through the view's own connect, so the view counts the link up; giving the
// update up disconnects it through the view, which counts it down.
TEST_F(ViewLink, AnUpdatesSerialAttemptConnectsThroughTheViewAndGivingItUpDisconnects)
{
    struct Pty {
        int master = -1;
        int terminal = -1;
        char name[128] = {};
        ~Pty()
        {
            for (const int fd : {master, terminal})
                if (fd >= 0)
                    close(fd);
        }
    } pty;
    ASSERT_EQ(openpty(&pty.master, &pty.terminal, pty.name, nullptr, nullptr), 0);
    ASSERT_TRUE(view->ConnectSerial(pty.name));
    ASSERT_TRUE(view->DisconnectSerial());
    ASSERT_EQ(view->DeviceLink().m_bConnected, 0);
    ASSERT_EQ(g_linkType.load(), LinkType::Serial);

    EXPECT_EQ(OnPollThread([&] { return view->ReconnectForUpdate(false); }), 1);
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    OnPollThread([&] {
        view->DiscardUpdateLink();
        return 0;
    });
    EXPECT_EQ(view->DeviceLink().m_bConnected, 0);
    EXPECT_EQ(g_linkType.load(), LinkType::None);
}

// --- Firmware update: the dialog on the view, given up before the device opened -------

struct UpdateEndCase {
    const char* what;
    LinkType link;   // the update's link, whose device never opens
    enum End { QuitWhilePolling, QuitDuringAnAttempt, AttemptsRunOut } end;
    QStringList told;   // the boxes of the update's end
};

void PrintTo(const UpdateEndCase& c, std::ostream* os)
{
    *os << c.what;
}

const UpdateEndCase kUpdateEndCases[] = {
    {"network, Quit while the poll waits", LinkType::Network, UpdateEndCase::QuitWhilePolling, {}},
    {"network, Quit while an attempt pings", LinkType::Network, UpdateEndCase::QuitDuringAnAttempt, {}},
    {"network, the twenty-first attempt fails", LinkType::Network, UpdateEndCase::AttemptsRunOut,
     {"Connection failure!", "The firmware update failed"}},
    {"USB, Quit while the poll waits", LinkType::Usb, UpdateEndCase::QuitWhilePolling, {}},
    {"USB, the twenty-first attempt fails", LinkType::Usb, UpdateEndCase::AttemptsRunOut,
     {viewtest::kUsbFailureEnglish, "The firmware update failed!"}},
};

class UpdateDialogOnTheView : public ViewLink {
protected:
    void SetUp() override
    {
        ViewLink::SetUp();
        // The link's and the loader's own messages come as the program's boxes.
        InstallMessageBoxService();
    }

    // The update dialog run from the view as its menu item does; drive works
    // it while it is up, and ends by closing it.
    void RunUpdateDialog(const std::function<void(CUpgradeDlg&)>& drive)
    {
        bool driven = false;
        QTimer finder;
        QObject::connect(&finder, &QTimer::timeout, [&] {
            auto* dlg = dynamic_cast<CUpgradeDlg*>(QApplication::activeModalWidget());
            if (!dlg || driven)
                return;
            driven = true;
            finder.stop();
            drive(*dlg);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                static_cast<QDialog*>(dlg)->reject();
            }
        });
        finder.start(1);
        view->OnFirmwareMenu();
        EXPECT_TRUE(driven);
    }
    static void Click(CUpgradeDlg& dlg, int id) { QTest::mouseClick(FindCtrl(&dlg, id), Qt::LeftButton); }
    // An update file of these bytes in folder, named as the update's file.
    static void UseUpdateFile(const QTemporaryDir& folder, const QByteArray& bytes)
    {
        QFile file(folder.filePath(QStringLiteral("update.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        g_strFirmwareFile = file.fileName().toStdString();
    }
};

class UpdateWithoutDevice : public UpdateDialogOnTheView, public ::testing::WithParamInterface<UpdateEndCase> {};

// Whatever ends an update before its device opened, the link type it chose
// goes with it: the connect button opens the device afterwards.
TEST_P(UpdateWithoutDevice, LeavesTheConnectButtonAbleToOpenTheDeviceAfterwards)
{
    const UpdateEndCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(UseUpdateFile(dir, QByteArray("WMCU") + QByteArray(100, '\x5A')));
    LinkTimings timings = viewtest::FastTimings();
    timings.updatePoll = c.end == UpdateEndCase::AttemptsRunOut ? 1ms : 50ms;
    view->DeviceLink().SetTimings(timings);

    if (c.link == LinkType::Network) {
        // Found by the last poll, but nothing answers at its address now.
        ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
        server.Stop();
    } else {
        AddDevices(1);
        devices.opens = false;
    }
    CNet_Socket& socket = view->DeviceLink().m_netSocket;
    const int pingsBefore = socket.GetPingRunCount();
    std::optional<linktest::StandInPing> slowPing;
    if (c.end == UpdateEndCase::QuitDuringAnAttempt)
        slowPing.emplace(1);   // each attempt waits a second for its ping
    const QString quietTip = c.link == LinkType::Network ? QStringLiteral("Connected NetWork")
                                                         : QStringLiteral("Connected Usb");

    RunUpdateDialog([&](CUpgradeDlg& dlg) {
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        switch (c.end) {
        case UpdateEndCase::QuitWhilePolling:
            EXPECT_TRUE(WaitFor([&] { return dlg.Tip()->text() == quietTip; }));
            break;
        case UpdateEndCase::QuitDuringAnAttempt:
            EXPECT_TRUE(WaitFor([&] { return socket.GetPingRunCount() > pingsBefore; }));
            EXPECT_TRUE(CUpData_Thread::IsAttemptRunning());
            break;
        case UpdateEndCase::AttemptsRunOut:
            EXPECT_TRUE(WaitFor([&] {
                return dlg.Tip()->text() == QStringLiteral("The firmware update failed") &&
                       !g_statusFlags[SF_FW_POLL_RUNNING];
            }));
            break;
        }
        Click(dlg, CUpgradeDlg::IDC_CANCEL);
    });
    ASSERT_TRUE(WaitFor([] { return !CUpData_Thread::IsAttemptRunning(); }));
    slowPing.reset();
    EXPECT_EQ(boxes.Texts(), c.told);
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    EXPECT_EQ(view->DeviceLink().m_bConnected, 0);

    // The device answers on the network now; no USB device is plugged in.
    devices.paths.clear();
    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    boxes.Clear();
    QTest::mouseClick(view->ConnectButton(), Qt::LeftButton);
    ASSERT_TRUE(view->IsConnecting()) << "the connect button did nothing";
    ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, UpdateWithoutDevice, ::testing::ValuesIn(kUpdateEndCases));

// The frames of the update the device received: block 9 with a firmware code.
int FirmwareFramesReceived(const devsim::DeviceSim& sim)
{
    constexpr int kFirmwareCodes[] = {FW_START,       FW_MCU_HEADER, FW_MCU_DATA, FW_END,
                                      FW_DSP_ERASE,   FW_DSP_DATA,   FW_DSP_END,  FW_PREAMBLE};
    const std::vector<Frame> frames = sim.ReceivedFrames();
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const Frame& f) {
        return f.block == devsim::kSystemBlock && std::find(std::begin(kFirmwareCodes), std::end(kFirmwareCodes),
                                                              f.channel) != std::end(kFirmwareCodes);
    }));
}

// A file that is no update file is refused before the link is released: the
// view stays connected to the device on the same connection, and nothing of
// an update reaches it.
TEST_F(UpdateDialogOnTheView, AnUpdateFileThatWillNotLoadLeavesTheLinkAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(ConnectOverNetwork());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(UseUpdateFile(dir, QByteArray("WXYZ") + QByteArray(100, '\x5A')));
    const int connections = server.ConnectionCount();
    boxes.Clear();

    RunUpdateDialog([&](CUpgradeDlg& dlg) {
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_EQ(boxes.Texts(), QStringList{"Update file error!"});
        Click(dlg, CUpgradeDlg::IDC_CANCEL);
    });
    Deliver();
    EXPECT_EQ(boxes.Texts(), QStringList{"Update file error!"});
    EXPECT_TRUE(view->IsConnected());
    EXPECT_EQ(g_linkType.load(), LinkType::Network);
    EXPECT_TRUE(view->DeviceLink().HasWorker());
    EXPECT_EQ(LabelText(), QStringLiteral("Connected device"));
    EXPECT_EQ(server.ConnectionCount(), connections) << "the connection was let go";
    EXPECT_EQ(FirmwareFramesReceived(sim), 0);
}

// The device answers an update's data with empty data: the update ends as
// failed, told once in a box and in the dialog's tip, and nothing more of it
// is sent. No second box asks for the update that has just failed.
TEST_F(UpdateDialogOnTheView, AnEmptyAnswerDuringAnUpdateIsToldAsTheFailedUpdateAlone)
{
    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(UseUpdateFile(dir, QByteArray("WMCU") + QByteArray(100, '\x5A')));   // two data frames
    sim.SetFirmwareFault(FW_MCU_DATA, devsim::Fault::EmptyData, 1);

    RunUpdateDialog([&](CUpgradeDlg& dlg) {
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        // The network's preamble alone takes its 4 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, 30000));
        Deliver();
        EXPECT_EQ(dlg.Tip()->text(), QStringLiteral("The firmware update failed"));
        EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
        Click(dlg, CUpgradeDlg::IDC_CANCEL);
    });
    EXPECT_EQ(boxes.Texts(), QStringList{"The firmware update failed"});
    EXPECT_EQ(boxes.Captions(), QStringList{"Warning"});
    const std::vector<Frame> frames = sim.ReceivedFrames();
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.channel == FW_MCU_DATA; }), 1)
        << "the frame the device answered with empty data went out once, and nothing after it";
}

// A click on a control as input reaches the program, asked for on any
// thread: it waits behind whatever the window thread has not handled yet,
// then comes through the control's window, where a modal box may hold it.
void PostClick(QWidget* control)
{
    QMetaObject::invokeMethod(
        control, [control] { WindowClick(control, control->rect().center()); }, Qt::QueuedConnection);
}

// The paints a widget gets, readable from any thread.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCount() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    std::atomic<int> count{0};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Against a device that answers at once the window keeps up with the
// update: a Quit press during the data is taken, and its question painted,
// with the bar painted no more than once a pass meanwhile; No lets the update
// go on; a press as the last frame goes out is taken as promptly and answered,
// by the question or, the update over, by closing the dialog.
TEST_F(UpdateDialogOnTheView, AQuitPressWaitsBehindNoBacklogOfTheUpdatesProgress)
{
    // A pass paints the bar once at most, and a press paints its button, with
    // the bar when that is due; a press and its question take a few passes.
    constexpr int kFewPaints = 10;
    constexpr int kUpdatePatienceMs = 120000;
    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const devsim::Bytes file = devsim::RandomUpdateFile(38);
    ASSERT_NO_FATAL_FAILURE(
        UseUpdateFile(dir, QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size()))));
    const size_t framesBefore = sim.ReceivedFrames().size();
    // The device has taken this many of the update's frames when Quit is pressed.
    const size_t pressedAt[] = {devsim::kUpdateFileFrames / 2, devsim::kUpdateFileFrames};

    // What the boxes saw; the runner holds it too, as it outlives the test's body.
    struct Seen {
        std::unique_ptr<PaintCount> barPaints;   // the update bar's, while the dialog is up
        std::vector<int> questionPaintedAt;      // the bar's paints when each question was painted
        QStringList told;                        // the other boxes
        std::promise<void> firstAnswered;        // the first question has closed
    };
    const auto seen = std::make_shared<Seen>();
    SetMessageBoxRunner([seen](CMessageBoxDlg& box) {
        const QString text = static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
        if (!seen->barPaints || !text.startsWith(QStringLiteral("Update is not completed"))) {
            seen->told << text;
            box.accept();
            return;
        }
        // Run as the program runs it, and answered No once it is painted.
        AtFirstPaint answer(&box, [&box, seen] {
            seen->questionPaintedAt.push_back(seen->barPaints->count);
            QMetaObject::invokeMethod(&box, &QDialog::reject, Qt::QueuedConnection);
        });
        box.DoModal();
        if (seen->questionPaintedAt.size() == 1)
            seen->firstAnswered.set_value();
    });

    RunUpdateDialog([&](CUpgradeDlg& dlg) {
        auto* quit = static_cast<QPushButton*>(FindCtrl(&dlg, CUpgradeDlg::IDC_CANCEL));
        seen->barPaints = std::make_unique<PaintCount>(dlg.Progress());
        const PaintCount& barPaints = *seen->barPaints;
        const std::vector<int>& questionPaintedAt = seen->questionPaintedAt;
        std::atomic<int> postedAt[] = {-1, -1};
        std::vector<int> takenAt;
        const QMetaObject::Connection taking =
            QObject::connect(quit, &QPushButton::pressed, [&] { takenAt.push_back(barPaints.count); });
        std::future<void> firstAnswered = seen->firstAnswered.get_future();

        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        std::thread device([&] {
            const auto patience = std::chrono::milliseconds(kUpdatePatienceMs);
            for (int i = 0; i < 2; ++i) {
                // The second press comes once the first question has gone, as a user's would.
                if (i > 0 && firstAnswered.wait_for(patience) != std::future_status::ready)
                    return;
                if (!sim.WaitForFrames(framesBefore + pressedAt[i], patience))
                    return;
                postedAt[i] = barPaints.count.load();
                PostClick(quit);
            }
        });
        const bool answered = QTest::qWaitFor(
            [&] { return takenAt.size() == 2 && (questionPaintedAt.size() == 2 || !dlg.isVisible()); },
            kUpdatePatienceMs);
        device.join();
        QObject::disconnect(taking);
        if (answered) {
            ASSERT_FALSE(questionPaintedAt.empty());
            EXPECT_LE(takenAt[0] - postedAt[0], kFewPaints) << "the press during the data waited behind the bar";
            EXPECT_LE(questionPaintedAt[0] - postedAt[0], kFewPaints) << "its question waited behind the bar";
            EXPECT_LE(takenAt[1] - postedAt[1], kFewPaints) << "the press after the last frame waited behind the bar";
        } else {
            ADD_FAILURE() << "the presses were not answered";
        }
        seen->barPaints.reset();
        if (dlg.isVisible()) {
            EXPECT_TRUE(WaitFor([] { return g_statusFlags[SF_FIRMWARE_MODE] == 0; }));
            Click(dlg, CUpgradeDlg::IDC_CANCEL);
        }
    });
    EXPECT_TRUE(seen->told.contains(QStringLiteral("Update successfully"))) << "No let the update go on to its end";
}

} // namespace

TEST_F(ViewLink, AUsbReopenPostedToTheViewOpensTheDeviceAndStartsTheWorkerWhenThereIsOne)
{
    PostToViewAndDeliver(WM_USB_REOPEN);
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    EXPECT_FALSE(view->DeviceLink().HasWorker());

    AddDevices(1);
    PostToViewAndDeliver(WM_USB_REOPEN);
    EXPECT_EQ(devices.opened, 1);
    EXPECT_EQ(g_linkType.load(), LinkType::Usb);
    EXPECT_TRUE(view->DeviceLink().HasWorker());
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    EXPECT_EQ(g_bLinkRunning, 1);
}

TEST_F(ViewLink, NetworkBytesPostedToTheViewGoToTheReplyParserOnTheWindowThread)
{
    Frame version;
    version.command = devsim::kData;
    version.block = devsim::kSystemBlock;
    version.channel = SYS_VERSION;
    const std::string text = "MPQV-CV1.23";
    version.payload.assign(text.begin(), text.end());
    const devsim::Bytes bytes = devsim::Encode(version);
    std::memcpy(g_netRecvBuf, bytes.data(), bytes.size());
    const std::string before(reinterpret_cast<const char*>(g_deviceVersion), VERSION_TEXT_SIZE);

    PostToViewAndDeliver(WM_RX_BYTES, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_deviceVersion), VERSION_TEXT_SIZE), before);
    EXPECT_EQ(g_netRecvBuf[0], bytes[0]) << "no byte is taken";

    PostToViewAndDeliver(WM_RX_BYTES, static_cast<intptr_t>(bytes.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_deviceVersion), VERSION_TEXT_SIZE), text);
    EXPECT_TRUE(std::all_of(g_netRecvBuf, g_netRecvBuf + bytes.size(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ViewLink, AChosenFirmwareFileIsTakenButRememberedOnlyWithALowerCaseBinExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        bool remembered;
    } cases[] = {{"update.BIN", false}, {"update.bin", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("WMCU") + QByteArray(100, '\x5A'));
        file.close();
        const std::unique_ptr<QSettings> before = OpenSettings();
        const QVariant nameBefore = before->value(QStringLiteral("DspMcu/Name"));
        const QVariant folderBefore = before->value(QStringLiteral("DspMcu/Path"));

        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral(".bin (*.bin)")});
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(view->ChooseFirmwareFile(), c.remembered);
        EXPECT_EQ(g_strFirmwareFile, path.toStdString());
        const std::unique_ptr<QSettings> after = OpenSettings();
        EXPECT_EQ(after->value(QStringLiteral("DspMcu/Name")), c.remembered ? QVariant(path) : nameBefore);
        EXPECT_EQ(after->value(QStringLiteral("DspMcu/Path")), c.remembered ? QVariant(dir.path()) : folderBefore);
        EXPECT_TRUE(view->LoadUpdateFile(0));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ViewLink, TheFirmwareFileDialogOffersBinFilesAndAddsBinToANameTypedWithoutIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("WMCU") + QByteArray(100, '\x5A'));
    file.close();

    QString shownFilter;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shownFilter = types->currentText();
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("fw"));
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible())
            dialog->reject();   // "fw" alone named no file
    });
    EXPECT_TRUE(view->ChooseFirmwareFile());
    EXPECT_EQ(shownFilter, QStringLiteral(".bin"));
    EXPECT_EQ(g_strFirmwareFile, path.toStdString());
}

TEST_F(ViewLink, TheFirmwareChoiceIsRememberedWithItsFolderAndLanguage)
{
    g_strFirmwareFile = "/tmp/updates/dsp.bin";
    g_strLanguage = "Chinese";   // the stored language text is what is written back
    view->SaveDspMcuSettings();
    const std::unique_ptr<QSettings> settings = OpenSettings();
    EXPECT_EQ(settings->value(QStringLiteral("DspMcu/Name")).toString(), QStringLiteral("/tmp/updates/dsp.bin"));
    EXPECT_TRUE(settings->contains(QStringLiteral("DspMcu/Path")));
    EXPECT_EQ(settings->value(QStringLiteral("DspMcu/Language")).toString(), QStringLiteral("Chinese"));
}

// Only the start-up makes the DspMcu group: a save into a group that has gone
// writes nothing.
TEST_F(ViewLink, TheFirmwareSettingsAreSavedOnlyWhileTheirGroupIsThere)
{
    ASSERT_TRUE(OpenSettings()->childGroups().contains(QStringLiteral("DspMcu")));
    OpenSettings()->remove(QStringLiteral("DspMcu"));
    g_strFirmwareFile = "/tmp/updates/dsp.bin";
    view->SaveDspMcuSettings();
    EXPECT_FALSE(OpenSettings()->childGroups().contains(QStringLiteral("DspMcu")));
}

TEST_F(ViewLink, TheLinksRouteToTheViewLivesAsLongAsTheView)
{
    EXPECT_EQ(g_pNotifyView.load(), static_cast<MessageTarget*>(view.get()));
    EXPECT_EQ(g_pView, view.get());
    view.reset();
    EXPECT_EQ(g_pNotifyView.load(), nullptr);
    EXPECT_EQ(g_pView, nullptr);
}

TEST_F(ViewLink, TheViewsGlobalsGoBackToTheirStartUpState)
{
    g_freeHidPaths = {"/dev/hidraw-standin-0"};
    g_nLinkRetries = 2;
    ResetViewGlobals();
    EXPECT_EQ(g_pView, nullptr);
    EXPECT_TRUE(g_freeHidPaths.empty());
    EXPECT_EQ(g_nLinkRetries, 0);
}
