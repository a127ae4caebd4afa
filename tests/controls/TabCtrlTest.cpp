#include "BaseTabCtrl.h"
#include "EnTabCtrl.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr COLORREF kPageColour = RGB(227, 228, 238);

// Exposes the drawing steps the control hands its tabs to.
class ProbeTabCtrl : public CEnTabCtrl {
public:
    using CEnTabCtrl::CEnTabCtrl;
    using CEnTabCtrl::ButtonFaceColor;
    using CEnTabCtrl::DrawItem;
    using CEnTabCtrl::TabFillColor;
    using CEnTabCtrl::TabTextColor;
};

class TabCtrlTest : public ::testing::Test {
protected:
    void TearDown() override { CEnTabCtrl::EnableCustomLook(false, 0); }

    // The main view's page area: page colour, whole-control painting, every look bit.
    static void ViewLook(CEnTabCtrl& tabs)
    {
        CEnTabCtrl::EnableCustomLook(true, 0x1F);
        tabs.SetBkgndColor(kPageColour);
        ASSERT_TRUE(tabs.SetDrawMode(CBaseTabCtrl::OwnerDrawnAll));
    }

    static QImage Picture(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(TabCtrlTest, WithoutTabsTheViewLookPaintsOnlyTheFillsAndAWhiteAndGreyFrame)
{
    CEnTabCtrl tabs;
    tabs.resize(200, 120);
    ViewLook(tabs);
    const QImage image = Picture(tabs);

    const QColor white(255, 255, 255), grey(170, 171, 178);
    for (int x = 0; x < image.width() - 1; ++x)
        EXPECT_EQ(image.pixelColor(x, 0), white) << "top edge at " << x;
    for (int y = 0; y < image.height() - 1; ++y)
        EXPECT_EQ(image.pixelColor(0, y), white) << "left edge at " << y;
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixelColor(x, image.height() - 1), grey) << "bottom edge at " << x;
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(image.pixelColor(image.width() - 1, y), grey) << "right edge at " << y;

    // Inside the frame: the page colour in the two rows the strips beside an
    // empty tab row cover, the button face below them, and nothing else.
    EXPECT_EQ(image.pixelColor(50, 1), FromColorref(kPageColour));
    for (const int y : {2, 3, 100})
        EXPECT_EQ(image.pixelColor(50, y), FromColorref(ProbeTabCtrl().ButtonFaceColor())) << y;
    std::set<QRgb> colours;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours.size(), 2u);
}

TEST_F(TabCtrlTest, DrawModeOutsideZeroToTwoIsRefusedAndChangesNothing)
{
    CBaseTabCtrl tabs(CBaseTabCtrl::OwnerDrawnTabs);
    tabs.show();
    for (int refused : {3, -1}) {
        EXPECT_FALSE(tabs.SetDrawMode(refused)) << refused;
        EXPECT_EQ(tabs.GetDrawMode(), CBaseTabCtrl::OwnerDrawnTabs) << refused;
        EXPECT_TRUE(tabs.HasOwnerDrawStyle()) << refused;
    }
    EXPECT_TRUE(tabs.SetDrawMode(CBaseTabCtrl::SystemDrawn));
    EXPECT_FALSE(tabs.HasOwnerDrawStyle());
    EXPECT_TRUE(tabs.SetDrawMode(CBaseTabCtrl::OwnerDrawnAll));
    EXPECT_TRUE(tabs.HasOwnerDrawStyle());
}

TEST_F(TabCtrlTest, OwnerDrawStyleAskedBeforeAttachingIsAddedWhenTheControlIsAttached)
{
    CBaseTabCtrl tabs(CBaseTabCtrl::SystemDrawn);
    EXPECT_TRUE(tabs.SetDrawMode(CBaseTabCtrl::OwnerDrawnAll));
    EXPECT_FALSE(tabs.HasOwnerDrawStyle());
    tabs.show();
    EXPECT_TRUE(tabs.HasOwnerDrawStyle());

    // The enhanced control takes it from the shared look at that moment.
    CEnTabCtrl::EnableCustomLook(true, 0x01);
    CEnTabCtrl looked;
    looked.show();
    EXPECT_TRUE(looked.HasOwnerDrawStyle());
    CEnTabCtrl::EnableCustomLook(false, 0x1F);
    CEnTabCtrl plain;
    plain.show();
    EXPECT_FALSE(plain.HasOwnerDrawStyle());
}

