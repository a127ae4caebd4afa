/*
 * Calls InitData, builds and shows the main frame, then checks its title and that grabbing it
 * gives a non-null image.
 */
#include "DataDefine.h"
#include "MainFrm.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(MainWindow, ShowsTheModelNameAndPaints)
{
    InitData();
    CMainFrame frame;
    frame.show();
    // The title and grab checks run only after the window is exposed on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    EXPECT_FALSE(frame.grab().isNull());
}
