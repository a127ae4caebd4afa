// The response graph: drags through mouse events move the model exactly as
// the filters' own drag operations say, the owner hears of a change at most
// once per tick, and the picture shows what the model holds.
#include "CFStatic.h"

#include "DataDefine.h"
#include "GraphTestSupport.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Music_InData.h"
#include "Language.h"
#include "OutputMap.h"
#include "TestReset.h"
#include "Units.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using graphtest::MessageRecorder;

// Integer midpoint; for example left 100 and right 111 give x 105.
QPoint Centre(const PlotRect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// data feeds the widget and twin is driven directly through the filters' drag operations, so the
// two can be compared after the same steps. graph is declared last, so it is destroyed before
// owner and the data it points to.
class Graph : public StartUpTest {
protected:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 230;

    Graph()
    {
        graph = std::make_unique<CFStatic>();
        graph->resize(kWidth, kHeight);
        graph->SetOwner(&owner);
        graph->AttachData(data.get(), CFStatic::KIND_OUTPUT);
        graph->ShowOutput(0);
        graph->SetGraphKind(CFStatic::KIND_OUTPUT);
        // The twin gets the graph's plot rectangle, so its filters turn pointer positions into
        // frequency, gain and width in the same way as the shown data.
        twin->SetOutCurveRect(PlotRectOf(*graph));
        graph->show();
        // Waits until the window is on screen, so the simulated mouse events reach a mapped
        // widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    // right and bottom are left plus width and top plus height, one past QRect::right() and
    // bottom(). For example left 40 with width 750 gives right 790, where QRect would say 789.
    static PlotRect PlotRectOf(const CFStatic& g)
    {
        const QRect r = g.PlotArea();
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }

    CKTV_OutData& Out(int n) { return data->GetOut(n); }
    CFilter& Band(int n, int band) { return *Out(n).GetBand(band); }

    void Move(QPoint p) { QTest::mouseMove(graph.get(), p); }
    void Press(QPoint p) { QTest::mousePress(graph.get(), Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(graph.get(), Qt::LeftButton, {}, p); }
    // The pointer moves before the press, because the hover is what sets the hit filter a press
    // acts on. An empty path releases where it pressed.
    void Drag(QPoint from, const std::vector<QPoint>& path)
    {
        Move(from);
        Press(from);
        for (QPoint p : path)
            Move(p);
        Release(path.empty() ? from : path.back());
    }

    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    std::unique_ptr<CKTV_Data> twin = std::make_unique<CKTV_Data>();   // the model driven directly
    MessageRecorder owner;
    std::unique_ptr<CFStatic> graph;
};

TEST_F(Graph, DragsMoveTheModelExactlyAsTheFiltersDragOperationsSay)
{
    // Each case: the band, whether graphic mode is on, which handle to take
    // (0 band, 1 left width, 2 right width), the pointer path.
    const struct {
        int band;
        bool graphic;
        int handle;
        std::vector<QPoint> path;
    } cases[] = {
        {10, false, 0, {{420, 60}, {500, 40}, {520, 20}}},
        {10, false, 0, {{430, -80}, {2000, 400}}},   // off the plot: held within the limits
        {14, false, 1, {{500, 120}, {470, 120}}},
        {14, false, 2, {{620, 120}, {700, 120}}},
        {20, true, 0, {{900, 40}, {100, 30}}},          // graphic mode: gain only
    };
    for (const auto& c : cases) {
        // Traces band times ten plus handle; for example band 14 with the right width handle shows
        // 142.
        SCOPED_TRACE(c.band * 10 + c.handle);
        // Both data sets get the same settings, so the shown filter and the model start out equal.
        for (CKTV_Data* d : {data.get(), twin.get()}) {
            CFilter& f = *d->GetOut(0).GetBand(c.band);
            f.SetFixedFreqMode(c.graphic);
            f.SetGain(3.0);
            f.SetBypass(0);
        }
        // Clears the old hit so Redraw marks this case's band afresh.
        graph->m_pHitFilter = nullptr;
        graph->Redraw(c.band);   // marks the band, so its width handles are live
        CFilter& shown = Band(0, c.band);
        CFilter& model = *twin->GetOut(0).GetBand(c.band);
        // Picks the handle's rectangle by the case's number: 0 the band handle, 1 the left width
        // handle, 2 the right one.
        const PlotRect start = c.handle == 0 ? shown.GetHandleRect()
                               : c.handle == 1 ? shown.GetLowWidthRect()
                                               : shown.GetHighWidthRect();
        const QPoint from = Centre(start);
        const int freqBefore = shown.GetFreq();
        const double gainBefore = shown.GetGain(), widthBefore = shown.GetBandwidth();
        Drag(from, c.path);
        // Every case must change something, either gain or width.
        EXPECT_TRUE(shown.GetGain() != gainBefore || shown.GetBandwidth() != widthBefore);
        // In graphic mode the frequency must stay put. A band-handle drag otherwise moves it,
        // while width drags are not checked for frequency.
        if (c.graphic) {
            EXPECT_EQ(shown.GetFreq(), freqBefore);
        } else if (c.handle == 0) {
            EXPECT_NE(shown.GetFreq(), freqBefore);
        }

        // The same steps straight on the model.
        const PlotPoint p0{from.x(), from.y()};
        // Band handle: BeginDrag takes the press point and the handle flag is raised. Width
        // handle: the matching width flag is raised before the offset is taken from the press
        // point, then each path point goes to DragBandwidth.
        if (c.handle == 0) {
            model.BeginDrag(p0);
            model.m_bDragHandle = 1;
            for (QPoint p : c.path)
                model.DragBand({p.x(), p.y()});
        } else {
            (c.handle == 1 ? model.m_bDragLowWidth : model.m_bDragHighWidth) = 1;
            model.SetWidthDragOffset(p0);
            for (QPoint p : c.path)
                model.DragBandwidth({p.x(), p.y()});
        }
        // Lowering the flags stands in for the release on the model; the shown filter is checked
        // below to have had its flags lowered by the real release.
        model.m_bDragHandle = model.m_bDragLowWidth = model.m_bDragHighWidth = 0;
        EXPECT_EQ(shown.GetFreq(), model.GetFreq());
        EXPECT_DOUBLE_EQ(shown.GetGain(), model.GetGain());
        EXPECT_DOUBLE_EQ(shown.GetBandwidth(), model.GetBandwidth());
        // Holds even for the path that leaves the plot at (2000, 400): gain stays within plus or
        // minus 12.
        EXPECT_LE(std::abs(shown.GetGain()), 12.0);
        EXPECT_FALSE(shown.m_bDragHandle || shown.m_bDragLowWidth || shown.m_bDragHighWidth);
    }
}

// With the low-pass at 2000 Hz, dragging the high-pass to the right edge stops at 2000. Dragging
// far left stops at 20, and the low-pass is never moved.
TEST_F(Graph, HighPassStopsAtTheLowPassAndComesBack)
{
    CFilter& hpf = *Out(0).GetHpf();
    CFilter& lpf = *Out(0).GetLpf();
    hpf.SetFreq(100, 1);
    lpf.SetFreq(2000, 1);
    graph->Redraw(-1);
    const QPoint from = Centre(hpf.GetHandleRect());
    Move(from);
    // The hover alone must have made the high-pass the hit filter before the press.
    ASSERT_EQ(graph->m_pHitFilter, &hpf);
    Press(from);
    Move({kWidth - 20, from.y()});
    EXPECT_EQ(hpf.GetFreq(), 2000);
    Move({-200, from.y()});
    EXPECT_EQ(hpf.GetFreq(), 20);
    Release({-200, from.y()});
    EXPECT_EQ(lpf.GetFreq(), 2000);
}

// Twelve moves with dx 5, 10, ..., 60 and dy -dx / 4 in integer division: -1, -2, ..., -15. Two
// ticks while the button is down yield one message, since the second tick has nothing new.
TEST_F(Graph, OwnerHearsAtMostOnceATickAndNothingAfterAClickOnEmptyPlot)
{
    Band(0, 10).SetGain(3.0);
    Band(0, 10).SetBypass(0);
    graph->Redraw(-1);
    const QPoint from = Centre(Band(0, 10).GetHandleRect());
    Move(from);
    Press(from);
    for (int dx = 5; dx <= 60; dx += 5)
        Move(from + QPoint(dx, -dx / 4));
    graph->OnTimer(CFStatic::kNotifyTimerId);
    graph->OnTimer(CFStatic::kNotifyTimerId);   // nothing new, button still down
    auto posted = owner.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].msg, WM_CURVE_BAND_DRAG);
    EXPECT_EQ(posted[0].w, 10);
    // w carries the band, 10, and l the graph id, 0x300 for output 0.
    EXPECT_EQ(posted[0].l, 0x300);

    // After the release: every tick until the owner clears the flag.
    Release(from + QPoint(60, -15));
    graph->OnTimer(CFStatic::kNotifyTimerId);
    graph->OnTimer(CFStatic::kNotifyTimerId);
    // While m_bReleased stays set, each tick posts again: two ticks give two messages. Clearing
    // the flag stops them.
    EXPECT_EQ(owner.Take().size(), 2u);
    graph->m_bReleased = false;
    graph->OnTimer(CFStatic::kNotifyTimerId);
    EXPECT_TRUE(owner.Take().empty());

    // A click where no handle lies: no drag, no band notice.
    const QPoint empty(graph->PlotArea().left() + 3, graph->PlotArea().bottom() - 3);
    Move(empty);
    Press(empty);
    Release(empty);
    graph->OnTimer(CFStatic::kNotifyTimerId);
    EXPECT_FALSE(graph->m_bReleased);
    EXPECT_TRUE(owner.Take().empty());
    // The timer keeps running after a click that started no drag.
    EXPECT_TRUE(graph->IsNotifyTimerActive());
}

// A peaking band's handle offers a move in both directions and its width handles a sideways one. A
// fixed-frequency band's handle offers only an up-and-down move, the high-pass handle a sideways
// one, and an empty spot the arrow.
TEST_F(Graph, CursorsTellWhichDragAHandleOffers)
{
    CFilter& peak = Band(0, 10);
    peak.SetGain(3.0);
    peak.SetBypass(0);
    CFilter& fixed = Band(0, 22);
    fixed.SetFixedFreqMode(1);
    fixed.SetGain(-6.0);
    fixed.SetBypass(0);
    Out(0).GetHpf()->SetFreq(100, 1);
    // Each case: where the pointer goes (after marking band 10), the cursor.
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {Centre(peak.GetHandleRect()), Qt::SizeAllCursor},
        {Centre(peak.GetLowWidthRect()), Qt::SizeHorCursor},
        {Centre(peak.GetHighWidthRect()), Qt::SizeHorCursor},
        {Centre(fixed.GetHandleRect()), Qt::SizeVerCursor},
        {Centre(Out(0).GetHpf()->GetHandleRect()), Qt::SizeHorCursor},
        {QPoint(graph->PlotArea().right() - 30, graph->PlotArea().top() + 3), Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // The pointer goes onto band 10 first, marking it so its width handles are live, then to
        // the case's point.
        Move(Centre(peak.GetHandleRect()));
        Move(c.at);
        EXPECT_EQ(graph->cursor().shape(), c.shape);
        graph->m_pHitFilter = nullptr;
        // Clearing the hit and leaving the plot make the next case's move onto band 10 count as a
        // fresh hover.
        Move(QPoint(1, 1));   // off the plot, so the next move onto band 10 is a move
    }
}

// Sharing needs both the link to be active and output 2's group to equal output 1's. With the link
// off, equal groups still do not count.
TEST_F(Graph, LinkGroupSharingCountsOnlyWhileLeftRightLinkIsActive)
{
    // Each case: the link active, output 2's group joins output 1's, the answer.
    const struct {
        int active;
        bool joined;
        bool shares;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}};
    for (const auto& c : cases) {
        g_lrLinkActive = c.active;
        g_linkGroup[1] = c.joined ? g_linkGroup[0] : 1;
        EXPECT_EQ(graph->SharesLinkGroup(), c.shares);
    }
}

