// Where cells lie, what is visible and how far the grid scrolls.
#include "GridTestSupport.h"
#include "TraceRecorder.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QScreen>

#include <functional>

using namespace gridtest;

namespace {

constexpr int kRow = PresetGrid::kRowHeight;

struct ClientCase {
    const char* name;
    int clientHeight;
    int lastVisibleRow;
    int lastUnobstructedRow;
    int vertMax;   // body height (6 rows) less the body's page
};
GRID_CASE_PRINTS_NAME(ClientCase)

class ClientEdges : public ::testing::TestWithParam<ClientCase> {};

const ClientCase kClientEdges[] = {
    {"RowEndingOnTheBottomEdgeIsWhole", kRow + 3 * kRow, 3, 3, 3 * kRow},
    {"RowEndingOnePixelPastIsCut", kRow + 3 * kRow - 1, 3, 2, 3 * kRow + 1},
    {"RowStartingOnTheBottomEdgeIsNotVisible", kRow + 3 * kRow + 1, 4, 3, 3 * kRow - 1},
    {"EverythingFitsExactly", kRow + 6 * kRow, 6, 6, 0},
    {"SmallerThanOneCell", kRow + 5, 1, 0, 6 * kRow - 5},
};

TEST_P(ClientEdges, DecideVisibilityAndTheScrollRange)
{
    const ClientCase& c = GetParam();
    PresetGrid fixture;
    fixture.SizeClient(c.clientHeight);
    CGridCtrl* grid = fixture.grid;
    EXPECT_EQ(grid->GetVisibleRange().GetMaxRow(), c.lastVisibleRow);
    EXPECT_EQ(grid->GetFullyVisibleRange().GetMaxRow(), c.lastUnobstructedRow);
    EXPECT_TRUE(grid->IsCellVisible(c.lastVisibleRow, 1));
    EXPECT_EQ(grid->IsCellVisible(c.lastVisibleRow + 1, 1), false);
    EXPECT_EQ(grid->GetVertScrollMax(), c.vertMax);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), c.vertMax);
    EXPECT_EQ(grid->verticalScrollBar()->pageStep(), std::max(1, c.clientHeight - kRow));
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, ClientEdges, ::testing::ValuesIn(kClientEdges),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointCase {
    const char* name;
    int x, y;   // relative to the name column's left edge and the first body row's top
    bool allowFixed;
    CGridCellID cell;
};
GRID_CASE_PRINTS_NAME(PointCase)

class PointsAtEdges : public ::testing::TestWithParam<PointCase> {};

const PointCase kPoints[] = {
    {"LastPixelOfNumberColumn", -1, 0, true, {1, 0}},
    {"FirstPixelOfNameColumn", 0, 0, true, {1, 1}},
    {"LastPixelOfNameColumn", PresetGrid::kNameWidth - 1, 0, true, {1, 1}},
    {"RightOfTheLastColumnStillHasARow", PresetGrid::kNameWidth, 0, true, {1, -1}},
    {"LastPixelOfARow", 0, kRow - 1, true, {1, 1}},
    {"FirstPixelOfTheNextRow", 0, kRow, true, {2, 1}},
    {"LastPixelOfTheHeader", 0, -1, true, {0, 1}},
    {"HeaderWithoutFixedCells", 0, -1, false, {-1, 1}},
    {"NumberColumnWithoutFixedCells", -1, 0, false, {1, -1}},
};

TEST_P(PointsAtEdges, BelongToTheCellWhoseSpanHoldsThem)
{
    const PointCase& c = GetParam();
    PresetGrid fixture;
    const int left = fixture.grid->GetFixedColumnWidth();
    const int top = fixture.grid->GetFixedRowHeight();
    EXPECT_EQ(fixture.grid->CellFromPoint(QPoint(left + c.x, top + c.y), c.allowFixed), c.cell);
}

