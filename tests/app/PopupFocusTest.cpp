// A popup menu moves no focus: on the program's main view, each kind of
// control that reacts to the focus keeps it while a menu opens and closes
// over it, and sees neither a focus-out nor a focus-in.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "MixInPutCom.h"
#include "OutputDlg.h"
#include "ViewTestSupport.h"
#include "WindowEvent.h"
#include "WindowMessage.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

namespace {

class PopupFocus : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        ASSERT_NO_FATAL_FAILURE(StartView());
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }
};

TEST_F(PopupFocus, AMenuOverAControlLeavesItsFocusAlone)
{
    struct Kind {
        const char* name;
        QWidget* control;
    };
    view->OnMixPageToggle(0, true);
    QWidget* mixerSlider = view->MixPage()->findChild<CBitmapSlider*>();
    view->OnMixPageToggle(0, false);
    const Kind kinds[] = {
        {"numeric edit", FindCtrl(view->OutputPage(), COutputDlg::IDC_BAND_FREQ)},
        {"slider of a mixer column", mixerSlider},
        {"drop list", view->SourceList()},
        {"bitmap button", view->MixerButton()},
        {"response graph", view->OutputPage()->Graph()},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(k.control, nullptr);
        view->OnMixPageToggle(0, k.control == mixerSlider);
        k.control->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(k.control->hasFocus());
        // The focus changes the control is told of, and the moving notices posted to its parent.
        int focusIns = 0;
        int focusOuts = 0;
        int movingNotices = 0;
        EventCounter countFocusIns(k.control, QEvent::FocusIn, focusIns);
        EventCounter countFocusOuts(k.control, QEvent::FocusOut, focusOuts);
        MessageCounter countMovingNotices(k.control->parentWidget(), WM_SLIDER_MOVING, movingNotices);

        QMenu menu(view.get());
        menu.addAction(QStringLiteral("Item"));
        menu.popup(k.control->mapToGlobal(k.control->rect().center()));
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu.isVisible());
        EXPECT_TRUE(k.control->hasFocus());
        menu.close();
        QCoreApplication::processEvents();

        EXPECT_TRUE(k.control->hasFocus());
        EXPECT_EQ(focusIns + focusOuts, 0);
        EXPECT_EQ(movingNotices, 0);
    }
}

} // namespace
