// What a window manager between the user and the program's windows changes:
// frames, minimise and restore, which window it makes active (also when it is
// behind the program), and its close of the main window, which waits for a
// transfer.
#include "app/ViewTestSupport.h"
#include "x11/WindowManager.h"
#include "x11/X11TestSupport.h"
#include "x11wm/ConnectedView.h"

#include "app/ShellTestSupport.h"

#include "DataDefine.h"
#include "FileBytes.h"
#include "LinkFlags.h"
#include "ProgramDlg.h"
#include "SaveDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <mutex>
#include <optional>

namespace {

using namespace std::chrono_literals;

class UnderAWindowManager : public x11test::ViewOnX11 {};

// The main window, minimised and restored through the window manager, is
// active again with its view in it, as at the start.
TEST_F(UnderAWindowManager, TheMainWindowMinimisedAndRestoredIsActiveAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(x11::WaitForActive(&frame));
    ASSERT_TRUE(x11::Minimise(&frame));
    EXPECT_TRUE(frame.isMinimized());
    ASSERT_TRUE(x11::Restore(&frame));
    EXPECT_TRUE(x11::WaitForActive(&frame));
}

// The closes the window system delivers to a window, counted before any of
// the program's behaviours sees them.
class ClosesDelivered : public QObject {
public:
    explicit ClosesDelivered(QWidget& window) : m_window(window.windowHandle()) { qApp->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close && event->spontaneous())
            ++m_count;
        return false;
    }

private:
    QObject* m_window;
    int m_count = 0;
};

class ClosedThroughTheWindowManager : public x11wm::ConnectedView {
protected:
    // The part of the device's current image that a preset file carries:
    // the music inputs and the outputs.
    static devsim::Bytes Channels(const devsim::Bytes& image)
    {
        return devsim::Bytes(image.begin() + MusicOffset(0), image.begin() + OutputOffset(OUTPUT_COUNT));
    }
};

// A taskbar's close of the main window (wmctrl, as the frame's close button
// and Alt+F4 ask for it) during a PC preset file load leaves the program
// running, and every block of the file reaches the device; once the
// transfer is over the same close closes the main window.
TEST_F(ClosedThroughTheWindowManager, DuringAPresetFileLoadTheMainWindowStaysAndTheLoadRunsWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = (dir.path() + QStringLiteral("/club.qvas")).toStdString();
    view->Files()->SetChooser([file](FileCommands::Kind, bool, const std::string&) { return std::optional(file); });
    ASSERT_EQ(view->SavePresetFile(), 1);
    const std::optional<std::vector<uint8_t>> saved = ReadFileBytes(file, PRESET_FILE_SIZE);
    ASSERT_TRUE(saved && saved->size() == PRESET_FILE_SIZE);
    const devsim::Bytes fileChannels = Channels(devsim::Bytes(saved->end() - IMAGE_SIZE, saved->end()));
    // The device holds other data than the file.
    sim.SetImageBytes(0, MusicOffset(0), devsim::Bytes(fileChannels.size(), 0x5A));
    sim.SetDelay(20ms);
    ClosesDelivered closes(frame);

    const size_t before = sim.ReceivedFrames().size();
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
    ASSERT_TRUE(viewtest::WaitFor([&] { return sim.ReceivedFrames().size() >= before + 3; }));
    {
        // The device answers nothing while the lock is held: the load is
        // under way all the time the close takes.
        std::unique_lock<std::recursive_mutex> replies(g_csCommand);
        ASSERT_EQ(g_bTransferActive, 1);
        x11::CloseFromTheTaskbar(&frame);
        ASSERT_TRUE(viewtest::WaitFor([&] { return closes.Count() == 1; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.isVisible());
    }
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] { return sim.System(SYS_SYSTEM_DATA)[SYS_MASTER_ENABLE] == 1; }));
    EXPECT_EQ(Channels(sim.Image(0)), fileChannels);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(x11::IsShownNormal(&frame));

    ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
    x11::CloseFromTheTaskbar(&frame);
    EXPECT_TRUE(viewtest::WaitFor([&] { return !frame.isVisible(); }));
}

class BehindTheProgram : public x11wm::ConnectedView {};

// The window manager and the program behind each other, as on a busy
// machine: the manager gives the focus to the name dialog, opened over the
// machine-preset dialog, before the program has heard of it, and the user
// closes both dialogs while the manager is behind again. Once it has caught
// up, the main window is active again.
TEST_F(BehindTheProgram, TheMainWindowIsActiveAgainAfterTwoStackedDialogsClosedMeanwhile)
{
    x11wm::WhenUp<CProgramDlg>([this](CProgramDlg& presets) {
        // Stopped while the name dialog opens, the manager focuses it once it
        // goes on, and the program serves none of its events meanwhile.
        auto behind = std::make_optional<x11::WindowManagerBehind>();
        ASSERT_TRUE(behind->Stopped());
        shelltest::AnswerNextModal<CSaveDlg>([&presets, &behind](CSaveDlg& name) {
            behind.reset();
            // Bounded only so that a failing test ends.
            constexpr int kLooks = 1000;
            bool focused = false;
            for (int look = 0; look < kLooks && !focused; ++look)
                focused = x11::IsActiveForTheWindowManager(&name);
            ASSERT_TRUE(focused);
            behind.emplace();
            QTest::keyClick(&name, Qt::Key_Escape);
            QTest::mouseClick(FindCtrl(&presets, CProgramDlg::IDC_QUIT), Qt::LeftButton);
            EXPECT_FALSE(name.isVisible());
            EXPECT_FALSE(presets.isVisible());
            behind.reset();
        });
        OpenNameDialog(presets);
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_MACHINE_PRESET);
    EXPECT_TRUE(x11::WaitForActive(&frame));
}

} // namespace
