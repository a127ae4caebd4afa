/*
 * Reads the lock state and its password out of the current image into g_bDataLocked and
 * g_strLockPassword, which EditsRefused consults.
 */
#include "LockState.h"

#include "DataDefine.h"
#include "LinkFlags.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TextFields.h"

std::string LockPasswordFromImage()
{
    return FixedToCStringN(g_curPresetImage + OutputOffset(0) + OUT_LOCK_TEXT, LOCK_TEXT_SIZE);
}

bool ApplyReceivedLockState()
{
    CommandLock lock(g_csCommand);
    const bool locked = IsAnyOutputLocked() != 0;
    // An unlocked image leaves the previous password untouched.
    if (locked)
        g_strLockPassword = LockPasswordFromImage();
    g_bDataLocked = locked ? 1 : 0;
    return locked;
}

bool EditsRefused()
{
    return g_bDataLocked != 0;
}
