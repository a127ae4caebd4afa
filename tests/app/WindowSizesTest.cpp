// The sizes the program gives its top-level windows are outer sizes: with
// the frame a window system puts round a window with a caption, the client
// area is what that frame leaves, and the user cannot change it; a window
// without a frame is all client.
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
#include <utility>

namespace {

class WindowSizesTest : public shelltest::ShellViewTest {
protected:
    static std::pair<QSize, bool> Shown(const QWidget& window)
    {
        return {window.size(), window.minimumSize() != window.maximumSize()};
    }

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
        // The size, and whether the user can change it, once shown.
        std::function<std::pair<QSize, bool>()> shown;
    };
    const Case cases[] = {
        {"update dialog", {397, 160}, true,
         [this] {
             std::pair<QSize, bool> shown;
             shelltest::AnswerNextModal([&](QDialog& dialog) {
                 if (dynamic_cast<CUpgradeDlg*>(&dialog))
                     shown = Shown(dialog);
                 dialog.reject();
             });
             view->OnFirmwareMenu();
             return shown;
         }},
        {"advanced settings", LoadBitmap(Adv_Seting::IDB_BACK_CN).size() + QSize(6, 28), true,
         [this] {
             Adv_Seting dialog(view.get(), data.get());
             dialog.show();
             return Shown(dialog);
         }},
        {"main frame", {1282, 732}, false,
         [] {
             CMainFrame main;
             main.show();
             return Shown(main);
         }},
        {"control panel", LoadBitmap(875).size(), false,
         [this] {
             AddSet_Dlg panel(view.get());
             panel.show();
             return Shown(panel);
         }},
        {"password box", LoadBitmap(Add_PW_Dlg::IDB_BACK).size(), false,
         [] {
             Add_PW_Dlg box;
             box.show();
             return Shown(box);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const auto [client, resizable] = c.shown();
        EXPECT_EQ(client, c.framed ? c.outer - frameSize : c.outer);
        // A framed window's template has a modal frame: no sizing border.
        if (c.framed) {
            EXPECT_FALSE(resizable);
        }
    }
}

} // namespace
