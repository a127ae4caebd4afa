// What a window manager between the user and the program's windows changes:
// frames, minimise and restore, which window it makes active.
#include "app/ViewTestSupport.h"
#include "x11/WindowManager.h"
#include "x11/X11TestSupport.h"

#include "app/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

class UnderAWindowManager : public x11test::ViewOnX11 {};

// The main window, minimised and restored through the window manager, is
// active again with its view in it, as at the start.
TEST_F(UnderAWindowManager, TheMainWindowMinimisedAndRestoredIsActiveAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(x11::Minimise(&frame));
    EXPECT_TRUE(frame.isMinimized());
    ASSERT_TRUE(x11::Restore(&frame));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_TRUE(x11::IsActiveForTheWindowManager(&frame));
}

} // namespace
