// What the tests of the shell's dialogs share: the view started alone with an
// empty queue, and a way to answer a modal dialog from inside its own event
// loop.
#pragma once

#include "ViewTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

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

// The view after its start-up, no device found and nothing queued; boxes are
// recorded and answered by their OK (Yes), or by Cancel (No) as boxes.answer says.
class ShellViewTest : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView());
        view->DeviceLink().m_ktvCommand.ClearQueue();
    }

    void PretendConnected() { viewtest::PretendConnected(*view); }
    int Queued() const { return view->DeviceLink().m_ktvCommand.GetCount(); }
    int HeadSubType() const { return viewtest::HeadSubType(*view); }
};

} // namespace shelltest
