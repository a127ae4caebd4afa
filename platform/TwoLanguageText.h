// A text of the program in both languages; the language flag picks one at the
// moment it is shown. Plain data, so tables of texts stay constexpr and the
// core libraries use them without Qt (windows show them through Shown()).
#pragma once

#include "Language.h"

struct TwoLanguageText {
    const char* chinese;
    const char* english;

    // The text of the current language, UTF-8.
    const char* Current() const { return Tr(chinese, english); }
};
