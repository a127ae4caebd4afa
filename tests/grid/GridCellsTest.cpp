// The grid's cells and item interface: counts, sizes, items, state bits and
// the selection they keep, structure changes, sorting, header clicks and
// text measuring.
#include "GridTestSupport.h"

#include "KeyWalk.h"

#include <QLineEdit>

using namespace gridtest;

namespace {

// A grid made the way the tests need it: built with the owner as its parent widget, given the
// control id kGridId, and placed 400 by 240 so that cells have rectangles on screen. The owner is
// a member declared before the pointer, so it exists when the constructor builds the grid on it.
// Later tests show it, change its font and read back the notices it received.
struct CellsGrid {
    GridOwner owner;
    CGridCtrl* grid;

    CellsGrid(int rows, int cols, int fixedRows, int fixedCols)
    {
        grid = new CGridCtrl(rows, cols, fixedRows, fixedCols, &owner);
        SetCtrlId(grid, kGridId);
        grid->setGeometry(0, 0, 400, 240);
    }
};

// With 2 fixed rows and focus on (4, 1), setting the same count of 5 keeps the focus. Setting 4
// removes row 4, so the focus falls back to the empty id. Cutting to 1 row also cuts the fixed
// rows from 2 to 1. Raising the fixed count to 3 grows the grid to 3 rows; the new row 2 takes the
// default height, and row 3, outside the grid, answers -1.
TEST(GridCells, RowCountChangesKeepTheFixedRowsAndTheFocusInsideTheGrid)
{
    CellsGrid g(5, 3, 2, 1);
    g.grid->SetFocusCell(4, 1);
    EXPECT_TRUE(g.grid->SetRowCount(5));
    EXPECT_EQ(g.grid->GetFocusCell(), CGridCellID(4, 1));
    EXPECT_TRUE(g.grid->SetRowCount(4));
    EXPECT_EQ(g.grid->GetFocusCell(), CGridCellID());
    EXPECT_TRUE(g.grid->SetRowCount(1));
    EXPECT_EQ(g.grid->GetFixedRowCount(), 1);
    EXPECT_TRUE(g.grid->SetFixedRowCount(3));
    EXPECT_EQ(g.grid->GetRowCount(), 3);
    EXPECT_EQ(g.grid->GetRowHeight(2), g.grid->GetDefaultRowHeight());
    EXPECT_EQ(g.grid->GetRowHeight(3), -1);
}

// The new row 1 copies row 0's formats when SetRowCount runs, so (1, 1) takes DT_RIGHT and (0, 0)
// keeps 0. Setting (0, 1) to DT_CENTER afterwards leaves (1, 1) at DT_RIGHT, so the format was
// copied and is not shared.
TEST(GridCells, ANewCellCopiesTheFormatAboveItAtThatMoment)
{
    CellsGrid g(1, 2, 0, 0);
    g.grid->SetItemFormat(0, 1, DT_RIGHT);
    g.grid->SetRowCount(2);
    EXPECT_EQ(g.grid->GetItemFormat(0, 0), 0u);
    EXPECT_EQ(g.grid->GetItemFormat(1, 1), DT_RIGHT);
    g.grid->SetItemFormat(0, 1, DT_CENTER);
    EXPECT_EQ(g.grid->GetItemFormat(1, 1), DT_RIGHT);
}

// Every cell named here is outside a 2 by 2 grid. Text writes are refused and text reads give "".
// The font read gives the window font that was just set, the image gives -1, the state gives 0 and
// GetCell gives null. An item for row 2 is refused both ways, and so is a null item.
TEST(GridCells, BadCellsAnswerTheirDefaults)
{
    CellsGrid g(2, 2, 1, 1);
    SetWindowFont(g.grid, ArialFont(16, 400));
    EXPECT_FALSE(g.grid->SetItemText(5, 0, "x"));
    EXPECT_EQ(g.grid->GetItemText(5, 0), "");
    EXPECT_EQ(g.grid->GetItemFont(-1, 0), ArialFont(16, 400));
    EXPECT_EQ(g.grid->GetItemImage(0, 9), -1);
    EXPECT_EQ(g.grid->GetItemState(9, 9), 0u);
    EXPECT_EQ(g.grid->GetCell(2, 0), nullptr);
    GRIDITEM item;
    item.row = 2;
    EXPECT_FALSE(g.grid->SetItem(&item));
    EXPECT_FALSE(g.grid->GetItem(&item));
    EXPECT_FALSE(g.grid->SetItem(nullptr));
}

// The rows and columns the constructor makes take the first sizes; the
// system font comes after them and sets the margin and the defaults of later
// ones, whatever font the window would inherit.
TEST(GridCells, TheFirstRowsAndColumnsTakeTheFirstSizesAndTheSystemFontSetsTheDefaults)
{
    // The text margin is the width of one space in the system font. Looping over 8- and 30-pixel
    // parent fonts shows that the inherited font changes none of the sizes checked below.
    const QFontMetrics system(SystemFont());
    const int margin = system.horizontalAdvance(QLatin1Char(' '));
    for (const int pixels : {8, 30}) {
        SCOPED_TRACE(pixels);
        QWidget parent;
        QFont inherited = ArialFont(16, 400);
        inherited.setPixelSize(pixels);
        parent.setFont(inherited);
        CGridCtrl grid(3, 2, 1, 1, &parent);
        EXPECT_EQ(grid.GetItemFont(1, 1), SystemFont());
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(grid.GetRowHeight(row), 10) << row;
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(grid.GetColumnWidth(col), 30) << col;
        EXPECT_EQ(grid.GetTextMargin(), margin);
        // For example, a font 13 high with 3 leading and a 4-pixel space would give 13 + 3 + 8 =
        // 24.
        EXPECT_EQ(grid.GetDefaultRowHeight(), system.height() + system.leading() + 2 * margin);
        EXPECT_EQ(grid.GetDefaultColumnWidth(), 12 * system.averageCharWidth() + 2 * margin);
        grid.SetRowCount(4);
        EXPECT_EQ(grid.GetRowHeight(3), grid.GetDefaultRowHeight());
    }
}

// After the 30-pixel bold font, row 1 keeps the height it had, but the default row height grows.
// Row 2, added afterwards, takes that new default.
TEST(GridCells, AFontChangeReachesEveryCellAndTheDefaultsButNotExistingSizes)
{
    CellsGrid g(2, 2, 1, 1);
    const int height = g.grid->GetRowHeight(1);
    const QFont big = ArialFont(30, 700);
    SetWindowFont(g.grid, big);
    EXPECT_EQ(g.grid->GetItemFont(1, 1), big);
    EXPECT_EQ(g.grid->GetRowHeight(1), height);
    EXPECT_GT(g.grid->GetDefaultRowHeight(), height);
    g.grid->SetRowCount(3);
    EXPECT_EQ(g.grid->GetRowHeight(2), g.grid->GetDefaultRowHeight());
}

// The font notice comes with every set-font call and with nothing else: the
// same font set again gives a cell with a font of its own the grid font, and
// a font the parent window takes changes no cell.
TEST(GridCells, EverySetFontCallAndNoParentFontSetsTheCellsFonts)
{
    // The font given to cell (1, 1) alone, so the test can see whether a change overwrote it.
    const QFont own = ArialFont(24, 700);
    QFont parentFont = ArialFont(30, 400);
    parentFont.setItalic(true);   // the one thing the grid's own font leaves to its parent
    const struct {
        const char* what;
        std::function<void(CellsGrid&)> change;
        bool cellTakesGridFont;
    } cases[] = {
        {"the grid's font again", [](CellsGrid& g) { SetWindowFont(g.grid, g.grid->GetItemFont(0, 0)); }, true},
        {"a font of the parent", [&](CellsGrid& g) { g.owner.setFont(parentFont); }, false},
    };
    // Each case starts a fresh grid. Cell (0, 1) has no font of its own, so it must show the grid
    // font in both cases. The default height staying the same shows that neither change altered
    // the grid font.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CellsGrid g(2, 2, 1, 1);
        const QFont gridFont = g.grid->GetItemFont(0, 0);
        const int defaultHeight = g.grid->GetDefaultRowHeight();
        g.grid->SetItemFont(1, 1, own);
        c.change(g);
        EXPECT_EQ(g.grid->GetItemFont(1, 1), c.cellTakesGridFont ? gridFont : own);
        EXPECT_EQ(g.grid->GetItemFont(0, 1), gridFont);
        EXPECT_EQ(g.grid->GetItemFont(-1, -1), gridFont) << "the grid font";
        EXPECT_EQ(g.grid->GetDefaultRowHeight(), defaultHeight);
    }
}

