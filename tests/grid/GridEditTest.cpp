// In-place editing: how the first key opens an editor, how editors end and
// chain, the byte limit, and option columns refusing texts outside their lists.
#include "GridTestSupport.h"

#include "ChEnEdit.h"
#include "InPlaceEdit.h"
#include "InPlaceList.h"
#include "KeyWalk.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace gridtest;

namespace {

// An editable 4 x 3 grid with one fixed row and column; body cells hold "abc".
struct EditGrid {
    // Records the grid's notifications; the constructor's last Take() drops those from setup, so a
    // later Take() holds only what the test itself caused.
    GridOwner owner;
    // Made a child of owner in the constructor; the fixture never deletes it itself.
    CComboGridCtrl* grid;

    // inDialog: the owner is a dialog, with the dialog's own key handling.
    explicit EditGrid(bool inDialog = false)
    {
        // Only the dialog case marks the owner; by default it stays a plain window.
        if (inDialog)
            MarkDialogWindow(&owner);
        grid = new CComboGridCtrl(&owner);
        SetCtrlId(grid, kGridId);
        grid->SetRowCount(4);
        grid->SetColumnCount(3);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        // Row 0 and column 0 are fixed and hold "h"; a cell gets "abc" only when both row and col
        // are nonzero, e.g. (0,2) is "h" and (2,1) is "abc".
        for (int row = 0; row < 4; ++row) {
            grid->SetRowHeight(row, 24);
            for (int col = 0; col < 3; ++col)
                grid->SetItemText(row, col, row && col ? "abc" : "h");
        }
        // Column 0 keeps its default width; columns 1 and 2 get 120 so an editor has room to grow.
        grid->SetColumnWidth(1, 120);
        grid->SetColumnWidth(2, 120);
        grid->setGeometry(10, 10, 400, 200);
        // The window is shown, activated and focused before the focus cell is set, so that key
        // events sent to the grid find it as the focused widget.
        owner.show();
        QApplication::setActiveWindow(&owner);
        grid->setFocus();
        grid->SetFocusCell(1, 1);
        // Flushes the show and activation events before the setup notifications are drained.
        QCoreApplication::processEvents();
        owner.Take();
    }

    // Looks the editor up by object name under the viewport; it gives nullptr when no line editor
    // is open, or once a closed one has been deleted.
    QLineEdit* Editor() const { return grid->viewport()->findChild<QLineEdit*>("CInPlaceEdit"); }
    // Lets a posted close and a queued next editor happen.
    void Settle() { QCoreApplication::processEvents(); QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// One key press sent to the grid with no editor open, and the state the new editor must show.
struct FirstKeyCase {
    const char* name;
    Qt::Key key;
    QString typed;
    QString text;       // the editor's text once open
    QString selected;   // its selected part
    // Caret position once open.
    int cursor;
};
GRID_CASE_PRINTS_NAME(FirstKeyCase)

class FirstKeys : public ::testing::TestWithParam<FirstKeyCase> {};

// Worked example: Backspace on "abc" opens with "ab" and the caret at 2, while Space keeps "abc"
// and selects it all. The last case has no key code, so only the event's text can drive it.
const FirstKeyCase kFirstKeys[] = {
    {"DigitReplacesTheText", Qt::Key_7, "7", "7", "", 1},
    {"BackspaceTakesTheLastCharacter", Qt::Key_Backspace, "\b", "ab", "", 2},
    {"EnterKeepsTheTextWithTheCaretAtTheEnd", Qt::Key_Return, "\r", "abc", "", 3},
    {"SpaceSelectsTheText", Qt::Key_Space, " ", "abc", "abc", 3},
    // Punctuation is typed, never taken for a navigation key.
    {"ExclamationMarkIsTyped", Qt::Key_Exclam, "!", "!", "", 1},
    {"ParenthesisIsTyped", Qt::Key_ParenLeft, "(", "(", "", 1},
    {"ChineseIsTyped", Qt::Key_unknown, QString::fromUtf8("中"), QString::fromUtf8("中"), "", 1},
};

TEST_P(FirstKeys, OpenTheEditorAsTheKeyAsks)
{
    // Each case gets a fresh fixture, so every press starts on (1,1) holding "abc".
    const FirstKeyCase& c = GetParam();
    EditGrid fixture;
    // The key code and its text travel in one event, as a real keystroke does.
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.typed);
    // Sent straight to the grid, bypassing focus routing, so the grid alone decides to open the
    // editor.
    QCoreApplication::sendEvent(fixture.grid, &press);
    QLineEdit* editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), c.text);
    EXPECT_EQ(editor->selectedText(), c.selected);
    EXPECT_EQ(editor->cursorPosition(), c.cursor);
    // Only the begin notification is expected: the editor is still open, so no end has been sent.
    EXPECT_EQ(fixture.owner.Take(), (std::vector<Heard>{Notified(GRIDN_BEGINLABELEDIT, 1, 1)}));
}

