// The lock button's command with its real password dialog, typed into and
// clicked offscreen: locking, unlocking with the right and a wrong password,
// the reset, the refusals of the dialog, and its texts by mode and language.
#include "LockCommands.h"

#include "ByteOrder.h"
#include "DataLock.h"
#include "Drawing.h"
#include "EditLimit.h"
#include "FilesTestSupport.h"
#include "Language.h"
#include "LockState.h"
#include "QMX540Doc.h"
#include "RecordingHost.h"
#include "SpeakerGroups.h"
#include "UnEncryption.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using filestest::RecordingHost;

// What the user does in the dialog.
struct Answer {
    // Each entry goes into the password field with key clicks before its OK click, so it must be
    // the whole text for that try.
    std::vector<std::string> typed;   // each followed by OK
    int finally;                      // then: 0 nothing more, 3 button 3, 27 Esc
};

// Drive shows the dialog, tries each typed entry in turn and, if the dialog is still open
// afterwards, ends with the Reset button, Esc or nothing. It returns the dialog's result.
int Drive(CUnEncryption& dialog, const Answer& answer)
{
    dialog.show();
    auto* edit = static_cast<QLineEdit*>(FindCtrl(&dialog, CUnEncryption::IDC_PASSWORD));
    for (const std::string& text : answer.typed) {
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::mouseClick(FindCtrl(&dialog, CUnEncryption::IDC_OK), Qt::LeftButton);
        // A hidden dialog means OK took the entry: the rest of typed is not used and finally is
        // not applied.
        if (!dialog.isVisible())
            return dialog.result();
        // A refused entry must leave the field empty; otherwise the next entry's key clicks would
        // add to the old text.
        EXPECT_TRUE(edit->text().isEmpty());
    }
    if (answer.finally == 3)
        QTest::mouseClick(FindCtrl(&dialog, CUnEncryption::IDC_RESET), Qt::LeftButton);
    else if (answer.finally == 27)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    return dialog.result();
}

// The fixture builds a connected host and a LockCommands over it. Each test sets answer before
// each Press, and the runner drives every dialog the command opens with that answer.
class LockCommandsTest : public StartUpTest {
protected:
    LockCommandsTest()
    {
        host.connected = true;
        // The document's data are written to the image before any press, and each case of the
        // table test does this again after its reset.
        doc.m_ktvData.WriteAllToImage();
        commands.SetDialogRunner([this](CUnEncryption& dialog) {
            // The mode of each dialog is kept in order; the first test shows 0 for a lock and 1
            // for an unlock.
            modes.push_back(dialog.m_nMode);
            return Drive(dialog, answer);
        });
    }
    void Press()
    {
        // The host's lock button is made to mirror the global lock flag before the command reads
        // it.
        host.lockChecked = g_bDataLocked != 0;
        commands.OnLockData();
    }

    CQMX540Doc doc;
    RecordingHost host;
    // Members are built in declaration order, so doc and host exist before commands takes
    // references to them.
    LockCommands commands{host, doc};
    Answer answer;
    std::vector<int> modes;
    // This recorder collects the prompt texts shown during the test; a ResetToStartUp removes its
    // hook.
    filestest::PromptRecorder prompts;
};

