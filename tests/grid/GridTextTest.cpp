// Text leaving and entering the grid: clipboard, drops, comma-separated
// files and printing.
#include "GridTestSupport.h"

#include "FifoPeer.h"

#include "Prompt.h"
#include "PromptRecorder.h"
#include "TitleTip.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace gridtest;

namespace {

// An editable grid of the given texts, row 0 and column 0 fixed.
struct TextGrid {
    // Declared before the grid, so the owner already exists when the constructor creates the grid
    // on it; its Take drains the notifications and commands the grid sends or posts.
    GridOwner owner;
    CGridCtrl* grid;

    // Each inner list is one row of texts. A row shorter than the first gives empty cells because
    // QStringList::value returns an empty string past its end. Example: TextGrid({{"old"}}) is one
    // row and one column, and with the default fixed counts of 1 and 1 that single cell is fixed.
    explicit TextGrid(const std::vector<QStringList>& rows, int fixedRows = 1, int fixedCols = 1)
    {
        grid = new CGridCtrl(0, 0, 0, 0, &owner);
        SetCtrlId(grid, kGridId);
        grid->SetRowCount(static_cast<int>(rows.size()));
        // The first row alone sets the column count, so an empty list gives 0 columns and texts
        // beyond the first row's length are dropped.
        grid->SetColumnCount(rows.empty() ? 0 : rows.front().size());
        grid->SetFixedRowCount(fixedRows);
        grid->SetFixedColumnCount(fixedCols);
        // The loops follow the grid's own counts rather than the vector's sizes, so only cells the
        // grid really has are filled.
        for (int row = 0; row < grid->GetRowCount(); ++row)
            for (int col = 0; col < grid->GetColumnCount(); ++col)
                grid->SetItemText(row, col, rows[row].value(col));
        // A fixed 400 by 240 client gives the cell rectangles that the drop and title-tip tests
        // aim at.
        grid->setGeometry(0, 0, 400, 240);
        owner.show();
    }

    // Reads every cell back row by row in the grid's current shape. A load that changes the row or
    // column count therefore shows up when it is compared with a literal.
    std::vector<QStringList> Texts() const
    {
        std::vector<QStringList> texts(grid->GetRowCount());
        for (int row = 0; row < grid->GetRowCount(); ++row)
            for (int col = 0; col < grid->GetColumnCount(); ++col)
                texts[row] << grid->GetItemText(row, col);
        return texts;
    }
};

// Texts that each need care when copied or saved: a comma, double quotes, an empty cell, non-ASCII
// text, a line break, and leading and trailing spaces.
const std::vector<QStringList> kAwkward = {
    {"No.", "Name", "Note"},
    {"1", "Front, left", "say \"hi\""},
    {"2", "", QString::fromUtf8("前置 左")},
    {"3", "two\nlines", " spaced "},
};

// Copy joins cells with tabs and rows with newlines and adds no final newline. The empty cell (2,
// 1) inside the selection is copied as a single space. The embedded newline and the quotes are
// copied as they stand.
TEST(GridClipboard, CopyGivesTheSelectedCellsRowByRowWithASpaceForAnEmptyOne)
{
    TextGrid source(kAwkward);
    // The arguments read as first row, first column, last row, last column: here rows 1 to 3 of
    // columns 1 and 2, which is six cells.
    source.grid->SetSelectedRange(1, 1, 3, 2);
    source.grid->OnCmdCopy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("Front, left\tsay \"hi\"\n \t前置 左\ntwo\nlines\t spaced "));

    // Cells inside the range but outside the selection give nothing.
    source.grid->SetSelectedRange(-1, -1, -1, -1);
    // Only (1, 1) and (2, 2) are selected, but the copy still spans the 2 by 2 block they bound.
    // Unselected (1, 2) and (2, 1) add nothing between their separators, which differs from the
    // space an empty selected cell gives.
    source.grid->SetItemState(1, 1, GRIDIS_SELECTED);
    source.grid->SetItemState(2, 2, GRIDIS_SELECTED);
    source.grid->OnCmdCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Front, left\t\n\t前置 左"));
}

// One row of the paste table: every case starts from kBlank, is pasted at (1, 1), and is compared
// whole with after.
struct PasteCase {
    const char* name;
    QString text;
    std::vector<QStringList> after;   // the grid's texts afterwards
};
// Lets gtest name a failing case by its name field instead of dumping its bytes.
GRID_CASE_PRINTS_NAME(PasteCase)

