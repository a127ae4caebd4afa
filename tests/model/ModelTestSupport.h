// What the model tests share: the start-up state each test begins from, a
// recorder for the prompts the model shows, and a record's stored bytes.
#pragma once

#include "Archive.h"
#include "DataDefine.h"
#include "Filter.h"
#include "Language.h"
#include "Prompt.h"
#include "PromptRecorder.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace modeltest {

// Starts each test from the program's start-up state and leaves every
// library's globals as at program load.
using StartUpState = StartUpTest;

using ::PromptRecorder;


// The bytes Serialize stores for a record.
template <typename Record>
std::vector<uint8_t> Stored(Record& record)
{
    CArchive ar;
    EXPECT_TRUE(record.Serialize(ar));
    return ar.Data();
}

// A band's temporary and own bypass flags, as its 48-byte archive record
// carries them (LONGs at bytes 20 and 24).
inline int32_t StoredLong(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                static_cast<uint32_t>(bytes.at(at + 3)) << 24);
}
inline int StoredTempBypass(CFilter& band) { return StoredLong(Stored(band), 20); }
inline int StoredOwnBypass(CFilter& band) { return StoredLong(Stored(band), 24); }

} // namespace modeltest
