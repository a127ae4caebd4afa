// What the model tests share: the start-up state each test begins from, a
// recorder for the prompts the model shows, and a record's stored bytes.
#pragma once

#include "Archive.h"
#include "DataDefine.h"
#include "Language.h"
#include "Prompt.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace modeltest {

// Starts each test from the program's start-up state and leaves every
// library's globals as at program load.
using StartUpState = StartUpTest;

// Keeps the text of every prompt shown while it lives and answers each with
// OK, as a user who reads and closes the box.
class PromptRecorder {
public:
    PromptRecorder()
    {
        InstallPrompt([this](const std::string& text, int, int) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~PromptRecorder() { InstallPrompt(nullptr); }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    std::vector<std::string> texts;
};

// The bytes Serialize stores for a record.
template <typename Record>
std::vector<uint8_t> Stored(Record& record)
{
    CArchive ar;
    EXPECT_TRUE(record.Serialize(ar));
    return ar.Data();
}

} // namespace modeltest
