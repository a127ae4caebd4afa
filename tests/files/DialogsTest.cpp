// The exit question's answers and texts, the name dialog's limits, the
// limited edits of the windows, and pictures of the presets subsystem's
// dialogs in both languages.
#include "SaveData_Dlg.h"

#include "DataDefine.h"
#include "Drawing.h"
#include "NumEdit.h"
#include "Language.h"
#include "ProgramDlg.h"
#include "Prompt.h"
#include "RecordingHost.h"
#include "SaveDlg.h"
#include "Sync.h"
#include "TestReset.h"
#include "TextFields.h"
#include "UnEncryption.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class DialogsTest : public StartUpTest {};

// A numeric field of six characters on a shown page, holding "-".
CNumEdit* ShownSixCharacterField(QWidget& page)
{
    // The field is parented to page, so Qt deletes it with the page; callers must keep page alive
    // for as long as they use the returned pointer.
    auto* field = new CNumEdit(&page);
    field->setGeometry(10, 10, 80, 20);
    // Six characters is the limit the paste and undo tests count against: after the "-", pasting
    // "12345678" leaves "-12345".
    field->setMaxLength(6);
    // The page is shown before any text is set, so the field is visible when the tests give it
    // focus and send it keys.
    page.show();
    // The "-" stands for the text the program put there before the user acts. It takes one of the
    // six places, so at most five typed or pasted characters fit after it.
    field->setText(QStringLiteral("-"));
    return field;
}

TEST_F(DialogsTest, TheExitQuestionAnswersYesNoOrCancel)
{
    struct Case {
        int press;   // a button id, or 0 for Esc
        int result;
    };
    // Each button id is paired with the answer it must give. Esc, marked by press 0, must give
    // IDCANCEL, the same answer as the cancel button.
    const Case cases[] = {{CSaveData_Dlg::IDC_YES, IDYES}, {CSaveData_Dlg::IDC_NO, IDNO},
                          {CSaveData_Dlg::IDC_CANCEL, IDCANCEL}, {0, IDCANCEL}};
    for (const Case& c : cases) {
        CSaveData_Dlg dialog;
        dialog.show();
        // IDOK is none of the expected answers, so each later check shows that the click or the
        // Esc key changed the result.
        EXPECT_EQ(dialog.m_nResult, IDOK);
        // A zero press means no button: the Esc key is sent to the dialog itself.
        if (c.press)
            QTest::mouseClick(FindCtrl(&dialog, c.press), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        // Streaming c.press into the message names the failing case, because the loop runs all
        // four cases in one test.
        EXPECT_EQ(dialog.m_nResult, c.result) << c.press;
        // Every answer, Esc included, must also close the dialog.
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(DialogsTest, TheExitQuestionSpeaksTheLanguageShown)
{
    struct Case {
        int chinese;
        const char* caption;
        const char* question;
        const char* yes;
        const char* no;
        const char* cancel;
    };
    const Case cases[] = {{1, "提示", "是否保存当前场景文件?", "是", "否", "取消"},
                          {0, "Prompting", "Whether to save the current Presets file?", "YES", "NO", "Cancel"}};
    for (const Case& c : cases) {
        // The language flag is set before the dialog is made and shown, and the texts are read
        // only after show().
        g_bChinese = c.chinese;
        CSaveData_Dlg dialog;
        dialog.show();
        // Texts are compared as QString decoded from UTF-8, so the Chinese literals must stay
        // UTF-8 in this source.
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(static_cast<QLabel*>(FindCtrl(&dialog, CSaveData_Dlg::IDC_TEXT))->text(), QString::fromUtf8(c.question));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dialog, CSaveData_Dlg::IDC_YES))->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dialog, CSaveData_Dlg::IDC_NO))->text(), QString::fromUtf8(c.no));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dialog, CSaveData_Dlg::IDC_CANCEL))->text(),
                  QString::fromUtf8(c.cancel));
    }
}

