// Input that reaches an edit another way than its own keys and clicks, or
// that changes nothing in it, still leaves another program's primary
// selection where it is: keys a completion list hands to its edit, the keys
// a read-only line edit handles without changing, a Shift+click that ends
// where the caret already was.
#include "LockDataDlg.h"
#include "ViewCommands.h"
#include "app/ShellTestSupport.h"
#include "x11/X11TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace x11test;

// A key and what the edit shows selected after it.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* selected;
};

class PrimarySelectionPaths : public ViewOnX11 {};

// Save As PC Presets File: "fi" typed into the name field opens its
// completion list (a folder "files" is there); keys pressed while it is
// open go to the field through the list, and select as in the field.
TEST_F(PrimarySelectionPaths, KeysThroughTheFileNameCompletionListLeaveTheSelection)
{
    constexpr KeyCase cases[] = {
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, "i"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "fi"},
    };
    ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForExposed(&frame));
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("files")));
    shelltest::AnswerNextModal([&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).setDirectory(folder.path());
        // The list completes from the folder once it is read.
        auto* files = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(viewtest::WaitFor([files] { return files->model()->rowCount(files->rootIndex()) == 1; }));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(name->completer(), nullptr);
        ASSERT_TRUE(WaitForFocus(&dialog));
        EachLeavesTheSelection<KeyCase>(cases, [&](const KeyCase& c) {
            name->clear();
            name->setFocus();
            QTest::keyClick(dialog.windowHandle(), 'f');
            QTest::keyClick(dialog.windowHandle(), 'i');
            QAbstractItemView* list = name->completer()->popup();
            ASSERT_TRUE(viewtest::WaitFor([list] { return list->isVisible(); }));
            Key(name, c.key, c.modifiers);
            EXPECT_TRUE(list->isVisible());
            EXPECT_EQ(name->selectedText().toStdString(), c.selected);
        });
        dialog.reject();
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_PRESET_FILE);
}

// A read-only line edit with a selection: the keys that would change the
// text of a writable one change nothing, and the selection stays as it was.
TEST_F(PrimarySelectionPaths, KeysOnAReadOnlyLineEditWithASelectionLeaveTheSelection)
{
    constexpr KeyCase cases[] = {
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "preset"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "preset"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "preset"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "preset"},
    };
    QWidget window;
    auto* edit = new QLineEdit(QStringLiteral("preset one"), &window);
    edit->setReadOnly(true);
    window.show();
    ASSERT_TRUE(WaitForFocus(&window));
    EachLeavesTheSelection<KeyCase>(cases, [edit](const KeyCase& c) {
        edit->setFocus();
        edit->setSelection(0, 6);
        Key(edit, c.key, c.modifiers);
        EXPECT_EQ(edit->text(), QStringLiteral("preset one"));
        EXPECT_EQ(edit->selectedText().toStdString(), c.selected);
    });
}

// The data log's text window with "AA 55" selected, the caret after it: a
// Shift+click extends the selection from its anchor to the click, also where
// that leaves it as it was.
TEST_F(PrimarySelectionPaths, AShiftClickInTheDataLogsSelectionLeavesTheSelection)
{
    struct ClickCase {
        const char* name;
        int at;
        const char* selected;
    };
    constexpr ClickCase cases[] = {
        {"at the caret", 5, "AA 55"},
        {"inside the selection", 2, "AA"},
    };
    ASSERT_NO_FATAL_FAILURE(StartView());
    CLockDataDlg* log = g_pLockDataDlg;
    log->AppendSent(QStringLiteral("AA 55 01 02 03"), 0, 1);
    log->show();
    ASSERT_TRUE(WaitForFocus(log));
    QPlainTextEdit* edit = log->SentEdit();
    EachLeavesTheSelection<ClickCase>(cases, [log, edit](const ClickCase& c) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        cursor.setPosition(c.at);
        QTest::mouseClick(log->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                          InWindow(edit->viewport(), edit->cursorRect(cursor).center()));
        EXPECT_EQ(edit->textCursor().selectedText().toStdString(), c.selected);
    });
    log->hide();
}

} // namespace
