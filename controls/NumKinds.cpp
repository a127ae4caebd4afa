#include "NumKinds.h"

#include "Language.h"
#include "Units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// How a kind turns its value into a number to show.
enum class Rule : unsigned char {
    Linear,        // (v - origin) x step + base
    DelayMs,       // steps of 1/48 ms; the maximum stands for 20 ms
    DelayCm,       // the same delay as the distance sound travels, in cm
    DelayInch,     // ... in inches
    ShortDelay,    // 0..6 are 0.3..0.9 ms, above that whole ms
    Q,             // index into the octave-to-Q table
    FineDelay,     // two step sizes, split at 100 ms
    Voltage,       // a level in dB shown as volts peak to peak
    Temperature,   // shown only
    Balance,       // shown only
    Ratio,         // shown only
    Unchanged,     // the field's text stays as it is
};

// Shown units per value step.
enum class Step : unsigned char { One, Fixed, Scale, FineCm, FineFeet };

// The value the shown number counts from.
enum class Origin : unsigned char { Zero, HalfMax, Min };

// Which look the field's unit text picks.
enum class UnitPick : unsigned char { First, SecondWhenSet, SecondWhenDbu };

// The value that shows the OFF word.
enum class OffAt : unsigned char { Never, Min, Max, Twenty };

// How the OFF word reads: as text without a number (0), refused on focus
// loss (read as 0 when asked), or as the value that shows it (offValue for a kind that reads it but never shows it).
enum class OffRead : unsigned char { AsNumber, Refuse, OffValue };

enum class Reads : unsigned char { None, FocusLossOnly, Both };

// The value a kind shows: as it is, at most the maximum, or limited to the
// range (and kept so by the field).
enum class ShownLimit : unsigned char { None, AtMostMax, Range };

struct Look {
    constexpr Look(int decimals = 0, const char* english = "", const char* chinese = "", bool appendUnit = false)
        : decimals(decimals), english(english), chinese(chinese), appendUnit(appendUnit)
    {
    }
    int decimals;
    const char* english;   // after the number
    const char* chinese;
    bool appendUnit;       // the field's unit text follows
};

struct KindRow {
    Rule rule = Rule::Linear;
    Step step = Step::One;
    double fixedStep = 1;
    Origin origin = Origin::Zero;
    double base = 0;
    bool minusOffset = false;   // level kinds: v x scale - offset
    Look look = {};
    Look unitLook = {};
    UnitPick unitPick = UnitPick::First;
    OffAt offAt = OffAt::Never;
    OffRead offRead = OffRead::AsNumber;
    double offValue = 0;        // shown units
    const char* minText = nullptr;   // fixed texts of the range ends
    const char* maxText = nullptr;
    double shownLow = -kInf;    // the kind's own limits, in shown units
    double shownHigh = kInf;
    Reads reads = Reads::Both;
    bool quietLimits = false;   // the quiet read limits to the range instead of refusing
    bool readsUntyped = false;  // the focus-loss read takes the text even when nothing was typed
    bool quietUnasked = false;  // the quiet read exists, but the field's GetValue does not use it
    bool wholeNumber = false;   // reads the leading digits only, as atoi does ("2e3" is 2)
    double quietTopMs = 0;      // delay kinds: a wider quiet read, up to this many ms
    ShownLimit shownLimit = ShownLimit::None;
};

constexpr Look kMsWord{3, "MS", "毫秒"};
constexpr Look kCmWord{0, "CM", "厘米"};
constexpr Look kInchWord{0, "INCH", "英寸"};
constexpr Look kHz{0, "Hz", "Hz"};
constexpr Look kWithUnit{0, "", "", true};

constexpr KindRow kDelayMsRow{
    .rule = Rule::DelayMs, .look = {3}, .unitLook = kMsWord, .unitPick = UnitPick::SecondWhenSet};
// Kind 0's row whose quiet read goes up to 60 ms.
constexpr KindRow kDelayMs60Row = [] {
    KindRow row = kDelayMsRow;
    row.quietTopMs = 60;
    return row;
}();
constexpr KindRow kUnchangedRow{.rule = Rule::Unchanged, .reads = Reads::None};

