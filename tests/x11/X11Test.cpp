// What the X window system adds to the program's windows, on an X server
// with no window manager: the primary selection, middle clicks and which
// window is active.
#include "app/ViewTestSupport.h"

#include "OutputDlg.h"
#include "ReMap_Dlg.h"
#include "app/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

namespace {

// Another program on the display that owns the primary selection.
class SelectionOwner {
public:
    explicit SelectionOwner(const QString& text)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--own-selection"), text});
        m_started = m_process.waitForStarted() && m_process.waitForReadyRead(10000);
    }
    ~SelectionOwner()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool Started() const { return m_started; }

private:
    QProcess m_process;
    bool m_started = false;
};

// The view in a main window of its own, connected to the device emulator.
class X11 : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ViewTest::SetUp();
    }
    void TearDown() override
    {
        if (view) {
            view->OnDestroy();
            view->setParent(nullptr);
        }
        ViewTest::TearDown();
    }
    QWidget* PageCtrl(int id) const { return FindCtrl(view->OutputPage(), id); }
    // A click where the window system puts it: in the frame, at the control's middle.
    void Click(QWidget* control, Qt::MouseButton button)
    {
        QTest::mouseClick(frame.windowHandle(), button, {}, control->mapTo(&frame, control->rect().center()));
        QCoreApplication::processEvents();
    }

    QMainWindow frame;
};

// Another program's selection and a middle click on a numeric field: the
// field's text stays, and the device gets nothing.
TEST_F(X11, AMiddleClickOnAFieldPastesNothingAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartView(StartLink::Tcp));
    ShowInFrame(frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* band2 = PageCtrl(COutputDlg::IDC_BAND_FREQ + 1);
    auto* band5 = static_cast<QLineEdit*>(PageCtrl(COutputDlg::IDC_BAND_FREQ + 4));
    Click(band2, Qt::LeftButton);
    const QString shown = band5->text();

    SelectionOwner owner(QStringLiteral("10123"));
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(viewtest::WaitFor(
        [] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == QStringLiteral("10123"); }));
    sim.ClearReceived();

    Click(band5, Qt::MiddleButton);
    EXPECT_EQ(band5->text(), shown);
    // The next left click and Escape commit what the field shows: the value it had.
    Click(band5, Qt::LeftButton);
    QTest::keyClick(band5, Qt::Key_Escape);
    EXPECT_TRUE(WaitForQuiet());
    EXPECT_EQ(band5->text(), shown);
    // The link's own polls go on; nothing is written.
    for (const devsim::Frame& frame : sim.ReceivedFrames())
        EXPECT_NE(frame.command, devsim::kWrite) << "block " << int(frame.block) << " item " << int(frame.item);
}

// Text selected in an edit of the program is not offered to other programs
// as the primary selection.
TEST_F(X11, TheProgramHoldsNoPrimarySelection)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* band1 = static_cast<QLineEdit*>(PageCtrl(COutputDlg::IDC_BAND_FREQ));
    Click(band1, Qt::LeftButton);
    QTest::keyClick(band1, Qt::Key_End);
    QTest::keyClick(band1, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(band1, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_FALSE(band1->selectedText().isEmpty());
    QTest::qWait(100);
    EXPECT_FALSE(QGuiApplication::clipboard()->ownsSelection());
}

// With no window manager to do it, the main window is active once shown,
// and again after a dialog made for it has ended.
TEST_F(X11, TheMainWindowIsActiveOnceShownAndAgainAfterADialog)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    shelltest::AnswerNextModal([](QDialog& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.reject();
    });
    view->OutputPage()->ResetOutputMap();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
}

} // namespace
