// The language flag: 1 Chinese, 0 English. Every two-language text is chosen
// by it at the moment it is shown.
#pragma once

#include <atomic>

extern std::atomic<int> g_bChinese;

// The text of the current language.
inline const char* Tr(const char* chinese, const char* english)
{
    return g_bChinese ? chinese : english;
}