// The name lambda turns each case's name field into the test's name, so a failing case reads as,
// say, FirstKeys.BackspaceTakesTheLastCharacter.
INSTANTIATE_TEST_SUITE_P(EditableGrid, FirstKeys, ::testing::ValuesIn(kFirstKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside a dialog, Esc with no editor open begins an edit that ends at once; the cell keeps its
// text and is not marked modified.
TEST(GridEdit, EscapeOutsideADialogOpensAnEditThatEndsAtOnceKeepingTheText)
{
    EditGrid fixture;
    // The event carries the Esc character as its text, as a real Esc keystroke does.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QCoreApplication::sendEvent(fixture.grid, &press);
    // Settle runs the posted close and the deferred delete, so Editor() can then report nullptr.
    fixture.Settle();
    EXPECT_EQ(fixture.Editor(), nullptr);
    EXPECT_EQ(fixture.grid->GetItemText(1, 1), "abc");
    EXPECT_FALSE(fixture.grid->GetItemState(1, 1) & GRIDIS_MODIFIED);
    EXPECT_EQ(fixture.owner.Take(),
              (std::vector<Heard>{Notified(GRIDN_BEGINLABELEDIT, 1, 1), Notified(GRIDN_ENDLABELEDIT, 1, 1)}));

    // A drop-down editor takes the Esc as a character that types nothing.
    fixture.grid->SetColumnOptions(2, {"Alpha", "Beta"});
    // Column 2 now has an option list, so the same Esc event on (1,2) opens the drop-down instead
    // of a line editor.
    fixture.grid->SetItemText(1, 2, "Beta");
    fixture.grid->SetFocusCell(1, 2);
    QCoreApplication::sendEvent(fixture.grid, &press);
    auto* list = fixture.grid->viewport()->findChild<QComboBox*>("CInPlaceList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "Beta");
    // The drop-down's own line edit keeps the stored choice, fully selected.
    EXPECT_EQ(list->lineEdit()->selectedText(), "Beta");
}

// In a dialog, keys with no editor open go to the dialog, not to the grid's edit start.
TEST(GridEdit, InADialogEnterPressesTheDefaultButtonCtrlTabMovesOnAndEscapeCancelsWithoutAnEdit)
{
    // A dialog with the dialog's own key handling, as the program's are.
    QDialog dialog;
    MarkDialogWindow(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    SetDefaultButton(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The base grid class, built here with 3 rows, 3 columns and one fixed row and column, with no
    // option lists.
    auto* grid = new CGridCtrl(3, 3, 1, 1, &dialog);
    grid->setGeometry(0, 30, 300, 120);
    grid->SetItemText(1, 1, "abc");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    grid->setFocus();
    grid->SetFocusCell(1, 1);

    // Return with no editor open presses the default button once and opens no editor; the dialog
    // stays open, since the button's click only counts.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_TRUE(dialog.isVisible());
    // Tab with Ctrl moves the dialog's focus on, not the grid's focus cell.
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    // The grid's focus cell did not move; only the dialog's focus went on to the button.
    EXPECT_EQ(grid->GetFocusCell(), CGridCellID(1, 1));
    EXPECT_TRUE(ok->hasFocus());
    grid->setFocus();
    // Esc rejects the dialog, which hides it, and opens no editor first.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(GridEdit, ScrollingEndsARunningEdit)
{
    EditGrid fixture;
    // At 80 pixels high, the header plus three 24-pixel rows (96) no longer fit, so a vertical
    // scroll becomes possible.
    fixture.grid->resize(300, 80);
    QCoreApplication::processEvents();
    // A letter replaces "abc", so the editor opens holding "q".
    QTest::keyClick(fixture.grid, Qt::Key_Q);
    ASSERT_NE(fixture.Editor(), nullptr);
    // A one-line scroll ends the edit and stores what was typed, as the check below on "q" shows.
    fixture.grid->OnVScroll(SB_LINEDOWN);
    fixture.Settle();
    EXPECT_EQ(fixture.Editor(), nullptr);
    EXPECT_EQ(fixture.grid->GetItemText(1, 1), "q");
}

TEST(GridEdit, AClickOnAScrollBarArrowStepsAWholeRowOrColumnAndEndsTheEdit)
{
    // The same check runs for both bars, each on a fresh fixture.
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(orientation);
        EditGrid fixture;
        CGridCtrl* grid = fixture.grid;
        grid->resize(300, 80);
        QCoreApplication::processEvents();
        const bool vertical = orientation == Qt::Vertical;
        QScrollBar* bar = vertical ? grid->verticalScrollBar() : grid->horizontalScrollBar();
        // Guards that the grid really overflows in this direction; otherwise there is no arrow to
        // click.
        ASSERT_TRUE(bar->isVisible());
        QTest::keyClick(grid, Qt::Key_Q);
        ASSERT_NE(fixture.Editor(), nullptr);

        // The arrow that steps forward sits at the bar's far end.
        const int thickness = vertical ? bar->width() : bar->height();
        // Aims at the centre of a square as thick as the bar, at its far end; for a vertical bar
        // 16 wide and 60 tall this is (8, 52).
        const QPoint arrow = vertical ? QPoint(thickness / 2, bar->height() - thickness / 2)
                                      : QPoint(bar->width() - thickness / 2, thickness / 2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
        fixture.Settle();
        // One whole row or column, as far as the bar reaches.
        const int step = vertical ? grid->GetRowHeight(1) : grid->GetColumnWidth(1);
        // Expected: row 1's height (24) or column 1's width (120), clipped to the bar's maximum
        // when the bar cannot go that far.
        EXPECT_EQ(grid->GetScrollPosition(vertical ? SB_VERT : SB_HORZ), std::min(step, bar->maximum()));
        // Keeps the check from passing trivially on a bar whose range is too small to show a step.
        EXPECT_GT(bar->maximum(), 1);
        EXPECT_EQ(fixture.Editor(), nullptr);
        EXPECT_EQ(grid->GetItemText(1, 1), "q");
    }
}

TEST(GridEdit, APressOnTheHeaderRowOrOutsideTheCellsLeavesTheEditRunning)
{
    EditGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_Z);
    // A QPointer turns null if the editor is deleted, so the loop can tell a closed editor from a
    // live one.
    QPointer<QLineEdit> editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    QRect header, below;
    ASSERT_TRUE(fixture.grid->GetCellRect(0, 1, &header));
    ASSERT_TRUE(fixture.grid->GetCellRect(2, 1, &below));
    // Same x as the header cell, but 2 pixels above the viewport's bottom, below the last row
    // (which ends at 96).
    const QPoint outside(header.center().x(), fixture.grid->viewport()->height() - 2);
    // Confirms the point really lies outside every cell.
    ASSERT_EQ(fixture.grid->CellFromPoint(outside).row, -1);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        for (const QPoint at : {header.center(), outside}) {
            // Both buttons, at both points: none of these presses may close or replace the editor,
            // or take its focus.
            Press(fixture.grid, button, at);
            Release(fixture.grid, button, at);
            fixture.Settle();
            ASSERT_NE(editor, nullptr) << button << " at " << at.y();
            EXPECT_EQ(fixture.Editor(), editor.data());
            EXPECT_TRUE(editor->hasFocus());
        }
    // A press on another cell ends the edit first.
    Click(fixture.grid, below.center());
    fixture.Settle();
    EXPECT_EQ(editor, nullptr);
    EXPECT_EQ(fixture.grid->GetItemText(1, 1), "z");
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(2, 1));
}

TEST(GridEdit, ThePresetGridOpensNoEditor)
{
    // PresetGrid comes from the test support; neither a typed digit nor a double-click opens an
    // editor in it.
    PresetGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_7);
    DoubleClick(fixture.grid, fixture.Centre(2, 1));
    EXPECT_EQ(fixture.grid->viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST(GridEdit, EnterStoresTheTextMarksTheCellAndTellsTheOwner)
{
    EditGrid fixture;
    // X replaces "abc", Y is appended in the editor, and Return stores "xy".
    QTest::keyClick(fixture.grid, Qt::Key_X);
    QTest::keyClick(fixture.Editor(), Qt::Key_Y);
    QTest::keyClick(fixture.Editor(), Qt::Key_Return);
    fixture.Settle();
    EXPECT_EQ(fixture.grid->GetItemText(1, 1), "xy");
    // A stored edit sets the modified flag; the focus cell stays put and no editor is left open.
    EXPECT_TRUE(fixture.grid->GetItemState(1, 1) & GRIDIS_MODIFIED);
    EXPECT_EQ(fixture.owner.Take(),
              (std::vector<Heard>{Notified(GRIDN_BEGINLABELEDIT, 1, 1), Notified(GRIDN_ENDLABELEDIT, 1, 1)}));
    EXPECT_EQ(fixture.Editor(), nullptr);
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(1, 1));
}

TEST(GridEdit, EscapeRestoresTheTextWithoutMarkingButStillTellsTheOwner)
{
    EditGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_Z);
    // Esc throws away the typed "z" and puts "abc" back; the owner still hears both begin and end.
    QTest::keyClick(fixture.Editor(), Qt::Key_Escape);
    fixture.Settle();
    EXPECT_EQ(fixture.grid->GetItemText(1, 1), "abc");
    EXPECT_FALSE(fixture.grid->GetItemState(1, 1) & GRIDIS_MODIFIED);
    EXPECT_EQ(fixture.owner.Take(),
              (std::vector<Heard>{Notified(GRIDN_BEGINLABELEDIT, 1, 1), Notified(GRIDN_ENDLABELEDIT, 1, 1)}));
}

// Keys that end one editor, and where (if anywhere) the next one must open.
struct ChainCase {
    const char* name;
    Qt::Key startKey;   // how the first editor opened: typed, or by the mouse
    Qt::Key endKey;
    Qt::KeyboardModifiers modifiers;
    // An invalid cell (-1, -1) means no next editor is expected.
    CGridCellID next;   // where the next editor opens; (-1, -1) none
};
GRID_CASE_PRINTS_NAME(ChainCase)

class Chains : public ::testing::TestWithParam<ChainCase> {};

// Shift+Tab on the first body cell opens a new editor on the same cell (1,1). An edit begun by the
// mouse lets plain arrows move its caret, while Ctrl+Right ends it and moves on. Enter ends the
// edit and opens nothing.
const ChainCase kChains[] = {
    {"TabOpensTheNextCell", Qt::Key_Z, Qt::Key_Tab, {}, {1, 2}},
    {"ShiftTabOnTheFirstCellStays", Qt::Key_Z, Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}},
    {"DownOpensTheCellBelow", Qt::Key_Z, Qt::Key_Down, {}, {2, 1}},
    {"RightOpensTheCellToTheRight", Qt::Key_Z, Qt::Key_Right, {}, {1, 2}},
    {"ArrowsMoveTheCaretOfAnEditStartedByTheMouse", Qt::Key_unknown, Qt::Key_Left, {}, {-1, -1}},
    {"CtrlRightEndsAnEditStartedByTheMouse", Qt::Key_unknown, Qt::Key_Right, Qt::ControlModifier, {1, 2}},
    {"EnterOpensNothing", Qt::Key_Z, Qt::Key_Return, {}, {-1, -1}},
};

TEST_P(Chains, OpenTheNextEditorOnceTheOldOneHasClosed)
{
    const ChainCase& c = GetParam();
    EditGrid fixture;
    // Key_unknown marks a case started by double-clicking the centre of (1,1) rather than by a
    // typed key.
    if (c.startKey == Qt::Key_unknown)
        DoubleClick(fixture.grid, [&] {
            QRect rect;
            fixture.grid->GetCellRect(1, 1, &rect);
            return rect.center();
        }());
    else
        QTest::keyClick(fixture.grid, c.startKey);
    QPointer<QLineEdit> first = fixture.Editor();
    ASSERT_NE(first, nullptr);
    QTest::keyClick(first, c.endKey, c.modifiers);
    // The old editor closes through a posted event, so the next one can be checked only after
    // Settle.
    fixture.Settle();
    if (!c.next.IsValid()) {
        // With no next cell, an editor is present exactly when the first still lives: Left keeps
        // the same editor, Enter leaves none.
        EXPECT_EQ(fixture.Editor() != nullptr, first != nullptr);
        return;
    }
    EXPECT_EQ(first, nullptr);
    QLineEdit* next = fixture.Editor();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<CInPlaceEdit*>(next)->Row(), c.next.row);
    EXPECT_EQ(static_cast<CInPlaceEdit*>(next)->Column(), c.next.col);
    // A chained editor opens with its cell's whole text selected.
    EXPECT_EQ(next->selectedText(), fixture.grid->GetItemText(c.next.row, c.next.col));
    // Exactly one line editor remains, so the old one did not linger beside the new one.
    EXPECT_EQ(fixture.grid->viewport()->findChildren<QLineEdit*>().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(EditableGrid, Chains, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    // With 0, the check below falls back to the default of 8.
    int limit;      // bytes set for the column; 0 keeps the default
    QString typed;
    QString kept;
};
GRID_CASE_PRINTS_NAME(LimitCase)

class ByteLimits : public ::testing::TestWithParam<LimitCase> {};

// Worked example: the limit 5 case takes "ab" (2 bytes) plus one two-byte character (4); a second
// such character would make 6, so it is refused and one byte stays unused.
const LimitCase kLimits[] = {
    {"EightAsciiBytesByDefault", 0, "123456789", "12345678"},
    {"ChineseCountsTwoBytes", 0, QString::fromUtf8("中文字体X"), QString::fromUtf8("中文字体")},
    {"PerColumnLimit", 4, QString::fromUtf8("中文字"), QString::fromUtf8("中文")},
    {"OddLimitLeavesNoHalfCharacter", 5, QString::fromUtf8("ab中文"), QString::fromUtf8("ab中")},
};

TEST_P(ByteLimits, RefuseWhatWouldNotFitTheField)
{
    const LimitCase& c = GetParam();
    EditGrid fixture;
    if (c.limit)
        fixture.grid->SetColumnEditLimit(1, c.limit);
    // The cell is emptied so only the typed text counts toward the limit.
    fixture.grid->SetItemText(1, 1, "");
    // The first character opens the editor through the grid; the rest are typed into the editor
    // itself.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.typed.left(1));
    QCoreApplication::sendEvent(fixture.grid, &first);
    QLineEdit* editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    Type(editor, c.typed.mid(1));
    EXPECT_EQ(editor->text(), c.kept);
    // Whatever was kept must stay within the column's limit, or within 8 when none was set.
    EXPECT_LE(CChEnEdit::ByteLength(editor->text()), c.limit ? c.limit : 8);
}

INSTANTIATE_TEST_SUITE_P(EditableGrid, ByteLimits, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

// A paste is cut to what still fits the column's bytes, never half a
// Chinese character; it is not refused whole.
TEST(GridEdit, APasteIsCutToWhatFitsTheField)
{
    // Each case opens with Return, so the paste goes after "abc" with the caret at the end.
    struct Case {
        int limit;   // 0 keeps the default
        QString paste;
        QString kept;
    };
    // Worked example: "abc" uses 3 of the default 8 bytes, so only "defgh" fits; two two-byte
    // characters bring the text to 7, and a third would make 9.
    const Case cases[] = {
        {0, "defghijk", "abcdefgh"},
        {0, QString::fromUtf8("低音炮"), QString::fromUtf8("abc低音")},
        {6, QString::fromUtf8("低音炮"), QString::fromUtf8("abc低")},
    };
    for (const Case& c : cases) {
        EditGrid fixture;
        if (c.limit)
            fixture.grid->SetColumnEditLimit(1, c.limit);
        // Return opens the editor keeping "abc" with the caret at its end.
        QTest::keyClick(fixture.grid, Qt::Key_Return);
        QLineEdit* editor = fixture.Editor();
        ASSERT_NE(editor, nullptr);
        QApplication::clipboard()->setText(c.paste);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), c.kept) << c.paste.toStdString();
    }
}

TEST(GridEdit, ALongerTextIsShownWholeAndCanBeShortened)
{
    EditGrid fixture;
    // Twelve characters, beyond the default limit of 8.
    fixture.grid->SetItemText(1, 1, "0123456789AB");
    QTest::keyClick(fixture.grid, Qt::Key_Return);
    QLineEdit* editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    // An over-long text is not cut when the editor opens.
    EXPECT_EQ(editor->text(), "0123456789AB");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_X);
    // Backspace brings it to 11 characters, still over 8, so the typed X is refused.
    EXPECT_EQ(editor->text(), "0123456789A");
}

TEST(GridEdit, TypingWidensTheBoxToTheGridsEdgeButNoFurther)
{
    EditGrid fixture;
    // A limit of 200 keeps the 61 typed characters from being cut before the box reaches the edge.
    fixture.grid->SetColumnEditLimit(1, 200);
    QTest::keyClick(fixture.grid, Qt::Key_W);
    QLineEdit* editor = fixture.Editor();
    const int startWidth = editor->width();
    QTest::keyClicks(editor, QString(60, 'W'));
    EXPECT_GT(editor->width(), startWidth);
    // Up to the last column of the client area, not past it.
    EXPECT_EQ(editor->geometry().right(), fixture.grid->viewport()->width() - 1);
}

TEST(GridEdit, TheBoxCoversTheCellInsideItsLinesAndTheFirstCharacterWidensItToo)
{
    EditGrid fixture;
    QRect cell;
    ASSERT_TRUE(fixture.grid->GetCellRect(1, 1, &cell));
    QTest::keyClick(fixture.grid, Qt::Key_Return);
    ASSERT_NE(fixture.Editor(), nullptr);
    // The box is the cell's rectangle less one pixel on the right and bottom, leaving the cell's
    // lines visible.
    EXPECT_EQ(fixture.Editor()->geometry(), QRect(cell.topLeft(), cell.size() - QSize(1, 1)));
    QTest::keyClick(fixture.Editor(), Qt::Key_Escape);
    fixture.Settle();

    // A column narrower than one typed character and two spaces.
    fixture.grid->SetColumnWidth(1, 6);
    QTest::keyClick(fixture.grid, Qt::Key_W);
    QLineEdit* editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    // The box then widens to the typed text plus two spaces, measured in the editor's own font.
    EXPECT_EQ(editor->width(), QFontMetrics(editor->font()).horizontalAdvance(editor->text() + "  "));
}

TEST(GridEdit, TheEditorsTakeTheGridsFontWhenTheOwnerSetsNone)
{
    EditGrid fixture;
    // The owner set no font, so the cell reports the system font; both editors must use it.
    ASSERT_EQ(fixture.grid->GetItemFont(1, 1), SystemFont());
    QTest::keyClick(fixture.grid, Qt::Key_Return);
    ASSERT_NE(fixture.Editor(), nullptr);
    EXPECT_EQ(fixture.Editor()->font(), fixture.grid->GetItemFont(1, 1));
    QTest::keyClick(fixture.Editor(), Qt::Key_Escape);
    fixture.Settle();

    fixture.grid->SetColumnOptions(2, {"Alpha", "Beta"});
    fixture.grid->SetFocusCell(1, 2);
    QTest::keyClick(fixture.grid, Qt::Key_Return);
    auto* list = fixture.grid->viewport()->findChild<QComboBox*>("CInPlaceList");
    ASSERT_NE(list, nullptr);
    // The drop-down takes the same font as the line editor does.
    EXPECT_EQ(list->font(), fixture.grid->GetItemFont(1, 2));
}

TEST(GridEdit, CtrlEnterIsNoEnterInTheBox)
{
    EditGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_X);
    QPointer<QLineEdit> editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    // Ctrl+Return neither stores nor closes: the editor keeps its focus and "x", and the cell
    // keeps "abc".
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    fixture.Settle();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), "x");
    EXPECT_EQ(fixture.grid->GetItemText(1, 1), "abc");
}

