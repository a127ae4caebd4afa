/*
 * Defines the shell's side-window globals at their load-time values; ResetShellGlobals restores
 * them and clears the access code's failures and clock.
 */
#include "ShellGlobals.h"

#include "AccessCode.h"
#include "SharedTexts.h"

int g_bSplashEnabled = 0;
CSplashWnd* g_pSplashWnd = nullptr;
AddSet_Dlg* g_pAddSetDlg = nullptr;
int g_bAuxDisplay = 1;
const char* const g_strProductTitle = g_strProductName;

void ResetShellGlobals()
{
    g_bSplashEnabled = 0;
    g_pSplashWnd = nullptr;
    g_pAddSetDlg = nullptr;
    g_bAuxDisplay = 1;
    AccessCode::ResetFailures();
    AccessCode::SetClock({});
}
