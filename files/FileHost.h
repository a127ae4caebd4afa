// What the file commands, the data lock and the machine-preset dialogs need
// of the main view: its send and read entry points, the refreshes after a
// bulk change, the lock's look and the last-used folders. The view hands
// over an object of this kind; tests put a recording stand-in here. No link
// header is reached through it.
//
// Window thread only.
#pragma once

#include <QString>

#include <string>

class QWidget;

class FileHost {
public:
    // --- Sends and reads: each takes g_csCommand itself and queues nothing
    // without a device ---
    virtual bool IsConnected() const = 0;
    // True while a device is connected; otherwise the no-connection message
    // and false. A command that changes the device's data asks it before it
    // changes anything.
    virtual bool RequireConnection() = 0;
    virtual void SendCurrentAsPreset(int preset, bool whole) = 0;
    virtual void SendAllPresets() = 0;
    virtual void ReadCurrentData(int preset) = 0;
    virtual void RecallPreset(int preset) = 0;
    virtual void SendSystemCommand(int subType, int preset) = 0;

    // --- After a bulk change of the data set ---
    virtual void RefreshChannelViews() = 0;
    virtual void RefreshStrips() = 0;
    virtual void CheckMapLock() = 0;                         // the output page's
    virtual void SetInputSource(int type, bool send) = 0;
    virtual void RecheckOutputMap(bool keepLock) = 0;
    // The current image's name on the preset-name button; flag: send it next.
    virtual void ShowPresetName(bool flag) = 0;
    // text on the preset-name button, checked unless empty; withEdit: on its
    // hidden edit too.
    virtual void ShowPresetNameText(const QString& text, bool withEdit) = 0;
    // Posts WM_APPLY_LOCKSTATE to the view.
    virtual void PostApplyLockState() = 0;

    // --- The lock ---
    virtual bool IsLockButtonChecked() const = 0;
    // The pages, strips, lock button and background by g_bDataLocked, as
    // after a file load.
    virtual void ApplyLockState() = 0;

    // --- Folders by PC_File index (1 presets, 2 all presets, 3 output map) ---
    // The remembered folder, the documents folder when it is gone.
    virtual std::string LastFolder(int index) = 0;
    virtual void RememberFolder(int index, const std::string& folder) = 0;

    // The window dialogs and boxes belong to.
    virtual QWidget* DialogParent() = 0;

protected:
    ~FileHost() = default;
};
