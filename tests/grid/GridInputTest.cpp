// Keys, clicks, the popup menu and the wheel on the machine-preset grid,
// with what its owner hears.
#include "GridTestSupport.h"

#include <QLineEdit>
#include <QWheelEvent>

using namespace gridtest;

namespace {

// One key-driven case: each fixture starts with the focus on (1,1), the first body row's name, and
// the grid has a single body column after the fixed number column. So Left and Right both leave
// the focus where it is, and Tab can only change rows.
struct KeyMove {
    const char* name;
    // Each key carries its own modifiers. Backtab is paired with ShiftModifier because that is the
    // key event a Shift+Tab press delivers.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;   // pressed in order
    CGridCellID focus;                                          // where the focus ends
};
GRID_CASE_PRINTS_NAME(KeyMove)


class KeyMoves : public ::testing::TestWithParam<KeyMove> {};

// Rows 1-6 hold presets; the client shows the header and three and a half
// rows, so a page scrolls by three rows.
const KeyMove kKeyMoves[] = {
    {"DownMovesOneRow", {{Qt::Key_Down, {}}}, {2, 1}},
    {"DownOnLastRowWrapsToFirstBodyRow", {{Qt::Key_End, {}}, {Qt::Key_Down, {}}}, {1, 1}},
    {"UpOnFirstBodyRowWrapsToLastRow", {{Qt::Key_Up, {}}}, {6, 1}},
    {"LeftStopsAtFirstBodyColumn", {{Qt::Key_Left, {}}}, {1, 1}},
    {"RightStopsAtLastColumn", {{Qt::Key_Right, {}}}, {1, 1}},
    {"TabOnLastColumnGoesToNextRow", {{Qt::Key_Tab, {}}}, {2, 1}},
    {"TabOnLastCellWrapsToFirstBodyRow", {{Qt::Key_End, {}}, {Qt::Key_Tab, {}}}, {1, 1}},
    {"ShiftTabOnFirstCellStays", {{Qt::Key_Backtab, Qt::ShiftModifier}}, {1, 1}},
    {"ShiftTabGoesToPreviousRowsLastColumn",
     {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Backtab, Qt::ShiftModifier}},
     {2, 1}},
    {"ShiftDownMovesWithoutExtending", {{Qt::Key_Down, Qt::ShiftModifier}}, {2, 1}},
    {"HomeGoesToFirstBodyRow", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Home, {}}}, {1, 1}},
    {"EndGoesToLastRow", {{Qt::Key_End, {}}}, {6, 1}},
    {"PageDownMovesByTheRowsScrolled", {{Qt::Key_PageDown, {}}}, {4, 1}},
    {"PageDownAtTheEndGoesToLastRow", {{Qt::Key_PageDown, {}}, {Qt::Key_PageDown, {}}}, {6, 1}},
    {"PageUpMovesBackByTheRowsScrolled",
     {{Qt::Key_PageDown, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_PageUp, {}}},
     {3, 1}},
    {"PageUpAtTheTopGoesToFirstBodyRow", {{Qt::Key_Down, {}}, {Qt::Key_PageUp, {}}}, {1, 1}},
};

