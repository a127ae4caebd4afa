// Fixed-length text fields of the device image and the shared texts. Fields
// hold GBK bytes; the program's strings are UTF-8.
#pragma once

#include <cstdint>
#include <string>

extern const std::string g_strCustom;      // "Custom": the default preset name
extern std::string g_strLastPresetName;    // the preset name last written by the view
extern const std::string g_strNull;        // "NULL"
extern const std::string g_strModelName;   // "RVT 48250 C"

// The first size - 1 bytes of the field, up to the first zero byte, trimmed.
std::string FixedToCString(const uint8_t* field, int size);
// The same over all n bytes of the field.
std::string FixedToCStringN(const uint8_t* field, int n);

// Writes text when it has fewer than size bytes: the bytes, then zeros, the
// last byte zero. Otherwise shows "Char len error!" / "字符长度错误!" and
// leaves the field as it was. Returns whether it wrote.
bool CStringToFixed(uint8_t* field, int size, const std::string& text);

// Writes text of up to size bytes with no terminator needed; the rest of the
// field is filled with spaces or zeros. Refuses a longer text as above.
bool CStringToFixedPadded(uint8_t* field, int size, const std::string& text, bool padWithSpaces);

bool IsBlankString(const std::string& text);

// 1 when the first length bytes of name equal those of another entry's name:
// presets true compares the six stored presets (self 0..5 skipped), false the
// twenty effect-mode records (self 0..19 skipped). A length of 0 answers 1;
// a negative one 0.
int IsDuplicateName(int self, const uint8_t* name, bool presets, int length);
