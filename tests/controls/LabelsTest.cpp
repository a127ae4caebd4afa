/*
 * Checks the label widgets by painting them inside a grey parent and measuring colours and ink
 * boxes in the grabbed image: a blinking font label, a transparent static, a two-state mute label,
 * a hover-sensitive hyperlink, and the click notification the font and mute labels send to their
 * parent. Board gives a label a parent like a dialog's, with a known background and a fixed 180 by
 * 30 place at (10,5), so transparency and text placement can be read from the pixels. Timers are
 * fired by hand and mouse input is simulated, so no test waits on real time.
 */
#include "ControlTestSupport.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "HyLink.h"
#include "MuteStatic.h"
#include "TransparentStatic.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QDesktopServices>
#include <QImage>
#include <QTest>
#include <QTimerEvent>
#include <QUrl>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Mid grey, so red, blue and near-white text all stand clear of it within the counting tolerances.
constexpr COLORREF kBoardColour = RGB(128, 128, 128);

// A parent with a plain background for one label, as a dialog would be.
struct Board {
    QWidget parent;
    Board()
    {
        parent.resize(200, 40);
        QPalette palette;
        palette.setColor(QPalette::Window, FromColorref(kBoardColour));
        parent.setPalette(palette);
        // With autoFillBackground the parent paints its palette's Window colour, which a
        // transparent label has to let show through.
        parent.setAutoFillBackground(true);
    }
    template <class Label>
    Label* Place(Label* label)
    {
        // Place only positions the label; the board's parent, passed to the label's constructor,
        // owns it and deletes it with the board.
        label->setGeometry(10, 5, 180, 30);
        return label;
    }
    QImage Grab() { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

int CountNear(const QImage& image, COLORREF colour, int tolerance = 30)
{
    return CountNearColour(image, FromColorref(colour), tolerance);
}

// The box of every pixel that is not the background.
QRect InkBox(const QImage& image, COLORREF background)
{
    // Tolerance 40 keeps faint antialiased pixels close to the background out of the box; an image
    // with no ink gives an invalid QRect.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!NearColour(image.pixel(x, y), FromColorref(background), 40))
                box |= QRect(x, y, 1, 1);
    return box;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlinkLight = RGB(250, 250, 250);
constexpr COLORREF kBlue = RGB(0, 0, 255);

} // namespace

TEST(FontStatic, BlinksRedAndLightOnASecondTimerAndStopsInItsTextColour)
{
    Board board;
    auto* label = board.Place(new CFontStatic(&board.parent));
    label->SetFontHeight(24);
    label->SetTextColor(kBlue);
    label->SetText(QStringLiteral("LINK"));
    EXPECT_TRUE(Timers(label).isEmpty()) << "no timer while not blinking";

    label->StartBlink();
    const auto timers = Timers(label);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front().interval, 1000);
    QImage image = board.Grab();
    // StartBlink paints phase 0 at once, so red shows before any tick and the blue text colour is
    // gone.
    EXPECT_GT(CountNear(image, kRed), 10) << "phase 0 is red";
    EXPECT_EQ(CountNear(image, kBlue), 0);

    // One tick flips to phase 1.
    FireTimer(label);
    image = board.Grab();
    EXPECT_GT(CountNear(image, kBlinkLight), 10) << "phase 1 is near-white";
    EXPECT_EQ(CountNear(image, kRed), 0);

    label->StopBlink();
    EXPECT_TRUE(Timers(label).isEmpty()) << "no ticks after StopBlink";
    image = board.Grab();
    EXPECT_GT(CountNear(image, kBlue), 10);
    // After StopBlink neither blink colour may remain, whichever phase was showing when it
    // stopped.
    EXPECT_EQ(CountNear(image, kRed) + CountNear(image, kBlinkLight), 0);
}

TEST(FontStatic, IsTransparentUntilABackgroundColourIsSet)
{
    Board board;
    auto* label = board.Place(new CFontStatic(&board.parent));
    label->SetText(QStringLiteral("x"));
    const QRect area = label->geometry();
    const int areaPixels = area.width() * area.height();
    // More than 90 percent of the 5400 label pixels must be exactly the board grey; the small "x"
    // accounts for the rest.
    EXPECT_GT(CountNear(board.Grab().copy(area), kBoardColour, 0), areaPixels * 9 / 10)
        << "the parent's background shows through";

    constexpr COLORREF kFill = RGB(230, 230, 230);
    label->SetBkColor(kFill);
    EXPECT_GT(CountNear(board.Grab().copy(area), kFill, 0), areaPixels * 9 / 10);
    // Once a fill is set, not a single pixel of the parent's grey may show inside the label.
    EXPECT_EQ(CountNear(board.Grab().copy(area), kBoardColour, 0), 0);
}

TEST(FontStatic, AlignmentFlagsOfSetTextExPlaceTheText)
{
    enum Where { Left, Centre, Right };
    const struct {
        int flags;
        Where where;
    } cases[] = {
        {0x40, Left}, {0x80, Right}, {0x20, Centre}, {0, Centre}, {0xC0, Right}, {0x60, Centre}, {0x01, Centre},
    };
    for (const auto& c : cases) {
        Board board;
        auto* label = board.Place(new CFontStatic(&board.parent));
        label->setText(QStringLiteral("ab"));
        // The text argument is empty; what paints is the window text "ab" set just before.
        label->SetTextEx(QString(), 14, kRed, c.flags);
        const QRect ink = InkBox(board.Grab().copy(label->geometry()), kBoardColour);
        ASSERT_TRUE(ink.isValid()) << c.flags;
        const int width = label->width();
        switch (c.where) {
        case Left: EXPECT_LT(ink.left(), 4) << c.flags; break;
        case Right: EXPECT_GT(ink.right(), width - 5) << c.flags; break;
        case Centre: EXPECT_NEAR(ink.center().x(), width / 2, 3) << c.flags; break;
        }
    }
}

TEST(FontStatic, SetTextExWithAnUnchangedColourKeepsAlignmentButTakesTheHeight)
{
    Board board;
    auto* label = board.Place(new CFontStatic(&board.parent));
    label->setText(QStringLiteral("ab"));
    label->SetTextEx(QStringLiteral("ignored"), 14, kRed, 0x40);
    const QRect before = InkBox(board.Grab().copy(label->geometry()), kBoardColour);

    // The colour is kRed again: this call takes the new height 24 but keeps the earlier left
    // alignment instead of the 0x80 it passes.
    label->SetTextEx(QStringLiteral("ignored"), 24, kRed, 0x80);
    const QRect after = InkBox(board.Grab().copy(label->geometry()), kBoardColour);
    EXPECT_LT(after.left(), 4) << "still left-aligned";
    EXPECT_GT(after.height(), before.height()) << "the new height paints";
    EXPECT_EQ(label->text(), QStringLiteral("ab")) << "the window text is what paints";
}

TEST(FontStatic, SetNumberShowsTheValueLessTheOffsetWithItsUnit)
{
    CFontStatic label;
    label.SetNumberFormat(0, 0, 20, QStringLiteral("dB"));
    // Shows 25 - 20 = 5 and then 3 - 20 = -17, each followed directly by the unit with no space.
    label.SetNumber(25);
    EXPECT_EQ(label.text(), QStringLiteral("5dB"));
    label.SetNumber(3);
    EXPECT_EQ(label.text(), QStringLiteral("-17dB"));
}

TEST(TransparentStatic, ChangedTextLeavesNoTraceOnTheParentsBackground)
{
    Board changed;
    auto* label = changed.Place(new CTransparentStatic(&changed.parent));
    label->SetText(QStringLiteral("WWWWWWWW"));
    // Grabbing paints the wide text once, so any pixels it left behind would still be in the later
    // grab.
    changed.Grab();
    label->SetText(QStringLiteral("i"));

    Board fresh;
    fresh.Place(new CTransparentStatic(&fresh.parent))->SetText(QStringLiteral("i"));
    // The board whose label only ever held "i" must give the same image pixel for pixel.
    EXPECT_EQ(changed.Grab(), fresh.Grab());
    // More than 5400 board-grey pixels in the 200 by 40 grab means the label's own area was not
    // filled.
    EXPECT_GT(CountNear(changed.Grab(), kBoardColour, 0), 180 * 30) << "no background of its own";
}

TEST(TransparentStatic, SetTextWithTheTextItHoldsDoesNotTouchTheWindow)
{
    CTransparentStatic label;
    label.SetText(QStringLiteral("one"));
    label.setText(QStringLiteral("two"));   // the window text changed elsewhere
    // SetText compares with the text it last stored, not with the window text, so repeating "one"
    // is skipped and "two" stays.
    label.SetText(QStringLiteral("one"));
    EXPECT_EQ(label.text(), QStringLiteral("two"));
    label.SetText(QStringLiteral("three"));
    EXPECT_EQ(label.text(), QStringLiteral("three"));
}

TEST(TransparentStatic, StaticStylesLayTheTextOut)
{
    // The long text is wider than the 180-pixel label; only SS_LEFT wraps it, while the two
    // ellipsis styles and SS_CENTERIMAGE keep it on one line.
    const QString longText = QStringLiteral("a long line of words that cannot fit into one row of the label");
    enum Where { TopLeft, Right, Centre, MiddleLeft };
    const struct {
        unsigned style;
        QString text;
        Where where;
        bool wraps;
    } cases[] = {
        {SS_LEFT, QStringLiteral("ab"), TopLeft, false},
        {SS_RIGHT, QStringLiteral("ab"), Right, false},
        {SS_CENTER, QStringLiteral("ab"), Centre, false},
        {SS_CENTERIMAGE, QStringLiteral("ab"), MiddleLeft, false},
        {SS_LEFT, longText, TopLeft, true},
        {SS_ENDELLIPSIS, longText, TopLeft, false},
        {SS_PATHELLIPSIS, longText, TopLeft, false},
        {SS_CENTERIMAGE, longText, MiddleLeft, false},
    };
    // Height of one line in the default font; ink taller than this counts as wrapped.
    const int oneLine = QFontMetrics(QFont()).height();
    for (const auto& c : cases) {
        Board board;
        auto* label = board.Place(new CTransparentStatic(&board.parent, c.style));
        label->SetTextColor(RGB(0, 0, 0));
        label->SetText(c.text);
        const QRect ink = InkBox(board.Grab().copy(label->geometry()), kBoardColour);
        ASSERT_TRUE(ink.isValid()) << c.style;
        switch (c.where) {
        case TopLeft: EXPECT_LT(ink.left(), 3) << c.style; EXPECT_LT(ink.top(), 6) << c.style; break;
        case Right: EXPECT_GT(ink.right(), label->width() - 4) << c.style; break;
        case Centre: EXPECT_NEAR(ink.center().x(), label->width() / 2, 3) << c.style; break;
        // SS_CENTERIMAGE is checked only for vertical centring, around y 15 in the 30-pixel label.
        case MiddleLeft: EXPECT_NEAR(ink.center().y(), label->height() / 2, 3) << c.style; break;
        }
        EXPECT_EQ(ink.height() > oneLine, c.wraps) << c.style << " " << c.text.toStdString();
    }
}

TEST(MuteStatic, EachStateShowsItsOwnColours)
{
    const struct {
        int state;
        COLORREF background;
        COLORREF text;
    } cases[] = {
        {1, RGB(100, 105, 109), RGB(255, 255, 255)},
        {0, RGB(200, 201, 205), RGB(255, 0, 0)},
        {7, RGB(100, 105, 109), RGB(255, 255, 255)},
    };
    // State 0 shows red on light grey, 1 and 7 both show white on dark grey, and GetState hands
    // back 7 just as it was given.
    for (const auto& c : cases) {
        CMuteStatic mute;
        mute.resize(40, 20);
        mute.SetState(c.state);
        EXPECT_EQ(mute.GetState(), c.state);
        // Not converted to RGB32; the expected value comes from rgb(), which carries full alpha.
        const QImage image = mute.grab().toImage();
        EXPECT_EQ(image.pixel(1, 1), FromColorref(c.background).rgb()) << c.state;
        EXPECT_GT(CountNear(image, c.text), 5) << c.state;
    }
}

TEST(MuteStatic, SetLanguageKeepsOnAndOffAndTheHandCursorShows)
{
    CMuteStatic chinese;
    chinese.resize(40, 20);
    chinese.SetTexts(QStringLiteral("开"), QStringLiteral("关"));
    chinese.SetLanguage(1);
    CMuteStatic plain;
    plain.resize(40, 20);
    // With SetLanguage(1), the texts passed to SetTexts change nothing painted: the image equals
    // that of a label left at its defaults.
    EXPECT_EQ(chinese.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(plain.cursor().shape(), Qt::PointingHandCursor);
}

// The notify style: a left click is the label's own, and its parent hears
// of it as a click notification, not as the press.
TEST(Labels, NotifyLabelsTakeTheirLeftClicksAndTellTheParent)
{
    constexpr int kLabelId = 1234;
    // Both label kinds are made through one maker list, so each is checked against the same kind
    // of parent and the same control id.
    const std::function<QWidget*(QWidget*)> makers[] = {
        [](QWidget* parent) { return new CFontStatic(parent); },
        [](QWidget* parent) { return new CMuteStatic(parent); },
    };
    for (const auto& make : makers) {
        MessageRecorder parent;
        QWidget* label = make(&parent);
        // The id set here travels in the notification's wParam together with STN_CLICKED.
        SetCtrlId(label, kLabelId);
        label->setGeometry(10, 5, 100, 30);
        parent.show();
        int pressesAtParent = 0;
        // Counts presses that reach the parent; the label keeps its own press, so none may arrive.
        EventCounter counter(&parent, QEvent::MouseButtonPress, pressesAtParent);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 15));
        EXPECT_EQ(parent.Of(WM_COMMAND),
                  (std::vector<RecordedMessage>{{WM_COMMAND, MakeWParam(kLabelId, STN_CLICKED), 0}}));
        EXPECT_EQ(pressesAtParent, 0);
    }
}