TEST_F(DialogsTest, TheNameDialogProposesTheStoredNameAndTakesThirteenSingleByteCharacters)
{
    {
        // The stored name is written while g_csCommand is held through CommandLock. The braces
        // release the lock before the dialog is made.
        CommandLock lock(g_csCommand);
        // CStringToFixed writes "Lounge" into preset 3's name field of PRESET_NAME_SIZE bytes, and
        // the dialog must propose it.
        CStringToFixed(PresetImage(3) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Lounge");
    }
    // English is chosen so that the window title can be compared with the English text.
    g_bChinese = 0;
    CSaveDlg dialog;
    dialog.m_nPreset = 3;
    dialog.show();
    auto* edit = static_cast<QLineEdit*>(FindCtrl(&dialog, CSaveDlg::IDC_NAME));
    EXPECT_EQ(edit->text(), QStringLiteral("Lounge"));
    EXPECT_EQ(static_cast<QLabel*>(FindCtrl(&dialog, CSaveDlg::IDC_NUMBER))->text(), QStringLiteral("No.3"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Please enter the preset name"));
    edit->clear();
    // Sixteen letters are typed one key at a time; only the first thirteen, a to m, may stay.
    QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefghijklm"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("a"));
    // A key event that carries a single Chinese character must add nothing. The "b" typed after it
    // still lands, so the text is "ab".
    QKeyEvent wide(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("中"));
    QCoreApplication::sendEvent(edit, &wide);
    QTest::keyClicks(edit, QStringLiteral("b"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    // Clicking OK must copy the edit's text into m_strName and accept the dialog.
    QTest::mouseClick(FindCtrl(&dialog, CSaveDlg::IDC_OK), Qt::LeftButton);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("ab"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The limit holds typing: a stored name longer than it (from a file or the
// device) is proposed whole, and saved whole unless it is shortened.
TEST_F(DialogsTest, TheNameDialogProposesALongerStoredNameWholeAndLetsNoMoreBeTyped)
{
    struct Case {
        const char* stored;
        const char* typed;   // at the end of the proposal
        const char* name;
    };
    // A stored name of fifteen or fourteen letters is over the thirteen limit: it is kept whole
    // and "xy" is refused. "Lounge 12" has nine characters, so the four typed reach exactly
    // thirteen.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNO", "xy", "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMN", "", "ABCDEFGHIJKLMN"},
        {"Lounge 12", "3456", "Lounge 123456"},
    };
    for (const Case& c : cases) {
        {
            CommandLock lock(g_csCommand);
            // The name field is zeroed before each case, so the stored bytes never depend on what
            // the previous case left there.
            std::memset(PresetImage(5) + PRESET_NAME_OFFSET, 0, PRESET_NAME_SIZE);
            CStringToFixed(PresetImage(5) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, c.stored);
        }
        CSaveDlg dialog;
        dialog.m_nPreset = 5;
        dialog.show();
        auto* edit = static_cast<QLineEdit*>(FindCtrl(&dialog, CSaveDlg::IDC_NAME));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.stored));
        // end(false) moves the caret without selecting anything, so typing appends to the proposal
        // instead of replacing it.
        edit->end(false);
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::mouseClick(FindCtrl(&dialog, CSaveDlg::IDC_OK), Qt::LeftButton);
        EXPECT_EQ(dialog.m_strName, QString::fromUtf8(c.name)) << c.stored;
    }
}

// Each window's limited edit, the text the program put there, the caret at
// its end, then a paste; what the window takes from it.
TEST_F(DialogsTest, APasteIsCutToWhatFitsInEveryLimitedEdit)
{
    struct Case {
        const char* window;
        const char* paste;
        const char* shown;
        // Shows the window with the program's text in place, pastes, and
        // checks what the edit shows and the window takes.
        std::function<void(const char* paste, const char* shown)> run;
    };
    // Focus comes first so that Ctrl+V reaches this edit. The caret goes to the end so the paste
    // appends to the program's text. The clipboard is filled just before the key is pressed.
    const auto pasteAtEnd = [](QLineEdit* edit, const char* paste) {
        edit->setFocus();
        edit->end(false);
        QApplication::clipboard()->setText(QString::fromUtf8(paste));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    };
    // For the name dialog, "Preset 1" already fills 8 of 13 bytes, so only "Prese" of the paste
    // fits. For the lock dialog, the typed "abcd" fills 4 of 6 places, so only "12" fits.
    const Case cases[] = {
        {"name dialog: 13 bytes", "Preset 1", "Preset 1Prese",
         [&](const char* paste, const char* shown) {
             {
                 CommandLock lock(g_csCommand);
                 CStringToFixed(PresetImage(3) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Preset 1");
             }
             CSaveDlg dialog;
             dialog.m_nPreset = 3;
             dialog.show();
             auto* edit = static_cast<QLineEdit*>(FindCtrl(&dialog, CSaveDlg::IDC_NAME));
             pasteAtEnd(edit, paste);
             EXPECT_EQ(edit->text(), QString::fromUtf8(shown));
             QTest::mouseClick(FindCtrl(&dialog, CSaveDlg::IDC_OK), Qt::LeftButton);
             EXPECT_EQ(dialog.m_strName, QString::fromUtf8(shown));
         }},
        {"lock dialog: 6 bytes", "12345", "abcd12",
         [&](const char* paste, const char* shown) {
             // The password edit starts empty here; the typed "abcd" plays the part of the text
             // already there.
             CUnEncryption dialog;
             dialog.show();
             auto* edit = static_cast<QLineEdit*>(FindCtrl(&dialog, CUnEncryption::IDC_PASSWORD));
             QTest::keyClicks(edit, QStringLiteral("abcd"));
             pasteAtEnd(edit, paste);
             EXPECT_EQ(edit->text(), QString::fromUtf8(shown));
             QTest::mouseClick(FindCtrl(&dialog, CUnEncryption::IDC_OK), Qt::LeftButton);
             // A password cut to fit must still let the dialog be accepted, with exactly the shown
             // text taken.
             EXPECT_EQ(dialog.result(), QDialog::Accepted);
             EXPECT_EQ(dialog.m_strPassword, QString::fromUtf8(shown));
         }},
        {"numeric field: 6 characters", "12345678", "-12345",
         [&](const char* paste, const char* shown) {
             // The page lives on this lambda's stack and owns the field, so both are gone once the
             // case ends.
             QWidget page;
             CNumEdit* edit = ShownSixCharacterField(page);
             pasteAtEnd(edit, paste);
             EXPECT_EQ(edit->text(), QString::fromUtf8(shown));
         }},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches the window's name to any failure raised inside run.
        SCOPED_TRACE(c.window);
        c.run(c.paste, c.shown);
    }
}

// A paste cut to what fits is still one step of the edit's undo: Ctrl+Z
// gives what the edit showed before the paste, what was typed included.
TEST_F(DialogsTest, CtrlZAfterACutPasteGivesTheTextBeforeThePaste)
{
    {
        CommandLock lock(g_csCommand);
        CStringToFixed(PresetImage(2) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Preset 2");
    }
    CSaveDlg dialog;
    dialog.m_nPreset = 2;
    dialog.show();
    // The numeric field sits on its own page beside the shown dialog, and both stay alive through
    // the whole loop.
    QWidget page;
    CNumEdit* field = ShownSixCharacterField(page);
    // For the name dialog, typing "X" after "Preset 2" uses 9 bytes, so four bytes of the paste
    // fit, "Pres". For the numeric field, "-1" uses 2 of 6 places, so "2345" fits. Undo returns
    // "Preset 2X" and "-1".
    const struct {
        const char* window;
        QLineEdit* edit;
        const char* typed;
        const char* paste;
        const char* pasted;
        const char* undone;
    } cases[] = {
        {"name dialog", static_cast<QLineEdit*>(FindCtrl(&dialog, CSaveDlg::IDC_NAME)), "X", "Preset 2X",
         "Preset 2XPres", "Preset 2X"},
        {"numeric field", field, "1", "2345678", "-12345", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        c.edit->setFocus();
        c.edit->end(false);
        QTest::keyClicks(c.edit, QString::fromUtf8(c.typed));
        QApplication::clipboard()->setText(QString::fromUtf8(c.paste));
        QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
        // Comparing std::string gives readable text in the failure message.
        EXPECT_EQ(c.edit->text().toStdString(), c.pasted);
        // One Ctrl+Z must undo only the cut paste and keep the character typed before it.
        QTest::keyClick(c.edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.edit->text().toStdString(), c.undone);
    }
}

TEST_F(DialogsTest, GalleryPresetsDialogsInBothLanguages)
{
    // The shared drawing objects are created before any dialog is shown and grabbed.
    CreateSharedDrawingObjects();
    // Each preset from 1 to PRESET_COUNT gets the name "Preset n", written under its own lock, so
    // the pictured lists show named presets.
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        CommandLock lock(g_csCommand);
        CStringToFixed(PresetImage(p) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Preset " + std::to_string(p));
    }
    // Pictures go into a files folder under GALLERY_DIR. The test stops at once if that folder
    // cannot be made.
    const QString dir = QStringLiteral(GALLERY_DIR "/files");
    ASSERT_TRUE(QDir().mkpath(dir));
    // A connected RecordingHost serves as the view of every CProgramDlg pictured below.
    filestest::RecordingHost host;
    host.connected = true;
    // Chinese comes first, then English, and the cn or en suffix keeps the two sets of pictures
    // apart.
    for (const int chinese : {1, 0}) {
        g_bChinese = chinese;
        const QString lang = chinese ? QStringLiteral("cn") : QStringLiteral("en");
        for (const int mode : {CProgramDlg::Load, CProgramDlg::SaveAs, CProgramDlg::Delete}) {
            CProgramDlg dialog;
            dialog.m_pView = &host;
            dialog.m_nMode = mode;
            dialog.show();
            // grab() renders the shown dialog into a pixmap. save() returns false if the PNG
            // cannot be written, and the mode's number goes into the file name.
            EXPECT_TRUE(dialog.grab().save(dir + QStringLiteral("/machine_preset_%1_%2.png").arg(mode).arg(lang)));
        }
        CSaveDlg name;
        name.m_nPreset = 2;
        name.show();
        EXPECT_TRUE(name.grab().save(dir + QStringLiteral("/preset_name_%1.png").arg(lang)));
        // Both password dialog modes, 0 and 1, are pictured.
        for (const int mode : {0, 1}) {
            CUnEncryption password;
            password.m_nMode = mode;
            password.show();
            EXPECT_TRUE(password.grab().save(dir + QStringLiteral("/password_%1_%2.png").arg(mode).arg(lang)));
        }
        CSaveData_Dlg exit;
        exit.show();
        EXPECT_TRUE(exit.grab().save(dir + QStringLiteral("/exit_question_%1.png").arg(lang)));
    }
}

} // namespace
