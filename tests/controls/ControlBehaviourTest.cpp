/*
 * Tests behaviour shared by several button classes, and the memory-DC painting helper. Typed
 * suites run the same cases over each button class: mouse moves reported to the parent as
 * WM_CTRL_MOUSEOVER, the hand cursor, and hover passed between linked neighbours. Placed and the
 * LinkedHoverTest fixture build these buttons on shown recording parents. Free tests cover
 * MouseKeyFlags, StretchBitmap and CMemDC, which paints into a surface mapped onto a target
 * rectangle and copies the result back once, either on CopyToTarget or when it is destroyed. Pixel
 * comparisons check that buffered drawing matches direct drawing across pixel ratios and
 * transforms, and a PDF page shows it drawing straight on its target.
 */
#include "BitButton.h"
#include "BtnPng.h"
#include "ComBoxBtn.h"
#include "ControlBehaviour.h"
#include "MemDC.h"
#include "XPButton.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kCtrlId = 2700;

// A control of each class that reports mouse moves, placed on a shown parent.
template <class Control>
struct Placed {
    MessageRecorder parent;
    // The control is a child of the recorder, which deletes it; parent is declared first, so it
    // exists by the time this initializer runs.
    Control* control = new Control(&parent);

    Placed()
    {
        SetCtrlId(control, kCtrlId);
        control->setGeometry(20, 20, 60, 24);
        parent.show();
    }
};

template <class Control>
class MouseReportTest : public ::testing::Test {};
using ReportingControls = ::testing::Types<CBitButton, CBtnPng, CComBoxBtn>;
TYPED_TEST_SUITE(MouseReportTest, ReportingControls);

TYPED_TEST(MouseReportTest, SendsOneReportPerNewPointAndTheFirstMoveAlways)
{
    Placed<TypeParam> placed;
    placed.control->EnableMouseNotify(true);

    // Two moves to the same point must give one report, so the repeat is dropped while the first
    // move is always reported.
    SendMove(placed.control, QPoint(5, 5));
    SendMove(placed.control, QPoint(5, 5));
    EXPECT_EQ(placed.parent.Of(WM_CTRL_MOUSEOVER).size(), 1u);

    SendMove(placed.control, QPoint(6, 5));
    const auto reports = placed.parent.Of(WM_CTRL_MOUSEOVER);
    ASSERT_EQ(reports.size(), 2u);
    // lParam names the control by its id.
    EXPECT_EQ(reports[1].lParam, kCtrlId);
    EXPECT_EQ(reports[1].wParam, 0);   // no key held
}

TYPED_TEST(MouseReportTest, ReportsNothingUntilEnabled)
{
    Placed<TypeParam> placed;
    SendMove(placed.control, QPoint(5, 5));
    EXPECT_TRUE(placed.parent.Of(WM_CTRL_MOUSEOVER).empty());
}

TYPED_TEST(MouseReportTest, ShowsTheHandCursor)
{
    Placed<TypeParam> placed;
    // No call sets the cursor here, so the hand is the control's own from construction.
    EXPECT_EQ(placed.control->cursor().shape(), Qt::PointingHandCursor);
}

TEST(MouseKeyFlags, CarryEveryHeldButtonAndTheShiftAndControlKeys)
{
    struct FlagsCase {
        Qt::MouseButtons held;
        Qt::KeyboardModifiers keys;
        intptr_t flags;
    };
    // Alt has no flag, so the first case gives 0; buttons held together OR their flags, as in the
    // last case.
    const FlagsCase cases[] = {
        {Qt::NoButton, Qt::AltModifier, 0},
        {Qt::LeftButton, Qt::NoModifier, MK_LBUTTON},
        {Qt::RightButton, Qt::ShiftModifier, MK_RBUTTON | MK_SHIFT},
        {Qt::MiddleButton, Qt::ControlModifier, MK_MBUTTON | MK_CONTROL},
        {Qt::XButton1, Qt::NoModifier, MK_XBUTTON1},
        {Qt::XButton2 | Qt::LeftButton, Qt::NoModifier, MK_XBUTTON2 | MK_LBUTTON},
    };
    for (const FlagsCase& c : cases) {
        const QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, c.held, c.keys);
        EXPECT_EQ(MouseKeyFlags(move), c.flags) << c.held.toInt();
    }
    EXPECT_EQ(MK_XBUTTON1, 0x20);
    EXPECT_EQ(MK_XBUTTON2, 0x40);
}

