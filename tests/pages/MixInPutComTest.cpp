// The mixer page places ten of its twelve columns and shows every column's
// levels from the outputs' channel objects, edits not yet sent included.
#include "MixInPutCom.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "TestReset.h"

#include <gtest/gtest.h>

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
    page.SetData(&data);
    page.CreateColumns();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(page.ColumnRect(i), i < 10 ? QRect(112 + 117 * i, 4, 92, 441) : QRect()) << i;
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

} // namespace
