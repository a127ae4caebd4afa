#include "TextFields.h"

#include "DataDefine.h"
#include "Language.h"
#include "Prompt.h"
#include "SharedTexts.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstring>

const std::string g_strCustom = "Custom";
std::string g_strLastPresetName;
const std::string g_strNull = "NULL";
const std::string g_strModelName = g_strProductName;

namespace {

// White space as the C locale knows it. GBK trail bytes never fall in this
// set, so trimming the raw field bytes cannot cut a character in half.
bool IsSpaceByte(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Trimmed(const std::string& s)
{
    const auto first = std::find_if_not(s.begin(), s.end(), IsSpaceByte);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsSpaceByte).base();
    return first < last ? std::string(first, last) : std::string();
}

// Bytes of the field up to the first zero byte, at most n of them.
std::string FieldBytes(const uint8_t* field, int n)
{
    if (!field || n <= 0)
        return {};
    const auto* begin = reinterpret_cast<const char*>(field);
    const auto* zero = static_cast<const char*>(std::memchr(begin, 0, static_cast<size_t>(n)));
    return std::string(begin, zero ? zero : begin + n);
}

void ShowCharLenError()
{
    if (g_bChinese)
        ShowPrompt("字符长度错误!", MB_OK, PROMPT_CAPTION_CN);
    else
        ShowPrompt("Char len error!", MB_OK, PROMPT_CAPTION_EN);
}

// The text in the field's encoding if it has at most maxBytes bytes; shows the
// length error otherwise.
bool EncodeForField(const std::string& text, int maxBytes, std::string& gbk)
{
    gbk = Utf8ToGbk(text);
    if (static_cast<long long>(gbk.size()) > maxBytes) {
        ShowCharLenError();
        return false;
    }
    return true;
}

} // namespace

std::string FixedToCString(const uint8_t* field, int size)
{
    return size > 0 ? FixedToCStringN(field, size - 1) : std::string();
}

std::string FixedToCStringN(const uint8_t* field, int n)
{
    return GbkToUtf8(Trimmed(FieldBytes(field, n)));
}

bool CStringToFixed(uint8_t* field, int size, const std::string& text)
{
    std::string gbk;
    if (!field || size <= 0 || !EncodeForField(text, size - 1, gbk))
        return false;
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, gbk.data(), gbk.size());
    return true;
}

bool CStringToFixedPadded(uint8_t* field, int size, const std::string& text, bool padWithSpaces)
{
    std::string gbk;
    if (!field || size <= 0 || !EncodeForField(text, size, gbk))
        return false;
    std::memset(field, padWithSpaces ? ' ' : 0, static_cast<size_t>(size));
    std::memcpy(field, gbk.data(), gbk.size());
    return true;
}

bool IsBlankString(const std::string& text)
{
    return Trimmed(text).empty();
}

int IsDuplicateName(int self, const uint8_t* name, bool presets, int length)
{
    // A negative length would compare without bound. Zero bytes compare
    // equal, so a length of 0 finds any other entry.
    if (length < 0 || (!name && length > 0))
        return 0;
    const int count = presets ? PRESET_COUNT : EFFECT_MODE_COUNT;
    const int nameSize = presets ? PRESET_NAME_SIZE : EFFECT_MODE_NAME_SIZE;
    const size_t compared = static_cast<size_t>(std::min(length, nameSize));
    // self only names the entry to skip; out of range, every entry is compared.
    for (int i = 0; i < count; ++i) {
        if (i == self)
            continue;
        const uint8_t* other = presets
            ? g_presetStore + i * IMAGE_SIZE + PRESET_NAME_OFFSET
            : g_effectModeStore + i * EFFECT_MODE_RECORD_SIZE;
        if (compared == 0 || std::memcmp(other, name, compared) == 0)
            return 1;
    }
    return 0;
}