// A selection can come from SetItem with GRIDIF_STATE or from SetItemState, and both update the
// selected count. The range spans from (1, 1) to (2, 2). A SetItem with state 0 on the same cell
// drops the count to 1.
TEST(GridCells, EveryStateChangeKeepsTheSelectionInStep)
{
    CellsGrid g(3, 3, 1, 1);
    GRIDITEM item;
    item.row = 1;
    item.col = 1;
    item.mask = GRIDIF_STATE;
    item.state = GRIDIS_SELECTED;
    g.grid->SetItem(&item);
    g.grid->SetItemState(2, 2, GRIDIS_SELECTED | GRIDIS_READONLY);
    EXPECT_EQ(g.grid->GetSelectedCount(), 2);
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CGridCellRange(1, 1, 2, 2));
    item.state = 0;
    g.grid->SetItem(&item);
    EXPECT_EQ(g.grid->GetSelectedCount(), 1);
    // A replaced cell is gone from the selection too.
    g.grid->SetCell(2, 2, std::make_unique<CGridCell>());
    EXPECT_EQ(g.grid->GetSelectedCount(), 0);
    EXPECT_FALSE(g.grid->IsValid(g.grid->GetSelectedCellRange()));
}

// Row 65537 lies past what 16 bits can number. SetSelectedRange selects (1, 1), and the state bit
// on the far cell counts alongside it. Clearing the range with all -1 clears both, and the far
// cell's state reads 0.
TEST(GridCells, CellsBeyondSixtyFiveThousandRowsKeepTheirOwnSelection)
{
    CellsGrid g(65538, 2, 1, 1);
    g.grid->SetSelectedRange(1, 1, 1, 1);
    g.grid->SetItemState(65537, 1, GRIDIS_SELECTED);
    EXPECT_EQ(g.grid->GetSelectedCount(), 2);
    g.grid->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(g.grid->GetSelectedCount(), 0);
    EXPECT_EQ(g.grid->GetItemState(65537, 1), 0u);
}

