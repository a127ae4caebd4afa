// What the tests of the shell's dialogs share: the view started alone with an
// empty queue, and a way to answer a modal dialog from inside its own event
// loop.
#pragma once

#include "ViewTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace shelltest {

// Runs answer on the first modal dialog of class Dialog that opens; the
// timer goes with it. answer may wait: it runs from a copy, as a wait also
// deletes the timer.
template <class Dialog = QDialog>
void AnswerNextModal(std::type_identity_t<std::function<void(Dialog&)>> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            const std::function<void(Dialog&)> run = answer;
            timer->deleteLater();
            run(*dialog);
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