TEST_F(Graph, TheEarlierTrackingsMarkTheBandUnderThePointerAndOnlyTheSecondCarriesADrag)
{
    // Each case: the tracking, whether a drag follows the pointer off the handle.
    const struct {
        // A pointer to a CFStatic member taking a plot point, called through ->* below.
        void (CFStatic::*track)(PlotPoint);
        bool carries;
    } cases[] = {{&CFStatic::TrackMouseFirst, false}, {&CFStatic::TrackMouseSecond, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carries);
        CFilter& f = Band(0, 10);
        f.SetGain(0.0);
        f.SetBypass(0);
        graph->m_pHitFilter = nullptr;
        // The handle's centre as a plot point, fed straight to the tracking without a mouse event.
        const PlotPoint onHandle = f.GetHandleRect().Center();
        (graph.get()->*c.track)(onHandle);
        EXPECT_EQ(graph->m_pHitFilter, &f);
        EXPECT_EQ(graph->HitBand(), 10);
        EXPECT_TRUE(graph->IsOverHandle());

        Press(QPoint(onHandle.x, onHandle.y));   // the drag begins on the marked band
        (graph.get()->*c.track)({onHandle.x, onHandle.y - 40});
        EXPECT_EQ(f.GetGain() > 0.0, c.carries);
        EXPECT_EQ(graph->m_pHitFilter, &f);
        Release(QPoint(onHandle.x, onHandle.y - 40));
    }
}

