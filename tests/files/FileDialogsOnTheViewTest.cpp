// The file commands' dialogs on the main view, as a person meets them: the
// dialog is Qt's own, driven with keys. A typed name over an existing file,
// the extension added or not, asks about the file the save writes before it
// is replaced, and No keeps the file as it was; a name in a folder that is
// no folder is refused by the dialog, so that folder is never remembered; a
// remembered folder is listed without opening any of its files, and with
// the names that begin with a dot; a dialog keeps Qt's title; a pipe chosen
// to load is refused without being opened.
#include "ViewFixture.h"

#include "BitButton.h"
#include "FifoPeer.h"
#include "FileBytes.h"
#include "FileDialogDriver.h"
#include "OpenWatch.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using filedialogtest::EnterName;
using filedialogtest::ListedNames;
using filedialogtest::WriteFile;
using filestest::ViewOnDocument;

class FileDialogsOnTheView : public ViewOnDocument {
protected:
    // The save commands, each with where it remembers its folder, its
    // extension and whether it took a file: wrote it, or kept it for the
    // bulk read.
    struct SaveCommand {
        const char* name;
        const char* folderSetting;
        const char* extension;
        std::function<int()> run;
        std::function<bool(const std::string& path)> took;
    };
    std::vector<SaveCommand> SaveCommands()
    {
        const auto written = [](const std::string& path) { return ReadFileBytes(path, 1 << 16)->size() > 3; };
        return {
            {"preset file", "PC_File/File_Path", "qvas", [this] { return view->SavePresetFile(); }, written},
            {"output map", "PC_File/Map_Path", "kwvc", [this] { return view->SaveOutputMapFile(); }, written},
            {"all presets", "PC_File/AllFile_Path", "qvaa", [this] { return view->ChooseAllPresetsFile(); },
             [](const std::string& path) { return g_strAllPresetsFilePath == path; }},
        };
    }
};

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
    for (const SaveCommand& command : SaveCommands()) {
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

// The extension is added to a name typed with another one, or with this one
// in capitals, too: the question names that file, the one the save writes.
TEST_F(FileDialogsOnTheView, ANameWithAnotherExtensionAsksAboutTheFileTheSaveWritesAndNoKeepsIt)
{
    StartUp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const SaveCommand& command : SaveCommands()) {
        const QString ext = QString::fromLatin1(command.extension);
        struct Typed {
            QString typed;
            QString title;
        };
        const Typed names[] = {{QStringLiteral("p4.txt"), QStringLiteral("p4")},
                               {QStringLiteral("P3.") + ext.toUpper(), QStringLiteral("P3")}};
        for (const Typed& name : names) {
            for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
                SCOPED_TRACE(testing::Message() << command.name << " " << name.typed.toStdString()
                                                << (answer == QMessageBox::Yes ? " Yes" : " No"));
                g_strAllPresetsFilePath.clear();
                const QString target = dir.filePath(name.typed + QLatin1Char('.') + ext);
                ASSERT_NO_FATAL_FAILURE(WriteFile(target, "old"));
                OpenSettings()->setValue(QString::fromLatin1(command.folderSetting), dir.path());

                Answered seen;
                AnswerTheDialog(seen, name.typed, answer);
                const int done = command.run();

                EXPECT_TRUE(seen.question.startsWith(QFileInfo(target).fileName() + QStringLiteral(" already exists")))
                    << seen.question.toStdString();
                EXPECT_EQ(seen.openAfterTheQuestion, answer == QMessageBox::No);
                EXPECT_EQ(done, answer == QMessageBox::Yes ? 1 : 0);
                EXPECT_EQ(command.took(target.toStdString()), answer == QMessageBox::Yes);
                if (answer == QMessageBox::No) {
                    EXPECT_EQ(*ReadFileBytes(target.toStdString(), 16), (std::vector<uint8_t>{'o', 'l', 'd'}));
                } else if (command.extension == std::string("qvas")) {
                    EXPECT_EQ(view->PresetNameButton()->text(), name.title);
                }
                EXPECT_FALSE(QFileInfo::exists(dir.filePath(name.typed)));
            }
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Given no title, a dialog keeps Qt's own, and the boxes it shows carry it.
TEST_F(FileDialogsOnTheView, WithoutATitleOfTheirOwnTheDialogsAndTheirBoxesKeepQtsTitle)
{
    StartUp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(WriteFile(dir.filePath(QStringLiteral("keep.qvas")), "old"));
    for (const char* key : {"PC_File/File_Path", "PC_File/AllFile_Path", "DspMcu/Path"})
        OpenSettings()->setValue(QString::fromLatin1(key), dir.path());
    view->LoadDspMcuSettings();
    // A load asks for its file only while a device listens.
    viewtest::PretendConnected(*view);
    const QString saveAs = QFileDialog::tr("Save As");
    const QString open = QFileDialog::tr("Open");
    struct Command {
        const char* name;
        std::function<void()> run;
        QString title;
        QStringList typed;   // each answered No or closed; the dialog then cancelled
    };
    const Command commands[] = {
        {"save preset file", [this] { view->SavePresetFile(); }, saveAs, {"missing/x", "keep"}},
        {"save all presets", [this] { view->ChooseAllPresetsFile(); }, saveAs, {"missing/x"}},
        {"load preset file", [this] { view->LoadPresetFile(); }, open, {}},
        {"firmware file", [this] { view->ChooseFirmwareFile(); }, open, {}},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        QString dialogTitle;
        QStringList boxTitles;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialogTitle = dialog->windowTitle();
            for (const QString& typed : command.typed)
                EnterName(*dialog, typed, [&](QMessageBox& box) {
                    boxTitles << box.windowTitle();
                    if (QAbstractButton* no = box.button(QMessageBox::No))
                        QTest::mouseClick(no, Qt::LeftButton);
                    else
                        box.close();
                });
            dialog->reject();
        });
        command.run();
        EXPECT_EQ(dialogTitle, command.title);
        EXPECT_EQ(boxTitles, QStringList(command.typed.size(), command.title));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A pipe named as a preset file is never opened: it would hold the window
// until something wrote into it. Nor is a name that stands for a device.
TEST_F(FileDialogsOnTheView, APipeNamedAsAPresetFileIsRefusedAtOnceAndNothingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    g_bChinese = 0;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FifoPeer pipe(dir.filePath(QStringLiteral("pipe.qvas")).toStdString());
    ASSERT_TRUE(pipe.IsMade());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.qvas"))));
    OpenSettings()->setValue(QStringLiteral("PC_File/File_Path"), dir.path());
    sim.ClearReceived();
    for (const char* name : {"pipe.qvas", "zero.qvas"}) {
        SCOPED_TRACE(name);
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EnterName(*dialog, QString::fromLatin1(name));
            chosen = !dialog->isVisible();
            if (!chosen)
                dialog->reject();
        });
        EXPECT_EQ(view->LoadPresetFile(), 0);
        EXPECT_TRUE(chosen);
    }
    EXPECT_FALSE(pipe.ReaderCame());
    EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("Read presets file  error!")));
    Deliver();
    ASSERT_TRUE(WaitForQuiet());
    for (const devsim::Frame& frame : sim.ReceivedFrames())
        EXPECT_NE(frame.command, devsim::kWrite) << "block " << int(frame.block) << " item " << int(frame.item);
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

