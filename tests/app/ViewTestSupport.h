// What the tests of the view share: link timings short enough for a test
// run, and a wait that keeps the view's event loop turning meanwhile.
#pragma once

#include "DeviceLink.h"
#include "DisplayDlg.h"
#include "TestReset.h"
#include "ViewGlobals.h"

#include <QTest>

#include <chrono>
#include <functional>

namespace viewtest {

// The one reset of every library, the view's globals included.
inline void ResetViewTestState()
{
    ResetAllProgramState();
    ResetLinkWindowGlobals();
    ResetViewGlobals();
}

inline void ResetViewToStartUp()
{
    ResetToStartUp();
    ResetLinkWindowGlobals();
    ResetViewGlobals();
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

} // namespace viewtest