TEST_F(LockCommandsTest, LockThenUnlockWithTheSamePassword)
{
    answer = {{"Ab1#$z"}, 0};
    Press();
    EXPECT_EQ(g_bDataLocked, 1);
    // The lock stores the typed password in the image, where the unlock compares it.
    EXPECT_EQ(LockPasswordFromImage(), "Ab1#$z");
    EXPECT_EQ(host.Names(), std::vector<std::string>{"ApplyLockState"});

    answer = {{"Ab1#$z"}, 0};
    Press();
    EXPECT_EQ(modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_bDataLocked, 0);
    // A right password both clears the lock and sets the unlocked flag, leaving no output locked.
    EXPECT_EQ(g_bDataUnlocked, 1);
    EXPECT_EQ(IsAnyOutputLocked(), 0);
    EXPECT_EQ(host.Names(), (std::vector<std::string>{"ApplyLockState", "ApplyLockState"}));
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(LockCommandsTest, WhatEachAnswerOfTheDialogDoes)
{
    g_bChinese = 0;
    const std::string lengthMessage = "The password length is incorrect, Please enter a 6-digit password!";
    const std::string formatMessage = "The password format is incorrect, Please enter a 6-digit password!";
    const std::string wrongMessage = "Password and enter the password to encrypt the file does not match!";
    struct Case {
        const char* name;
        bool lockedBefore;
        Answer answer;
        bool lockedAfter;
        std::vector<std::string> calls;
        std::vector<std::string> messages;
    };
    // For example, "12345" has five characters and is refused for its length. "12 456" has six
    // characters with a space and is refused for its format. "\t1234" has five characters, so it
    // is again refused for its length.
    const std::vector<Case> cases = {
        {"lock cancelled", false, {{}, 3}, false, {}, {}},
        {"lock escaped", false, {{}, 27}, false, {}, {}},
        {"lock refused then cancelled", false, {{"12345", "12 456", "\t1234"}, 3}, false, {},
         {lengthMessage, formatMessage, lengthMessage}},
        {"lock after a refusal", false, {{"abc", "abcdef"}, 0}, true, {"ApplyLockState"}, {lengthMessage}},
        {"unlock wrong", true, {{"zzzzzz"}, 0}, true, {}, {wrongMessage}},
        {"unlock escaped", true, {{}, 27}, true, {}, {}},
        {"unlock reset", true, {{}, 3}, false,
         {"RefreshChannelViews", "SendCurrentAsPreset 0 whole", "ApplyLockState"}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the start-up state, so no lock or flag carries over from the case
        // before it.
        ResetToStartUp();
        doc.m_ktvData.WriteAllToImage();
        if (c.lockedBefore) {
            // The lock is set directly with "qwerty", so the typed "zzzzzz" is a wrong password.
            ASSERT_TRUE(LockData(doc.m_ktvData, "qwerty"));
        }
        // Only the calls made by this press are compared.
        host.calls.clear();
        // The reset above took the recorder's hook away.
        filestest::PromptRecorder shown;
        answer = c.answer;
        Press();
        EXPECT_EQ(g_bDataLocked, c.lockedAfter ? 1 : 0) << c.name;
        EXPECT_EQ(host.Names(), c.calls) << c.name;
        EXPECT_EQ(shown.texts, c.messages) << c.name;
    }
}

// Six characters the lock refuses are told their format, not their length.
TEST_F(LockCommandsTest, ARefusedPasswordIsToldItsLengthOrItsFormatInEitherLanguage)
{
    const char* const chinese = "输入密码格式不正确,请输入6位数密码!";
    const char* const length = "The password length is incorrect, Please enter a 6-digit password!";
    const char* const format = "The password format is incorrect, Please enter a 6-digit password!";
    struct Case {
        const char* typed;
        const char* english;
    };
    // The last two entries are six characters long but hold a space, so their English text is the
    // format message; in Chinese both kinds get the same single message.
    const Case cases[] = {{"12345", length}, {"ab", length}, {"ab cde", format}, {"12345 ", format}};
    for (const int inChinese : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.typed << (inChinese ? " in Chinese" : " in English"));
            ResetToStartUp();
            g_bChinese = inChinese;
            filestest::PromptRecorder shown;
            // After the refusal, Reset (button 3) closes the dialog in lock mode, so nothing is
            // locked.
            answer = {{c.typed}, 3};
            Press();
            EXPECT_EQ(g_bDataLocked, 0);
            EXPECT_EQ(shown.texts, std::vector<std::string>{inChinese ? chinese : c.english});
        }
    }
}

TEST_F(LockCommandsTest, TheResetLoadsTheFactoryOutputs)
{
    // The state is varied first so that a reset to the factory outputs shows in every output.
    filestest::VaryState(doc.m_ktvData, 1);
    doc.m_ktvData.WriteAllToImage();
    ASSERT_TRUE(LockData(doc.m_ktvData, "qwerty"));
    answer = {{}, 3};
    Press();
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        // Only each output record's first OUT_FILE_LOCK bytes are compared with the factory
        // record.
        EXPECT_TRUE(std::equal(g_defaultOutputRecords[k], g_defaultOutputRecords[k] + OUT_FILE_LOCK,
                               g_curPresetImage + OutputOffset(k)))
            << k;
        // A factory high-pass frequency below 20 reads back as 20; for example, a stored 10 gives
        // 20, while a stored 50 stays 50.
        EXPECT_EQ(doc.m_ktvData.GetOut(k).GetHpf()->GetFreq(),
                  ReadU16LE(g_defaultOutputRecords[k] + OUT_XOVER + XO_HP_FREQ) < 20
                      ? 20
                      : ReadU16LE(g_defaultOutputRecords[k] + OUT_XOVER + XO_HP_FREQ));
    }
}

TEST_F(LockCommandsTest, TheDialogsTextsFollowModeAndLanguage)
{
    struct Case {
        int mode;
        int chinese;
        const char* caption;
        const char* ok;
        const char* button3;
        const char* prompt;
    };
    const Case cases[] = {
        {0, 1, "提示", "确定", "取消", "请输入6位数密码:"},
        {1, 1, "提示", "确定", "清除数据", "请输入6位数密码:"},
        {0, 0, "Prompted", "OK", "Cancel", "Enter password(6-digit):"},
        {1, 0, "Prompted", "Unlock", "reset", "Enter password(6-digit):"},
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        // This dialog is created and shown directly, not through the command, so the runner and
        // the answer play no part in it.
        CUnEncryption dialog;
        dialog.m_nMode = c.mode;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dialog, CUnEncryption::IDC_OK))->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dialog, CUnEncryption::IDC_RESET))->text(),
                  QString::fromUtf8(c.button3));
        EXPECT_EQ(static_cast<QLabel*>(FindCtrl(&dialog, CUnEncryption::IDC_PROMPT))->text(), QString::fromUtf8(c.prompt));
        auto* edit = static_cast<QLineEdit*>(FindCtrl(&dialog, CUnEncryption::IDC_PASSWORD));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // The password field takes at most six characters and shows none of them.
        EXPECT_EQ(TextLimit(edit), 6);
    }
}

} // namespace
