// The input source as the view's source list shows it, and the master level
// the device keeps per source type in the input system block.
#pragma once

#include <optional>

// The source list's items in their order: high level, AUX, S/PDIF, Bluetooth.
constexpr int SOURCE_ITEM_COUNT = 4;
// The highest master level the device takes.
constexpr int MASTER_LEVEL_MAX = 66;

// The source type of a list item; none outside the list.
std::optional<int> SourceTypeOfItem(int item);
// The list item of a source type; none for the types the list lacks (4, 5).
std::optional<int> SourceItemOfType(int type);
// The byte of g_sysInput that holds the level of a source type; type 4 has none.
std::optional<int> LevelByteOfType(int type);

// The master level of the current source type; 0 for a type without a level
// byte (or one the device does not know).
int CurrentMasterLevel();

// The user moved the master level: stored in the current source type's level
// byte (a type without one stores nothing, its level counts as 0) and the
// master switched on. False when the level equals the current one or lies
// outside 0..MASTER_LEVEL_MAX: nothing is to be sent.
bool StoreMasterLevel(int level);
