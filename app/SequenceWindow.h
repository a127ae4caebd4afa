// What the send sequences show, on the view's windows: the transfer window
// (g_pDisplayDlg) with its bar, the connection failure and the file choice
// of a read of all presets.
#pragma once

#include "SendSequences.h"

#include <functional>

class LinkControl;

class SequenceWindow : public SendSequences::Window {
public:
    // link: says why a transfer found no connection (it outlives this).
    // chooseAllPresetsFile: the view's file choice before a read of all
    // presets; true when a file was chosen.
    SequenceWindow(LinkControl& link, std::function<bool()> chooseAllPresetsFile)
        : m_link(link), m_chooseAllPresetsFile(std::move(chooseAllPresetsFile))
    {
    }

    void SetTransferRange(int upper) override;
    void ShowTransfer(int ownerMode) override;
    void StartProgress() override;
    void ShowConnectFailure() override;
    bool ChooseAllPresetsFile() override;

private:
    LinkControl& m_link;
    std::function<bool()> m_chooseAllPresetsFile;
};
