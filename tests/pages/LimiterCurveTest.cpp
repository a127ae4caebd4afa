// The limiter curve: the knee follows the threshold, a drag sets the
// threshold from the height alone, within 0..420, into the output.
#include "COM_EXT_LIMStatic.h"

#include "KTV_Data.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "TestReset.h"
#include "TraceRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

class LimiterCurve : public StartUpTest {
protected:
    LimiterCurve()
    {
        curve.resize(445, 440);
        curve.CalcLayout();
        curve.SetMode(CCOM_EXT_LIMStatic::MODE_TRANSFER);
        curve.SetChannelArray(data.get());
        curve.SelectChannel(0);
        curve.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&curve));
    }
    void Paint() { curve.grab(); }
    void DragKnee(QPoint to)
    {
        Paint();
        const QPoint from = curve.HandleRect().center();
        QTest::mouseMove(&curve, QPoint(1, 1));   // a real move onto the handle next
        QTest::mouseMove(&curve, from);
        QTest::mousePress(&curve, Qt::LeftButton, {}, from);
        QTest::mouseMove(&curve, to);
        QTest::mouseRelease(&curve, Qt::LeftButton, {}, to);
    }

    std::unique_ptr<CKTV_Data> data = std::make_unique<CKTV_Data>();
    CCOM_EXT_LIMStatic curve;
};

TEST_F(LimiterCurve, PlotAndScalesFollowTheClientArea)
{
    EXPECT_EQ(curve.PlotArea(), QRect(20, 5, 415, 420));
    curve.SetMode(CCOM_EXT_LIMStatic::MODE_TRANSFER);
    EXPECT_EQ(curve.GetMode(), 3);
}