INSTANTIATE_TEST_SUITE_P(PresetGrid, PointsAtEdges, ::testing::ValuesIn(kPoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridGeometry, PointsLeftOrAboveTheClientAreaHitNothing)
{
    PresetGrid fixture;
    EXPECT_EQ(fixture.grid->CellFromPoint(QPoint(-1, -1)), CGridCellID());
}

TEST(GridGeometry, CellRectanglesFollowTheScrollPosition)
{
    PresetGrid fixture;
    CGridCtrl* grid = fixture.grid;
    const int left = grid->GetFixedColumnWidth();
    QRect rect;
    ASSERT_TRUE(grid->GetCellRect(2, 1, &rect));
    EXPECT_EQ(rect, QRect(left, 2 * kRow, PresetGrid::kNameWidth, kRow));
    grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(grid->GetFirstVisibleCell(), CGridCellID(2, 1));
    EXPECT_FALSE(grid->GetCellRect(1, 1, &rect));   // scrolled off
    ASSERT_TRUE(grid->GetCellRect(2, 1, &rect));
    EXPECT_EQ(rect.top(), kRow);
    ASSERT_TRUE(grid->GetCellRect(2, 0, &rect));   // its row header moves with it
    EXPECT_EQ(rect.left(), 0);
    EXPECT_EQ(rect.top(), kRow);
}

TEST(GridGeometry, LineStepsStopAtTheEnds)
{
    PresetGrid fixture;
    CGridCtrl* grid = fixture.grid;
    grid->OnVScroll(SB_LINEUP);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 0);
    for (int i = 0; i < 10; ++i)
        grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), grid->GetVertScrollMax());
    // At the end the last row is whole on screen.
    EXPECT_EQ(grid->GetFullyVisibleRange().GetMaxRow(), 6);
    grid->OnVScroll(SB_TOP);
    EXPECT_EQ(grid->GetFirstVisibleCell(), CGridCellID(1, 1));
}

// The widget's pixels as its window shows them (not drawn anew).
QImage OnScreen(QWidget* widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

TEST(GridGeometry, ALineStepMovesThePixelsAndPaintsOnlyTheUncoveredStrip)
{
    PresetGrid fixture;
    CGridCtrl* grid = fixture.grid;
    QWidget* client = grid->viewport();
    QCoreApplication::processEvents();
    const int width = client->width(), height = client->height();
    for (const int code : {SB_LINEDOWN, SB_LINEUP}) {
        SCOPED_TRACE(code);
        PaintedRegion region(client);
        grid->OnVScroll(code);
        QCoreApplication::processEvents();
        const QRect strip = code == SB_LINEDOWN ? QRect(0, height - kRow, width, kRow)
                                                : QRect(0, grid->GetFixedRowHeight(), width, kRow);
        EXPECT_EQ(region.painted, QRegion(strip));
        // What is on screen is what a whole repaint draws.
        const QImage stepped = OnScreen(client);
        client->repaint();
        EXPECT_EQ(stepped, OnScreen(client));
    }
    // From a position inside a row (a dragged thumb leaves one) the pixels
    // move as far as the cells drawn move: a whole row, or none when the
    // step does not reach the next row's top.
    const std::pair<int, int> firstRowAndStart[] = {{kRow, 5}, {50, 1}};
    for (const auto& [firstRow, start] : firstRowAndStart) {
        grid->SetRowHeight(1, firstRow);
        grid->UpdateScrollBars();
        client->update();
        grid->verticalScrollBar()->setSliderPosition(start);
        QCoreApplication::processEvents();
        ASSERT_EQ(grid->GetScrollPosition(SB_VERT), start);
        const QImage dragged = OnScreen(client);
        client->repaint();
        ASSERT_EQ(dragged, OnScreen(client));
        grid->OnVScroll(SB_LINEDOWN);
        EXPECT_GT(grid->GetScrollPosition(SB_VERT), start);
        QCoreApplication::processEvents();
        const QImage stepped = OnScreen(client);
        client->repaint();
        EXPECT_EQ(stepped, OnScreen(client));
    }
}

// Each step paints what it moved: the rows below the fixed one after a page
// or a dragged thumb that brings another row first, the whole client area
// after a step to an end, nothing for a step refused or a position set, and
// a cell's own area for that cell.
TEST(GridGeometry, ScrollStepsAndCellRedrawsPaintOnlyWhatTheyChange)
{
    PresetGrid fixture;
    CGridCtrl* grid = fixture.grid;
    QWidget* client = grid->viewport();
    QScrollBar* bar = grid->verticalScrollBar();
    const QRegion body(client->rect().adjusted(0, grid->GetFixedRowHeight(), 0, 0));
    const QRegion whole(client->rect());
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &cell));
    const QRect twoCells(cell.topLeft(), QPoint(cell.right() + 1, cell.bottom() + kRow + 1));
    const struct {
        const char* name;
        std::function<void()> step;
        QRegion painted;
    } cases[] = {
        {"page up at the top", [&] { grid->OnVScroll(SB_PAGEUP); }, {}},
        {"top at the top", [&] { grid->OnVScroll(SB_TOP); }, {}},
        {"end of a scroll", [&] { grid->OnVScroll(SB_ENDSCROLL); }, {}},
        {"a cell invalidated", [&] { grid->InvalidateCellArea(CGridCellID(1, 1)); }, QRegion(cell)},
        {"a cell redrawn", [&] { grid->RedrawCell(1, 1); }, QRegion(cell)},
        {"two cells invalidated", [&] { grid->InvalidateCellArea(CGridCellRange(1, 1, 2, 1)); }, QRegion(twoCells)},
        {"page down", [&] { grid->OnVScroll(SB_PAGEDOWN); }, body},
        {"page down at the end", [&] { grid->OnVScroll(SB_PAGEDOWN); }, {}},
        {"bottom at the end", [&] { grid->OnVScroll(SB_BOTTOM); }, {}},
        {"a position set", [&] { grid->SetScrollPosition(SB_VERT, 5); }, {}},
        {"thumb within the first row shown", [&] { bar->setSliderPosition(10); }, {}},
        {"thumb to another row", [&] { bar->setSliderPosition(25); }, body},
        {"top", [&] { grid->OnVScroll(SB_TOP); }, whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::processEvents();
        PaintedRegion region(client);
        c.step();
        QCoreApplication::processEvents();
        EXPECT_EQ(region.painted, c.painted);
    }
}

