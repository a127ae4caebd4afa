// Whole files as bytes: reads that never take more than the caller can use,
// and saves that replace the old file only once the new one is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of a regular file of at most limit bytes; nullopt for a file that
// cannot be read, one longer than limit, and any name that is no regular
// file (a folder, a pipe, a device), which is never opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::size_t limit);

// Writes a temporary file beside path and renames it over path. False when
// any step failed; the old file is then untouched.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