// One row per kind, in kind order. Levels show v x scale - offset.
constexpr std::array<KindRow, NUM_KIND_COUNT> kKinds = {{
    /* 0 */ kDelayMsRow,
    /* 1 */ {.rule = Rule::DelayCm, .look = {0}, .unitLook = kCmWord, .unitPick = UnitPick::SecondWhenSet},
    /* 2 */ {.rule = Rule::DelayInch, .look = {0}, .unitLook = kInchWord, .unitPick = UnitPick::SecondWhenSet},
    /* 3 */ {.step = Step::Scale, .origin = Origin::HalfMax, .look = {1}},
    /* 4 */ {.look = {0}, .offRead = OffRead::Refuse, .readsUntyped = true, .wholeNumber = true},
    /* 5 */ {.rule = Rule::ShortDelay, .look = {1, "ms", "ms"}},
    /* 6 */ {.look = kWithUnit, .quietLimits = true, .wholeNumber = true},
    /* 7 */ {.step = Step::Scale, .base = 0.05, .look = {2}, .shownLow = 0.05, .shownHigh = 3.0},
    /* 8 */ {.look = kHz, .offRead = OffRead::Refuse, .readsUntyped = true, .wholeNumber = true},
    /* 9 */
    {.look = kHz, .offRead = OffRead::Refuse, .maxText = "20000Hz", .readsUntyped = true, .wholeNumber = true},
    /* 10 */ {.step = Step::Scale, .minusOffset = true, .look = {1}, .quietLimits = true},
    /* 11 */ {.rule = Rule::Q, .look = {3}},
    /* 12 */ {.rule = Rule::Temperature, .reads = Reads::None},
    /* 13 */ {.step = Step::Scale, .look = {0, "%", "%", true}},
    /* 14 */ {.step = Step::Fixed, .fixedStep = 0.01, .look = {2, "", "", true}},
    /* 15 */ {.look = kWithUnit, .shownLimit = ShownLimit::AtMostMax},
    /* 16 */ {.rule = Rule::FineDelay, .look = {4}},
    /* 17 */ {.step = Step::FineCm, .look = {3}, .shownLow = 0},
    /* 18 */ {.step = Step::FineFeet, .look = {3}, .shownLow = 0},
    /* 19 */ kDelayMs60Row,
    /* 20 */ {.step = Step::Scale, .look = kWithUnit},
    /* 21 */ {.step = Step::Fixed, .fixedStep = 0.1, .look = {1, "", "", true}},
    /* 22 */ {.step = Step::Fixed, .fixedStep = 2, .look = kWithUnit, .shownLimit = ShownLimit::AtMostMax},
    /* 23 */
    {.step = Step::Scale, .minusOffset = true, .look = {1, "dB", "dB"}, .unitLook = {0, "dBu", "dBu"},
     .unitPick = UnitPick::SecondWhenDbu, .offAt = OffAt::Twenty, .offRead = OffRead::OffValue, .quietLimits = true},
    /* 24 */
    {.step = Step::Scale, .minusOffset = true, .look = {1, "dBu", "dBu"}, .offRead = OffRead::OffValue,
     .offValue = 20, .quietLimits = true},
    /* 25 */
    {.step = Step::Scale, .minusOffset = true, .look = {0, "dB", "dB"}, .offAt = OffAt::Min,
     .offRead = OffRead::OffValue, .quietLimits = true},
    /* 26 */
    {.step = Step::Scale, .minusOffset = true, .look = {0, "dBu", "dBu"}, .unitLook = {0, "dB", "dB"},
     .unitPick = UnitPick::SecondWhenSet, .quietLimits = true, .shownLimit = ShownLimit::Range},
    /* 27 */ {.step = Step::Scale, .look = {0, "dB", "dB", true}},
    /* 28 */ {.look = kHz, .minText = "20Hz", .maxText = "1000Hz", .readsUntyped = true, .wholeNumber = true},
    /* 29 */ {.look = kHz, .minText = "5000Hz", .maxText = "20000Hz", .readsUntyped = true, .wholeNumber = true},
    /* 30 */
    {.step = Step::Scale, .minusOffset = true, .look = {1, "dBu", "dBu"}, .offAt = OffAt::Max,
     .offRead = OffRead::OffValue, .quietLimits = true},
    /* 31 */ {.rule = Rule::Balance, .reads = Reads::None},
    /* 32 */
    {.rule = Rule::Voltage, .step = Step::Scale, .minusOffset = true, .look = {3, "Vpp", "Vpp"},
     .offAt = OffAt::Max, .offRead = OffRead::OffValue, .quietLimits = true, .quietUnasked = true,
     .shownLimit = ShownLimit::Range},
    /* 33 */ {.look = {0}, .quietLimits = true, .wholeNumber = true, .shownLimit = ShownLimit::Range},
    /* 34 */
    {.step = Step::Fixed, .fixedStep = 2, .origin = Origin::Min, .look = {0, "°", "°"}, .shownLow = 0,
     .shownHigh = 360, .quietLimits = true, .wholeNumber = true, .shownLimit = ShownLimit::Range},
    /* 35 */ kUnchangedRow,
    /* 36 */ kUnchangedRow,
    /* 37 */ kUnchangedRow,
    /* 38 */ kUnchangedRow,
    /* 39 */ kUnchangedRow,
    /* 40 */ {.rule = Rule::Ratio, .reads = Reads::None},
}};