TEST(XPButtonCursor, ShowsTheArrowWhenTheHandIsSwitchedOff)
{
    Placed<CXPButton> placed;
    EXPECT_EQ(placed.control->cursor().shape(), Qt::PointingHandCursor);
    placed.control->SetHandCursor(false);
    EXPECT_EQ(placed.control->cursor().shape(), Qt::ArrowCursor);
}

// Three buttons in a row: the middle one is linked to both neighbours, the
// first one to the middle only, so a hover passed on must stop there.
template <class Button>
class LinkedHoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Placed 70 pixels apart at 60 pixels wide, the buttons do not overlap, so a move on one
        // is never on another.
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new Button(&parent);
            buttons[i]->setGeometry(10 + 70 * i, 10, 60, 24);
        }
        buttons[0]->SetLinkedButtons(buttons[1], nullptr);
        buttons[1]->SetLinkedButtons(buttons[0], buttons[2]);
        parent.show();
    }

    // The move, and the rest on the button that a hover may wait for.
    void Enter(Button* button)
    {
        SendMove(button, QPoint(5, 5));
        // qWaitFor polls for up to 1000 ms and returns false if the hover never comes, which the
        // EXPECT then reports.
        EXPECT_TRUE(QTest::qWaitFor([button] { return button->IsHover(); }, 1000));
    }

    MessageRecorder parent;
    Button* buttons[3] = {};
};
using LinkingButtons = ::testing::Types<CBitButton, CBtnPng>;
TYPED_TEST_SUITE(LinkedHoverTest, LinkingButtons);

TYPED_TEST(LinkedHoverTest, HoverReachesTheLinkedButtonsOnlyAndLeavingClearsThem)
{
    auto** b = this->buttons;
    this->Enter(b[0]);
    EXPECT_TRUE(b[0]->IsHover());
    EXPECT_TRUE(b[1]->IsHover());
    EXPECT_FALSE(b[2]->IsHover()) << "a linked button passes nothing on";

    // Leaving button 0 must clear both its own hover and the one it gave button 1.
    SendLeave(b[0]);
    EXPECT_FALSE(b[0]->IsHover());
    EXPECT_FALSE(b[1]->IsHover());
}

TYPED_TEST(LinkedHoverTest, CheckedButtonPassesNothingOnAndUncheckingClearsTheLinks)
{
    auto** b = this->buttons;
    // With button 1 checked, entering it must pass no hover to either neighbour.
    b[1]->SetCheck(1);
    this->Enter(b[1]);
    EXPECT_TRUE(b[1]->IsHover());
    EXPECT_FALSE(b[0]->IsHover());
    EXPECT_FALSE(b[2]->IsHover());

    // The neighbours' linked hover is set by hand, so unchecking has something to clear.
    b[0]->SetLinkedHover(true);
    b[2]->SetLinkedHover(true);
    b[1]->SetCheck(0);
    EXPECT_FALSE(b[0]->IsHover());
    EXPECT_FALSE(b[2]->IsHover());
}

// Only the class's own show command forgets the links on hiding.
TYPED_TEST(LinkedHoverTest, HidingByTheShowCommandForgetsTheLinks)
{
    auto** b = this->buttons;
    // Qt's own hide and show are called, not ShowWindow.
    b[1]->hide();
    b[1]->show();
    this->Enter(b[1]);
    EXPECT_TRUE(b[0]->IsHover()) << "Qt's own hide keeps them";
    EXPECT_TRUE(b[2]->IsHover());
    // Leaving clears the hovers before the second half of the test.
    SendLeave(b[1]);

    b[1]->ShowWindow(0);
    // ShowWindow(0) then ShowWindow(1) hides and shows the button through the class's command, so
    // the links are gone and the next hover reaches no neighbour.
    b[1]->ShowWindow(1);
    EXPECT_TRUE(b[1]->isVisible());
    this->Enter(b[1]);
    EXPECT_FALSE(b[0]->IsHover());
    EXPECT_FALSE(b[2]->IsHover());
}

