// The main view on a document, as the program builds it, for the tests of
// the file and lock commands and the machine-preset dialogs through the
// view: without a device, or connected over TCP to the device emulator.
#pragma once

#include "QMX540View.h"

#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "Drawing.h"
#include "FileCommands.h"
#include "LinkFlags.h"
#include "LockCommands.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Net_Socket.h"
#include "Prompt.h"
#include "QMX540Doc.h"
#include "StandInHid.h"
#include "../app/ViewTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <chrono>
#include <memory>

namespace filestest {

// The skinned boxes' texts; each box answers `answer` (OK, Yes or No).
class BoxRecorder {
public:
    BoxRecorder()
    {
        SetMessageBoxRunner([this](CMessageBoxDlg& box) {
            texts << static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
            if (answer == IDNO)
                box.reject();
            else
                box.accept();
        });
    }
    ~BoxRecorder() { SetMessageBoxRunner(nullptr); }
    QStringList texts;
    int answer = IDOK;
};

class ViewOnDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewtest::ResetViewToStartUp();
        CreateSharedDrawingObjects();
        InstallMessageBoxService();
        doc = std::make_unique<CQMX540Doc>();
        view = std::make_unique<CQMX540View>(doc.get(), nullptr, linktest::NoUsbDevices());
        view->DeviceLink().SetTimings(viewtest::FastTimings());
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        server.Stop();
        InstallPrompt(nullptr);
        viewtest::ResetViewTestState();
    }
    void Deliver() { QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType()); }
    // The view shown without a device: the poll for one stopped.
    void StartWithoutDevice()
    {
        view->OnInitialUpdate();
        Deliver();
        view->DeviceLink().m_netSocket.StopPolling(true);
    }
    // The view connected to the emulator with the device's data read.
    void StartOverTcp()
    {
        using namespace std::chrono_literals;
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        SetDeviceAddress("127.0.0.1", server.Port());
        PollTimings fast;
        fast.period = 50ms;
        fast.settle = 50ms;
        view->DeviceLink().m_netSocket.SetPollTimings(fast);
        view->OnInitialUpdate();
        ASSERT_TRUE(viewtest::WaitFor(
            [&] { return view->IsConnected() && g_editFlag == 1 && g_bTransferActive == 0; }));
        ASSERT_TRUE(viewtest::WaitFor([&] { return view->isEnabled(); }));
    }
    // Waits until the device has taken every queued frame.
    bool WaitForQuiet()
    {
        return viewtest::WaitFor([&] {
            return g_bTransferActive == 0 && view->DeviceLink().m_ktvCommand.GetCount() == 0;
        });
    }

    BoxRecorder boxes;
    devsim::DeviceSim sim;
    devsim::DevsimServer server{sim};
    std::unique_ptr<CQMX540Doc> doc;
    std::unique_ptr<CQMX540View> view;
};

} // namespace filestest
