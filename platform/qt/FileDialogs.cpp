#include "FileDialogs.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>

namespace {

// Icons and kinds of the listed entries from their names alone. Qt's own
// provider tells a file's kind by reading its first bytes, on the window
// thread as the list fills.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Lives as long as the program: a closing dialog's list may still ask it.
QAbstractFileIconProvider* IconProvider()
{
    static auto* provider = new NameOnlyIconProvider;
    return provider;
}

// "description (patterns)": Qt shows the description alone once told to hide the details.
QStringList NameFilters(const QList<FileDialogFilter>& filters)
{
    QStringList names;
    for (const FileDialogFilter& f : filters) {
        QString patterns = f.patterns;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        names.append(f.description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return names;
}

// The folder a dialog opens in: the given one, or the home folder when it
// does not exist (Qt would put the missing folder's name into the file-name
// box).
QString OpeningFolder(const QString& folder)
{
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

QList<FileDialogFilter> FileDialogFilters(const QString& filter, QChar separator)
{
    const QStringList parts = filter.split(separator);
    QList<FileDialogFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2)
        filters.append({parts[i], parts[i + 1]});
    return filters;
}

CommonFileDialog::CommonFileDialog(QWidget* parent, unsigned flags) : QFileDialog(parent), m_flags(flags)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(IconProvider());
    // Qt leaves out names that begin with a dot; a file saved as the
    // extension alone must be found again.
    setFilter(filter() | QDir::Hidden);
}

CommonFileDialog::CommonFileDialog(QWidget* parent, const FileDialogRequest& request)
    : CommonFileDialog(parent, request.flags | (request.flags & OFN_FILEMUSTEXIST ? OFN_PATHMUSTEXIST : 0))
{
    m_finalName = request.finalName;
    if (!request.title.isEmpty())
        setWindowTitle(request.title);
    setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (request.open && (request.flags & OFN_ALLOWMULTISELECT))
        setFileMode(QFileDialog::ExistingFiles);
    else if (request.open && (request.flags & OFN_FILEMUSTEXIST))
        setFileMode(QFileDialog::ExistingFile);
    else
        setFileMode(QFileDialog::AnyFile);
    if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT))
        setOption(QFileDialog::DontConfirmOverwrite);
    setDefaultSuffix(request.defaultExt);
    if (!request.filters.isEmpty()) {
        setOption(QFileDialog::HideNameFilterDetails);
        setNameFilters(NameFilters(request.filters));
    }
    if (!request.folder.isEmpty())
        setDirectory(OpeningFolder(request.folder));
    if (!request.fileName.isEmpty())
        selectFile(request.fileName);
}

std::unique_ptr<CommonFileDialog> CommonFileDialog::FolderBrowser(QWidget* parent, const QString& title,
                                                                  const QString& initialFolder)
{
    std::unique_ptr<CommonFileDialog> dialog(new CommonFileDialog(parent, 0));
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!initialFolder.isEmpty()) {
        const QFileInfo folder(QDir::cleanPath(initialFolder));
        dialog->setDirectory(folder.absolutePath());
        dialog->selectFile(folder.absoluteFilePath());
    }
    return dialog;
}

CommonFileDialog::~CommonFileDialog() = default;

std::optional<QStringList> CommonFileDialog::Run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

// The names as they will be used (the default extension already added):
// one whose folder is missing is refused, and an existing file asks, before
// Qt's own checks.
void CommonFileDialog::accept()
{
    const QStringList names = selectedFiles();
    if ((m_flags & OFN_PATHMUSTEXIST) && !FoldersExist(names))
        return;
    if (!MayWrite(names))
        return;
    // Qt would ask again, about the name as typed.
    const bool ask = !testOption(QFileDialog::DontConfirmOverwrite);
    setOption(QFileDialog::DontConfirmOverwrite);
    QFileDialog::accept();
    setOption(QFileDialog::DontConfirmOverwrite, !ask);
}

bool CommonFileDialog::FoldersExist(const QStringList& names)
{
    for (const QString& path : names) {
        const QFileInfo file(path);
        if (file.isDir() || QFileInfo(file.absolutePath()).isDir())
            continue;
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                             "correct directory name was given.")
                                 .arg(QDir::toNativeSeparators(file.absolutePath())));
        return false;
    }
    return true;
}

bool CommonFileDialog::MayWrite(const QStringList& names)
{
    if (acceptMode() != QFileDialog::AcceptSave || testOption(QFileDialog::DontConfirmOverwrite) ||
        names.size() != 1)
        return true;
    // A folder's name opens the folder.
    if (QFileInfo(names.front()).isDir())
        return true;
    const QFileInfo written(m_finalName ? m_finalName(names.front()) : names.front());
    if (!written.exists() || written.isDir())
        return true;
    return QMessageBox::warning(this, windowTitle(),
                                QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                    .arg(written.fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