// Speed of sound c = 0.6 T + base m/s, T the air temperature in degrees C.
constexpr double kSoundBase = 331;
constexpr double kSoundBaseEnd = 331.4;   // the 20 ms end of the inch display, and the fine kinds
constexpr double kDelayCeilingMs = 20;
constexpr double kFeetPerMetre = 3.2808;
constexpr double kInchesPerMetre = kFeetPerMetre * 12;
constexpr double kFineStepMs = 0.021;
constexpr double kLowFineStepMs = 0.0104;
constexpr int kFineSplit = 9616;          // the first value of the 0.021 ms steps, 100 ms
constexpr double kFineSplitMs = 100;
constexpr double kShortDelayLowMs = 0.3;
constexpr double kShortDelayTenthsTopMs = 0.9;
constexpr int kShortDelayTenths = 6;      // values 0..6 are tenths of a ms
constexpr double kVoltsAt0dB = 2.2;
constexpr int kBalanceCentre = 100;

const char* OffWord()
{
    return Tr("关闭", "OFF");
}

double SoundSpeed(const NumFieldSettings& field, double base)
{
    return 0.6 * (field.temperature - 50) + base;
}

double StepSize(const KindRow& row, const NumFieldSettings& field)
{
    switch (row.step) {
    case Step::One:
        return 1;
    case Step::Fixed:
        return row.fixedStep;
    case Step::Scale:
        return field.scale;
    case Step::FineCm:
        return SoundSpeed(field, kSoundBaseEnd) / 1000 * kFineStepMs * 100;
    case Step::FineFeet:
        return SoundSpeed(field, kSoundBaseEnd) / 1000 * kFineStepMs * kFeetPerMetre;
    }
    return 1;
}

double OriginOf(const KindRow& row, const NumFieldSettings& field)
{
    switch (row.origin) {
    case Origin::Zero:
        return 0;
    case Origin::HalfMax:
        return field.max / 2;
    case Origin::Min:
        return field.min;
    }
    return 0;
}

double BaseOf(const KindRow& row, const NumFieldSettings& field)
{
    return row.base - (row.minusOffset ? field.offset : 0);
}

double LinearShown(const KindRow& row, int value, const NumFieldSettings& field)
{
    return (value - OriginOf(row, field)) * StepSize(row, field) + BaseOf(row, field);
}

// Unrounded value steps of a shown number; none when every value shows the
// same (a scale of 0).
std::optional<double> LinearSteps(const KindRow& row, double shown, const NumFieldSettings& field)
{
    const double step = StepSize(row, field);
    if (step == 0)
        return std::nullopt;
    return (shown - BaseOf(row, field)) / step + OriginOf(row, field);
}

double DelayMs(int value, const NumFieldSettings& field)
{
    return value == field.max ? kDelayCeilingMs : value * g_delayStepMs;
}

double DelayShown(const KindRow& row, int value, const NumFieldSettings& field)
{
    const double ms = DelayMs(value, field);
    switch (row.rule) {
    case Rule::DelayCm:
        return SoundSpeed(field, kSoundBase) / 1000 * ms * 100;
    case Rule::DelayInch:
        // The 20 ms end is shown at the faster speed, as the device's panel does.
        return SoundSpeed(field, value == field.max ? kSoundBaseEnd : kSoundBase) / 1000 * ms * kInchesPerMetre;
    default:
        return ms;
    }
}

