// The sizes the program gives its top-level windows are outer sizes: with
// the frame a window system puts round a window with a caption, the client
// area is what that frame leaves; a window without a frame is all client.
#include "AddSet_Dlg.h"
#include "Add_PW_Dlg.h"
#include "Adv_Seting.h"
#include "MainFrm.h"
#include "ShellGlobals.h"
#include "ShellTestSupport.h"
#include "Skins.h"
#include "UpgradeDlg.h"
#include "WindowFrames.h"
#include "WindowSize.h"

#include <functional>

namespace {

class WindowSizesTest : public shelltest::ShellViewTest {
protected:
    void TearDown() override
    {
        ResetShellGlobals();
        ShellViewTest::TearDown();
    }
};

TEST_F(WindowSizesTest, EachWindowGivenASizeHasItAsItsOuterSize)
{
    const QMargins frame(5, 28, 5, 5);
    const Frames frames(frame);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    struct Case {
        const char* window;
        QSize outer;
        bool framed;
        std::function<QSize()> shownClient;
    };
    const Case cases[] = {
        {"update dialog", {397, 160}, true,
         [this] {
             QSize client;
             shelltest::AnswerNextModal([&](QDialog& dialog) {
                 if (dynamic_cast<CUpgradeDlg*>(&dialog))
                     client = dialog.size();
                 dialog.reject();
             });
             view->OnFirmwareMenu();
             return client;
         }},
        {"advanced settings", LoadBitmap(Adv_Seting::IDB_BACK_CN).size() + QSize(6, 28), true,
         [this] {
             Adv_Seting dialog(view.get(), data.get());
             dialog.show();
             return dialog.size();
         }},
        {"main frame", {1282, 732}, false,
         [] {
             CMainFrame main;
             main.show();
             return main.size();
         }},
        {"control panel", LoadBitmap(875).size(), false,
         [this] {
             AddSet_Dlg panel(view.get());
             panel.show();
             return panel.size();
         }},
        {"password box", LoadBitmap(Add_PW_Dlg::IDB_BACK).size(), false,
         [] {
             Add_PW_Dlg box;
             box.show();
             return box.size();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(c.shownClient(), c.framed ? c.outer - frameSize : c.outer);
    }
}

} // namespace