// Ids by kind: effect 0, mic 0 gives 0x100, music input 2 gives 2, output 11 gives 0x30B. Each
// show clears the hit filter.
TEST_F(Graph, OtherKindsCarryTheirIdsAndAMusicInputOffersOnlyFifteenBands)
{
    // Each case: the show operation, the kind and graph id after it.
    const struct {
        void (*show)(CFStatic&);
        int kind;
        int id;
    } cases[] = {
        {[](CFStatic& g) { g.ShowEffect(); }, CFStatic::KIND_EFFECT, 0},
        {[](CFStatic& g) { g.ShowMic(0); }, CFStatic::KIND_MIC, 0x100},
        {[](CFStatic& g) { g.ShowMusicInput(2); }, CFStatic::KIND_MUSIC, 2},
        {[](CFStatic& g) { g.ShowOutput(11); }, CFStatic::KIND_OUTPUT, 0x30B},
    };
    for (const auto& c : cases) {
        c.show(*graph);
        EXPECT_EQ(graph->GetGraphKind(), c.kind);
        EXPECT_EQ(graph->GraphId(), c.id);
        EXPECT_EQ(graph->m_pHitFilter, nullptr);
        EXPECT_FALSE(graph->grab().isNull());
    }

    // Hides the fixture's graph so the mouse events below reach only the music graph.
    graph->hide();   // one window under the pointer
    CFStatic music;
    music.resize(kWidth, kHeight);
    music.AttachData(data.get(), CFStatic::KIND_MUSIC);
    music.ShowMusicInput(0);
    music.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&music));
    // Each case: the band, whether the pointer picks it up.
    const struct {
        int band;
        bool picked;
    } bands[] = {{3, true}, {14, true}, {15, false}, {25, false}};
    for (const auto& b : bands) {
        SCOPED_TRACE(b.band);
        CFilter& f = *data->GetMusic(0).GetBand(b.band);
        f.SetGain(-9.0);
        f.SetBypass(0);
        music.m_pHitFilter = nullptr;
        // Moving to (1, 1) first makes the move onto the handle a real change of position.
        QTest::mouseMove(&music, QPoint(1, 1));
        QTest::mouseMove(&music, Centre(f.GetHandleRect()));
        EXPECT_EQ(music.m_pHitFilter == &f, b.picked);
        // Bypassed again so the next case finds only its own band active.
        f.SetBypass(1);
    }
}

