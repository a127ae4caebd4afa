// The prompts shown while it lives: their texts kept, each answered with
// `answer`, as a user who reads the box and presses that button.
#pragma once

#include "Prompt.h"

#include <string>
#include <vector>

class PromptRecorder {
public:
    explicit PromptRecorder(int firstAnswer = IDOK) : answer(firstAnswer)
    {
        InstallPrompt([this](const std::string& text, int, int) {
            texts.push_back(text);
            return answer;
        });
    }
    ~PromptRecorder() { InstallPrompt(nullptr); }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    int answer;
    std::vector<std::string> texts;
};
