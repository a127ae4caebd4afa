// The common file dialogs as the framework's: a name whose folder does not
// exist is refused and the dialog stays open, an open dialog takes only an
// existing file, the file-type box shows the description given, and a
// folder is listed without opening any of its files.
#include "FileDialogs.h"
#include "FileDialogDriver.h"
#include "OpenWatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using filedialogtest::EnterName;
using filedialogtest::EveryKindListed;
using filedialogtest::WriteFile;

// This is a save dialog that requires the path to exist. "plain" is a file rather than a folder,
// so "plain/a.qvas" has no folder either.
TEST(FileDialogsTest, ANameWhoseFolderDoesNotExistIsRefusedAndTheDialogStaysOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    struct Case {
        const char* typed;
        bool taken;
    };
    const Case cases[] = {{"missing/a.qvas", false}, {"plain/a.qvas", false}, {"a.qvas", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialogRequest request;
        request.open = false;
        request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
        request.defaultExt = QStringLiteral("qvas");
        request.folder = dir.path();
        CommonFileDialog dialog(nullptr, request);
        QString message;
        bool openAfter = false;
        // A zero-delay timer runs once Run is inside the dialog's loop. If the name was refused
        // and the dialog stayed visible, it is rejected here so that Run returns.
        QTimer::singleShot(0, [&] {
            message = EnterName(dialog, QString::fromUtf8(c.typed));
            openAfter = dialog.isVisible();
            if (openAfter)
                dialog.reject();
        });
        // Run yields no value when the dialog is rejected, and the chosen paths when it is
        // accepted.
        const std::optional<QStringList> chosen = CommonFileDialog::Run(dialog);
        EXPECT_EQ(chosen.has_value(), c.taken);
        EXPECT_EQ(openAfter, !c.taken);
        EXPECT_EQ(message.contains(QStringLiteral("Directory not found")), !c.taken) << message.toStdString();
        if (chosen) {
            // The typed name already ends in the default extension, so the path taken is the typed
            // name under the folder.
            EXPECT_EQ(chosen->front(), dir.filePath(QString::fromUtf8(c.typed)));
        }
    }
}

TEST(FileDialogsTest, AnOpenDialogTakesOnlyAnExistingFileAndAddsTheDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath(QStringLiteral("fw.bin")), "WMCU");
    struct Case {
        const char* typed;
        const char* taken;   // nullptr: refused
    };
    // "fw" gains the default extension and matches the existing fw.bin. "other" does not exist and
    // is refused.
    const Case cases[] = {{"fw", "fw.bin"}, {"fw.bin", "fw.bin"}, {"other", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialogRequest request;
        request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        request.defaultExt = QStringLiteral("bin");
        // The filter string is split on '|'. Its description ".bin" is what the file-type box must
        // show.
        request.filters = FileDialogFilters(QStringLiteral(".bin|*.bin||"), QLatin1Char('|'));
        request.folder = dir.path();
        CommonFileDialog dialog(nullptr, request);
        QString shownType;
        QTimer::singleShot(0, [&] {
            // If the box is not found, shownType stays empty and the check after Run fails.
            if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                shownType = types->currentText();
            EnterName(dialog, QString::fromUtf8(c.typed));
            if (dialog.isVisible())
                dialog.reject();
        });
        const std::optional<QStringList> chosen = CommonFileDialog::Run(dialog);
        EXPECT_EQ(shownType, QStringLiteral(".bin"));
        // This is an ASSERT because the chosen path is dereferenced just below.
        ASSERT_EQ(chosen.has_value(), c.taken != nullptr);
        if (chosen) {
            EXPECT_EQ(chosen->front(), dir.filePath(QString::fromUtf8(c.taken)));
        }
    }
}

// A file's kind is told by its name alone: a file whose reading would wait
// (as some system files do) never holds up the window listing its folder.
TEST(FileDialogsTest, ListingAFolderOpensNoneOfItsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"kmsg", "notes", "club.qvas", "image.bin"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), QByteArray("\x7f" "ELF data of some kind", 22));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The watch covers both dialogs, and the final check needs it to have recorded no opened file.
    OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.IsWatching());

    const std::function<std::unique_ptr<QFileDialog>()> dialogs[] = {
        [&] {
            FileDialogRequest request;
            request.open = false;
            request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
            request.folder = dir.path();
            return std::make_unique<CommonFileDialog>(nullptr, request);
        },
        [&] { return CommonFileDialog::FolderBrowser(nullptr, QStringLiteral("Folder"), dir.filePath("sub")); },
    };
    for (const auto& make : dialogs) {
        std::unique_ptr<QFileDialog> dialog = make();
        dialog->show();
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        // A folder browser lists only the one subfolder. The save dialog lists the four files plus
        // "sub".
        const int entries = dialog->fileMode() == QFileDialog::Directory ? 1 : 5;
        // The model fills asynchronously, so the count is waited for rather than read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == entries; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return EveryKindListed(*list); }));
        // Each dialog is closed before the next one is made.
        dialog->reject();
    }
    EXPECT_EQ(watch.OpenedFiles(), std::vector<std::string>{});
}

}
