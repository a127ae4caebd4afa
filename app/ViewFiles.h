// The view as the file commands, the lock command and the machine-preset
// dialogs see it: each member of FileHost reaches the view operation,
// window or setting that does the work.
//
// Window thread only.
#pragma once

#include "FileHost.h"

class CQMX540View;

class ViewFiles final : public FileHost {
public:
    // The view outlives this; its windows exist once its initial update ran.
    explicit ViewFiles(CQMX540View& view) : m_view(view) {}

    bool IsConnected() const override;
    bool RequireConnection() override;
    void SendCurrentAsPreset(int preset, bool whole) override;
    void SendAllPresets() override;
    void ReadCurrentData(int preset) override;
    void RecallPreset(int preset) override;
    void SendSystemCommand(int subType, int preset) override;
    void RefreshChannelViews() override;
    void RefreshStrips() override;
    void CheckMapLock() override;
    void SetInputSource(int type, bool send) override;
    void RecheckOutputMap(bool keepLock) override;
    void ShowPresetName(bool flag) override;
    void ShowPresetNameText(const QString& text, bool withEdit) override;
    void PostApplyLockState() override;
    bool IsLockButtonChecked() const override;
    void ApplyLockState() override;
    std::string LastFolder(int index) override;
    void RememberFolder(int index, const std::string& folder) override;
    QWidget* DialogParent() override;

private:
    CQMX540View& m_view;
};
