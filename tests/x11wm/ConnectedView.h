// What the tests under a window manager share: the program's view on a
// document, in a main window of its own, connected to the device emulator
// over TCP; a modal dialog answered from inside its own event loop; and
// every kind of window the view opens over the main window, each with the
// way a user opens it.
#pragma once

#include "app/ShellTestSupport.h"
#include "app/ViewTestSupport.h"
#include "files/ViewFixture.h"
#include "grid/GridTestSupport.h"
#include "x11/WindowManager.h"

#include "All_Link_Dlg.h"
#include "CVersionDlg.h"
#include "MessageBox.h"
#include "ProgramDlg.h"
#include "SaveDlg.h"
#include "Sync.h"
#include "TextFields.h"
#include "UnEncryption.h"
#include "UpgradeDlg.h"
#include "ViewCommands.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMainWindow>
#include <QTest>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace x11wm {

// Runs act on the modal dialog of class Dialog once it is up and active for
// the program and the window manager, from inside its own event loop; the
// dialog is cancelled after it unless act ended it.
template <class Dialog>
void WhenUp(std::function<void(Dialog&)> act)
{
    shelltest::AnswerNextModal<Dialog>([act](Dialog& dialog) {
        EXPECT_TRUE(x11::WaitForActive(&dialog));
        act(dialog);
        // As its close box: some dialogs keep their own reject to themselves.
        if (dialog.isVisible())
            static_cast<QDialog&>(dialog).reject();
    });
}

// What a test looks at in a window while it is up.
using Look = std::function<void(QWidget&)>;

// Looks at the modal dialog of class Dialog once it is up, then cancels it.
template <class Dialog>
void LookAtNext(const Look& look)
{
    WhenUp<Dialog>([look](Dialog& dialog) { look(dialog); });
}

class ConnectedView : public filestest::ViewOnDocument {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ViewOnDocument::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
        ShowInFrame(frame);
        ASSERT_TRUE(x11::WaitForActive(&frame));
    }
    void TearDown() override
    {
        if (view) {
            view->OnDestroy();
            view->setParent(nullptr);
        }
        ViewOnDocument::TearDown();
    }
    std::string DeviceName(int preset) const
    {
        const devsim::Bytes image = sim.Image(preset);
        return FixedToCString(image.data() + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
    }
    // In the machine-preset dialog, the name dialog of preset 4.
    static void OpenNameDialog(CProgramDlg& presets)
    {
        QRect cell;
        EXPECT_TRUE(presets.Grid()->GetCellRect(4, 1, &cell));
        gridtest::Click(presets.Grid(), cell.center());
        QTest::mouseClick(FindCtrl(&presets, CProgramDlg::IDC_ACTION), Qt::LeftButton);
    }
    // Disconnects, then connects over the network again: the connect's
    // transfer runs. The device answers slowly, and not at all while the
    // returned lock is held, so the transfer window stays up meanwhile.
    std::unique_lock<std::recursive_mutex> Reconnect()
    {
        using namespace std::chrono_literals;
        view->OnConnectButton();
        EXPECT_TRUE(viewtest::WaitFor([] { return g_linkType == LinkType::None; }));
        sim.SetDelay(50ms);
        view->OnCommand(CQMX540View::ID_LINK_NETWORK);
        EXPECT_TRUE(viewtest::WaitFor([] { return g_pDisplayDlg->isVisible(); }));
        std::unique_lock<std::recursive_mutex> replies(g_csCommand);
        EXPECT_TRUE(x11test::WaitForExposed(g_pDisplayDlg));
        return replies;
    }
    void FinishTransfer(std::unique_lock<std::recursive_mutex> replies)
    {
        using namespace std::chrono_literals;
        sim.SetDelay(0ms);
        replies.unlock();
        ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
    }

    // One kind of window the view opens over the main window: open runs
    // look while the window is up, then closes it.
    struct Opening {
        const char* name;
        std::function<void(const Look& look)> open;
    };
    // The modal dialog of class Dialog that open opens.
    template <class Dialog>
    static std::function<void(const Look&)> Opened(std::function<void()> open)
    {
        return [open](const Look& look) {
            LookAtNext<Dialog>(look);
            open();
        };
    }
    // The modal dialog of class Dialog that a press on the action button of
    // the machine-preset dialog, which open opens, opens over it.
    template <class Dialog>
    static std::function<void(const Look&)> OpenedOverThePresetDialog(std::function<void()> open)
    {
        return [open](const Look& look) {
            WhenUp<CProgramDlg>([look](CProgramDlg& presets) {
                LookAtNext<Dialog>(look);
                QTest::mouseClick(FindCtrl(&presets, CProgramDlg::IDC_ACTION), Qt::LeftButton);
            });
            open();
        };
    }
    // Every kind: the dialogs opened with the view or no owner named, a
    // dialog opened over another, one given its outer size, the message box,
    // the file dialog and the transfer window. The boxes run modally, as in
    // the program.
    std::vector<Opening> Openings()
    {
        SetMessageBoxRunner(nullptr);
        const auto menu = [this](int id) { return [this, id] { view->Commands().OnMenuCommand(id); }; };
        return {
            {"Save As Machine Preset", Opened<CProgramDlg>(menu(CQMX540View::ID_SAVE_MACHINE_PRESET))},
            {"name", OpenedOverThePresetDialog<CSaveDlg>(menu(CQMX540View::ID_SAVE_MACHINE_PRESET))},
            {"the delete question",
             OpenedOverThePresetDialog<CMessageBoxDlg>(menu(CQMX540View::ID_DELETE_MACHINE_PRESET))},
            {"L/R link", Opened<CAll_Link_Dlg>([this] { view->Commands().OnLinkLR(); })},
            {"lock", Opened<CUnEncryption>([this] { view->OnLockData(); })},
            {"message box", Opened<CMessageBoxDlg>(menu(CQMX540View::ID_HELP))},
            {"About", Opened<CVersionDlg>(menu(CQMX540View::ID_ABOUT))},
            // Given its outer size, as the framework sizes it.
            {"update", Opened<CUpgradeDlg>(menu(CQMX540View::ID_FIRMWARE_UPDATE))},
            {"file dialog", Opened<QFileDialog>(menu(CQMX540View::ID_LOAD_PRESET_FILE))},
            {"transfer window",
             [this](const Look& look) {
                 auto replies = Reconnect();
                 look(*g_pDisplayDlg);
                 FinishTransfer(std::move(replies));
             }},
        };
    }
    // Opens every kind of window in turn and runs look on each while it is
    // up; the main window is active again after each.
    void EachOwnedWindow(const Look& look)
    {
        for (const Opening& opening : Openings()) {
            SCOPED_TRACE(opening.name);
            int looked = 0;
            opening.open([&look, &looked](QWidget& window) {
                ++looked;
                look(window);
            });
            EXPECT_EQ(looked, 1);
            ASSERT_TRUE(x11::WaitForActive(&frame));
        }
    }

    QMainWindow frame;
};

} // namespace x11wm