const std::vector<QStringList> kBlank = {{"", "", ""}, {"", "x", "x"}, {"", "x", "x"}, {"", "x", "x"}};

// Traced from (1, 1) on kBlank: "1,2\n3" writes (1,1)=1, (1,2)=2, (2,1)=3, and every other body
// cell keeps "x". In ",a\t\t,b," the leading run and the trailing comma write nothing, so a lands
// in column 1 and b in column 2. "\r\n" ends a line like "\n", and a zero character ends the whole
// text.
const PasteCase kPastes[] = {
    {"CommasAndNewlinesSplitFields", "1,2\n3", {{"", "", ""}, {"", "1", "2"}, {"", "3", "x"}, {"", "x", "x"}}},
    {"AnEmptyLineEmptiesTheFirstCellOfItsRow", "a\n\nb", {{"", "", ""}, {"", "a", "x"}, {"", "", "x"}, {"", "b", "x"}}},
    {"AnEmptyLastLineWritesNothing", "a\n", {{"", "", ""}, {"", "a", "x"}, {"", "x", "x"}, {"", "x", "x"}}},
    {"ARunOfSeparatorsLeavesNoColumnOut", ",a\t\t,b,", {{"", "", ""}, {"", "a", "b"}, {"", "x", "x"}, {"", "x", "x"}}},
    {"FieldsAreTrimmed", " a \r\n\tb ,c", {{"", "", ""}, {"", "a", "x"}, {"", "b", "c"}, {"", "x", "x"}}},
    {"TheTextEndsAtAZero", QString("a") + QChar(0) + QString("b\nc"),
     {{"", "", ""}, {"", "a", "x"}, {"", "x", "x"}, {"", "x", "x"}}},
};

// TEST_P needs a fixture type to hang the parameter on.
class Pastes : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Pastes, WriteTheFieldsAsTheSeparatorsCutThem)
{
    TextGrid grid(kBlank);
    // The block is selected first so the test can see which cells the paste unselects.
    grid.grid->SetSelectedRange(1, 1, 3, 2);
    // Discards what the setup sent, so the later comparison holds only what the paste caused.
    grid.owner.Take();
    QMimeData data;
    data.setText(GetParam().text);
    // PasteTextAt takes the start cell and the data, and returns whether the paste was carried
    // out.
    ASSERT_TRUE(grid.grid->PasteTextAt({1, 1}, &data));
    EXPECT_EQ(grid.Texts(), GetParam().after);

    // Every written cell is told about, marked and unselected; the others are left alone.
    std::vector<Heard> expected;
    // GRIDIS_MODIFIED tells written cells from untouched ones. A written cell must have lost its
    // selection, and an untouched one must keep it.
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 2; ++col) {
            const bool written = grid.grid->GetItemState(row, col) & GRIDIS_MODIFIED;
            EXPECT_EQ(bool(grid.grid->GetItemState(row, col) & GRIDIS_SELECTED), !written) << row << col;
            if (written) {
                // Each written cell should bring a begin-edit and then an end-edit notification.
                // The expected list is built row by row, and each case's written cells also come
                // in that order.
                expected.push_back(Notified(GRIDN_BEGINLABELEDIT, row, col));
                expected.push_back(Notified(GRIDN_ENDLABELEDIT, row, col));
            }
        }
    // Take delivers posted messages before swapping the log out, so both sent and posted
    // notifications are counted.
    EXPECT_EQ(grid.owner.Take(), expected);
}

// gtest builds test names from this lambda, so each case name must be letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(EditableGrid, Pastes, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

// A 3 by 3 paste on a grid whose body is 2 by 2 at (1, 1): the 3, the 6 and the whole line "7"
// would land in column 3 or row 3, which do not exist, so they are dropped without failing the
// paste.
TEST(GridClipboard, APasteWiderThanTheGridWritesOnlyCellsThatExist)
{
    TextGrid grid({{"", "", ""}, {"", "a", "b"}, {"", "c", "d"}});
    QMimeData data;
    data.setText("1\t2\t3\n4\t5\t6\n7");
    EXPECT_TRUE(grid.grid->PasteTextAt({1, 1}, &data));
    EXPECT_EQ(grid.Texts(), (std::vector<QStringList>{{"", "", ""}, {"", "1", "2"}, {"", "4", "5"}}));
}

