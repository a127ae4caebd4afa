/*
 * Checks the fixed-size byte text fields used for preset and effect-mode names. FixedToCString and
 * FixedToCStringN read a field into a trimmed string, and CStringToFixed and CStringToFixedPadded
 * write one. IsDuplicateName compares a name with the other records of g_presetStore or
 * g_effectModeStore. Writes that do not fit are refused and reported through the prompt function.
 * The fixture replaces that function with a recorder answering IDOK, so a test can check the text,
 * type and caption code of each prompt. Lengths count bytes, so a GBK Chinese character takes two.
 */
#include "DataDefine.h"
#include "Language.h"
#include "Prompt.h"
#include "TestReset.h"
#include "TextFields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct PromptCall {
    std::string text;
    int type;
    int code;
};

class TextFieldsTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // Every prompt is recorded instead of shown and answered with IDOK, so tests never block
        // on a dialog.
        InstallPrompt([this](const std::string& text, int type, int code) {
            m_prompts.push_back({ text, type, code });
            return IDOK;
        });
    }


    // The parameter takes a literal of N characters plus its terminator and copies only the N
    // characters. Field<8>("AB\0\0\0\0\0\0") is therefore exactly 8 bytes, embedded zeros
    // included.
    template <size_t N>
    static std::array<uint8_t, N> Field(const char (&bytes)[N + 1])
    {
        std::array<uint8_t, N> field {};
        std::memcpy(field.data(), bytes, N);
        return field;
    }

    std::vector<PromptCall> m_prompts;
};

// Reads at most size - 1 bytes, stops at the first zero and trims white space at both ends. With
// size 8, "ABCDEFGH" gives "ABCDEFG"; with size 1 or 0 nothing is read.
TEST_F(TextFieldsTest, FixedToCStringReadsUpToTheLastByteOrFirstZeroTrimmed)
{
    struct Case { const char* bytes; int size; const char* text; };
    const Case cases[] = {
        { "                ", 16, "" },          // a stored preset's empty name
        { "  Rock  \0xxxxxxx", 16, "Rock" },
        { "AB\0CD\0\0\0", 8, "AB" },
        { "ABCDEFGH", 8, "ABCDEFG" },         // the last byte is the terminator's place
        { "\tA B\r\n  ", 8, "A B" },
        { "ABCDEFGH", 1, "" },
        { "ABCDEFGH", 0, "" },
    };
    for (const Case& c : cases) {
        const auto* field = reinterpret_cast<const uint8_t*>(c.bytes);
        EXPECT_EQ(FixedToCString(field, c.size), c.text) << "size " << c.size;
    }
}

TEST_F(TextFieldsTest, FixedToCStringNReadsAllNBytes)
{
    // Unlike FixedToCString, all 8 bytes are read, so the eighth character survives; a zero still
    // ends the text, and padding is still trimmed.
    const auto name = Field<8>("OUT1 ABC");
    EXPECT_EQ(FixedToCStringN(name.data(), 8), "OUT1 ABC");
    const auto padded = Field<8>("  SUB   ");
    EXPECT_EQ(FixedToCStringN(padded.data(), 8), "SUB");
    const auto early = Field<8>("L\0RRRRRR");
    EXPECT_EQ(FixedToCStringN(early.data(), 8), "L");
}

