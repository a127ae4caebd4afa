// What the input and mixer pages and their dialogs ask of the main view:
// the view's send entry points and its message queue. The view implements
// it; the pages keep a pointer to it as their view, so they neither link
// the view nor the device link.
//
// Window thread only.
#pragma once

#include <cstdint>

class QRect;

class InputPagesHost {
public:
    // Queues the system frame of the sub-type now, when connected.
    virtual void SendSystemCommand(int subType, int preset) = 0;
    // The link's next idle step sends the master system block, when connected.
    virtual void RequestSystemDataSend(bool on) = 0;
    // The music input's whole block, with the master output off around it.
    virtual void SendMusicInputBlock(int input, int unused = 0) = 0;
    // The music input's band frequencies back to the defaults, and its block sent.
    virtual void ResetMusicInputEq(int input) = 0;
    // Queues a private message for the view; returns at once.
    virtual void Post(unsigned msg, intptr_t wParam, intptr_t lParam) = 0;
    // For a moment the view applies no input-status report of the device, so
    // one sent before the user's change of input cannot undo it.
    virtual void StartInputChangeGuard() = 0;
    // Runs the view's handlers of the messages waiting for it now.
    virtual void DeliverQueuedMessages() = 0;
    // The output page is the page shown (not hidden behind the mixer page).
    virtual bool OutputPageInSight() const = 0;
    // Where the mixer page put its column `column` (0..9, page coordinates),
    // for the view's repaints of one column.
    virtual void SetMixColumnRect(int column, const QRect& rect) = 0;

protected:
    ~InputPagesHost() = default;
};
