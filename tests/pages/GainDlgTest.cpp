// The master strip shows a level only within its range, in dB or OFF, and
// reports the user's level and mute to the view.
#include "GainDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "InputPagesTestSupport.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "NumEdit.h"
#include "Skins.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class GainDlg : public StartUpTest {
protected:
    // Create is called in the constructor, so every GainDlg test starts with controls made.
    GainDlg() { strip.Create(); }
    CGainDlg strip{nullptr};
};

TEST_F(GainDlg, LevelIsKeptWithinTheRange)
{
    // With a range of 0..66, SetLevel clamps -1 to 0, and 67 and 255 to 66.
    strip.SetLevelRange(0, 66, false);
    const struct {
        int given;
        int shown;
    } cases[] = {{-1, 0}, {0, 0}, {60, 60}, {66, 66}, {67, 66}, {255, 66}};
    for (const auto& c : cases) {
        strip.SetLevel(c.given);
        EXPECT_EQ(strip.GetLevel(), c.shown) << c.given;
    }
    // A new range goes to the slider as given, a first above the last
    // included, and the field keeps what it shows; the next level shown is
    // brought into the range.
    const struct {
        int first;
        int last;
        int shownNext;
    } ranges[] = {{0, 10, 10}, {5, 3, 5}, {0, 66, 66}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.first << ".." << r.last);
        // Each pass restarts at 0..66 and level 66, so the edit shows 6dB before the new range
        // applies.
        strip.SetLevelRange(0, 66, false);
        strip.SetLevel(66);
        strip.SetLevelRange(r.first, r.last, false);
        EXPECT_EQ(strip.LevelSlider()->Maximum(), r.last);
        EXPECT_EQ(strip.LevelEdit()->text(), QStringLiteral("6dB"));
        strip.SetLevel(66);
        // The text is the level minus 60 dB: 10 gives -50dB, 5 gives -55dB and 66 gives 6dB.
        EXPECT_EQ(strip.LevelEdit()->text(), QStringLiteral("%1dB").arg(r.shownNext - 60));
    }
}

// The object is the dialog alone until the view creates its window: no
// control and no picture; Create makes the template's controls and sets
// their ranges, kinds and pictures.
class GainDlgCreate : public StartUpTest {};

TEST_F(GainDlgCreate, ConstructionMakesNoControlsAndCreateMakesAndSetsThemUp)
{
    CGainDlg strip(nullptr);
    EXPECT_TRUE(strip.findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(strip.testAttribute(Qt::WA_WState_Created));
    strip.Create();
    for (int id : {CGainDlg::IDC_LEVEL_EDIT, CGainDlg::IDC_LEVEL_SPIN, CGainDlg::IDC_UNIT, CGainDlg::IDC_LEVEL_SLIDER,
                   CGainDlg::IDC_MUTE, CGainDlg::IDC_PAGE_TOGGLE})
        EXPECT_NE(FindCtrl(&strip, id), nullptr) << id;
    // Create gives the slider a top of 66, and level 0 shows OFF rather than a dB value.
    EXPECT_EQ(strip.LevelSlider()->Maximum(), 66);
    strip.SetLevel(0);
    EXPECT_EQ(strip.LevelEdit()->text(), QStringLiteral("OFF"));
}

TEST_F(GainDlg, UnitListSelectsOnlyAnExistingUnit)
{
    strip.AddUnitText(QStringLiteral("ms"));
    // Only unit 0 exists, so selecting unit 1 leaves the selection at -1.
    strip.SelectUnit(1);
    EXPECT_EQ(strip.UnitSel(), -1);
    strip.SelectUnit(0);
    EXPECT_EQ(strip.UnitSel(), 0);
}

class MasterStrip : public StartUpTest {
protected:
    MasterStrip()
    {
        CreateSharedDrawingObjects();
        // The model is loaded from the current preset image before the strip reports to a host
        // built on that model.
        data.LoadFromImage(g_curPresetImage, 0);
        strip.Create();
        strip.SetView(&host);
        strip.SetLevelRange(0, 66, false);
    }
    CKTV_Data data;
    inputpages::SendingHost host{data};
    CGainDlg strip{nullptr};
};

TEST_F(MasterStrip, LevelShowsAsDecibelsAndTheBottomAsOffInTheLanguageShown)
{
    const struct {
        int level;
        const char* english;
        const char* chinese;
    } cases[] = {{60, "0dB", "0dB"}, {66, "6dB", "6dB"}, {1, "-59dB", "-59dB"}, {0, "OFF", "关闭"}};
    for (const auto& c : cases) {
        for (int chinese : {0, 1}) {
            g_bChinese = chinese;
            strip.SetLevel(c.level);
            // RefreshOffText re-reads g_bChinese, so the OFF text follows the switch.
            strip.RefreshOffText();
            EXPECT_EQ(strip.LevelEdit()->text(), QString::fromUtf8(chinese ? c.chinese : c.english)) << c.level;
            EXPECT_EQ(strip.GetLevel(), c.level);
        }
    }
    EXPECT_TRUE(host.TakePosted().empty()) << "showing a level reports nothing";
}

TEST_F(MasterStrip, ALevelFromTheSliderOrTheEditGoesToTheViewAndTheEditKeepsTheFocus)
{
    strip.show();
    strip.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    strip.LevelSlider()->SetPos(45);
    // Only the notice carrying the strip's own slider id counts, so exactly one WM_MASTER_LEVEL of
    // 45 is posted.
    PostWindowMessage(&strip, WM_SLIDER_MOVING, CGainDlg::IDC_LEVEL_SLIDER, 0);
    PostWindowMessage(&strip, WM_SLIDER_MOVED, CGainDlg::IDC_LEVEL_SLIDER + 1, 0);   // not the strip's slider
    // Deliver runs the posted messages before anything is checked.
    inputpages::Deliver();
    const std::vector<inputpages::Message> fromSlider = {{WM_MASTER_LEVEL, CGainDlg::IDD, 45}};
    EXPECT_EQ(host.TakePosted(), fromSlider);
    EXPECT_TRUE(strip.LevelEdit()->hasFocus());
    EXPECT_EQ(strip.LevelEdit()->GetValue(), 45);

    strip.LevelEdit()->selectAll();
    // 99 is clamped to 66, which is what Enter posts.
    QTest::keyClicks(strip.LevelEdit(), "99");   // above the top: the edit clamps it
    QTest::keyClick(strip.LevelEdit(), Qt::Key_Return);
    inputpages::Deliver();
    const std::vector<inputpages::Message> fromEdit = {{WM_MASTER_LEVEL, CGainDlg::IDD, 66}};
    EXPECT_EQ(host.TakePosted(), fromEdit);
    EXPECT_EQ(strip.GetLevel(), 66);
    EXPECT_TRUE(strip.hasFocus()) << "Enter takes the focus to the strip";
}

// The fader marks no field of its own: the level field is marked when its
// own focus comes, which the fader's notice gives it.
TEST_F(MasterStrip, AFocusedFaderLeavesTheLevelFieldUnmarkedUntilTheFieldTakesTheFocus)
{
    strip.show();
    strip.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    strip.LevelSlider()->setFocus();
    ASSERT_TRUE(strip.LevelSlider()->hasFocus());
    EXPECT_FALSE(strip.LevelEdit()->IsHighlight());
    // The fader's notice is queued, and delivering it hands the focus and the highlight to the
    // level field.
    inputpages::Deliver();
    EXPECT_TRUE(strip.LevelEdit()->hasFocus());
    EXPECT_TRUE(strip.LevelEdit()->IsHighlight());
}

TEST_F(MasterStrip, MuteWritesTheMasterEnableByteAndAsksForTheMasterBlock)
{
    // The first click clears SYS_MASTER_ENABLE and checks the mute; the second restores both. Each
    // click queues a system write of SYS_SYSTEM_DATA that SendNextChange returns, while the host's
    // queue stays empty.
    for (int enable : {0, 1}) {
        strip.MuteButton()->click();
        EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], enable);
        EXPECT_EQ(strip.GetMuteCheck(), enable == 0);
        EXPECT_EQ(data.SendNextChange(), FrameRequest::SystemWrite(SYS_SYSTEM_DATA));
        EXPECT_TRUE(host.Queued().empty()) << "the block goes at the link's next idle step";
    }
    // Without a device only the byte changes.
    host.connected = 0;
    strip.MuteButton()->click();
    EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 0);
    EXPECT_EQ(data.SendNextChange(), FrameRequest::Status());
}

