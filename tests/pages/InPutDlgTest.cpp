// The input page as an owner would open it: the source buttons, the mode
// buttons and selector, the route menu and one- or two-way change the system
// bytes and queue their system frames; the band rows edit the current music
// input; kinds without a music input show no equaliser and send nothing.
#include "InPutDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "CFStatic.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "Filter.h"
#include "InputPagesTestSupport.h"
#include "InputRoute.h"
#include "InputSelection.h"
#include "KTV_Data.h"
#include "Language.h"
#include "Level_Delay_Dlg.h"
#include "Music_InData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Skins.h"
#include "Sync.h"
#include "XPButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

using inputpages::Sent;
using inputpages::System;
using D = CInPutDlg;

// Picks a menu item without showing the menu.
class TestPage : public CInPutDlg {
public:
    // This stands in for the popup and returns the first action whose data equals choice. It
    // returns nullptr when no action matches, as with choice 0 in the language check.
    QAction* RunPopupMenu(QMenu& menu, const QPoint&) override
    {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == choice)
                return a;
        return nullptr;
    }
    // This is the menu item data value the next route click will pick.
    int choice = 0;
};

class InPutDlg : public StartUpTest {
protected:
    // The order is drawing objects, data loaded from the preset image, editing enabled, mute-all
    // byte 0, kind 1, then the route row. The page gets its host and data before it is
    // initialised, given its language and refreshed.
    InPutDlg()
    {
        CreateSharedDrawingObjects();
        data.LoadFromImage(g_curPresetImage, 0);
        g_editFlag = 1;
        g_sysMaster[SYS_MASTER_MUTE_ALL] = 0;
        // Kind 1 is Hi.Level, per the source picture names below.
        StoreKind(1);
        // The view selects the route row of the device's kind and mode.
        g_inputRouteTables.Select(0, 1);
        page.SetView(&host);
        page.AttachData(&data);
        page.OnInitDialog();
        page.ApplyLanguage();
        page.RefreshInput(false);
    }
    // This keeps g_curInput and the source byte equal, the pair the tests check together.
    static void StoreKind(int kind)
    {
        g_curInput = kind;
        g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(kind);
    }
    void Click(int id) { page.Button(id)->click(); }
    int Check(int id) const { return page.Button(id)->GetCheck(); }
    // A value given to a band's spin, reported as the spin does.
    void EnterBand(int spinId, int value)
    {
        page.Spin(spinId)->SetPos(value);
        SendWindowMessage(&page, WM_COMMAND, MakeWParam(spinId, BN_CLICKED), 0);
    }
    // Preset-name frames are skipped, so the expectations hold whether or not the preset name is
    // pending.
    FrameRequest NextChange()
    {
        FrameRequest next = data.SendNextChange();
        while (next.kind == FrameRequest::System && next.channel == SYS_PRESET_NAME)
            next = data.SendNextChange();
        return next;
    }
    // The items of the music inputs the worker would send until nothing is left.
    std::vector<std::pair<int, int>> PendingInputItems()
    {
        std::vector<std::pair<int, int>> items;
        // NextChange returns a status poll once nothing is pending, so this drains every pending
        // change. It keeps only the music-input items and drops the rest, leaving the next check a
        // clean slate.
        for (FrameRequest next = NextChange(); next.kind != FrameRequest::StatusPoll; next = NextChange())
            if (next.kind == FrameRequest::Item && next.blockType == BLOCK_MUSIC_IN)
                items.push_back({next.channel, next.item});
        return items;
    }

    CKTV_Data data;
    // The host takes the data and is declared after it, so the data outlives the host.
    inputpages::SendingHost host{data};
    // Every prompt is answered IDYES until a test changes answer. The prompt texts are kept so
    // tests can count how often the page asked.
    inputpages::PromptRecorder prompts{IDYES};
    // Declared last, so the page is destroyed before the host and data it was given.
    TestPage page;
};

