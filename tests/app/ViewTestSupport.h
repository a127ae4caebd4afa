// What the tests of the view share: the one reset, link timings short enough
// for a test run, a wait that keeps the view's event loop turning meanwhile,
// a recorder of the skinned message boxes, and the one fixture that builds
// and starts the program's view: alone, over the stand-in USB device or over
// TCP to the device emulator.
#pragma once

#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FileCommands.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Net_Socket.h"
#include "Prompt.h"
#include "QMX540App.h"
#include "QMX540Doc.h"
#include "QMX540View.h"
#include "SendData.h"
#include "Settings.h"
#include "StandInHid.h"
#include "TestReset.h"
#include "ViewGlobals.h"
#include "WindowEnable.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// The USB connection failure as the view shows it: the device's own text,
// then what to check on Linux.
inline const char* const kUsbFailureChinese =
    "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!\n"
    "并确认已安装 70-rvt48250c.rules (scripts/setup.sh) 后重新插拔设备";
inline const char* const kUsbFailureEnglish =
    "Connection failure!\nCheck the USB cable, that 70-rvt48250c.rules is installed (scripts/setup.sh) and replug "
    "the device.";

// The one reset of every library, the view's globals included.
inline void ResetViewTestState()
{
    ResetAllProgramState();
    ResetLinkWindowGlobals();
    ResetViewGlobals();
    ResetAppGlobals();
    ResetFileCommandGlobals();
}

inline void ResetViewToStartUp()
{
    ResetToStartUp();
    // The process's settings store is shared by its tests: a language or a
    // folder one test stored must not reach the next view's start-up.
    OpenSettings()->clear();
    ResetLinkWindowGlobals();
    ResetViewGlobals();
    ResetAppGlobals();
    ResetFileCommandGlobals();
}

// The link's waits cut down so that a test's round trips take milliseconds.
inline LinkTimings FastTimings()
{
    using namespace std::chrono_literals;
    LinkTimings t;
    t.idleWait = 20ms;
    t.usbReportWait = 500ms;
    t.usbCycleLimit = 1000ms;
    t.slice = 10ms;
    return t;
}

// How long a test waits for what it needs. The bound only keeps a failing
// test from hanging; no test depends on how long it takes.
constexpr int kPatienceMs = 10000;

// Serves the view's events until done holds.
inline bool WaitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kPatienceMs);
}

// A link that is up as far as the view knows, without a worker behind it:
// what the commands queue stays in the queue.
inline void PretendConnected(CQMX540View& view)
{
    g_linkType = LinkType::Usb;
    view.DeviceLink().m_bConnected = 1;
    view.DeviceLink().m_ktvCommand.ClearQueue();
}

// The system sub-type of the frame at the head of the view's queue; -1 when empty.
inline int HeadSubType(CQMX540View& view)
{
    const CSendData* head = view.DeviceLink().m_ktvCommand.GetHead();
    constexpr int kSubTypeByte = 8;
    return head ? head->GetBuffer()[kSubTypeByte] : -1;
}

// --- Message boxes ------------------------------------------------------------------

// One skinned box as the user saw it.
struct Box {
    QString text;
    QString caption;
    int selfCloseMs = 0;   // the box's own closing time while shown; 0 none
};

// Every skinned box, recorded and answered by OK (Yes), or by Cancel (No)
// when answer says so. From its construction to its end.
class BoxRecorder {
public:
    BoxRecorder()
    {
        SetMessageBoxRunner([this](CMessageBoxDlg& box) {
            Box seen;
            seen.text = static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
            seen.caption = box.windowTitle();
            if (show) {
                box.show();
                const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&box);
                if (!timers.isEmpty())
                    seen.selfCloseMs = timers.front().interval;
            }
            boxes.push_back(seen);
            if (duringBox)
                std::exchange(duringBox, nullptr)();
            if (answer == IDNO || answer == IDCANCEL)
                box.reject();
            else
                box.accept();
        });
    }
    ~BoxRecorder() { SetMessageBoxRunner(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const Box& b : boxes)
            texts << b.text;
        return texts;
    }
    void Clear() { boxes.clear(); }
    QStringList Captions() const
    {
        QStringList captions;
        for (const Box& b : boxes)
            captions << b.caption;
        return captions;
    }

    std::vector<Box> boxes;
    int answer = IDOK;
    // Each box is shown before it is answered, so its self-closing timer runs.
    bool show = false;
    // Runs once while the next box is up.
    std::function<void()> duringBox;
};

// --- The view -----------------------------------------------------------------------

// What the view stands on: a data set of its own (no file or lock commands),
// or a document, as the program builds it.
enum class On { DataSet, Document };

// What the view's start-up finds.
enum class StartLink {
    None,   // nothing: the network's poll stops and reads it unreachable, so no link opens by itself
    Tcp,    // the emulator on 127.0.0.1, found by the poll: connected, version accepted, data read
};

