// The dynamics dialog: rows show and write the model's limiter values, the
// compressor fields the model discards are shown disabled, linked rows show
// their own values again, and only the close box ends the dialog.
#include "CurSYSDlg.h"

#include "COM_EXT_LIMStatic.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Music_InData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

using F = CCurSYSDlg::Field;

class DynamicsDlg : public StartUpTest {
protected:
    DynamicsDlg()
    {
        // Row 1 gets values of its own before SetData, so the linked-row test can tell them from
        // row 0's.
        data->GetOut(1).SetLimThreshold(250);
        data->GetOut(1).SetLimRelease(100);
        dialog.SetData(data.get());
        dialog.show();
    }
    // What a user's change sends: the spin's position, then its notice.
    void Change(F field, int row, int value)
    {
        // The position is set first and the notice sent second, the way a user's change arrives.
        dialog.Spin(field, row)->SetPos(value);
        SendChangeNotice(dialog.Spin(field, row));
    }

    // data is declared before dialog, so it is destroyed after the dialog that was given
    // data.get().
    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    CCurSYSDlg dialog;
};

TEST_F(DynamicsDlg, RowsShowTheModelsLimiterAndTheCompressorDisabled)
{
    // Every row shows the model's limiter level, attack, release text and curve threshold. The
    // four compressor fields are disabled and sit at fixed positions: ratio 1 and release 50.
    for (int row = 0; row < CCurSYSDlg::kRows; ++row) {
        SCOPED_TRACE(row);
        const CKTV_OutData& out = data->GetOut(row);
        EXPECT_EQ(dialog.Spin(F::LIM_LEVEL, row)->GetPos(), out.GetLimThreshold());
        EXPECT_EQ(dialog.Spin(F::LIM_ATTACK, row)->GetPos(), out.GetLimAttack());
        // The release reads as the model's own text says.
        EXPECT_EQ(dialog.Edit(F::LIM_RELEASE, row)->text().toStdString(), out.GetLimReleaseText());
        EXPECT_EQ(dialog.Curve(row)->ShownThreshold(), out.GetLimThreshold());
        for (F f : {F::COMP_THRESHOLD, F::COMP_RATIO, F::COMP_ATTACK, F::COMP_RELEASE}) {
            EXPECT_FALSE(dialog.Edit(f, row)->isEnabled());
            EXPECT_FALSE(dialog.Spin(f, row)->isEnabled());
        }
        EXPECT_EQ(dialog.Spin(F::COMP_RATIO, row)->GetPos(), 1);
        EXPECT_EQ(dialog.Spin(F::COMP_RELEASE, row)->GetPos(), 50);
        EXPECT_TRUE(dialog.Edit(F::LIM_LEVEL, row)->isEnabled());
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("System"));
    // Control ids follow from the field and the row: LIM_RELEASE in row 7 is edit 5707, and
    // COMP_RATIO in row 3 is spin 9553.
    EXPECT_EQ(CCurSYSDlg::EditId(F::LIM_RELEASE, 7), 5707);
    EXPECT_EQ(CCurSYSDlg::SpinId(F::COMP_RATIO, 3), 9553);
}

TEST_F(DynamicsDlg, ChangesGoStraightIntoTheModel)
{
    // Each case: the field, the row, the value given, what the model then holds.
    const struct {
        F field;
        int row;
        int value;
        int stored;
    } cases[] = {{F::LIM_LEVEL, 0, 300, 300}, {F::LIM_ATTACK, 2, 10, 10},
                 {F::LIM_RELEASE, 3, 50, 0},  {F::LIM_RELEASE, 3, 5000, 4950}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Change(c.field, c.row, c.value);
        const CKTV_OutData& out = data->GetOut(c.row);
        const int stored = c.field == F::LIM_LEVEL    ? out.GetLimThreshold()
                           : c.field == F::LIM_ATTACK ? out.GetLimAttack()
                                                      : out.GetLimRelease();
        EXPECT_EQ(stored, c.stored);
    }
    // Row 0's curve follows its new level of 300.
    EXPECT_EQ(dialog.Curve(0)->ShownThreshold(), 300);

    // The compressor threshold never passes the row's limiter level.
    Change(F::COMP_THRESHOLD, 0, 360);
    // The 360 asked for is cut to 300, row 0's limiter level.
    EXPECT_EQ(dialog.Spin(F::COMP_THRESHOLD, 0)->GetPos(), 300);

    // The edit's own notice leads to the same handler.
    dialog.Edit(F::LIM_LEVEL, 5)->SetValue(120);
    SendChangeNotice(dialog.Edit(F::LIM_LEVEL, 5));
    EXPECT_EQ(data->GetOut(5).GetLimThreshold(), 120);
}