TEST_F(InPutDlg, ASourceButtonChangesTheKindAndQueuesTheSourceBlockUnlessItIsCurrent)
{
    const struct {
        int kind;
        // This value is stored into the mute-all byte before the click. The page must bring the
        // byte back to 0.
        int inputFlag;
        std::vector<Sent> queued;
    } clicks[] = {
        {1, 0, {}},                                              // the current kind
        {3, 0, {System(SYS_SOURCE_SET)}},
        {0, 1, {System(SYS_SYSTEM_DATA), System(SYS_SOURCE_SET)}},   // the input flag is cleared first
        {0, 1, {System(SYS_SYSTEM_DATA)}},
    };
    // In the last two rows the flag is set both times. The first row changes the kind and queues
    // both blocks. The second keeps kind 0 and still queues the system block, because clearing the
    // flag alone counts as a change.
    for (const auto& c : clicks) {
        g_sysMaster[SYS_MASTER_MUTE_ALL] = static_cast<uint8_t>(c.inputFlag);
        Click(D::IDC_SOURCE_FIRST + c.kind);
        // Each row expects only its own click's frames, because Queued hands over what was queued
        // since the previous call.
        EXPECT_EQ(host.Queued(), c.queued) << c.kind;
        EXPECT_EQ(g_curInput, c.kind);
        EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], c.kind);
        EXPECT_EQ(g_sysMaster[SYS_MASTER_MUTE_ALL], 0);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Check(D::IDC_SOURCE_FIRST + k), k == c.kind ? 1 : 0) << c.kind << " button " << k;
        // The page edits the music input of the kind itself, not a copy, for kinds 0 to 3.
        EXPECT_EQ(page.CurrentInput(), &data.GetMusic(c.kind));
        EXPECT_TRUE(page.Button(D::IDC_RESET)->isEnabled());
    }
}

TEST_F(InPutDlg, ASourceChangeReachesTheLevelAndDelayPageWhenItExists)
{
    // Kind 3 becomes current while no level and delay page exists. The click must not fail for
    // want of a page to tell.
    Click(D::IDC_SOURCE_FIRST + 3);   // no page: nothing to post to
    QCoreApplication::processEvents();

    CLevel_Delay_Dlg levelPage(nullptr);
    levelPage.SetData(&data);
    // Create registers the page as g_pLevelDelayPage, which is how the input page finds it.
    levelPage.Create();
    ASSERT_EQ(g_pLevelDelayPage, &levelPage);
    auto select = [&](int i) { return static_cast<CBitButton*>(FindCtrl(&levelPage, CLevel_Delay_Dlg::IDC_INPUT_SELECT + i)); };
    // Kind 3 is current, so its button is checked by hand so the test can watch it lose the check.
    select(3)->SetCheck(1);
    Click(D::IDC_SOURCE_FIRST + 2);
    // The notice reaches the level page only when the event loop runs.
    QCoreApplication::processEvents();
    // The page hears the kind that was current before the change and checks
    // the new one.
    EXPECT_EQ(select(2)->GetCheck(), 1);
    EXPECT_EQ(select(3)->GetCheck(), 0);
}

TEST_F(InPutDlg, AnInputChosenOnTheLevelAndDelayPageRedrawsTheInputPagesRoute)
{
    // Hi.Level routes S/PDIF; S/PDIF chosen as the input cannot route itself.
    page.choice = 174;
    // Item 174 routes S/PDIF and sets variant 0.
    Click(D::IDC_ROUTE);
    ASSERT_EQ(g_inputRouteTables.m_nVariant, 0);
    CLevel_Delay_Dlg levelPage(nullptr);
    levelPage.SetData(&data);
    levelPage.Create();
    // Choosing S/PDIF on the other page makes kind 0 current. The route then drops to variant 6,
    // stored as 255, and the input page's route button switches to the picture for variant 6.
    QTest::mouseClick(FindCtrl(&levelPage, CLevel_Delay_Dlg::IDC_INPUT_SELECT + 0), Qt::LeftButton);
    EXPECT_EQ(g_curInput, 0);
    EXPECT_EQ(g_inputRouteTables.m_nVariant, 6);
    EXPECT_EQ(g_sysMisc[SYS_MISC_ROUTE_VARIANT], 255);
    EXPECT_EQ(page.Button(D::IDC_ROUTE)->CurrentBitmapId(), 3120 + 6) << "the route button shows no route";
}

