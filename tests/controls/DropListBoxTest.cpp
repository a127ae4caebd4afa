/*
 * Tests the list box inside a drop-down button's popup, reached through a CComBoxBtn whose list
 * SetUp creates under a MessageRecorder parent. AddGroupItem puts an item at the end of its group
 * and returns the index it took, or -1; the first item of a new group becomes its heading, and
 * deleting a heading takes its group with it. Further tests cover clicks on headings, item and
 * highlight colours, and how keys in the open list choose for both kinds of button.
 */
#include "ComBoxBtn.h"
#include "DropBtn.h"
#include "DropListWnd.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QCursor>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kYellow = RGB(240, 220, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class DropListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<MessageRecorder>();
        button = new CComBoxBtn(parent.get());
        button->SetBitmaps(9040, 9041);
        parent->show();
        ASSERT_TRUE(button->CreateDropList(parent.get(), 1));
    }

    CDropListBox* List() { return button->DropList()->ListBox(); }
    // Each row's text, with '#' before headings, so one comparison checks both the order and which
    // rows are headings.
    QStringList Texts()
    {
        QStringList texts;
        for (int i = 0; i < List()->count(); ++i)
            texts << (List()->IsHeading(i) ? "#" : "") + List()->item(i)->text();
        return texts;
    }

    std::unique_ptr<MessageRecorder> parent;
    CComBoxBtn* button = nullptr;
};

TEST_F(DropListBoxTest, GroupItemsJoinTheEndOfTheirGroupAndOneAboveStartsAHeading)
{
    // Worked trace: A opens group 1 at 0; B, one group past the last, becomes a heading at the
    // end, 1; a1 goes after A at 1, pushing B to 2; b1 ends group 2 at 3; a2 follows a1 at 2,
    // moving B and b1 to 3 and 4.
    EXPECT_EQ(List()->AddGroupItem(1, "A", kYellow, kWhite), 0) << "an empty list's first group starts a heading";
    EXPECT_EQ(List()->AddGroupItem(2, "B", kYellow, kWhite), 1);
    EXPECT_EQ(List()->AddGroupItem(1, "a1", kWhite, kWhite), 1);
    EXPECT_EQ(List()->AddGroupItem(2, "b1", kWhite, kWhite), 3);
    EXPECT_EQ(List()->AddGroupItem(1, "a2", kWhite, kWhite), 2);
    EXPECT_EQ(List()->HeadingCount(), 2);
    EXPECT_EQ(Texts(), (QStringList{"#A", "a1", "a2", "#B", "b1"}));

    // Group 0 and group 4, two past the highest, are both refused and the list keeps its five
    // rows.
    for (int group : {0, 4})
        EXPECT_EQ(List()->AddGroupItem(group, "x", kWhite, kWhite), -1) << group;
    EXPECT_EQ(List()->count(), 5);
}

TEST_F(DropListBoxTest, FirstPlainItemCountsAsOneGroup)
{
    // A plain item counts as group 1 without becoming a heading row: it shows without '#' below.
    button->AddString("one");
    EXPECT_EQ(List()->HeadingCount(), 1);
    EXPECT_EQ(List()->AddGroupItem(1, "two", kWhite, kWhite), 1);
    EXPECT_EQ(List()->AddGroupItem(2, "H2", kYellow, kWhite), 2);
    // one and two fill rows 0 and 1 and H2 sits at 2, so three takes 2 and pushes H2 to 3, leaving
    // four to land at 4.
    EXPECT_EQ(List()->AddGroupItem(1, "three", kWhite, kWhite), 2) << "group 1 ends before the heading of group 2";
    EXPECT_EQ(List()->AddGroupItem(2, "four", kWhite, kWhite), 4);
    EXPECT_EQ(Texts(), (QStringList{"one", "two", "three", "#H2", "four"}));
    button->ResetContent();
    EXPECT_EQ(List()->HeadingCount(), 0);
}

TEST_F(DropListBoxTest, DeletingAHeadingDeletesTheItemsUnderIt)
{
    for (auto [group, text] : {std::pair{1, "A"}, {1, "a1"}, {2, "B"}, {2, "b1"}, {2, "b2"}, {3, "C"}})
        List()->AddGroupItem(group, text, kWhite, kWhite);
    // Rows 0 to 5 are #A, a1, #B, b1, b2, #C; deleting heading B also removes b1 and b2, and the
    // return is the rows left, 3.
    EXPECT_EQ(List()->DeleteItem(2), 3);
    EXPECT_EQ(Texts(), (QStringList{"#A", "a1", "#C"}));
    EXPECT_EQ(List()->HeadingCount(), 2);
    // A plain row goes alone, leaving 2; indices past the end or below zero give -1.
    EXPECT_EQ(List()->DeleteItem(1), 2);
    EXPECT_EQ(Texts(), (QStringList{"#A", "#C"}));
    EXPECT_EQ(List()->DeleteItem(5), -1);
    EXPECT_EQ(List()->DeleteItem(-1), -1);
}

