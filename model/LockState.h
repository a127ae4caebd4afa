// The data lock as a received or loaded image carries it: lock markers on the
// output blocks and the password in output 1's lock text. While the data are
// locked every command that edits or sends is refused.
//
// The password is a secret: nothing here writes it to a log, a title or a
// message.
#pragma once

#include <string>

// The password in output 1's lock text of the current image (six bytes,
// up to a zero byte, trimmed on both sides). Caller holds g_csCommand.
std::string LockPasswordFromImage();

// After a preset arrived: locked when some output block of the current image
// carries the lock marker, and then the password in force is the image's.
// Returns the new state of g_bDataLocked.
bool ApplyReceivedLockState();

// True while the data are locked: edits and sends are refused.
bool EditsRefused();