TEST_F(DynamicsDlg, LinkedRowsShowTheirOwnValuesAgainAndTheRatioJustSet)
{
    // Rows 1 and 8 join row 0's link group.
    g_linkGroup[1] = g_linkGroup[0];
    g_linkGroup[8] = g_linkGroup[0];
    dialog.Spin(F::LIM_LEVEL, 1)->SetPos(10);   // a stale display
    // Row 0's new level is not copied into row 1. Instead row 1's display is refreshed from its
    // own model value of 250, replacing the stale 10.
    Change(F::LIM_LEVEL, 0, 200);
    EXPECT_EQ(dialog.Spin(F::LIM_LEVEL, 1)->GetPos(), 250);
    EXPECT_EQ(data->GetOut(1).GetLimThreshold(), 250);
    Change(F::COMP_RATIO, 0, 31);
    // The ratio reaches linked row 1, but unlinked row 2 keeps 1.
    EXPECT_EQ(dialog.Spin(F::COMP_RATIO, 1)->GetPos(), 31);
    EXPECT_EQ(dialog.Spin(F::COMP_RATIO, 2)->GetPos(), 1);
    Change(F::LIM_RELEASE, 0, 400);
    // Row 1 shows its model release of 100 plus 50, not row 0's 400.
    EXPECT_EQ(dialog.Spin(F::LIM_RELEASE, 1)->GetPos(), 150);
}

TEST_F(DynamicsDlg, ADraggedKneeShowsInTheRowsLevel)
{
    CCOM_EXT_LIMStatic* curve = dialog.Curve(2);
    // The curve is rendered once before its handle rectangle is read.
    curve->grab();
    const QPoint from = curve->HandleRect().center();
    const QPoint to(from.x(), curve->PlotArea().top() + curve->PlotArea().height() / 2);
    QTest::mouseMove(curve, QPoint(1, 1));   // a real move onto the handle next
    QTest::mouseMove(curve, from);
    QTest::mousePress(curve, Qt::LeftButton, {}, from);
    QTest::mouseMove(curve, to);
    QTest::mouseRelease(curve, Qt::LeftButton, {}, to);
    const int threshold = data->GetOut(2).GetLimThreshold();
    // Dragging the knee down to mid-plot lowers the threshold below 420. The curve, the spin and
    // the highlighted level edit then all show the stored value.
    EXPECT_LT(threshold, 420);
    EXPECT_EQ(curve->ShownThreshold(), threshold);
    EXPECT_EQ(dialog.Spin(F::LIM_LEVEL, 2)->GetPos(), threshold);
    EXPECT_TRUE(dialog.Edit(F::LIM_LEVEL, 2)->IsHighlight());
}

TEST_F(DynamicsDlg, NoiseGateBelongsToTheFirstMusicInput)
{
    auto* spin = static_cast<CNumSpin*>(FindCtrl(&dialog, CCurSYSDlg::IDC_NOISE_GATE_SPIN));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetPos(), data->GetMusic(0).GetNoiseGate());
    spin->SetPos(77);
    SendChangeNotice(spin);
    EXPECT_EQ(data->GetMusic(0).GetNoiseGate(), 77);
    // Only music input 0 takes the new gate value; input 1 keeps 40.
    EXPECT_EQ(data->GetMusic(1).GetNoiseGate(), 40);
}

TEST_F(DynamicsDlg, ReturnAndEscapeNeverEndTheDialog)
{
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CNumEdit* edit = dialog.Edit(F::LIM_ATTACK, 0);
    // Each key is sent both to the focused edit and to the dialog. The dialog must stay open, and
    // the edit must lose the focus.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        edit->setFocus();
        QTest::keyClick(edit, key);
        QTest::keyClick(&dialog, key);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(edit->hasFocus());
    }
}

} // namespace
