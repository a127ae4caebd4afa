/*
 * Checks that a list control paints each cell with the background and text colours set for its row
 * or for the cell itself, by grabbing the viewport as an image and reading its pixels. Before each
 * test the fixture builds and shows a list of 3 columns and 4 empty items. Cells takes one
 * snapshot and At reads a point of that snapshot, so every colour change has to come before the
 * grab. A cell with no matching entry is expected to show the palette's Base colour. The tests
 * also follow what happens to entries when items are deleted or all colours are cleared.
 */
#include "ColorListCtrl.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr int kColumns = 3;
constexpr int kRows = 4;

class ColorListCtrlTest : public ::testing::Test {
protected:
    // InsertColumn is expected to return the index it inserted at, so the columns land at 0, 1 and
    // 2 in order; the items stay empty so no text covers the sampled pixels.
    void SetUp() override
    {
        list.resize(320, 200);
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(list.InsertColumn(c, QString("C%1").arg(c), 90), c);
        for (int r = 0; r < kRows; ++r)
            list.InsertItem(r, QString());
        list.show();
    }

    // Converting the grab to one fixed format keeps pixel reads independent of the format the
    // viewport grab came back in.
    QImage Cells() { return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A pixel near the cell's top left, away from any text.
    QColor At(const QImage& image, int row, int column) const
    {
        return image.pixelColor(list.visualRect(list.model()->index(row, column)).topLeft() + QPoint(3, 2));
    }
    // The colour a cell without any colour entry is expected to show.
    QColor Base() const { return list.palette().color(QPalette::Base); }

    CColorListCtrl list;
};

TEST_F(ColorListCtrlTest, CellAndRowColoursShowInTheCells)
{
    list.SetRowColors(1, kWhite, kGreen);
    list.SetCellColors(2, 1, kWhite, kRed);
    list.SetCellColors(2, 1, kWhite, kBlue);   // the last matching entry wins

    // Row 1 is green in all three columns, while in row 2 only column 1 has an entry, so row 2's
    // column 0 and all of row 0 stay at Base.
    const QImage image = Cells();
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(At(image, 1, c), FromColorref(kGreen)) << c;
    EXPECT_EQ(At(image, 2, 1), FromColorref(kBlue));
    EXPECT_EQ(At(image, 2, 0), Base());
    EXPECT_EQ(At(image, 0, 0), Base());
}

TEST_F(ColorListCtrlTest, TextTakesTheEntrysTextColour)
{
    // A run of wide letters gives enough text pixels for the red count to be above zero.
    list.SetItemText(0, 0, "WWWWWW");
    list.SetCellColors(0, 0, kRed, kWhite);
    // Copying only the cell's rectangle keeps pixels of neighbouring cells out of both counts.
    const QImage cell = Cells().copy(list.visualRect(list.model()->index(0, 0)));
    EXPECT_GT(CountNearColour(cell, FromColorref(kRed), 60), 0);
    // No pixel may be near black, so the text is not drawn in black instead of the entry's text
    // colour.
    EXPECT_EQ(CountNearColour(cell, FromColorref(kBlack), 60), 0);
}

TEST_F(ColorListCtrlTest, ClearColorsGivesEveryCellTheSystemColours)
{
    list.SetRowColors(0, kWhite, kRed);
    list.ClearColors();
    const QImage image = Cells();
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(At(image, 0, c), Base()) << c;
}

TEST_F(ColorListCtrlTest, DeleteItemDropsThatRowsEntriesAndLeavesLaterRowNumbers)
{
    list.SetRowColors(1, kWhite, kRed);
    list.SetRowColors(3, kWhite, kBlue);
    // Deleting row 1 removes its entry but leaves the row-3 entry keyed to 3, so the item that
    // moves up to row 2 shows Base.
    ASSERT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetItemCount(), kRows - 1);

    const QImage image = Cells();
    EXPECT_EQ(At(image, 1, 0), Base()) << "the deleted row's colour is gone";
    EXPECT_EQ(At(image, 2, 0), Base()) << "the old row 3 moved up without its colour";
    // The entry still names row 3, which no row carries any more.
    EXPECT_EQ(list.ColorsOf(3, 0).background, FromColorref(kBlue));
}

TEST_F(ColorListCtrlTest, DeleteItemOutOfRangeFailsAndChangesNothing)
{
    list.SetRowColors(0, kWhite, kRed);
    // -1 and kRows (4) lie just outside the valid rows 0 to 3.
    for (int row : {-1, kRows})
        EXPECT_FALSE(list.DeleteItem(row)) << row;
    EXPECT_EQ(list.GetItemCount(), kRows);
    EXPECT_EQ(At(Cells(), 0, 0), FromColorref(kRed));
}

TEST_F(ColorListCtrlTest, DeleteAllItemsAlsoClearsTheColours)
{
    list.SetRowColors(0, kWhite, kRed);
    ASSERT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    // An item is inserted again only so that row 0 exists to be sampled; Base there shows that the
    // old row-0 entry went with DeleteAllItems.
    list.InsertItem(0, QString());
    EXPECT_EQ(At(Cells(), 0, 0), Base());
}

TEST(ColorListCtrlWithoutColumns, SetRowColorsAddsNothing)
{
    CColorListCtrl list;
    // Called before any column exists, the call stores no entry, so once a column is added cell
    // (0,0) still reports the palette's Base.
    list.SetRowColors(0, kRed, kRed);
    list.InsertColumn(0, "C", 50);
    EXPECT_EQ(list.ColorsOf(0, 0).background, list.palette().color(QPalette::Base));
}


// Tab is no key of the list: it moves no cell.
TEST_F(ColorListCtrlTest, TabMovesNoCell)
{
    list.setFocus();
    list.setCurrentCell(1, 0);
    // The key goes straight to the list widget, and the current cell must stay at row 1, column 0.
    QTest::keyClick(&list, Qt::Key_Tab);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.currentColumn(), 0);
}

}
