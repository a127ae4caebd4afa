// A window disabled the framework's way, on the program's main view against
// the device emulator: while the transfer window holds the view (owner mode
// 0, the read that follows a connect) every kind of control keeps its look
// and its own enabled state and no input reaches it; afterwards the control
// that had the focus has it again, so Tab starts the band walk.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "DisplayDlg.h"
#include "GainDlg.h"
#include "LinkFlags.h"
#include "NumEdit.h"
#include "OutputDlg.h"
#include "Sync.h"
#include "ViewTestSupport.h"
#include "WindowEnable.h"
#include "XPButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <mutex>

namespace {

using namespace std::chrono_literals;

class TransferOverTcp : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
    }
    // The view in a frame of its own, as the program's frames hold it; the
    // frame is the active window.
    void ShowInFrame()
    {
        ViewTest::ShowInFrame(frame);
        ActivateFrame();
    }
    // What the window system does when the transfer window, the active
    // window, has gone: it activates the window it belonged to.
    void ActivateFrame()
    {
        frame.activateWindow();
        ASSERT_TRUE(viewtest::WaitFor([&] { return QApplication::activeWindow() == &frame; }));
    }
    // A key where the keyboard goes: the focused control, else the active window.
    static void PressKey(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }
    // Where a control's middle lies in the frame's window.
    QPoint At(QWidget* control) { return control->mapTo(&frame, control->rect().center()); }
    // A wheel turn as the window system gives it to the frame.
    void WheelThroughTheWindow(QWidget* control, int delta)
    {
        const QPointF at = At(control);
        QWheelEvent wheel(at, frame.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(frame.windowHandle(), &wheel);
    }
    QWidget* PageCtrl(int id) const { return FindCtrl(view->OutputPage(), id); }

    QWidget frame;
};

// The transfer that follows a connect holds the view; the worker's replies
// wait meanwhile, so the transfer runs for as long as the test looks.
TEST_F(TransferOverTcp, TheHeldViewKeepsTheLookOfEveryKindOfControlAndTakesNoInput)
{
    ASSERT_NO_FATAL_FAILURE(StartView(StartLink::Tcp));
    ASSERT_NO_FATAL_FAILURE(ShowInFrame());
    auto* edit = static_cast<CNumEdit*>(PageCtrl(COutputDlg::IDC_BAND_FREQ));
    edit->setFocus();
    const QString typed = edit->text();

    struct Kind {
        const char* name;
        QWidget* control;
    };
    const Kind kinds[] = {
        {"bitmap button", view->MixerButton()},
        {"bitmap button with its checked look", view->LockButton()},
        {"XP button", view->ConnectButton()},
        {"drop list", view->SourceList()},
        {"numeric edit", PageCtrl(COutputDlg::IDC_BAND_FREQ + 1)},
        {"slider", view->GainStrip()->findChild<CBitmapSlider*>()},
        {"response graph", view->OutputPage()->Graph()},
    };
    std::vector<QImage> looks;
    for (const Kind& k : kinds) {
        ASSERT_NE(k.control, nullptr) << k.name;
        looks.push_back(k.control->grab().toImage());
    }

    std::unique_lock<std::recursive_mutex> replies(g_csCommand, std::defer_lock);
    view->ReadCurrentData(0);
    replies.lock();
    ASSERT_TRUE(g_pDisplayDlg->isVisible());
    EXPECT_FALSE(IsWindowEnabled(view.get()));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_TRUE(IsWindowEnabled(kinds[i].control)) << kinds[i].name;
        EXPECT_TRUE(kinds[i].control->grab().toImage() == looks[i]) << kinds[i].name;
    }

    // Input of each kind, as the window system gives it: nothing takes it,
    // not even a hover look.
    struct Input {
        const char* name;
        std::function<void()> send;
    };
    const Input inputs[] = {
        {"click on the mixer toggle",
         [&] { QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, At(view->MixerButton())); }},
        {"double click on the mixer toggle",
         [&] { QTest::mouseDClick(frame.windowHandle(), Qt::LeftButton, {}, At(view->MixerButton())); }},
        {"right click on the source list",
         [&] { QTest::mouseClick(frame.windowHandle(), Qt::RightButton, {}, At(view->SourceList())); }},
        {"wheel on the source list", [&] { WheelThroughTheWindow(view->SourceList(), -120); }},
        {"pointer over the lock button", [&] { QTest::mouseMove(frame.windowHandle(), At(view->LockButton())); }},
        {"keys in the focused field",
         [&] {
             QTest::keyClick(edit, Qt::Key_Up);
             QTest::keyClick(edit, Qt::Key_Tab);
         }},
    };
    const QString source = view->SourceList()->text();
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        input.send();
        EXPECT_TRUE(g_pDisplayDlg->isVisible());
        for (size_t i = 0; i < std::size(kinds); ++i)
            EXPECT_TRUE(kinds[i].control->grab().toImage() == looks[i]) << kinds[i].name;
        // The transfer window may have become the active window; the
        // field stays the focus of the view's own window.
        EXPECT_EQ(frame.focusWidget(), edit);
    }
    replies.unlock();

    ASSERT_TRUE(WaitForQuiet());
    ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
    EXPECT_EQ(view->MixerButton()->GetCheck(), 0);
    EXPECT_TRUE(view->OutputPage()->isVisible());
    EXPECT_EQ(view->SourceList()->text(), source);
    EXPECT_EQ(edit->text(), typed);
}

// Tab with no field focused starts the band walk, after a connect as before it.
TEST_F(TransferOverTcp, AfterAConnectTheFocusIsBackAndTabStartsTheBandWalk)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ASSERT_NO_FATAL_FAILURE(ShowInFrame());
    // A bare spot of the view clicked, or Escape: the view holds the focus.
    PressKey(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), view.get());

    ASSERT_NO_FATAL_FAILURE(ServeOnTheNetwork());
    view->OnCommand(CQMX540View::ID_LINK_NETWORK);
    ASSERT_TRUE(viewtest::WaitFor([&] { return g_pDisplayDlg->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
    ASSERT_TRUE(viewtest::WaitFor([&] { return !g_pDisplayDlg->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(ActivateFrame());

    EXPECT_EQ(QApplication::focusWidget(), view.get());
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), PageCtrl(COutputDlg::IDC_BAND_FREQ));
    EXPECT_EQ(view->OutputPage()->SelectedBand(), 0);
}

} // namespace
