// The curve strip: each button flips its output's flag and look; the page
// repaints unless the toggled output is the current one.
#include "Changnal_Line.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "GraphTestSupport.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using graphtest::PageRecorder;

class CurveStrip : public StartUpTest {
protected:
    // The strip reports to a PageRecorder and is sized and shown so that simulated clicks reach
    // its buttons.
    CurveStrip()
    {
        strip.SetOutputPage(&page);
        strip.resize(46, 222);
        strip.show();
    }
    PageRecorder page;
    CChangnal_Line strip;
};

TEST_F(CurveStrip, ButtonsAreFoundByTheirControlIds)
{
    // In the ids for outputs 1..12, outputs 1 and 2 come first, then outputs 3..12 run
    // consecutively from 2819. OutputButton returns null outside 1..12.
    const int ids[] = {2839, 2840, 2819, 2820, 2821, 2822, 2823, 2824, 2825, 2826, 2827, 2828};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(CChangnal_Line::ButtonId(n), ids[n - 1]);
        EXPECT_EQ(FindCtrl(&strip, ids[n - 1]), strip.OutputButton(n)) << n;
    }
    EXPECT_EQ(strip.OutputButton(0), nullptr);
    EXPECT_EQ(strip.OutputButton(13), nullptr);
}

TEST_F(CurveStrip, AClickFlipsTheFlagAndTheLookAndRepaintsOnlyForAnotherOutput)
{
    // With g_curOutput at 2, clicks on output 3 leave the refresh count unchanged, while clicks on
    // outputs 1, 12 and 9 each add one. A second click on an output clears its flag and check.
    g_curOutput = 2;
    // Each step: the output clicked, its flag after, the page's refreshes so far.
    const struct {
        int output;
        int flag;
        int refreshes;
    } steps[] = {{1, 1, 1}, {3, 1, 1}, {12, 1, 2}, {1, 0, 3}, {3, 0, 3}, {9, 1, 4}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.output);
        CBitButton* button = strip.OutputButton(s.output);
        const int normal = button->CurrentBitmapId();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(g_graphOutputFlags[s.output - 1], s.flag);
        EXPECT_EQ(button->GetCheck(), s.flag);
        EXPECT_EQ(page.refreshes, s.refreshes);
        // Only a set flag is checked for a changed picture; the cleared state is not compared
        // here.
        if (s.flag) {
            EXPECT_NE(button->CurrentBitmapId(), normal);
        }
    }
}

TEST_F(CurveStrip, WorksWithoutAPageAndIgnoresEnterAndEscape)
{
    // A strip with no page still flips its flag: output 4 sets g_graphOutputFlags[3]. The calls
    // for 0 and 13 pass outputs outside the strip's twelve.
    CChangnal_Line lone;
    lone.OnToggleOutput(4);
    EXPECT_EQ(g_graphOutputFlags[3], 1);
    lone.OnToggleOutput(0);
    lone.OnToggleOutput(13);
    QTest::keyClick(&strip, Qt::Key_Escape);
    QTest::keyClick(&strip, Qt::Key_Return);
    EXPECT_TRUE(strip.isVisible());
}

} // namespace
