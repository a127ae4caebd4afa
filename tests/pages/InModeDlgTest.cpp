// The input mode selector shows the connector buttons of the current mode,
// checks the current kind's button and reports every click to its page.
#include "InMode_Dlg.h"

#include "BtnPng.h"
#include "DataDefine.h"
#include "InputPagesTestSupport.h"
#include "Skins.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>

namespace {

using inputpages::Message;

// Each test builds a fresh selector, and the tests set g_inputMode, g_curInput and g_bChinese
// themselves before they read any button.
class InModeDlg : public StartUpTest {
protected:
    // The page is attached only after OnInitDialog, so the recorder holds just what the test's own
    // clicks and calls post.
    InModeDlg()
    {
        selector.OnInitDialog();
        selector.m_pPage = &page;
    }
    // Declared before the selector, so the recorder is built first and destroyed after the
    // selector that points to it.
    inputpages::MessageRecorder page;
    // A null parent makes the selector a top-level widget, which the drawing test shows on its
    // own.
    CInMode_Dlg selector{nullptr};
};

TEST_F(InModeDlg, TakesItsPanelsSizeAndEachButtonItsFirstImagesSize)
{
    using D = CInMode_Dlg;
    // Every expected size is the size of the panel's or button's picture. A mismatch here means a
    // picture changed, not the layout code.
    EXPECT_EQ(selector.size(), QSize(860, 175));
    const struct {
        int id;
        QSize size;
    } cases[] = {
        {D::IDC_HI_LEVEL, {194, 120}},  {D::IDC_DIGITAL, {120, 100}},   {D::IDC_BLUETOOTH, {114, 100}},
        {D::IDC_AUX1, {114, 100}},      {D::IDC_AUX1_FOUR, {229, 100}}, {D::IDC_AUX2_OF_FOUR, {114, 100}},
        {D::IDC_AUX1_SIX, {343, 100}},  {D::IDC_AUX3_SPARE, {114, 100}}, {D::IDC_AUX2_SPARE, {114, 100}},
    };
    // Streaming c.id names the failing button, since a single loop checks all nine rows.
    for (const auto& c : cases)
        EXPECT_EQ(selector.Button(c.id)->size(), c.size) << c.id;
}

// The buttons keep their places and their pictures' sizes, and some run past
// the panel or over a neighbour: what they draw stays on the panel, one
// button's pixels apart from another's.
TEST_F(InModeDlg, NoButtonDrawsPastThePanelOrOverAnotherInAnyModeOrLanguage)
{
    // Qt reports isVisible() as true only when the widget and all its ancestors are shown, so the
    // panel must be shown before hidden buttons can be told apart.
    selector.show();
    // Both languages are tried, because the pictures a button wears may change with g_bChinese.
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        for (int mode : {0, 1, 2}) {
            g_inputMode = mode;
            selector.ShowModeButtons();
            // The map is rebuilt for each mode and language pair. Only buttons visible together in
            // that pair may collide.
            std::map<std::pair<int, int>, int> drawnBy;   // selector pixel -> button id
            for (const CBtnPng* button : selector.findChildren<CBtnPng*>()) {
                // A hidden button draws nothing, so its pixels can neither leave the panel nor
                // cover a neighbour.
                if (!button->isVisible())
                    continue;
                // The picture is the one for the button's present state. If that state's id is 0,
                // the Normal picture is used instead.
                const int id = button->ImageId(button->CurrentImage());
                const QImage picture = LoadPng(id ? id : button->ImageId(CBtnPng::Normal)).toImage();
                // ASSERT ends the test here: each pixel offset below is laid onto the button only
                // if picture and button are the same size.
                ASSERT_EQ(picture.size(), button->size()) << CtrlId(button);
                int outside = 0, over = 0;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x) {
                        // Fully transparent pixels draw nothing, so a button's bounding box may
                        // hang past the panel or over a neighbour without failing.
                        if (qAlpha(picture.pixel(x, y)) == 0)
                            continue;
                        // For example, a button at x 800 with a 114-wide picture reaches x 913.
                        // The 860-wide panel rect holds x only up to 859, so any opaque pixel past
                        // that counts as outside.
                        const QPoint at = button->pos() + QPoint(x, y);
                        outside += !selector.rect().contains(at);
                        // emplace leaves an existing key alone and returns false in .second. A
                        // pixel already claimed by an earlier button therefore counts once as
                        // overlap, while one button's own pixels never collide with each other.
                        over += !drawnBy.emplace(std::pair{at.x(), at.y()}, CtrlId(button)).second;
                    }
                EXPECT_EQ(outside, 0) << "button " << CtrlId(button) << ", mode " << mode << ", Chinese " << chinese;
                EXPECT_EQ(over, 0) << "button " << CtrlId(button) << ", mode " << mode << ", Chinese " << chinese;
            }
        }
    }
}

