/*
 * Checks the kind-driven text conversion of numeric fields. FormatNumKind turns a stored integer
 * into a field's text, and ParseNumKind reads text back into an integer under one of two reads.
 * kKinds holds one row per kind, indexed by kind number, with its range, scale, offset, unit and
 * expected texts, and FieldOf turns a row into NumFieldSettings at temperature 75. FocusLoss
 * limits out-of-range numbers to the range ends, while the Quiet read of several kinds refuses
 * them with nullopt. NumKindHasRead says which reads a kind has. The tests round-trip every value
 * of every range and push odd texts through every kind to check that no result leaves its range.
 */
#include "NumKinds.h"

#include "Language.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

namespace {

// One field of each kind as the pages set them up, with the texts it shows
// at its minimum, at a value inside and at its maximum (English, 25 C).
struct KindCase {
    int kind;
    int min;
    int max;
    double scale;
    double offset;
    const char* unit;
    int middle;
    // A null minText marks a kind whose text FormatNumKind leaves alone. Only the middle value is
    // then checked, and it must give no text.
    const char* minText;
    const char* middleText;
    const char* maxText;
    // A text stands for several values (whole cm or inches of 1/48 ms steps).
    bool coarse = false;
};

// Row i holds kind i, since later tests index kKinds by kind number. Worked coarse rows at 346
// m/s: 48 steps is 1 ms, or 34.6 cm, shown as 35CM, and 960 steps is 20 ms, or 692 cm.
const KindCase kKinds[] = {
    {0, 0, 960, 0, 0, "ms", 5, "0.000MS", "0.104MS", "20.000MS"},
    {1, 0, 960, 0, 0, "cm", 48, "0CM", "35CM", "692CM", true},
    {2, 0, 960, 0, 0, "in", 959, "0INCH", "272INCH", "273INCH", true},
    {3, 0, 40, 0.5, 0, "", 21, "-10.0", "0.5", "10.0"},
    {4, 0, 100, 0, 0, "", 37, "0", "37", "100"},
    {5, 0, 26, 0, 0, "", 7, "0.3ms", "1ms", "20ms"},
    {6, 1, 50, 0, 0, "ms", 25, "1ms", "25ms", "50ms"},
    {7, 0, 295, 0.01, 0, "", 95, "0.05", "1.00", "3.00"},
    {8, 20, 20000, 0, 0, "", 1000, "20Hz", "1000Hz", "20000Hz"},
    {9, 20, 20000, 0, 0, "", 999, "20Hz", "999Hz", "20000Hz"},
    {10, 0, 720, 0.1, 60, "", 600, "-60.0", "0.0", "12.0"},
    {11, 0, 295, 0, 0, "", 60, "28.85", "2.201", "0.404"},
    {12, 0, 200, 0, 0, "", 75, "-50C(-58F)", "25C(77F)", "150C(302F)"},
    {13, 0, 100, 1, 0, "", 50, "0%", "50%", "100%"},
    {14, 0, 1000, 0, 0, "s", 125, "0.00s", "1.25s", "10.00s"},
    {15, 0, 200, 0, 0, "ms", 100, "0ms", "100ms", "200ms"},
    {16, 0, 10016, 0, 0, "", 5000, "0.0000", "52.0000", "108.400"},
    {17, 0, 8400, 0, 0, "", 100, "0.000", "72.744", "6110.496"},
    {18, 0, 8400, 0, 0, "", 100, "0.000", "2.387", "200.473"},
    {19, 0, 960, 0, 0, "", 5, "0.000", "0.104", "20.000"},
    {20, 0, 50, 10, 0, "ms", 25, "0ms", "250ms", "500ms"},
    {21, -200, 120, 0, 0, "dB", 0, "-20.0dB", "0.0dB", "12.0dB"},
    {22, 0, 100, 0, 0, "ms", 50, "0ms", "100ms", "200ms"},
    {23, 20, 40, 1, 30, "dBu", 30, "OFF", "0dBu", "10dBu"},
    {24, 0, 60, 0.5, 20, "", 40, "-20.0dBu", "0.0dBu", "10.0dBu"},
    {25, 0, 72, 1, 60, "", 60, "OFF", "0dB", "12dB"},
    {26, 0, 20, 1, 10, "", 10, "-10dBu", "0dBu", "10dBu"},
    {27, -12, 12, 1, 0, "", 0, "-12dB", "0dB", "12dB"},
    {28, 20, 1000, 0, 0, "", 500, "20Hz", "500Hz", "1000Hz"},
    {29, 5000, 20000, 0, 0, "", 12000, "5000Hz", "12000Hz", "20000Hz"},
    {30, 0, 48, 0.5, 12, "", 24, "-12.0dBu", "0.0dBu", "OFF"},
    {31, 0, 200, 0, 0, "", 100, "R_100%", "OFF", "L_100%"},
    {32, -20, 12, 1, 0, "", 0, "0.220Vpp", "2.200Vpp", "OFF"},
    {33, -5, 5, 0, 0, "", 0, "-5", "0", "5"},
    {34, 20, 200, 0, 0, "", 110, "0°", "180°", "360°"},
    {35, 0, 10, 0, 0, "", 5, nullptr, nullptr, nullptr},
    {36, 0, 10, 0, 0, "", 5, nullptr, nullptr, nullptr},
    {37, 0, 10, 0, 0, "", 5, nullptr, nullptr, nullptr},
    {38, 0, 10, 0, 0, "", 5, nullptr, nullptr, nullptr},
    {39, 0, 10, 0, 0, "", 5, nullptr, nullptr, nullptr},
    {40, 1, 191, 0, 0, "", 16, "1:1", "2.5:1", "20.0:1"},
};
// Ties the table's length to NUM_KIND_COUNT, so adding a kind without a row fails to compile.
static_assert(std::size(kKinds) == NUM_KIND_COUNT);

NumFieldSettings FieldOf(const KindCase& c)
{
    // 75 is the temperature setting. DistancesFollowTheAirTemperature shows that 75 gives 25 C and
    // 50 gives 0 C.
    return {c.min, c.max, c.scale, c.offset, 75, c.unit};
}

std::optional<std::string> Text(const KindCase& c, int value)
{
    // nullopt for kinds that leave their text alone.
    return FormatNumKind(c.kind, value, FieldOf(c));
}

class NumKindsTest : public StartUpTest {};

// A value's text reads back as that value (or, where one text stands for
// several values, as a value that shows the same text).
void ExpectReadsBack(const KindCase& c, int value, NumRead read)
{
    const NumFieldSettings field = FieldOf(c);
    // Dereferencing is sound here because callers pass only kinds that have a read, and every
    // null-text row has no read.
    const std::string text = *Text(c, value);
    const std::optional<int> back = ParseNumKind(c.kind, text, field, read);
    ASSERT_TRUE(back) << "kind " << c.kind << " text " << text;
    // For coarse rows several values share one text, so the value read back need only show the
    // same text again.
    if (c.coarse)
        EXPECT_EQ(*Text(c, *back), text) << "kind " << c.kind << " value " << value;
    else
        EXPECT_EQ(*back, value) << "kind " << c.kind << " text " << text;
}

TEST_F(NumKindsTest, ShowsEachKindAtItsEndsAndInside)
{
    for (const KindCase& c : kKinds) {
        if (!c.minText) {
            EXPECT_FALSE(Text(c, c.middle)) << "kind " << c.kind << " leaves its text alone";
            continue;
        }
        EXPECT_EQ(Text(c, c.min), c.minText) << "kind " << c.kind;
        EXPECT_EQ(Text(c, c.middle), c.middleText) << "kind " << c.kind;
        EXPECT_EQ(Text(c, c.max), c.maxText) << "kind " << c.kind;
    }
}

TEST_F(NumKindsTest, ReadsEachShownTextBackAtItsEndsAndInside)
{
    for (const KindCase& c : kKinds)
        for (NumRead read : {NumRead::FocusLoss, NumRead::Quiet}) {
            // The kinds with no read are skipped, since their texts are never read back.
            if (!NumKindHasRead(c.kind, read))
                continue;
            for (int value : {c.min, c.middle, c.max})
                ExpectReadsBack(c, value, read);
        }
}

TEST_F(NumKindsTest, EveryValueOfEveryRangeReadsBackFromItsText)
{
    for (const KindCase& c : kKinds)
        for (NumRead read : {NumRead::FocusLoss, NumRead::Quiet}) {
            if (!NumKindHasRead(c.kind, read))
                continue;
            // Every integer of each range in both reads, up to 19981 values per read for the
            // 20..20000 Hz rows.
            for (int value = c.min; value <= c.max; ++value)
                ExpectReadsBack(c, value, read);
        }
}

TEST_F(NumKindsTest, OnlyTheShowingKindsHaveNoRead)
{
    // These kinds show values but have neither read. Kind 41 lies past the table and has none, and
    // kind −1 formats nothing.
    for (int kind : {12, 31, 35, 36, 37, 38, 39, 40}) {
        EXPECT_FALSE(NumKindHasRead(kind, NumRead::FocusLoss)) << kind;
        EXPECT_FALSE(NumKindHasRead(kind, NumRead::Quiet)) << kind;
    }
    // The voltage has both reads, but its field reads it only when it is left.
    EXPECT_TRUE(NumKindHasRead(32, NumRead::FocusLoss));
    EXPECT_TRUE(NumKindHasRead(32, NumRead::Quiet));
    EXPECT_FALSE(NumKindGetValueReads(32));
    // Kind 30's field does read its text through GetValue.
    EXPECT_TRUE(NumKindGetValueReads(30));
    EXPECT_FALSE(NumKindHasRead(41, NumRead::FocusLoss));
    EXPECT_FALSE(FormatNumKind(-1, 0, {}));
}

TEST_F(NumKindsTest, TypedTextIsLimitedOnFocusLossAndRefusedByTheQuietRead)
{
    struct TypedCase {
        int kind;
        const char* typed;
        std::optional<int> focusLoss;
        std::optional<int> quiet;
    };
    // Worked cases at 346 m/s. 100 cm is 1 m / 346 = 2.890 ms, × 48 = 138.7, giving 139. 100 in is
    // 2.54 m / 346 = 7.341 ms, giving 352.4, so 352. −3.0 dB on kind 10 is (−3 + 60) / 0.1 = 570.
    // 1.1 Vpp is half of 2.2 Vpp, about −6 dB, so −6. 3° is 1.5 two-degree steps, rounded up to 2
    // steps above 20, giving 22.
    const TypedCase cases[] = {
        {0, "1.5", 72, 72},
        {0, "1.5MS", 72, 72},
        {0, "25", 960, std::nullopt},
        {0, "-1", 0, std::nullopt},
        {0, "0.104", 5, 5},          // the shown 0.104 is 5 steps, not 4
        {1, "700", 960, std::nullopt},
        {1, "100", 139, 139},
        {2, "100", 352, 352},
        {2, "272.9", 960, 960},      // beyond 20 ms at the display's speed, within the shown 273
        {5, "0.95", std::nullopt, std::nullopt},   // no delay between 0.9 and 1 ms
        {5, "0.1", 0, std::nullopt},
        {5, "99", 26, std::nullopt},
        {5, "2.6ms", 9, 9},
        {4, "OFF", std::nullopt, 0},   // ignored on leaving; asked for, no number reads 0
        {4, "关闭", 0, 0},             // not a word of these kinds: no number
        {8, "OFF", std::nullopt, std::nullopt},
        {8, "关闭", 20, std::nullopt},
        {8, "12.7", 20, std::nullopt},
        {8, "1000.4Hz", 1000, 1000},
        {9, "20000Hz", 20000, 20000},
        {10, "-3.0dB", 570, 570},
        {10, "99", 720, 720},        // levels limit in both reads
        {11, "50", 0, std::nullopt},
        {11, "2.2", 60, 60},         // the nearest Q, not the next smaller one
        {11, "28.85", 0, 0},
        {23, "OFF", 20, 20},
        {23, "关闭", 20, 20},
        {24, "OFF", 60, 60},         // reads as 20 dBu, the top of this range
        {25, "OFF", 0, 0},
        {28, "abc", 20, std::nullopt},
        {30, "OFF", 48, 48},
        {32, "OFF", 12, 12},
        {32, "0", -20, -20},
        {32, "1.1", -6, -6},
        {33, "9", 5, 5},
        {34, "400", 200, 200},
        {34, "3", 22, 22},
    };
    for (const TypedCase& t : cases) {
        // Indexing by kind number relies on the table's order. FocusLoss is checked for every
        // case, but Quiet only where the kind has that read.
        const KindCase& c = kKinds[t.kind];
        const NumFieldSettings field = FieldOf(c);
        EXPECT_EQ(ParseNumKind(t.kind, t.typed, field, NumRead::FocusLoss), t.focusLoss)
            << "kind " << t.kind << " typed " << t.typed;
        if (NumKindHasRead(t.kind, NumRead::Quiet)) {
            EXPECT_EQ(ParseNumKind(t.kind, t.typed, field, NumRead::Quiet), t.quiet)
                << "kind " << t.kind << " typed " << t.typed;
        }
    }
}

// The whole-number kinds read the leading digits only: an exponent or a
// decimal point ends the number.
TEST_F(NumKindsTest, WholeNumberKindsReadOnlyTheLeadingDigits)
{
    const char* const typed[] = {"2e3", "3e-1", " 12abc", "-5"};
    struct DigitsCase {
        int kind;
        std::optional<int> focusLoss[4];
        std::optional<int> quiet[4];
    };
    // An empty optional, named so the table below stays readable.
    const std::optional<int> no;
    // Kind 34 worked: 2e3 reads as 2°, one step above 20, so 21. 3e-1 reads as 3°, 1.5 steps
    // rounded up, so 22. 12 is six steps, so 26, and −5 is limited to 20.
    const DigitsCase cases[] = {
        {4, {2, 3, 12, 0}, {2, 3, 12, no}},                      // 0..100
        {6, {2, 3, 12, 1}, {2, 3, 12, 1}},                       // 1..50, limited by both reads
        {8, {20, 20, 20, 20}, {no, no, no, no}},                 // 20..20000 Hz
        {9, {20, 20, 20, 20}, {no, no, no, no}},
        {28, {20, 20, 20, 20}, {no, no, no, no}},                // 20..1000 Hz
        {29, {5000, 5000, 5000, 5000}, {no, no, no, no}},        // 5000..20000 Hz
        {33, {2, 3, 5, -5}, {2, 3, 5, -5}},                      // -5..5
        {34, {21, 22, 26, 20}, {21, 22, 26, 20}},                // 2 degree steps from min 20
    };
    for (const DigitsCase& c : cases) {
        const NumFieldSettings field = FieldOf(kKinds[c.kind]);
        for (size_t t = 0; t < std::size(typed); ++t) {
            EXPECT_EQ(ParseNumKind(c.kind, typed[t], field, NumRead::FocusLoss), c.focusLoss[t])
                << "kind " << c.kind << " typed '" << typed[t] << "'";
            EXPECT_EQ(ParseNumKind(c.kind, typed[t], field, NumRead::Quiet), c.quiet[t])
                << "kind " << c.kind << " typed '" << typed[t] << "'";
        }
    }
}

// A number beyond a double reads as the range end its sign points to, also
// where dividing it by a step below 1 leaves no finite count of steps.
TEST_F(NumKindsTest, NumbersBeyondADoubleAreLimitedToTheRangeEnds)
{
    struct BeyondCase {
        const char* field;
        int kind;
        NumFieldSettings settings;
        bool quietRefuses;   // a quiet read that takes only values in the range
    };
    const BeyondCase cases[] = {
        {"output gain", 23, {0, 600, 0.1, 60, 75, ""}, false},
        {"band gain", 10, {80, 320, 0.1, 20, 75, ""}, false},
        {"limiter threshold", 24, {0, 420, 0.1, 30, 75, ""}, false},
        {"master time", 14, {0, 100, 0.01, 100, 75, "s"}, true},
    };
    for (const BeyondCase& c : cases)
        for (NumRead read : {NumRead::FocusLoss, NumRead::Quiet}) {
            // Only master time's Quiet read refuses the overflow. The three level kinds limit it
            // in both reads.
            const bool refused = read == NumRead::Quiet && c.quietRefuses;
            EXPECT_EQ(ParseNumKind(c.kind, "1e309", c.settings, read),
                      refused ? std::nullopt : std::optional<int>(c.settings.max))
                << c.field;
            EXPECT_EQ(ParseNumKind(c.kind, "-1e309", c.settings, read),
                      refused ? std::nullopt : std::optional<int>(c.settings.min))
                << c.field;
        }
}

TEST_F(NumKindsTest, KindNineteensQuietReadGoesUpTo60Milliseconds)
{
    const NumFieldSettings wide{0, 2880, 0, 0, 75, ""};
    // 0..2880 spans 60 ms at 48 steps per ms, so 30 ms gives 1440 and 61 ms is refused. FocusLoss
    // of 30 gives 2880, and kind 0's Quiet read refuses 30.
    EXPECT_EQ(ParseNumKind(19, "30", wide, NumRead::Quiet), 1440);
    EXPECT_EQ(ParseNumKind(19, "20", wide, NumRead::Quiet), 2880);   // 20 ms stands for the maximum
    EXPECT_EQ(ParseNumKind(19, "61", wide, NumRead::Quiet), std::nullopt);
    EXPECT_EQ(ParseNumKind(19, "30", wide, NumRead::FocusLoss), 2880);
    EXPECT_EQ(ParseNumKind(0, "30", wide, NumRead::Quiet), std::nullopt);
}

TEST_F(NumKindsTest, NoTypedTextGivesAValueOutsideTheRange)
{
    // Empty and sign-only texts, NaN, infinities, hex, numbers overflowing a double or an int, a
    // comma decimal and a non-ASCII digit. Any value a read returns must still lie within
    // min..max.
    const char* texts[] = {"", " ", "-", ".", "e5", "nan", "NaN", "inf", "-inf", "infinity", "0x7fffffff",
                           "1e999", "-1e999", "1e-999", "99999999999999999999", "-99999999999999999999",
                           "2147483648", "-2147483649", "OFF", "关闭", "12abc", "  7", "+7", "1,5", "٣"};
    for (const KindCase& c : kKinds)
        for (NumRead read : {NumRead::FocusLoss, NumRead::Quiet})
            for (const char* text : texts) {
                const std::optional<int> value = ParseNumKind(c.kind, text, FieldOf(c), read);
                if (value) {
                    EXPECT_GE(*value, c.min) << "kind " << c.kind << " text " << text;
                    EXPECT_LE(*value, c.max) << "kind " << c.kind << " text " << text;
                }
            }
}

TEST_F(NumKindsTest, DistancesFollowTheAirTemperature)
{
    NumFieldSettings field{0, 960, 0, 0, 75, "cm"};
    EXPECT_EQ(FormatNumKind(1, 960, field), "692CM");   // 346 m/s at 25 C
    field.temperature = 50;                               // 0 C: 331 m/s
    EXPECT_EQ(FormatNumKind(1, 960, field), "662CM");
    // At 331 m/s, 662 cm is 20 ms, which is 960. 692 cm now lies beyond the range, and the Quiet
    // read refuses it.
    EXPECT_EQ(ParseNumKind(1, "662", field, NumRead::Quiet), 960);
    EXPECT_EQ(ParseNumKind(1, "692", field, NumRead::Quiet), std::nullopt);
}

TEST_F(NumKindsTest, WordsFollowTheLanguage)
{
    g_bChinese = 1;
    // With g_bChinese set, the units become Chinese words, and the Quiet read still takes 0.104
    // followed by the Chinese unit as 5.
    EXPECT_EQ(FormatNumKind(0, 5, {0, 960, 0, 0, 75, "ms"}), "0.104毫秒");
    EXPECT_EQ(FormatNumKind(1, 48, {0, 960, 0, 0, 75, "cm"}), "35厘米");
    EXPECT_EQ(FormatNumKind(2, 960, {0, 960, 0, 0, 75, "in"}), "273英寸");
    EXPECT_EQ(FormatNumKind(25, 0, FieldOf(kKinds[25])), "关闭");
    EXPECT_EQ(FormatNumKind(31, 100, FieldOf(kKinds[31])), "OFF");   // the balance says OFF in both
    EXPECT_EQ(ParseNumKind(0, "0.104毫秒", FieldOf(kKinds[0]), NumRead::Quiet), 5);
    g_bChinese = 0;
    // An empty unit shows the bare number.
    EXPECT_EQ(FormatNumKind(0, 5, {0, 960, 0, 0, 75, ""}), "0.104");
}

TEST_F(NumKindsTest, TheUnitChoosesTheLevelFormat)
{
    // Value 25 at offset 30 is −5. Kind 23 with no unit shows −5.0dB, and with dBu shows −5dBu.
    // Kind 26 shows dB for the unit x and dBu for an empty unit.
    EXPECT_EQ(FormatNumKind(23, 25, {20, 40, 1, 30, 75, ""}), "-5.0dB");
    EXPECT_EQ(FormatNumKind(23, 25, {20, 40, 1, 30, 75, "dBu"}), "-5dBu");
    EXPECT_EQ(FormatNumKind(26, 5, {0, 20, 1, 10, 75, "x"}), "-5dB");
    EXPECT_EQ(FormatNumKind(26, 5, {0, 20, 1, 10, 75, ""}), "-5dBu");
}

TEST_F(NumKindsTest, ShowingKindsFollowTheirOwnRules)
{
    // One step per degree from −50 C at 0: 10 gives −40 C, which is also −40 F, and 51 gives 1 C,
    // which is 33.8 F, shown as 34F.
    EXPECT_EQ(FormatNumKind(12, 10, {}), "-40C(-40F)");
    EXPECT_EQ(FormatNumKind(12, 51, {}), "1C(34F)");
    const NumFieldSettings ratio{1, 191, 0, 0, 75, ""};
    EXPECT_EQ(FormatNumKind(40, 2, ratio), "1.1:1");
    EXPECT_EQ(FormatNumKind(40, 11, ratio), "2.0:1");
    const NumFieldSettings balance{0, 150, 0, 0, 75, ""};
    // The balance keeps 100 as its centre even with a maximum of 150: 99 is one step right, R_1%.
    // 151 lies past the maximum and shows an empty text.
    EXPECT_EQ(FormatNumKind(31, 99, balance), "R_1%");
    EXPECT_EQ(FormatNumKind(31, 151, balance), "");
    // The fine delay changes its step at 100 ms.
    const NumFieldSettings fine{0, 10016, 0, 0, 75, ""};
    EXPECT_EQ(FormatNumKind(16, 9615, fine), "99.9960");
    EXPECT_EQ(FormatNumKind(16, 9616, fine), "100.000");
    // Above 9616 each step adds 0.021, so the 400 steps up to 10016 give 108.400, the table's
    // maximum.
    EXPECT_EQ(FormatNumKind(16, 9617, fine), "100.021");
}

TEST(ReadLeadingNumber, ReadsTheLeadingNumberAsTheCLibraryDoesButNoInfinitiesOrHex)
{
    struct NumberCase {
        const char* text;
        std::optional<double> number;
    };
    // The leading number is read much as strtod reads it: spaces, a sign, a bare point and a
    // dangling exponent are accepted. Unlike strtod, 0x1A stops after the 0, nan and inf give
    // nothing, overflow gives ±DBL_MAX and underflow gives 0.
    const NumberCase cases[] = {
        {"12.5MS", 12.5}, {"  -3.0dB", -3.0}, {"+7", 7.0},   {".5", 0.5},       {"5.", 5.0},
        {"1e3", 1000.0},  {"1e", 1.0},        {"2E+x", 2.0}, {"-0", 0.0},       {"0x1A", 0.0},
        {"abc", {}},      {"", {}},           {"-", {}},     {".", {}},         {"+.e1", {}},
        {"nan", {}},      {"inf", {}},        {"-inf", {}},  {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},  {"关闭", {}},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ReadLeadingNumber(c.text), c.number) << c.text;
    // 400 nines overflow to DBL_MAX, and a 1 after 400 zeros underflows to 0.
    EXPECT_EQ(ReadLeadingNumber(std::string(400, '9')), DBL_MAX);
    EXPECT_EQ(ReadLeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(RoundHalfUp, RoundsHalvesAwayFromZeroAtTheGivenDecimals)
{
    EXPECT_DOUBLE_EQ(RoundHalfUp(0.0125, 3), 0.013);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.5, 0), 3.0);
    // Halves go away from zero, so −2.5 becomes −3.
    EXPECT_DOUBLE_EQ(RoundHalfUp(-2.5, 0), -3.0);
    // A decimal count of −1 is expected to leave 2.44 as 2.0, not to round it to tens.
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.44, -1), 2.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(272.7525888, 0), 273.0);
    EXPECT_FALSE(std::signbit(RoundHalfUp(-0.04, 1))) << "no -0.0 to show";
}

} // namespace
