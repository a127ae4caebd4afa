/*
 * Exercises a button that shows the chosen item of a drop-down list and, when pressed, opens that
 * list in its own window below or above itself. The fixture's Make builds a fresh recording parent
 * and button, gives the button its bitmaps and creates the drop list. Fill replaces the items.
 * Choices reach the parent as WM_DROPLIST_SELECT messages, which MessageRecorder keeps for
 * comparison. The tests check where the list opens and how high it is, how presses, focus loss and
 * double clicks open and close it, that SetCurSel repaints only on a change and tells no one, and
 * how wheel notches step the selection.
 */
#include "ComBoxBtn.h"
#include "DropListWnd.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Skins.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kCtrlId = 2820;
constexpr int kListId = 2820;

class ComBoxBtnTest : public ::testing::Test {
protected:
    void SetUp() override { Make(); }

    // A fresh parent and button, for each case of a table.
    void Make()
    {
        // Replacing the recorder deletes the previous one and, through Qt's ownership of children,
        // the button made on it; the button pointer is then set to the new one.
        parent = std::make_unique<MessageRecorder>();
        button = new CComBoxBtn(parent.get());
        SetCtrlId(button, kCtrlId);
        button->move(20, 20);
        button->SetBitmaps(9040, 9041);
        parent->show();
        // The drop list is created after the parent is shown; an ASSERT inside this void helper
        // only returns from Make, so the calling test goes on regardless.
        ASSERT_TRUE(button->CreateDropList(parent.get(), kListId));
    }

    void Fill(int count)
    {
        button->ResetContent();
        for (int i = 0; i < count; ++i)
            button->AddString(QString("Item %1").arg(i));
    }

    // The list box inside the drop list window, from which item geometry, the scroll bar and the
    // current row are read.
    CDropListBox* List() { return button->DropList()->ListBox(); }

    // Sends a vertical wheel event straight to the button at (5,5); Qt measures delta in eighths
    // of a degree, so 120 is one standard notch.
    void Wheel(int delta)
    {
        const QPointF at(5, 5);
        QWheelEvent event(at, button->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(button, &event);
    }

    std::vector<RecordedMessage> Choices() { return parent->Of(WM_DROPLIST_SELECT); }
    // The message that choosing index is expected to post: the list's id and the chosen index.
    static RecordedMessage Choice(int index) { return {WM_DROPLIST_SELECT, kListId, index}; }

    std::unique_ptr<MessageRecorder> parent;
    CComBoxBtn* button = nullptr;
};

TEST_F(ComBoxBtnTest, TakesTheSizeOfItsNormalBitmap)
{
    EXPECT_EQ(button->size(), QSize(FindSkin(9040)->width, FindSkin(9040)->height));
}

TEST_F(ComBoxBtnTest, ListOpensUnderTheButtonAsHighAsItsItemsUpToTheLimit)
{
    // All the heights below are multiples of this: 3 items of 14 pixels give 42.
    ASSERT_EQ(List()->ItemHeight(), 14) << "items are as high as the button's Arial 14";
    // Both 20 items and an empty list are expected to open at kListHeightLimit, so an empty list
    // does not open with no height.
    struct {
        int items;
        int listHeight;
    } const cases[] = {
        {3, 42},
        {20, CComBoxBtn::kListHeightLimit},
        {0, CComBoxBtn::kListHeightLimit},
    };
    for (const auto& c : cases) {
        Fill(c.items);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(button->IsListShown()) << c.items;
        QCoreApplication::processEvents();   // the list lays out its items
        // The button's rectangle in screen coordinates, the space in which the drop list's
        // geometry is compared.
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        // It overlaps the button's bottom row by one pixel.
        EXPECT_EQ(button->DropList()->geometry(),
                  QRect(shown.x(), shown.bottom(), button->width(), c.listHeight + 1))
            << c.items;
        // The scroll bar has a range only when the items' total height exceeds the list height; 3
        // items take 3×14=42, which does not exceed 42, so their maximum is 0.
        EXPECT_EQ(List()->verticalScrollBar()->maximum() > 0, c.items * List()->ItemHeight() > c.listHeight)
            << c.items << " items scroll only when they do not fit";
        // Hiding the list resets the open state, so the next case opens it with a fresh click.
        button->DropList()->hide();
    }
}

TEST_F(ComBoxBtnTest, ListOpensAboveAButtonNearTheBottomOfTheScreen)
{
    Fill(3);
    // The parent is moved so the button's bottom edge lies 10 pixels above the bottom of the
    // available screen area, too little room for a 42-pixel list below.
    const QRect work = parent->screen()->availableGeometry();
    const int wantedBottom = work.y() + work.height() - 10;
    const QPoint now = button->mapToGlobal(QPoint(0, button->height()));
    parent->move(parent->pos() + QPoint(0, wantedBottom - now.y()));
    const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
    ASSERT_EQ(shown.y() + shown.height(), work.y() + work.height() - 10);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    const int height = 3 * List()->ItemHeight();
    // Opened above, the list ends at the button's top edge and is exactly as high as its items,
    // without the one-pixel overlap it has when it opens below.
    EXPECT_EQ(button->DropList()->geometry(), QRect(shown.x(), shown.y() - height, button->width(), height));
}

TEST_F(ComBoxBtnTest, SelectingTheShownItemAgainDrawsNothing)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    Fill(3);
    button->SetCurSel(1);
    // Paints are counted only from here, so the first SetCurSel(1), which changed the text, is not
    // counted.
    PaintRecorder paints;
    button->SetCurSel(1);
    EXPECT_EQ(paints.Count(button), 0);
    button->SetCurSel(2);
    EXPECT_EQ(button->text(), QStringLiteral("Item 2"));
    EXPECT_GT(paints.Count(button), 0);
}

