// The mixer page places ten of its twelve columns and reads every column's
// levels from the current image.
#include "MixInPutCom.h"

#include "DataDefine.h"
#include "TestReset.h"

#include <gtest/gtest.h>

namespace {

class MixInPutCom : public StartUpTest {
protected:
    CMixInPutCom page{nullptr};
};

TEST_F(MixInPutCom, ColumnsTakeTheirPlacesAndTheirLevelsFromTheImage)
{
    g_curPresetImage[OutputOffset(0) + OUT_MIX_1_8] = 100;
    g_curPresetImage[OutputOffset(11) + OUT_MIX_9_16 + 7] = 35;
    page.CreateColumns();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(page.ColumnRect(i), i < 10 ? QRect(112 + 117 * i, 4, 92, 441) : QRect()) << i;
    EXPECT_EQ(page.ColumnLevel(0, 1), 100);
    EXPECT_EQ(page.ColumnLevel(11, 16), 35);
    EXPECT_EQ(page.ColumnLevel(11, 17), 0);
    EXPECT_EQ(page.ColumnLevel(12, 1), 0);

    g_curPresetImage[OutputOffset(0) + OUT_MIX_1_8] = 0;
    page.LoadColumns();
    EXPECT_EQ(page.ColumnLevel(0, 1), 0);
}

} // namespace