// Column 2 accepts only "On" or "Off". "On" replaces "Off" at (1, 2) and marks the cell, and plain
// column 1 takes "b" at (2, 1). "Maybe" is refused at (2, 2), so that cell keeps "Off" and is not
// marked modified.
TEST(GridClipboard, AnOptionColumnTakesOnlyItsOptionsFromAPasteAndARefusedCellStaysUnmarked)
{
    GridOwner owner;
    auto* grid = new CComboGridCtrl(&owner);
    grid->SetRowCount(3);
    grid->SetColumnCount(3);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    ASSERT_TRUE(grid->SetColumnOptions(2, {"On", "Off"}));
    grid->SetItemText(1, 2, "Off");
    grid->SetItemText(2, 2, "Off");
    QMimeData data;
    data.setText("a\tOn\nb\tMaybe");
    ASSERT_TRUE(grid->PasteTextAt({1, 1}, &data));
    EXPECT_EQ(grid->GetItemText(1, 2), "On");
    EXPECT_TRUE(grid->IsModified(1, 2));
    EXPECT_EQ(grid->GetItemText(2, 1), "b");
    EXPECT_TRUE(grid->IsModified(2, 1));
    EXPECT_EQ(grid->GetItemText(2, 2), "Off");
    EXPECT_FALSE(grid->IsModified(2, 2));
}

// Three steps: a read-only start cell refuses the whole paste; once the start is writable, a
// read-only cell further along is still written; and a grid made non-editable refuses again.
TEST(GridClipboard, PasteRefusesAReadOnlyStartOrGridButWritesReadOnlyCellsFurtherOn)
{
    TextGrid grid({{"", "", ""}, {"", "a", "b"}});
    QMimeData data;
    data.setText("1\t2");
    grid.grid->SetItemState(1, 1, GRIDIS_READONLY);
    EXPECT_FALSE(grid.grid->PasteTextAt({1, 1}, &data));
    grid.grid->SetItemState(1, 1, 0);
    grid.grid->SetItemState(1, 2, GRIDIS_READONLY);
    EXPECT_TRUE(grid.grid->PasteTextAt({1, 1}, &data));
    EXPECT_EQ(grid.grid->GetItemText(1, 2), "2");
    grid.grid->SetEditable(false);
    EXPECT_FALSE(grid.grid->PasteTextAt({1, 1}, &data));
}

// Both selected cells reach the clipboard, but only the editable (1, 1) is emptied and unselected.
// Read-only (1, 2) keeps its text and its selection.
TEST(GridClipboard, CutEmptiesTheSelectedEditableCellsAndLeavesThemUnselected)
{
    TextGrid grid({{"", "", ""}, {"", "a", "b"}});
    grid.grid->SetItemState(1, 2, GRIDIS_READONLY);
    grid.grid->SetSelectedRange(1, 1, 1, 2);
    grid.grid->OnCmdCut();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tb");
    EXPECT_EQ(grid.grid->GetItemText(1, 1), "");
    EXPECT_EQ(grid.grid->GetItemText(1, 2), "b");
    EXPECT_EQ(Selected(grid.grid), (std::vector<CGridCellID>{{1, 2}}));
}

// With nothing selected, copy leaves the earlier clipboard text in place and its update handler
// reports the command as disabled.
TEST(GridClipboard, CopyOfNothingLeavesTheClipboardAlone)
{
    TextGrid grid({{"", ""}, {"", "a"}});
    QApplication::clipboard()->setText("kept");
    grid.grid->OnCmdCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(grid.grid->OnUpdateCmdCopy());
}

