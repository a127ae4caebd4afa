/*
 * Maps mix input numbers 1..16 to their two-language names by position, so input k reads entry k -
 * 1.
 */
#include "MixRowNames.h"

namespace {
constexpr TwoLanguageText kNames[] = {
    {"高电平1", "Hi.Level1"}, {"高电平2", "Hi.Level2"}, {"高电平3", "Hi.Level3"}, {"高电平4", "Hi.Level4"},
    {"高电平5", "Hi.Level5"}, {"高电平6", "Hi.Level6"}, {"高电平7", "Hi.Level7"}, {"高电平8", "Hi.Level8"},
    {"高电平9", "Hi.Level9"}, {"高电平10", "Hi.Level10"}, {"低电平左", "AUX-L"},   {"低电平右", "AUX-R"},
    {"数字左", "SPDIF-L"},    {"数字右", "SPDIF-R"},      {"蓝牙左", "Bluetooth-L"}, {"蓝牙右", "Bluetooth-R"},
};
}

TwoLanguageText MixRowName(int k)
{
    // Zero, negative values and 17 upward all give the empty pair.
    if (k < 1 || k > static_cast<int>(std::size(kNames)))
        return {"", ""};
    return kNames[k - 1];
}
