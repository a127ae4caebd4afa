// What the tests of the view share: link timings short enough for a test
// run, and a wait that keeps the view's event loop turning meanwhile.
#pragma once

#include "DeviceLink.h"
#include "DisplayDlg.h"
#include "LinkFlags.h"
#include "QMX540App.h"
#include "QMX540View.h"
#include "Settings.h"
#include "TestReset.h"
#include "ViewGlobals.h"

#include <QTest>

#include <chrono>
#include <functional>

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

// Serves the view's events until done holds. The bound only keeps a failing
// test from hanging; no test depends on how long it takes.
inline bool WaitFor(const std::function<bool()>& done)
{
    constexpr int kPatienceMs = 10000;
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

} // namespace viewtest
