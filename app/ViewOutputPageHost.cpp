/*
 * Implements OutputPageHost over the view. Most members forward to the view's send, copy, refresh
 * and file operations, and QueueRequest builds a frame and queues it on the device link's command
 * list. The strip members check the output index against OUTPUT_COUNT before touching a strip. The
 * Post members queue messages to the view instead of calling it, so their work runs after the
 * current handler returns.
 */
#include "ViewOutputPageHost.h"

#include "DataDefine.h"
#include "DeviceLink.h"
#include "Drawing.h"
#include "FrameBuilder.h"
#include "OutRoute_Dlg.h"
#include "QMX540App.h"
#include "QMX540View.h"
#include "SendData.h"

bool ViewOutputPageHost::IsConnected() const { return m_view.IsConnected(); }

void ViewOutputPageHost::QueueRequest(const FrameRequest& request)
{
    // When no frame is built, nothing is queued; otherwise the queue takes ownership of the frame.
    if (std::unique_ptr<CSendData> frame = BuildRequestedFrame(request))
        m_view.DeviceLink().m_ktvCommand.AddCommand(std::move(frame));
}

void ViewOutputPageHost::SendOutputOnState(int output) { m_view.SendOutputOnState(output); }
void ViewOutputPageHost::SendOutputBlock(int output) { m_view.SendOutputBlock(output); }
void ViewOutputPageHost::SendOutputBlockLocked(int output) { m_view.SendOutputBlockLocked(output); }
void ViewOutputPageHost::SendChannelData(int output, int mode) { m_view.SendChannelData(output, mode); }
void ViewOutputPageHost::ResetOutputEq() { m_view.ResetOutputEq(); }
void ViewOutputPageHost::CopyOutputAndSend(int from, int to) { m_view.CopyOutputAndSend(from, to); }
void ViewOutputPageHost::CopyOutputAndSendChecked(int from, int to) { m_view.CopyOutputAndSendChecked(from, to); }
bool ViewOutputPageHost::ApplyLinkPairs(int direction) { return m_view.ApplyLinkPairs(direction); }

COutRoute_Dlg* ViewOutputPageHost::Strip(int output) const
{
    // Outputs outside 0..OUTPUT_COUNT-1 give null, which EnableStripPositionButton relies on.
    return output >= 0 && output < OUTPUT_COUNT ? m_view.OutStrip(output) : nullptr;
}

void ViewOutputPageHost::EnableStripPositionButton(int output, bool enable)
{
    // The strip's speaker-position button, once the strip has it.
    constexpr int kStripPositionButton = 2847;
    // Does nothing when the strip or its button is missing.
    if (COutRoute_Dlg* strip = Strip(output))
        if (QWidget* button = FindCtrl(strip, kStripPositionButton))
            button->setEnabled(enable);
}

void ViewOutputPageHost::SetDefaultMix(int output, int position) { m_view.SetDefaultMix(output, position); }
void ViewOutputPageHost::SetStripsDelayUnit(int controlId, int unit) { m_view.SetStripsDelayUnit(controlId, unit); }
void ViewOutputPageHost::SelectOutput(int output) { m_view.SelectOutput(output); }
void ViewOutputPageHost::PostOutputSelect(int output) { m_view.Post(WM_OUTPUT_SELECT, output, 0); }
void ViewOutputPageHost::PostShowPage2() { m_view.Post(WM_SHOW_PAGE2, 0, 0); }
void ViewOutputPageHost::RefreshChannelViews() { m_view.RefreshChannelViews(); }
void ViewOutputPageHost::RefreshStrips() { m_view.RefreshStrips(); }

void ViewOutputPageHost::MarkOutputEdited(int output)
{
    // Indexes outside 0..OUTPUT_COUNT-1 leave the edited flags untouched.
    if (output >= 0 && output < OUTPUT_COUNT)
        theApp.m_outEdited[output] = 1;
}

// Any nonzero result of the view's load counts as success.
bool ViewOutputPageHost::LoadOutputMapFile() { return m_view.LoadOutputMapFile() != 0; }
void ViewOutputPageHost::SaveOutputMapFile() { m_view.SaveOutputMapFile(); }
