// The globals of the main view and the application, and their reset.
// Window thread only.
#pragma once

#include <string>
#include <vector>

class CLockDataDlg;
class CQMX540View;

// The one view, set first in its initial update.
extern CQMX540View* g_pView;
// The view's hidden communication log window while the view exists.
extern CLockDataDlg* g_pLockDataDlg;

// The free USB devices the connect button (and the update dialog) offer.
extern std::vector<std::string> g_freeHidPaths;
// Reconnects tried by WM_LINK_RETRY; reset when a link opens.
extern int g_nLinkRetries;

// "Chinese" or "English": the language the DspMcu settings store; empty
// until the view's initial update reads or decides it.
extern std::string g_strLanguage;
// The folder current at the view's initial update, and the help files beside it.
extern std::string g_szWorkFolder;
extern std::string g_szHelpFileCn;
extern std::string g_szHelpFileEn;

// The view's globals back to their start-up state.
void ResetViewGlobals();