// Each case runs its command as a WM_COMMAND and then checks the clipboard, the texts and the
// selected count. Pasting "kept" at focus cell (1, 1) writes it and unselects that cell, which
// leaves 1 selected. Select all selects the 2 by 2 body, which gives 4.
TEST(GridClipboard, EditCommandsSentToTheGridActWhenTheirUpdateEnablesThem)
{
    struct Case {
        const char* name;
        int command;
        bool editable;
        bool focusCell;
        QString clipboard;   // afterwards
        std::vector<QStringList> texts;
        size_t selected;
    };
    const std::vector<QStringList> start = {{"", "", ""}, {"", "a", "b"}, {"", "c", "d"}};
    const Case cases[] = {
        {"copy", ID_EDIT_COPY, false, true, "a	b", start, 2},
        {"cut", ID_EDIT_CUT, true, true, "a	b", {{"", "", ""}, {"", "", ""}, {"", "c", "d"}}, 0},
        {"cut of a read-only grid is not carried out", ID_EDIT_CUT, false, true, "kept", start, 2},
        {"paste at the focus cell", ID_EDIT_PASTE, true, true, "kept",
         {{"", "", ""}, {"", "kept", "b"}, {"", "c", "d"}}, 1},
        {"paste without a focus cell is not carried out", ID_EDIT_PASTE, true, false, "kept", start, 2},
        {"select all", ID_EDIT_SELECT_ALL, false, true, "kept", start, 4},
    };
    // A new grid for each case, so no case sees what the one before it changed.
    for (const Case& c : cases) {
        TextGrid grid(start);
        grid.grid->SetEditable(c.editable);
        if (c.focusCell)
            grid.grid->SetFocusCell(1, 1);
        grid.grid->SetSelectedRange(1, 1, 1, 2);
        // Reset before each command, so "kept" afterwards means the command did not write to the
        // clipboard.
        QApplication::clipboard()->setText("kept");
        // The command id travels as the wParam, as a menu or accelerator would send it.
        SendWindowMessage(grid.grid, WM_COMMAND, c.command, 0);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard) << c.name;
        EXPECT_EQ(grid.Texts(), c.texts) << c.name;
        EXPECT_EQ(Selected(grid.grid).size(), c.selected) << c.name;
    }
}

// A drop as the window system delivers it to the grid's client area.
bool Drop(CGridCtrl* grid, QPoint at, const QString& text)
{
    // The mime data lives on the stack and outlives all three events, which only point at it.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    // A refused drag-move ends the drop here, so a target that refuses never receives a drop
    // event.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &drop);
    return drop.isAccepted();
}

// Three steps: drag and drop is off at first, so the drop is refused and (1, 2) keeps "b". Once it
// is on, the text replaces the cell and no drop highlight is left behind. The fixed header cell
// refuses a drop either way.
TEST(GridDrop, DroppedTextLandsInTheCellUnderTheMouseWhenDragAndDropIsOn)
{
    TextGrid grid({{"", "", ""}, {"", "a", "b"}});
    QRect cell;
    grid.grid->GetCellRect(1, 2, &cell);
    EXPECT_FALSE(Drop(grid.grid, cell.center(), "dropped"));
    EXPECT_EQ(grid.grid->GetItemText(1, 2), "b");

    grid.grid->EnableDragAndDrop(true);
    EXPECT_TRUE(Drop(grid.grid, cell.center(), "dropped"));
    EXPECT_EQ(grid.grid->GetItemText(1, 2), "dropped");
    EXPECT_FALSE(grid.grid->GetItemState(1, 2) & GRIDIS_DROPHILITED);

    QRect header;
    grid.grid->GetCellRect(0, 2, &header);
    EXPECT_FALSE(Drop(grid.grid, header.center(), "no"));
}

// Leaving while drag and drop is off keeps the highlight set by DropEnter. Only a leave after it
// is turned back on clears it.
TEST(GridDrop, WithDragAndDropTurnedOffTheLeavingDragLeavesTheMarkAlone)
{
    TextGrid grid({{"", "", ""}, {"", "a", "b"}});
    QRect cell;
    grid.grid->GetCellRect(1, 2, &cell);
    QMimeData data;
    data.setText("x");
    grid.grid->EnableDragAndDrop(true);
    // DropEnter over a body cell must report some effect and highlight the cell under the point.
    ASSERT_NE(grid.grid->DropEnter(&data, Qt::NoModifier, cell.center()), CGridCtrl::DROPEFFECT_NONE);
    ASSERT_TRUE(grid.grid->GetItemState(1, 2) & GRIDIS_DROPHILITED);
    grid.grid->EnableDragAndDrop(false);
    grid.grid->DropLeave();
    EXPECT_TRUE(grid.grid->GetItemState(1, 2) & GRIDIS_DROPHILITED);
    grid.grid->EnableDragAndDrop(true);
    grid.grid->DropLeave();
    EXPECT_FALSE(grid.grid->GetItemState(1, 2) & GRIDIS_DROPHILITED);
}

