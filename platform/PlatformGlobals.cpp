/*
 * Returns the language, both prompt hooks and all link flags to their load state.
 */
#include "PlatformGlobals.h"

#include "Language.h"
#include "LinkFlags.h"
#include "Prompt.h"

void ResetPlatformGlobals()
{
    g_bChinese = 0;
    InstallPrompt(nullptr);
    InstallErrorBox(nullptr);
    ClearLinkFlags();
}
