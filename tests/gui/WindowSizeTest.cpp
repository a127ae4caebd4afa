// A size given to a top-level window is its outer size: a window with a
// frame keeps what the frame leaves as its client area, also when the
// window system frames it only once it is shown; a window without a frame
// is its client area.
#include "WindowFrames.h"
#include "WindowSize.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

namespace {

TEST(WindowSizeTest, TheSizeGivenIsTheOuterSizeOfEachKindOfWindow)
{
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        const char* kind;
        Qt::WindowFlags flags;
        WindowSizing sizing;
        QSize client;
    };
    const Case cases[] = {
        {"dialog, fixed", Qt::Dialog, WindowSizing::Fixed, {389, 126}},
        {"dialog, resizable", Qt::Dialog, WindowSizing::Resizable, {389, 126}},
        {"window without frame", Qt::Window | Qt::FramelessWindowHint, WindowSizing::Fixed, {397, 160}},
        {"popup", Qt::Popup, WindowSizing::Resizable, {397, 160}},
        {"splash", Qt::SplashScreen, WindowSizing::Resizable, {397, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Frames frames(frame);
        QWidget window(nullptr, c.flags);
        SetWindowSize(&window, {397, 160}, c.sizing);
        window.show();
        EXPECT_EQ(window.size(), c.client);
        EXPECT_EQ(window.minimumSize() == window.maximumSize(), c.sizing == WindowSizing::Fixed);
        window.close();
    }
}

TEST(WindowSizeTest, AFrameThatChangesLeavesTheOuterSizeAsGiven)
{
    Frames frames{QMargins()};
    QDialog dialog;
    SetWindowSize(&dialog, {300, 200}, WindowSizing::Fixed);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    frames.Set(QMargins(3, 22, 3, 3));
    dialog.move(dialog.pos() + QPoint(1, 1));
    EXPECT_EQ(dialog.size(), QSize(294, 175));
    SetWindowSize(&dialog, {200, 100}, WindowSizing::Fixed);
    EXPECT_EQ(dialog.size(), QSize(194, 75));
}

TEST(WindowSizeTest, OffscreenWindowsHaveNoFrame)
{
    // What the offscreen platform draws; another window system puts its own frame round.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "the platform is " << QGuiApplication::platformName().toStdString();
    QDialog dialog;
    SetWindowSize(&dialog, {397, 160}, WindowSizing::Fixed);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().size(), QSize(397, 160));
}

}
