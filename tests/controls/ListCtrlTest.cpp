/*
 * Checks the colour-capable list control and its header. The fixture builds a 3-column, 4-row
 * list; the tests apply colour, height and header setters, then read pixels from grabs of the cell
 * viewport or the header's viewport. They pin down which colour wins where several apply: a stored
 * cell entry over the column colour over the default, the selection highlight over all of them,
 * with only one stored cell entry kept at a time. Other tests cover header behaviour: alignment
 * codes passed to the header, height scaling at the next layout, blocked drag-resizing,
 * double-click auto-sizing, and which navigation keys the list lets through.
 */
#include "HeaderCtrlCl.h"
#include "ListCtrlCl.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QHeaderView>

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kYellow = RGB(230, 230, 0);
constexpr COLORREF kCyan = RGB(0, 200, 200);
constexpr COLORREF kMagenta = RGB(200, 0, 200);

constexpr int kColumns = 3;
constexpr int kRows = 4;

// How wide the drawn marks of an image are: from the first column with a
// pixel near black to the last.
int InkWidth(const QImage& image, int tolerance)
{
    // Scans column by column; with no near-black pixel, inkRight stays -1 and inkLeft stays the
    // width, so the result is minus the width rather than 0.
    int inkLeft = image.width(), inkRight = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (NearColour(image.pixel(x, y), Qt::black, tolerance)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    return inkRight - inkLeft + 1;
}

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared drawing objects are created before the list is built and shown.
        CreateSharedDrawingObjects();
        list.resize(320, 220);
        for (int c = 0; c < kColumns; ++c)
            list.InsertColumn(c, QString(), CListCtrlCl::LVCFMT_LEFT, 90);
        for (int r = 0; r < kRows; ++r)
            list.InsertItem(r, QString());
        list.SetRowHeight(22);
        list.show();
    }

    // Grabs the viewport alone, so image coordinates line up with visualRect, which is relative to
    // the viewport.
    QImage Cells() { return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect CellRect(int row, int column) const { return list.visualRect(list.model()->index(row, column)); }
    // The cell's centre, where no text is drawn in the tests that sample it.
    QColor Middle(const QImage& image, int row, int column) const { return image.pixelColor(CellRect(row, column).center()); }
    QColor Base() const { return list.palette().color(QPalette::Active, QPalette::Base); }

    // How many pixels of the cell are drawn in about the colour (its text).
    int TextPixels(const QImage& image, int row, int column, COLORREF colour) const
    {
        // Tolerance 60 also counts antialiased glyph pixels drawn in roughly that colour.
        return CountNearColour(image.copy(CellRect(row, column)), FromColorref(colour), 60);
    }

    CListCtrlCl list;
};

TEST_F(ListCtrlTest, FirstColumnColourStaysInForce)
{
    // The second colour for column 1 is ignored: the first stays in force on every row, and column
    // 0 keeps the palette base.
    list.SetColumnBkColor(1, kRed);
    list.SetColumnBkColor(1, kGreen);
    const QImage image = Cells();
    EXPECT_EQ(Middle(image, 0, 1), FromColorref(kRed));
    EXPECT_EQ(Middle(image, 3, 1), FromColorref(kRed));
    EXPECT_EQ(Middle(image, 0, 0), Base());
}

TEST_F(ListCtrlTest, OneCellColourReplacesEveryEarlierCellAndRowColour)
{
    list.SetRowBkColor(1, kYellow);
    list.SetRowBkColor(2, kCyan);
    QImage image = Cells();
    for (int c = 0; c < kColumns; ++c) {
        EXPECT_EQ(Middle(image, 1, c), FromColorref(kYellow)) << c;
        EXPECT_EQ(Middle(image, 2, c), FromColorref(kCyan)) << c;
    }

    // The expectation for row 3, column 2 shows that the setter takes the column first, then the
    // row; after it only that cell is coloured, so the earlier row colours, kept as cell entries,
    // are gone.
    list.SetCellBkColor(2, 3, kMagenta);
    image = Cells();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(Middle(image, r, c), r == 3 && c == 2 ? FromColorref(kMagenta) : Base()) << r << "," << c;
}

TEST_F(ListCtrlTest, CellColourLiesOverTheColumnColour)
{
    list.SetColumnBkColor(1, kRed);
    // Column first again: row 2, column 1 turns green over the column's red, while row 1 keeps the
    // red.
    list.SetCellBkColor(1, 2, kGreen);
    const QImage image = Cells();
    EXPECT_EQ(Middle(image, 2, 1), FromColorref(kGreen));
    EXPECT_EQ(Middle(image, 1, 1), FromColorref(kRed));
}