TEST_F(InPutDlg, KindsWithoutAMusicInputShowNoEqualiserAndSendNoInputBlock)
{
    // Kind 4 is entered from kind 1 and kind 5 from kind 4, so each click is a real change that
    // queues only the source block.
    for (int kind : {4, 5}) {
        Click(D::IDC_SOURCE_FIRST + kind);
        EXPECT_EQ(host.Queued(), (std::vector<Sent>{System(SYS_SOURCE_SET)})) << kind;
        EXPECT_EQ(page.CurrentInput(), nullptr);
        EXPECT_FALSE(page.Button(D::IDC_RESET)->isEnabled());
        EXPECT_FALSE(page.Slider(0)->IsSliderEnabled());
        // Every equaliser action is tried with no input. None may prompt, queue or mark anything
        // pending.
        page.OnResetEq();
        page.OnAllBypass();
        page.OnEqMode();
        EnterBand(D::IDC_GAIN_SPIN_FIRST + 1, 250);
        EXPECT_TRUE(host.Queued().empty()) << kind;
        EXPECT_TRUE(prompts.texts.empty()) << kind;
        // A status poll as the first change means nothing of the band edit was marked for the
        // device.
        EXPECT_EQ(NextChange(), FrameRequest::Status()) << kind;
    }
    Click(D::IDC_SOURCE_FIRST + 2);
    EXPECT_EQ(page.CurrentInput(), &data.GetMusic(2));
    EXPECT_TRUE(page.Slider(0)->IsSliderEnabled());
}

// AUX2 has no music input: the graph shows no curve and the rows nothing of
// the input shown before, its marked band included.
TEST_F(InPutDlg, AKindWithoutAMusicInputShowsNoCurveAndEmptyRows)
{
    EnterBand(D::IDC_FREQ_SPIN_FIRST + 2, 1234);
    EnterBand(D::IDC_GAIN_SPIN_FIRST + 2, 260);
    page.SelectBand(2);
    ASSERT_EQ(page.HighlightedLabel(), page.Label(2));
    ASSERT_EQ(page.Graph()->HighlightBand(), 2);

    // Kind 4 is AUX2.
    Click(D::IDC_SOURCE_FIRST + 4);
    EXPECT_EQ(page.Graph()->GetGraphKind(), CFStatic::KIND_EMPTY);
    EXPECT_EQ(page.Graph()->HighlightBand(), -1);
    EXPECT_EQ(page.HighlightedLabel(), nullptr);
    EXPECT_EQ(page.HighlightedEdit(), nullptr);
    for (int b = 0; b < D::kShownBands; ++b) {
        for (int id : {D::IDC_FREQ_FIRST, D::IDC_Q_FIRST, D::IDC_GAIN_FIRST}) {
            EXPECT_EQ(page.Edit(id + b)->text(), QString()) << id + b;
            EXPECT_FALSE(page.Edit(id + b)->isEnabled()) << id + b;
        }
        // An empty row rests at the 0 dB step rather than keeping the last input's gain.
        EXPECT_EQ(page.Slider(b)->GetPos(), GAIN_INDEX_0DB) << b;
        EXPECT_FALSE(page.Slider(b)->IsSliderEnabled()) << b;
        EXPECT_EQ(page.BypassButton(b)->GetCheck(), 0) << b;
        EXPECT_FALSE(page.BypassButton(b)->isEnabled()) << b;
    }
    // The picture owes nothing to the input shown before.
    const QImage shown = page.Graph()->grab().toImage();
    {
        // The write is made under g_csCommand, as the other direct edits of the music data in
        // these tests are.
        CommandLock lock(g_csCommand);
        // Kind 1 is changed while hidden. If the empty graph still drew from it, the grabbed
        // picture would differ.
        data.GetMusic(1).GetBand(2)->SetGainIndex(310);
    }
    EXPECT_EQ(page.Graph()->grab().toImage(), shown);

    // Back on kind 1, the rows show both the edits made before and the 310 gain written while it
    // was hidden.
    Click(D::IDC_SOURCE_FIRST + 1);
    EXPECT_EQ(page.Graph()->GetGraphKind(), CFStatic::KIND_MUSIC);
    EXPECT_EQ(page.Edit(D::IDC_FREQ_FIRST + 2)->text(), QStringLiteral("1234"));
    EXPECT_EQ(page.Slider(2)->GetPos(), 310);
    EXPECT_TRUE(page.Edit(D::IDC_FREQ_FIRST + 2)->isEnabled());
}

