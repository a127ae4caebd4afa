// The lock's model steps: what locking writes into the image and which
// passwords it takes, unlocking with the right and wrong password, the reset,
// the lock carried through a saved preset file, and the password kept out of
// every prompt, trace and output name.
#include "DataLock.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "FilesTestSupport.h"
#include "LockState.h"
#include "QMX540Doc.h"
#include "SpeakerGroups.h"

#include <gtest/gtest.h>

namespace {

// Each test builds its own document, and data refers to that document's own model, so LockData,
// SerializePreset and LoadFromImage all work on the same model. doc is declared first, so it
// exists before the reference binds to it.
class DataLockTest : public StartUpTest {
protected:
    CQMX540Doc doc;
    CKTV_Data& data = doc.m_ktvData;
};

TEST_F(DataLockTest, APasswordIsSixPrintableCharactersWithoutSpaces)
{
    struct Case {
        std::string password;
        bool valid;
    };
    // Six printable characters are accepted, punctuation included. Five or seven characters, a
    // space, a tab, DEL and a byte above 0x7F are refused, and so is a NUL. The literal "1234\x7f"
    // "6" is split so the hex escape cannot take the 6 as another hex digit. The NUL case is built
    // with an explicit length of 6, because a plain C string would end at the NUL.
    const Case cases[] = {
        {"123456", true}, {"aB$%-~", true}, {"!!!!!!", true}, {"12345", false}, {"1234567", false},
        {"", false},      {"12 456", false}, {"12345\t", false}, {"1234\x7f" "6", false},
        {"12345\xc3", false}, {std::string("123\0" "56", 6), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLockPasswordValid(c.password), c.valid) << c.password;
}

TEST_F(DataLockTest, LockingWritesThePasswordAndTheTwelveMarkersOnly)
{
    // The whole image is copied first, so that any byte LockData touches outside the markers and
    // the lock text shows up as a difference.
    const std::vector<uint8_t> before(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    ASSERT_TRUE(LockData(data, "Ab1#z9"));
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_EQ(g_bDataUnlocked, 0);
    EXPECT_EQ(g_strLockPassword, "Ab1#z9");
    for (int i = 0; i < IMAGE_SIZE; ++i) {
        // A byte counts as a marker when it sits at OUT_LOCK_MARKER inside one of the
        // OUTPUT_SIZE-byte records that begin at OUTPUT_OFFSET.
        const bool marker = i >= OUTPUT_OFFSET && (i - OUTPUT_OFFSET) % OUTPUT_SIZE == OUT_LOCK_MARKER;
        if (marker)
            EXPECT_EQ(g_curPresetImage[i], '!') << i;
        else if (i >= IMAGE_LOCK_TEXT && i < IMAGE_LOCK_TEXT + LOCK_TEXT_SIZE)
            EXPECT_EQ(g_curPresetImage[i], "Ab1#z9"[i - IMAGE_LOCK_TEXT]);
        else
            EXPECT_EQ(g_curPresetImage[i], before[i]) << i;
    }
    // The worker sends each output's name slot; output 1's carries the password.
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_EQ(data.GetOut(k).GetNamePending(), 1) << k;
}

TEST_F(DataLockTest, ARefusedPasswordLocksNothing)
{
    // A snapshot of the whole model shows that a refused password changes nothing at all, flags
    // included.
    const filestest::Snapshot before(data);
    EXPECT_FALSE(LockData(data, "short"));
    EXPECT_FALSE(LockData(data, "with sp"));
    EXPECT_TRUE(filestest::Snapshot(data) == before);
}

TEST_F(DataLockTest, UnlockingNeedsTheExactPasswordAndBlanksIt)
{
    ASSERT_TRUE(LockData(data, "Secr3t"));
    // The wrong entries differ in case, lack a character, add a trailing space, are empty or are
    // another six-character password. After each one the data must still be locked.
    for (const char* wrong : {"secr3t", "Secr3", "Secr3t ", "", "000000"}) {
        EXPECT_FALSE(UnlockData(data, wrong)) << wrong;
        EXPECT_EQ(g_bDataLocked, 1);
        EXPECT_EQ(IsAnyOutputLocked(), 1);
    }
    ASSERT_TRUE(UnlockData(data, "Secr3t"));
    EXPECT_EQ(g_bDataLocked, 0);
    EXPECT_EQ(g_bDataUnlocked, 1);
    EXPECT_EQ(IsAnyOutputLocked(), 0);
    EXPECT_EQ(std::string(g_curPresetImage + IMAGE_LOCK_TEXT, g_curPresetImage + IMAGE_LOCK_TEXT + 6), "      ");
    EXPECT_TRUE(g_strLockPassword.empty());
}

TEST_F(DataLockTest, APasswordTakenShortFromAnImageMatchesNoEntry)
{
    // The image's lock text is padded with spaces. The asserted password comes out as "abc",
    // without the trailing spaces.
    std::memcpy(g_curPresetImage + IMAGE_LOCK_TEXT, "abc   ", LOCK_TEXT_SIZE);
    SetOutputLockMarkers(true);
    ApplyReceivedLockState();
    ASSERT_EQ(g_strLockPassword, "abc");
    // The bare text, the padded text and a valid six-character entry are all refused, so the data
    // stays locked.
    for (const char* entry : {"abc", "abc   ", "abcabc"})
        EXPECT_FALSE(UnlockData(data, entry)) << entry;
    EXPECT_EQ(g_bDataLocked, 1);
}

TEST_F(DataLockTest, ResetPutsTheFactoryOutputsBackAndOpensTheData)
{
    // The outputs are varied and written to the image before locking, so the reset's return to the
    // factory records can be seen.
    filestest::VaryState(data, 1);
    data.WriteAllToImage();
    ASSERT_TRUE(LockData(data, "zz9zz9"));
    ResetLockedData(data);
    EXPECT_EQ(g_bDataLocked, 0);
    EXPECT_EQ(g_bDataUnlocked, 0);
    EXPECT_TRUE(g_strLockPassword.empty());
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        const uint8_t* block = g_curPresetImage + OutputOffset(k);
        EXPECT_EQ(block[OUT_LOCK_MARKER], ' ');
        EXPECT_EQ(block[OUT_POSITION], g_defaultOutputRecords[k][OUT_POSITION]);
        // The factory gain is read from the record as a little-endian 16-bit value.
        EXPECT_EQ(data.GetOut(k).GetGain(), ReadU16LE(g_defaultOutputRecords[k] + OUT_GAIN)) << k;
    }
    EXPECT_EQ(std::string(g_curPresetImage + IMAGE_LOCK_TEXT, g_curPresetImage + IMAGE_LOCK_TEXT + 6), "      ");
}

TEST_F(DataLockTest, ALockedPresetFileLocksAgainWithTheSamePasswordAfterAnUnlock)
{
    // The preset is saved while locked and then unlocked. Loading the saved preset must bring back
    // both the lock and the same password.
    ASSERT_TRUE(LockData(data, "K3y-42"));
    CArchive out;
    ASSERT_EQ(doc.SerializePreset(out), 1);
    ASSERT_TRUE(UnlockData(data, "K3y-42"));

    CArchive in(out.Data());
    ASSERT_EQ(doc.SerializePreset(in), 1);
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_EQ(LockPasswordFromImage(), "K3y-42");
    // What the view takes from the image after the load opens it again.
    g_strLockPassword = LockPasswordFromImage();
    EXPECT_TRUE(UnlockData(data, "K3y-42"));
}

TEST_F(DataLockTest, ThePasswordAppearsInNoPromptTraceOrOutputName)
{
    filestest::PromptRecorder prompts;
    const std::string password = "Qx7!pZ";
    // Both streams are captured across locking, saving, loading, a wrong unlock and a right
    // unlock, so every trace those steps print is searched.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(LockData(data, password));
    CArchive out;
    doc.SerializePreset(out);
    CArchive in(out.Data());
    doc.SerializePreset(in);
    g_strLockPassword = LockPasswordFromImage();
    UnlockData(data, "wrong1");
    UnlockData(data, password);
    const std::string traces = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_EQ(traces.find(password), std::string::npos);
    for (const std::string& text : prompts.texts)
        EXPECT_EQ(text.find(password), std::string::npos);
    // Output 1's name ends where its lock text begins.
    ASSERT_TRUE(LockData(data, password));
    // After locking again and reloading, no output name may hold even the password's first two
    // characters.
    data.LoadFromImage(g_curPresetImage, LOAD_FROM_FILE);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_EQ(data.GetOut(k).GetName().find(password.substr(0, 2)), std::string::npos) << k;
}

} // namespace