TEST_F(ListCtrlTest, TextTakesTheCellColourOverTheColumnColourOverTheDefault)
{
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            list.SetItemText(r, c, QStringLiteral("WWW"));
    // The cases check each level in turn: (0,0) the default, (0,1) the column colour, (2,1) the
    // latest cell entry, (3,2) the default again.
    list.SetTextColor(kBlue);
    list.SetColumnTextColor(1, kRed);
    list.SetCellTextColor(1, 0, kGreen);
    list.SetCellTextColor(1, 2, kMagenta);   // the earlier cell entry is gone

    struct Case {
        int row;
        int column;
        COLORREF colour;
    };
    const Case cases[] = {{0, 0, kBlue}, {0, 1, kRed}, {2, 1, kMagenta}, {3, 2, kBlue}};
    const QImage image = Cells();
    for (const Case& c : cases) {
        EXPECT_GT(TextPixels(image, c.row, c.column, c.colour), 5) << c.row << "," << c.column;
        // Each cell must show its own colour and none of the others, so text drawn twice in two
        // colours would fail.
        for (COLORREF other : {kBlue, kRed, kGreen, kMagenta}) {
            if (other == c.colour)
                continue;
            EXPECT_EQ(TextPixels(image, c.row, c.column, other), 0) << c.row << "," << c.column;
        }
    }

    // Whole-row text colours are cell entries too; a later cell call drops them.
    list.SetRowTextColor(3, kGreen);
    EXPECT_GT(TextPixels(Cells(), 3, 0, kGreen), 5);
    list.SetCellTextColor(0, 0, kMagenta);
    EXPECT_EQ(TextPixels(Cells(), 3, 0, kGreen), 0);
}

TEST_F(ListCtrlTest, SelectedRowShowsTheHighlightOverEveryColour)
{
    list.SetColumnBkColor(0, kRed);
    list.SetCellBkColor(1, 1, kGreen);
    list.selectRow(1);
    const QImage image = Cells();
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(Middle(image, 1, c), highlight) << c;
    EXPECT_EQ(Middle(image, 0, 0), FromColorref(kRed));
}

TEST_F(ListCtrlTest, RowHeightIsFixedAndZeroKeepsTheSystemHeight)
{
    // A fresh list's default section size is the system height that 0 brings back.
    const int system = CListCtrlCl().verticalHeader()->defaultSectionSize();
    EXPECT_EQ(list.rowHeight(2), 22);
    // SetRowHeight(30) returns 0 here, and the new height applies to every row.
    EXPECT_EQ(list.SetRowHeight(30), 0);
    EXPECT_EQ(list.rowHeight(0), 30);
    EXPECT_EQ(list.rowHeight(3), 30);
    // 0 restores the system height instead of making rows zero pixels tall.
    list.SetRowHeight(0);
    EXPECT_EQ(list.rowHeight(1), system);
}

TEST_F(ListCtrlTest, ColumnFormatsGiveTheHeaderItsAlignmentCodes)
{
    CListCtrlCl other;
    const int formats[] = {CListCtrlCl::LVCFMT_LEFT, CListCtrlCl::LVCFMT_RIGHT, CListCtrlCl::LVCFMT_CENTER, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(other.InsertColumn(i, QStringLiteral("H%1").arg(i), formats[i], 50), i);
    // One character per column in insertion order: left gives 0, right 2, centre 1, and the
    // unknown format 7 gives 1.
    EXPECT_EQ(other.GetHeaderCtrl()->AlignCodes(), QStringLiteral("0211"));

    // A failed insertion stores no heading, so the next column keeps its own.
    EXPECT_EQ(other.InsertColumn(-1, QStringLiteral("lost"), 0, 50), -1);
    EXPECT_EQ(other.InsertColumn(4, QStringLiteral("H4"), 0, 50), 4);
    EXPECT_EQ(other.GetHeaderCtrl()->HeadingTexts().at(4), QStringLiteral("H4"));

    EXPECT_TRUE(other.ClearHeadingTexts());
    EXPECT_TRUE(other.GetHeaderCtrl()->HeadingTexts().isEmpty());
    // Clearing the headings keeps the alignment codes, now five long with '0' for column 4, as the
    // failed insertion at -1 added none.
    EXPECT_EQ(other.GetHeaderCtrl()->AlignCodes(), QStringLiteral("02110"));
}

// The factor waits for the list's next layout, here a new size.
TEST_F(ListCtrlTest, HeaderHeightFactorScalesTheHeaderAtTheNextLayoutAndTheRowsStartBelowIt)
{
    CHeaderCtrlCl* header = list.GetHeaderCtrl();
    QCoreApplication::processEvents();
    const int plain = header->height();
    ASSERT_GT(plain, 0);
    list.SetHeaderHeightFactor(1.5f);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->height(), plain);
    // A one-pixel resize brings on that next layout.
    list.resize(list.width(), list.height() + 1);
    QCoreApplication::processEvents();
    // The scaled height is truncated, so a plain height of 25 becomes 37.
    EXPECT_EQ(header->height(), static_cast<int>(plain * 1.5f));
    // The viewport starts on the row right below the header's last row.
    EXPECT_EQ(list.viewport()->geometry().top(), header->geometry().bottom() + 1);
}