TEST_F(InPutDlg, AModeSwitchMovesAnAuxKindTheModeLacksToAux1AndHidesItsButtons)
{
    page.show();
    // Kind 5 is AUX3, which mode 2 lacks, so the first step must move it to AUX1. The drain at the
    // next line keeps this click's frame out of the first step.
    Click(D::IDC_SOURCE_FIRST + 5);
    (void)host.Queued();
    const struct {
        int mode;
        int kind;
        std::vector<int> hidden;   // source buttons out of view
    } steps[] = {{2, 3, {4, 5}}, {0, 3, {}}, {1, 3, {5}}, {1, 3, {5}}};
    for (const auto& s : steps) {
        // This is computed before the click, while g_inputMode still holds the previous mode.
        const bool change = s.mode != g_inputMode;
        Click(D::IDC_MODE_FIRST + s.mode);
        EXPECT_EQ(g_inputMode, s.mode);
        EXPECT_EQ(g_sysInput[SYS_INPUT_MODE], s.mode);
        EXPECT_EQ(g_curInput, s.kind);
        EXPECT_EQ(host.Queued(), change ? std::vector<Sent>{System(SYS_SOURCE_SET)} : std::vector<Sent>{});
        for (int k = 0; k < 6; ++k) {
            const bool hidden = std::count(s.hidden.begin(), s.hidden.end(), k) != 0;
            EXPECT_EQ(page.Button(D::IDC_SOURCE_FIRST + k)->isVisible(), !hidden) << s.mode << " button " << k;
        }
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(Check(D::IDC_MODE_FIRST + m), m == s.mode ? 1 : 0);
    }
    // The selector's click on the current kind sends the source block again.
    PostWindowMessage(&page, WM_INPUTKIND_CHOSEN, 0, 3);
    // Deliver runs the posted message so its effect is visible at once.
    inputpages::Deliver();
    EXPECT_EQ(host.Queued(), (std::vector<Sent>{System(SYS_SOURCE_SET)}));
}

TEST_F(InPutDlg, TheRouteMenuOffersTheVariantsOfTheCurrentRowAndAKindChangeDropsOneNotAllowed)
{
    // Hi.Level in mode 0 routes S/PDIF, Bluetooth, AUX1 or nothing.
    const struct {
        int item;
        int variant;
        int sysByte;
        bool sent;
    } choices[] = {
        {175, 6, 255, false},   // Hi.Level: not offered
        {176, 2, 2, true},
        {176, 2, 2, false},     // already in force
        {178, 2, 2, false},     // AUX2: not offered
        {174, 0, 0, true},
        {180, 6, 255, true},
    };
    for (const auto& c : choices) {
        page.choice = c.item;
        Click(D::IDC_ROUTE);
        EXPECT_EQ(g_inputRouteTables.m_nVariant, c.variant) << c.item;
        EXPECT_EQ(g_sysMisc[SYS_MISC_ROUTE_VARIANT], c.sysByte) << c.item;
        EXPECT_EQ(host.Queued().size(), c.sent ? 1u : 0u) << c.item;
    }
    // Choice 0 matches no item. The click only builds the menu in Chinese so its first label can
    // be read.
    g_bChinese = 1;
    page.choice = 0;
    Click(D::IDC_ROUTE);
    EXPECT_EQ(page.RouteMenu().actions()[0]->text(), QString::fromUtf8("数字"));

    // S/PDIF routed, then S/PDIF chosen as the input: a source does not
    // route itself, so the variant drops to off.
    page.choice = 174;
    Click(D::IDC_ROUTE);
    ASSERT_EQ(g_inputRouteTables.m_nVariant, 0);
    Click(D::IDC_SOURCE_FIRST + 0);
    EXPECT_EQ(g_inputRouteTables.m_nVariant, 6);
    EXPECT_EQ(g_sysMisc[SYS_MISC_ROUTE_VARIANT], 255);
}