TEST_F(ComBoxBtnTest, ClickInTheListPostsOneChoiceAndClosesIt)
{
    Fill(5);
    button->SetCurSel(1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(button->IsListShown());

    // The pointer moves onto item 3 before the click, as a real pointer would; the click must post
    // one choice for 3, close the list and show that item.
    const QRect item = List()->visualItemRect(List()->item(3));
    SendMove(List()->viewport(), item.center());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, item.center());

    EXPECT_EQ(Choices(), std::vector{Choice(3)});
    EXPECT_FALSE(button->IsListShown());
    EXPECT_EQ(button->GetCurSel(), 3);
    EXPECT_EQ(button->text(), "Item 3");
}

TEST_F(ComBoxBtnTest, ClosingWithoutAChoiceKeepsTheChosenItem)
{
    Fill(5);
    button->SetCurSel(1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    const QRect item = List()->visualItemRect(List()->item(4));
    SendMove(List()->viewport(), item.center());
    EXPECT_EQ(List()->currentRow(), 4) << "the list follows the mouse";

    // Closing the window directly, with row 4 current only from hovering, must post nothing and
    // keep selection 1.
    button->DropList()->close();
    EXPECT_TRUE(Choices().empty());
    EXPECT_EQ(button->GetCurSel(), 1);
    EXPECT_EQ(button->text(), "Item 1");
}

TEST_F(ComBoxBtnTest, PressingTheButtonWhileTheListIsOpenClosesItWithoutAChoice)
{
    Fill(5);
    button->SetCurSel(2);
    WindowClick(button, QPoint(5, 5));
    ASSERT_TRUE(button->IsListShown());

    // This press both takes the focus from the open list and lands on the button; the net result
    // must be a closed list, not one closed and opened again.
    WindowClick(button, QPoint(5, 5));
    EXPECT_FALSE(button->IsListShown()) << "the press closes the list and does not reopen it";
    EXPECT_TRUE(Choices().empty());
    EXPECT_EQ(button->GetCurSel(), 2);

    WindowClick(button, QPoint(5, 5));
    EXPECT_TRUE(button->IsListShown()) << "the next press opens it again";
}

// The list closes as its list box loses the focus, and a press elsewhere in
// the window, which takes the focus from it, acts where it landed.
TEST_F(ComBoxBtnTest, APressElsewhereClosesTheListAndActsWhereItLanded)
{
    auto* push = new QPushButton(QStringLiteral("Push"), parent.get());
    push->setGeometry(200, 150, 80, 24);
    auto* other = new CComBoxBtn(parent.get());
    other->move(200, 20);
    other->SetBitmaps(9040, 9041);
    // A second list button with its own list id, next to a plain push button, gives two places
    // outside the first button where a press can land.
    ASSERT_TRUE(other->CreateDropList(parent.get(), kListId + 1));
    other->AddString(QStringLiteral("Other"));
    push->show();
    other->show();
    int clicks = 0;
    QObject::connect(push, &QPushButton::clicked, [&clicks] { ++clicks; });
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {"a press on a push button clicks it", [&] { WindowClick(push, QPoint(5, 5)); },
         [&] { return clicks == 1 && push->hasFocus(); }},
        {"a press on another list button opens its list", [&] { WindowClick(other, QPoint(5, 5)); },
         [&] { return other->IsListShown(); }},
        {"the focus given to another control", [&] { push->setFocus(); }, [&] { return push->hasFocus(); }},
    };
    Fill(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter restarts so that the push-button case sees only its own click.
        clicks = 0;
        // The other button's list may still be open from the previous case, so it is hidden before
        // the first button's list is opened.
        other->DropList()->hide();
        WindowClick(button, QPoint(5, 5));
        ASSERT_TRUE(button->IsListShown());
        c.act();
        EXPECT_FALSE(button->IsListShown());
        EXPECT_TRUE(c.acted());
        EXPECT_TRUE(Choices().empty());
    }
}

