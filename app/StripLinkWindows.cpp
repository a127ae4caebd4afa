/*
 * Passes the strip link groups' requests on to the view. Mutes and group displays go to the output
 * page, and only when that page exists. Copies and group refreshes go to the view itself.
 * Selections go to the strips, and the current output goes to g_curOutput followed by a page
 * refresh.
 */
#include "StripLinkWindows.h"

#include "DataDefine.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "QMX540View.h"
#include "StripEdits.h"

void StripLinkWindows::MuteLinkMembers(int output, bool begin)
{
    if (COutputDlg* page = m_view.OutputPage())
        page->MuteLinkMembers(output, begin);
}

void StripLinkWindows::CopyOutputAndSend(int from, int to)
{
    m_view.CopyOutputAndSend(from, to);
}

void StripLinkWindows::RefreshGroupStrips(int source, int id)
{
    m_view.RefreshGroupStrips(source, id);
}

void StripLinkWindows::SetStripSelected(int output, bool selected)
{
    // An output outside the valid range is ignored.
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetSelected(selected);
}

void StripLinkWindows::MakeCurrentOutput(int output)
{
    if (!IsOutputIndex(output))
        return;
    // The current output changes before the refresh, so the page's channel reads the new output.
    g_curOutput = output;
    m_view.OutputPage()->RefreshChannel();
    m_view.update();
}

void StripLinkWindows::RedrawGraph()
{
    m_view.OutputPage()->RedrawGraph();
}

// The strips' masks and link ids are already written.
void StripLinkWindows::ShowGroupOnStrips(int output, int mask)
{
    if (COutputDlg* page = m_view.OutputPage())
        page->ShowGroupOnStrips(output, mask);
}