// A range that shrinks under a grid scrolled to its end moves the bar back.
// Made taller, the grid is drawn whole and shows what a full repaint draws; a
// row deleted draws none of the rows below the fixed one by itself, as any
// other structural change: its caller repaints.
TEST(GridGeometry, ARangeThatShrinksUnderTheEndMovesTheBarAndDrawsOnlyOnAResize)
{
    const struct {
        const char* name;
        std::function<void(PresetGrid&)> shrink;
        bool drawnWhole;
    } cases[] = {
        {"made taller", [](PresetGrid& f) { f.SizeClient(f.grid->viewport()->height() + kRow); }, true},
        {"last row deleted", [](PresetGrid& f) { f.grid->DeleteRow(6); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PresetGrid fixture;
        CGridCtrl* grid = fixture.grid;
        QWidget* client = grid->viewport();
        grid->OnVScroll(SB_BOTTOM);
        QCoreApplication::processEvents();
        const int end = grid->GetScrollPosition(SB_VERT);
        ASSERT_GT(end, 0);
        PaintedRegion region(client);
        c.shrink(fixture);
        QCoreApplication::processEvents();
        EXPECT_LT(grid->GetScrollPosition(SB_VERT), end);
        const QRegion body(client->rect().adjusted(0, grid->GetFixedRowHeight(), 0, 0));
        EXPECT_EQ(region.painted.intersected(body), c.drawnWhole ? body : QRegion());
        if (c.drawnWhole) {
            const QImage shown = OnScreen(client);
            client->repaint();
            EXPECT_EQ(shown, OnScreen(client));
        }
    }
}

// A thumb step takes the position the thumb is held at, which the track flag
// reads while the bar's own position is still the old one; the rows below the
// fixed one are drawn again only when another row comes first.
TEST(GridGeometry, AThumbStepTakesThePositionTheThumbIsHeldAt)
{
    PresetGrid fixture;
    CGridCtrl* grid = fixture.grid;
    QWidget* client = grid->viewport();
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_EQ(grid->GetScrollPosition(SB_VERT), 0);
    const QRegion body(client->rect().adjusted(0, grid->GetFixedRowHeight(), 0, 0));
    // Held: the bar does not take the thumb's place until the grid sets it.
    bar->setTracking(false);
    const struct {
        const char* name;
        int code;
        int heldAt;
        QRegion painted;
    } cases[] = {
        {"track into the first row shown", SB_THUMBTRACK, 10, body},
        {"track within the row now first", SB_THUMBTRACK, 15, {}},
        {"position back at the top", SB_THUMBPOSITION, 0, body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = grid->GetScrollPosition(SB_VERT);
        bar->setSliderPosition(c.heldAt);
        EXPECT_EQ(grid->GetScrollPosition(SB_VERT), before);
        EXPECT_EQ(grid->GetScrollPosition(SB_VERT, true), c.heldAt);
        QCoreApplication::processEvents();
        PaintedRegion region(client);
        grid->OnVScroll(c.code);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->GetScrollPosition(SB_VERT), c.heldAt);
        EXPECT_EQ(region.painted, c.painted);
    }
}

// The diagnostic trace of SetRedraw reaches only a developer who turns it on.
TEST(GridGeometry, SetRedrawTracesItsSwitchWhenTheTraceIsOn)
{
    PresetGrid fixture;
    {
        TraceRecorder trace;
        fixture.grid->SetRedraw(false);
        fixture.grid->SetRedraw(true);
        // The option grid has no class record of its own: it is named as the grid.
        EXPECT_EQ(trace.Lines(), QStringList({"CGridCtrl: Setting redraw to FALSE", "CGridCtrl: Setting redraw to TRUE"}));
    }
    TraceRecorder untouched(TraceRecorder::Trace::LeaveAsItIs);
    fixture.grid->SetRedraw(false);
    EXPECT_TRUE(untouched.Lines().isEmpty());
}

TEST(GridGeometry, EnsureVisibleBringsAHiddenRowWhollyIntoView)
{
    PresetGrid fixture;
    fixture.grid->EnsureVisible(6, 1);
    EXPECT_TRUE(fixture.grid->IsCellVisible(6, 1));
    EXPECT_EQ(fixture.grid->GetFullyVisibleRange().GetMaxRow(), 6);
    fixture.grid->EnsureVisible(1, 1);
    EXPECT_EQ(fixture.grid->GetFirstVisibleCell().row, 1);
}

TEST(GridGeometry, AResizeRecomputesTheRangesAndLeavesTheKeyboardFocusAlone)
{
    PresetGrid fixture;
    auto* other = new QLineEdit(&fixture.owner);
    other->move(0, 200);
    other->show();
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(other->hasFocus());
    fixture.SizeClient(kRow + 6 * kRow);
    EXPECT_EQ(fixture.grid->GetVertScrollMax(), 0);
    fixture.SizeClient(kRow + 2 * kRow);
    EXPECT_EQ(fixture.grid->GetVertScrollMax(), 4 * kRow);
    EXPECT_TRUE(other->hasFocus());
}

TEST(GridGeometry, AColumnWiderThanTheClientScrollsSideways)
{
    PresetGrid fixture;
    CGridCtrl* grid = fixture.grid;
    const int clientWidth = grid->viewport()->width();
    grid->SetColumnWidth(1, clientWidth);
    grid->UpdateScrollBars();
    EXPECT_EQ(grid->GetHorzScrollMax(), grid->GetFixedColumnWidth());
    // A position inside a column makes the next one the first shown; with
    // one body column the first stays.
    grid->OnHScroll(SB_PAGEDOWN);
    EXPECT_EQ(grid->GetScrollPosition(SB_HORZ), grid->GetHorzScrollMax());
    EXPECT_EQ(grid->GetFirstVisibleCell().col, 1);
}

}  // namespace
