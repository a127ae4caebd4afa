// The output page's host in the program: each member reaches the view's send
// sequences, strips, mixer columns or refreshes.
//
// Window thread only.
#pragma once

#include "OutputPageHost.h"

class CQMX540View;

// Holds only a reference to the view and no state of its own, so every answer comes from the view
// at the time of the call.
class ViewOutputPageHost final : public OutputPageHost {
public:
    // The view outlives this.
    explicit ViewOutputPageHost(CQMX540View& view) : m_view(view) {}

    bool IsConnected() const override;
    void QueueRequest(const FrameRequest& request) override;
    void SendOutputOnState(int output) override;
    void SendOutputBlock(int output) override;
    void SendOutputBlockLocked(int output) override;
    void SendChannelData(int output, int mode) override;
    void ResetOutputEq() override;
    void CopyOutputAndSend(int from, int to) override;
    void CopyOutputAndSendChecked(int from, int to) override;
    bool ApplyLinkPairs(int direction) override;

    // Null for an output outside 0..OUTPUT_COUNT-1.
    COutRoute_Dlg* Strip(int output) const override;
    void EnableStripPositionButton(int output, bool enable) override;
    void SetDefaultMix(int output, int position) override;
    void SetStripsDelayUnit(int controlId, int unit) override;
    void SelectOutput(int output) override;
    // Unlike SelectOutput, this posts a message to the view, so the selection happens after the
    // current handler returns.
    void PostOutputSelect(int output) override;
    void PostShowPage2() override;
    void RefreshChannelViews() override;
    void RefreshStrips() override;
    // Out-of-range outputs are ignored.
    void MarkOutputEdited(int output) override;

    // True when the view's load returns nonzero.
    bool LoadOutputMapFile() override;
    void SaveOutputMapFile() override;

private:
    // Not owned; the view must outlive this host.
    CQMX540View& m_view;
};
