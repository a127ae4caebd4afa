// A dialog stands centred by its frame on its owner's frame at each showing,
// kept inside the work area, as the framework centres it; its own code may
// place it instead; and a frame the window system reports only once the
// dialog is up moves it to where that frame centres it. Frames here are a
// window manager's of 4, 30, 4 and 4 pixels round every framed window, on
// the offscreen screen of 800 x 600; the main window has none, as the
// program's has none.
#include "WindowCentre.h"
#include "WindowFrames.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

namespace {

const QMargins kFrame(4, 30, 4, 4);

class WindowCentreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
        main.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        dialog.setFixedSize(200, 100);
    }
    void ShowMain(const QRect& place)
    {
        main.setGeometry(place);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    QMainWindow main;
    QDialog dialog;   // no owner named: the main window's
};

TEST_F(WindowCentreTest, ADialogsFrameIsCentredOnItsOwnersFrameInsideTheWorkArea)
{
    struct Case {
        const char* name;
        QRect main;
        bool minimised;
        QPoint client;   // where the dialog's client area stands
    };
    const Case cases[] = {
        // Its frame of 208 x 134 round the middle of the main window's.
        {"on the main window", {100, 50, 600, 400}, false, {300, 213}},
        {"on the main window, right edge exclusive", {101, 51, 601, 401}, false, {301, 214}},
        {"moved back inside the work area", {500, 600, 600, 400}, false, {596, 696}},
        {"on the work area while the main window is minimised", {100, 50, 600, 400}, true, {300, 363}},
    };
    const Frames frames(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ShowMain(c.main));
        if (c.minimised)
            main.showMinimized();
        dialog.show();
        EXPECT_EQ(dialog.geometry(), QRect(c.client, dialog.size()));
        dialog.hide();
        main.showNormal();
    }
}

// At each showing, unless its own code has moved it since it last hid.
TEST_F(WindowCentreTest, ADialogShownAgainIsCentredAgainUnlessItsCodePlacedIt)
{
    const Frames frames(kFrame);
    ASSERT_NO_FATAL_FAILURE(ShowMain({100, 50, 600, 400}));
    dialog.show();
    dialog.hide();
    main.move(0, 0);
    dialog.show();
    EXPECT_EQ(dialog.geometry().topLeft(), QPoint(200, 163));
    dialog.hide();
    dialog.move(10, 20);
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(10, 20));
}

// A window manager that tells no frame before it frames a window.
TEST_F(WindowCentreTest, AFrameReportedOnceTheDialogIsUpCentresItByThatFrame)
{
    Frames frames{QMargins()};
    ASSERT_NO_FATAL_FAILURE(ShowMain({100, 50, 600, 400}));
    dialog.show();
    EXPECT_EQ(dialog.geometry().topLeft(), QPoint(300, 200));
    frames.Set(kFrame);
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog.geometry().topLeft() == QPoint(300, 213); }, 5000))
        << dialog.geometry().x() << "," << dialog.geometry().y();
}

} // namespace
