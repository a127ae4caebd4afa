// An output strip keeps what the view tells it to show, within its ranges.
#include "OutRoute_Dlg.h"

#include "Language.h"
#include "OutputMap.h"
#include "TestReset.h"

#include <gtest/gtest.h>

namespace {

class OutRouteDlg : public StartUpTest {
protected:
    COutRoute_Dlg strip{nullptr};
};

TEST_F(OutRouteDlg, GainAndDelayAreShownWithinTheirRanges)
{
    // Gain is shown within 0..600 and delay within 0..960: -5 shows 0 for both, 960 shows gain 600
    // but delay 960, and 5000 shows 600 and 960.
    const struct {
        int given;
        int gain;
        int delay;
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {300, 300, 300}, {600, 600, 600}, {960, 600, 960}, {5000, 600, 960}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        strip.SetGain(c.given);
        strip.SetDelay(c.given);
        EXPECT_EQ(strip.ShownGain(), c.gain);
        EXPECT_EQ(strip.ShownDelay(), c.delay);
    }
}

TEST_F(OutRouteDlg, MixTogglesAndDelayUnitIgnoreValuesOutsideTheirRanges)
{
    // Any non-zero level turns a toggle on, as 40 does for toggle 16; toggles 0 and 17 lie outside
    // 1..16 and change nothing, and a level of 0 turns toggle 1 off again.
    strip.SetMixButton1(100);
    strip.SetMixButton16(40);
    strip.SetMixButton(0, 100);
    strip.SetMixButton(17, 100);
    for (int k = 0; k <= 17; ++k)
        EXPECT_EQ(strip.IsMixOn(k), k == 1 || k == 16) << k;
    strip.SetMixButton1(0);
    EXPECT_FALSE(strip.IsMixOn(1));

    // Each step: the unit given, the unit then in force.
    const struct {
        int given;
        int unit;
    } steps[] = {{2, 2}, {0, 2}, {4, 2}, {3, 3}, {-1, 3}, {1, 1}};
    for (const auto& step : steps) {
        strip.SetDelayUnit(step.given);
        EXPECT_EQ(strip.DelayUnit(), step.unit) << step.given;
    }
}

TEST_F(OutRouteDlg, CaptionIsTheOutputsSpeakerPositionInTheCurrentLanguage)
{
    strip.SetIndex(4);
    // Output 4 is given position 1; the caption must be that position's name and not empty in both
    // languages.
    MapPosition(4) = 1;
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        strip.UpdateCaption();
        EXPECT_EQ(strip.Caption(), QString::fromUtf8(SpeakerPositionName(1)));
        EXPECT_FALSE(strip.Caption().isEmpty());
    }
    MapPosition(4) = 0;
    strip.UpdateCaption();
    EXPECT_EQ(strip.Caption(), QString::fromUtf8(SpeakerPositionName(0)));
}

TEST_F(OutRouteDlg, BackgroundIsThePictureOfTheGivenId)
{
    strip.resize(91, 210);
    // The strip keeps the id it was given and paints that picture, so a pixel in its middle is
    // fully opaque.
    strip.SetBackBitmap(1152);
    EXPECT_EQ(strip.BackBitmap(), 1152);
    const QImage shot = strip.grab().toImage();
    EXPECT_EQ(shot.pixelColor(45, 100).alpha(), 255);
}

} // namespace