// Counts the cells the grid destroys.
class CountingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    // The number of DestroyCell calls made so far.
    int destroyed = 0;

protected:
    // Counts the call and then hands the cell to the base class, so the cell is still destroyed as
    // usual.
    void DestroyCell(CGridCell* cell, int row, int col) override
    {
        ++destroyed;
        CGridCtrl::DestroyCell(cell, row, col);
    }
};

// Replacing (1, 1) destroys the old cell exactly once, and the text now comes from the new, empty
// cell. (2, 2) lies outside a 2 by 2 grid, so SetCell refuses it.
TEST(GridCells, AReplacedCellIsDestroyed)
{
    CountingGrid grid(2, 2, 0, 0);
    grid.SetItemText(1, 1, "old");
    EXPECT_TRUE(grid.SetCell(1, 1, std::make_unique<CGridCell>()));
    EXPECT_EQ(grid.destroyed, 1);
    EXPECT_EQ(grid.GetItemText(1, 1), "");
    EXPECT_FALSE(grid.SetCell(2, 2, std::make_unique<CGridCell>()));
}

// modified, row and col are the arguments passed to SetModified. gridFlag is the expected value of
// IsModified() with no arguments, and cellBit the expected value for cell (2, 2).
struct ModifiedCase {
    const char* name;
    bool modified;
    int row, col;
    bool gridFlag;
    bool cellBit;   // of cell (2, 2), marked before
};
GRID_CASE_PRINTS_NAME(ModifiedCase)

class Modified : public ::testing::TestWithParam<ModifiedCase> {};

// Tracing the third case: SetModified(false, -1, -1) clears the grid flag and (2, 2) together. In
// the fourth, clearing only (1, 1) leaves (2, 2) marked and the grid flag set. The second targets
// fixed row 0, and (2, 2) keeps its earlier mark.
const ModifiedCase kModified[] = {
    {"ACellMarksItselfAndTheGrid", true, 1, 1, true, true},
    {"RowZeroSetsOnlyTheGridFlag", true, 0, 3, true, true},
    {"ClearingAllClearsEveryCell", false, -1, -1, false, false},
    {"ClearingOneCellKeepsTheOthers", false, 1, 1, true, true},
};

