// The level and delay page: delays edited by speaker position, delay groups
// stepping together in each unit, the own edit of a position that shares
// one, the master level and the output columns.
#include "Level_Delay_Dlg.h"

#include "BitButton.h"
#include "BtnPng.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "Skins.h"
#include "SpeakerGroups.h"
#include "TestReset.h"
#include "Units.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

namespace {

// Stands in for the host: each send request and each system command subtype the page issues is
// appended in order, so tests can check what the page asked for. The command's second argument is
// dropped.
struct RecordingView final : LevelDelayHost {
    void RequestSystemDataSend(bool on) override { requests.push_back(on); }
    void SendSystemCommand(int subType, int) override { commands.push_back(subType); }
    std::vector<bool> requests;
    std::vector<int> commands;
};

// Each test gets a freshly created page, bound to a recording view and to its own data object.
class LevelDelayDlgTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // The shared drawing objects and the level-delay globals are reset before the page is
        // built, so one test's globals do not carry into the next.
        CreateSharedDrawingObjects();
        ResetLevelDelayGlobals();
        page = std::make_unique<CLevel_Delay_Dlg>(nullptr);
        // The view and the data are attached before Create, so the page is created already bound
        // to both.
        page->SetView(&view);
        page->SetData(&data);
        page->Create();
    }
    // Destroying the page here is what the last test relies on to see g_pLevelDelayPage cleared.
    void TearDown() override { page.reset(); }

    // Outputs on the positions given, every other output on none.
    void Place(const std::map<int, int>& positions)
    {
        // Every output is first put on position 0, so any output left out of the map drives
        // nothing. For example, Place({{0, 1}}) leaves every output from 1 to MAP_OUTPUTS-1 on 0.
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = 0;
        for (const auto& [output, position] : positions)
            MapPosition(output) = static_cast<uint8_t>(position);
        // The map states and the speaker groups are rebuilt from the new map before RefreshAll, so
        // the refresh sees the groups that the new positions form.
        RecomputeOutputMapStates();
        BuildSpeakerGroups();
        page->RefreshAll();
    }
    void Post(unsigned msg, intptr_t w, intptr_t l)
    {
        // The message is posted and then only the page's window events are delivered at once. Its
        // effect is therefore visible to the next assertion without an event loop running.
        PostWindowMessage(page.get(), msg, w, l);
        QCoreApplication::sendPostedEvents(page.get(), WindowEvent::EventType());
    }
    // One step of an output's delay as its spin would make it.
    void StepSpin(int output, int step)
    {
        // The output must have a delay spin on the page; a null spin ends the helper before any
        // step.
        CNumSpin* spin = page->OutputDelaySpin(output);
        ASSERT_NE(spin, nullptr);
        spin->StepBy(step);
        // The step reaches the page through posted window events, so they are delivered before the
        // caller reads the data.
        QCoreApplication::sendPostedEvents(page.get(), WindowEvent::EventType());
    }
    // Delays are stored as twice the step count: SetDelay(2 * 10) reads back here as 10 steps.
    int Steps(int output) { return data.GetOut(output).GetDelay() / 2; }
    // Looks up a group link button by its control id.
    CBtnPng* Link(int id) { return static_cast<CBtnPng*>(FindCtrl(page.get(), id)); }

    CKTV_Data data;
    RecordingView view;
    std::unique_ptr<CLevel_Delay_Dlg> page;
};