// The page stores a kind or mode as it is given, even one no button offers;
// while the kind is above 6 a WM_INPUT_SELECT changes nothing.
TEST_F(InPutDlg, KindsAndModesAreStoredAsGivenAndOnlyTheSelectionMessageStaysQuiet)
{
    // WM_INPUT_SELECT never queues a frame, even when it changes the kind.
    const auto select = [this](int k) {
        PostWindowMessage(&page, WM_INPUT_SELECT, 0, k);
        inputpages::Deliver();
    };
    // WM_INPUTKIND_CHOSEN queues the source block. In the sixth step it moves the kind from 7 to
    // 6.
    const auto chosen = [this](int k) {
        PostWindowMessage(&page, WM_INPUTKIND_CHOSEN, 0, k);
        inputpages::Deliver();
    };
    const struct {
        std::function<void()> call;
        int kind;
        int mode;
        bool sent;
    } steps[] = {
        {[&] { select(6); }, 6, 0, false},
        {[&] { select(2); }, 2, 0, false},
        {[&] { select(7); }, 7, 0, false},
        {[&] { select(1); }, 7, 0, false},
        {[&] { page.SelectInputMode(1); }, 7, 1, true},   // only AUX3 and kind 6 become AUX1
        {[&] { chosen(6); }, 6, 1, true},
        {[&] { page.SelectInputMode(3); }, 6, 3, true},
        {[&] { page.SelectModeAndInput(4, 8); }, 8, 4, true},
    };
    // An index loop is used so a failure names its step.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].call();
        EXPECT_EQ(g_curInput, steps[i].kind) << "step " << i;
        EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], steps[i].kind) << "step " << i;
        EXPECT_EQ(g_inputMode, steps[i].mode) << "step " << i;
        EXPECT_EQ(g_sysInput[SYS_INPUT_MODE], steps[i].mode) << "step " << i;
        EXPECT_EQ(host.Queued(), steps[i].sent ? std::vector<Sent>{System(SYS_SOURCE_SET)} : std::vector<Sent>{})
            << "step " << i;
    }
}

// The language and a route check redraw the route button alone; the one- and
// two-way buttons keep the checks they show until the next refresh.
TEST_F(InPutDlg, TheLanguageAndARouteCheckRedrawOnlyTheRouteButton)
{
    // The fixture's refresh checked the one-way button, since the way byte was then 0.
    ASSERT_EQ(Check(D::IDC_ONE_WAY), 1);
    // The way byte changes without a refresh, so any redraw that reread it would check the two-way
    // button.
    g_sysMisc[SYS_MISC_WAY] = 1;
    g_bChinese = 1;
    page.ApplyLanguage();
    // The route picture id is a base that depends on the language plus the current variant.
    EXPECT_EQ(page.Button(D::IDC_ROUTE)->CurrentBitmapId(), 3100 + g_inputRouteTables.m_nVariant);
    EXPECT_EQ(Check(D::IDC_TWO_WAY), 0);

    // S/PDIF routed, then the route checked for S/PDIF itself: off.
    g_inputRouteTables.m_nVariant = 0;
    g_curInput = 0;
    // With kind 0 and S/PDIF routed, the picture shows variant 6 even though m_nVariant was set to
    // 0 directly.
    page.UpdateRoutePicture();
    EXPECT_EQ(page.Button(D::IDC_ROUTE)->CurrentBitmapId(), 3100 + 6);
    EXPECT_EQ(Check(D::IDC_TWO_WAY), 0);

    // Only a refresh rereads the way byte.
    page.RefreshInput(false);
    EXPECT_EQ(Check(D::IDC_TWO_WAY), 1);
}

// Until the owner applies the language the source buttons wear the English
// pictures, whatever the language.
TEST_F(InPutDlg, SourceButtonsWearTheEnglishPicturesUntilTheLanguageIsApplied)
{
    // The language is set before the second page is initialised. It still wears the English
    // pictures until ApplyLanguage runs on it.
    g_bChinese = 1;
    TestPage opened;
    opened.SetView(&host);
    opened.AttachData(&data);
    opened.OnInitDialog();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(opened.Button(D::IDC_SOURCE_FIRST + k)->CurrentBitmapId(), 8100 + k) << k;
    opened.ApplyLanguage();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(opened.Button(D::IDC_SOURCE_FIRST + k)->CurrentBitmapId(), 8130 + k) << k;
}