// Worked page case: three and a half rows show, so one page is three rows. PageDown takes the
// focus from 1 to 4. A second PageDown cannot scroll three more and lands on 6. PageUp then goes
// back three rows, to 3.
TEST_P(KeyMoves, LandOnTheExpectedCellWithOneRowSelected)
{
    // A fresh fixture per case, so no focus, scroll position or selection carries over from the
    // case before.
    PresetGrid fixture;
    // The pairs hold the key as an int, so it is cast back to Qt::Key for QTest.
    for (const auto& [key, modifiers] : GetParam().keys)
        QTest::keyClick(fixture.grid, static_cast<Qt::Key>(key), modifiers);
    EXPECT_EQ(fixture.grid->GetFocusCell(), GetParam().focus);
    // Nothing lands on a header, and one row stays selected.
    EXPECT_TRUE(OneRowSelectedWith(fixture.grid, GetParam().focus));
    // Checks that the grid scrolled to follow the focus. For example, End reaches row 6 while only
    // rows 1 to 3 and half of 4 show at first.
    EXPECT_TRUE(fixture.grid->IsCellVisible(GetParam().focus));
    // A keyboard move must not leave the grid in any mouse mode.
    EXPECT_EQ(fixture.grid->GetMouseMode(), GRIDMOUSE_NOTHING);
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, KeyMoves, ::testing::ValuesIn(kKeyMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// Each move reports only GRIDN_SELCHANGING for the cell being left: first (1,1), then (2,1). No
// GRIDN_SELCHANGED follows, unlike a click, which sends both.
TEST(GridKeys, AKeyMoveTellsTheOwnerTheOldCellIsLeavingAndNothingMore)
{
    PresetGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_Down);
    QTest::keyClick(fixture.grid, Qt::Key_Down);
    EXPECT_EQ(fixture.owner.Take(),
              (std::vector<Heard>{Notified(GRIDN_SELCHANGING, 1, 1), Notified(GRIDN_SELCHANGING, 2, 1)}));
}

TEST(GridKeys, KeysWithoutAFocusCellDoNothing)
{
    PresetGrid fixture;
    // Setting (-1,-1) clears the focus cell. The Take() after it drains anything that call sent,
    // so only the two keys are judged.
    fixture.grid->SetFocusCell(-1, -1);
    fixture.owner.Take();
    QTest::keyClick(fixture.grid, Qt::Key_Down);
    QTest::keyClick(fixture.grid, Qt::Key_Delete);
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID());
    EXPECT_TRUE(fixture.owner.Take().empty());
}

// One Delete-key case: whether the grid is editable, whether (1,1) carries GRIDIS_READONLY, the
// text expected afterwards, and whether GRIDN_CELLCLEARED is sent and GRIDIS_MODIFIED is set.
struct DeleteCase {
    const char* name;
    bool editable;
    bool readOnly;
    QString textAfter;
    bool notified;
    bool modified;
};
GRID_CASE_PRINTS_NAME(DeleteCase)


class DeleteKey : public ::testing::TestWithParam<DeleteCase> {};

const DeleteCase kDeleteCases[] = {
    // The preset grid leaves emptying to its owner, which asks first.
    {"ReadOnlyGridOnlyNotifies", false, false, "Preset 1", true, false},
    {"ReadOnlyCellDoesNothing", false, true, "Preset 1", false, false},
    {"EditableGridEmptiesTheCell", true, false, "", true, true},
    {"ReadOnlyCellOfEditableGridDoesNothing", true, true, "Preset 1", false, false},
};

TEST_P(DeleteKey, ActsAsTheGridAndCellAllow)
{
    const DeleteCase& c = GetParam();
    PresetGrid fixture;
    fixture.grid->SetEditable(c.editable);
    // The flag is ORed in so the cell's other state bits, such as its selection, stay as they
    // were.
    if (c.readOnly)
        fixture.grid->SetItemState(1, 1, fixture.grid->GetItemState(1, 1) | GRIDIS_READONLY);
    fixture.owner.Take();
    QString textWhenTold;
    // Records the cell's text at the moment the owner is told. An editable grid must already have
    // emptied the cell by then, while a read-only grid must still show the preset's name.
    fixture.owner.onNotify = [&](const NMGRID& n) { textWhenTold = fixture.grid->GetItemText(n.iRow, n.iColumn); };

    QTest::keyClick(fixture.grid, Qt::Key_Delete);

    EXPECT_EQ(fixture.grid->GetItemText(1, 1), c.textAfter);
    const std::vector<Heard> expected =
        c.notified ? std::vector<Heard>{Notified(GRIDN_CELLCLEARED, 1, 1)} : std::vector<Heard>{};
    EXPECT_EQ(fixture.owner.Take(), expected);
    if (c.notified) {
        EXPECT_EQ(textWhenTold, c.textAfter);
    }
    // MODIFIED follows the text: it is set only when the Delete key actually emptied the cell.
    EXPECT_EQ((fixture.grid->GetItemState(1, 1) & GRIDIS_MODIFIED) != 0, c.modified);
    // Delete never moves the focus, whether or not anything was cleared.
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(1, 1));
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, DeleteKey, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One left-click case: the cell whose centre is pressed, where the focus must end, and the exact
// sequence of messages the owner hears.
struct ClickCase {
    const char* name;
    CGridCellID pressed;
    CGridCellID focus;
    std::vector<Heard> heard;
};
GRID_CASE_PRINTS_NAME(ClickCase)


class LeftClicks : public ::testing::TestWithParam<ClickCase> {};