TEST_F(Graph, LosingTheFocusTellsTheOwner)
{
    QWidget other;
    // A second shown window gives the focus somewhere to go.
    other.show();
    graph->activateWindow();
    Press(QPoint(5, 5));
    Release(QPoint(5, 5));
    graph->clearFocus();
    auto posted = owner.Take();
    ASSERT_FALSE(posted.empty());
    // The lost-focus notice is the last message posted, after anything the click itself sent.
    EXPECT_EQ(posted.back().msg, WM_CURVE_LOSTFOCUS);
}

TEST_F(Graph, OutOfRangeBandsAndUnattachedPaintingAreHarmless)
{
    // Bands 33 and 500 lie beyond the filters and mark nothing. Band 31 is output 0's high-pass,
    // as the hit filter check below shows.
    graph->Redraw(33);
    graph->Redraw(500);
    EXPECT_EQ(graph->m_pHitFilter, nullptr);
    graph->Redraw(31);
    EXPECT_EQ(graph->HitBand(), 31);
    EXPECT_EQ(graph->m_pHitFilter, Out(0).GetHpf());

    // A channel outside the data set's arrays is never shown.
    graph->ShowOutput(12);
    graph->ShowMusicInput(4);
    graph->ShowMic(1);
    graph->ShowOutput(-1);
    EXPECT_EQ(graph->GraphId(), 0x300);
    EXPECT_EQ(graph->GetGraphKind(), CFStatic::KIND_OUTPUT);

    // A graph with no data attached paints only its background, grey 44 at the centre, after
    // Redraw(5).
    CFStatic bare;
    bare.resize(400, 120);
    bare.SetGraphKind(CFStatic::KIND_OUTPUT);
    bare.Redraw(5);
    const QImage shot = bare.grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 60), QColor(44, 44, 44));
}

