// The platform core's globals as one library: the language, the prompt hook
// and the link flags. g_csCommand needs no reset; g_pNotifyView is set and
// cleared by the view that owns it. A new global of the platform core gets
// its line in ResetPlatformGlobals.
#pragma once

// Every global of the platform core back to its state at program load.
// Window thread, with no link thread running.
void ResetPlatformGlobals();
