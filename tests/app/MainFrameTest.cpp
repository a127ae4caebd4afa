// The borderless main window and its child frame.
#include "ChildFrm.h"
#include "Language.h"
#include "MainFrm.h"
#include "StdAfx.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {
constexpr QSize kFrameSize(CMainFrame::kFrameWidth, CMainFrame::kFrameHeight);
// The view's background size.
constexpr QSize kViewSize(1280, 730);

class MainFrame : public ::testing::Test {
protected:
    ~MainFrame() override
    {
        ResetSharedStartUpObjects();
        g_bChinese = 0;
    }
};
} // namespace

TEST_F(MainFrame, IsABorderlessFixedWindowWithTheProductTitleAndIcon)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    EXPECT_EQ(frame.size(), kFrameSize);
    EXPECT_EQ(frame.minimumSize(), kFrameSize);
    EXPECT_EQ(frame.maximumSize(), kFrameSize) << "the user cannot resize it";
    EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frame.isWindow());
    EXPECT_EQ(frame.menuWidget(), nullptr);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    EXPECT_FALSE(frame.windowIcon().isNull());
}

TEST_F(MainFrame, ShowsOnlyWhatLiesTwoPixelsInsideItsRectangle)
{
    CMainFrame frame;
    frame.show();
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
}

TEST_F(MainFrame, IsCentredOnTheScreenAndKeptOnItWhenLarger)
{
    struct Case {
        QRect area;
        QPoint origin;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), QPoint(319, 174)},
        {QRect(0, 0, 1282, 732), QPoint(0, 0)},
        {QRect(0, 0, 800, 600), QPoint(0, 0)},          // smaller: the top-left stays on the screen
        {QRect(1920, 0, 1920, 1040), QPoint(2239, 154)}, // a second screen
        {QRect(0, 40, 1366, 728), QPoint(42, 40)},       // taller than the area: below the panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x"
                                        << c.area.height());
        EXPECT_EQ(CMainFrame::CenteredOrigin(c.area, kFrameSize), c.origin);
    }

    CMainFrame frame;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame.pos(), CMainFrame::CenteredOrigin(area, kFrameSize));
}

TEST_F(MainFrame, ADisplayChangeMovesItToTheCornerWithoutShrinkingIt)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.move(frame.pos() + QPoint(37, 21));

    frame.OnDisplayChange();

    EXPECT_EQ(frame.pos(), frame.screen()->geometry().topLeft());
    EXPECT_EQ(frame.size(), kFrameSize);
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(MainFrame, RestoringAfterMinimisingKeepsTheMaskAndTheTitle)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.setWindowTitle(QStringLiteral("something else"));

    frame.showMinimized();
    frame.showNormal();

    EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
}

TEST_F(MainFrame, TheChildFrameFillsItAndHoldsTheViewAtItsOwnSize)
{
    CMainFrame frame;
    auto* view = new QWidget;
    view->setFixedSize(kViewSize);
    frame.ChildFrame()->SetView(view);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    EXPECT_EQ(frame.ChildFrame()->geometry(), frame.rect());
    EXPECT_EQ(view->parentWidget(), frame.ChildFrame());
    EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), kViewSize));

    auto* free = new QWidget;
    frame.ChildFrame()->SetView(free);
    EXPECT_EQ(free->geometry(), frame.rect()) << "a view without a fixed size fills the child";
}

TEST_F(MainFrame, TheStartPageCommandsOnlySetTheVariantAndEnglish)
{
    struct Case {
        int command;
        int variant;
        int chinese;
    };
    const Case cases[] = {
        {CMainFrame::ID_SHOW_START_PAGE, 1, 1},   // there is no start page to show
        {CMainFrame::ID_START_VARIANT2, 2, 0},
        {CMainFrame::ID_START_VARIANT1, 1, 0},
    };
    CMainFrame frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_nProductVariant = 1;
        g_bChinese = 1;
        frame.OnCommand(c.command);
        EXPECT_EQ(g_nProductVariant, c.variant);
        EXPECT_EQ(g_bChinese, c.chinese);
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    }
}
