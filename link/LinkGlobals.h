// The link library's globals as one: the frame and report buffers, the
// progress sinks, the firmware step state, the module's address, the HID
// paths and the receiver's flags. A new global of the link gets its line in
// ResetLinkGlobals.
#pragma once

// Every global of the link back to its state at program load. Window thread,
// with no link thread running.
void ResetLinkGlobals();