// The program's view in a test, on the device emulator: behind stand-in USB
// devices (none plugged in until a test adds one) and, once served, on TCP.
// View: the view class, or a test's own that answers its menus or files.
template <class View = CQMX540View>
class ViewTest : public ::testing::Test {
protected:
    // For the tests' own words: StartUp(StartLink::Tcp), MakeView(On::Document).
    using StartLink = viewtest::StartLink;
    using On = viewtest::On;

    void SetUp() override
    {
        ResetViewToStartUp();
        CreateSharedDrawingObjects();
    }
    void TearDown() override
    {
        // As the program does: the view stops its link before it is destroyed,
        // so no worker calls into a view being torn down.
        if (view)
            view->OnDestroy();
        view.reset();
        doc.reset();
        data.reset();
        server.Stop();
        ResetViewTestState();
    }

    // Builds the view, the link's waits cut short; nothing has started. A
    // second call builds the next one, as the next start of the program.
    void MakeView(On on = On::DataSet)
    {
        view.reset();
        doc.reset();
        data.reset();
        if (on == On::Document) {
            doc = std::make_unique<CQMX540Doc>();
            view = std::make_unique<View>(doc.get(), nullptr, devices.Backend());
        } else {
            data = std::make_unique<CKTV_Data>();
            view = std::make_unique<View>(data.get(), nullptr, devices.Backend());
        }
        view->DeviceLink().SetTimings(FastTimings());
    }
    // The initial update and its start-up message, finding what link says.
    void StartUp(StartLink link = StartLink::None)
    {
        if (link == StartLink::Tcp) {
            ASSERT_NO_FATAL_FAILURE(ListenOnTheNetwork());
            using namespace std::chrono_literals;
            PollTimings fast;
            fast.period = 50ms;
            fast.settle = 50ms;
            view->DeviceLink().m_netSocket.SetPollTimings(fast);
            view->OnInitialUpdate();
            ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
            return;
        }
        view->OnInitialUpdate();
        Deliver();
        view->DeviceLink().m_netSocket.StopPolling(true);
        view->DeviceLink().m_netSocket.SetReachable(false);
    }
    void StartView(StartLink link = StartLink::None, On on = On::DataSet)
    {
        MakeView(on);
        ASSERT_NO_FATAL_FAILURE(StartUp(link));
    }

    // Runs the view's handlers of the messages posted to it.
    void Deliver() { QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType()); }

    // The emulator listens where the view looks for the network module.
    void ListenOnTheNetwork()
    {
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        SetDeviceAddress("127.0.0.1", server.Port());
    }
    // The emulator listens, and the network reads reachable as a poll would
    // have found it; nothing connects yet.
    void ServeOnTheNetwork()
    {
        ASSERT_NO_FATAL_FAILURE(ListenOnTheNetwork());
        view->DeviceLink().m_netSocket.SetLinkReceiveTimeout(200);
        view->DeviceLink().m_netSocket.SetReachable(true);
    }
    // A stand-in device plugged in at path and chosen with the "USB"
    // command: the version accepted, the device's data read and every frame
    // queued meanwhile taken, the view given back. From here on only the
    // test's edits travel.
    void ConnectOverUsb(const std::string& path = "/dev/hidraw-standin-0")
    {
        devices.paths.push_back(path);
        view->OnCommand(CQMX540View::ID_LINK_USB);
        ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Usb));
    }
    // The emulator chosen with the "WIFI" command; as ConnectOverUsb.
    void ConnectOverNetwork()
    {
        ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
        view->OnCommand(CQMX540View::ID_LINK_NETWORK);
        ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
    }
    // A link of type is up, the version accepted, the device's data read and
    // taken, and the view given back.
    void WaitForStartUpReads(LinkType type)
    {
        ASSERT_TRUE(WaitFor([&] { return view->IsConnected() && g_editFlag == 1 && g_bTransferActive == 0; }));
        ASSERT_EQ(g_linkType.load(), type);
        ASSERT_TRUE(WaitForQuiet());
        ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
    }
    // The view inside frame at its top-left corner, both shown, as the
    // program's frame holds it.
    void ShowInFrame(QWidget& frame)
    {
        view->setParent(&frame);
        view->move(0, 0);
        frame.resize(view->size());
        view->show();
        frame.show();
    }
    // The view shown as the active window, where the focus can go.
    void ShowActive()
    {
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), kPatienceMs));
    }
    // The transfer window gives the view back once its last tick has run; a
    // click on a view it holds does nothing.
    void WaitForViewGivenBack() { ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(view.get()); })); }
    // Waits until the device has taken every queued frame.
    bool WaitForQuiet()
    {
        return WaitFor([&] { return g_bTransferActive == 0 && view->DeviceLink().m_ktvCommand.GetCount() == 0; });
    }

    devsim::DeviceSim sim;
    linktest::StandInDevices devices{sim};
    devsim::DevsimServer server{sim};
    BoxRecorder boxes;
    std::unique_ptr<CQMX540Doc> doc;    // On::Document only
    std::unique_ptr<CKTV_Data> data;    // On::DataSet only
    std::unique_ptr<View> view;
};

} // namespace viewtest