TEST_F(MasterStrip, TheHiddenPageToggleAndUnitListStillReport)
{
    for (const char* unit : {"毫秒", "厘米", "英寸"})
        strip.AddUnitText(QString::fromUtf8(unit));
    strip.SelectUnit(2);
    // Selecting unit index 2 reports WM_DELAY_UNIT with 3, one more than the index.
    PostWindowMessage(&strip, WM_DROPLIST_SELECT, CGainDlg::IDC_UNIT, 2);
    inputpages::Deliver();
    auto* toggle = static_cast<CBitButton*>(FindCtrl(&strip, CGainDlg::IDC_PAGE_TOGGLE));
    EXPECT_FALSE(toggle->isVisible());
    // The hidden toggle is enabled so its clicks go through; two clicks post 1 and then 0.
    toggle->setEnabled(true);
    toggle->click();
    toggle->click();
    const std::vector<inputpages::Message> posted = {
        {WM_DELAY_UNIT, CGainDlg::IDD, 3}, {WM_MIXPAGE_TOGGLE, CGainDlg::IDD, 1}, {WM_MIXPAGE_TOGGLE, CGainDlg::IDD, 0}};
    EXPECT_EQ(host.TakePosted(), posted);
}

} // namespace

// Outside the namespace, this still uses the GainDlg fixture from the same file.
TEST_F(GainDlg, PaintsThePictureItIsGivenWhileOpenAndTheLanguagesLockedPictureWhileLocked)
{
    const struct {
        int given;   // 0: none given
        int chinese;
        int locked;
        int painted;
    } cases[] = {
        {0, 1, 0, 739}, {1153, 1, 0, 1153}, {739, 0, 0, 739}, {1153, 1, 1, 1211}, {739, 0, 1, 1212},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "given " << c.given << " chinese " << c.chinese << " locked " << c.locked);
        CGainDlg shown(nullptr);
        shown.Create();
        shown.resize(94, 203);
        // The background alone: the controls would cover parts of it.
        for (QWidget* control : shown.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->hide();
        if (c.given)
            shown.SetBackgroundBitmap(c.given);
        g_bChinese = c.chinese;
        g_bDataLocked = c.locked;
        // Both images are converted to RGB32, so only the pixels are compared.
        const QImage expected = LoadBitmap(c.painted).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }
    // If the two pictures were equal, the cases could not tell a given picture from the one
    // painted without one.
    EXPECT_NE(LoadBitmap(739).toImage(), LoadBitmap(1153).toImage()) << "the two languages' pictures differ";
}