TEST_F(LimiterCurve, TheKneeSitsWhereTheThresholdSays)
{
    // Each case: the threshold, the knee in pixels.
    const struct {
        int threshold;
        QPointF knee;
    } cases[] = {{420, {435, 5}}, {0, {20, 425}}, {300, {20 + 300 * 415 / 420.0, 125}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        data->GetOut(0).SetLimThreshold(static_cast<int16_t>(c.threshold));
        curve.Refresh();
        Paint();
        EXPECT_NEAR(curve.KneePoint().x(), c.knee.x(), 1e-9);
        EXPECT_NEAR(curve.KneePoint().y(), c.knee.y(), 1e-9);
        EXPECT_EQ(curve.HandleRect().size(), QSize(6, 6));
    }
}

TEST_F(LimiterCurve, ThresholdsThatReachTheOutputOtherwiseShowAtTheNextPaint)
{
    // A received preset, say: nothing tells the curve, yet it draws the output's own value.
    data->GetOut(0).SetLimThreshold(0);
    Paint();
    EXPECT_EQ(curve.ShownThreshold(), 0);
    EXPECT_EQ(curve.KneePoint(), QPointF(20, 425));
    // A drag back to the value the curve was selected with is a change.
    DragKnee({300, -50});
    EXPECT_EQ(data->GetOut(0).GetLimThreshold(), CCOM_EXT_LIMStatic::kLevelMax);
    EXPECT_EQ(curve.ShownThreshold(), CCOM_EXT_LIMStatic::kLevelMax);
}

TEST_F(LimiterCurve, DragsWriteTheThresholdWithinItsRangeIntoTheOutput)
{
    // Each case: where the pointer goes, the threshold then.
    const struct {
        QPoint to;
        int threshold;
    } cases[] = {{{300, -50}, 420}, {{300, 600}, 0}, {{10, 225}, 200}, {{400, 125}, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        DragKnee(c.to);
        EXPECT_EQ(curve.ShownThreshold(), c.threshold);
        EXPECT_EQ(data->GetOut(0).GetLimThreshold(), c.threshold);
        EXPECT_FALSE(curve.IsDragging());
    }
}

TEST_F(LimiterCurve, OnlyTheLeftButtonEndsAKneeDrag)
{
    Paint();
    const QPoint from = curve.HandleRect().center();
    QTest::mouseMove(&curve, QPoint(1, 1));
    QTest::mouseMove(&curve, from);
    QTest::mousePress(&curve, Qt::LeftButton, {}, from);
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(other);
        QTest::mousePress(&curve, other, {}, from);
        QTest::mouseRelease(&curve, other, {}, from);
        EXPECT_TRUE(curve.IsDragging());
    }
    QTest::mouseMove(&curve, {300, 225});
    QTest::mouseRelease(&curve, Qt::LeftButton, {}, {300, 225});
    EXPECT_FALSE(curve.IsDragging());
    EXPECT_EQ(data->GetOut(0).GetLimThreshold(), 200);
}

// The press holds the mouse: the cursor keeps the shape the press found,
// whatever the pointer crosses, and the release shows the one the control
// asks for.
TEST_F(LimiterCurve, APressKeepsTheCursorItFoundUntilTheRelease)
{
    data->GetOut(0).SetLimThreshold(200);
    curve.Refresh();
    Paint();
    const QPoint handle = curve.HandleRect().center();
    const QPoint off(100, 100);
    ASSERT_FALSE(curve.HandleRect().contains(off));
    // Each case: where the press is, where the pointer goes, the cursor the
    // press finds, the one after the release.
    const struct {
        const char* name;
        QPoint press;
        QPoint to;
        Qt::CursorShape found;
        Qt::CursorShape released;
    } cases[] = {
        {"off the handle, then over it", off, handle, Qt::ArrowCursor, Qt::SizeBDiagCursor},
        {"on the handle, then away", handle, off, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->GetOut(0).SetLimThreshold(200);
        curve.Refresh();
        Paint();
        QTest::mouseMove(&curve, QPoint(1, 1));
        QTest::mouseMove(&curve, c.press);
        ASSERT_EQ(curve.cursor().shape(), c.found);
        QTest::mousePress(&curve, Qt::LeftButton, {}, c.press);
        QTest::mouseMove(&curve, c.to);
        EXPECT_EQ(curve.cursor().shape(), c.found);
        QTest::mouseRelease(&curve, Qt::LeftButton, {}, c.to);
        EXPECT_EQ(curve.cursor().shape(), c.released);
    }
}

TEST_F(LimiterCurve, OnlyALeftPressTakesTheFocus)
{
    QWidget dialog;
    auto* field = new QLineEdit(&dialog);
    auto* held = new CCOM_EXT_LIMStatic(&dialog);
    held->setGeometry(0, 30, 445, 440);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    // Each case: the button pressed on the curve, whether the curve takes the focus.
    const struct {
        Qt::MouseButton button;
        bool takes;
    } cases[] = {{Qt::RightButton, false}, {Qt::MiddleButton, false}, {Qt::LeftButton, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        field->setFocus();
        QTest::mouseClick(held, c.button, {}, QPoint(50, 50));
        EXPECT_EQ(held->hasFocus(), c.takes);
        EXPECT_EQ(field->hasFocus(), !c.takes);
    }
}

// Loading the sizing cursor is marked in the diagnostic trace; the system's
// cursor is always there, so the fallback's mark never comes.
TEST(LimiterCurveTrace, LoadingTheCursorIsTraced)
{
    TraceRecorder trace;
    CCOM_EXT_LIMStatic curve;
    EXPECT_EQ(trace.Lines(), QStringList{"loading from IDC_HAND"});
}

TEST_F(LimiterCurve, TheInputGridLinesCrossTheBottomEdgeAndStopBelowTheTopEdge)
{
    const QImage shot = curve.grab().toImage();
    const QRect plot = curve.PlotArea();
    const QColor frame(0, 180, 0);
    const QColor grid(21, 100, 21);
    for (const int k : {100, 200, 300}) {
        SCOPED_TRACE(k);
        const int x = plot.left() + static_cast<int>(plot.width() / 420.0 * k);
        EXPECT_EQ(shot.pixelColor(x, plot.top()), frame);
        EXPECT_EQ(shot.pixelColor(x, plot.top() + 1), grid);
        EXPECT_EQ(shot.pixelColor(x, plot.bottom()), grid);
    }
}

TEST_F(LimiterCurve, AttachedLevelControlsFollowTheDrag)
{
    QWidget holder;
    auto* edit = new CNumEdit(&holder);
    auto* spin = new CNumSpin(&holder);
    spin->SetBuddy(edit);
    spin->SetRange(0, 420);
    curve.SetLevelControls(spin, edit);
    DragKnee({100, 125});
    EXPECT_EQ(spin->GetPos(), 300);
    EXPECT_EQ(edit->GetValue(), 300);
    EXPECT_TRUE(edit->IsHighlight());
    EXPECT_EQ(data->GetOut(0).GetLimThreshold(), 300);
}

TEST_F(LimiterCurve, OutputsNineToTwelveKeepThePreviousColour)
{
    curve.SelectChannel(3);
    const ARGBColor fourth = curve.CurveColor();
    EXPECT_EQ(fourth, g_clrOutput[3]);
    for (int n = 8; n < 12; ++n) {
        curve.SelectChannel(n);
        EXPECT_EQ(curve.GetChannel(), n);
        EXPECT_EQ(curve.CurveColor(), fourth);
    }
    curve.SelectChannel(12);
    EXPECT_EQ(curve.GetChannel(), 11);
}

TEST_F(LimiterCurve, TheCompressorAndExpanderOperationsDrawNothing)
{
    QImage shot(curve.size(), QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    const QImage before = shot;
    {
        QPainter p(&shot);
        curve.DrawCompressor(p);
        curve.DrawExpander(p);
    }
    EXPECT_EQ(shot, before);
}

} // namespace