// Before any refresh, every delay edit, every speaker icon and all 12 group links are visible.
// After Place, only the controls of the positions in use stay visible.
TEST_F(LevelDelayDlgTest, UntilTheFirstRefreshEveryDelayEditSpeakerIconAndGroupLinkShows)
{
    // Checks visibility relative to the page, so it does not depend on the page itself being
    // shown.
    const auto shown = [&](int id) { return FindCtrl(page.get(), id)->isVisibleTo(page.get()); };
    const struct {
        int first;
        int count;
    } families[] = {{CLevel_Delay_Dlg::IDC_DELAY_EDIT, CLevel_Delay_Dlg::kDelayEdits},
                    {CLevel_Delay_Dlg::IDC_ICON + 1, MAX_POSITION},
                    {CLevel_Delay_Dlg::IDC_GROUP_LINK, 12}};
    for (const auto& f : families)
        for (int id = f.first; id < f.first + f.count; ++id)
            EXPECT_TRUE(shown(id)) << id;

    // The refresh shows only what the outputs use: FL-Tweeter's edit and icon.
    Place({{0, 1}});
    // With only output 0 on position 1, the delay edit and position 1's icon are the only controls
    // of the three families still shown.
    for (const auto& f : families)
        for (int id = f.first; id < f.first + f.count; ++id)
            EXPECT_EQ(shown(id), id == CLevel_Delay_Dlg::IDC_DELAY_EDIT || id == CLevel_Delay_Dlg::IDC_ICON + 1)
                << id;
}

// The page is wider than its picture: the strip beyond the picture's right
// edge shows the picture's own dark background, in both languages.
TEST_F(LevelDelayDlgTest, BeyondItsPictureThePageShowsThePicturesDarkBackground)
{
    // Each language is checked in turn. The bitmap loaded for that language gives the picture
    // width, which is where the dark strip must begin.
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        const QImage shot = page->grab().toImage();
        const int pictureWidth = LoadBitmap(chinese ? 7030 : 523).width();
        ASSERT_GT(shot.width(), pictureWidth);
        // Three rows (top, middle and bottom) are sampled at the picture's right edge and at the
        // page's last column. All of them must be SKIN_DARK_FILL.
        for (int y : {2, shot.height() / 2, shot.height() - 3})
            for (int x : {pictureWidth, shot.width() - 1})
                EXPECT_EQ(QColor(shot.pixel(x, y)).name().toStdString(), FromColorref(SKIN_DARK_FILL).name().toStdString())
                    << x << ", " << y << ", " << chinese;
    }
}

// Strips 5 and 6 have no pictures: their select buttons carry their captions
// as text, in the language shown, from the start and after each switch.
TEST_F(LevelDelayDlgTest, TheCaptionsOfTheStripsWithoutPicturesAreInTheLanguageShown)
{
    // Joins the texts of select buttons 4 and 5, strips 5 and 6, with one space between them.
    const auto captions = [this] {
        QStringList texts;
        for (int k : {4, 5})
            texts << static_cast<QAbstractButton*>(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_INPUT_SELECT + k))->text();
        return texts.join(u' ').toStdString();
    };
    const std::string english = "AUX2 AUX3";
    const std::string chinese = "辅助2 辅助3";
    // Chinese comes first, then English. Each pass builds a new page under one language, then
    // switches the language and calls ApplyLanguage, so both the captions set at creation and
    // those set on a switch are checked.
    for (const int cn : {1, 0}) {
        SCOPED_TRACE(cn);
        g_bChinese = cn;
        page = std::make_unique<CLevel_Delay_Dlg>(nullptr);
        page->SetView(&view);
        page->SetData(&data);
        page->Create();
        EXPECT_EQ(captions(), cn ? chinese : english);
        g_bChinese = !cn;
        page->ApplyLanguage();
        EXPECT_EQ(captions(), cn ? english : chinese);
    }
}