TEST_F(InModeDlg, EachModeShowsItsAuxButtonsAndChecksTheCurrentKind)
{
    using D = CInMode_Dlg;
    // These are every AUX button whose visibility depends on the mode. The Digital, Hi-Level and
    // Bluetooth buttons are left out because they show in all three modes.
    const std::vector<int> modeButtons = {D::IDC_AUX1, D::IDC_AUX2, D::IDC_AUX3, D::IDC_AUX1_FOUR,
                                          D::IDC_AUX2_OF_FOUR, D::IDC_AUX1_SIX, D::IDC_AUX3_SPARE, D::IDC_AUX2_SPARE};
    const struct {
        int mode;
        std::vector<int> shown;
        // Indexed by g_curInput from 0 to 5. For example, in mode 1 kinds 3 and 5 both check
        // IDC_AUX1_FOUR, and in mode 2 kind 5 checks nothing.
        int checkedForKind[6];   // 0: no button
    } cases[] = {
        {0, {D::IDC_AUX1, D::IDC_AUX2, D::IDC_AUX3},
         {D::IDC_DIGITAL, D::IDC_HI_LEVEL, D::IDC_BLUETOOTH, D::IDC_AUX1, D::IDC_AUX2, D::IDC_AUX3}},
        {1, {D::IDC_AUX1_FOUR, D::IDC_AUX2_OF_FOUR},
         {D::IDC_DIGITAL, D::IDC_HI_LEVEL, D::IDC_BLUETOOTH, D::IDC_AUX1_FOUR, D::IDC_AUX2_OF_FOUR, D::IDC_AUX1_FOUR}},
        {2, {D::IDC_AUX1_SIX},
         {D::IDC_DIGITAL, D::IDC_HI_LEVEL, D::IDC_BLUETOOTH, D::IDC_AUX1_SIX, D::IDC_AUX1_SIX, 0}},
    };
    selector.show();
    for (const auto& c : cases) {
        g_inputMode = c.mode;
        selector.ShowModeButtons();
        for (int id : modeButtons) {
            // A button must be visible exactly when the case lists it, so a stray button from
            // another mode fails here.
            const bool shown = std::count(c.shown.begin(), c.shown.end(), id) != 0;
            EXPECT_EQ(selector.Button(id)->isVisible(), shown) << "mode " << c.mode << " button " << id;
        }
        for (int kind = 0; kind < 6; ++kind) {
            g_curInput = kind;
            selector.ShowCurrentKind();
            // The buttons in view; a hidden one may keep a check from another mode.
            std::vector<int> inView = {D::IDC_DIGITAL, D::IDC_HI_LEVEL, D::IDC_BLUETOOTH};
            inView.insert(inView.end(), c.shown.begin(), c.shown.end());
            // Each visible button must be checked exactly when it is the kind's button. That
            // leaves one checked button, or none where the table holds 0.
            for (int id : inView)
                EXPECT_EQ(selector.Button(id)->GetCheck() != 0, id == c.checkedForKind[kind])
                    << "mode " << c.mode << " kind " << kind << " button " << id;
        }
    }
}