// --- The picture ---------------------------------------------------------------

int CountPixels(const QImage& image, const QRect& area, bool (*match)(QColor))
{
    int n = 0;
    // The area is cut to the image first, so a handle rectangle partly off the picture counts only
    // pixels inside it. Bottom and right are inclusive, as in QRect.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += match(image.pixelColor(x, y));
    return n;
}

bool IsRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool IsWhite(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }
bool IsBannerFill(QColor c) { return c == QColor(155, 155, 155); }

// The width and height come from PlotRect, whose right and bottom are exclusive, so the QRect
// covers the same pixels.
QRect ToQRect(const PlotRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

TEST_F(Graph, OnlyTheMarkedBandsMarkerIsRed)
{
    for (int band : {5, 20}) {
        Band(0, band).SetGain(6.0);
        Band(0, band).SetBypass(0);
    }
    graph->Redraw(-1);
    const QImage unmarked = graph->grab().toImage();
    // With nothing marked, no red at all in the plot.
    EXPECT_EQ(CountPixels(unmarked, graph->PlotArea(), IsRed), 0);

    graph->Redraw(5);
    const QImage marked = graph->grab().toImage();
    EXPECT_GT(CountPixels(marked, ToQRect(Band(0, 5).GetHandleRect()), IsRed), 0);
    EXPECT_EQ(CountPixels(marked, ToQRect(Band(0, 20).GetHandleRect()), IsRed), 0);
    // The unmarked band's handle is still drawn, in white.
    EXPECT_GT(CountPixels(marked, ToQRect(Band(0, 20).GetHandleRect()), IsWhite), 0);
    // The marked peaking band's width handles are framed in red.
    EXPECT_GT(CountPixels(marked, ToQRect(Band(0, 5).GetLowWidthRect()), IsRed), 0);

    // The high-pass marked: red "H", no width handles.
    graph->Redraw(Out(0).GetHpfIndex());
    const QImage hpf = graph->grab().toImage();
    // With the high-pass marked, its handle is red and band 5's width handles are no longer framed
    // in red.
    EXPECT_GT(CountPixels(hpf, ToQRect(Out(0).GetHpf()->GetHandleRect()), IsRed), 0);
    EXPECT_EQ(CountPixels(hpf, ToQRect(Band(0, 5).GetLowWidthRect()), IsRed), 0);
}

TEST_F(Graph, GreyCurvesComeOnlyFromFlaggedOutputsOneToEightOtherThanTheShownOne)
{
    for (int n = 0; n < OUTPUT_COUNT; ++n) {
        CFilter& f = Band(n, 15);
        // Gains -4, -4.5, -5 and so on per output, so every output's curve differs from every
        // other.
        f.SetGain(-4.0 - n / 2.0);
        f.SetBypass(0);
    }
    graph->Redraw(-1);
    const QImage alone = graph->grab().toImage();
    // Each case: the flagged outputs (0-based), whether a grey curve appears.
    const struct {
        std::vector<int> flagged;
        bool drawn;
    } cases[] = {{{8, 9, 10, 11}, false}, {{0}, false}, {{1}, true}, {{7}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flagged.front());
        // All flags are cleared each case, so only that case's flags count.
        std::fill(std::begin(g_graphOutputFlags), std::end(g_graphOutputFlags), 0);
        for (int i : c.flagged)
            g_graphOutputFlags[i] = 1;
        graph->Redraw(-1);
        EXPECT_EQ(graph->grab().toImage() != alone, c.drawn);
    }
}

TEST_F(Graph, AllBypassBannerSitsAtAThirdOfThePlotHeightInEitherLanguage)
{
    Band(0, 10).SetGain(3.0);
    Band(0, 10).SetBypass(0);
    // One active band means output 0 is not yet all bypassed.
    ASSERT_FALSE(Out(0).UpdateAllBypassed());
    graph->Redraw(-1);
    const QImage plain = graph->grab().toImage();
    Out(0).BypassAllBands(1);
    ASSERT_TRUE(Out(0).UpdateAllBypassed());
    QImage shots[2];
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        graph->Redraw(-1);
        shots[chinese] = graph->grab().toImage();
        const QImage& shot = shots[chinese];
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (IsBannerFill(shot.pixelColor(x, y)) && !IsBannerFill(plain.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
        ASSERT_FALSE(box.isEmpty());
        const QRect plot = graph->PlotArea();
        // Centred on half the plot width, from a third of its height down,
        // measured from the window origin.
        EXPECT_NEAR(box.center().x(), plot.width() / 2, 3);
        // For example a plot 150 high puts the banner's top between 50 and 73, counted from the
        // window's top edge.
        EXPECT_GE(box.top(), plot.height() / 3);
        EXPECT_LT(box.top(), plot.height() / 3 + 24);
    }
    // The two languages must give different pictures.
    EXPECT_NE(shots[0], shots[1]);
    g_bChinese = 0;
}

// What a painter draws over a black window.
template <typename Paint>
QImage PaintedOnBlack(const CFStatic& g, Paint paint)
{
    // The window's size in RGB32 filled black, so anything the painter draws stands out from an
    // empty background.
    QImage shot(g.size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    QPainter p(&shot);
    paint(p);
    return shot;
}

TEST_F(Graph, TheOlderPainterFramesInGreenNumbersOnlyTheFirstBandsAndLabelsTheCrossovers)
{
    // Each case: the output, the last band (0-based) that gets its number.
    const struct {
        int output;
        int lastNumbered;
    } cases[] = {{0, 4}, {7, 4}, {8, 1}, {11, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        graph->ShowOutput(c.output);
        const QImage shot = PaintedOnBlack(*graph, [&](QPainter& p) { graph->DrawOutputGraphOld(p); });
        const QRect plot = graph->PlotArea();
        // Two pixels below the plot's top-left corner the frame is green 0, 180, 0.
        EXPECT_EQ(shot.pixelColor(plot.left(), plot.top() + 2), QColor(0, 180, 0));
        EXPECT_GT(CountPixels(shot, ToQRect(Band(c.output, c.lastNumbered).GetHandleRect()), IsWhite), 0);
        EXPECT_EQ(CountPixels(shot, ToQRect(Band(c.output, c.lastNumbered + 1).GetHandleRect()), IsWhite), 0);
        EXPECT_GT(CountPixels(shot, ToQRect(Out(c.output).GetLpf()->GetHandleRect()), IsWhite), 0) << "L";
    }
}

TEST_F(Graph, TheAmpersandMarkSitsInThePlotsTopRightCorner)
{
    const QImage shot = PaintedOnBlack(*graph, [&](QPainter& p) { graph->DrawAmpersandMark(p); });
    const QRect plot = graph->PlotArea();
    // A 25 by 25 square ending at the plot's right edge, at its top.
    const QRect corner(plot.right() - 24, plot.top(), 25, 25);
    const int marked = CountPixels(shot, corner, IsWhite);
    EXPECT_GT(marked, 0);
    // The white count over the whole picture equals the corner's count, so no white lies outside
    // the corner.
    EXPECT_EQ(CountPixels(shot, shot.rect(), IsWhite), marked) << "nothing outside the corner";
}

// The axes, the empty plot and the grey curves are kept as a picture: after
// each change of what they show, the graph looks as one made afresh, which
// draws them.
TEST_F(Graph, TheKeptBackgroundFollowsEveryChangeOfTheGreyCurvesTheShownOutputAndTheSize)
{
    // The picture is made at the second paint of the same background.
    const auto shown = [&] {
        // The first grab is discarded.
        graph->grab();
        return graph->grab().toImage();
    };
    // Every output gets a distinct band 12 and is flagged, so the grey curves show each change
    // below.
    for (int n = 0; n < OUTPUT_COUNT; ++n) {
        Band(n, 12).SetGain(-3.0 - n);
        Band(n, 12).SetBypass(0);
        g_graphOutputFlags[n] = 1;
    }
    // A new graph of the same size, output and marked band, drawn once, is the picture the kept
    // one must match.
    const auto afresh = [&] {
        CFStatic fresh;
        fresh.resize(graph->size());
        fresh.AttachData(data.get(), CFStatic::KIND_OUTPUT);
        fresh.ShowOutput(graph->OutputIndex());
        fresh.Redraw(graph->m_pHitFilter ? graph->HitBand() : -1);
        return fresh.grab().toImage();
    };
    // Computed once, before any case changes the graph.
    const QPoint handle = Centre(Band(0, 20).GetHandleRect());
    // Each case: what changes, told to the graph by a repaint of its plot.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a band of an output drawn grey", [&] { Band(3, 12).SetGain(6.0); }},
        {"the crossover of an output drawn grey", [&] { Out(5).GetHpf()->SetFreq(300, 0); }},
        {"an output's flag", [&] { g_graphOutputFlags[6] = 0; }},
        {"the shown output", [&] { graph->ShowOutput(2); }},
        {"the marked band, dragged", [&] { Drag(handle, {handle + QPoint(40, -20), handle + QPoint(90, -30)}); }},
        {"an output drawn grey, while a band is marked", [&] { Band(1, 12).SetGain(2.0); }},
        {"the size", [&] { graph->resize(kWidth - 150, kHeight - 30); }},
    };
    // One draw before the loop, so the first case's before picture already has a kept background.
    graph->Redraw(-1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QImage before = shown();
        c.make();
        graph->Redraw(-1);
        const QImage after = shown();
        // Each change must show, and the result must equal a fresh graph's picture.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, afresh());
    }
}

TEST_F(Graph, LevelLabelsAreMeasuredFromTheWindowOrigin)
{
    // +9's label starts at (H div 8) + 3 while its grid line lies at top + H / 8.
    const QRect plot = graph->PlotArea();
    const QImage shot = graph->grab().toImage();
    // For example a plot 150 high from top 10 puts the +9 grid line at y 28.
    const int lineY = plot.top() + plot.height() / 8;
    EXPECT_EQ(shot.pixelColor(plot.left() + 5, lineY), QColor(100, 100, 100));
    EXPECT_EQ(graph->GridX(0), plot.left());
    // Grid position 26 lies at 10 kHz, measured from the plot's left edge.
    EXPECT_EQ(graph->GridX(26), plot.left() + FreqToX(10000, plot.width()));
}

TEST_F(Graph, GeometryFollowsTheWindow)
{
    graph->move(300, 200);
    EXPECT_EQ(graph->GetWindowRect().topLeft(), graph->mapToGlobal(QPoint(0, 0)));
    graph->resize(800, 180);
    // 800 by 180 gives a plot at 40, 10 that is 750 wide and 150 high.
    EXPECT_EQ(graph->PlotArea(), QRect(40, 10, 750, 150));
    // The channels' handles follow the new plot.
    EXPECT_LE(Out(0).GetLpf()->GetHandleRect().right, 40 + 750 + 8);

    // Also when the window is sized after the data are attached and before
    // an output is shown.
    CFStatic late;
    late.AttachData(data.get(), CFStatic::KIND_OUTPUT);
    late.resize(600, 130);
    late.Redraw(-1);
    // Width 600 gives a plot 550 wide, with the same 50-pixel margin as above, even though no
    // output was shown before the resize.
    EXPECT_EQ(Out(3).GetLpf()->GetPlotWidth(), 550);
}

} // namespace
