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
#include "x11/X11TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

namespace {

using MouseLossX11 = viewtest::ViewTest<>;

TEST_F(MouseLossX11, AFaderDragWhoseReleaseGoesToAModalDialogEndsThereAndTheFaderFollowsNoMoveAfterwards)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_NO_FATAL_FAILURE(StartView());
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    auto* fader = static_cast<CBitmapSlider*>(FindCtrl(view->OutStrip(2), COutRoute_Dlg::IDC_GAIN_SLIDER));
    QWindow* window = view->windowHandle();
    const auto inWindow = [&](QPoint p) { return fader->mapTo(view.get(), p); };
    const QPoint from = fader->ThumbRect().center();
    const QPoint by(0, fader->StoredPos() > fader->Maximum() / 2 ? -20 : 20);
    QTest::mouseMove(window, inWindow(from));
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
    QTest::mouseMove(window, inWindow(from + by));
    const int dragged = fader->StoredPos();
    ASSERT_TRUE(fader->IsDragging());

    shelltest::AnswerNextModal([](QDialog& dialog) {
        QTest::mouseRelease(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
        dialog.reject();
    });
    view->OutputPage()->ResetOutputMap();
    EXPECT_FALSE(fader->IsDragging());
    EXPECT_EQ(fader->StoredPos(), dragged);

    ASSERT_TRUE(x11test::WaitForFocus(view.get()));
    for (const QPoint p : {from, from + by * 2, from - by})
        QTest::mouseMove(window, inWindow(p));
    QCoreApplication::processEvents();
    EXPECT_EQ(fader->StoredPos(), dragged);
}

} // namespace