const ClickCase kClicks[] = {
    {"OnAnotherRowMovesTheFocusThere",
     {3, 1},
     {3, 1},
     {Notified(GRIDN_SELCHANGING, 1, 1), Notified(GRIDN_SELCHANGED, 3, 1), Clicked()}},
    {"OnTheNumberColumnFocusesTheName",
     {4, 0},
     {4, 1},
     {Notified(GRIDN_SELCHANGING, 1, 1), Notified(GRIDN_SELCHANGED, 4, 1), Clicked()}},
    {"OnTheFocusCellTellsBothAgain",
     {1, 1},
     {1, 1},
     {Notified(GRIDN_SELCHANGING, 1, 1), Notified(GRIDN_SELCHANGED, 1, 1), Clicked()}},
    {"OnTheHeaderOnlyReportsTheClick", {0, 1}, {1, 1}, {Clicked()}},
};

// The press on the number column shows that the focus goes to the name column of the same row,
// (4,1). A header press keeps the focus on (1,1) and reports only the click.
TEST_P(LeftClicks, NotifyInOrderAndSelectOneRow)
{
    const ClickCase& c = GetParam();
    PresetGrid fixture;
    Click(fixture.grid, fixture.Centre(c.pressed.row, c.pressed.col));
    EXPECT_EQ(fixture.owner.Take(), c.heard);
    EXPECT_EQ(fixture.grid->GetFocusCell(), c.focus);
    EXPECT_TRUE(OneRowSelectedWith(fixture.grid, c.focus));
    EXPECT_EQ(fixture.grid->GetMouseMode(), GRIDMOUSE_NOTHING);
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, LeftClicks, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridClicks, AClickChangesOnlyTheSelectionBitsOfTheCell)
{
    PresetGrid fixture;
    // The whole state is replaced here, so the later check can see that a click adds
    // GRIDIS_SELECTED without clearing the other two bits.
    fixture.grid->SetItemState(3, 1, GRIDIS_READONLY | GRIDIS_MODIFIED);
    Click(fixture.grid, fixture.Centre(3, 1));
    EXPECT_EQ(fixture.grid->GetItemState(3, 1), GRIDIS_READONLY | GRIDIS_MODIFIED | GRIDIS_SELECTED);
}

TEST(GridClicks, AClickOutsideTheCellsSelectsNothingAndReportsNothing)
{
    PresetGrid fixture;
    // x = 5 lies in the number column, and the point sits on the viewport's last pixel row. Once
    // the grid shrinks to three rows, that point is past every cell.
    const QPoint below(5, fixture.grid->viewport()->height() - 1);
    fixture.grid->SetRowCount(3);   // the rows end well above the bottom
    fixture.owner.Take();
    Click(fixture.grid, below);
    EXPECT_TRUE(fixture.owner.Take().empty());
    // The focus that the fixture set on (1,1) survives a click that hits no cell.
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(1, 1));
}

TEST(GridClicks, APressPreparesADragOnlyWhenTheGridAlreadyHadTheKeyboardFocus)
{
    PresetGrid fixture;
    fixture.grid->EnableDragAndDrop(true);
    auto* other = new QLineEdit(&fixture.owner);
    other->show();
    other->setFocus();
    // The other widget holds the keyboard focus, which is what makes the first press behave
    // differently from the second.
    ASSERT_FALSE(fixture.grid->hasFocus());
    const QPoint at = fixture.Centre(3, 1);
    Press(fixture.grid, Qt::LeftButton, at);
    // Without prior focus, a press only starts selecting cells and takes the focus. A drag can be
    // prepared only on a later press.
    EXPECT_EQ(fixture.grid->GetMouseMode(), GRIDMOUSE_SELECT_CELLS);
    EXPECT_TRUE(fixture.grid->hasFocus());
    Release(fixture.grid, Qt::LeftButton, at);
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(3, 1));
    // Now the grid has the focus: a press on the selected row prepares a drag,
    // and its release without a drag leaves nothing selected.
    Press(fixture.grid, Qt::LeftButton, at);
    EXPECT_EQ(fixture.grid->GetMouseMode(), GRIDMOUSE_PREPARE_DRAG);
    Release(fixture.grid, Qt::LeftButton, at);
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID());
    EXPECT_TRUE(Selected(fixture.grid).empty());
}

// One double-click case: the cell pressed and everything the owner hears from a single click
// followed by a double click and its release.
struct DoubleClickCase {
    const char* name;
    CGridCellID pressed;
    std::vector<Heard> heard;
};
GRID_CASE_PRINTS_NAME(DoubleClickCase)


