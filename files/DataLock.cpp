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

namespace {

constexpr char kFirstPrintable = '!';   // space excluded
constexpr char kLastPrintable = '~';

// Caller holds g_csCommand.
void MarkOutputs(CKTV_Data& data, uint8_t mark)
{
    SetOutputLockMarkers(mark == LOCK_MARK);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        data.GetOut(k).SetNamePending(1);
}

// Caller holds g_csCommand.
void BlankPassword()
{
    std::memset(g_curPresetImage + IMAGE_LOCK_TEXT, ' ', LOCK_TEXT_SIZE);
    std::fill(g_strLockPassword.begin(), g_strLockPassword.end(), ' ');
    g_strLockPassword.clear();
}

} // namespace

bool IsLockPasswordValid(const std::string& password)
{
    return password.size() == LOCK_TEXT_SIZE &&
           std::all_of(password.begin(), password.end(),
                       [](char c) { return c >= kFirstPrintable && c <= kLastPrintable; });
}

bool LockData(CKTV_Data& data, const std::string& password)
{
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
    // A password taken from an image may be short or empty; nothing matches it.
    if (!IsLockPasswordValid(g_strLockPassword) || entered != g_strLockPassword)
        return false;
    g_bDataLocked = 0;
    g_bDataUnlocked = 1;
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
    data.LoadFromImage(g_curPresetImage, LOAD_FROM_FILE);
}