TEST(GridEdit, KeysWithAltNeitherMoveTheFocusCellNorStartAnEdit)
{
    // In a plain window, and in a dialog with the dialog's own key handling.
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog);
        EditGrid fixture(inDialog);
        // Letter, arrow, Delete and Backspace with Alt held must leave the grid untouched.
        for (const Qt::Key key : {Qt::Key_L, Qt::Key_Down, Qt::Key_Right, Qt::Key_Delete, Qt::Key_Backspace}) {
            QTest::keyClick(fixture.grid, key, Qt::AltModifier);
            fixture.Settle();
            EXPECT_EQ(fixture.Editor(), nullptr) << key;
            EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(1, 1)) << key;
            EXPECT_EQ(fixture.grid->GetItemText(1, 1), "abc") << key;
        }
        // Not even a begin notification was sent for any of the keys.
        EXPECT_TRUE(fixture.owner.Take().empty());
    }
}

TEST(GridEdit, AGridNotWantingTabStillMovesOnItAndTheTypedTabOpensTheNextCellSelected)
{
    EditGrid fixture;
    // Even with Tab not wanted, a Tab sent to the grid moves the focus cell to (1,2) and opens an
    // editor there.
    fixture.grid->SetWantTab(false);
    QTest::keyClick(fixture.grid, Qt::Key_Tab);
    EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(1, 2));
    QLineEdit* editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(static_cast<CInPlaceEdit*>(editor)->Column(), 2);
    EXPECT_EQ(editor->text(), "abc");
    // The editor opened by Tab selects the whole text, as a chained editor does.
    EXPECT_EQ(editor->selectedText(), "abc");
}