TEST_F(TextFieldsTest, CStringToFixedWritesTextZerosAndATerminator)
{
    auto field = Field<8>("xxxxxxxx");
    // The text must be shorter than the field: 7 characters fit in 8 bytes, and every byte after
    // the text is zeroed, not just one terminator.
    ASSERT_TRUE(CStringToFixed(field.data(), 8, "1234567"));
    EXPECT_EQ(field, Field<8>("1234567\0"));

    ASSERT_TRUE(CStringToFixed(field.data(), 8, "AB"));
    EXPECT_EQ(field, Field<8>("AB\0\0\0\0\0\0"));

    ASSERT_TRUE(CStringToFixed(field.data(), 8, ""));
    EXPECT_EQ(field, Field<8>("\0\0\0\0\0\0\0\0"));
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(TextFieldsTest, CStringToFixedRefusesTextThatLeavesNoTerminatorInBothLanguages)
{
    struct Case { int chinese; const char* message; int code; };
    const Case cases[] = {
        { 0, "Char len error!", PROMPT_CAPTION_EN },
        { 1, "字符长度错误!", PROMPT_CAPTION_CN },
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        m_prompts.clear();
        auto field = Field<8>("old\0\0\0\0\0");
        // Eight characters leave no room for the zero, so the write is refused before any byte
        // changes. It raises one MB_OK prompt whose text and caption follow g_bChinese.
        EXPECT_FALSE(CStringToFixed(field.data(), 8, "12345678"));
        EXPECT_EQ(field, Field<8>("old\0\0\0\0\0")) << "the field keeps its old content";
        ASSERT_EQ(m_prompts.size(), 1u);
        EXPECT_EQ(m_prompts[0].text, c.message);
        EXPECT_EQ(m_prompts[0].type, MB_OK);
        EXPECT_EQ(m_prompts[0].code, c.code);
    }
}

// Field sizes count GBK bytes: a Chinese character takes two.
TEST_F(TextFieldsTest, ChineseNameRoundTripsThroughGbkBytes)
{
    std::array<uint8_t, PRESET_NAME_SIZE> field {};
    ASSERT_TRUE(CStringToFixed(field.data(), PRESET_NAME_SIZE, "中文名"));
    // The three characters take six GBK bytes, followed by a zero.
    const uint8_t gbk[] = { 0xD6, 0xD0, 0xCE, 0xC4, 0xC3, 0xFB, 0x00 };
    EXPECT_EQ(std::memcmp(field.data(), gbk, sizeof gbk), 0);
    EXPECT_EQ(FixedToCString(field.data(), PRESET_NAME_SIZE), "中文名");

    std::array<uint8_t, 8> small {};
    EXPECT_TRUE(CStringToFixed(small.data(), 8, "中文中"));     // 6 bytes
    EXPECT_EQ(FixedToCString(small.data(), 8), "中文中");
    // Four characters take all 8 bytes and are refused like any other text with no room for the
    // zero; the field keeps "中文中", and only this failure raised a prompt.
    EXPECT_FALSE(CStringToFixed(small.data(), 8, "中文中文"));  // 8 bytes: no room for the zero
    EXPECT_EQ(FixedToCString(small.data(), 8), "中文中");
    EXPECT_EQ(m_prompts.size(), 1u);
}

TEST_F(TextFieldsTest, CStringToFixedPaddedFillsTheWholeFieldWithSpacesOrZeros)
{
    auto field = Field<8>("xxxxxxxx");
    // true pads with spaces, false with zeros; no terminator is reserved, so 8 characters fill an
    // 8-byte field exactly.
    ASSERT_TRUE(CStringToFixedPadded(field.data(), 8, "ABC", true));
    EXPECT_EQ(field, Field<8>("ABC     "));
    ASSERT_TRUE(CStringToFixedPadded(field.data(), 8, "ABC", false));
    EXPECT_EQ(field, Field<8>("ABC\0\0\0\0\0"));
    ASSERT_TRUE(CStringToFixedPadded(field.data(), 8, "12345678", false));   // no terminator needed
    EXPECT_EQ(field, Field<8>("12345678"));
    EXPECT_TRUE(m_prompts.empty());

    // Nine characters overflow even without a terminator; the field keeps its bytes, and one
    // English prompt is raised.
    EXPECT_FALSE(CStringToFixedPadded(field.data(), 8, "123456789", true));
    EXPECT_EQ(field, Field<8>("12345678"));
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].text, "Char len error!");
    EXPECT_EQ(m_prompts[0].code, PROMPT_CAPTION_EN);
}

TEST_F(TextFieldsTest, IsBlankStringIsTrueOnlyForWhiteSpace)
{
    EXPECT_TRUE(IsBlankString(""));
    EXPECT_TRUE(IsBlankString("   "));
    EXPECT_TRUE(IsBlankString(" \t\r\n"));
    EXPECT_FALSE(IsBlankString(" a "));
    EXPECT_FALSE(IsBlankString("名"));
}

TEST_F(TextFieldsTest, StartUpPresetNamesReadEmptyAndSharedTextsAreSet)
{
    // Every stored preset's name field is expected to read as empty at start-up.
    for (int p = 0; p < PRESET_COUNT; ++p)
        EXPECT_EQ(FixedToCString(g_presetStore + p * IMAGE_SIZE, PRESET_NAME_SIZE), "") << "preset " << p + 1;
    EXPECT_EQ(g_strCustom, "Custom");
    EXPECT_EQ(g_strNull, "NULL");
    EXPECT_EQ(g_strModelName, "RVT 48250 C");
}

