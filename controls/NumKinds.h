// The 41 value kinds of the numeric fields: how an integer value is shown as
// text (milliseconds, centimetres, inches, Hz, dB, Q, ratio, degrees ...) and
// how typed text is read back. One table of data in NumKinds.cpp drives both
// directions, so a text read back gives the value it was shown for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr int NUM_KIND_COUNT = 41;

// What a field knows besides its value when it shows or reads its kind.
struct NumFieldSettings {
    int min = 0;
    int max = 0;
    double scale = 0.0;       // of the scaled and level kinds
    double offset = 0.0;      // subtracted after scaling (level kinds)
    int temperature = 75;     // air temperature in degrees C plus 50
    std::string unit;         // appended by some kinds, chooses the format of others
};

// The two reads of typed text: when the field loses the focus (limits what
// it reads to the range), and when the owner asks for the value (takes only
// what lies in the range, except where the kind limits there too).
enum class NumRead { FocusLoss, Quiet };

// The text of value, in the current language; nullopt for the kinds whose
// text stays as it is (35 to 39) and for a kind outside 0..40.
std::optional<std::string> FormatNumKind(int kind, int value, const NumFieldSettings& field);

// The value a kind shows for value: kinds 15 and 22 show at most the
// maximum; kinds 26, 32, 33 and 34 limit it to the range, and a field keeps
// the limited value (NumKindKeepsShownLimit).
int ShownNumValue(int kind, int value, const NumFieldSettings& field);
bool NumKindKeepsShownLimit(int kind);

// The value typed text stands for, always within field.min..field.max;
// nullopt when the text is refused (the field keeps its value) or the kind
// has no such read. A text without a leading number reads as 0; the
// whole-number kinds (integers, Hz, phase) read only its leading digits, as
// atoi does, so "2e3" is 2 there.
std::optional<int> ParseNumKind(int kind, std::string_view text, const NumFieldSettings& field, NumRead read);

bool NumKindHasRead(int kind, NumRead read);

// Whether the field's GetValue reads pending text quietly (kind 32 offers the
// read but its field does not use it).
bool NumKindGetValueReads(int kind);

// "OFF" left in a field that never shows it (kind 4 and the Hz fields): the
// field changes nothing, not even its text. Asked for its value quietly, such
// a field reads it as any text without a number.
bool NumKindIgnoresText(int kind, std::string_view text);

// Kinds whose focus-loss read takes the field's text even when nothing was
// typed (storing the same value back, without telling the owner).
bool NumKindReadsUntyped(int kind);

// "OFF" or "关闭", as the field shows them.
bool IsOffWord(std::string_view text);

// The leading number of a text as the C library reads it ("12.5MS" is 12.5),
// whatever the process locale; nullopt when the text starts with no number.
// "inf", "nan" and hexadecimal texts are not numbers.
std::optional<double> ReadLeadingNumber(std::string_view text);

// Round to that many decimals, halves away from zero (digits below 0 count as
// 0). The one rounding of every display and read.
double RoundHalfUp(double x, int digits);
