// The phase dialog of one output: what it shows of the output's limiter
// values and polarity, and what its controls write back.
#include "PhaseSettingDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "NumEdit.h"
#include "TestReset.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Each test gets a new data model and a phase dialog bound to output 4, captioned "Door".
class PhaseSettingDlgTest : public StartUpTest {
protected:
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        g_editFlag = 1;
        data = std::make_unique<CKTV_Data>();
        // dlg is declared after data, so it is destroyed first and never outlives the output it
        // points into.
        dlg = std::make_unique<CPhaseSettingDlg>(nullptr, &data->GetOut(4), 4, QStringLiteral("Door"));
    }
    // Queues the message, then delivers only the dialog's posted WindowEvent events, so the
    // handler has run when Post returns; other posted events stay queued.
    void Post(unsigned msg, intptr_t w, intptr_t l)
    {
        PostWindowMessage(dlg.get(), msg, w, l);
        QCoreApplication::sendPostedEvents(dlg.get(), WindowEvent::EventType());
    }
    // The output the dialog edits.
    CKTV_OutData& Out() { return data->GetOut(4); }

    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CPhaseSettingDlg> dlg;
};

TEST_F(PhaseSettingDlgTest, EveryOpeningShowsWhatTheOutputHoldsThen)
{
    g_bChinese = 0;
    const struct {
        const char* name;
        int attack;
        int release;
        int polarity;
        const char* phase;
        const char* freq;
        int polarityBitmap;
    } cases[] = {
        {"a fresh output: no degrees, twenty hertz, at the left ends", 20, 20, 0, "0°", "20Hz", 4370},
        {"opened again after the output changed", 110, 1000, 1, "180°", "1000Hz", 4373},
    };
    // Each show is a fresh opening, and the hide at the end makes the next show another one, so
    // each case checks that the dialog re-reads the output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Out().SetLimAttack(static_cast<int16_t>(c.attack));
        Out().SetLimRelease(static_cast<int16_t>(c.release));
        Out().SetPolarity(static_cast<uint8_t>(c.polarity));
        dlg->show();
        EXPECT_EQ(dlg->PhaseEdit()->text(), QString::fromUtf8(c.phase));
        EXPECT_EQ(dlg->FreqEdit()->text(), QString::fromUtf8(c.freq));
        // Slider positions are the stored values minus 20: an attack of 20 gives 0, and 110 gives
        // 90.
        EXPECT_EQ(dlg->PhaseSlider()->StoredPos(), c.attack - 20);
        EXPECT_EQ(dlg->FreqSlider()->StoredPos(), c.release - 20);
        EXPECT_EQ(static_cast<CBitButton*>(FindCtrl(dlg.get(), CPhaseSettingDlg::IDC_POLARITY))->CurrentBitmapId(),
                  c.polarityBitmap);
        dlg->hide();
    }
}

TEST_F(PhaseSettingDlgTest, SliderAndEditChangesGoIntoTheLimiterValuesOnlyWhenNew)
{
    const struct {
        const char* name;
        unsigned msg;
        int id;
        int position;
        int attack;
        int release;
    } cases[] = {
        {"phase slider to 90", WM_SLIDER_MOVED, CPhaseSettingDlg::IDC_PHASE_SLIDER, 90, 110, 20},
        {"frequency slider", WM_SLIDER_MOVING, CPhaseSettingDlg::IDC_FREQ_SLIDER, 980, 110, 1000},
    };
    // Expected values are cumulative: the second case still sees the attack of 110 set by the
    // first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* slider = static_cast<CBitmapSlider*>(FindCtrl(dlg.get(), c.id));
        // The stored position carries the same offset of 20, so 90 is stored as 110.
        slider->SetPos(c.position + 20);
        Post(c.msg, c.id, c.position);
        EXPECT_EQ(Out().GetLimAttack(), c.attack);
        EXPECT_EQ(Out().GetLimRelease(), c.release);
    }
    // With the attack left at 110 and polarity 0, the phase edit reads 180°.
    EXPECT_EQ(dlg->PhaseEdit()->text(), QString::fromUtf8("180°"));

    // The frequency it holds already: nothing is marked for sending.
    Out().SetLimPending(0);
    dlg->FreqEdit()->SetValue(1000);
    // The edit's change arrives as WM_COMMAND with BN_CLICKED in the high word. 1000 equals the
    // release already held from the second case.
    Post(WM_COMMAND, MakeWParam(CPhaseSettingDlg::IDC_FREQ_EDIT, BN_CLICKED), 0);
    EXPECT_EQ(Out().GetLimPending(), 0);
}

TEST_F(PhaseSettingDlgTest, ThePolarityButtonFlipsTheOutputDirectly)
{
    ASSERT_EQ(Out().GetPolarity(), 0);
    // The click writes the polarity at once, without a posted message; two clicks bring it back to
    // 0.
    QTest::mouseClick(FindCtrl(dlg.get(), CPhaseSettingDlg::IDC_POLARITY), Qt::LeftButton);
    EXPECT_EQ(Out().GetPolarity(), 1);
    QTest::mouseClick(FindCtrl(dlg.get(), CPhaseSettingDlg::IDC_POLARITY), Qt::LeftButton);
    EXPECT_EQ(Out().GetPolarity(), 0);
}

TEST_F(PhaseSettingDlgTest, EnterAndEscapeNeverCloseTheDialog)
{
    dlg->show();
    QTest::keyClick(dlg->PhaseEdit(), Qt::Key_Return);
    QTest::keyClick(dlg->PhaseEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(PhaseSettingDlgTest, TabWalksThePolarityButtonAndTheTwoFieldsOnly)
{
    dlg->show();
    dlg->activateWindow();
    // Focus follows Tab only in an active window, so the test waits for activation before setting
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    FindCtrl(dlg.get(), CPhaseSettingDlg::IDC_POLARITY)->setFocus();
    // Starting from polarity, three Tabs visit the phase edit, then the frequency edit, then
    // polarity again, which closes the cycle.
    for (int id : {CPhaseSettingDlg::IDC_PHASE_EDIT, CPhaseSettingDlg::IDC_FREQ_EDIT, CPhaseSettingDlg::IDC_POLARITY}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), FindCtrl(dlg.get(), id)) << id;
    }
}

} // namespace
