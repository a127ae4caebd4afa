/*
 * Holds the language flag; it starts at 0, so English shows first.
 */
#include "Language.h"

std::atomic<int> g_bChinese{0};