// A name that begins with a dot is listed, as the framework's dialogs list
// it: a preset saved under the extension alone is found again.
TEST_F(FileDialogsOnTheView, APresetSavedUnderTheExtensionAloneIsListedByTheOpenDialog)
{
    StartUp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(WriteFile(dir.filePath(QStringLiteral("bare.qvas")), "x"));
    OpenSettings()->setValue(QStringLiteral("PC_File/File_Path"), dir.path());
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Typed with the focus in the name box, as a person types it.
        QApplication::setActiveWindow(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setFocus();
        EnterName(*dialog, QStringLiteral(".qvas"));
    });
    ASSERT_EQ(view->SavePresetFile(), 1);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".qvas"))));

    viewtest::PretendConnected(*view);
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        listed = ListedNames(*dialog);
        dialog->reject();
    });
    EXPECT_EQ(view->LoadPresetFile(), 0);
    listed.sort();
    EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), ".qvas bare.qvas");
    EXPECT_TRUE(boxes.Texts().isEmpty());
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
    viewtest::PretendConnected(*view);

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
            listed = static_cast<int>(ListedNames(*dialog).size());
            dialog->reject();
        });
        run();
        EXPECT_GT(listed, 0);
    }
    EXPECT_EQ(watch.OpenedFiles(), std::vector<std::string>{});
}

}