TEST_P(Modified, MarksAsTheArgumentsSay)
{
    const ModifiedCase& c = GetParam();
    CellsGrid g(4, 4, 1, 1);
    g.grid->SetModified(true, 2, 2);
    g.grid->SetModified(c.modified, c.row, c.col);
    EXPECT_EQ(g.grid->IsModified(), c.gridFlag);
    EXPECT_EQ(g.grid->IsModified(2, 2), c.cellBit);
    // The target cell's own bit is checked only for body cells. Row 0 is fixed, and -1 names no
    // cell.
    if (c.row > 0 && c.col > 0) {
        EXPECT_EQ(g.grid->IsModified(c.row, c.col), c.modified);
    }
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Grid, Modified, ::testing::ValuesIn(kModified),
                         [](const auto& info) { return std::string(info.param.name); });

// While the grid is editable, the focus cell carries GRIDIS_FOCUSED. When it is not editable, the
// same cell carries GRIDIS_SELECTED and no cell is editable. GRIDIS_READONLY blocks (2, 2) alone;
// its neighbour (2, 1) stays editable.
TEST(GridCells, EditableDecidesWhetherTheFocusCellIsFramedOrSelected)
{
    CellsGrid g(3, 3, 1, 1);
    g.grid->SetFocusCell(1, 1);
    EXPECT_EQ(g.grid->GetItemState(1, 1), GRIDIS_FOCUSED);
    g.grid->SetEditable(false);
    EXPECT_EQ(g.grid->GetItemState(1, 1), GRIDIS_SELECTED);
    EXPECT_FALSE(g.grid->IsCellEditable(1, 1));
    g.grid->SetEditable(true);
    g.grid->SetItemState(2, 2, GRIDIS_READONLY);
    EXPECT_FALSE(g.grid->IsCellEditable(2, 2));
    EXPECT_TRUE(g.grid->IsCellEditable(2, 1));
}

// The new column 1 and row 1 push "target" from (2, 2) to (3, 3). Column index 9 is past the 4
// columns, so -1 is returned. The new column is as wide as its heading measured bold. Deleting
// column 1 and row 0 brings "target" back to (2, 2). Row 0 was the only fixed row, so the fixed
// count drops to 0.
TEST(GridCells, InsertAndDeleteKeepTheFocusOnItsCell)
{
    CellsGrid g(3, 3, 1, 1);
    g.grid->SetItemText(2, 2, "target");
    g.grid->SetFocusCell(2, 2);
    EXPECT_EQ(g.grid->InsertColumn("new", DT_LEFT, 1), 1);
    EXPECT_EQ(g.grid->InsertRow("row", 1), 1);
    // Inserting resets the focus first, as the selection could not follow.
    EXPECT_EQ(g.grid->GetFocusCell(), CGridCellID());
    EXPECT_EQ(g.grid->GetItemText(3, 3), "target");
    EXPECT_EQ(g.grid->GetItemText(0, 1), "new");
    EXPECT_EQ(g.grid->GetItemText(1, 0), "row");
    EXPECT_EQ(g.grid->InsertColumn("x", DT_LEFT, 9), -1);
    EXPECT_EQ(g.grid->GetColumnWidth(1), g.grid->MeasureText("new", true).width());
    EXPECT_TRUE(g.grid->DeleteColumn(1));
    EXPECT_TRUE(g.grid->DeleteRow(0));
    EXPECT_EQ(g.grid->GetFixedRowCount(), 0);
    EXPECT_EQ(g.grid->GetItemText(2, 2), "target");
    EXPECT_FALSE(g.grid->DeleteRow(7));
    EXPECT_TRUE(g.grid->DeleteAllItems());
    EXPECT_EQ(g.grid->GetRowCount() + g.grid->GetColumnCount(), 0);
}

// Of 6 rows, only the 1 fixed row is left.
TEST(GridCells, DeleteBodyRowsKeepsTheHeaders)
{
    CellsGrid g(6, 2, 1, 1);
    g.grid->DeleteBodyRows();
    EXPECT_EQ(g.grid->GetRowCount(), 1);
}

// Reads one column from top to bottom, fixed rows included.
std::vector<QString> ColumnTexts(const CGridCtrl* grid, int col)
{
    std::vector<QString> texts;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        texts.push_back(grid->GetItemText(row, col));
    return texts;
}

