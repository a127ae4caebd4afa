// The globals of the shell's side windows and dialogs that no command opens,
// and their reset. Window thread only.
#pragma once

class AddSet_Dlg;
class CSplashWnd;

// Set by CSplashWnd::EnableSplashScreen at start-up.
extern int g_bSplashEnabled;
// The one splash window while it is shown, else null.
extern CSplashWnd* g_pSplashWnd;
// The control panel once it has initialised; nothing reads it.
extern AddSet_Dlg* g_pAddSetDlg;
// The auxiliary-display switch of the advanced settings, kept in the
// Line_Set setting by the view.
extern int g_bAuxDisplay;
// Caption of the control panel and its password box.
extern const char* const g_strProductTitle;

void ResetShellGlobals();