// The icon marked follows the map at the time of the call, not the position seen at the last
// refresh.
TEST_F(LevelDelayDlgTest, AnOutputsIconIsTheIconOfThePositionItDrivesNow)
{
    const auto icon = [&](int id) { return static_cast<CBtnPng*>(FindCtrl(page.get(), id)); };
    Place({{0, 1}});
    // The map changes after the refresh: FL-Tweeter becomes FR-Tweeter.
    MapPosition(0) = 7;
    // Output 0 now sits on position 7, so position 7's icon is checked and position 1's icon stays
    // unchecked.
    page->MarkOutputIcon(0);
    EXPECT_EQ(icon(CLevel_Delay_Dlg::IDC_ICON + 7)->GetCheck(), 1);
    EXPECT_EQ(icon(CLevel_Delay_Dlg::IDC_ICON + 1)->GetCheck(), 0);
    page->UnmarkOutputIcon(0);
    EXPECT_EQ(icon(CLevel_Delay_Dlg::IDC_ICON + 7)->GetCheck(), 0);
    // Position 0 has no icon: nothing changes.
    MapPosition(0) = 0;
    // With the output on position 0, no icon from 1 to MAX_POSITION may become checked.
    page->MarkOutputIcon(0);
    for (int id = CLevel_Delay_Dlg::IDC_ICON + 1; id <= CLevel_Delay_Dlg::IDC_ICON + MAX_POSITION; ++id)
        EXPECT_EQ(icon(id)->GetCheck(), 0) << id;
}

// Positions 1 and 3 form the front-left group. Once its link is checked, one spin step moves both
// outputs, by plain steps in unit 1, through StepDelayIndexCm in unit 2 and through
// StepDelayIndexInch in unit 3.
TEST_F(LevelDelayDlgTest, ALinkedDelayGroupStepsEveryMemberByTheSameSteps)
{
    // Front left tweeter and woofer: kind 2, link button 2.
    Place({{0, 1}, {2, 3}});
    // Stored as 20, which is 10 steps. Output 2 starts at 30 steps, so the two members start
    // apart.
    data.GetOut(0).SetDelay(2 * 10);
    data.GetOut(2).SetDelay(2 * 30);
    page->RefreshAll();
    CBtnPng* link = Link(CLevel_Delay_Dlg::IDC_GROUP_LINK + 2);
    ASSERT_TRUE(link->isVisibleTo(page.get()));
    EXPECT_EQ(link->GetCheck(), 0);

    // Unlinked: a step changes only the output stepped.
    StepSpin(0, 1);
    EXPECT_EQ(Steps(0), 11);
    EXPECT_EQ(Steps(2), 30);

    // Linking checks the button, sets the group's flag and makes both members' edits read-only, so
    // only the spin changes them.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(link->GetCheck(), 1);
    EXPECT_EQ(g_speakerGroups.frontLeft.flag, 1);
    EXPECT_TRUE(page->OutputDelayEdit(0)->isReadOnly());
    EXPECT_TRUE(page->OutputDelayEdit(2)->isReadOnly());

    const struct {
        int unit;
        int step;
    } cases[] = {{1, 1}, {1, -3}, {2, 1}, {3, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit * 10 + c.step);
        page->SetDelayUnit(c.unit);
        const int before0 = Steps(0);
        const int before2 = Steps(2);
        StepSpin(0, c.step);
        auto expected = [&](int v) {
            return c.unit == 1 ? v + c.step : c.unit == 2 ? StepDelayIndexCm(v, c.step) : StepDelayIndexInch(v, c.step);
        };
        EXPECT_EQ(Steps(0), expected(before0));
        EXPECT_EQ(Steps(2), expected(before2));
        // The partner's spin must also show its new step count, not only its stored delay.
        EXPECT_EQ(page->OutputDelaySpin(2)->GetPos(), Steps(2));
    }

    // Unlinked again: editable, and steps stay with their output.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_FALSE(page->OutputDelayEdit(0)->isReadOnly());
    const int other = Steps(2);
    StepSpin(0, 1);
    EXPECT_EQ(Steps(2), other);
}

// The subwoofer pair uses link 11. Stepping output 5 by 5 moves it from 100 to 105, but output 4,
// at 959, stops at 960 instead of reaching 964.
TEST_F(LevelDelayDlgTest, AGroupLinkedMemberStopsAtTheEndsOfTheRange)
{
    Place({{4, 22}, {5, 23}});   // left and right subwoofer
    data.GetOut(4).SetDelay(2 * 959);
    data.GetOut(5).SetDelay(2 * 100);
    page->RefreshAll();
    QTest::mouseClick(Link(CLevel_Delay_Dlg::IDC_GROUP_LINK + 11), Qt::LeftButton);
    StepSpin(5, 5);
    EXPECT_EQ(Steps(5), 105);
    EXPECT_EQ(Steps(4), 960);
}