// Milliseconds of a shown delay or distance: the display's own inverse, so
// that a shown distance reads back to an index that shows it again.
double DelayMsOf(const KindRow& row, double shown, const NumFieldSettings& field)
{
    switch (row.rule) {
    case Rule::DelayCm:
        return shown / 100 * 1000 / SoundSpeed(field, kSoundBase);
    case Rule::DelayInch:
        return shown / kInchesPerMetre * 1000 / SoundSpeed(field, kSoundBase);
    default:
        return shown;
    }
}

const Look& LookFor(const KindRow& row, const std::string& unit)
{
    switch (row.unitPick) {
    case UnitPick::First:
        return row.look;
    case UnitPick::SecondWhenSet:
        return unit.empty() ? row.look : row.unitLook;
    case UnitPick::SecondWhenDbu:
        return unit == "dBu" ? row.unitLook : row.look;
    }
    return row.look;
}

struct Shown {
    double number;
    int decimals;
};

Shown ShownNumber(const KindRow& row, int value, const NumFieldSettings& field, int decimals)
{
    switch (row.rule) {
    case Rule::DelayMs:
    case Rule::DelayCm:
    case Rule::DelayInch:
        return {DelayShown(row, value, field), decimals};
    case Rule::ShortDelay:
        if (value <= kShortDelayTenths)
            return {(value + 3) * 0.1, 1};
        return {static_cast<double>(value - kShortDelayTenths), 0};
    case Rule::Q: {
        const double q = GetOctaveQ(value);
        return {q, q > 10 ? 2 : 3};
    }
    case Rule::FineDelay:
        if (value < kFineSplit)
            return {value * kLowFineStepMs, 4};
        return {(value - kFineSplit) * kFineStepMs + kFineSplitMs, 3};
    case Rule::Voltage:
        return {std::pow(10.0, LinearShown(row, value, field) / 20) * kVoltsAt0dB, decimals};
    default:
        return {LinearShown(row, value, field), decimals};
    }
}

std::string TemperatureText(int value)
{
    const int celsius = value - 50;
    const long fahrenheit = std::lround(1.8 * celsius + 32);
    return std::to_string(celsius) + "C(" + std::to_string(fahrenheit) + "F)";
}

std::string BalanceText(int value, int max)
{
    if (value < kBalanceCentre)
        return "R_" + std::to_string(kBalanceCentre - value) + "%";
    if (value == kBalanceCentre)
        return "OFF";
    if (value <= max)
        return "L_" + std::to_string(value - kBalanceCentre) + "%";
    return {};
}

// 1 is 1:1, 2..10 are 1.1:1 to 1.9:1, then steps of 0.1 (16 is 2.5:1).
std::string RatioText(int value)
{
    if (value == 1)
        return "1:1";
    return std::to_string((value + 9) / 10) + "." + std::to_string((value + 9) % 10) + ":1";
}

bool ShowsOff(const KindRow& row, int value, const NumFieldSettings& field)
{
    switch (row.offAt) {
    case OffAt::Never:
        return false;
    case OffAt::Min:
        return value == field.min;
    case OffAt::Max:
        return value == field.max;
    case OffAt::Twenty:
        return value == 20;
    }
    return false;
}

double OffShownValue(const KindRow& row, const NumFieldSettings& field)
{
    switch (row.offAt) {
    case OffAt::Min:
        return field.min;
    case OffAt::Max:
        return field.max;
    case OffAt::Twenty:
        return 20;
    case OffAt::Never:
        break;
    }
    return field.min;
}

int NearestQIndex(double q)
{
    int best = 0;
    for (int i = 1; i < Q_TABLE_SIZE; ++i)
        if (std::abs(g_octaveQTable[i] - q) < std::abs(g_octaveQTable[best] - q))
            best = i;
    return best;
}

// x outside low..high: limited on focus loss, refused by the quiet read.
bool Limit(double& x, double low, double high, bool limit)
{
    if (x >= low && x <= high)
        return true;
    if (!limit)
        return false;
    x = std::clamp(x, low, high);
    return true;
}

