// The view's side of the strips' link groups: the copies, strip selections
// and page refreshes a link-button click or a joint-debug command asks for.
//
// Window thread only.
#pragma once

#include "StripLinkHost.h"

class CQMX540View;

class StripLinkWindows final : public StripLinkHost {
public:
    // The view outlives this; its windows exist once its initial update ran.
    explicit StripLinkWindows(CQMX540View& view) : m_view(view) {}

    void MuteLinkMembers(int source, bool mute) override;
    void CopyOutputAndSend(int from, int to) override;
    void RefreshGroupStrips(int source, int id) override;
    void SetStripSelected(int output, bool selected) override;
    void MakeCurrentOutput(int output) override;
    void RedrawGraph() override;
    void ShowGroupOnStrips(int output, int mask) override;

private:
    CQMX540View& m_view;
};