// The owner is made active and the grid focused first; the next test shows that the tip's mouse
// handling depends on whether any widget has focus.
TEST(GridTitleTip, ShowsOnlyATextWiderThanItsCellAndHidesOnAKey)
{
    TextGrid grid({{"", ""}, {"", "short"}});
    QApplication::setActiveWindow(&grid.owner);
    grid.grid->setFocus();
    QRect cell;
    grid.grid->GetCellRect(1, 1, &cell);
    CTitleTip* tip = grid.grid->GetTitleTip();
    tip->ShowTip(cell, "short");
    EXPECT_FALSE(tip->isVisible());
    // Eighty W characters are far wider than the cell, so here the tip must show and be wider than
    // the cell.
    tip->ShowTip(cell, QString(80, 'W'));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_GT(tip->width(), cell.width());
    QTest::keyClick(tip, Qt::Key_Down);
    EXPECT_FALSE(tip->isVisible());
}

TEST(GridTitleTip, TheTextStandsAtTheTopLeftInsideAThinFrameAndWithNoFocusAnyInputHidesTheTip)
{
    TextGrid grid({{"", ""}, {"", "short"}});
    // A 60-pixel row makes the text's place measurable: ink starting within one font height of the
    // top is near the top, not centred in the tall cell.
    grid.grid->SetRowHeight(1, 60);
    QApplication::setActiveWindow(&grid.owner);
    grid.grid->setFocus();
    QRect cell;
    grid.grid->GetCellRect(1, 1, &cell);
    CTitleTip* tip = grid.grid->GetTitleTip();
    tip->ShowTip(cell, QString(80, 'W'));
    ASSERT_TRUE(tip->isVisible());
    // A one-pixel frame goes round it; inside, the text's first row of ink
    // lies within the font's height from the top.
    const QImage picture = tip->grab().toImage();
    // The frame colour is taken from the top-left corner, and the background from the pixel just
    // inside the bottom-right corner, where the text is not expected to reach.
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    const QRgb frame = picture.pixel(0, 0);
    const QRgb back = picture.pixel(right - 1, bottom - 1);
    EXPECT_NE(frame, back);
    for (int x = 0; x <= right; ++x) {
        EXPECT_EQ(picture.pixel(x, 0), frame) << x;
        EXPECT_EQ(picture.pixel(x, bottom), frame) << x;
    }
    for (int y = 0; y <= bottom; ++y) {
        EXPECT_EQ(picture.pixel(0, y), frame) << y;
        EXPECT_EQ(picture.pixel(right, y), frame) << y;
    }
    // The search starts inside the frame at row 1, so y - 1 gives the ink's distance from the
    // inner edge.
    int firstInk = -1;
    for (int y = 1; y < bottom && firstInk < 0; ++y)
        for (int x = 1; x < right; ++x)
            if (picture.pixel(x, y) != back) {
                firstInk = y - 1;
                break;
            }
    EXPECT_GE(firstInk, 0);
    EXPECT_LT(firstInk, QFontMetrics(grid.grid->font()).height());

    // A move inside the hover area keeps it while a window has the focus...
    const QPoint inside(4, 4);
    // The move carries a global position taken from the same point, as the window system would
    // send it.
    QMouseEvent move(QEvent::MouseMove, inside, tip->mapToGlobal(inside), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(tip, &move);
    EXPECT_TRUE(tip->isVisible());
    // ...and hides it once none has.
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QCoreApplication::sendEvent(tip, &move);
    EXPECT_FALSE(tip->isVisible());
}

// A font without an italic face is slanted when drawn: its text reaches past
// its advance (the font's overhang), and the tip takes that in.
TEST(GridTitleTip, ATipIsWideEnoughForTheOverhangOfAnItalicText)
{
    // Same setup as the earlier tip tests, but with an italic font that the tip must measure.
    TextGrid grid({{"", ""}, {"", "short"}});
    QApplication::setActiveWindow(&grid.owner);
    grid.grid->setFocus();
    QRect cell;
    grid.grid->GetCellRect(1, 1, &cell);
    QFont italic(QStringLiteral("WenQuanYi Micro Hei"));
    italic.setPixelSize(16);
    italic.setItalic(true);
    const QString text = QStringLiteral("预设名称预设名称预设名称");
    const QString shown = " " + text + " ";
    const QFontMetrics metrics(italic);
    // The ink's right edge plus one is the width the drawn text needs. It is measured on the text
    // with one space on each side, as the test expects the tip to show it. Example: if the advance
    // were 200 and the ink reached x = 205, the extent would be 206, six more than the advance.
    const int extent = metrics.boundingRect(shown).right() + 1;
    // If the font is not slanted beyond its advance, the check below would prove nothing, so the
    // test stops here.
    ASSERT_GT(extent, metrics.horizontalAdvance(shown)) << "the italic is slanted when drawn";
    ASSERT_GT(extent, cell.width());

    CTitleTip* tip = grid.grid->GetTitleTip();
    tip->ShowTip(cell, text, 0, nullptr, &italic);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_GE(tip->width(), extent);
}

// The save must leave exactly one file in the folder. Loading it into a one-cell grid replaces
// both counts, giving 3 columns and 4 rows, and brings back every awkward text unchanged.
TEST(GridTextFile, AwkwardTextsSurviveASaveAndALoad)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("grid.csv");
    TextGrid source(kAwkward);
    ASSERT_TRUE(source.grid->SaveToCsv(file));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList{"grid.csv"});

    TextGrid loaded({{"old"}});
    ASSERT_TRUE(loaded.grid->LoadFromCsv(file));
    EXPECT_EQ(loaded.Texts(), kAwkward);
    EXPECT_EQ(loaded.grid->GetColumnCount(), 3);
    EXPECT_EQ(loaded.grid->GetRowCount(), 4);
    // Columns fit their widest text.
    EXPECT_GE(loaded.grid->GetColumnWidth(1), loaded.grid->GetCellTextSize(1, 1, loaded.grid->viewport()).width());
}

