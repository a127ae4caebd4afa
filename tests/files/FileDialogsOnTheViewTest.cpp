// The file commands' dialogs on the main view, as a person meets them: the
// dialog is Qt's own, driven with keys. A name typed without its extension
// over an existing file asks before the file is replaced, and No keeps the
// file as it was; a name in a folder that is no folder is refused by the
// dialog, so that folder is never remembered; a remembered folder is listed
// without opening any of its files.
#include "ViewFixture.h"

#include "FileBytes.h"
#include "FileDialogDriver.h"
#include "OpenWatch.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using filedialogtest::EnterName;
using filedialogtest::EveryKindListed;
using filedialogtest::WriteFile;
using filestest::ViewOnDocument;

class FileDialogsOnTheView : public ViewOnDocument {};

// In the dialog that comes: the file-type box's text, then the name typed
// and Enter; the question that comes is answered; a dialog still open after
// that is cancelled with Escape.
struct Answered {
    QString shownType;
    QString question;
    bool openAfterTheQuestion = false;
};

void AnswerTheDialog(Answered& seen, const QString& typed, QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, [&seen, typed, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            seen.shownType = types->currentText();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        seen.question = EnterName(*dialog, typed, [answer](QMessageBox& box) {
            QTest::mouseClick(box.button(answer), Qt::LeftButton);
        });
        seen.openAfterTheQuestion = dialog->isVisible();
        if (dialog->isVisible())
            QTest::keyClick(name, Qt::Key_Escape);
    });
}

TEST_F(FileDialogsOnTheView, ABareNameOfAnExistingFileAsksAndNoKeepsTheFile)
{
    StartUp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Command {
        const char* name;
        const char* folderSetting;
        const char* extension;
        std::function<int()> run;
        // Whether the command took the file: written, or kept for the bulk read.
        std::function<bool(const std::string& path)> took;
    };
    const auto written = [](const std::string& path) { return ReadFileBytes(path, 1 << 16)->size() > 3; };
    const Command commands[] = {
        {"preset file", "PC_File/File_Path", "qvas", [this] { return view->SavePresetFile(); }, written},
        {"output map", "PC_File/Map_Path", "kwvc", [this] { return view->SaveOutputMapFile(); }, written},
        {"all presets", "PC_File/AllFile_Path", "qvaa", [this] { return view->ChooseAllPresetsFile(); },
         [](const std::string& path) { return g_strAllPresetsFilePath == path; }},
    };
    for (const Command& command : commands) {
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(testing::Message() << command.name << (answer == QMessageBox::Yes ? " Yes" : " No"));
            g_strAllPresetsFilePath.clear();
            const QString path = dir.filePath(QStringLiteral("keep.") + QString::fromLatin1(command.extension));
            ASSERT_NO_FATAL_FAILURE(WriteFile(path, "old"));
            OpenSettings()->setValue(QString::fromLatin1(command.folderSetting), dir.path());

            Answered seen;
            AnswerTheDialog(seen, QStringLiteral("keep"), answer);
            const int done = command.run();

            EXPECT_EQ(seen.shownType, QStringLiteral(".") + QString::fromLatin1(command.extension));
            EXPECT_TRUE(seen.question.contains(QStringLiteral("already exists"))) << seen.question.toStdString();
            EXPECT_EQ(seen.openAfterTheQuestion, answer == QMessageBox::No);
            EXPECT_EQ(done, answer == QMessageBox::Yes ? 1 : 0);
            EXPECT_EQ(command.took(path.toStdString()), answer == QMessageBox::Yes);
            if (answer == QMessageBox::No) {
                EXPECT_EQ(*ReadFileBytes(path.toStdString(), 16), (std::vector<uint8_t>{'o', 'l', 'd'}));
            }
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(FileDialogsOnTheView, ANameInAFolderThatIsAPlainFileIsRefusedAndItsFolderNotRemembered)
{
    StartUp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(WriteFile(dir.filePath(QStringLiteral("plainfile")), {}));
    OpenSettings()->setValue(QStringLiteral("PC_File/File_Path"), dir.path());
    QString message;
    bool openAfter = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The whole path at once, as pasted.
        message = EnterName(
            *dialog, dir.filePath(QStringLiteral("plainfile/x.qvas")),
            [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, filedialogtest::Entry::Pasted);
        openAfter = dialog->isVisible();
        if (openAfter)
            QTest::keyClick(name, Qt::Key_Escape);
    });
    EXPECT_EQ(view->SavePresetFile(), 0);
    EXPECT_TRUE(openAfter) << "the dialog refuses the name itself";
    EXPECT_TRUE(message.contains(QStringLiteral("Directory not found"))) << message.toStdString();
    EXPECT_EQ(OpenSettings()->value(QStringLiteral("PC_File/File_Path")).toString(), dir.path());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "no save was tried";
}

// A file's kind is told by its name: a remembered folder whose files could
// not be read without waiting (a system folder) never holds up the window.
TEST_F(FileDialogsOnTheView, TheDialogsListARememberedFolderWithoutOpeningItsFiles)
{
    StartUp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"kmsg", "notes", "club.qvas", "all.qvaa", "map.kwvc", "image.bin"}) {
        ASSERT_NO_FATAL_FAILURE(WriteFile(dir.filePath(QString::fromLatin1(name)), "\x7f" "ELF of some kind"));
    }
    for (const char* key : {"PC_File/File_Path", "PC_File/AllFile_Path", "PC_File/Map_Path", "DspMcu/Path"})
        OpenSettings()->setValue(QString::fromLatin1(key), dir.path());
    view->LoadDspMcuSettings();
    OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.IsWatching());

    const std::pair<const char*, std::function<void()>> commands[] = {
        {"load preset file", [this] { view->LoadPresetFile(); }},
        {"save preset file", [this] { view->SavePresetFile(); }},
        {"load all presets", [this] { view->LoadAllPresetsFile(); }},
        {"save output map", [this] { view->SaveOutputMapFile(); }},
        {"firmware file", [this] { view->ChooseFirmwareFile(); }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        int listed = -1;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return EveryKindListed(*list); }));
            listed = list->model()->rowCount(list->rootIndex());
            dialog->reject();
        });
        run();
        EXPECT_GT(listed, 0);
    }
    EXPECT_EQ(watch.OpenedFiles(), std::vector<std::string>{});
}

}
