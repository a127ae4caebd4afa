// What the strips' link-group clicks and joint-debug commands need of the
// view and the output page. No Qt here, so the link logic is tested against
// a recording stand-in. Window thread only.
#pragma once

class StripLinkHost {
public:
    // COutputDlg::MuteLinkMembers around a copy into a group member.
    virtual void MuteLinkMembers(int source, bool mute) = 0;
    // CQMX540View::CopyOutputAndSend.
    virtual void CopyOutputAndSend(int from, int to) = 0;
    // CQMX540View::RefreshGroupStrips.
    virtual void RefreshGroupStrips(int source, int id) = 0;
    virtual void SetStripSelected(int output, bool selected) = 0;
    // g_curOutput := output, the output page refreshed and the view repainted.
    virtual void MakeCurrentOutput(int output) = 0;
    // CFStatic::Redraw(-1) on the output page's graph.
    virtual void RedrawGraph() = 0;
    // COutputDlg::ShowGroupOnStrips.
    virtual void ShowGroupOnStrips(int output, int mask) = 0;

protected:
    ~StripLinkHost() = default;
};
