// The mixer page places ten of its twelve columns and shows every column's
// levels from the outputs' channel objects, edits not yet sent included.
#include "MixInPutCom.h"

#include "DataDefine.h"
#include "Drawing.h"
#include "InputPagesTestSupport.h"
#include "KTV_Data.h"
#include "Language.h"
#include "Prompt.h"
#include "RouteMixCom.h"
#include "TestReset.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class MixInPutCom : public StartUpTest {
protected:
    CKTV_Data data;
    CMixInPutCom page{nullptr};
};

TEST_F(MixInPutCom, ColumnsTakeTheirPlacesAndTheirLevelsFromTheChannelObjects)
{
    g_curPresetImage[OutputOffset(0) + OUT_MIX_1_8] = 100;
    g_curPresetImage[OutputOffset(11) + OUT_MIX_9_16 + 7] = 35;
    data.LoadFromImage(g_curPresetImage, 0);
    inputpages::SendingHost host{data};
    page.SetView(&host);
    page.SetData(&data);
    page.CreateColumns();
    // The view learns the places of the ten columns in view, and only theirs.
    EXPECT_EQ(host.columnRects.size(), 10u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(page.Column(i).isHidden(), i >= 10) << i;
        if (i < 10) {
            EXPECT_EQ(page.Column(i).geometry(), QRect(112 + 117 * i, 4, 92, 441)) << i;
            EXPECT_EQ(host.columnRects[i], QRect(112 + 117 * i, 4, 92, 441)) << i;
        }
    }
    // The template's OK and Cancel are there, hidden and disabled.
    for (int id : {IDOK, IDCANCEL}) {
        QWidget* button = FindCtrl(&page, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->isHidden());
        EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(page.ColumnLevel(0, 1), 100);
    EXPECT_EQ(page.ColumnLevel(11, 16), 35);
    EXPECT_EQ(page.ColumnLevel(11, 17), 0);
    EXPECT_EQ(page.ColumnLevel(12, 1), 0);

    // An edit the device has not had yet shows; the image is not read.
    data.GetOut(0).SetMixInLevel(1, 0);
    page.LoadColumns();
    EXPECT_EQ(page.ColumnLevel(0, 1), 0);
    EXPECT_EQ(g_curPresetImage[OutputOffset(0) + OUT_MIX_1_8], 100);
}

// The page ends its columns from the last to the first.
TEST_F(MixInPutCom, ThePageEndsItsColumnsLastToFirst)
{
    inputpages::SendingHost host{data};
    auto* mixer = new CMixInPutCom(nullptr);
    mixer->SetView(&host);
    mixer->SetData(&data);
    mixer->CreateColumns();
    std::vector<int> ended;
    for (int i = 0; i < CMixInPutCom::kColumns; ++i)
        QObject::connect(&mixer->Column(i), &QObject::destroyed, [&ended, i] { ended.push_back(i); });
    delete mixer;
    EXPECT_EQ(ended, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

// The page passes its columns' level changes and clicks to the view as they
// came; a highlight only changes the name column.
TEST_F(MixInPutCom, ColumnReportsAreRelayedToTheViewUnchanged)
{
    inputpages::SendingHost host{data};
    page.SetView(&host);
    page.SetData(&data);
    page.CreateColumns();
    const struct {
        inputpages::Message fromColumn;
        std::vector<inputpages::Message> toView;
        int hilite;
    } cases[] = {
        {{WM_MIX_LEVEL, MakeWParam(3, 14), 0}, {{WM_MIX_LEVEL_RELAY, MakeWParam(3, 14), 0}}, 0},
        {{WM_MIX_HILITE_INPUT, 13, 0}, {}, 13},
        {{WM_MIX_COLUMN_CLICK, 7, 0}, {{WM_MIX_COLUMN_RELAY, 7, 0}}, 13},
        {{WM_MIX_LEVEL, MakeWParam(11, 1), 100}, {{WM_MIX_LEVEL_RELAY, MakeWParam(11, 1), 100}}, 13},
        {{WM_MIX_HILITE_INPUT, 0, 0}, {}, 0},
    };
    for (const auto& c : cases) {
        PostWindowMessage(&page, c.fromColumn.msg, c.fromColumn.wParam, c.fromColumn.lParam);
        inputpages::Deliver();
        EXPECT_EQ(host.TakePosted(), c.toView) << c.fromColumn;
        EXPECT_EQ(page.HiliteInput(), c.hilite) << c.fromColumn;
    }
    // Each handler answers that its post or repaint was made.
    for (const auto& c : cases)
        EXPECT_EQ(SendWindowMessage(&page, c.fromColumn.msg, c.fromColumn.wParam, c.fromColumn.lParam), 1)
            << c.fromColumn;
}

// The name column: the highlighted input's name in red, the others grey;
// a code without a row leaves the column empty.
TEST_F(MixInPutCom, NameColumnShowsTheHighlightedInputInRed)
{
    CreateSharedDrawingObjects();
    page.SetData(&data);
    page.CreateColumns();
    page.resize(1280, 449);
    auto colours = [this](int y) {
        const QImage shot = page.grab(QRect(10, y, 90, 20)).toImage();
        int red = 0, grey = 0;
        for (int py = 0; py < shot.height(); ++py)
            for (int px = 0; px < shot.width(); ++px) {
                const QColor c = shot.pixelColor(px, py);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                grey += c.red() > 130 && c.red() == c.green() && c.green() == c.blue();
            }
        return std::pair{red > 0, grey > 0};
    };
    const struct {
        int code;
        int y;        // a row's text
        bool red;
        bool grey;
    } cases[] = {
        {0, 86, false, true},  {3, 86, true, false},  {3, 50, false, true},
        {13, 308, true, false}, {7, 86, false, false}, {17, 86, false, false}, {-1, 308, false, false},
    };
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        for (const auto& c : cases) {
            page.SetHiliteInput(c.code);
            const auto [red, grey] = colours(c.y);
            EXPECT_EQ(red, c.red) << c.code << " at " << c.y << " chinese " << chinese;
            EXPECT_EQ(grey, c.grey) << c.code << " at " << c.y << " chinese " << chinese;
        }
    }
}

} // namespace
