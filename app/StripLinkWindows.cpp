#include "StripLinkWindows.h"

#include "DataDefine.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "QMX540View.h"
#include "StripEdits.h"

// The output page's muting of a group around a copy comes with the page's
// linking; until then a copy goes out without it.
void StripLinkWindows::MuteLinkMembers(int, bool) {}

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
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetSelected(selected);
}

void StripLinkWindows::MakeCurrentOutput(int output)
{
    if (!IsOutputIndex(output))
        return;
    g_curOutput = output;
    m_view.OutputPage()->RefreshChannel();
    m_view.update();
}

void StripLinkWindows::RedrawGraph()
{
    m_view.OutputPage()->RedrawGraph();
}

// The output page shows a joint-debug group on the strips with its linking;
// the strips' masks and link ids are already written.
void StripLinkWindows::ShowGroupOnStrips(int, int) {}