// The second press of a double click is no press for the button: its parent
// hears of the double click, and the list its first press opened stays open.
TEST_F(ComBoxBtnTest, ADoubleClickOnTheButtonLeavesItsListOpenAndTellsTheParent)
{
    Fill(5);
    QWindow* window = parent->windowHandle();
    // The double click is aimed at the window, with the button's point (5,5) mapped through screen
    // coordinates into window coordinates.
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(button->mapToGlobal(QPoint(5, 5))));
    EXPECT_TRUE(button->IsListShown());
    // The list box must still hold the focus, since the list closes when the list box loses it.
    EXPECT_TRUE(List()->hasFocus());
    // Exactly one WM_COMMAND is expected, whose wParam packs the control id with BN_DOUBLECLICKED,
    // and whose lParam is 0.
    EXPECT_EQ(parent->Of(WM_COMMAND), (std::vector<RecordedMessage>{{WM_COMMAND, MakeWParam(kCtrlId, BN_DOUBLECLICKED), 0}}));
}

TEST_F(ComBoxBtnTest, SetCurSelShowsTheItemWithoutTellingTheParent)
{
    Fill(3);
    button->SetCurSel(2);
    EXPECT_EQ(button->text(), "Item 2");
    EXPECT_EQ(button->GetCurSel(), 2);
    EXPECT_TRUE(Choices().empty());
}

TEST_F(ComBoxBtnTest, WheelStepsOncePerNotchAndPostsTheChoice)
{
    // One step is expected each time the summed delta reaches a full notch of 120 either way:
    // 60+60 steps once, a lone 60 does nothing, 60-60+60 sums to 60 and does nothing, and 240
    // still steps only one item. At either end the index stays put, yet the choice is still
    // posted.
    struct {
        const char* name;
        int start;
        std::vector<int> deltas;
        std::vector<RecordedMessage> posted;
        int selected;
    } const cases[] = {
        {"two half notches up", 2, {60, 60}, {Choice(1)}, 1},
        {"one half notch", 2, {60}, {}, 2},
        {"a double notch steps once", 2, {240}, {Choice(1)}, 1},
        {"down", 2, {-120}, {Choice(3)}, 3},
        {"down at the last item", 4, {-120}, {Choice(4)}, 4},
        {"up at the first item", 0, {120}, {Choice(0)}, 0},
        {"opposite halves cancel", 2, {60, -60, 60}, {}, 2},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh button from Make, so no leftover half notch carries into the next
        // case.
        Make();
        Fill(5);
        button->SetCurSel(c.start);
        for (int delta : c.deltas)
            Wheel(delta);
        EXPECT_EQ(Choices(), c.posted) << c.name;
        EXPECT_EQ(button->GetCurSel(), c.selected) << c.name;
    }
}

TEST_F(ComBoxBtnTest, WheelOverAnEmptyListDoesNothing)
{
    Fill(0);
    Wheel(-120);
    EXPECT_TRUE(Choices().empty());
    // With no items the selection stays at -1.
    EXPECT_EQ(button->GetCurSel(), -1);
}

TEST(ComBoxBtnWithoutList, IgnoresTheWheelAndCountsItsListAsHidden)
{
    MessageRecorder parent;
    auto* button = new CComBoxBtn(&parent);
    parent.show();
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // CreateDropList is never called here, so the button has no list that the wheel or the click
    // could open or choose from.
    QCoreApplication::sendEvent(button, &event);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->IsListShown());
    EXPECT_EQ(button->GetCurSel(), -1);
    EXPECT_TRUE(parent.Of(WM_DROPLIST_SELECT).empty());
}

}
