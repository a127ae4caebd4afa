// The phase dialog of one output: what it shows of the output's limiter
// values and polarity, and what its controls write back.
#include "PhaseSettingDlg.h"

#include "BitmapSlider.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "NumEdit.h"
#include "TestReset.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace {

class PhaseSettingDlgTest : public StartUpTest {
protected:
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        g_editFlag = 1;
        data = std::make_unique<CKTV_Data>();
        dlg = std::make_unique<CPhaseSettingDlg>(nullptr, &data->GetOut(4), 4, QStringLiteral("Door"));
    }
    void Post(unsigned msg, intptr_t w, intptr_t l)
    {
        PostWindowMessage(dlg.get(), msg, w, l);
        QCoreApplication::sendPostedEvents(dlg.get(), WindowEvent::EventType());
    }
    CKTV_OutData& Out() { return data->GetOut(4); }

    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CPhaseSettingDlg> dlg;
};

TEST_F(PhaseSettingDlgTest, AFreshOutputShowsNoDegreesAndTwentyHertzAtTheLeftEnds)
{
    g_bChinese = 0;
    dlg->LoadFromOutput();
    EXPECT_EQ(dlg->PhaseEdit()->text(), QString::fromUtf8("0°"));
    EXPECT_EQ(dlg->FreqEdit()->text(), QStringLiteral("20Hz"));
    EXPECT_EQ(dlg->PhaseSlider()->StoredPos(), 0);
    EXPECT_EQ(dlg->FreqSlider()->StoredPos(), 0);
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* slider = static_cast<CBitmapSlider*>(FindCtrl(dlg.get(), c.id));
        slider->SetPos(c.position + 20);
        Post(c.msg, c.id, c.position);
        EXPECT_EQ(Out().GetLimAttack(), c.attack);
        EXPECT_EQ(Out().GetLimRelease(), c.release);
    }
    EXPECT_EQ(dlg->PhaseEdit()->text(), QString::fromUtf8("180°"));

    // The frequency it holds already: nothing is marked for sending.
    Out().SetLimPending(0);
    dlg->FreqEdit()->SetValue(1000);
    Post(WM_COMMAND, MakeWParam(CPhaseSettingDlg::IDC_FREQ_EDIT, BN_CLICKED), 0);
    EXPECT_EQ(Out().GetLimPending(), 0);
}

TEST_F(PhaseSettingDlgTest, ThePolarityButtonFlipsTheOutputDirectly)
{
    ASSERT_EQ(Out().GetPolarity(), 0);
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

} // namespace