// A file's text as its rows load: a quote is special only where a field
// begins, a lone carriage return is text, and a line is one row however long.
TEST(GridTextFile, EachFileLoadsAsItsRowsOfFields)
{
    // A single line far longer than any short read buffer, to check that a line stays one row
    // whatever its length.
    const QString longText(1500, QLatin1Char('x'));
    struct Case {
        const char* what;
        QString text;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"a quote inside a field", "h1,h2\na\"b,c\nd,e\n", {{"h1", "h2"}, {"a\"b", "c"}, {"d", "e"}}},
        {"inches", "h1,h2\n12\" Sub,x\n", {{"h1", "h2"}, {"12\" Sub", "x"}}},
        {"a lone carriage return", "h1,h2\na\rb,c\r\nd,e", {{"h1", "h2"}, {"a\rb", "c"}, {"d", "e"}}},
        {"a quoted comma and quote", "h1,h2\n\"x, \"\"y\"\"\",z\n", {{"h1", "h2"}, {"x, \"y\"", "z"}}},
        {"a quoted line break", "h1,h2\n\"two\nlines\",z\n", {{"h1", "h2"}, {"two\nlines", "z"}}},
        {"empty fields and an empty line", "h1,h2\n,\n\nq,\n", {{"h1", "h2"}, {"", ""}, {"", ""}, {"q", ""}}},
        {"a line of 1500 characters", "h1,h2\n1," + longText + "\n2,y\n",
         {{"h1", "h2"}, {"1", longText}, {"2", "y"}}},
    };
    // One folder for all cases; each case rewrites the same file with Truncate, so no earlier,
    // longer text remains.
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = folder.filePath("case.csv");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written as UTF-8 bytes, so the load is tested on that encoding.
        out.write(c.text.toUtf8());
        out.close();
        // A fresh grid for each load, so a row count left over from an earlier case cannot pass
        // for a right one.
        TextGrid grid({{"old"}});
        ASSERT_TRUE(grid.grid->LoadFromCsv(file));
        EXPECT_EQ(grid.Texts(), c.rows);
    }
}

// What the export writes loads back as it was, whatever the texts hold.
TEST(GridTextFile, TextsWithQuotesCommasAndLineBreaksComeBackFromTheExport)
{
    // Quotes at the start of a field and inside it, a lone quote, a lone carriage return, and a
    // CRLF inside a cell: each must be written so that the load reads it back exactly.
    const std::vector<QStringList> texts = {
        {"No.", "\"Quoted\" first", "12\" Sub"},
        {"1", "a\rb", "x, \"y\""},
        {"2", "\"", "line\r\nbreak"},
    };
    QTemporaryDir folder;
    const QString file = folder.filePath("round.csv");
    TextGrid source(texts);
    ASSERT_TRUE(source.grid->SaveToCsv(file));
    TextGrid loaded({{"old"}});
    ASSERT_TRUE(loaded.grid->LoadFromCsv(file));
    EXPECT_EQ(loaded.Texts(), texts);
}

