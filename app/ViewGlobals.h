// The globals the application defines besides g_pView (QMX540View.h), and
// their reset. Window thread only.
#pragma once

#include <string>
#include <vector>

// The free USB devices the connect button (and the update dialog) offer.
extern std::vector<std::string> g_freeHidPaths;
// Reconnects tried by WM_LINK_RETRY; reset when a link opens.
extern int g_nLinkRetries;

// g_pView, g_freeHidPaths and g_nLinkRetries back to their start-up state.
void ResetViewGlobals();