TEST_F(InPutDlg, OneWayAndTwoWayQueueOnlyAChange)
{
    const struct {
        int button;
        int way;
        bool sent;
    } clicks[] = {{D::IDC_ONE_WAY, 0, false}, {D::IDC_TWO_WAY, 1, true}, {D::IDC_TWO_WAY, 1, false},
                  {D::IDC_ONE_WAY, 0, true}};
    for (const auto& c : clicks) {
        Click(c.button);
        EXPECT_EQ(g_sysMisc[0], c.way);
        EXPECT_EQ(Check(D::IDC_ONE_WAY), c.way == 0 ? 1 : 0);
        EXPECT_EQ(Check(D::IDC_TWO_WAY), c.way == 1 ? 1 : 0);
        EXPECT_EQ(host.Queued(), c.sent ? std::vector<Sent>{System(SYS_SOURCE_SET)} : std::vector<Sent>{});
    }
}

// Each way button has three pictures; the way in force shows them as the
// other does unchecked.
TEST_F(InPutDlg, TheWayInForceWearsItsUncheckedPictures)
{
    const struct {
        int chinese;
        int way;
        int oneWay;   // picture shown by 3980
        int twoWay;   // by 3981
    } cases[] = {{0, 0, 3150, 3153}, {0, 1, 3150, 3153}, {1, 1, 3140, 3143}, {1, 0, 3140, 3143}};
    for (const auto& c : cases) {
        g_bChinese = c.chinese;
        page.ApplyLanguage();
        Click(c.way == 0 ? D::IDC_ONE_WAY : D::IDC_TWO_WAY);
        ASSERT_EQ(Check(c.way == 0 ? D::IDC_ONE_WAY : D::IDC_TWO_WAY), 1);
        EXPECT_EQ(page.Button(D::IDC_ONE_WAY)->CurrentBitmapId(), c.oneWay) << c.chinese << " way " << c.way;
        EXPECT_EQ(page.Button(D::IDC_TWO_WAY)->CurrentBitmapId(), c.twoWay) << c.chinese << " way " << c.way;
    }
}

TEST_F(InPutDlg, TheSourcePictureNamesTheCurrentKind)
{
    const char* const english[] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3"};
    for (int kind = 0; kind < D::kSourceButtons; ++kind) {
        StoreKind(kind);
        page.ShowSourcePicture();
        const int id = page.Button(D::IDC_SOURCE_PICTURE)->CurrentBitmapId();
        // The picture id is 452 plus the kind, and its skin caption must be that kind's English
        // name.
        EXPECT_EQ(id, 452 + kind);
        ASSERT_NE(FindSkin(id), nullptr);
        EXPECT_EQ(SkinCaption(*FindSkin(id)), QString::fromUtf8(english[kind])) << kind;
    }
}

