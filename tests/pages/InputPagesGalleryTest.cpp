// Pictures for a person: the mixer page with output 1 current and an input
// highlighted, the master strip, the advanced-settings dialog, and the input
// page with its mode selector, in both languages, under
// build/gallery/pages_input.
#include "GainDlg.h"
#include "InPutDlg.h"
#include "InputNoiseDlg.h"
#include "MixInPutCom.h"

#include "DataDefine.h"
#include "Drawing.h"
#include "InputPagesTestSupport.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "Language.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class InputPagesGallery : public StartUpTest {
protected:
    InputPagesGallery()
    {
        CreateSharedDrawingObjects();
        data.LoadFromImage(g_curPresetImage, 0);
        QDir().mkpath(dir);
    }
    QString Name(const char* base, int chinese) const
    {
        return dir + "/" + base + (chinese ? "_cn.png" : "_en.png");
    }
    const QString dir = QStringLiteral(GALLERY_DIR "/pages_input");
    CKTV_Data data;
};

TEST_F(InputPagesGallery, GalleryMixerPageMasterStripAndNoiseGateInBothLanguages)
{
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        CMixInPutCom page{nullptr};
        page.SetData(&data);
        page.resize(1280, 449);
        page.CreateColumns();
        page.SetHiliteInput(3);
        EXPECT_TRUE(page.grab().save(Name("mixer_page", chinese)));

        CGainDlg strip{nullptr};
        strip.Create();
        strip.resize(94, 203);
        // As the view sets the strip up.
        strip.SetSliderChannelBitmaps(357, 357, false, 0, 0, 0);
        strip.SetSliderThumbBitmaps(358, 282, false, 0, 0, 0);
        strip.SetLevelRange(0, 66, false);
        strip.SetLevel(54);
        strip.SetMuteCheck(false);
        // The buttons take their pictures' sizes at their first drawing, as
        // when the view first paints the strip; the picture is the second.
        strip.grab();
        EXPECT_TRUE(strip.grab().save(Name("master_strip", chinese)));
        strip.SetLevel(0);
        strip.RefreshOffText();
        strip.SetMuteCheck(true);
        EXPECT_TRUE(strip.grab().save(Name("master_strip_off_muted", chinese)));

        CInputNoiseDlg dlg(nullptr);
        EXPECT_TRUE(dlg.grab().save(Name("advanced_settings", chinese)));
    }
}

// The input page's mode selector with Hi.Level current, in the three input
// modes: its buttons stand side by side inside its panel.
TEST_F(InputPagesGallery, GalleryInputModeSelectorInEachModeInBothLanguages)
{
    inputpages::SendingHost host{data};
    g_curInput = 1;
    g_sysInput[SYS_INPUT_SOURCE] = 1;
    g_inputRouteTables.Select(0, 1);
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        CInPutDlg page;
        page.SetView(&host);
        page.AttachData(&data);
        page.OnInitDialog();
        page.ApplyLanguage();
        for (int mode : {0, 1, 2}) {
            g_inputMode = mode;
            page.RefreshInput(false);
            // The page's paint gives the selector the pixels it stands on.
            page.grab();
            const std::string base = "input_mode_selector_mode" + std::to_string(mode);
            EXPECT_TRUE(page.ModeSelector().grab().save(Name(base.c_str(), chinese)));
        }
    }
}

} // namespace