// The two fixed rows, both "h", never move. In ascending order the body becomes Apple, apple, fig,
// pear, the order of their bytes. The second click on the same header turns the sort descending. A
// click on column 2 starts ascending again. Column 2 then read 0, 1, 2, 4, 5, 3, and sorting it
// gives 0 to 5.
TEST(GridSort, HeaderClicksInListStyleSortAscendingThenDescending)
{
    CellsGrid g(6, 3, 2, 1);
    const QStringList names{"h", "h", "pear", "Apple", "fig", "apple"};
    for (int row = 0; row < 6; ++row) {
        g.grid->SetItemText(row, 1, names[row]);
        g.grid->SetItemText(row, 2, QString::number(row));
    }
    g.grid->SetListStyle(true);
    g.grid->OnHeaderRowClick({1, 1});
    EXPECT_EQ(ColumnTexts(g.grid, 1), (std::vector<QString>{"h", "h", "Apple", "apple", "fig", "pear"}));
    // Rows move whole.
    EXPECT_EQ(g.grid->GetItemText(2, 2), "3");
    g.grid->OnHeaderRowClick({1, 1});
    EXPECT_FALSE(g.grid->GetSortAscending());
    EXPECT_EQ(ColumnTexts(g.grid, 1), (std::vector<QString>{"h", "h", "pear", "fig", "apple", "Apple"}));
    g.grid->OnHeaderRowClick({1, 2});
    EXPECT_TRUE(g.grid->GetSortAscending());
    EXPECT_EQ(g.grid->GetSortColumn(), 2);
    EXPECT_EQ(ColumnTexts(g.grid, 2), (std::vector<QString>{"0", "1", "2", "3", "4", "5"}));
}

// By Unicode code point 一 would come before 啊. Here 啊 comes first, which is the order of the
// stored code-page bytes. The fixed "h" stays at the top.
TEST(GridSort, TextsSortByTheirStoredBytesSoChineseFollowsItsCodePage)
{
    CellsGrid g(5, 2, 1, 1);
    const QStringList names{"h", QString::fromUtf8("一"), QString::fromUtf8("啊"), "b", "A"};
    for (int row = 0; row < 5; ++row)
        g.grid->SetItemText(row, 1, names[row]);
    EXPECT_TRUE(g.grid->SortRowsByText(1, true));
    EXPECT_EQ(ColumnTexts(g.grid, 1),
              (std::vector<QString>{"h", "A", "b", QString::fromUtf8("啊"), QString::fromUtf8("一")}));
}

// A column left of the grid has empty texts: the rows are sorted and none
// moves. A column past the last one and rows outside the grid are refused.
TEST(GridSort, OnlyAColumnPastTheLastOrRowsOutsideTheGridAreRefused)
{
    // Columns -1 and -5 sort and return true; their texts are all empty, so nothing moves. Column
    // 2 is past the last of 2 columns. Rows -1 and 5 lie outside rows 0 to 4. The one-row range 3
    // to 3 is also refused.
    const struct {
        int col;
        int low;
        int high;
        bool sorted;
    } cases[] = {
        {-1, 1, -1, true}, {-5, 0, 4, true}, {2, 1, -1, false}, {1, -1, 3, false}, {1, 1, 5, false}, {1, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << ", rows " << c.low << " to " << c.high);
        CellsGrid g(5, 2, 1, 1);
        const QStringList names{"h", "pear", "fig", "apple", "fig"};
        for (int row = 0; row < 5; ++row) {
            g.grid->SetItemText(row, 1, names[row]);
            g.grid->SetRowHeight(row, 20 + row);
        }
        EXPECT_EQ(g.grid->SortRowsByText(c.col, true, c.low, c.high), c.sorted);
        EXPECT_EQ(ColumnTexts(g.grid, 1), (std::vector<QString>{"h", "pear", "fig", "apple", "fig"}));
        // The heights 20 to 24 differ on every row, even where the texts repeat ("fig" twice).
        // Unchanged heights show that no row moved.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(g.grid->GetRowHeight(row), 20 + row);
    }
    // Data sorts refuse rows past the last as well.
    CellsGrid g(3, 2, 1, 1);
    // A three-way comparison of the two data values giving -1, 0 or 1; the third argument is
    // ignored.
    auto byValue = [](intptr_t a, intptr_t b, intptr_t) { return a < b ? -1 : a > b ? 1 : 0; };
    EXPECT_FALSE(g.grid->SortRowsWith(byValue, 1, true, 0, 1, 3));
}