TEST(StretchBitmap, SameSizeIsAPixelCopyAndOtherSizesAreStretched)
{
    QImage source(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 60, y * 80, 7));
    const QPixmap pixmap = QPixmap::fromImage(source);

    EXPECT_EQ(StretchBitmap(pixmap, 4, 3).toImage().convertToFormat(QImage::Format_RGB32), source);
    const QImage stretched = StretchBitmap(pixmap, 8, 6).toImage();
    EXPECT_EQ(stretched.size(), QSize(8, 6));
    // Doubling both sides maps target (7,5) back to source (3,2), and without smoothing the pixel
    // keeps that exact value.
    EXPECT_EQ(stretched.pixel(7, 5), source.pixel(3, 2)) << "no smoothing between pixels";
    EXPECT_EQ(pixmap.size(), QSize(4, 3)) << "the source stays as it was";
    EXPECT_EQ(StretchBitmap(pixmap, 8, 6).cacheKey(), StretchBitmap(pixmap, 8, 6).cacheKey())
        << "each paint draws the same picture, whose scaled copy is kept";
}

// A white 40 by 30 target, so any pixel a memory DC changes stands out.
QImage BlankImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(MemDC, DrawsInTheTargetsCoordinatesAndCopiesOnce)
{
    QImage image = BlankImage();
    QPainter target(&image);
    const QRect area(10, 10, 20, 10);
    {
        CMemDC dc(&target, &area);
        // The DC covers (10,10) to (29,19) of the image and draws to a surface of its own rather
        // than straight on the target.
        ASSERT_TRUE(dc.IsOffscreen());
        // The memory DC is itself the surface, wherever a painter is wanted.
        CMemDC* self = dc;
        EXPECT_EQ(self, &dc);
        EXPECT_EQ(dc.operator->(), &dc);
        // The DC converts to a QPainter, so code written for a painter draws on it unchanged, in
        // the target's coordinates: (12,12) lies inside the rectangle.
        QPainter& surface = dc;
        surface.fillRect(12, 12, 4, 4, Qt::red);
        EXPECT_EQ(image.pixel(13, 13), qRgb(255, 255, 255)) << "nothing reaches the target before the copy";
        dc.CopyToTarget();
        EXPECT_EQ(image.pixel(13, 13), qRgb(255, 0, 0));
        // Drawn after the copy, this blue square must never reach the image.
        dc->fillRect(20, 12, 4, 4, Qt::blue);
    }
    // The target painter is ended before the image is read, so all drawing on it has finished.
    target.end();
    EXPECT_EQ(image.pixel(21, 13), qRgb(255, 255, 255)) << "after CopyToTarget the destructor copies nothing";
}

// Only the mapping and the render hints come from the target; font, pen and
// brush are a fresh surface's until the caller chooses its own.
TEST(MemDC, TakesTheTargetsMappingAndRenderHintsButNotItsFontPenOrBrush)
{
    QImage image = BlankImage();
    QPainter target(&image);
    target.setFont(QFont(QStringLiteral("Liberation Serif"), 31, QFont::Bold));
    target.setPen(QPen(Qt::red, 5));
    target.setBrush(Qt::blue);
    target.setBackground(Qt::green);
    target.translate(3, 4);
    QPixmap freshSurface(4, 4);
    // A painter on a new pixmap supplies the default font, pen, brush and background to compare
    // with.
    QPainter fresh(&freshSurface);
    const QRect area(10, 10, 20, 10);
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.setRenderHint(QPainter::TextAntialiasing, false);
    CMemDC dc(&target, &area);
    EXPECT_EQ(dc.renderHints(), target.renderHints()) << "pictures and texts drawn as on the target";
    EXPECT_EQ(dc.font(), fresh.font());
    EXPECT_EQ(dc.pen(), fresh.pen());
    EXPECT_EQ(dc.brush(), fresh.brush());
    EXPECT_EQ(dc.background(), fresh.background());
    EXPECT_EQ(dc.transform().map(QPoint(10, 10)), QPoint(0, 0)) << "the rectangle's corner is the surface's origin";
}

