// Pictures for a person: a row of output strips, the level and delay page
// with a linked delay group, the phase dialog and the joint-debug dialog, in
// both languages, under build/gallery/output/.
#include "Level_Delay_Dlg.h"

#include "DataDefine.h"
#include "Drawing.h"
#include "JoDeSet_Dlg.h"
#include "KTV_Data.h"
#include "OutRoute_Dlg.h"
#include "OutputMap.h"
#include "PhaseSettingDlg.h"
#include "SpeakerGroups.h"
#include "StripLinkGroups.h"
#include "Sync.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

namespace {

// Each test gets this fixture with a fresh data model, and the first twelve outputs carry
// different gains and delays so that each strip in a picture can be told apart.
class OutputStripsGallery : public StartUpTest {
protected:
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        ASSERT_TRUE(QDir().mkpath(dir));
        // The lock lasts to the end of SetUp, so the map writes, the state recomputation, the
        // group building and the output values all happen under it.
        CommandLock lock(g_csCommand);
        // Twelve entries, but the loop reads only the first MAP_OUTPUTS of them, so MAP_OUTPUTS
        // must not exceed 12 or the read runs past the array.
        const int positions[12] = {1, 3, 7, 9, 13, 16, 19, 20, 22, 23, 0, 0};
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = static_cast<uint8_t>(positions[k]);
        // The map states and speaker groups are derived from the positions, so they are rebuilt
        // only after every position is written.
        RecomputeOutputMapStates();
        BuildSpeakerGroups();
        for (int k = 0; k < 12; ++k) {
            // Worked values: output 0 gets gain 300 and delay 0, and output 3 gets gain 390 and
            // delay 144. Output 2 is switched off and output 1 has polarity 1.
            data.GetOut(k).SetGain(static_cast<int16_t>(300 + 30 * k));
            data.GetOut(k).SetDelay(static_cast<int16_t>(2 * 24 * k));
            data.GetOut(k).SetOn(k == 2 ? 0 : 1);
            data.GetOut(k).SetPolarity(k == 1 ? 1 : 0);
        }
    }
    // Any nonzero flag counts as Chinese.
    static const char* Suffix(int chinese) { return chinese ? "_cn.png" : "_en.png"; }

    const QString dir = QStringLiteral(GALLERY_DIR "/output");
    CKTV_Data data;
};

TEST_F(OutputStripsGallery, GalleryOutputStripsInBothLanguages)
{
    // Chinese is drawn first, then English. g_bChinese is global and stays 0 after the loop.
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        QWidget row;
        // Four strips at a 117-pixel pitch, each 91 wide, leave 26-pixel gaps in a row 468 wide.
        row.resize(4 * 117, 210);
        for (int i = 0; i < 4; ++i) {
            auto* strip = new COutRoute_Dlg(&row);
            strip->setGeometry(117 * i, 0, 91, 210);
            strip->SetIndex(i);
            strip->SetOutput(&data.GetOut(i));
            strip->SetBackBitmap(chinese ? 1151 : 1152);
            strip->SetSelectBitmaps(818 + 3 * i, 817 + 3 * i, 819 + 3 * i);
            strip->SetGainSliderBitmaps(281, 281, false, 0, 0, 0);
            strip->SetGainThumbBitmaps(358, 280, false, 0, 0, 0);
            strip->ApplyLanguage(chinese != 0);
            strip->UpdateCaption();
            strip->SetSelected(i == 0);
            strip->SetGain(data.GetOut(i).GetGain());
            // The strip is given half the model's delay, so output 3's 144 is shown as 72.
            strip->SetDelay(data.GetOut(i).GetDelay() / 2);
            strip->SetOn(data.GetOut(i).GetOn() != 0);
            strip->SetPolarity(data.GetOut(i).GetPolarity() != 0);
            // Delay units cycle 1, 2, 3, 1 across the four strips.
            strip->SetDelayUnit(1 + i % 3);
        }
        // As a person sees it: shown, with the buttons grown to their
        // bitmaps by the first paint.
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QImage shot = row.grab().toImage();
        EXPECT_TRUE(shot.save(dir + "/output_strips" + Suffix(chinese)));
        // Not one flat colour: the strips' controls are drawn.
        EXPECT_NE(shot.pixel(20, 20), shot.pixel(45, 180));
    }
}

TEST_F(OutputStripsGallery, GalleryLevelAndDelayPageInBothLanguages)
{
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        // Groups are rebuilt on each pass, so the flag below starts from what BuildSpeakerGroups
        // produces and not from the previous pass.
        BuildSpeakerGroups();
        g_speakerGroups.frontLeft.flag = 1;   // front left tweeter and woofer linked
        CLevel_Delay_Dlg page(nullptr);
        page.SetData(&data);
        page.Create();
        page.ApplyLanguage();
        page.RefreshAll();
        page.RefreshInputs();
        // Output 2 is selected, which is the one SetUp switched off.
        page.SelectOutput(2);
        const QImage shot = page.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(dir + "/level_delay_page" + Suffix(chinese)));
    }
}

TEST_F(OutputStripsGallery, GalleryPhaseAndJointDebugDialogsInBothLanguages)
{
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        // The limiter values are written before the dialog is built, so it opens on them. The
        // dialog is destroyed at the end of each pass.
        data.GetOut(3).SetLimAttack(110);
        data.GetOut(3).SetLimRelease(1000);
        CPhaseSettingDlg phase(nullptr, &data.GetOut(3), 3, QStringLiteral("FR-Woofer"));
        EXPECT_TRUE(phase.grab().save(dir + "/phase_dialog" + Suffix(chinese)));

        QWidget view;
        std::vector<COutRoute_Dlg*> strips;
        // The strips are children of view and are deleted with it at the end of each pass; the
        // vector only borrows them.
        for (int i = 0; i < 12; ++i) {
            strips.push_back(new COutRoute_Dlg(&view));
            strips.back()->SetIndex(i);
            // Each strip starts with a mask holding only its own index bit.
            strips.back()->SetMemberMask(1 << i);
        }
        for (int o : {1, 3})
            strips[o]->SetMemberMask(0b1010);
        CJoDeSet_Dlg dlg(nullptr);
        dlg.m_pStrip = strips[1];
        dlg.m_nCurChannel = 1;
        // Called by hand after the strip and channel are assigned, because the dialog is only
        // grabbed and never shown.
        dlg.OnInitDialog();
        EXPECT_TRUE(dlg.grab().save(dir + "/joint_debug_dialog" + Suffix(chinese)));
    }
}

} // namespace