// Unrounded value steps of the number a text shows; nullopt when refused.
std::optional<double> StepsOf(const KindRow& row, double x, const NumFieldSettings& field, bool limit)
{
    switch (row.rule) {
    case Rule::Linear:
        if (!Limit(x, row.shownLow, row.shownHigh, limit))
            return std::nullopt;
        return LinearSteps(row, x, field);
    case Rule::DelayMs:
    case Rule::DelayCm:
    case Rule::DelayInch: {
        // Up to the number the maximum's own text shows, or the kind's wider quiet top.
        const bool wide = !limit && row.quietTopMs > 0;
        const double top =
            wide ? row.quietTopMs : RoundHalfUp(DelayShown(row, field.max, field), LookFor(row, field.unit).decimals);
        if (!Limit(x, 0, top, limit))
            return std::nullopt;
        const double ms = DelayMsOf(row, x, field);
        if (wide ? ms == kDelayCeilingMs : ms >= kDelayCeilingMs)
            return field.max;
        return ms * DELAY_STEPS_PER_MS;
    }
    case Rule::ShortDelay:
        if (limit)
            x = std::min(std::max(x, kShortDelayLowMs), field.max - static_cast<double>(kShortDelayTenths));
        if (x >= kShortDelayLowMs && x <= kShortDelayTenthsTopMs)
            return (x - kShortDelayLowMs) / 0.1;
        if (x >= 1 && x <= field.max - kShortDelayTenths)
            return x + kShortDelayTenths;
        return std::nullopt;   // between 0.9 and 1 ms: no such delay
    case Rule::Q:
        if (!Limit(x, g_octaveQTable[Q_TABLE_SIZE - 1], g_octaveQTable[0], limit))
            return std::nullopt;
        return NearestQIndex(x);
    case Rule::FineDelay:
        if (!Limit(x, 0, kInf, limit))
            return std::nullopt;
        if (x < kFineSplitMs)
            return std::min(x / kLowFineStepMs, kFineSplit - 1.0);
        return kFineSplit + (x - kFineSplitMs) / kFineStepMs;
    case Rule::Voltage:
        if (!(x > 0))
            return field.min;
        return LinearSteps(row, 20 * std::log10(x / kVoltsAt0dB), field);
    default:
        return std::nullopt;
    }
}

// Rounds to whole steps and brings the value into the field's range. A
// number too large for a count of steps lies beyond the range end it points to.
std::optional<int> IntoRange(const KindRow& row, std::optional<double> steps, const NumFieldSettings& field,
                             NumRead read)
{
    if (!steps || std::isnan(*steps))
        return std::nullopt;
    const double value = RoundHalfUp(*steps, 0);
    if (value >= field.min && value <= field.max)
        return static_cast<int>(value);
    if (read == NumRead::Quiet && !row.quietLimits)
        return std::nullopt;
    return static_cast<int>(std::max(std::min(value, static_cast<double>(field.max)), static_cast<double>(field.min)));
}

bool HasRead(const KindRow& row, NumRead read)
{
    switch (row.reads) {
    case Reads::None:
        return false;
    case Reads::FocusLossOnly:
        return read == NumRead::FocusLoss;
    case Reads::Both:
        return true;
    }
    return false;
}

const KindRow* Row(int kind)
{
    return kind >= 0 && kind < NUM_KIND_COUNT ? &kKinds[kind] : nullptr;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Skips the leading white space and the sign of a number; returns whether it is negative.
bool SkipSpaceAndSign(std::string_view text, size_t& i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    return negative;
}

// The leading whole number of a text as atoi reads it: the digits up to the
// first other character ("2e3" is 2, "12.7" is 12); nullopt when there are
// none. A number beyond an int reads as the int's end.
std::optional<double> ReadLeadingWholeNumber(std::string_view text)
{
    size_t i = 0;
    const bool negative = SkipSpaceAndSign(text, i);
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == start)
        return std::nullopt;
    int value = 0;
    if (std::from_chars(text.data() + start, text.data() + i, value).ec == std::errc::result_out_of_range)
        value = std::numeric_limits<int>::max();
    return negative ? -static_cast<double>(value) : value;
}

}

double RoundHalfUp(double x, int digits)
{
    const double scale = std::pow(10.0, std::max(digits, 0));
    const double scaled = x * scale;
    if (!std::isfinite(scaled))
        return x;
    return std::round(scaled) / scale + 0.0;   // + 0.0: no "-0" in a text
}