TEST(MemDC, StartsFromTheTargetsPixelsWhenAskedAndFromItsBackgroundOtherwise)
{
    QImage image = BlankImage();
    image.setPixel(15, 15, qRgb(0, 200, 0));
    QPainter target(&image);
    target.setBackground(QColor(10, 20, 30));
    const QRect area(10, 10, 20, 10);
    {
        // With true, the surface starts as a copy of the target's pixels, so destroying it writes
        // the same green pixel back.
        CMemDC copied(&target, &area, true);
    }
    EXPECT_EQ(image.pixel(15, 15), qRgb(0, 200, 0));
    {
        // Without it, the surface starts filled with the target's background colour, which the
        // destructor copies over the whole rectangle, (15,15) included.
        CMemDC filled(&target, &area);
    }
    target.end();
    EXPECT_EQ(image.pixel(15, 15), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "outside the rectangle nothing changes";
}

// Paints its whole paint event through a memory DC given no rectangle.
class BufferedWidget : public QWidget {
public:
    using QWidget::QWidget;
    // Set on each paint to the rectangle the DC says it covers.
    QRect painted;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Given no rectangle, the DC takes its area from the paint being done.
        CMemDC dc(&painter);
        painted = dc.PaintRect();
    }
};

TEST(MemDC, WithoutARectangleCoversTheAreaBeingPainted)
{
    QWidget window;
    window.resize(200, 150);
    auto* widget = new BufferedWidget(&window);
    widget->setGeometry(30, 40, 100, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // repaint paints at once, so painted is already set when it returns.
    widget->repaint(QRect(10, 20, 30, 15));
    EXPECT_EQ(widget->painted, QRect(10, 20, 30, 15));
    widget->repaint(QRegion(5, 5, 10, 10) + QRegion(50, 40, 20, 20));
    // The box from (5,5) to (69,59) inclusive is 65 wide and 55 high.
    EXPECT_EQ(widget->painted, QRect(5, 5, 65, 55)) << "two areas: the box around both";
}

// Thin lines and half-pixel edges show whether the surface has the target's
// resolution or is scaled up at the copy: through a world scale and at each
// pixel ratio a screen may have, whether the surface starts from the
// target's pixels or from its background.
TEST(MemDC, DrawingThroughAScaledPainterAtAnyPixelRatioLandsAsDrawnDirectly)
{
    const auto draw = [](QPainter& painter) {
        painter.setPen(QPen(Qt::red, 0));
        painter.drawLine(QPointF(2, 3), QPointF(15, 9));
        painter.fillRect(QRectF(4.5, 6.5, 3, 2), Qt::blue);
    };
    const auto target = [](qreal ratio) {
        QImage image(QSize(40, 30) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        // A green pixel inside the area shows whether the target's pixels were kept.
        image.setPixel(QPoint(7, 9) * ratio, qRgb(0, 200, 0));
        return image;
    };
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        for (const bool worldScale : {false, true}) {
            for (const bool copyBackground : {false, true}) {
                const auto prepare = [&](QPainter& painter) {
                    if (worldScale) {
                        painter.translate(2, 1);
                        painter.scale(2, 2);
                    }
                    painter.setBackground(Qt::white);
                };
                const QRect area(1, 1, 16, 12);
                // The direct image gets the same preparation and, when the background is not
                // copied, the same fill of the area first, so both images should end with
                // identical pixels.
                QImage direct = target(ratio);
                {
                    QPainter painter(&direct);
                    prepare(painter);
                    // A surface not copied from the target starts as its background.
                    if (!copyBackground)
                        painter.fillRect(area, painter.background());
                    draw(painter);
                }
                QImage buffered = target(ratio);
                {
                    QPainter painter(&buffered);
                    prepare(painter);
                    CMemDC dc(&painter, &area, copyBackground);
                    draw(dc);
                }
                EXPECT_EQ(buffered, direct) << "ratio " << ratio << (worldScale ? ", world scale" : "")
                                            << (copyBackground ? ", copied background" : "");
            }
        }
    }
}

TEST(MemDC, DrawsStraightOnAPrintedPage)
{
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("page.pdf"));
    QPainter target(&writer);
    // On a PDF page the DC sets up no surface of its own, and Painter hands back the target
    // painter itself.
    CMemDC dc(&target);
    EXPECT_FALSE(dc.IsOffscreen());
    EXPECT_EQ(&dc.Painter(), &target);
}

}