// The grid has 2 fixed rows, so the body is rows 2 and 3. A mouse click on header cell (1, 2)
// selects that column's body. A header-row click on column 0 selects the whole body, columns 1 and
// 2.
TEST(GridSort, WithoutListStyleAHeaderClickSelectsAColumnOrAll)
{
    CellsGrid g(4, 3, 2, 1);
    // Shown, so the cell rectangle and the click land on real geometry.
    g.owner.show();
    QRect header;
    ASSERT_TRUE(g.grid->GetCellRect(1, 2, &header));
    Click(g.grid, header.center());
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CGridCellRange(2, 2, 3, 2));
    g.grid->OnHeaderRowClick({1, 0});
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CGridCellRange(2, 1, 3, 2));
    // From the anchor's row down to the clicked one, fixed rows included.
    g.grid->OnHeaderColumnClick({3, 0});
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CGridCellRange(1, 1, 3, 2));
}

// Row 0 is fixed and holds 0. Only rows 1 to 4 are sorted, 30, 10, 40, 20 becoming 10, 20, 30, 40.
TEST(GridSort, RowsSortByTheOwnersComparisonOfTheirData)
{
    CellsGrid g(5, 2, 1, 1);
    const int data[] = {0, 30, 10, 40, 20};
    for (int row = 0; row < 5; ++row)
        g.grid->SetItemData(row, 1, data[row]);
    auto byValue = [](intptr_t a, intptr_t b, intptr_t) { return a < b ? -1 : a > b ? 1 : 0; };
    EXPECT_TRUE(g.grid->SortRowsWith(byValue, 1, true, 0));
    std::vector<intptr_t> sorted;
    for (int row = 1; row < 5; ++row)
        sorted.push_back(g.grid->GetItemData(row, 1));
    EXPECT_EQ(sorted, (std::vector<intptr_t>{10, 20, 30, 40}));
}

// The grid has no fixed rows. Under GVNI_ALL the search starts after the given cell and goes row
// by row, so (1, 3) is found before (3, 1). GVNI_BELOW from (0, 1) goes down column 1 to (3, 1).
// Nothing lies to the left of column 0, and no cell is modified.
TEST(GridCells, NextItemFindsTheNextCellWithAState)
{
    CellsGrid g(4, 4, 0, 0);
    g.grid->SetItemState(3, 1, GRIDIS_SELECTED);
    g.grid->SetItemState(1, 3, GRIDIS_SELECTED);
    EXPECT_EQ(g.grid->GetNextItem({-1, -1}, CGridCtrl::GVNI_ALL | GRIDIS_SELECTED), CGridCellID(1, 3));
    EXPECT_EQ(g.grid->GetNextItem({1, 3}, CGridCtrl::GVNI_ALL | GRIDIS_SELECTED), CGridCellID(3, 1));
    EXPECT_EQ(g.grid->GetNextItem({0, 1}, CGridCtrl::GVNI_BELOW | GRIDIS_SELECTED), CGridCellID(3, 1));
    EXPECT_EQ(g.grid->GetNextItem({1, 0}, CGridCtrl::GVNI_TOLEFT | GRIDIS_SELECTED), CGridCellID());
    EXPECT_EQ(g.grid->GetNextItem({-1, -1}, CGridCtrl::GVNI_ALL | GRIDIS_MODIFIED), CGridCellID());
}

// The true argument measures the text bold, which comes out wider. A 16-pixel image adds 17 to the
// cell's width: its own width and one pixel more. FitColumnWidth(1) then takes the wider of the
// body cell and the heading in row 0.
TEST(GridExtents, BoldHeadingsMeasureWiderAndImagesAddTheirWidth)
{
    CellsGrid g(2, 2, 1, 1);
    SetWindowFont(g.grid, ArialFont(16, 400));
    EXPECT_GT(g.grid->MeasureText("Preset name", true).width(), g.grid->MeasureText("Preset name", false).width());
    std::vector<QPixmap> images{QPixmap(16, 16)};
    g.grid->SetImageList(&images);
    g.grid->SetItemText(1, 1, "ab");
    const int plain = g.grid->GetCellTextSize(1, 1, g.grid->viewport()).width();
    g.grid->SetItemImage(1, 1, 0);
    EXPECT_EQ(g.grid->GetCellTextSize(1, 1, g.grid->viewport()).width(), plain + 17);
    g.grid->FitColumnWidth(1);
    EXPECT_EQ(g.grid->GetColumnWidth(1),
              std::max(plain + 17, g.grid->GetCellTextSize(0, 1, g.grid->viewport()).width()));
}