// Two occupied positions that share one edit on the template each get an edit of their own, each
// showing its own output's steps.
TEST_F(LevelDelayDlgTest, EachOccupiedPositionOfASharedEditGetsItsOwnEdit)
{
    // FL-Midrange and FL-Full share edit 6001 on the template.
    Place({{1, 2}, {6, 6}});
    data.GetOut(1).SetDelay(2 * 40);
    data.GetOut(6).SetDelay(2 * 70);
    page->RefreshAll();
    ASSERT_NE(page->OutputDelayEdit(1), nullptr);
    ASSERT_NE(page->OutputDelayEdit(6), nullptr);
    EXPECT_NE(page->OutputDelayEdit(1), page->OutputDelayEdit(6));
    EXPECT_EQ(page->OutputDelaySpin(1)->GetPos(), 40);
    EXPECT_EQ(page->OutputDelaySpin(6)->GetPos(), 70);

    // A typed delay on one of them writes that output only.
    CNumEdit* edit = page->OutputDelayEdit(6);
    edit->SetValue(90);
    // A WM_COMMAND carrying BN_CLICKED from the edit's id commits the typed value. It writes 90 to
    // output 6 alone and selects output 6.
    Post(WM_COMMAND, MakeWParam(CtrlId(edit), BN_CLICKED), 0);
    EXPECT_EQ(Steps(6), 90);
    EXPECT_EQ(Steps(1), 40);
    EXPECT_EQ(page->SelectedOutput(), 6);

    // Position 6 belongs to no group: its steps are never repeated.
    StepSpin(6, 2);
    EXPECT_EQ(Steps(6), 92);
    EXPECT_EQ(Steps(1), 40);
}

// Output 0 on position 4 takes the shared edit, IDC_DELAY_EDIT + 1, while output 1 on that edit's
// first position gets a separate edit, which joins the focus walk right after the shared one.
TEST_F(LevelDelayDlgTest, AnOutputOnTheFirstOfTheSharedPositionsGetsItsOwnEditInTheKeyCycle)
{
    // FL-M && T on output 0 takes the shared edit 6001 first; FL-Midrange,
    // the first position of that edit, is held by the later output 1.
    Place({{0, 4}, {1, 2}});
    data.GetOut(0).SetDelay(2 * 30);
    data.GetOut(1).SetDelay(2 * 50);
    page->RefreshAll();
    CNumEdit* shared = page->OutputDelayEdit(0);
    CNumEdit* own = page->OutputDelayEdit(1);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(CtrlId(shared), CLevel_Delay_Dlg::IDC_DELAY_EDIT + 1);
    EXPECT_NE(own, shared);
    EXPECT_EQ(page->OutputDelaySpin(0)->GetPos(), 30);
    EXPECT_EQ(page->OutputDelaySpin(1)->GetPos(), 50);

    // Committing on the own edit writes output 1 only; output 0 keeps its 30 steps.
    own->SetValue(70);
    Post(WM_COMMAND, MakeWParam(CtrlId(own), BN_CLICKED), 0);
    EXPECT_EQ(Steps(1), 70);
    EXPECT_EQ(Steps(0), 30);

    // Tab walks from the shared edit to the own one and on; Previous comes back.
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    shared->setFocus();
    QTest::keyClick(shared, Qt::Key_Tab);
    QCoreApplication::sendPostedEvents(page.get(), WindowEvent::EventType());
    EXPECT_TRUE(own->hasFocus());
    EXPECT_EQ(page->SelectedOutput(), 1);
    // Posted with 39 from the own edit, the focus leaves both edits. Posted with 37, it comes back
    // to the own edit, and with 37 again to the shared edit, which selects output 0.
    Post(WM_FOCUS_NEXT, CtrlId(own), 39);
    EXPECT_FALSE(own->hasFocus());
    EXPECT_FALSE(shared->hasFocus());
    Post(WM_FOCUS_NEXT, CtrlId(QApplication::focusWidget()), 37);
    EXPECT_TRUE(own->hasFocus());
    Post(WM_FOCUS_NEXT, CtrlId(own), 37);
    EXPECT_TRUE(shared->hasFocus());
    EXPECT_EQ(page->SelectedOutput(), 0);
}

