// The window manager's minimise and restore, on the program's view connected
// to the device emulator: a dialog's start runs nothing again, so the name
// and the password typed stay; every dialog and box is transient for the
// main window, so openbox stacks and minimises each with it; a minimised
// modal dialog comes back at a press on a window it blocks; the windows
// minimised with the transfer window are shown again when it goes, and it
// comes back restored at the next transfer; a self-closing box closes on
// its time while minimised; and no dialog asks the window manager for a
// minimise.
#include "app/ShellTestSupport.h"
#include "app/ViewTestSupport.h"
#include "files/ViewFixture.h"
#include "grid/GridTestSupport.h"
#include "x11/WindowManager.h"
#include "x11wm/ConnectedView.h"

#include "AboutDlg.h"
#include "All_Link_Dlg.h"
#include "CH_Link_Dlg.h"
#include "CVersionDlg.h"
#include "ChangeGroupNum.h"
#include "ComboGridCtrl.h"
#include "ConnectDlg.h"
#include "CurSYSDlg.h"
#include "INIT.h"
#include "InputNoise.h"
#include "InputNoiseDlg.h"
#include "LockDataDlg.h"
#include "LockState.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "MainFrm.h"
#include "PhaseSettingDlg.h"
#include "ProgramDlg.h"
#include "ReMap_Dlg.h"
#include "SaveData_Dlg.h"
#include "SaveDlg.h"
#include "TextFields.h"
#include "Sync.h"
#include "UnEncryption.h"
#include "ViewCommands.h"
#include "WarnDlg.h"
#include "WindowSystemShows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using x11wm::WhenUp;

// The window manager's minimise and restore, as a taskbar asks for them;
// what the window was told of them. A window manager may give a modal
// dialog back at once, before Qt has seen it minimised: the minimise is then
// asked for again, in turns, until the window has been told of it.
QString MinimiseAndRestore(QWidget& window)
{
    EXPECT_TRUE(x11::WaitForActive(&window));
    ShowsAndHides told(window);
    const auto hidden = [&told] { return told.Seen().contains(QStringLiteral("hide")); };
    constexpr int kTurnMs = 2000;
    for (int waited = 0; waited < viewtest::kPatienceMs && !hidden(); waited += kTurnMs) {
        x11::Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), x11::WindowId(&window)});
        (void)QTest::qWaitFor(hidden, kTurnMs);
    }
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(x11::Restore(&window));
    EXPECT_TRUE(viewtest::WaitFor([&told] { return told.Seen().endsWith(QStringLiteral("show")); }));
    EXPECT_TRUE(x11::WaitForActive(&window));
    return told.Seen();
}

// A click of the left button inside window, where the window system puts it.
void PressOn(const QWidget* window)
{
    x11::Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), x11::WindowId(window),
                                         QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("click"),
                                         QStringLiteral("1")});
}

// What a window asks the window manager for in its _MOTIF_WM_HINTS: a
// minimise box or the minimise itself. A window without the hints leaves
// every function to the window manager.
bool AsksForAMinimise(const QWidget* window)
{
    constexpr unsigned kFunctionsGiven = 0x1, kDecorationsGiven = 0x2;
    constexpr unsigned kAll = 0x1, kMinimiseFunction = 0x8, kMinimiseBox = 0x20;
    const QString hints = x11::Run(QStringLiteral("xprop"),
                                   {QStringLiteral("-id"), x11::WindowId(window), QStringLiteral("_MOTIF_WM_HINTS")});
    const QStringList values = hints.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (values.size() < 3)
        return true;
    bool ok = false;
    const unsigned flags = values[0].trimmed().toUInt(&ok, 16);
    const unsigned functions = values[1].trimmed().toUInt(&ok, 16);
    const unsigned decorations = values[2].trimmed().toUInt(&ok, 16);
    // With the "all" bit the listed ones are those left out.
    const auto has = [](unsigned set, unsigned bit) { return (set & kAll) ? !(set & bit) : (set & bit) != 0; };
    return !(flags & kFunctionsGiven) || has(functions, kMinimiseFunction)
           || ((flags & kDecorationsGiven) && has(decorations, kMinimiseBox));
}

class Minimised : public x11wm::ConnectedView {};