TEST(GridExtents, ACellIsMeasuredForTheDeviceItIsMeasuredFor)
{
    CellsGrid g(2, 2, 1, 1);
    QFont points(QStringLiteral("Liberation Sans"));
    points.setPointSize(12);
    g.grid->SetItemFont(1, 1, points);
    g.grid->SetItemText(1, 1, "Preset name");
    // A page of twice the screen's resolution.
    QImage page(10, 10, QImage::Format_RGB32);
    // Dots per inch become dots per metre, since one inch is 0.0254 m, and the value is then
    // doubled. For example, 96 dpi gives 2 * 96 * 10000 / 254 = 7559, about 192 dpi.
    page.setDotsPerMeterX(2 * g.grid->viewport()->logicalDpiX() * 10000 / 254);
    page.setDotsPerMeterY(2 * g.grid->viewport()->logicalDpiY() * 10000 / 254);
    const QSize screen = g.grid->GetCellTextSize(1, 1, g.grid->viewport());
    const QSize paper = g.grid->GetCellTextSize(1, 1, &page);
    // The font is sized in points, so the text on the page should be about twice as large. The
    // bound is 1.5 times to leave room for rounding and for how glyphs scale.
    EXPECT_GT(paper.width(), screen.width() * 3 / 2);
    EXPECT_GT(paper.height(), screen.height() * 3 / 2);
}

TEST(GridCells, AGridIsMadeFromItsClassNameWithNoRowsAndNoColumns)
{
    // The lookup finds the type only if "CGridCtrl*" is registered with the meta-type system.
    // newInstance() builds the grid with no arguments, which gives 0 rows and 0 columns.
    const QMetaType type = QMetaType::fromName("CGridCtrl*");
    ASSERT_TRUE(type.isValid());
    ASSERT_NE(type.metaObject(), nullptr);
    EXPECT_STREQ(type.metaObject()->className(), "CGridCtrl");
    std::unique_ptr<QObject> made(type.metaObject()->newInstance());
    auto* grid = qobject_cast<CGridCtrl*>(made.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->GetColumnCount(), 0);
    // The option grid answers to the grid's class record.
    CComboGridCtrl combo;
    EXPECT_STREQ(combo.metaObject()->className(), "CGridCtrl");
}

TEST(GridExtents, TheDragImageIsThePictureOfTheFocusCell)
{
    CellsGrid g(3, 3, 1, 1);
    g.owner.show();
    // With no focus cell there is nothing to picture, and the result is null.
    EXPECT_EQ(g.grid->MakeDragImage(nullptr), nullptr);
    g.grid->SetFocusCell(1, 2);
    QPoint hotSpot;
    const std::unique_ptr<QPixmap> image = g.grid->MakeDragImage(&hotSpot);
    ASSERT_NE(image, nullptr);
    // The cell rectangle's size (its right and bottom lines are the grid
    // lines'), the hot spot at its bottom-right corner.
    EXPECT_EQ(image->size(), QSize(g.grid->GetColumnWidth(2) - 1, g.grid->GetRowHeight(1) - 1));
    // The hot spot is at the picture's bottom-right corner, one pixel inside the cell's own grid
    // lines.
    EXPECT_EQ(hotSpot, QPoint(image->width(), image->height()));
    // The cell's background is see-through, the focus frame is not.
    const QImage picture = image->toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(picture.pixel(image->width() / 2, image->height() / 2)), 0);
    EXPECT_EQ(picture.pixel(0, 0), qRgba(0, 0, 0, 255));
}

// Three 10-pixel columns are stretched until together they fill the viewport. The spare width is
// split evenly, and any remainder puts at most one pixel between columns. For example, a 400-pixel
// viewport would give widths such as 133, 133 and 134.
TEST(GridCells, StretchingSpreadsTheSpareWidthOverTheColumns)
{
    CellsGrid g(2, 3, 0, 0);
    g.owner.show();
    for (int col = 0; col < 3; ++col)
        g.grid->SetColumnWidth(col, 10);
    g.grid->StretchColumns();
    EXPECT_EQ(g.grid->GetTotalWidth(), g.grid->viewport()->width());
    EXPECT_LE(g.grid->GetColumnWidth(0) - g.grid->GetColumnWidth(2), 1);
}

