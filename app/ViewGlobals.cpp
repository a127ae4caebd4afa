/*
 * Defines the view's globals with their start-up values; ResetViewGlobals returns each to that
 * state, emptying the strings and the USB path list.
 */
#include "ViewGlobals.h"

CQMX540View* g_pView = nullptr;
CLockDataDlg* g_pLockDataDlg = nullptr;
std::vector<std::string> g_freeHidPaths;
int g_nLinkRetries = 0;
std::string g_strLanguage;
std::string g_szWorkFolder;
std::string g_szHelpFileCn;
std::string g_szHelpFileEn;

void ResetViewGlobals()
{
    g_pView = nullptr;
    g_pLockDataDlg = nullptr;
    g_freeHidPaths.clear();
    g_nLinkRetries = 0;
    g_strLanguage.clear();
    g_szWorkFolder.clear();
    g_szHelpFileCn.clear();
    g_szHelpFileEn.clear();
}
