// Conversion between the program's UTF-8 strings and the GBK bytes that the
// device text fields and the archives hold.
#pragma once

#include <string>

// Bytes that do not convert are replaced by '?', so a damaged name still shows.
std::string Utf8ToGbk(const std::string& utf8);
std::string GbkToUtf8(const std::string& gbk);
