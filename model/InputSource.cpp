/*
 * Maps the view's source list items to device source types and each type to the g_sysInput byte
 * holding its master level, then reads or writes that level under g_csCommand. Items, types or
 * levels outside the tables give no value.
 */
#include "InputSource.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "Sync.h"

#include <algorithm>
#include <iterator>

namespace {

// The source type of each list item.
constexpr int kItemTypes[SOURCE_ITEM_COUNT] = {1, 3, 0, 2};

// The level byte of each source type 0..5; -1 none.
constexpr int kLevelBytes[SOURCE_TYPE_COUNT] = {2, 3, 4, 5, -1, 7};

} // namespace

std::optional<int> SourceTypeOfItem(int item)
{
    if (item < 0 || item >= SOURCE_ITEM_COUNT)
        return std::nullopt;
    return kItemTypes[item];
}

std::optional<int> SourceItemOfType(int type)
{
    // Linear search of the item table: type 0 gives item 2, while types 4 and 5 find nothing.
    const auto* found = std::find(std::begin(kItemTypes), std::end(kItemTypes), type);
    if (found == std::end(kItemTypes))
        return std::nullopt;
    return static_cast<int>(found - std::begin(kItemTypes));
}

std::optional<int> LevelByteOfType(int type)
{
    if (!IsSourceType(type) || kLevelBytes[type] < 0)
        return std::nullopt;
    return kLevelBytes[type];
}

int CurrentMasterLevel()
{
    CommandLock lock(g_csCommand);
    const std::optional<int> levelByte = LevelByteOfType(g_sysInput[SYS_INPUT_SOURCE]);
    // A type without a level byte reads as 0.
    return levelByte ? g_sysInput[*levelByte] : 0;
}

bool StoreMasterLevel(int level)
{
    // The range is checked before the lock, so a rejected level never touches the shared bytes.
    if (level < 0 || level > MASTER_LEVEL_MAX)
        return false;
    CommandLock lock(g_csCommand);
    const std::optional<int> levelByte = LevelByteOfType(g_sysInput[SYS_INPUT_SOURCE]);
    const int current = levelByte ? g_sysInput[*levelByte] : 0;
    if (level == current)
        return false;
    if (levelByte)
        g_sysInput[*levelByte] = static_cast<uint8_t>(level);
    // Any accepted change also switches the master on if it was off.
    if (g_sysMaster[SYS_MASTER_ENABLE] == 0)
        g_sysMaster[SYS_MASTER_ENABLE] = 1;
    return true;
}
