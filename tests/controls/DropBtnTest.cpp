/*
 * Tests a drop-down button whose list opens below it. The fixture shows a MessageRecorder parent
 * holding the button, then creates the list under kListId, so a choice reaches the parent as
 * WM_DROPLIST_SELECT with that id and the item index. The tests cover where the opened list sits,
 * how a choice updates the caption, the hover fill and mouse hold, and a button that never got a
 * list.
 */
#include "DropBtn.h"
#include "DropListWnd.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Comes back as the wParam of each selection message, as the choice test checks.
constexpr int kListId = 3100;

class DropBtnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<MessageRecorder>();
        button = new CDropBtn(parent.get());
        button->setGeometry(20, 20, 120, 22);
        parent->show();
        ASSERT_TRUE(button->CreateDropList(parent.get(), kListId));
    }

    void Fill(int count)
    {
        // Emptied first so a later case in one test starts from no items instead of adding to the
        // previous case's.
        button->ResetContent();
        for (int i = 0; i < count; ++i)
            button->AddString(QString("Item %1").arg(i));
    }

    CDropListBox* List() { return button->DropList()->ListBox(); }
    QImage Picture() { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<MessageRecorder> parent;
    CDropBtn* button = nullptr;
};

TEST_F(DropBtnTest, ListOpensBelowTheButtonAtMostOneHundredPixelsHigh)
{
    struct {
        int items;
        int listHeight;
    } const cases[] = {
        {2, 2 * 15},
        {30, CDropBtn::kListHeightLimit},
    };
    for (const auto& c : cases) {
        Fill(c.items);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(button->IsListShown()) << c.items;
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        // Expected height is the items times the row height, capped at the limit, and the geometry
        // adds one pixel. With 15-pixel rows, two items give 30 and a 31-pixel list; thirty items
        // would give 450 and are cut to the limit.
        const int height = std::min(c.items * List()->ItemHeight(), CDropBtn::kListHeightLimit);
        // QRect::bottom() is the button's last row, top plus 21 for this 22-pixel button, so the
        // list's top edge lies on that row rather than below it.
        EXPECT_EQ(button->DropList()->geometry(), QRect(shown.x(), shown.bottom(), button->width(), height + 1))
            << c.items;
        button->DropList()->hide();
    }
}

TEST_F(DropBtnTest, ChoiceBecomesTheCaptionAndIsPostedToTheParent)
{
    Fill(4);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(button->IsListShown());
    QCoreApplication::processEvents();
    const QRect item = List()->visualItemRect(List()->item(2));
    SendMove(List()->viewport(), item.center());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, item.center());

    // Of delivers the posted messages first; exactly one is expected, carrying kListId and index
    // 2.
    EXPECT_EQ(parent->Of(WM_DROPLIST_SELECT), (std::vector<RecordedMessage>{{WM_DROPLIST_SELECT, kListId, 2}}));
    EXPECT_FALSE(button->IsListShown());
    EXPECT_EQ(button->text(), "Item 2");
    EXPECT_EQ(button->GetCurSel(), 2);
}

TEST_F(DropBtnTest, FillChangesWhileTheMouseIsOver)
{
    const QPoint inside(10, 3);
    EXPECT_EQ(Picture().pixelColor(inside), FromColorref(RGB(255, 217, 205)));
    SendMove(button, QPoint(10, 10));
    EXPECT_TRUE(button->IsHover());
    EXPECT_EQ(Picture().pixelColor(inside), FromColorref(RGB(233, 229, 255)));
    SendLeave(button);
    EXPECT_FALSE(button->IsHover());

    // The first colour becomes the fill at the sample point and the third the arrow, both matched
    // exactly below.
    button->SetColors(RGB(10, 20, 30), RGB(40, 50, 60), RGB(0, 0, 255));
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixelColor(inside), FromColorref(RGB(10, 20, 30)));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black)) << "the one-pixel frame";
    EXPECT_GT(CountNearColour(picture, Qt::blue, 0), 0) << "the arrow";
}

TEST_F(DropBtnTest, HoverHoldsTheMouseUntilAMoveLeavesTheButton)
{
    SendMove(button, QPoint(10, 10));
    EXPECT_TRUE(button->IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), button);
    // Held, the button sees the move that leaves it even off its own area.
    SendMove(button, QPoint(-30, 10));
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(DropBtnWithoutList, TakesNoListOperationAndCountsItsListAsHidden)
{
    CDropBtn button;
    button.resize(100, 20);
    button.AddString("lost");
    button.SetCurSel(0);
    EXPECT_EQ(button.GetCurSel(), -1);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button.IsListShown());
    EXPECT_TRUE(button.text().isEmpty());
}

}
