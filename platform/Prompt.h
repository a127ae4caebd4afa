// The message-box hook of code that has no window of its own. The application
// installs its skinned box; tests install a recorder. Without a hook the text
// goes to standard error and the call answers IDOK.
#pragma once

#include <functional>
#include <string>

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Button types.
constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_YESNO = 4;

// Caption codes of the program's message box.
constexpr int PROMPT_CAPTION_CN = -2;     // "提示"
constexpr int PROMPT_CAPTION_EN = -3;     // "Prompting"
constexpr int WARNING_CAPTION_CN = -4;    // "警告"
constexpr int WARNING_CAPTION_EN = -5;    // "Warning"
constexpr int PROMPT_TIMED = 2000;        // prompt caption, closes itself after 2000 ms
constexpr int WARNING_TIMED = 2001;       // warning caption, closes itself after 2001 ms

// The prompt caption code in the language shown.
int PromptCaption();

// text: UTF-8; type: button type; code: caption code. Returns the button pressed.
using PromptFn = std::function<int(const std::string& text, int type, int code)>;

void InstallPrompt(PromptFn fn);
int ShowPrompt(const std::string& text, int type, int code);

// The system's own error box, outside the program's skinned one: the caller's
// caption, the error icon and an OK button. The application installs it;
// without one the text goes to standard error.
using ErrorBoxFn = std::function<void(const std::string& text, const std::string& caption)>;

void InstallErrorBox(ErrorBoxFn fn);
void ShowErrorBox(const std::string& text, const std::string& caption);
