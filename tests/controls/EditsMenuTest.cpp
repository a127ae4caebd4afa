/*
 * Tests four controls, driving them by events sent straight to the widget. CChEnEdit moves a
 * double-byte character that would start on an odd byte onto an even one with a space, or refuses
 * such characters when built with false; CPassWordEdit takes letters and digits and keeps its text
 * from display, clipboard, accessibility and input methods; CColorMenu draws owner-drawn items at
 * a fixed size; CFileDialogST turns its flags and filter into a QFileDialog setup, with RunDialog
 * overridden below to answer in place of a person.
 */
#include "ChEnEdit.h"
#include "ColorMenu.h"
#include "FileDialogST.h"
#include "PassWordEdit.h"

#include "ControlTestSupport.h"
#include "Drawing.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One typed character, as the keyboard delivers it.
void Type(QWidget* edit, const QString& character)
{
    const QChar c = character.front();
    // ASCII letters and digits get the code of their upper case, which is Qt's key value for them,
    // so "a" sends Qt::Key_A; anything else is Key_unknown and only the event text carries it.
    const int key = c.unicode() < 0x80 && c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
    QCoreApplication::sendEvent(edit, &release);
}

// Text committed by an input method, as Chinese is usually entered.
void Commit(QWidget* edit, const QString& text)
{
    QInputMethodEvent event;
    // Only a commit string and no preedit, so the text arrives in one piece as a finished
    // input-method entry.
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

void LoseFocus(QWidget* edit)
{
    // Sent directly, the focus-out reaches the edit whether or not it had the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

// ---- CChEnEdit

struct EntryCase {
    bool allowDoubleByte;
    const char* before;
    const char* entered;
    const char* after;
};

// Offsets count one byte for each ASCII character and two for each Chinese one. ab is two bytes,
// so 中 starts on byte 2 and goes in as it is; a field built with false drops 中 and keeps
// single-byte text.
constexpr EntryCase kEntries[] = {
    {true, "a", "中", "a 中"},     // the character would start on byte 1
    {true, "ab", "中", "ab中"},
    {true, "", "中", "中"},
    {true, "中", "文", "中文"},
    {true, "a中", "b", "a中b"},
    {false, "a", "中", "a"},
    {false, "", "中", ""},
    {false, "ab", "c", "abc"},
};

TEST(ChEnEditTest, DoubleByteCharacterStartsOnAnEvenByteOrIsRefused)
{
    using Entry = std::function<void(QWidget*, const QString&)>;
    // Each case runs once by key and once by input-method commit, so both entry paths keep the
    // rule.
    const std::pair<const char*, Entry> routes[] = {{"typed", Type}, {"committed", Commit}};
    for (const auto& [route, enter] : routes) {
        for (const EntryCase& c : kEntries) {
            CChEnEdit edit(c.allowDoubleByte);
            edit.setText(QString::fromUtf8(c.before));
            enter(&edit, QString::fromUtf8(c.entered));
            EXPECT_EQ(edit.text().toStdString(), c.after) << route << " '" << c.entered << "' after '" << c.before << "'";
        }
    }
}

TEST(ChEnEditTest, CommittedTextIsAlignedCharacterByCharacter)
{
    CChEnEdit edit;
    edit.setText(QStringLiteral("x"));
    // Worked: x is one byte, so 中 takes a space and ends at byte 4; a brings the text to 5 bytes,
    // so 文 takes a space too.
    Commit(&edit, QString::fromUtf8("中a文"));
    EXPECT_EQ(edit.text().toStdString(), "x 中a 文");

    CChEnEdit refusing(false);
    // The refusing field keeps a and b from the same commit and drops only 中.
    Commit(&refusing, QString::fromUtf8("a中b"));
    EXPECT_EQ(refusing.text().toStdString(), "ab");
}

TEST(ChEnEditTest, LeavingPutsASpaceBeforeEachMisplacedDoubleByteCharacter)
{
    struct Case {
        const char* text;
        const char* aligned;
    };
    // Worked: in a中b中, a is one byte so the first 中 gets a space and ends at 4; b ends at 5, so
    // the second gets one too. In a中中 the second 中 starts at 4 and stays.
    const Case cases[] = {
        {"a中b中", "a 中b 中"},
        {"a中中", "a 中中"},
        {"中a", "中a"},
        {"ab中", "ab中"},
        {"abc中d", "abc 中d"},
        {"a\xE2\x82\xAC中", "a\xE2\x82\xAC中"},           // the euro sign is one GBK byte
        {"a\xF0\x9F\x98\x80中", "a\xF0\x9F\x98\x80 中"},  // no GBK form: stored as four '?' bytes
        {"a開中", "a 開中"},   // 開 is E9 5F: a second byte below 0x80 is no single character
    };
    for (const Case& c : cases) {
        CChEnEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        LoseFocus(&edit);
        EXPECT_EQ(edit.text().toStdString(), c.aligned) << c.text;
    }

    // A refusing field leaves misplaced text alone on leaving; it only refuses what is entered.
    CChEnEdit refusing(false);
    refusing.setText(QString::fromUtf8("a中"));
    LoseFocus(&refusing);
    EXPECT_EQ(refusing.text().toStdString(), "a中");
}

// The text is set again on leaving even when nothing moved: what was typed
// can no longer be undone. A field refusing double bytes leaves it alone.
TEST(ChEnEditTest, LeavingSetsTheTextAgainWhileDoubleBytesAreAllowed)
{
    for (const bool allow : {true, false}) {
        CChEnEdit edit(allow);
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        ASSERT_TRUE(edit.isUndoAvailable());
        LoseFocus(&edit);
        EXPECT_EQ(edit.text(), QStringLiteral("ab"));
        // Undo stays available exactly when double bytes are refused.
        EXPECT_EQ(edit.isUndoAvailable(), !allow) << allow;
    }
}

// ---- CPassWordEdit

TEST(PassWordEditTest, OnlyDigitsAndLettersAreAccepted)
{
    struct Case {
        const char* character;
        bool accepted;
    };
    // ASCII letters of both cases and digits are checked at both ends of each range; space,
    // punctuation and the two non-ASCII characters are refused.
    const Case cases[] = {
        {"a", true}, {"z", true}, {"A", true}, {"Z", true}, {"0", true}, {"9", true},
        {" ", false}, {"-", false}, {"_", false}, {".", false}, {"@", false}, {"中", false}, {"\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        CPassWordEdit edit;
        Type(&edit, QString::fromUtf8(c.character));
        // Both checks hold for each case: an accepted character is the whole text, a refused one
        // leaves it empty.
        EXPECT_EQ(edit.text() == QString::fromUtf8(c.character), c.accepted) << "'" << c.character << "'";
        EXPECT_EQ(edit.text().isEmpty(), !c.accepted) << "'" << c.character << "'";
    }

    CPassWordEdit edit;
    for (const char* c : {"a", "1", "B"})
        Type(&edit, QString::fromLatin1(c));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("a1"));
    // Ctrl+H is the backspace character; the other control characters are not taken.
    QTest::keyClick(&edit, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
}

TEST(PassWordEditTest, PastedTextFollowsTheSameRule)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    CPassWordEdit edit;
    // One hyphen refuses the whole paste; nothing is filtered in.
    clipboard->setText(QStringLiteral("ab-c"));
    edit.paste();
    EXPECT_TRUE(edit.text().isEmpty());
    clipboard->setText(QStringLiteral("abc123"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("abc123"));
}

TEST(PassWordEditTest, TextIsNeverShownCopiedOrExposed)
{
    const QString secret = QStringLiteral("Secret42");
    QWidget window;
    auto* edit = new CPassWordEdit(&window);
    window.show();
    edit->setFocus();
    edit->setText(secret);

    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(edit->displayText().contains(QStringLiteral("Secret")));
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);

    QClipboard* clipboard = QGuiApplication::clipboard();
    // A marker on the clipboard: a copy by shortcut, by copy() or by cut() would replace it.
    clipboard->setText(QStringLiteral("untouched"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    edit->copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("untouched"));
    edit->cut();
    EXPECT_EQ(clipboard->text(), QStringLiteral("untouched"));
    // Set again since cut() may have removed the selected text; the checks below need the full
    // secret present.
    edit->setText(secret);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Value).contains(QStringLiteral("Secret")));
    EXPECT_FALSE(accessible->text(QAccessible::Name).contains(QStringLiteral("Secret")));
    if (QAccessibleTextInterface* text = accessible->textInterface()) {
        EXPECT_FALSE(text->text(0, secret.size()).contains(QStringLiteral("Secret")));
    }

    // The text an input method can ask for around the cursor or in the selection.
    for (Qt::InputMethodQuery query : {Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImTextBeforeCursor,
                                       Qt::ImTextAfterCursor})
        EXPECT_FALSE(edit->inputMethodQuery(query).toString().contains(QStringLiteral("Secret"))) << query;
}

// ---- CColorMenu

class ColorMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two owner-drawn items with ids 101 and 102 and one plain text item; the menu is popped
        // up and waited on until exposed, so geometry and grabs show it laid out.
        first = menu.AppendOwnerDrawItem(101);
        second = menu.AppendOwnerDrawItem(102);
        text = menu.addAction(QStringLiteral("Joint debug"));
        menu.popup(QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }

    QImage Picture() { return menu.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CColorMenu menu;
    QAction* first = nullptr;
    QAction* second = nullptr;
    QAction* text = nullptr;
};

TEST_F(ColorMenuTest, OwnerDrawnItemsHaveTheFixedSize)
{
    // Owner-drawn items take 150 by 20 and keep their id as the action's data.
    EXPECT_EQ(menu.actionGeometry(first).size(), QSize(150, 20));
    EXPECT_EQ(menu.actionGeometry(second).size(), QSize(150, 20));
    EXPECT_EQ(first->data().toInt(), 101);
    EXPECT_FALSE(CColorMenu::IsOwnerDrawn(text));
}

TEST_F(ColorMenuTest, SelectedItemIsFilledAndFramedOthersTakeTheMenuColour)
{
    menu.setActiveAction(second);
    const QImage image = Picture();
    const QRect selected = menu.actionGeometry(second);
    // The selected item is filled with one colour inside and framed with another, seen at its
    // centre and at both corners.
    EXPECT_EQ(image.pixelColor(selected.center()), QColor(182, 189, 210));
    EXPECT_EQ(image.pixelColor(selected.topLeft()), QColor(10, 36, 106));
    EXPECT_EQ(image.pixelColor(selected.bottomRight()), QColor(10, 36, 106));

    // The other owner-drawn item is the menu colour throughout: no text, no mark.
    const QRect other = menu.actionGeometry(first);
    const QColor menuColour = menu.palette().color(QPalette::Window);
    // Every pixel of the unselected owner-drawn item is exactly the menu's Window colour, so the
    // count equals its area.
    EXPECT_EQ(CountNearColour(image.copy(other), menuColour, 0), other.width() * other.height());

    // An ordinary item keeps its text.
    const QRect plain = menu.actionGeometry(text);
    // A plain action has at least one pixel off the menu colour, where its text is drawn.
    EXPECT_LT(CountNearColour(image.copy(plain), menuColour, 0), plain.width() * plain.height());
}

TEST_F(ColorMenuTest, HoverSelectsAnItem)
{
    // A move onto the item makes it active and gives it the selected fill.
    SendMove(&menu, menu.actionGeometry(first).center());
    EXPECT_EQ(menu.activeAction(), first);
    EXPECT_EQ(Picture().pixelColor(menu.actionGeometry(first).center()), QColor(182, 189, 210));
}

// ---- CFileDialogST

// Answers in place of a person and keeps what the dialog was set up with.
class AnsweredFileDialog : public CFileDialogST {
public:
    using CFileDialogST::CFileDialogST;

    // Left empty, RunDialog returns no answer, which DoModal and BrowseForFolder report as
    // IDCANCEL.
    std::optional<QStringList> answer;
    QFileDialog::AcceptMode acceptMode{};
    QFileDialog::FileMode fileMode{};
    QFileDialog::Options options{};
    QStringList nameFilters;
    QString defaultSuffix;
    QString directory;
    QStringList selectedAtStart;
    QString title;
    int runs = 0;

protected:
    // Records the set-up of the dialog it is handed and returns the preset answer instead of
    // showing it; runs counts the calls.
    std::optional<QStringList> RunDialog(QFileDialog& dialog) override
    {
        ++runs;
        acceptMode = dialog.acceptMode();
        fileMode = dialog.fileMode();
        options = dialog.options();
        nameFilters = dialog.nameFilters();
        defaultSuffix = dialog.defaultSuffix();
        directory = dialog.directory().absolutePath();
        selectedAtStart = dialog.selectedFiles();
        title = dialog.windowTitle();
        return answer;
    }
};

// Description and pattern each end in a NUL and a second NUL ends the list; the explicit length 14
// keeps the NULs, which would otherwise end the string at the first one. The dialog turns it into
// the one name filter .qvas (*.qvas).
const QString kPresetFilter = QString::fromLatin1(".qvas\0*.qvas\0\0", 14);

std::vector<QString> Walk(const CFileDialogST& dialog)
{
    std::vector<QString> paths;
    CFileDialogST::POSITION pos = dialog.GetStartPosition();
    // Follows the position until GetNextPathName clears it; capped at ten so a walk that never
    // ends fails the comparison rather than looping.
    while (pos && paths.size() < 10)
        paths.push_back(dialog.GetNextPathName(pos));
    return paths;
}

TEST(FileDialogSTTest, MultipleSelectionWalksTheFolderJoinedToEachName)
{
    struct Case {
        QStringList chosen;
        std::vector<QString> walked;
    };
    // The chosen files share one folder, which the walk joins back to each name; at the root the
    // join must not give a double slash.
    const Case cases[] = {
        {{"/tmp/presets/a.qvas", "/tmp/presets/b.qvas"}, {"/tmp/presets/a.qvas", "/tmp/presets/b.qvas"}},
        {{"/a.qvas", "/b.qvas", "/c.qvas"}, {"/a.qvas", "/b.qvas", "/c.qvas"}},   // no doubled separator at the root
        {{"/tmp/presets/only.qvas"}, {"/tmp/presets/only.qvas"}},
    };
    for (const Case& c : cases) {
        AnsweredFileDialog dialog(true, QString(), QString(), CFileDialogST::OFN_ALLOWMULTISELECT, kPresetFilter);
        dialog.answer = c.chosen;
        ASSERT_EQ(dialog.DoModal(), CFileDialogST::IDOK);
        EXPECT_EQ(dialog.fileMode, QFileDialog::ExistingFiles);
        EXPECT_EQ(Walk(dialog), c.walked) << c.chosen.join(',').toStdString();
    }
}

TEST(FileDialogSTTest, SingleChoiceGivesThePathAndItsParts)
{
    AnsweredFileDialog dialog(true, QStringLiteral("qvas"), QString(), 0x1806, kPresetFilter);
    dialog.answer = QStringList{QStringLiteral("/home/user/presets/club.night.qvas")};
    ASSERT_EQ(dialog.DoModal(), CFileDialogST::IDOK);

    EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters, QStringList{QStringLiteral(".qvas (*.qvas)")});
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("qvas"));
    EXPECT_TRUE(dialog.Flags() & CFileDialogST::OFN_EXPLORER);

    // Worked on club.night.qvas: the extension starts at the last dot, so the title keeps the
    // inner dot; the directory keeps its trailing slash, and a path with no drive gives an empty
    // drive.
    EXPECT_EQ(dialog.GetPathName(), QStringLiteral("/home/user/presets/club.night.qvas"));
    EXPECT_EQ(dialog.GetFileName(), QStringLiteral("club.night.qvas"));
    EXPECT_EQ(dialog.GetFileTitle(), QStringLiteral("club.night"));
    EXPECT_EQ(dialog.GetFileExt(), QStringLiteral(".qvas"));
    EXPECT_EQ(dialog.GetFileDir(), QStringLiteral("/home/user/presets/"));
    EXPECT_EQ(dialog.GetFileDrive(), QString());
    EXPECT_EQ(Walk(dialog), std::vector<QString>{dialog.GetPathName()});
}