// The name typed into the machine preset's name dialog survives a minimise
// and restore by the window manager, and OK stores it in the device.
TEST_F(Minimised, TheNameDialogMinimisedAndRestoredKeepsTheTypedNameAndOkSendsIt)
{
    WhenUp<CProgramDlg>([this](CProgramDlg& presets) {
        WhenUp<CSaveDlg>([](CSaveDlg& name) {
            auto* edit = static_cast<QLineEdit*>(FindCtrl(&name, CSaveDlg::IDC_NAME));
            ASSERT_EQ(edit->selectedText(), QStringLiteral("Preset 4"));
            QTest::keyClicks(edit, QStringLiteral("Kick"));
            // As a minimise and restore offscreen tells them.
            EXPECT_EQ(MinimiseAndRestore(name).toStdString(), "window system's hide, window system's show");
            EXPECT_EQ(edit->text(), QStringLiteral("Kick"));
            EXPECT_EQ(QApplication::focusWidget(), edit);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        OpenNameDialog(presets);
        // The save's transfer holds the dialog until its window has gone.
        EXPECT_TRUE(WaitForQuiet());
        EXPECT_TRUE(viewtest::WaitFor([&presets] { return IsWindowEnabled(&presets); }));
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_MACHINE_PRESET);
    EXPECT_TRUE(viewtest::WaitFor([this] { return DeviceName(4) == "Kick"; }));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(Minimised, TheLockDialogMinimisedAndRestoredKeepsTheTypedPassword)
{
    WhenUp<CUnEncryption>([](CUnEncryption& lock) {
        auto* edit = static_cast<QLineEdit*>(FindCtrl(&lock, CUnEncryption::IDC_PASSWORD));
        QTest::keyClicks(edit, QStringLiteral("123456"));
        EXPECT_EQ(MinimiseAndRestore(lock).toStdString(), "window system's hide, window system's show");
        EXPECT_EQ(edit->text(), QStringLiteral("123456"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    view->OnLockData();
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_EQ(LockPasswordFromImage(), "123456");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Every dialog, message box and file dialog, and the transfer window, is
// transient for the main window, whether its opener names the view or no
// owner at all: the window manager stacks and minimises each with the main
// window alike.
TEST_F(Minimised, EveryDialogAndBoxIsTransientForTheMainWindow)
{
    const unsigned long main = frame.winId();
    EachOwnedWindow([main](QWidget& window) { EXPECT_EQ(x11::TransientFor(&window), main); });
}

// A press on the main window that two stacked dialogs block leaves both
// above it: the window manager raises the main window with what is
// transient for it.
TEST_F(Minimised, APressOnTheMainWindowUnderTwoStackedDialogsLeavesBothAboveIt)
{
    WhenUp<CProgramDlg>([this](CProgramDlg& presets) {
        WhenUp<CSaveDlg>([this, &presets](CSaveDlg& name) {
            const auto below = [](const QWidget* lower, const QWidget* upper) {
                const QList<unsigned long> stack = x11::StackingOrder();
                return stack.indexOf(lower->winId()) < stack.indexOf(upper->winId());
            };
            ASSERT_TRUE(below(&frame, &presets));
            ASSERT_TRUE(below(&presets, &name));
            x11::Restacks restacks;
            PressOn(&frame);
            // The window manager raises the pressed window, and lists the
            // stacking that follows.
            EXPECT_TRUE(viewtest::WaitFor([&restacks] { return restacks.Count() > 0; }));
            EXPECT_TRUE(x11::WaitForActive(&name));
            EXPECT_TRUE(below(&frame, &presets));
            EXPECT_TRUE(below(&presets, &name));
        });
        OpenNameDialog(presets);
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_MACHINE_PRESET);
}

// Under openbox a dialog of either kind, minimised, takes the main window
// with it (the window manager minimises a window's whole transient tree);
// the main window restored, as a taskbar does it, brings the dialog back
// with it, restored, above it and active.
TEST_F(Minimised, ADialogMinimisedTakesTheMainWindowWithItAndComesBackWithIt)
{
    const auto minimiseAndRestore = [this](QWidget& dialog) {
        ASSERT_TRUE(x11::Minimise(&dialog));
        EXPECT_TRUE(viewtest::WaitFor([this] { return x11::IsIconic(&frame); }));
        ASSERT_TRUE(x11::Restore(&frame));
        EXPECT_TRUE(viewtest::WaitFor(
            [&dialog] { return x11::IsShownNormal(&dialog) && !dialog.isMinimized() && x11::IsActive(&dialog); }));
        // The manager raised the dialog before it made it active.
        const QList<unsigned long> stack = x11::StackingOrder();
        EXPECT_LT(stack.indexOf(frame.winId()), stack.indexOf(dialog.winId()));
    };
    {
        SCOPED_TRACE("lock");
        WhenUp<CUnEncryption>(minimiseAndRestore);
        view->OnLockData();
    }
    {
        SCOPED_TRACE("Load Machine Preset");
        WhenUp<CProgramDlg>(minimiseAndRestore);
        view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_MACHINE_PRESET);
    }
}

// A minimised modal dialog comes back, restored and active, at a press on a
// window it blocks that the window manager left on the screen.
TEST_F(Minimised, APressOnAWindowTheMinimisedDialogBlocksBringsItBackRestoredAndActive)
{
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(x11::WaitForActive(&other));
    WhenUp<CProgramDlg>([&other](CProgramDlg& presets) {
        ASSERT_TRUE(x11::Minimise(&presets));
        ASSERT_FALSE(x11::IsIconic(&other));
        PressOn(&other);
        EXPECT_TRUE(viewtest::WaitFor(
            [&presets] { return x11::IsShownNormal(&presets) && !presets.isMinimized() && x11::IsActive(&presets); }));
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_MACHINE_PRESET);
}

// The transfer window minimised during a machine-preset load (the window
// manager takes the main window and the dialog with it): once the load has
// ended, both are shown again, the dialog active, and after Quit the main
// window is.
TEST_F(Minimised, ATransferWindowMinimisedDuringAPresetLoadLeavesTheMainWindowShownAfterTheTransfer)
{
    WhenUp<CProgramDlg>([this](CProgramDlg& presets) {
        sim.SetDelay(50ms);
        {
            // The device answers nothing while the lock is held.
            std::unique_lock<std::recursive_mutex> replies(g_csCommand);
            QTest::mouseClick(FindCtrl(&presets, CProgramDlg::IDC_ACTION), Qt::LeftButton);
            ASSERT_TRUE(viewtest::WaitFor([] { return g_pDisplayDlg->isVisible(); }));
            ASSERT_TRUE(x11test::WaitForExposed(g_pDisplayDlg));
            ASSERT_TRUE(x11::Minimise(g_pDisplayDlg));
            EXPECT_TRUE(viewtest::WaitFor([this] { return x11::IsIconic(&frame); }));
        }
        sim.SetDelay(0ms);
        EXPECT_TRUE(WaitForQuiet());
        EXPECT_TRUE(viewtest::WaitFor([] { return !g_pDisplayDlg->isVisible(); }));
        EXPECT_TRUE(viewtest::WaitFor([this] { return x11::IsShownNormal(&frame) && !frame.isMinimized(); }));
        EXPECT_TRUE(
            viewtest::WaitFor([&presets] { return x11::IsShownNormal(&presets) && x11::IsActive(&presets); }));
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_MACHINE_PRESET);
    EXPECT_TRUE(x11::WaitForActive(&frame));
    EXPECT_TRUE(x11::IsShownNormal(&frame));
}

// Minimised during one transfer (the window manager takes the main window
// with it), the transfer window leaves the main window shown and active when
// it goes, is shown restored at the next transfer, and the main window stays
// on the screen.
TEST_F(Minimised, TheTransferWindowMinimisedOnceIsShownRestoredAtTheNextTransfer)
{
    {
        auto replies = Reconnect();
        ASSERT_TRUE(x11::Minimise(g_pDisplayDlg));
        EXPECT_TRUE(viewtest::WaitFor([this] { return x11::IsIconic(&frame); }));
        ASSERT_NO_FATAL_FAILURE(FinishTransfer(std::move(replies)));
    }
    EXPECT_TRUE(viewtest::WaitFor([] { return !g_pDisplayDlg->isVisible(); }));
    EXPECT_TRUE(viewtest::WaitFor([this] { return x11::IsShownNormal(&frame) && x11::IsActive(&frame); }));

    auto replies = Reconnect();
    EXPECT_TRUE(
        viewtest::WaitFor([] { return x11::IsShownNormal(g_pDisplayDlg) && !g_pDisplayDlg->isMinimized(); }));
    EXPECT_TRUE(x11::IsShownNormal(&frame));
    ASSERT_NO_FATAL_FAILURE(FinishTransfer(std::move(replies)));
    EXPECT_TRUE(x11::IsShownNormal(&frame));
}

// A minimise does not stop the box's time: it closes while minimised, with
// the answer of a box that closed itself. A busy machine may take longer to
// have the box minimised than the box stays; such a showing shows nothing,
// and the box is shown again.
TEST_F(Minimised, ASelfClosingBoxMinimisedClosesOnItsTime)
{
    constexpr int kShowings = 5;
    bool minimised = false;
    for (int i = 0; i < kShowings && !minimised; ++i) {
        CMessageBoxDlg box(QStringLiteral("Data has been sent"), MB_OKCANCEL, QString(), PROMPT_TIMED);
        shelltest::AnswerNextModal<CMessageBoxDlg>([&minimised](CMessageBoxDlg& shown) {
            minimised = x11::Minimise(&shown);
            if (minimised) {
                EXPECT_TRUE(viewtest::WaitFor([&shown] { return !shown.isVisible(); }));
            }
        });
        const int answer = box.DoModal();
        if (minimised) {
            EXPECT_EQ(answer, IDOK);
            EXPECT_EQ(box.Result(), IDCANCEL);
        }
    }
    EXPECT_TRUE(minimised);
}

// Every template has a caption, a system menu and a modal frame and no
// minimise box: no dialog asks the window manager for a minimise. The main
// window keeps its own.
TEST_F(Minimised, NoDialogAsksTheWindowManagerForAMinimiseAndTheMainWindowDoes)
{
    const auto with = [](auto dialog, const std::function<void(decltype(*dialog)&)>& set) {
        set(*dialog);
        return std::unique_ptr<QWidget>(std::move(dialog));
    };
    CKTV_Data& data = doc->m_ktvData;
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
    windows.emplace_back("preset name", std::make_unique<CSaveDlg>());
    windows.emplace_back("lock", std::make_unique<CUnEncryption>());
    windows.emplace_back("output map reset", std::make_unique<CReMap_Dlg>());
    windows.emplace_back("exit question", std::make_unique<CSaveData_Dlg>());
    windows.emplace_back("warning", std::make_unique<CWarnDlg>());
    windows.emplace_back("machine preset", with(std::make_unique<CProgramDlg>(),
                                                [this](CProgramDlg& d) { d.m_pView = view->FilesHost(); }));
    windows.emplace_back("channel pair", std::make_unique<CCH_Link_Dlg>());
    windows.emplace_back("left/right link direction", std::make_unique<CAll_Link_Dlg>());
    windows.emplace_back("link group", std::make_unique<CChangeGroupNum>());
    windows.emplace_back("dynamics", with(std::make_unique<CCurSYSDlg>(), [&data](CCurSYSDlg& d) { d.SetData(&data); }));
    windows.emplace_back("phase", std::make_unique<CPhaseSettingDlg>(nullptr, &data.GetOut(0), 0, QStringLiteral("CH1")));
    windows.emplace_back("message box", std::make_unique<CMessageBoxDlg>(QStringLiteral("text"), MB_OK, QString(), 0));
    windows.emplace_back("about", std::make_unique<CAboutDlg>());
    windows.emplace_back("version", std::make_unique<CVersionDlg>());
    windows.emplace_back("factory reset", std::make_unique<INIT>());
    windows.emplace_back("noise gate", std::make_unique<CInputNoiseDlg>());
    windows.emplace_back("noise threshold", std::make_unique<CInputNoise>());
    windows.emplace_back("data log", std::make_unique<CLockDataDlg>(nullptr));
    windows.emplace_back("link choice", std::make_unique<ConnectDlg>(nullptr, std::string()));
    for (auto& [name, window] : windows) {
        SCOPED_TRACE(name);
        window->show();
        ASSERT_TRUE(x11test::WaitForExposed(window.get()));
        EXPECT_FALSE(AsksForAMinimise(window.get()));
        window->hide();
    }
    g_bTransferActive = 1;
    g_pDisplayDlg->ShowTransfer(0);
    ASSERT_TRUE(x11test::WaitForExposed(g_pDisplayDlg));
    EXPECT_FALSE(AsksForAMinimise(g_pDisplayDlg)) << "transfer window";
    g_bTransferActive = 0;
    g_pDisplayDlg->HideTransfer();

    CMainFrame main;
    main.show();
    ASSERT_TRUE(x11test::WaitForExposed(&main));
    EXPECT_TRUE(AsksForAMinimise(&main));
}

} // namespace