// A pipe would hold the window until something wrote into it and a device
// may never end: neither is opened, and the grid stays as it was.
TEST(GridTextFile, ANameThatIsNoRegularFileIsRefusedUnopened)
{
    // Collects the texts of the prompts the grid shows, so the test can check the message for each
    // refused name.
    PromptRecorder prompts;
    QTemporaryDir folder;
    // The pipe's peer reports whether anyone opened it for reading; ReaderCame being false at the
    // end shows the load never opened it.
    FifoPeer pipe(folder.filePath("pipe.csv").toStdString());
    ASSERT_TRUE(pipe.IsMade());
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.csv"));
    // On Unix QFile::link makes a symbolic link, so the check must look through the name to the
    // device it points at.
    ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("zero.csv")));
    TextGrid grid({{"a", "b"}, {"1", "2"}});
    for (const char* name : {"pipe.csv", "folder.csv", "zero.csv"}) {
        SCOPED_TRACE(name);
        prompts.texts.clear();
        EXPECT_FALSE(grid.grid->LoadFromCsv(folder.filePath(name)));
        // The message is the full path followed by ": Not a regular file", and the grid keeps its
        // texts.
        EXPECT_EQ(prompts.texts, std::vector<std::string>{(folder.filePath(name) + ": Not a regular file").toStdString()});
        EXPECT_EQ(grid.Texts(), (std::vector<QStringList>{{"a", "b"}, {"1", "2"}}));
    }
    EXPECT_FALSE(pipe.ReaderCame());
}

// Fields with no special characters are written unquoted, separated by commas. An empty field
// writes nothing between its separators, and every row ends with "\n", the last one included.
TEST(GridTextFile, PlainFieldsAreWrittenAsTheyAre)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("plain.csv");
    TextGrid source({{"a", "b"}, {"1", ""}, {"x", "y"}});
    ASSERT_TRUE(source.grid->SaveToCsv(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "a,b\n1,\nx,y\n");
}

// Both calls fail and leave the texts alone, and each shows exactly one prompt. The save's message
// only has to start with the path and ": ", checked with rfind at position 0, because the reason
// after it comes from the system.
TEST(GridTextFile, AFailedLoadOrSaveChangesNothingAndAFileThatWillNotOpenSaysWhy)
{
    PromptRecorder prompts;
    QTemporaryDir folder;
    TextGrid grid({{"a", "b"}, {"1", "2"}});
    const QString missing = folder.filePath("missing.csv");
    EXPECT_FALSE(grid.grid->LoadFromCsv(missing));
    EXPECT_EQ(grid.Texts(), (std::vector<QStringList>{{"a", "b"}, {"1", "2"}}));
    const QString nowhere = folder.filePath("no/such/folder/grid.csv");
    EXPECT_FALSE(grid.grid->SaveToCsv(nowhere));
    ASSERT_EQ(prompts.texts.size(), 2u);
    EXPECT_EQ(prompts.texts[0], (missing + " was not found.").toStdString());
    EXPECT_EQ(prompts.texts[1].rfind((nowhere + ": ").toStdString(), 0), 0u) << prompts.texts[1];
}

