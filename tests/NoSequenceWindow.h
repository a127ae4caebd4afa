// A send-sequence window that shows nothing and chooses no file: for tests
// that only look at what the sequences queue.
#pragma once

#include "SendSequences.h"

class NoSequenceWindow : public SendSequences::Window {
public:
    void SetTransferRange(int) override {}
    void ShowTransfer(int) override {}
    void StartProgress() override {}
    void ShowConnectFailure() override {}
    bool ChooseAllPresetsFile() override { return false; }
};