TEST_F(DropListBoxTest, AClickOnAHeadingChoosesNothing)
{
    List()->AddGroupItem(1, "Heading", kYellow, kYellow);
    List()->AddGroupItem(1, "Item", kWhite, kWhite);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(button->IsListShown());
    QCoreApplication::processEvents();
    // Row 0 is the heading, since the first item added to group 1 became it.
    const QRect heading = List()->visualItemRect(List()->item(0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, heading.center());
    EXPECT_TRUE(button->IsListShown());
    EXPECT_TRUE(parent->Of(WM_DROPLIST_SELECT).empty());

    const QImage picture = List()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Only the heading's area is searched, allowing 40 per channel for antialiasing and blending.
    EXPECT_GT(CountNearColour(picture.copy(heading), FromColorref(kYellow), 40), 0) << "the heading's own colour";
}

TEST_F(DropListBoxTest, ColourChangesRedrawTheItems)
{
    button->AddString("one");
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    List()->SetItemColors(RGB(0, 0, 200), RGB(200, 0, 0));
    // Row and selection cleared so the item paints with its plain background rather than the
    // selection's.
    List()->setCurrentRow(-1);
    List()->clearSelection();
    const QRect item = List()->visualItemRect(List()->item(0));
    const QImage picture = List()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Two pixels in from the item's left edge the first colour given to SetItemColors shows.
    EXPECT_EQ(picture.pixelColor(item.left() + 2, item.center().y()), QColor(0, 0, 200));
    EXPECT_EQ(List()->HighlightBrush(), RGB(13, 133, 138));
    List()->SetHighlightColor(RGB(1, 2, 3));
    EXPECT_EQ(List()->HighlightBrush(), RGB(1, 2, 3));
}


// The list box tells its popup of every selection the user makes, by a key
// as by a click; the popup chooses while the mouse pointer is over it and
// otherwise closes, back on the item chosen before. Escape closes it. Both kinds of
// drop-down button own such a list.
TEST(DropListKeys, AKeyInTheOpenListChoosesAsAClickWhileThePointerIsOverTheList)
{
    constexpr int kListId = 7;
    // Each kind builds its button in the given parent with five items, Item 0 to Item 4, and item
    // 2 chosen, so Up and Down both have a row to go to.
    struct Kind {
        const char* name;
        std::function<CDropListOwner*(QWidget*)> make;
    };
    const Kind kinds[] = {
        {"CComBoxBtn",
         [](QWidget* parent) {
             auto* button = new CComBoxBtn(parent);
             button->SetBitmaps(9040, 9041);
             button->CreateDropList(parent, kListId);
             for (int i = 0; i < 5; ++i)
                 button->AddString(QString("Item %1").arg(i));
             button->SetCurSel(2);
             return button;
         }},
        {"CDropBtn",
         [](QWidget* parent) {
             auto* button = new CDropBtn(parent);
             button->setGeometry(20, 20, 120, 22);
             button->CreateDropList(parent, kListId);
             for (int i = 0; i < 5; ++i)
                 button->AddString(QString("Item %1").arg(i));
             button->SetCurSel(2);
             return button;
         }},
    };
    struct Case {
        bool pointerOverList;
        Qt::Key key;
        int chosen;   // -1: none
    };
    // Worked from row 2 with the pointer over the list: Down gives 3, Up 1, End 4, Home 0. With
    // the pointer elsewhere the list closes back on item 2; Escape chooses nothing either way.
    const Case cases[] = {
        {true, Qt::Key_Down, 3}, {true, Qt::Key_Up, 1}, {true, Qt::Key_End, 4}, {true, Qt::Key_Home, 0},
        {false, Qt::Key_Down, -1}, {false, Qt::Key_Up, -1}, {true, Qt::Key_Escape, -1}, {false, Qt::Key_Escape, -1},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << " pointer over the list " << c.pointerOverList << " key "
                                            << c.key);
            // A fresh parent each case keeps earlier messages out of the record and deletes the
            // button when the case ends.
            MessageRecorder parent;
            CDropListOwner* button = kind.make(&parent);
            parent.show();
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_TRUE(button->IsListShown());
            CDropListBox* list = button->DropList()->ListBox();
            ASSERT_EQ(list->currentRow(), 2);
            // Moves the real pointer, since the popup decides by where the pointer is when the key
            // arrives.
            QCursor::setPos(c.pointerOverList ? list->viewport()->mapToGlobal(QPoint(5, 5))
                                              : button->mapToGlobal(QPoint(5, 5)));
            QTest::keyClick(list, c.key);
            // Every key in the cases closes the list, whether or not it chooses.
            EXPECT_FALSE(button->IsListShown());
            QCoreApplication::processEvents();
            const std::vector<RecordedMessage> choices = parent.Of(WM_DROPLIST_SELECT);
            if (c.chosen < 0) {
                EXPECT_TRUE(choices.empty());
                EXPECT_EQ(button->GetCurSel(), 2);
                EXPECT_EQ(button->text(), "Item 2");
            } else {
                EXPECT_EQ(choices, (std::vector<RecordedMessage>{{WM_DROPLIST_SELECT, kListId, c.chosen}}));
                EXPECT_EQ(button->GetCurSel(), c.chosen);
                EXPECT_EQ(button->text(), QString("Item %1").arg(c.chosen));
            }
        }
    }
}

}
