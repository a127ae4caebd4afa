// The source list's item-to-type table, the level byte of each source type
// and what a master level change stores.
#include "InputSource.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using InputSourceTest = StartUpTest;

TEST_F(InputSourceTest, ListItemsMapToSourceTypesAndBack)
{
    struct Case {
        int item;
        std::optional<int> type;
    };
    const Case cases[] = {{0, 1}, {1, 3}, {2, 0}, {3, 2}, {-1, std::nullopt}, {4, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(SourceTypeOfItem(c.item), c.type);
        if (c.type) {
            EXPECT_EQ(SourceItemOfType(*c.type), c.item);
        }
    }
    // Types the list lacks select no item.
    EXPECT_EQ(SourceItemOfType(4), std::nullopt);
    EXPECT_EQ(SourceItemOfType(5), std::nullopt);
    EXPECT_EQ(SourceItemOfType(6), std::nullopt);
}

TEST_F(InputSourceTest, EachSourceTypeHasItsLevelByteAndType4HasNone)
{
    const std::optional<int> expected[] = {2, 3, 4, 5, std::nullopt, 7, std::nullopt};
    for (int type = -1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(LevelByteOfType(type), type < 0 ? std::nullopt : expected[type]);
    }
}

TEST_F(InputSourceTest, TheShownLevelIsTheCurrentTypesByteOr0WithoutOne)
{
    for (int i = 0; i < 6; ++i)
        g_sysInput[SYS_INPUT_FIRST_LEVEL + i] = static_cast<uint8_t>(10 + i);
    const int shown[] = {10, 11, 12, 13, 0, 15, 0, 0};
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(type);
        EXPECT_EQ(CurrentMasterLevel(), shown[type]);
    }
}

TEST_F(InputSourceTest, AMasterLevelIsStoredOnlyWhenNewAndSwitchesTheMasterOn)
{
    struct Case {
        int type;
        int level;
        int enableBefore;
        bool stored;
        int byte;   // the byte that must hold level afterwards; -1 none
        int enableAfter;
    };
    const Case cases[] = {
        {1, 40, 0, true, 3, 1},     // high level: byte 3; the master comes on
        {1, 30, 2, false, 3, 2},    // equal to what is stored: nothing
        {0, 66, 1, true, 2, 1},
        {5, 1, 1, true, 7, 1},
        {4, 0, 0, false, -1, 0},    // no byte: compared with 0
        {4, 5, 0, true, -1, 1},     // no byte: nothing stored, the master still on
        {3, 67, 0, false, 5, 0},    // out of range
        {3, -1, 0, false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        for (int i = 0; i < 6; ++i)
            g_sysInput[SYS_INPUT_FIRST_LEVEL + i] = 30;
        g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(c.type);
        g_sysMaster[SYS_MASTER_ENABLE] = static_cast<uint8_t>(c.enableBefore);
        uint8_t before[8];
        std::copy(std::begin(g_sysInput), std::end(g_sysInput), before);

        EXPECT_EQ(StoreMasterLevel(c.level), c.stored);
        for (int b = SYS_INPUT_FIRST_LEVEL; b < 8; ++b)
            EXPECT_EQ(g_sysInput[b], c.stored && b == c.byte ? c.level : before[b]) << "byte " << b;
        EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], c.enableAfter);
    }
}

} // namespace
