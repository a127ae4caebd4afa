#include "SequenceWindow.h"

#include "DisplayDlg.h"
#include "GradientProgressCtrl.h"
#include "LinkControl.h"

void SequenceWindow::SetTransferRange(int upper)
{
    if (!g_pDisplayDlg)
        return;
    g_pDisplayDlg->Progress()->SetRange(0, upper);
    g_pDisplayDlg->Progress()->SetPos(0);
}

void SequenceWindow::ShowTransfer(int ownerMode)
{
    if (g_pDisplayDlg)
        g_pDisplayDlg->ShowTransfer(ownerMode);
}

void SequenceWindow::StartProgress()
{
    if (g_pDisplayDlg)
        g_pDisplayDlg->StartProgress(0);
}

void SequenceWindow::ShowConnectFailure()
{
    m_link.ShowConnectFailure();
}

// The link may go while the dialog is open: the read is then refused as it
// is without a link.
bool SequenceWindow::ChooseAllPresetsFile()
{
    return m_chooseAllPresetsFile() && m_link.RequireConnection();
}