// Clicking a unit button only changes how the same 48 steps are shown. The edit's kind follows the
// button, and g_levelDelayUnit is the kind plus one: for example, inch, kind 2, gives unit 3. The
// cm button is pressed twice to show that a repeated click keeps kind 1.
TEST_F(LevelDelayDlgTest, TheUnitButtonsRedisplayTheSameDelays)
{
    Place({{0, 19}});
    data.GetOut(0).SetDelay(2 * 48);
    page->RefreshAll();
    CNumEdit* edit = page->OutputDelayEdit(0);
    ASSERT_NE(edit, nullptr);
    const struct {
        int id;
        int kind;
    } cases[] = {{CLevel_Delay_Dlg::IDC_UNIT_CM, 1}, {CLevel_Delay_Dlg::IDC_UNIT_CM, 1},
                 {CLevel_Delay_Dlg::IDC_UNIT_INCH, 2}, {CLevel_Delay_Dlg::IDC_UNIT_MS, 0}};
    for (const auto& c : cases) {
        QTest::mouseClick(FindCtrl(page.get(), c.id), Qt::LeftButton);
        EXPECT_EQ(edit->GetKind(), c.kind);
        EXPECT_EQ(edit->GetValue(), 48);
        EXPECT_EQ(g_levelDelayUnit, c.kind + 1);
    }
}

// Committing a master level also switches the master on and leaves a true send request as the
// view's last one.
TEST_F(LevelDelayDlgTest, TheMasterLevelSwitchesTheMasterOnAndAsksForTheMasterBlock)
{
    g_sysMaster[SYS_MASTER_ENABLE] = 0;
    page->RefreshAll();
    auto* enable = static_cast<CBitButton*>(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_MASTER_ENABLE));
    EXPECT_EQ(enable->GetCheck(), 0);
    Post(WM_SLIDER_MOVED, CLevel_Delay_Dlg::IDC_MASTER_SLIDER, 0);
    auto* spin = static_cast<CNumSpin*>(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_MASTER_SPIN));
    spin->SetPos(40);
    Post(WM_COMMAND, MakeWParam(CLevel_Delay_Dlg::IDC_MASTER_SPIN, BN_CLICKED), 0);
    // The level is kept in two bytes, low byte first: 40 is stored as 40 and 0.
    EXPECT_EQ(g_sysMaster[0] | (g_sysMaster[1] << 8), 40);
    EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 1);
    EXPECT_EQ(enable->GetCheck(), 1);
    ASSERT_FALSE(view.requests.empty());
    EXPECT_TRUE(view.requests.back());
    // In English, the master edit shows "OFF" at level 0, "0dB" at 60 and "6dB" at 66.
    const QString shown[] = {QStringLiteral("OFF"), QStringLiteral("0dB"), QStringLiteral("6dB")};
    const int levels[] = {0, 60, 66};
    g_bChinese = 0;
    for (int i = 0; i < 3; ++i) {
        spin->SetPos(levels[i]);
        EXPECT_EQ(static_cast<CNumEdit*>(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_MASTER_EDIT))->text(), shown[i]);
    }
}