// An empty file counts as a successful load and leaves a grid with no rows and no columns.
TEST(GridTextFile, AnEmptyFileLoadsAsAnEmptyGrid)
{
    QTemporaryDir folder;
    QFile empty(folder.filePath("empty.csv"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    TextGrid grid({{"a", "b"}, {"1", "2"}});
    EXPECT_TRUE(grid.grid->LoadFromCsv(empty.fileName()));
    EXPECT_EQ(grid.grid->GetRowCount(), 0);
    EXPECT_EQ(grid.grid->GetColumnCount(), 0);
}

// Pages of a PDF file as its page objects count them.
int PdfPages(const QString& file)
{
    // -1 when the file will not open, which can never equal an expected page count.
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary streams in the file cannot break the text
    // search.
    const QString text = QString::fromLatin1(pdf.readAll());
    // "/Type /Page" followed by any character except s matches page objects but not the "/Pages"
    // node that lists them.
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// One printing case: the number of body rows under the header and the page count expected in the
// PDF.
struct PrintCase {
    const char* name;
    int bodyRows;
    int pages;
};
// Prints a printing case by its name when gtest reports it.
GRID_CASE_PRINTS_NAME(PrintCase)

class Printing : public ::testing::TestWithParam<PrintCase> {};

// Two columns of 100 and rows of 20 scale to the paper's width: an A4 page
// holds between ten and fourteen rows.
const PrintCase kPrinting[] = {
    {"HeadersOnly", 0, 1},
    {"FewRowsFitOnePage", 5, 1},
    {"ManyRowsTakeThreePages", 30, 3},
};

// Builds a header row plus bodyRows rows, sets every row to 20 and both columns to 100, prints to
// an A4 PDF and counts its pages. Even with no body rows the header alone takes one page.
TEST_P(Printing, APdfHasTheExpectedPages)
{
    const PrintCase& c = GetParam();
    QTemporaryDir folder;
    std::vector<QStringList> rows{{"No.", "Name"}};
    for (int row = 1; row <= c.bodyRows; ++row)
        rows.push_back({QString::number(row), QString("Preset %1").arg(row)});
    TextGrid grid(rows, 1, 1);
    for (int row = 0; row < grid.grid->GetRowCount(); ++row)
        grid.grid->SetRowHeight(row, 20);
    grid.grid->SetColumnWidth(0, 100);
    grid.grid->SetColumnWidth(1, 100);

    // The output goes to a PDF file at high resolution, so no real printer is needed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(folder.filePath("grid.pdf"));
    ASSERT_TRUE(grid.grid->PrintTo(&printer));
    EXPECT_EQ(PdfPages(folder.filePath("grid.pdf")), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Grid, Printing, ::testing::ValuesIn(kPrinting),
                         [](const auto& info) { return std::string(info.param.name); });

// A grid that notes the print steps it is given.
class NotingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    // Filled in call order, so a test can check which print steps ran.
    std::vector<std::string> steps;
    // Each override only records its step and then calls the base, so printing itself runs as
    // usual.
    void OnBeginPrinting(QPainter& dc, GridPrintInfo* pInfo) override
    {
        steps.push_back("begin");
        CGridCtrl::OnBeginPrinting(dc, pInfo);
    }
    void OnPrint(QPainter& dc, GridPrintInfo* pInfo) override
    {
        steps.push_back("page");
        CGridCtrl::OnPrint(dc, pInfo);
    }
    void OnEndPrinting(QPainter& dc, GridPrintInfo* pInfo) override
    {
        steps.push_back("end");
        CGridCtrl::OnEndPrinting(dc, pInfo);
    }
};

// The PDF path lies in a folder that does not exist, so the document cannot start. PrintTo fails,
// yet the begin and end steps both run with no page step between them.
TEST(GridPrinting, ADocumentThatCannotStartStillBeginsAndEndsButPrintsNoPage)
{
    QTemporaryDir folder;
    // Made on the stack with no owner, which is enough here because only the print steps are
    // checked.
    NotingGrid grid(3, 2, 1, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("no/such/folder/grid.pdf"));
    EXPECT_FALSE(grid.PrintTo(&printer));
    EXPECT_EQ(grid.steps, (std::vector<std::string>{"begin", "end"}));
}

// An orange grid line colour is set, the grid is printed onto an image, and every pixel is
// counted. Some must be pure black and none may be in the line colour.
TEST(GridPrinting, CellLinesPrintBlackWhateverTheGridLineColour)
{
    TextGrid grid({{"No.", "Name"}, {"1", "a"}, {"2", "b"}});
    grid.grid->SetGridLineColour(RGB(0xFF, 0x99, 0x33));
    for (int row = 0; row < 3; ++row)
        grid.grid->SetRowHeight(row, 20);
    grid.grid->SetColumnWidth(0, 100);
    grid.grid->SetColumnWidth(1, 100);
    // A page the size of the grid's logical page, one device pixel per unit.
    QImage page(400, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter dc(&page);
    GridPrintInfo info;
    info.pPrinter = &page;
    // Begin comes before the page, the same order the steps of NotingGrid show.
    grid.grid->OnBeginPrinting(dc, &info);
    grid.grid->OnPrint(dc, &info);
    // The painter is ended before any pixel is read.
    dc.end();
    int black = 0, lineColour = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            black += pixel == qRgb(0, 0, 0);
            // The line colour is compared in Qt's pixel form, so an exact match counts.
            lineColour += pixel == FromColorref(RGB(0xFF, 0x99, 0x33)).rgb();
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(lineColour, 0);
}

}  // namespace
