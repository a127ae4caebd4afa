// Reading a whole file without ever waiting on what it stands for: only a
// regular file is opened. A named pipe would hold the caller until something
// writes into it, and a device may never end; the loaders run on the window
// thread, so such a name is refused before it is opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The openError of a name that is no regular file (a folder, a pipe, a device).
constexpr int kNotARegularFile = -1;

// The bytes of the regular file at path, when it holds at most limit of them.
// nullopt otherwise; openError (when given) then says why the file was not
// taken: an errno value (EFBIG for a file longer than limit) or
// kNotARegularFile. A read that fails once the file is open leaves it at 0.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, std::size_t limit,
                                                    int* openError = nullptr);
