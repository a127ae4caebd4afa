/*
 * Keeps the two installable message-box hooks behind one mutex; each Show call copies its hook
 * under the lock and calls it after releasing it, so a long-running hook, or one that installs
 * another, neither deadlocks nor blocks other threads.
 */
#include "Prompt.h"

#include "Language.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {
std::mutex g_promptLock;
PromptFn g_prompt;
ErrorBoxFn g_errorBox;   // under g_promptLock
}

void InstallPrompt(PromptFn fn)
{
    std::lock_guard<std::mutex> lock(g_promptLock);
    g_prompt = std::move(fn);
}

int ShowPrompt(const std::string& text, int type, int code)
{
    PromptFn fn;
    {
        std::lock_guard<std::mutex> lock(g_promptLock);
        fn = g_prompt;
    }
    if (fn)
        return fn(text, type, code);
    std::fprintf(stderr, "%s\n", text.c_str());
    return IDOK;
}

void InstallErrorBox(ErrorBoxFn fn)
{
    std::lock_guard<std::mutex> lock(g_promptLock);
    g_errorBox = std::move(fn);
}

void ShowErrorBox(const std::string& text, const std::string& caption)
{
    ErrorBoxFn fn;
    {
        std::lock_guard<std::mutex> lock(g_promptLock);
        fn = g_errorBox;
    }
    if (fn)
        fn(text, caption);
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// The code follows the language flag at call time: 1 gives -2, 0 gives -3.
int PromptCaption()
{
    return g_bChinese ? PROMPT_CAPTION_CN : PROMPT_CAPTION_EN;
}