TEST_F(ListCtrlTest, HeaderGradientStepsDownToBlackAndStaysThere)
{
    // A factor of 4 makes the header over 64 rows tall, so lines past the end of the gradient can
    // be sampled.
    list.SetHeaderHeightFactor(4.0f);
    list.resize(list.width(), list.height() + 1);
    QCoreApplication::processEvents();
    CHeaderCtrlCl* header = list.GetHeaderCtrl();
    ASSERT_GT(header->height(), 64);
    const QImage image = header->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const int beyondLastColumn = kColumns * 90 + 10;
    ASSERT_LT(beyondLastColumn, image.width());
    struct Line {
        int n;
        QColor colour;
    };
    const Line lines[] = {{0, QColor(180, 179, 179)}, {1, QColor(177, 176, 176)}, {59, QColor(3, 2, 2)},
                          {60, QColor(0, 0, 0)},      {61, QColor(0, 0, 0)},      {header->height() - 1, QColor(0, 0, 0)}};
    for (const Line& line : lines) {
        EXPECT_EQ(image.pixelColor(10, line.n), line.colour) << "line " << line.n;
        // x 280 lies past the three 90-pixel columns, so the empty header area has to carry the
        // same gradient.
        EXPECT_EQ(image.pixelColor(beyondLastColumn, line.n), line.colour) << "past the columns, line " << line.n;
    }
}

TEST_F(ListCtrlTest, ColumnsCannotBeResizedByDragging)
{
    CHeaderCtrlCl* header = list.GetHeaderCtrl();
    QWidget* bar = header->viewport();
    // The last pixel of section 0, x 89, is its divider with section 1.
    const int border = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(border, 5));
    SendMove(bar, QPoint(border + 40, 5), Qt::LeftButton);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(border + 40, 5));
    // A 40-pixel drag starting on the divider leaves the width at 90.
    EXPECT_EQ(header->sectionSize(0), 90);
}

TEST_F(ListCtrlTest, ADoubleClickOnADividerSizesTheColumnToItsContent)
{
    const QString longText(30, 'W');
    list.SetItemText(1, 0, longText);
    CHeaderCtrlCl* header = list.GetHeaderCtrl();
    QWidget* bar = header->viewport();
    // Inside a heading it changes nothing.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(45, 5));
    EXPECT_EQ(header->sectionSize(0), 90);
    const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(divider, 5));
    // Column 0 grows wider than 30 W's in the list font, while column 1 keeps its 90.
    EXPECT_GT(header->sectionSize(0), QFontMetrics(list.font()).horizontalAdvance(longText));
    EXPECT_EQ(header->sectionSize(1), 90);
}

TEST_F(ListCtrlTest, OnlyPageUpOfTheNavigationKeysMovesTheSelection)
{
    // Grows the list to 40 rows, so row 20 has rows above and below for any key to move to.
    for (int r = kRows; r < 40; ++r)
        list.InsertItem(r, QString());
    list.setFocus();
    list.setCurrentCell(20, 0);
    list.selectRow(20);

    const Qt::Key swallowed[] = {Qt::Key_Down, Qt::Key_Up,   Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageDown,
                                 Qt::Key_Left, Qt::Key_Right, Qt::Key_Delete, Qt::Key_Tab};
    for (Qt::Key key : swallowed) {
        QTest::keyClick(&list, key);
        // Checked after each key, so a key that moved the row can't be hidden by a later key that
        // moved it back.
        EXPECT_EQ(list.currentRow(), 20) << key;
    }
    QTest::keyClick(&list, Qt::Key_PageUp);
    EXPECT_LT(list.currentRow(), 20);
    const auto selected = list.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // Page Up also moves the selection: exactly the new current row is selected.
    EXPECT_EQ(selected.front().row(), list.currentRow());
}


