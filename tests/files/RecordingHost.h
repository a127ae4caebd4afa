// A stand-in for the main view as the file commands, the lock command and
// the machine-preset dialogs see it: it records every call in order, whether
// g_csCommand was held while it ran, and keeps the folders in memory.
#pragma once

#include "FileHost.h"
#include "Sync.h"

#include <QString>

#include <future>
#include <map>
#include <string>
#include <vector>

namespace filestest {

// True when another thread holds g_csCommand right now or this one does.
inline bool CommandLockHeld()
{
    // The probe runs on a new thread, so a hold by the calling thread counts as held just as
    // another thread's does. get() waits for that thread, so the answer is ready before Record
    // stores it.
    return !std::async(std::launch::async, [] {
                if (!g_csCommand.try_lock())
                    return false;
                // A successful try leaves the lock free again at once, so the probe does not
                // change whether it is held.
                g_csCommand.unlock();
                return true;
            }).get();
}

// Each overridden call appends a Call naming the call and its arguments, in the order the calls
// came. Queries such as IsConnected and IsLockButtonChecked only return the public fields the test
// sets, and record nothing.
class RecordingHost : public FileHost {
public:
    // The defaulted equality lets a test compare a whole list of calls, lock flags included, with
    // the list it expects.
    struct Call {
        std::string what;
        bool locked;   // g_csCommand was held
        bool operator==(const Call&) const = default;
    };

    bool IsConnected() const override { return connected; }
    // NoConnectionMessage is recorded only on refusal, so a connected host leaves no trace of this
    // check.
    bool RequireConnection() override
    {
        if (!connected)
            Record("NoConnectionMessage");
        return connected;
    }
    void SendCurrentAsPreset(int preset, bool whole) override
    {
        // Arguments become part of the text: preset 3 with whole gives "SendCurrentAsPreset 3
        // whole", and without whole it gives "SendCurrentAsPreset 3".
        Record("SendCurrentAsPreset " + std::to_string(preset) + (whole ? " whole" : ""));
    }
    void SendAllPresets() override { Record("SendAllPresets"); }
    void ReadCurrentData(int preset) override { Record("ReadCurrentData " + std::to_string(preset)); }
    void RecallPreset(int preset) override { Record("RecallPreset " + std::to_string(preset)); }
    void SendSystemCommand(int subType, int preset) override
    {
        Record("SendSystemCommand " + std::to_string(subType) + " " + std::to_string(preset));
    }
    void RefreshChannelViews() override { Record("RefreshChannelViews"); }
    void RefreshStrips() override { Record("RefreshStrips"); }
    void CheckMapLock() override { Record("CheckMapLock"); }
    void SetInputSource(int type, bool send) override
    {
        Record("SetInputSource " + std::to_string(type) + (send ? " send" : ""));
    }
    void RecheckOutputMap(bool keepLock) override { Record(keepLock ? "RecheckOutputMap keep" : "RecheckOutputMap"); }
    void ShowPresetName(bool flag) override { Record(flag ? "ShowPresetName send" : "ShowPresetName"); }
    // The text is kept in shownName as well as recorded; the second argument is ignored.
    void ShowPresetNameText(const QString& text, bool) override
    {
        shownName = text;
        Record("ShowPresetNameText " + text.toStdString());
    }
    void PostApplyLockState() override { Record("PostApplyLockState"); }
    bool IsLockButtonChecked() const override { return lockChecked; }
    void ApplyLockState() override { Record("ApplyLockState"); }
    // operator[] inserts a default entry for an index never remembered before, so asking also adds
    // it to folders.
    std::string LastFolder(int index) override { return folders[index]; }
    void RememberFolder(int index, const std::string& folder) override { folders[index] = folder; }
    QWidget* DialogParent() override { return nullptr; }

    // Drops the lock flags for tests that check only which calls came and in what order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.what);
        return names;
    }

    std::vector<Call> calls;
    std::map<int, std::string> folders;
    QString shownName;
    bool connected = false;
    bool lockChecked = false;

private:
    void Record(std::string what) { calls.push_back({std::move(what), CommandLockHeld()}); }
};

} // namespace filestest