// After OnSysColorChange the cell background follows the palette's Base colour. The fixed
// background, set explicitly to RGB(1, 2, 3), is kept.
TEST(GridCells, ASystemColourChangeLeavesTheOwnersColoursAlone)
{
    CellsGrid g(2, 2, 1, 1);
    g.grid->SetFixedBkColour(RGB(1, 2, 3));
    const COLORREF cellBack = g.grid->GetCellBkColour();
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, QColor(10, 20, 30));
    palette.setColor(QPalette::Button, QColor(40, 50, 60));
    g.grid->setPalette(palette);
    QApplication::setPalette(palette);
    g.grid->OnSysColorChange();
    EXPECT_NE(g.grid->GetCellBkColour(), cellBack);
    EXPECT_EQ(g.grid->GetCellBkColour(), RGB(10, 20, 30));
    EXPECT_EQ(g.grid->GetFixedBkColour(), RGB(1, 2, 3));
    // Puts back the default application palette so later tests do not inherit the test colours.
    QApplication::setPalette(QPalette());
}

}  // namespace

namespace {

// The grid is built without a parent, so Create with a null parent is refused. With the owner,
// Create places the grid, gives it its id and resets row 1 from 99 to the default height. A later
// focus change sends the owner exactly one GRIDN_SELCHANGED for (1, 1).
TEST(GridCells, CreatePlacesTheGridWithItsIdAndDefaultSizes)
{
    GridOwner owner;
    auto* grid = new CGridCtrl(3, 2, 1, 1);
    grid->SetRowHeight(1, 99);
    EXPECT_FALSE(grid->Create(QRect(5, 6, 200, 100), nullptr, kGridId, WS_VISIBLE));
    ASSERT_TRUE(grid->Create(QRect(5, 6, 200, 100), &owner, kGridId, WS_VISIBLE));
    EXPECT_EQ(grid->parentWidget(), &owner);
    EXPECT_EQ(CtrlId(grid), kGridId);
    EXPECT_EQ(grid->geometry(), QRect(5, 6, 200, 100));
    EXPECT_EQ(grid->GetRowHeight(1), grid->GetDefaultRowHeight());
    grid->SetFocusCell(1, 1);
    EXPECT_EQ(owner.Take(), (std::vector<Heard>{Notified(GRIDN_SELCHANGED, 1, 1)}));
}

}  // namespace

namespace {

// The style a grid is created with: shown or hidden, enabled or not, a tab
// stop the dialog's Tab reaches or not, bordered or not.
TEST(GridCells, CreateGivesTheGridTheStyleItIsCreatedWith)
{
    // Each case names the style bits and the expected result: whether the grid is shown, whether
    // it is enabled, whether Tab from the edit moves to it, and whether it has a frame.
    const struct {
        const char* name;
        UINT style;
        bool shown;
        bool enabled;
        bool tabReachesIt;
        bool bordered;
    } cases[] = {
        {"as the machine-preset dialog's", WS_VISIBLE | WS_BORDER | WS_TABSTOP, true, true, true, true},
        {"visible only", WS_VISIBLE, true, true, false, false},
        {"disabled tab stop", WS_VISIBLE | WS_DISABLED | WS_TABSTOP, true, false, false, false},
        {"hidden", WS_BORDER | WS_TABSTOP, false, true, false, true},
    };
    // The line edit is made first and the grid after it, so Tab from the edit leads to the grid
    // only when the grid can take focus. The dialog is shown and made active so that focus and Tab
    // behave as they do in a live window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget dialog;
        MarkDialogWindow(&dialog);
        dialog.resize(300, 200);
        auto* edit = new QLineEdit(&dialog);
        edit->setGeometry(0, 0, 80, 20);
        dialog.show();
        auto* grid = new CGridCtrl(3, 2, 1, 1);
        ASSERT_TRUE(grid->Create(QRect(0, 30, 200, 100), &dialog, kGridId, c.style));
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(grid->isVisible(), c.shown);
        EXPECT_EQ(grid->isEnabled(), c.enabled);
        EXPECT_EQ(grid->frameWidth() > 0, c.bordered);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(grid->hasFocus(), c.tabReachesIt);
    }
}

}  // namespace

namespace {

// Take() first empties the selection-change notice that SetFocusCell sent. Any notice heard after
// the delete would have come from the grid going away.
TEST(GridCells, AGridGoingAwayTellsItsOwnerNothing)
{
    GridOwner owner;
    auto* grid = new CGridCtrl(3, 3, 1, 1, &owner);
    grid->SetFocusCell(1, 1);
    owner.Take();
    delete grid;
    EXPECT_TRUE(owner.Take().empty());
}

}  // namespace