TEST_F(InPutDlg, ABandEditChangesTheInputsBandAndMarksItForTheDevice)
{
    CMusic_InData& input = data.GetMusic(1);
    // read takes the value the spin edits from the band's filter: frequency, bandwidth index or
    // gain index.
    struct Case {
        int spin;
        int value;
        int band;
        std::function<int(const CFilter&)> read;
    };
    const Case cases[] = {
        {D::IDC_FREQ_SPIN_FIRST + 3, 440, 3, [](const CFilter& f) { return f.GetFreq(); }},
        {D::IDC_Q_SPIN_FIRST + 4, 120, 4, [](const CFilter& f) { return f.GetBandwidthIndex(); }},
        {D::IDC_GAIN_SPIN_FIRST + 5, 260, 5, [](const CFilter& f) { return f.GetGainIndex(); }},
    };
    for (const Case& c : cases) {
        EnterBand(c.spin, c.value);
        EXPECT_EQ(c.read(*input.GetBand(c.band)), c.value) << c.spin;
        EXPECT_EQ(page.HighlightedLabel(), page.Label(c.band));
        // Draining here lets each case see only its own band's items, all for input 1.
        const std::vector<std::pair<int, int>> items = PendingInputItems();
        EXPECT_FALSE(items.empty()) << c.spin;
        for (const auto& item : items)
            EXPECT_EQ(item, std::make_pair(1, c.band)) << c.spin;
    }
    EXPECT_EQ(page.Slider(5)->GetPos(), 260);

    // The bypass button takes the band out and brings its gain back.
    const struct {
        int bypass;
        int shownStep;
        const char* text;
    } clicks[] = {{1, 200, "0.0"}, {0, 260, "6.0"}};
    for (const auto& c : clicks) {
        page.BypassButton(5)->click();
        EXPECT_EQ(page.BypassButton(5)->GetCheck(), c.bypass);
        EXPECT_EQ(input.GetBand(5)->GetBypass(), c.bypass);
        EXPECT_EQ(page.Spin(D::IDC_GAIN_SPIN_FIRST + 5)->GetValue(), c.shownStep);
        EXPECT_EQ(page.Edit(D::IDC_GAIN_FIRST + 5)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(page.Slider(5)->GetPos(), c.shownStep);
    }
    // 0 dB typed bypasses the band.
    EnterBand(D::IDC_GAIN_SPIN_FIRST + 5, 200);
    EXPECT_EQ(page.BypassButton(5)->GetCheck(), 1);
    EXPECT_EQ(input.GetBand(5)->GetBypass(), 1);
    EXPECT_TRUE(host.Queued().empty()) << "band edits travel through the pending flags only";
}

TEST_F(InPutDlg, ARefreshShowsABandOutsideTheRowsRangeClampedWithoutAMessage)
{
    {
        CommandLock lock(g_csCommand);
        // At 10 steps per dB from 200, index 50 is (50 - 200) / 10 = -15 dB.
        data.GetMusic(1).GetBand(3)->SetGainIndex(50);   // -15 dB
    }
    page.RefreshBands();
    EXPECT_TRUE(prompts.texts.empty());
    // The rows show no step below 80, which is -12 dB. The band's stored 50 stays and no prompt
    // appears.
    EXPECT_EQ(page.Spin(D::IDC_GAIN_SPIN_FIRST + 3)->GetPos(), 80);
    EXPECT_EQ(page.Slider(3)->GetPos(), 80);
    EXPECT_EQ(data.GetMusic(1).GetBand(3)->GetGainIndex(), 50);
}

TEST_F(InPutDlg, ResetAndModeSwitchAskFirstAndShowTheResultAtOnce)
{
    CMusic_InData& input = data.GetMusic(1);
    const int defaultFreq = input.GetBand(3)->GetFreq();
    // Each call drains the queue, so every later check sees only what came after the previous
    // call.
    auto blockSent = [this] {
        for (const Sent& s : host.Queued())
            if (s.block == BLOCK_MUSIC_IN && s.channel == 1)
                return true;
        return false;
    };

    // The frequency is moved off its default so a reset can be seen.
    EnterBand(D::IDC_FREQ_SPIN_FIRST + 3, defaultFreq + 100);
    // Answering no leaves the band as edited and queues nothing, but the question was still asked.
    prompts.answer = IDNO;
    page.OnResetEq();
    EXPECT_EQ(prompts.texts.size(), 1u);
    EXPECT_EQ(input.GetBand(3)->GetFreq(), defaultFreq + 100);
    EXPECT_FALSE(blockSent());

    prompts.answer = IDYES;
    page.OnResetEq();
    EXPECT_NE(input.GetBand(3)->GetFreq(), defaultFreq + 100);
    EXPECT_EQ(page.Spin(D::IDC_FREQ_SPIN_FIRST + 3)->GetValue(), input.GetBand(3)->GetFreq());
    EXPECT_TRUE(blockSent());

    // This is the mode the switch must land on, the opposite of the current one.
    const int graphic = input.GetEqMode() ? 0 : 1;
    page.show();
    page.OnEqMode();
    EXPECT_EQ(input.GetEqMode(), graphic);
    EXPECT_EQ(Check(D::IDC_EQ_MODE), graphic);
    // In graphic mode the frequency edits hide and the gain caption shows, and the reverse
    // otherwise.
    EXPECT_EQ(page.Edit(D::IDC_FREQ_FIRST)->isVisible(), graphic == 0);
    EXPECT_EQ(page.Button(D::IDC_GAIN_CAPTION)->isVisible(), graphic == 1);
    EXPECT_TRUE(blockSent());
    // There is one prompt for each reset and one for the mode switch.
    EXPECT_EQ(prompts.texts.size(), 3u);
}

TEST_F(InPutDlg, AllBypassAsksAndRestoresOnNo)
{
    CMusic_InData& input = data.GetMusic(1);
    // Gain 250 is 5 dB. It must survive a refused bypass and come back after the restore.
    EnterBand(D::IDC_GAIN_SPIN_FIRST + 2, 250);
    ASSERT_EQ(input.UpdateAllBypassed(), 0);
    prompts.answer = IDNO;
    page.OnAllBypass();
    EXPECT_EQ(input.GetBand(2)->GetGainIndex(), 250);
    EXPECT_EQ(input.UpdateAllBypassed(), 0);
    EXPECT_EQ(Check(D::IDC_ALL_BYPASS), 0);
    EXPECT_TRUE(host.Queued().empty());

    prompts.answer = IDYES;
    page.OnAllBypass();
    EXPECT_EQ(input.UpdateAllBypassed(), 1);
    EXPECT_EQ(Check(D::IDC_ALL_BYPASS), 1);
    EXPECT_EQ(page.BypassButton(2)->GetCheck(), 1);
    EXPECT_FALSE(host.Queued().empty());

    // Restored: the band's own gain shows again.
    page.OnAllBypass();
    EXPECT_EQ(input.UpdateAllBypassed(), 0);
    EXPECT_EQ(page.Slider(2)->GetPos(), 250);
    EXPECT_EQ(prompts.texts.size(), 3u);
}

TEST_F(InPutDlg, KeysWalkTheBandEdits)
{
    // Focus moves only within an active window, so the test waits for activation first.
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    struct Step {
        int graphic;
        unsigned msg;
        int from;
        int key;
        int to;
    };
    // The last parameter 39 steps forward and 37 steps back. In graphic mode only the gain row is
    // walked, and index 14 wraps to 0. Otherwise the walk runs through the frequency row, then Q,
    // then gain, and wraps the gain row's end to the first frequency. WM_FOCUS_PAIR moves
    // frequency to Q in the same band, and gain to the next band's frequency.
    const Step steps[] = {
        {1, WM_FOCUS_NEXT, D::IDC_GAIN_FIRST + 14, 39, D::IDC_GAIN_FIRST},
        {1, WM_FOCUS_NEXT, D::IDC_GAIN_FIRST + 3, 39, D::IDC_GAIN_FIRST + 4},
        {1, WM_FOCUS_NEXT, D::IDC_GAIN_FIRST, 37, D::IDC_GAIN_FIRST + 14},
        {0, WM_FOCUS_NEXT, D::IDC_FREQ_FIRST + 14, 39, D::IDC_Q_FIRST},
        {0, WM_FOCUS_NEXT, D::IDC_GAIN_FIRST + 14, 39, D::IDC_FREQ_FIRST},
        {0, WM_FOCUS_NEXT, D::IDC_Q_FIRST, 37, D::IDC_FREQ_FIRST + 14},
        {0, WM_FOCUS_PAIR, D::IDC_FREQ_FIRST + 2, 0, D::IDC_Q_FIRST + 2},
        {0, WM_FOCUS_PAIR, D::IDC_GAIN_FIRST + 2, 0, D::IDC_FREQ_FIRST + 3},
        {0, WM_FOCUS_PAIR, D::IDC_GAIN_FIRST + 14, 0, D::IDC_FREQ_FIRST},
    };
    for (const Step& s : steps) {
        // The mode is switched only when the step needs the other one, and the frames that switch
        // queues are dropped.
        if (data.GetMusic(1).GetEqMode() != s.graphic) {
            page.OnEqMode();
            (void)host.Queued();
        }
        PostWindowMessage(&page, s.msg, s.from, s.key);
        inputpages::Deliver();
        EXPECT_EQ(QApplication::focusWidget(), page.Edit(s.to)) << s.from << " -> " << s.to;
        // The band is the id's offset from IDC_FREQ_FIRST modulo 50. This assumes every row's ids
        // start a multiple of 50 after IDC_FREQ_FIRST.
        const int band = (s.to - D::IDC_FREQ_FIRST) % 50;
        EXPECT_EQ(page.HighlightedLabel(), page.Label(band)) << s.to;
    }
}

} // namespace