// A column's gain commit writes the gain and switches its output on. The on switch of another
// column leaves output 0 untouched.
TEST_F(LevelDelayDlgTest, AColumnGainSwitchesItsOutputOnAndAColumnWithoutPositionShowsOnlyItsImage)
{
    Place({{0, 1}, {1, 7}});
    data.GetOut(0).SetOn(0);
    page->RefreshAll();
    auto* spin = static_cast<CNumSpin*>(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_GAIN_SPIN));
    spin->SetPos(450);
    Post(WM_COMMAND, MakeWParam(CLevel_Delay_Dlg::IDC_GAIN_SPIN, BN_CLICKED), 0);
    EXPECT_EQ(data.GetOut(0).GetGain(), 450);
    EXPECT_EQ(data.GetOut(0).GetOn(), 1);
    EXPECT_EQ(static_cast<CBitButton*>(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_ON))->GetCheck(), 1);

    // The on switch of column 2 changes only output 2.
    const int onBefore = data.GetOut(0).GetOn();
    QTest::mouseClick(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_ON + 1), Qt::LeftButton);
    EXPECT_EQ(data.GetOut(0).GetOn(), onBefore);

    // Only columns 0 and 1 have outputs on positions, so only they show a gain edit; every other
    // column shows its no-position image instead.
    for (int j = 0; j < CLevel_Delay_Dlg::kColumns; ++j) {
        SCOPED_TRACE(j);
        const bool placed = j < 2;
        EXPECT_EQ(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_GAIN_EDIT + j)->isVisibleTo(page.get()), placed);
        EXPECT_EQ(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_NO_POSITION + j)->isVisibleTo(page.get()), !placed);
    }
}

// Variant 3 puts every strip on its own slot, so its geometries serve as the slots' rectangles. In
// each other variant, a strip must take all three rectangles of the slot named.
TEST_F(LevelDelayDlgTest, AnInputStripMovedToASlotTakesTheSlotsWholeRectangles)
{
    g_inputMode = 0;
    auto places = [this](int strip) {
        std::vector<QRect> rects;
        // Control ids run from strip 1, so strip s uses each base id plus s - 1.
        for (int id : {CLevel_Delay_Dlg::IDC_INPUT_SLIDER, CLevel_Delay_Dlg::IDC_INPUT_EDIT,
                       CLevel_Delay_Dlg::IDC_INPUT_SELECT})
            rects.push_back(FindCtrl(page.get(), id + strip - 1)->geometry());
        return rects;
    };
    // Variant 3 puts every strip on its own slot.
    g_sysMisc[1] = 3;
    page->RefreshInputs();
    std::vector<std::vector<QRect>> slotPlaces;
    for (int strip = 1; strip <= CLevel_Delay_Dlg::kInputStrips; ++strip)
        slotPlaces.push_back(places(strip));
    const struct {
        int variant;
        int strip;
        int slot;
    } cases[] = {{0, 6, 4}, {0, 5, 3}, {0, 2, 1}, {1, 6, 5}, {1, 3, 2}, {2, 6, 5}, {2, 2, 2}, {3, 6, 6}, {3, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant * 100 + c.strip * 10 + c.slot);
        g_sysMisc[1] = static_cast<uint8_t>(c.variant);
        page->RefreshInputs();
        EXPECT_EQ(places(c.strip), slotPlaces[c.slot - 1]);
    }
}

