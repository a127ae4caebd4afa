// The lock button's command: lock the data with a password, unlock them with
// the same one, or reset the locked outputs to their factory settings and
// send the whole current data. The password dialog decides which; the model
// steps are DataLock's, the pages' look the view's. Each goes to the device,
// so none runs without one (the no-connection message says so).
//
// Window thread only.
#pragma once

#include <functional>

class CQMX540Doc;
class CUnEncryption;
class FileHost;

class LockCommands {
public:
    // Runs the password dialog modally; tests answer it without a person.
    using DialogRunner = std::function<int(CUnEncryption& dialog)>;

    // Neither is owned; both outlive this object.
    LockCommands(FileHost& host, CQMX540Doc& doc);

    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // Button 1415: an open lock button locks, a checked one unlocks.
    void OnLockData();
    void ToggleDataLock(bool lock);

private:
    FileHost& m_host;
    CQMX540Doc& m_doc;
    DialogRunner m_runDialog;
};
