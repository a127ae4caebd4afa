// What the reply parser shows of a running transfer. The windows implement
// the displays and set the pointers; while a pointer is null nothing is shown.
//
// The pointers are set and cleared under g_csCommand, and the parser calls
// through them holding it, so a window must clear its pointer under the lock
// before it goes away. The calls come from the link's threads: an
// implementation must not block on the window thread (it posts), and GetPos
// answers the last position set, whoever set it.
#pragma once

#include <atomic>
#include <string>

// The transfer window's progress bar.
struct TransferProgressSink {
    virtual void SetPos(int pos) = 0;
    virtual ~TransferProgressSink() = default;
};

// The firmware-update dialog's progress bar.
struct UpdateProgressSink {
    virtual int GetPos() = 0;
    virtual int GetUpper() = 0;
    virtual void SetPos(int pos) = 0;
    virtual ~UpdateProgressSink() = default;
};

// The firmware-update dialog's tip text.
struct UpdateStatusSink {
    virtual void SetText(const std::string& utf8) = 0;
    virtual ~UpdateStatusSink() = default;
};

inline std::atomic<TransferProgressSink*> g_pTransferProgress{nullptr};
inline std::atomic<UpdateProgressSink*> g_pUpdateProgress{nullptr};
inline std::atomic<UpdateStatusSink*> g_pUpdateStatus{nullptr};

// No display attached, as at program load.
inline void ResetTransferProgressSinks()
{
    g_pTransferProgress = nullptr;
    g_pUpdateProgress = nullptr;
    g_pUpdateStatus = nullptr;
}
