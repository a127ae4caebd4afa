// The lock state a received image carries: markers, password and the refusal
// of edits that follows.
#include "LockState.h"

#include "DataDefine.h"
#include "LinkFlags.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LockStateTest : public StartUpTest {
protected:
    static void SetMarker(int output, uint8_t mark) { g_curPresetImage[OutputOffset(output) + OUT_LOCK_MARKER] = mark; }
    static void SetLockText(const char (&text)[LOCK_TEXT_SIZE + 1])
    {
        std::memcpy(g_curPresetImage + OutputOffset(0) + OUT_LOCK_TEXT, text, LOCK_TEXT_SIZE);
    }
};

TEST_F(LockStateTest, AMarkerOnAnyOutputLocksWithTheImagesTrimmedPassword)
{
    struct Case {
        int markedOutput;   // -1 none
        const char text[LOCK_TEXT_SIZE + 1];
        bool locked;
        std::string password;
    };
    const Case cases[] = {
        {0, "ab12cd", true, "ab12cd"},
        {11, " x9   ", true, "x9"},
        {5, "pw\0zzz", true, "pw"},   // stops at a zero byte
        {-1, "secret", false, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markedOutput);
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            SetMarker(k, OPEN_MARK);
        if (c.markedOutput >= 0)
            SetMarker(c.markedOutput, LOCK_MARK);
        SetLockText(c.text);
        g_strLockPassword = "before";
        g_bDataLocked = c.locked ? 0 : 1;

        EXPECT_EQ(ApplyReceivedLockState(), c.locked);
        EXPECT_EQ(g_bDataLocked, c.locked ? 1 : 0);
        EXPECT_EQ(EditsRefused(), c.locked);
        // Open data keep the password in force; only a locked image brings one.
        EXPECT_EQ(g_strLockPassword, c.password);
    }
}

TEST_F(LockStateTest, TheFileLockMarkerAloneDoesNotLock)
{
    g_curPresetImage[OutputOffset(0) + OUT_FILE_LOCK] = LOCK_MARK;
    EXPECT_FALSE(ApplyReceivedLockState());
    EXPECT_FALSE(EditsRefused());
}

} // namespace
