// The output page follows the current output and writes a strip's edits to
// the model only when they change something.
#include "OutputDlg.h"

#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "OutputMap.h"
#include "TestReset.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

namespace {

class OutputDlg : public StartUpTest {
protected:
    OutputDlg() { page.SetData(&data); }
    CKTV_Data data;
    COutputDlg page{nullptr};
};

TEST_F(OutputDlg, SetDataShowsOutputOneAndRefreshesFollowTheCurrentOutput)
{
    EXPECT_EQ(page.CurrentOutput(), &data.GetOut(0));
    g_curOutput = 5;
    g_lrLinkActive = 1;
    g_outputMapLocked = 1;
    page.RefreshAll();
    EXPECT_EQ(page.CurrentOutput(), &data.GetOut(5));
    EXPECT_TRUE(page.IsLinkChecked());
    EXPECT_TRUE(page.IsMapLockChecked());
}

TEST_F(OutputDlg, StripEditsReachTheModelOnlyWhenTheyDiffer)
{
    CKTV_OutData& out = data.GetOut(2);
    out.SetPolarity(0);
    out.SetDelay(100);
    out.SetOn(1);
    g_editFlag = 1;
    out.SetBasicPending(0);

    page.SetPolarity(2, 0);
    page.SetDelay(2, 50);
    page.SetOutputOn(2, true);
    EXPECT_EQ(out.GetBasicPending(), 0);

    page.SetPolarity(2, 1);
    page.SetDelay(2, 960);
    page.SetOutputOn(2, false);
    EXPECT_EQ(out.GetPolarity(), 1);
    EXPECT_EQ(out.GetDelay(), 1920);
    EXPECT_EQ(out.GetOn(), 0);
    EXPECT_EQ(out.GetBasicPending(), 1);

    // A delay beyond the strip's range is refused, as the view's own strip
    // handler refuses it; the strip clamps what it shows.
    page.SetDelay(2, 961);
    page.SetDelay(2, -1);
    EXPECT_EQ(out.GetDelay(), 1920);

    // Outputs that do not exist are left alone.
    page.SetPolarity(12, 1);
    page.SetDelay(-1, 3);
    EXPECT_EQ(out.GetPolarity(), 1);
}

// The page's polarity and gain take any value that differs, as the caller
// gives it; a new gain switches the output on.
TEST_F(OutputDlg, PolarityAndGainAreStoredAsGivenWhenTheyDiffer)
{
    CKTV_OutData& out = data.GetOut(2);
    g_editFlag = 1;
    const struct {
        bool gain;   // else polarity
        int value;
        int stored;
        bool pending;
    } cases[] = {
        {false, 2, 2, true}, {false, 2, 2, false}, {false, 0, 0, true},
        {true, 601, 601, true}, {true, 601, 601, false}, {true, -1, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.gain ? "gain " : "polarity ") << c.value);
        out.SetBasicPending(0);
        out.SetOn(0);
        out.SetBasicPending(0);
        if (c.gain)
            page.SetGain(2, c.value);
        else
            page.SetPolarity(2, c.value);
        EXPECT_EQ(c.gain ? out.GetGain() : out.GetPolarity(), c.stored);
        EXPECT_EQ(out.GetBasicPending(), c.pending ? 1 : 0);
        EXPECT_EQ(out.GetOn(), c.gain && c.pending ? 1 : 0);
    }
}

TEST_F(OutputDlg, AnOutputOrPositionOutsideTheTablesChangesNothing)
{
    g_curOutput = 2;
    const std::vector<uint8_t> map(g_outputMap, g_outputMap + sizeof g_outputMap);
    const std::vector<uint8_t> system(g_sysOutputMap, g_sysOutputMap + OUTPUT_COUNT);
    for (int output : {12, -1})
        page.SelectOutput(output);
    EXPECT_EQ(g_curOutput, 2);
    const struct {
        int output;
        int position;
    } cases[] = {{12, 3}, {-1, 3}, {0, 25}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output * 100 + c.position);
        page.SetOutputPosition(c.output, c.position);
        EXPECT_EQ(std::vector<uint8_t>(g_outputMap, g_outputMap + sizeof g_outputMap), map);
        EXPECT_EQ(std::vector<uint8_t>(g_sysOutputMap, g_sysOutputMap + OUTPUT_COUNT), system);
    }

    // A group copy or a paste naming an output that does not exist.
    const std::vector<int> groups(g_linkGroup, g_linkGroup + OUTPUT_COUNT);
    const int linked = g_lrLinkActive;
    data.GetOut(3).GetBand(0)->SetGainIndex(300);
    const struct {
        unsigned msg;
        int w, l;
    } messages[] = {{WM_LINKGROUP_COPY, 12, 0}, {WM_LINKGROUP_COPY, -1, 0}, {WM_CHANNEL_PASTE, 3, 12},
                    {WM_CHANNEL_PASTE, -1, 3}};
    for (const auto& m : messages) {
        SCOPED_TRACE(testing::Message() << m.msg << " " << m.w << " " << m.l);
        SendWindowMessage(&page, m.msg, m.w, m.l);
        EXPECT_EQ(std::vector<int>(g_linkGroup, g_linkGroup + OUTPUT_COUNT), groups);
        EXPECT_EQ(g_lrLinkActive, linked);
        EXPECT_EQ(data.GetOut(3).GetBand(0)->GetGainIndex(), 300);
    }
    EXPECT_EQ(g_curOutput, 2);

    // The centre button the page shows before any map names its output.
    page.show();
    QWidget* centre = FindCtrl(&page, 4602);
    ASSERT_TRUE(centre->isVisible());
    QTest::mouseClick(centre, Qt::LeftButton);
    EXPECT_EQ(g_curOutput, 2);
}

TEST_F(OutputDlg, MixLevelOfAStripToggleIsThePendingLevelAsGivenOrZero)
{
    CKTV_OutData& out = data.GetOut(7);
    // The level the view left is stored as given, its low byte only; off is 0.
    const struct {
        int pending;
        bool on;
        int stored;
    } cases[] = {{64, true, 64}, {64, false, 0}, {0, true, 0}, {100, true, 100}, {300, true, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        page.SetPendingMixLevel(3, c.pending);
        EXPECT_EQ(page.PendingMixLevel(3), c.pending);
        out.SetMixInLevel(3, 77);
        page.SetMixLevel3(7, c.on);
        EXPECT_EQ(out.GetMixInLevel(3), c.stored);
    }

    // Only inputs 1..6 go through the page.
    const int before = out.GetMixInLevel(9);
    page.SetPendingMixLevel(9, before == 50 ? 60 : 50);
    page.SetMixLevel(9, 7, true);
    EXPECT_EQ(out.GetMixInLevel(9), before);
    EXPECT_EQ(page.PendingMixLevel(9), 0);
}

} // namespace
