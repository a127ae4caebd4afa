// What the send sequences show, on the view's windows: the transfer window
// (g_pDisplayDlg) with its bar, the connection failure and the file choice
// of a read of all presets.
#pragma once

#include "SendSequences.h"

class CQMX540View;

class SequenceWindow : public SendSequences::Window {
public:
    explicit SequenceWindow(CQMX540View& view) : m_view(view) {}

    void SetTransferRange(int upper) override;
    void ShowTransfer(int ownerMode) override;
    void StartProgress() override;
    void ShowConnectFailure() override;
    bool ChooseAllPresetsFile() override;

private:
    CQMX540View& m_view;
};
