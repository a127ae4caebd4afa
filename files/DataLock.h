// The data lock's steps on the model: lock with a password, unlock with the
// same one, or reset the twelve outputs to their factory blocks. Each takes
// g_csCommand while it writes the image, the flags and the pending marks.
//
// The password is a deterrent, stored in the clear because the file and
// device formats carry it so; nothing here logs or shows it, and unlocking
// or resetting overwrites its bytes in the image with spaces.
#pragma once

#include <string>

class CKTV_Data;

// The text last accepted by the unlock dialog, compared with the password in
// force. Window thread.
extern std::string g_strEnteredPassword;

// Six printable ASCII characters without spaces: what the field holds and
// gives back unchanged.
bool IsLockPasswordValid(const std::string& password);

// Stores the password in output 1's lock text, marks every output block
// locked and raises each output's name-slot pending flag. False (nothing
// changed) for a password IsLockPasswordValid refuses.
bool LockData(CKTV_Data& data, const std::string& password);

// True when entered (taken into g_strEnteredPassword for the comparison) is
// the password in force: the markers open, the password bytes blank, and
// each name slot pending. False leaves the data locked and everything as it
// was.
bool UnlockData(CKTV_Data& data, const std::string& entered);

// The unlock dialog's reset: the factory output blocks over the locked ones
// (password bytes blank), the tweeter clamp, and the data set reloaded from
// the image. Sending it is the caller's step.
void ResetLockedData(CKTV_Data& data);
