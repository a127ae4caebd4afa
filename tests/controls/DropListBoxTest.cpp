#include "ComBoxBtn.h"
#include "DropListWnd.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QTest>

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
    EXPECT_EQ(List()->AddGroupItem(1, "A", kYellow, kWhite), 0) << "an empty list's first group starts a heading";
    EXPECT_EQ(List()->AddGroupItem(2, "B", kYellow, kWhite), 1);
    EXPECT_EQ(List()->AddGroupItem(1, "a1", kWhite, kWhite), 1);
    EXPECT_EQ(List()->AddGroupItem(2, "b1", kWhite, kWhite), 3);
    EXPECT_EQ(List()->AddGroupItem(1, "a2", kWhite, kWhite), 2);
    EXPECT_EQ(List()->HeadingCount(), 2);
    EXPECT_EQ(Texts(), (QStringList{"#A", "a1", "a2", "#B", "b1"}));

    for (int group : {0, 4})
        EXPECT_EQ(List()->AddGroupItem(group, "x", kWhite, kWhite), -1) << group;
    EXPECT_EQ(List()->count(), 5);
}

TEST_F(DropListBoxTest, FirstPlainItemCountsAsOneGroup)
{
    button->AddString("one");
    EXPECT_EQ(List()->HeadingCount(), 1);
    EXPECT_EQ(List()->AddGroupItem(1, "two", kWhite, kWhite), 1);
    EXPECT_EQ(List()->AddGroupItem(2, "H2", kYellow, kWhite), 2);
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
    EXPECT_EQ(List()->DeleteItem(2), 3);
    EXPECT_EQ(Texts(), (QStringList{"#A", "a1", "#C"}));
    EXPECT_EQ(List()->HeadingCount(), 2);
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
    const QRect heading = List()->visualItemRect(List()->item(0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, heading.center());
    EXPECT_TRUE(button->IsListShown());
    EXPECT_TRUE(parent->Of(WM_DROPLIST_SELECT).empty());

    const QImage picture = List()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountNearColour(picture.copy(heading), FromColorref(kYellow), 40), 0) << "the heading's own colour";
}

TEST_F(DropListBoxTest, ColourChangesRedrawTheItems)
{
    button->AddString("one");
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    List()->SetItemColors(RGB(0, 0, 200), RGB(200, 0, 0));
    List()->setCurrentRow(-1);
    List()->clearSelection();
    const QRect item = List()->visualItemRect(List()->item(0));
    const QImage picture = List()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.pixelColor(item.left() + 2, item.center().y()), QColor(0, 0, 200));
    EXPECT_EQ(List()->HighlightBrush(), RGB(13, 133, 138));
    List()->SetHighlightColor(RGB(1, 2, 3));
    EXPECT_EQ(List()->HighlightBrush(), RGB(1, 2, 3));
}

}