// A mode the selector has no buttons for (a file may bring one) leaves the
// AUX buttons as they stand, checks included, and checks no AUX kind.
TEST_F(InModeDlg, AModeOutsideTheThreeLeavesTheAuxButtonsAsTheyAre)
{
    using D = CInMode_Dlg;
    selector.show();
    // Mode 0 with kind 4 checks IDC_AUX2, per the first case of the previous test. This sets up
    // the check that the odd modes must leave alone.
    g_inputMode = 0;
    g_curInput = 4;
    selector.ShowModeButtons();
    selector.ShowCurrentKind();
    // The values cover one just past the range, a negative value and the largest byte value.
    for (int mode : {3, -1, 255}) {
        g_inputMode = mode;
        selector.ShowModeButtons();
        // The mode-0 buttons shown before stay in view.
        for (int id : {D::IDC_AUX1, D::IDC_AUX2, D::IDC_AUX3})
            EXPECT_TRUE(selector.Button(id)->isVisible()) << "mode " << mode << " button " << id;
        // The buttons of modes 1 and 2 stay hidden.
        for (int id : {D::IDC_AUX1_FOUR, D::IDC_AUX2_OF_FOUR, D::IDC_AUX1_SIX})
            EXPECT_FALSE(selector.Button(id)->isVisible()) << "mode " << mode << " button " << id;
        g_curInput = 4;
        selector.ShowCurrentKind();
        // Showing kind 4 again under an unknown mode keeps IDC_AUX2's check from mode 0.
        EXPECT_EQ(selector.Button(D::IDC_AUX2)->GetCheck(), 1) << "mode " << mode;
        // Kinds 3 to 5 are the AUX kinds. None of them may check a button belonging to modes 1 or
        // 2.
        for (int kind = 3; kind < 6; ++kind) {
            g_curInput = kind;
            selector.ShowCurrentKind();
            for (int id : {D::IDC_AUX1_FOUR, D::IDC_AUX2_OF_FOUR, D::IDC_AUX1_SIX})
                EXPECT_EQ(selector.Button(id)->GetCheck(), 0) << "mode " << mode << " kind " << kind;
        }
        g_curInput = 4;
    }
}

TEST_F(InModeDlg, AClickReportsItsKindAlsoWhenItIsCurrentAndOnlyToAPage)
{
    g_inputMode = 0;
    // Kind 1 is current, so IDC_HI_LEVEL starts checked.
    g_curInput = 1;
    selector.ShowCurrentKind();
    // The click reports kind 4 and moves the check to IDC_AUX2, while g_curInput stays at 1.
    selector.Button(CInMode_Dlg::IDC_AUX2)->click();
    EXPECT_EQ(selector.Button(CInMode_Dlg::IDC_AUX2)->GetCheck(), 1);
    EXPECT_EQ(selector.Button(CInMode_Dlg::IDC_HI_LEVEL)->GetCheck(), 0);
    // IDC_HI_LEVEL still stands for g_curInput, so clicking it leaves IDC_AUX2's check where it
    // is, yet it is still reported.
    selector.Button(CInMode_Dlg::IDC_HI_LEVEL)->click();   // the current kind: checks stay
    EXPECT_EQ(selector.Button(CInMode_Dlg::IDC_AUX2)->GetCheck(), 1);
    // Each click posts WM_INPUTKIND_CHOSEN with the kind in the last parameter, in click order: 4,
    // then 1.
    EXPECT_EQ(page.Take(), (std::vector<Message>{{WM_INPUTKIND_CHOSEN, 0, 4}, {WM_INPUTKIND_CHOSEN, 0, 1}}));

    // With no page, the click changes nothing the recorder can see.
    selector.m_pPage = nullptr;
    selector.Button(CInMode_Dlg::IDC_DIGITAL)->click();
    EXPECT_TRUE(page.Take().empty());
}

} // namespace