class DoubleClicks : public ::testing::TestWithParam<DoubleClickCase> {};

// The single click gives SELCHANGING, SELCHANGED and Clicked. The double click adds NM_DBLCLK, and
// its release adds another Clicked. On the number column NM_DBLCLK names column 0, even though the
// focus went to column 1.
const DoubleClickCase kDoubleClicks[] = {
    {"OnTheNameReportsTheName",
     {3, 1},
     {Notified(GRIDN_SELCHANGING, 1, 1), Notified(GRIDN_SELCHANGED, 3, 1), Clicked(), Notified(NM_DBLCLK, 3, 1),
      Clicked()}},
    {"OnTheNumberReportsColumnZero",
     {5, 0},
     {Notified(GRIDN_SELCHANGING, 1, 1), Notified(GRIDN_SELCHANGED, 5, 1), Clicked(), Notified(NM_DBLCLK, 5, 0),
      Clicked()}},
    {"OnTheHeaderReportsOnlyClicks", {0, 1}, {Clicked(), Clicked()}},
};

TEST_P(DoubleClicks, NotifyInOrder)
{
    const DoubleClickCase& c = GetParam();
    PresetGrid fixture;
    const QPoint at = fixture.Centre(c.pressed.row, c.pressed.col);
    Click(fixture.grid, at);
    fixture.owner.Deliver();
    // The double click goes straight to the viewport, where the cells are drawn. Its release is
    // sent separately, as the real mouse would send it.
    QTest::mouseDClick(fixture.grid->viewport(), Qt::LeftButton, {}, at);
    Release(fixture.grid, Qt::LeftButton, at);
    EXPECT_EQ(fixture.owner.Take(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, DoubleClicks, ::testing::ValuesIn(kDoubleClicks),
                         [](const auto& info) { return std::string(info.param.name); });

// On an editable grid the double click opens a line editor as a child of the viewport, and
// NM_DBLCLK is never sent.
TEST(GridClicks, ADoubleClickOnAnEditableGridOpensAnEditorInsteadOfNotifying)
{
    PresetGrid fixture;
    fixture.grid->SetEditable(true);
    DoubleClick(fixture.grid, fixture.Centre(2, 1));
    for (const Heard& h : fixture.owner.Take())
        EXPECT_NE(h.code, NM_DBLCLK);
    EXPECT_NE(fixture.grid->viewport()->findChild<QLineEdit*>(), nullptr);
}

// Right-pressing row 4 reports leaving (1,1) and then the chosen command. The grid keeps (4,1) as
// its context cell so the owner can tell which preset the command applies to.
TEST(GridPopup, TheChosenCommandReachesTheOwnerWithTheRightClickedCell)
{
    PresetGrid fixture;
    RightPressAndChoose(fixture.grid, fixture.Centre(4, 1), ID_GRID_DELETE_MACHINE_PRESET);
    EXPECT_EQ(fixture.owner.Take(),
              (std::vector<Heard>{Notified(GRIDN_SELCHANGING, 1, 1), Command(ID_GRID_DELETE_MACHINE_PRESET)}));
    EXPECT_EQ(fixture.grid->GetContextCell(), CGridCellID(4, 1));
    // Another row's press leaves no focus cell and that row selected.
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID());
    EXPECT_EQ(Selected(fixture.grid), (std::vector<CGridCellID>{{4, 1}}));
    EXPECT_EQ(fixture.grid->GetMouseMode(), GRIDMOUSE_NOTHING);
}

TEST(GridPopup, ClosingWithoutAChoiceSendsNoCommandAndTheNextReleaseStartsNothing)
{
    PresetGrid fixture;
    fixture.grid->SetEditable(true);
    fixture.owner.Take();
    // On the focus cell the press would prepare an edit; the closed menu ends that.
    RightPressAndChoose(fixture.grid, fixture.Centre(1, 1), 0);
    EXPECT_TRUE(fixture.owner.Take().empty());
    EXPECT_EQ(fixture.grid->GetMouseMode(), GRIDMOUSE_NOTHING);
    Release(fixture.grid, Qt::LeftButton, fixture.Centre(1, 1));
    // No editor opens, because closing the menu ended the prepared edit and the release finds
    // nothing to finish.
    EXPECT_EQ(fixture.grid->viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST(GridPopup, TheHeaderRowOpensNoMenu)
{
    PresetGrid fixture;
    // Row 0 is the header: a right press there sets no context cell and opens no popup.
    Press(fixture.grid, Qt::RightButton, fixture.Centre(0, 1));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(fixture.grid->GetContextCell(), CGridCellID());
}

TEST(GridPopup, ItemsAreInTheLanguageOfTheGridsConstructionAndDeleteInTheCurrentOne)
{
    const int language = g_bChinese;
    // The grid is built while g_bChinese is 1 and the menu is opened after it is set back to 0.
    // The load and save-as items keep the construction-time language, while Delete is read in the
    // current one.
    g_bChinese = 1;
    PresetGrid fixture;
    g_bChinese = 0;
    RightPressAndChoose(fixture.grid, fixture.Centre(2, 1), 0);
    QStringList texts;
    for (QAction* action : fixture.grid->GetPresetMenu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("加载 机器预置场景(&E)"),
                                  QString::fromUtf8("另存为 机器预置场景(&I)"), "Delete Machine Preset(&D)"}));
    g_bChinese = language;
}

// One wheel case. lines is the number of lines per notch of 120, and -1 means one page per notch.
// Here a line is one 20-pixel row and a page is three rows, 60 pixels.
struct WheelCase {
    const char* name;
    int lines;
    std::vector<int> deltas;
    int position;   // vertical scroll position after all posted steps ran
    bool overBar = false;   // turned over the vertical scroll bar, not the cells
};
GRID_CASE_PRINTS_NAME(WheelCase)


class Wheel : public ::testing::TestWithParam<WheelCase> {};

// Partial deltas accumulate: three turns of -40 add up to one notch and one line, 20 pixels. A
// lone -60 is half a notch, and half a notch scrolls nothing, whether counted in lines or in
// pages.
const WheelCase kWheel[] = {
    {"ThreeLinesPerNotchDown", 3, {-120}, 60},
    {"PartialDeltasAddUp", 1, {-40, -40, -40}, 20},
    {"SmallDeltaAloneScrollsLessThanALine", 1, {-60}, 0},
    {"OnePagePerNotch", -1, {-120}, 60},
    {"HalfANotchOfPagesScrollsNothing", -1, {-60}, 0},
    {"OverTheScrollBarAWholeRowAsOverTheCells", 1, {-120}, 20, true},
};

TEST_P(Wheel, ScrollsByWholeStepsOfTheAddedDeltas)
{
    const WheelCase& c = GetParam();
    PresetGrid fixture;
    fixture.grid->SetWheelLines(c.lines);
    // Either the scroll bar or the viewport receives the turn. Both must scroll by whole rows in
    // the same way.
    QWidget* over = c.overBar ? static_cast<QWidget*>(fixture.grid->verticalScrollBar()) : fixture.grid->viewport();
    ASSERT_TRUE(over->isVisible());
    for (int delta : c.deltas) {
        const QPoint at = c.overBar ? over->rect().center() : fixture.Centre(2, 1);
        // The position is given in the receiving widget's own coordinates, and its global position
        // is mapped from it.
        QWheelEvent wheel(at, over->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // As the mouse gives it: a turn nobody takes goes on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QCoreApplication::sendEvent(over, &wheel);
        // Left to the default handling, which hands the turn on to the parent.
        EXPECT_FALSE(wheel.isAccepted());
        // The scrolling runs as posted steps, so they are let run before the next turn and before
        // the final check.
        QCoreApplication::processEvents();
    }
    // The expected position is capped at the scroll maximum, in case the client shows so much that
    // the grid cannot scroll that far.
    EXPECT_EQ(fixture.grid->GetScrollPosition(SB_VERT), std::min(c.position, fixture.grid->GetVertScrollMax()));
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, Wheel, ::testing::ValuesIn(kWheel),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+A selects all 6 body cells, six rows times the one name column, and none of the headers.
// Ctrl+V and Ctrl+X then leave the read-only grid's text untouched.
TEST(GridKeys, CtrlAOnThePresetGridSelectsEveryBodyCell)
{
    PresetGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(fixture.grid).size(), 6u);
    QTest::keyClick(fixture.grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(fixture.grid, Qt::Key_X, Qt::ControlModifier);
    // Paste and cut need an editable grid.
    EXPECT_EQ(fixture.grid->GetItemText(3, 1), "Preset 3");
}

}  // namespace