// Every key goes through the page's own focus walk: Tab, Shift+Tab and Enter in an edit move to
// the next column's edit, a switch keeps the focus, Escape gives it to the page, and nothing
// toggles output 0.
TEST_F(LevelDelayDlgTest, EveryKeyGoesThroughThePagesOwnWalkNeverQtsTabOrder)
{
    Place({{0, 1}, {1, 7}});
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QWidget* first = FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_GAIN_EDIT);
    QWidget* second = FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_GAIN_EDIT + 1);
    QWidget* on = FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_ON);
    const struct {
        const char* name;
        QWidget* from;   // null: the page itself
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;     // null: the page itself
    } cases[] = {
        {"Shift+Tab in an edit walks on", first, Qt::Key_Backtab, Qt::ShiftModifier, second},
        {"Tab in an edit walks on", first, Qt::Key_Tab, Qt::NoModifier, second},
        {"Enter in an edit is a Tab there", first, Qt::Key_Return, Qt::NoModifier, second},
        {"Tab on a switch moves nothing", on, Qt::Key_Tab, Qt::NoModifier, on},
        {"Shift+Tab on a switch moves nothing", on, Qt::Key_Backtab, Qt::ShiftModifier, on},
        {"Enter on a switch moves nothing", on, Qt::Key_Return, Qt::NoModifier, on},
        {"Escape on a switch gives the page the focus", on, Qt::Key_Escape, Qt::NoModifier, nullptr},
        {"Tab on the page moves nothing", nullptr, Qt::Key_Tab, Qt::NoModifier, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* from = c.from ? c.from : page.get();
        from->setFocus();
        ASSERT_TRUE(from->hasFocus());
        const int onBefore = data.GetOut(0).GetOn();
        QTest::keyClick(from, c.key, c.modifiers);
        // A key may be posted on, so all posted events are delivered first and then the page's
        // window events.
        QCoreApplication::sendPostedEvents();   // a key posted on
        QCoreApplication::sendPostedEvents(page.get(), WindowEvent::EventType());
        EXPECT_EQ(QApplication::focusWidget(), c.to ? c.to : page.get());
        // Output 0's on state must not change, so Enter on a switch does not act as a press.
        EXPECT_EQ(data.GetOut(0).GetOn(), onBefore);
    }
}

// FocusDefault checks the application's focus widget. A button in another window loses the focus
// to the master edit, while an edit there keeps it.
TEST_F(LevelDelayDlgTest, FocusDefaultLooksAtTheWindowThatHasTheFocus)
{
    Place({{0, 1}});
    page->show();
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("x"), &other);
    auto* field = new QLineEdit(&other);
    field->move(0, 40);
    other.show();
    QWidget* master = FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_MASTER_EDIT);
    QWidget* column = FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_GAIN_EDIT);
    QWidget* on = FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_ON);
    const struct {
        const char* name;
        QWidget* pageFocus;   // what the page itself last gave the focus to
        QWidget* focus;       // the window that has the focus
        QWidget* after;
    } cases[] = {
        {"a button elsewhere: the master edit takes it", column, button, master},
        {"an edit elsewhere: it keeps it", on, field, field},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        c.pageFocus->setFocus();
        // Selecting output 0 checks its icon, which is how the test sees whether FocusDefault
        // cleared the highlight.
        page->SelectOutput(0);
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        page->FocusDefault();
        // Only a move to the master edit brings the page forward and changes the page's own focus
        // widget; otherwise the page keeps the widget set by pageFocus.
        const bool moved = c.after == master;
        // Focus moved into another window brings that window forward.
        if (moved) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        }
        EXPECT_EQ(page->focusWidget(), moved ? master : c.pageFocus);
        EXPECT_EQ(QApplication::focusWidget(), c.after);
        // Moving the focus also clears the output highlight.
        EXPECT_EQ(page->OutputIcon(0)->GetCheck(), moved ? 0 : 1);
    }
}

// The global pointer is set while the page lives and cleared once it is destroyed.
TEST_F(LevelDelayDlgTest, TheGlobalPointerGoesWithThePageAndInputClicksReachOnlyAPageThatExists)
{
    EXPECT_EQ(g_pLevelDelayPage, page.get());
    g_curInput = 0;
    // No input page: the click is carried out without telling one.
    QTest::mouseClick(FindCtrl(page.get(), CLevel_Delay_Dlg::IDC_INPUT_SELECT + 1), Qt::LeftButton);
    EXPECT_EQ(g_curInput, 1);
    EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], 1);
    EXPECT_EQ(view.commands, (std::vector<int>{2}));
    page.reset();
    EXPECT_EQ(g_pLevelDelayPage, nullptr);
}

} // namespace