// The colour and header setters store their values for the next paint.
TEST_F(ListCtrlTest, SettersStoreForTheNextPaintAndRepaintNothing)
{
    CHeaderCtrlCl* header = list.GetHeaderCtrl();
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"cell background", [&] { list.SetCellBkColor(0, 0, kRed); }},
        {"row background", [&] { list.SetRowBkColor(1, kGreen); }},
        {"column background", [&] { list.SetColumnBkColor(2, kBlue); }},
        {"column text", [&] { list.SetColumnTextColor(0, kYellow); }},
        {"cell text", [&] { list.SetCellTextColor(1, 1, kCyan); }},
        {"row text", [&] { list.SetRowTextColor(2, kMagenta); }},
        {"default text", [&] { list.SetTextColor(kRed); }},
        {"header gradient", [&] { list.SetHeaderGradient(10, 20, 30, 2); }},
        {"header text", [&] { list.SetHeaderTextColor(kBlue); }},
        {"heading texts", [&] { list.ClearHeadingTexts(); }},
        {"header height factor", [&] { list.SetHeaderHeightFactor(2.0f); }},
    };
    // A new PaintRecorder for each setter, so a paint can't be counted against the wrong setter;
    // neither the cells nor the header may paint.
    for (const auto& [name, set] : setters) {
        PaintRecorder paints;
        set();
        EXPECT_EQ(paints.Count(list.viewport()), 0) << name;
        EXPECT_EQ(paints.Count(header->viewport()), 0) << name;
    }
}

// The text is read into a 256-character buffer, and a '&' marks the next
// character as the system draws it: "&&" shows one '&'.
TEST_F(ListCtrlTest, ACellShowsAtMost255CharactersWithAmpersandsAsMarks)
{
    // A right-aligned column puts the end of each text at the right edge, so any character past
    // the 255th would change the picture.
    CListCtrlCl right;
    right.resize(320, 120);
    right.InsertColumn(0, QString(), CListCtrlCl::LVCFMT_RIGHT, 200);
    for (int r = 0; r < 3; ++r)
        right.InsertItem(r, QString());
    right.show();
    // Row 0 holds the same 255 x's as row 1 plus 45 W's; identical cells mean only the first 255
    // characters are drawn.
    right.SetItemText(0, 0, QString(255, 'x') + QString(45, 'W'));
    right.SetItemText(1, 0, QString(255, 'x'));
    right.SetItemText(2, 0, QStringLiteral("&&&&&&&&"));
    const QImage image = right.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto cell = [&](int row) { return image.copy(right.visualRect(right.model()->index(row, 0))); };
    EXPECT_EQ(cell(0), cell(1)) << "the end of a long text is cut off";

    // The columns the ampersands are drawn in.
    const QImage marks = cell(2);
    const QFontMetrics metrics(ListLanguageFont());
    // Measured with ListLanguageFont's metrics, four ampersands lie between the advance of three
    // and that of five.
    const int inkWidth = InkWidth(marks, 60);
    EXPECT_GT(inkWidth, metrics.horizontalAdvance(QStringLiteral("&&&")));
    EXPECT_LT(inkWidth, metrics.horizontalAdvance(QStringLiteral("&&&&&"))) << "eight marks show as four ampersands";
}

// The text of column 0 stands 2 pixels further in than in the other
// columns, where the fill begins.
TEST_F(ListCtrlTest, TheFirstColumnsTextStandsTwoPixelsRightOfItsFill)
{
    for (int c = 0; c < kColumns; ++c)
        list.SetItemText(0, c, QStringLiteral("H"));
    const QImage image = Cells();
    // Scans the cell from the left and returns the x offset of the first pixel not near the base
    // colour, or -1 for a blank cell.
    const auto firstInk = [&](int column) {
        const QRect cell = CellRect(0, column);
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (!NearColour(image.pixel(x, y), Base(), 40))
                    return x - cell.left();
        return -1;
    };
    ASSERT_GE(firstInk(1), 0);
    // Column 0's H starts 2 pixels further right than column 1's, and column 2 matches column 1.
    EXPECT_EQ(firstInk(0), firstInk(1) + 2);
    EXPECT_EQ(firstInk(2), firstInk(1));
}

// A heading's '&' marks the next character as the system draws it: "&&"
// shows one '&'.
TEST_F(ListCtrlTest, AHeadingShowsItsAmpersandsAsMarks)
{
    CListCtrlCl other;
    other.resize(320, 120);
    other.InsertColumn(0, QStringLiteral("&&&&&&&&"), CListCtrlCl::LVCFMT_LEFT, 200);
    other.show();
    // Processes events so the header is laid out and sized before it is grabbed.
    QCoreApplication::processEvents();
    const QImage image = other.GetHeaderCtrl()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Only the 200 pixels of the single heading are measured.
    const QImage heading = image.copy(0, 0, 200, image.height());
    const QFontMetrics metrics(ListLanguageFont());
    const int inkWidth = InkWidth(heading, 40);
    EXPECT_GT(inkWidth, metrics.horizontalAdvance(QStringLiteral("&&&")));
    EXPECT_LT(inkWidth, metrics.horizontalAdvance(QStringLiteral("&&&&&"))) << "eight marks show as four ampersands";
}

}