// The item size gives owner-drawn tabs their height; a height of 0 or less,
// as the main view sets (-1, -20), and tabs the style draws keep the font's.
TEST_F(TabCtrlTest, ItemSizeGivesOwnerDrawnTabsAPositiveHeightAndReturnsTheOneBefore)
{
    struct Case {
        int drawMode;
        QSize size;
        bool fixedHeight;
    };
    const Case cases[] = {
        {CBaseTabCtrl::OwnerDrawnAll, {0, 30}, true},    {CBaseTabCtrl::OwnerDrawnTabs, {50, 30}, true},
        {CBaseTabCtrl::OwnerDrawnAll, {-1, -20}, false}, {CBaseTabCtrl::OwnerDrawnAll, {-1, 0}, false},
        {CBaseTabCtrl::SystemDrawn, {0, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.drawMode << " size " << c.size.width() << ","
                                        << c.size.height());
        CBaseTabCtrl tabs(c.drawMode);
        tabs.resize(300, 100);
        tabs.InsertItem(0, QStringLiteral("Tab"));
        tabs.show();
        const QRect fromFont = tabs.GetItemRect(0);
        EXPECT_EQ(tabs.SetItemSize(c.size), QSize(0, 0));
        EXPECT_EQ(tabs.SetItemSize(c.size), c.size);
        EXPECT_EQ(tabs.GetItemRect(0).height(), c.fixedHeight ? c.size.height() : fromFont.height());
        EXPECT_EQ(tabs.GetItemRect(0).width(), fromFont.width());
        EXPECT_EQ(tabs.DisplayRect().top(), tabs.GetItemRect(0).bottom() + 1 + 2);
    }
}

TEST_F(TabCtrlTest, HandCursorOnlyOverTabsThatCanBeChosen)
{
    MessageRecorder parent;
    auto* tabs = new CEnTabCtrl(&parent);
    tabs->setGeometry(0, 0, 400, 100);
    for (int i = 0; i < 5; ++i)
        tabs->InsertItem(i, QStringLiteral("Tab %1").arg(i));
    tabs->SetCurSel(1);
    parent.show();

    const Qt::CursorShape expected[] = {Qt::PointingHandCursor, Qt::ArrowCursor, Qt::PointingHandCursor,
                                        Qt::ArrowCursor, Qt::PointingHandCursor};
    for (int i = 0; i < 5; ++i) {
        SendMove(tabs, tabs->GetItemRect(i).center());
        EXPECT_EQ(tabs->cursor().shape(), expected[i]) << "tab " << i;
    }
    SendMove(tabs, QPoint(200, 80));
    EXPECT_EQ(tabs->cursor().shape(), Qt::ArrowCursor) << "below the tabs";

    // Choosing tab 2 makes it the one without the hand.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->GetItemRect(2).center());
    EXPECT_EQ(tabs->GetCurSel(), 2);
    SendMove(tabs, tabs->GetItemRect(2).center() + QPoint(1, 0));
    EXPECT_EQ(tabs->cursor().shape(), Qt::ArrowCursor);
    SendMove(tabs, tabs->GetItemRect(1).center());
    EXPECT_EQ(tabs->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(TabCtrlTest, ColourRoutinesStayWithinAChannel)
{
    struct Case {
        COLORREF colour;
        float factor;
        COLORREF darkened;
        COLORREF lightened;
    };
    const Case cases[] = {
        {RGB(255, 255, 255), 0.7f, RGB(178, 178, 178), RGB(255, 255, 255)},
        {RGB(0, 0, 0), 1.5f, RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(227, 228, 238), 1.5f, RGB(227, 228, 238), RGB(255, 255, 255)},
        {RGB(227, 228, 238), 0.75f, RGB(170, 171, 178), RGB(227, 228, 238)},
        {RGB(127, 168, 222), 0.9f, RGB(114, 151, 199), RGB(127, 168, 222)},
        {RGB(100, 150, 200), 1.4f, RGB(100, 150, 200), RGB(140, 210, 255)},
        {RGB(100, 150, 200), -2.0f, RGB(0, 0, 0), RGB(100, 150, 200)},
    };
    // Darkening clamps its factor to 0..1, lightening raises it to at least 1.
    for (const Case& c : cases) {
        EXPECT_EQ(CEnTabCtrl::DarkenColor(c.colour, c.factor), c.darkened) << c.factor;
        EXPECT_EQ(CEnTabCtrl::LightenColor(c.colour, c.factor), c.lightened) << c.factor;
    }
}

TEST_F(TabCtrlTest, TabFillFollowsTheLookTheSelectionAndTheTabLastDrawn)
{
    ProbeTabCtrl tabs;
    tabs.SetBkgndColor(RGB(10, 20, 30));
    const COLORREF face = tabs.ButtonFaceColor();
    struct Case {
        uint32_t look;
        bool selected;
        COLORREF expected;
    };
    const Case cases[] = {
        {0x06, true, RGB(0, 0, 0)},
        {0x04, true, CEnTabCtrl::LightenColor(face, 1.4f)},
        {0x1B, true, face},
        {0x12, false, RGB(227, 228, 238)},   // no tab drawn yet: the current item is tab 3
        {0x02, false, RGB(227, 228, 238)},
        {0x10, false, CEnTabCtrl::DarkenColor(face, 0.9f)},
        {0x01, false, RGB(10, 20, 30)},
        {0x03, false, RGB(10, 20, 30)},
    };
    for (const Case& c : cases) {
        CEnTabCtrl::EnableCustomLook(true, c.look);
        EXPECT_EQ(tabs.TabFillColor(c.selected), c.expected) << std::hex << c.look << " selected " << c.selected;
    }
    EXPECT_EQ(tabs.TabTextColor(true), RGB(229, 0, 0));
    EXPECT_EQ(tabs.TabTextColor(false), RGB(229, 229, 229));
}

TEST_F(TabCtrlTest, ColouredUnselectedTabsFillInTabColourExceptTabThree)
{
    CEnTabCtrl tabs;
    tabs.resize(500, 80);
    for (int i = 0; i < 5; ++i)
        tabs.InsertItem(i, QString());
    tabs.SetCurSel(0);
    ViewLook(tabs);
    CEnTabCtrl::EnableCustomLook(true, 0x13);   // colour and back-tab edges, no gradient
    const QImage image = Picture(tabs);

    const auto middleOf = [&](int tab) { return image.pixelColor(tabs.GetItemRect(tab).center()); };
    EXPECT_EQ(middleOf(2), QColor(114, 151, 199));
    EXPECT_EQ(middleOf(4), QColor(114, 151, 199));
    EXPECT_EQ(middleOf(3), FromColorref(kPageColour));
    // The tab drawn last is the selected one, so the frame takes its colour scheme from it.
    EXPECT_EQ(tabs.CurrentItem(), 0);
}

TEST_F(TabCtrlTest, GradientRunsFromTheFillToTheDarkenedBackground)
{
    CEnTabCtrl tabs;
    tabs.resize(300, 80);
    tabs.InsertItem(0, QString());
    tabs.InsertItem(1, QString());
    tabs.SetCurSel(0);
    ViewLook(tabs);
    const QImage image = Picture(tabs);

    // Tab 1 unselected: two-pixel bands from RGB(114,151,199) towards the
    // page colour darkened by 0.7 (its top row is the tab's edge line).
    const QRect tab = tabs.GetItemRect(1);
    const int x = tab.center().x();
    EXPECT_EQ(image.pixelColor(x, tab.top() + 1), QColor(114, 151, 199));
    const QColor low = image.pixelColor(x, tab.bottom());
    const COLORREF end = CEnTabCtrl::DarkenColor(kPageColour, 0.7f);
    EXPECT_NEAR(low.red(), GetRValue(end), 10);
    EXPECT_NEAR(low.green(), GetGValue(end), 10);
    EXPECT_NEAR(low.blue(), GetBValue(end), 10);
    EXPECT_GT(low.red(), 114) << "the bands move towards the end colour";
}

// Bands are two rows high from the top: an odd height ends one row below.
TEST_F(TabCtrlTest, AnOddGradientHeightPaintsItsLastBandOneRowBelowTheTab)
{
    ProbeTabCtrl tabs;
    tabs.InsertItem(0, QString());
    tabs.InsertItem(1, QString());
    tabs.SetCurSel(0);
    ViewLook(tabs);
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter dc(&image);
        tabs.DrawItem(dc, {1, 0, QRect(10, 5, 30, 9)});   // unselected: filled 2 rows deeper, 11 high
    }
    EXPECT_NE(image.pixelColor(20, 15), QColor(Qt::black)) << "the fill's last row";
    EXPECT_NE(image.pixelColor(20, 16), QColor(Qt::black)) << "the last band's second row";
    EXPECT_EQ(image.pixelColor(20, 17), QColor(Qt::black));
}

TEST_F(TabCtrlTest, TabTextWiderThanTheTabEndsInAnEllipsis)
{
    CEnTabCtrl tabs;
    const QFontMetrics metrics(tabs.TabFont());
    QString text = QStringLiteral("Output channel equaliser");
    const QSize size = CBaseTabCtrl::FitTextToWidth(text, metrics, 60);
    EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
    EXPECT_LE(size.width(), 60);

    QString fits = QStringLiteral("EQ");
    CBaseTabCtrl::FitTextToWidth(fits, metrics, 60);
    EXPECT_EQ(fits, QStringLiteral("EQ"));
}

// A tab's text is cut to the tab in the tab font it is drawn in, not in the
// control's smaller window font: it ends in its ellipsis inside the text
// area instead of running into the area's right edge.
TEST_F(TabCtrlTest, TabTextIsFittedInTheFontThatDrawsIt)
{
    CEnTabCtrl tabs;
    ViewLook(tabs);
    QFont small = tabs.font();
    small.setPixelSize(8);
    tabs.setFont(small);
    tabs.resize(400, 100);
    tabs.InsertItem(0, QStringLiteral("Output channel equaliser"));
    const QRect tab = tabs.GetItemRect(0);
    const QImage picture = Picture(tabs);
    // The last two columns of the text area (the tab less 3 pixels each side).
    const int areaEnd = tab.x() + tab.width() - 3;
    int textAtTheEnd = 0;
    for (int x = areaEnd - 2; x < areaEnd; ++x)
        for (int y = 0; y <= tab.bottom() + 2; ++y) {
            const QColor c = picture.pixelColor(x, y);
            textAtTheEnd += c.red() > 120 && c.green() < 90 && c.blue() < 90;   // the selected tab's red text
        }
    EXPECT_EQ(textAtTheEnd, 0);
}

}