namespace {
// Receives URLs through the slot named to setUrlHandler and records each one instead of opening
// it.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.append(url); }
};
}

TEST(HyLink, TurnsRedUnderThePointerHoldingTheMouseTillItLeavesAndOpensItsOwnTextWhenClicked)
{
    QWidget window;
    window.resize(300, 80);
    auto* link = new CHyLink(&window);
    link->setGeometry(10, 10, 200, 30);
    link->setText(QStringLiteral("www.example.com"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(CountNear(link->grab().toImage(), kRed), 0);

    // Entering the label turns it red and makes it grab the mouse.
    SendMove(link, QPoint(20, 15));
    EXPECT_GT(CountNear(link->grab().toImage(), kRed), 5) << "hover colour";
    EXPECT_EQ(QWidget::mouseGrabber(), link) << "the mouse is held, so the move out reaches the label";
    SendMove(link, QPoint(30, 15));
    EXPECT_TRUE(link->IsHover());
    // y 45 is below the 30-pixel label, so this move leaves it, ending the hover and releasing the
    // mouse.
    SendMove(link, QPoint(20, 45));
    EXPECT_FALSE(link->IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(CountNear(link->grab().toImage(), kRed), 0) << "normal colour after leaving";
    // Hover again, so the click starts from the hovered state that holds the mouse.
    SendMove(link, QPoint(20, 15));

    UrlRecorder recorder;
    // The handler is removed right after the click, so no later http URL is sent to a recorder
    // about to be destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, 15));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "a click lets the mouse go";
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl(QStringLiteral("http://www.example.com")));
}

#include "LabelsTest.moc"