std::optional<double> ReadLeadingNumber(std::string_view text)
{
    size_t i = 0;
    const auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    const bool negative = SkipSpaceAndSign(text, i);
    const size_t start = i;
    int digits = 0;
    bool integerNonZero = false;
    for (; IsDigit(at(i)); ++i, ++digits)
        integerNonZero |= at(i) != '0';
    if (at(i) == '.')
        for (++i; IsDigit(at(i)); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    const size_t mantissaEnd = i;
    bool exponentNegative = false;
    if (at(i) == 'e' || at(i) == 'E') {
        size_t k = i + 1;
        exponentNegative = at(k) == '-';
        if (at(k) == '+' || at(k) == '-')
            ++k;
        if (IsDigit(at(k))) {
            while (IsDigit(at(k)))
                ++k;
            i = k;
        }
    }
    double value = 0;
    const char* first = text.data() + start;
    const auto [end, ec] = std::from_chars(first, text.data() + i, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: huge or tiny, as the mantissa or the exponent says.
        double mantissa = 0;
        const bool mantissaOutOfRange =
            std::from_chars(first, text.data() + mantissaEnd, mantissa).ec == std::errc::result_out_of_range;
        const bool huge = mantissaOutOfRange ? integerNonZero : !exponentNegative;
        value = huge ? DBL_MAX : 0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool IsOffWord(std::string_view text)
{
    return text == "OFF" || text == "关闭";
}

int ShownNumValue(int kind, int value, const NumFieldSettings& field)
{
    const KindRow* row = Row(kind);
    switch (row ? row->shownLimit : ShownLimit::None) {
    case ShownLimit::None:
        return value;
    case ShownLimit::AtMostMax:
        return std::min(value, field.max);
    case ShownLimit::Range:
        return std::max(std::min(value, field.max), field.min);
    }
    return value;
}

bool NumKindKeepsShownLimit(int kind)
{
    const KindRow* row = Row(kind);
    return row && row->shownLimit == ShownLimit::Range;
}

std::optional<std::string> FormatNumKind(int kind, int value, const NumFieldSettings& field)
{
    const KindRow* row = Row(kind);
    if (!row)
        return std::nullopt;
    value = ShownNumValue(kind, value, field);
    switch (row->rule) {
    case Rule::Unchanged:
        return std::nullopt;
    case Rule::Temperature:
        return TemperatureText(value);
    case Rule::Balance:
        return BalanceText(value, field.max);
    case Rule::Ratio:
        return RatioText(value);
    default:
        break;
    }
    if (ShowsOff(*row, value, field))
        return OffWord();
    if (row->minText && value == field.min)
        return row->minText;
    if (row->maxText && value == field.max)
        return row->maxText;
    const Look& look = LookFor(*row, field.unit);
    const Shown shown = ShownNumber(*row, value, field, look.decimals);
    std::string text = FormatFixed(RoundHalfUp(shown.number, shown.decimals), shown.decimals);
    text += g_bChinese ? look.chinese : look.english;
    if (look.appendUnit)
        text += field.unit;
    return text;
}

std::optional<int> ParseNumKind(int kind, std::string_view text, const NumFieldSettings& field, NumRead read)
{
    const KindRow* row = Row(kind);
    if (!row || !HasRead(*row, read))
        return std::nullopt;
    if (NumKindIgnoresText(kind, text) && read == NumRead::FocusLoss)
        return std::nullopt;
    const bool limit = read == NumRead::FocusLoss || row->quietLimits;
    std::optional<double> steps;
    if (IsOffWord(text) && row->offRead == OffRead::OffValue) {
        steps = row->offAt != OffAt::Never ? OffShownValue(*row, field) : StepsOf(*row, row->offValue, field, limit);
    } else if (row->minText && text == row->minText) {
        steps = field.min;
    } else if (row->maxText && text == row->maxText) {
        steps = field.max;
    } else {
        const std::optional<double> number = row->wholeNumber ? ReadLeadingWholeNumber(text) : ReadLeadingNumber(text);
        steps = StepsOf(*row, number.value_or(0.0), field, limit);
    }
    return IntoRange(*row, steps, field, read);
}

bool NumKindIgnoresText(int kind, std::string_view text)
{
    const KindRow* row = Row(kind);
    return row && row->offRead == OffRead::Refuse && text == "OFF";
}

bool NumKindGetValueReads(int kind)
{
    const KindRow* row = Row(kind);
    return row && HasRead(*row, NumRead::Quiet) && !row->quietUnasked;
}

bool NumKindHasRead(int kind, NumRead read)
{
    const KindRow* row = Row(kind);
    return row && HasRead(*row, read);
}

bool NumKindReadsUntyped(int kind)
{
    const KindRow* row = Row(kind);
    return row && row->readsUntyped;
}