TEST_F(TextFieldsTest, IsDuplicateNameComparesWithEveryOtherPreset)
{
    // Preset 2 is the second record; a preset's name sits at the start of its IMAGE_SIZE-byte
    // record.
    uint8_t* preset2 = g_presetStore + 1 * IMAGE_SIZE;
    ASSERT_TRUE(CStringToFixed(preset2, PRESET_NAME_SIZE, "Rock"));
    std::array<uint8_t, PRESET_NAME_SIZE> name {};
    ASSERT_TRUE(CStringToFixed(name.data(), PRESET_NAME_SIZE, "Rock"));

    struct Case { int self; int length; int duplicate; };
    // The record at index self is skipped, and -1 or any other index compares all the others. A
    // length of 0 compares no bytes and so matches; a negative length reports 0.
    const Case cases[] = {
        { 0, PRESET_NAME_SIZE, 1 },   // preset 2 holds it
        { 1, PRESET_NAME_SIZE, 0 },   // preset 2 naming itself
        { 5, 4, 1 },
        { -1, PRESET_NAME_SIZE, 1 },  // no entry of its own: all are compared
        { 6, PRESET_NAME_SIZE, 1 },
        { 0, 0, 1 },                  // no bytes: every other name begins alike
        { 0, -1, 0 },                 // refused, nothing read
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDuplicateName(c.self, name.data(), true, c.length), c.duplicate)
            << "self " << c.self << ", length " << c.length;

    std::array<uint8_t, PRESET_NAME_SIZE> other {};
    ASSERT_TRUE(CStringToFixed(other.data(), PRESET_NAME_SIZE, "Rocky"));
    // At full length "Rocky" differs from "Rock" at the fifth byte (a zero in "Rock"), but its
    // first four bytes match.
    EXPECT_EQ(IsDuplicateName(0, other.data(), true, PRESET_NAME_SIZE), 0);
    EXPECT_EQ(IsDuplicateName(0, other.data(), true, 4), 1);   // equal in the first 4 bytes
}

// A length beyond the name field must not compare the bytes that follow it.
TEST_F(TextFieldsTest, IsDuplicateNameComparesAtMostTheNameField)
{
    uint8_t* preset3 = g_presetStore + 2 * IMAGE_SIZE;
    ASSERT_TRUE(CStringToFixed(preset3, PRESET_NAME_SIZE, "Jazz"));
    // The 0xEE filler after the name is given to IsDuplicateName, but with the length capped at
    // the name field it is never compared.
    std::array<uint8_t, 64> name {};
    name.fill(0xEE);
    std::memcpy(name.data(), preset3, PRESET_NAME_SIZE);
    EXPECT_EQ(IsDuplicateName(0, name.data(), true, static_cast<int>(name.size())), 1);
}

TEST_F(TextFieldsTest, IsDuplicateNameComparesWithEveryOtherEffectModeRecord)
{
    uint8_t* record4 = g_effectModeStore + 3 * EFFECT_MODE_RECORD_SIZE;
    ASSERT_TRUE(CStringToFixed(record4, EFFECT_MODE_NAME_SIZE, "Hall"));
    std::array<uint8_t, EFFECT_MODE_NAME_SIZE> name {};
    ASSERT_TRUE(CStringToFixed(name.data(), EFFECT_MODE_NAME_SIZE, "Hall"));

    // false selects the effect-mode store, whose records are EFFECT_MODE_RECORD_SIZE apart. Index
    // 3 is the record holding "Hall" and so finds no other. A length of 1000 is capped at the name
    // field, as with presets.
    EXPECT_EQ(IsDuplicateName(0, name.data(), false, EFFECT_MODE_NAME_SIZE), 1);
    EXPECT_EQ(IsDuplicateName(3, name.data(), false, EFFECT_MODE_NAME_SIZE), 0);
    EXPECT_EQ(IsDuplicateName(19, name.data(), false, 1000), 1);
    // The effect-mode records are not the presets.
    EXPECT_EQ(IsDuplicateName(0, name.data(), true, PRESET_NAME_SIZE), 0);
}

} // namespace