TEST(FileDialogSTTest, SaveDialogAsksBeforeOverwritingOnlyWhenTold)
{
    // The two flag values differ only in bit 0x2, which decides whether the overwrite question
    // stays on.
    for (unsigned flags : {0x1802u, 0x1800u}) {
        AnsweredFileDialog dialog(false, QStringLiteral("kwvc"), QStringLiteral("map.kwvc"), flags, QString());
        dialog.answer = QStringList{QStringLiteral("/tmp/map.kwvc")};
        EXPECT_EQ(dialog.DoModal(), CFileDialogST::IDOK);
        EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.fileMode, QFileDialog::AnyFile);
        EXPECT_EQ(dialog.options.testFlag(QFileDialog::DontConfirmOverwrite), !(flags & 0x2)) << flags;
        ASSERT_FALSE(dialog.selectedAtStart.isEmpty());
        // The initial file name is preselected when the dialog opens.
        EXPECT_TRUE(dialog.selectedAtStart.front().endsWith(QStringLiteral("map.kwvc")));
    }
}

TEST(FileDialogSTTest, CancelReturnsTwoAndKeepsTheBuffer)
{
    AnsweredFileDialog dialog(true, QString(), QStringLiteral("start.qvas"), 0, kPresetFilter);
    // No answer set, so the run cancels; the path still reads the initial file name.
    EXPECT_EQ(dialog.DoModal(), CFileDialogST::IDCANCEL);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.GetPathName(), QStringLiteral("start.qvas"));

    AnsweredFileDialog plain;
    EXPECT_EQ(plain.Flags(), 0u);
    EXPECT_EQ(plain.DoModal(), CFileDialogST::IDCANCEL);
    EXPECT_EQ(plain.acceptMode, QFileDialog::AcceptOpen);
}

TEST(FileDialogSTTest, FolderBrowserOpensOnTheInitialFolderAndReportsTheChoice)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString initial = root.path() + QStringLiteral("/exports");
    // QTemporaryDir removes the tree at the end; the subfolder is created so the initial folder
    // exists.
    ASSERT_TRUE(QDir().mkpath(initial));

    AnsweredFileDialog browser;
    // Without an answer: cancelled, opened in Directory mode with the title and the initial folder
    // preselected, and no folder reported.
    EXPECT_EQ(browser.BrowseForFolder(QStringLiteral("Folder"), initial), CFileDialogST::IDCANCEL);
    EXPECT_EQ(browser.fileMode, QFileDialog::Directory);
    EXPECT_EQ(browser.title, QStringLiteral("Folder"));
    EXPECT_EQ(browser.selectedAtStart, QStringList{initial});
    EXPECT_TRUE(browser.GetSelectedFolder().isEmpty());

    browser.answer = QStringList{initial};
    EXPECT_EQ(browser.BrowseForFolder(QStringLiteral("Folder"), initial), CFileDialogST::IDOK);
    EXPECT_EQ(browser.GetSelectedFolder(), initial);
}

}
