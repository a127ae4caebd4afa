// A drag whose release the window system gives to another window, on a real
// X server: the press reaches the fader through its window, a modal dialog
// of the program opens while the button is held and takes the release. The
// drag ends there, and afterwards the pointer passing over the fader with no
// button held moves nothing.
#include "app/ViewTestSupport.h"

#include "BitmapSlider.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "app/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QTest>

namespace {

class MouseLossX11 : public viewtest::ViewTest<> {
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

    QMainWindow frame;
};

TEST_F(MouseLossX11, AFaderDragWhoseReleaseGoesToAModalDialogEndsThereAndTheFaderFollowsNoMoveAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto* fader = static_cast<CBitmapSlider*>(FindCtrl(view->OutStrip(2), COutRoute_Dlg::IDC_GAIN_SLIDER));
    QWindow* window = frame.windowHandle();
    const auto inFrame = [&](QPoint p) { return fader->mapTo(&frame, p); };
    const QPoint from = fader->ThumbRect().center();
    const QPoint by(0, fader->StoredPos() > fader->Maximum() / 2 ? -20 : 20);
    QTest::mouseMove(window, inFrame(from));
    QTest::mousePress(window, Qt::LeftButton, {}, inFrame(from));
    QTest::mouseMove(window, inFrame(from + by));
    const int dragged = fader->StoredPos();
    ASSERT_TRUE(fader->IsDragging());

    shelltest::AnswerNextModal([](QDialog& dialog) {
        QTest::mouseRelease(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
        dialog.reject();
    });
    view->OutputPage()->ResetOutputMap();
    EXPECT_FALSE(fader->IsDragging());
    EXPECT_EQ(fader->StoredPos(), dragged);

    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    for (const QPoint p : {from, from + by * 2, from - by})
        QTest::mouseMove(window, inFrame(p));
    QCoreApplication::processEvents();
    EXPECT_EQ(fader->StoredPos(), dragged);
}

} // namespace
