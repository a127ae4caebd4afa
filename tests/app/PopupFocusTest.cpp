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

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

namespace {

// The focus changes a control is told of, and the moving notices posted to its parent.
class Watch : public QObject {
public:
    Watch(QWidget* control) : m_control(control)
    {
        control->installEventFilter(this);
        if (control->parentWidget())
            control->parentWidget()->installEventFilter(this);
    }
    ~Watch() override
    {
        m_control->removeEventFilter(this);
        if (m_control->parentWidget())
            m_control->parentWidget()->removeEventFilter(this);
    }
    int focusEvents = 0;
    int movingNotices = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            ++focusEvents;
        if (event->type() == WindowEvent::EventType()
            && static_cast<WindowEvent*>(event)->Message() == WM_SLIDER_MOVING)
            ++movingNotices;
        return false;
    }

private:
    QWidget* m_control;
};

class PopupFocus : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        ASSERT_NO_FATAL_FAILURE(StartView());
        view->show();
        view->activateWindow();
        ASSERT_TRUE(viewtest::WaitFor([&] { return QApplication::activeWindow() == view.get(); }));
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
        {"numeric edit", FindCtrl(view->OutputPage(), 5200)},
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
        Watch watch(k.control);

        QMenu menu(view.get());
        menu.addAction(QStringLiteral("Item"));
        menu.popup(k.control->mapToGlobal(k.control->rect().center()));
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu.isVisible());
        EXPECT_TRUE(k.control->hasFocus());
        menu.close();
        QCoreApplication::processEvents();

        EXPECT_TRUE(k.control->hasFocus());
        EXPECT_EQ(watch.focusEvents, 0);
        EXPECT_EQ(watch.movingNotices, 0);
    }
}

} // namespace
