// What the tests of the shell's dialogs share: a started view on a stand-in
// USB device, a recorder for message boxes, and a way to answer a modal
// dialog from inside its own event loop.
#pragma once

#include "DeviceLink.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "QMX540View.h"
#include "SendData.h"
#include "Settings.h"
#include "StandInHid.h"
#include "ViewTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace shelltest {

// Runs answer on the first modal dialog that opens; the timer goes with it.
inline void AnswerNextModal(std::function<void(QDialog&)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start(5);
}

// A view after its start-up, its polling stopped; boxes are recorded and
// answered by their OK (Yes) button, or by Cancel (No) while boxAccepts is off.
class ShellViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewtest::ResetViewToStartUp();
        CreateSharedDrawingObjects();
        OpenSettings()->clear();
        SetMessageBoxRunner([this](CMessageBoxDlg& box) {
            boxes << static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
            if (boxAccepts)
                box.accept();
            else
                box.reject();
        });
        data = std::make_unique<CKTV_Data>();
        view = std::make_unique<CQMX540View>(data.get(), nullptr, devices.Backend());
        view->DeviceLink().SetTimings(viewtest::FastTimings());
        view->OnInitialUpdate();
        QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType());
        view->DeviceLink().m_netSocket.StopPolling(true);
        view->DeviceLink().m_ktvCommand.ClearQueue();
    }
    void TearDown() override
    {
        view.reset();
        data.reset();
        SetMessageBoxRunner(nullptr);
        viewtest::ResetViewTestState();
    }

    void PretendConnected() { viewtest::PretendConnected(*view); }
    int Queued() const { return view->DeviceLink().m_ktvCommand.GetCount(); }
    int HeadSubType() const { return viewtest::HeadSubType(*view); }

    devsim::DeviceSim sim;
    linktest::StandInDevices devices{sim};
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CQMX540View> view;
    QStringList boxes;
    bool boxAccepts = true;
};

} // namespace shelltest
