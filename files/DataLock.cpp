/*
 * Locks and unlocks the preset data with a fixed-length password. Locking stores the password in
 * g_strLockPassword and in the lock-text field of g_curPresetImage, sets the lock flags and marks
 * every output. Unlocking compares an entered password, then blanks both copies and marks the
 * outputs open. Reset clears both flags, restores each output record from the defaults and reloads
 * the data from the image. Every public function holds g_csCommand for its whole body.
 */
#include "DataLock.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkFlags.h"
#include "QMX540Doc.h"
#include "SpeakerGroups.h"
#include "Sync.h"

#include <algorithm>
#include <cstring>

std::string g_strEnteredPassword;

namespace {

// The valid range is ASCII 33 to 126, so a password containing a space fails.
constexpr char kFirstPrintable = '!';   // space excluded
constexpr char kLastPrintable = '~';

// Caller holds g_csCommand.
void MarkOutputs(CKTV_Data& data, uint8_t mark)
{
    // The markers are on only for LOCK_MARK; every output's name is set pending in either case.
    SetOutputLockMarkers(mark == LOCK_MARK);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        data.GetOut(k).SetNamePending(1);
}

// A secret's characters overwritten before the text goes.
void Wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), ' ');
    secret.clear();
}

// Caller holds g_csCommand.
void BlankPassword()
{
    std::memset(g_curPresetImage + IMAGE_LOCK_TEXT, ' ', LOCK_TEXT_SIZE);
    Wipe(g_strLockPassword);
}

} // namespace

bool IsLockPasswordValid(const std::string& password)
{
    // The length must equal LOCK_TEXT_SIZE exactly; one character more or less fails.
    return password.size() == LOCK_TEXT_SIZE &&
           std::all_of(password.begin(), password.end(),
                       [](char c) { return c >= kFirstPrintable && c <= kLastPrintable; });
}

bool LockData(CKTV_Data& data, const std::string& password)
{
    // An invalid password returns before the lock is taken and leaves all state unchanged.
    if (!IsLockPasswordValid(password))
        return false;
    CommandLock lock(g_csCommand);
    g_strLockPassword = password;
    std::memcpy(g_curPresetImage + IMAGE_LOCK_TEXT, password.data(), LOCK_TEXT_SIZE);
    g_bDataLocked = 1;
    g_bDataUnlocked = 0;
    MarkOutputs(data, LOCK_MARK);
    return true;
}

bool UnlockData(CKTV_Data& data, const std::string& entered)
{
    CommandLock lock(g_csCommand);
    // The entered text is kept in the global even when it does not match.
    g_strEnteredPassword = entered;
    // A password taken from an image may be short or empty; nothing matches it.
    const bool matches = IsLockPasswordValid(g_strLockPassword) && g_strEnteredPassword == g_strLockPassword;
    if (!matches)
        return false;
    g_bDataLocked = 0;
    g_bDataUnlocked = 1;
    // Both the image field and the stored password are blanked, so a second unlock cannot match.
    BlankPassword();
    MarkOutputs(data, OPEN_MARK);
    return true;
}

void ResetLockedData(CKTV_Data& data)
{
    CommandLock lock(g_csCommand);
    g_bDataLocked = 0;
    g_bDataUnlocked = 0;
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        std::memcpy(g_curPresetImage + OutputOffset(k), g_defaultOutputRecords[k], OUTPUT_SIZE);
    BlankPassword();
    FixTweeterCrossover();
    // The data is reloaded only after the image holds the default records, the blanked password
    // and the crossover fix.
    data.LoadFromImage(g_curPresetImage, LOAD_FROM_FILE);
}