TEST(GridEdit, AltWithALetterTypesNothingAndTheBoxHasNoMenu)
{
    EditGrid fixture;
    QTest::keyClick(fixture.grid, Qt::Key_Return);
    QLineEdit* editor = fixture.Editor();
    ASSERT_NE(editor, nullptr);
    // Alt+F types nothing into the open editor.
    QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(editor->text(), "abc");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
    // A context-menu request on the box opens no popup.
    QCoreApplication::sendEvent(editor, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(GridEdit, ReadOnlyAndAlignedCells)
{
    EditGrid fixture;
    // A read-only cell opens no editor for a typed key.
    fixture.grid->SetItemState(1, 1, GRIDIS_READONLY);
    QTest::keyClick(fixture.grid, Qt::Key_Z);
    EXPECT_EQ(fixture.Editor(), nullptr);
    // A right-aligned cell gives its editor right alignment.
    fixture.grid->SetItemFormat(2, 1, DT_RIGHT);
    fixture.grid->SetFocusCell(2, 1);
    QTest::keyClick(fixture.grid, Qt::Key_Z);
    ASSERT_NE(fixture.Editor(), nullptr);
    EXPECT_TRUE(fixture.Editor()->alignment() & Qt::AlignRight);
}

// Whether a text is taken by an option column on the given row.
struct OptionCase {
    const char* name;
    int row;
    QString text;
    bool stored;
};
GRID_CASE_PRINTS_NAME(OptionCase)

class OptionColumns : public ::testing::TestWithParam<OptionCase> {};

// "a" differs from the listed "A" only in case, and is refused. Row 0 is fixed, so any text is
// taken there.
const OptionCase kOptions[] = {
    {"ListedTextIsStored", 2, "A", true},
    {"OtherCaseIsRefused", 2, "a", false},
    {"UnlistedTextIsRefused", 2, "C", false},
    {"FixedRowTakesAnyText", 0, "Heading", true},
};

TEST_P(OptionColumns, TakeOnlyListedTextsInBodyRows)
{
    const OptionCase& c = GetParam();
    EditGrid fixture;
    ASSERT_TRUE(fixture.grid->SetColumnOptions(2, {"A", "B"}));
    // Saved so the cell can be put back before the second path is tried.
    const QString before = fixture.grid->GetItemText(c.row, 2);
    // First path: the combo grid's own SetItemText.
    EXPECT_EQ(fixture.grid->SetItemText(c.row, 2, c.text), c.stored);
    GRIDITEM item;
    item.row = c.row;
    item.col = 2;
    item.mask = GRIDIF_TEXT | GRIDIF_PARAM;
    item.szText = c.text;
    item.lParam = 77;
    // Restores the text, since a stored case changed it, so SetItem starts from the same cell.
    fixture.grid->SetItemText(c.row, 2, before);
    // Through the base class too: the check cannot be bypassed.
    EXPECT_EQ(static_cast<CGridCtrl*>(fixture.grid)->SetItem(&item), c.stored);
    EXPECT_EQ(fixture.grid->GetItemText(c.row, 2), c.stored ? c.text : before);
    // 0 is the data a cell holds before anything sets it.
    EXPECT_EQ(fixture.grid->GetItemData(c.row, 2), c.stored ? 77 : 0);
}

INSTANTIATE_TEST_SUITE_P(ComboGrid, OptionColumns, ::testing::ValuesIn(kOptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridOptions, AFixedColumnTakesNoListAndASecondListIsNeverFound)
{
    EditGrid fixture;
    // Column 0 is fixed and takes no option list.
    EXPECT_FALSE(fixture.grid->SetColumnOptions(0, {"A"}));
    EXPECT_TRUE(fixture.grid->SetColumnOptions(2, {"A", "B"}));
    // The second list is accepted for the same column, but lookups still find the first list
    // {"A","B"}.
    EXPECT_TRUE(fixture.grid->SetColumnOptions(2, {"C"}));
    EXPECT_EQ(fixture.grid->FindOptionColumn(2), 0);
    // "C" is only in the second list, so it is refused.
    EXPECT_FALSE(fixture.grid->SetItemText(2, 2, "C"));
    // Index 1 of the first list is "B"; index 2 is past its two entries and is refused.
    EXPECT_TRUE(fixture.grid->SetItemTextByOption(2, 2, 1));
    EXPECT_EQ(fixture.grid->GetItemText(2, 2), "B");
    EXPECT_FALSE(fixture.grid->SetItemTextByOption(2, 2, 2));
}

TEST(GridOptions, AnOptionColumnEditsWithADropDownAndARefusedTextMarksNothing)
{
    EditGrid fixture;
    fixture.grid->SetColumnOptions(2, {"Alpha", "Beta"});
    fixture.grid->SetItemText(1, 2, "Beta");
    fixture.grid->SetFocusCell(1, 2);
    // Return on an option column opens a drop-down showing the stored choice, with both options
    // listed.
    QTest::keyClick(fixture.grid, Qt::Key_Return);
    auto* list = fixture.grid->viewport()->findChild<QComboBox*>("CInPlaceList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "Beta");
    EXPECT_EQ(list->count(), 2);
    // Typing a text outside the list; Return then leaves "Beta" stored and the cell unmarked.
    list->setEditText("Gamma");
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    fixture.Settle();
    EXPECT_EQ(fixture.grid->GetItemText(1, 2), "Beta");
    EXPECT_FALSE(fixture.grid->GetItemState(1, 2) & GRIDIS_MODIFIED);

    QTest::keyClick(fixture.grid, Qt::Key_Return);
    list = fixture.grid->viewport()->findChild<QComboBox*>("CInPlaceList");
    ASSERT_NE(list, nullptr);
    // Choosing a listed entry and pressing Return stores it and marks the cell.
    list->setCurrentIndex(0);
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    fixture.Settle();
    EXPECT_EQ(fixture.grid->GetItemText(1, 2), "Alpha");
    EXPECT_TRUE(fixture.grid->GetItemState(1, 2) & GRIDIS_MODIFIED);
}

TEST(GridOptions, TabInTheDropDownStoresTheChoiceAndOpensTheNextCell)
{
    // In a plain window, and in a dialog with the dialog's own key handling.
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog);
        EditGrid fixture(inDialog);
        fixture.grid->SetColumnOptions(2, {"Alpha", "Beta", "Gamma"});
        fixture.grid->SetItemText(1, 2, "Beta");
        fixture.grid->SetFocusCell(1, 2);
        // A typed letter opens the drop-down here too; the key then goes to whatever widget inside
        // it holds the focus.
        QTest::keyClick(fixture.grid, Qt::Key_B);
        auto* list = fixture.grid->viewport()->findChild<QComboBox*>("CInPlaceList");
        ASSERT_NE(list, nullptr);
        // Down steps from "Beta" to the next entry, "Gamma".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(list->currentText(), "Gamma");
        // Tab stores the choice, and because column 2 is the last, it goes on to (2,1), which has
        // no list and opens a line editor with the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        fixture.Settle();
        EXPECT_EQ(fixture.grid->GetItemText(1, 2), "Gamma");
        // Tab on the last column goes on to the next row's first body cell.
        EXPECT_EQ(fixture.grid->GetFocusCell(), CGridCellID(2, 1));
        ASSERT_NE(fixture.Editor(), nullptr);
        EXPECT_EQ(static_cast<CInPlaceEdit*>(fixture.Editor())->Row(), 2);
        EXPECT_TRUE(fixture.Editor()->hasFocus());
    }
}

TEST(GridOptions, TheDropDownEndsWhenTheEndKeyIsLetGo)
{
    struct Case {
        Qt::Key key;
        QString stored;
    };
    // Return and Tab store the chosen "Alpha"; Escape puts back "Beta".
    const Case cases[] = {{Qt::Key_Return, "Alpha"}, {Qt::Key_Escape, "Beta"}, {Qt::Key_Tab, "Alpha"}};
    for (const Case& c : cases) {
        EditGrid fixture;
        fixture.grid->SetColumnOptions(2, {"Alpha", "Beta"});
        fixture.grid->SetItemText(1, 2, "Beta");
        fixture.grid->SetFocusCell(1, 2);
        QTest::keyClick(fixture.grid, Qt::Key_Return);
        QPointer<QComboBox> list = fixture.grid->viewport()->findChild<QComboBox*>("CInPlaceList");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(0);
        // On the press alone the drop-down stays open with the focus and nothing is stored.
        QTest::keyPress(QApplication::focusWidget(), c.key);
        fixture.Settle();
        ASSERT_NE(list, nullptr) << c.key;
        EXPECT_TRUE(list->hasFocus()) << c.key;
        EXPECT_EQ(fixture.grid->GetItemText(1, 2), "Beta") << c.key;
        // Only the release ends the drop-down and stores or restores the text.
        QTest::keyRelease(QApplication::focusWidget(), c.key);
        fixture.Settle();
        EXPECT_EQ(list, nullptr) << c.key;
        EXPECT_EQ(fixture.grid->GetItemText(1, 2), c.stored) << c.key;
    }
}

TEST(GridOptions, InADialogEnterOnADropDownListPressesTheDefaultButtonAndEndsTheEditWhenLetGo)
{
    QDialog dialog;
    MarkDialogWindow(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    SetDefaultButton(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    auto* grid = new CComboGridCtrl(&dialog);
    grid->SetRowCount(3);
    grid->SetColumnCount(2);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    grid->SetColumnWidth(1, 120);
    grid->setGeometry(0, 30, 300, 120);
    grid->SetColumnOptions(1, {"Alpha", "Beta"});
    // With a non-editable drop-down list, the Return press goes to the dialog's default button.
    grid->SetListStyle(CBS_DROPDOWNLIST);
    grid->SetItemText(1, 1, "Beta");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    grid->setFocus();
    grid->SetFocusCell(1, 1);
    // Starts the edit as a left mouse button would, so the drop-down opens with the focus.
    grid->BeginCellEdit(1, 1, GRID_KEY_VIRTUAL | VK_LBUTTON);
    QPointer<QComboBox> list = grid->viewport()->findChild<QComboBox*>("CInPlaceList");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->hasFocus());
    list->setCurrentIndex(0);

    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
    // The press clicks the default button once and leaves the edit running.
    EXPECT_EQ(clicks, 1);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    // The same flushing as Settle, done by hand here since there is no fixture.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list, nullptr);
    // The release then ends the edit and stores the entry chosen before the press.
    EXPECT_EQ(grid->GetItemText(1, 1), "Alpha");
}

}  // namespace
