// What the output page needs of the main view: its send sequences, the
// output strips, the mixer's default mixes and the view-wide refreshes. The
// view implements it; the page's tests put their own host here, so the page
// builds and runs without the application library.
//
// Window thread only.
#pragma once

#include "FrameRequest.h"

class COutRoute_Dlg;

class OutputPageHost {
public:
    // --- The link ---
    virtual bool IsConnected() const = 0;
    // Caller holds g_csCommand; the frame of the request goes to the queue's end.
    virtual void QueueRequest(const FrameRequest& request) = 0;
    virtual void SendOutputOnState(int output) = 0;
    virtual void SendOutputBlock(int output) = 0;
    virtual void SendOutputBlockLocked(int output) = 0;
    virtual void SendChannelData(int output, int mode) = 0;
    virtual void ResetOutputEq() = 0;
    virtual void CopyOutputAndSend(int from, int to) = 0;
    virtual void CopyOutputAndSendChecked(int from, int to) = 0;
    virtual bool ApplyLinkPairs(int direction) = 0;

    // --- The view's windows ---
    // The strip of output 0..11, null before the strips exist.
    virtual COutRoute_Dlg* Strip(int output) const = 0;
    // The position button (2847) of output's strip.
    virtual void EnableStripPositionButton(int output, bool enable) = 0;
    virtual void SetDefaultMix(int output, int position) = 0;
    virtual void SetStripsDelayUnit(int controlId, int unit) = 0;
    // Makes output current across the view (WM_OUTPUT_SELECT), at once or posted.
    virtual void SelectOutput(int output) = 0;
    virtual void PostOutputSelect(int output) = 0;
    virtual void PostShowPage2() = 0;
    virtual void RefreshChannelViews() = 0;
    virtual void RefreshStrips() = 0;
    // CQMX540App::m_outEdited[output] := 1.
    virtual void MarkOutputEdited(int output) = 0;

    // --- Output-map files ---
    // False when cancelled or unreadable (the view has told the user).
    virtual bool LoadOutputMapFile() = 0;
    virtual void SaveOutputMapFile() = 0;

protected:
    ~OutputPageHost() = default;
};
