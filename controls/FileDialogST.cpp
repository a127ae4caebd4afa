/*
 * Wraps the platform layer's common file dialogs so that a choice leaves either a single path or a
 * folder followed by file names in one buffer, which the path accessors read. DoModal and
 * BrowseForFolder build a dialog and show it through RunDialog. DoModal stores the paths through
 * StoreChoice, and GetStartPosition followed by repeated GetNextPathName then walks that buffer.
 * Elements are split by a zero character when OFN_EXPLORER is set, as the full constructor always
 * does, and by a space otherwise.
 */
#include "FileDialogST.h"

#include <QFileInfo>

CFileDialogST::CFileDialogST(bool open, const QString& defaultExt, const QString& fileName, unsigned flags,
                             const QString& filter, QWidget* parent)
    : m_bOpen(open), m_flags(flags | OFN_EXPLORER), m_defaultExt(defaultExt), m_filter(filter), m_parent(parent),
      m_file(fileName)
{
}

CFileDialogST::CFileDialogST() = default;

CFileDialogST::~CFileDialogST() = default;

int CFileDialogST::DoModal()
{
    FileDialogRequest request;
    request.open = m_bOpen;
    request.flags = m_flags;
    request.defaultExt = m_defaultExt;
    // The filter string is split at zero characters into description and pattern pairs.
    request.filters = FileDialogFilters(m_filter, QChar(0));
    request.fileName = m_file;
    CommonFileDialog dialog(m_parent, request);
    const std::optional<QStringList> chosen = RunDialog(dialog);
    if (!chosen || chosen->isEmpty())
        return IDCANCEL;
    StoreChoice(*chosen);
    return IDOK;
}

std::optional<QStringList> CFileDialogST::RunDialog(QFileDialog& dialog)
{
    return CommonFileDialog::Run(dialog);
}

QChar CFileDialogST::Separator() const
{
    // Only the default constructor leaves OFN_EXPLORER unset, so only it splits on a space.
    return (m_flags & OFN_EXPLORER) ? QChar(0) : QLatin1Char(' ');
}

// One path as it is; several as the folder followed by each name, each
// element ended by the separator.
void CFileDialogST::StoreChoice(const QStringList& paths)
{
    // The title is the first path's file name, whether one path or several came back.
    m_fileTitle = QFileInfo(paths.front()).fileName();
    if (paths.size() == 1) {
        m_file = paths.front();
        return;
    }
    // Example: /a/x.txt and /a/y.txt give "/a", zero, "x.txt", zero, "y.txt", zero, which is 15
    // characters, and GetPathName then returns /a.
    m_file = QFileInfo(paths.front()).absolutePath();
    for (const QString& path : paths)
        m_file += Separator() + QFileInfo(path).fileName();
    if (Separator() == QChar(0))
        m_file += QChar(0);
}

QString CFileDialogST::GetPathName() const
{
    const qsizetype end = m_file.indexOf(QChar(0));
    return end < 0 ? m_file : m_file.left(end);
}

QString CFileDialogST::GetFileTitle() const
{
    return QFileInfo(GetPathName()).completeBaseName();
}

QString CFileDialogST::GetFileExt() const
{
    const QString suffix = QFileInfo(GetPathName()).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

QString CFileDialogST::GetFileDir() const
{
    const QString path = GetPathName();
    // The result keeps the trailing slash; a path with no slash gives an empty string.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CFileDialogST::GetFileDrive() const
{
    return QString();
}

QString CFileDialogST::ElementAt(qsizetype from) const
{
    if (from >= m_file.size())
        return QString();
    const qsizetype end = m_file.indexOf(Separator(), from);
    return m_file.mid(from, end < 0 ? -1 : end - from);
}

QString CFileDialogST::GetNextPathName(POSITION& pos) const
{
    if (!pos)
        return QString();
    qsizetype at = *pos;
    if (at == 0) {
        // A single path: the buffer is the whole answer.
        if (!(m_flags & OFN_ALLOWMULTISELECT)) {
            pos.reset();
            return GetPathName();
        }
        const qsizetype separator = m_file.indexOf(Separator());
        // The first name starts just past the folder's separator. A buffer with no separator holds
        // one path, so at reaches the end and that path is returned whole.
        at = separator < 0 ? m_file.size() : separator + 1;
        if (ElementAt(at).isEmpty()) {
            pos.reset();
            return GetPathName();
        }
    }
    const QString folder = ElementAt(0);
    const QString name = ElementAt(at);
    // Traced on the 15-character buffer above: at 3 reads x.txt and next is 9, which holds y.txt,
    // so pos becomes 9. From 9, next is 15, the buffer's end, so pos becomes none.
    const qsizetype next = at + name.size() + 1;
    pos = ElementAt(next).isEmpty() ? POSITION() : POSITION(next);
    // A folder that already ends in a slash or backslash is not given a second separator.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The browse flags of the original shell browser have no counterpart in the
// Qt folder dialog; the folder dialog always returns a file-system path.
int CFileDialogST::BrowseForFolder(const QString& title, const QString& initialFolder, unsigned, QWidget* parent)
{
    const std::unique_ptr<CommonFileDialog> dialog = CommonFileDialog::FolderBrowser(parent, title, initialFolder);
    const std::optional<QStringList> chosen = RunDialog(*dialog);
    if (!chosen || chosen->isEmpty())
        return IDCANCEL;
    // Only the first returned path is kept.
    m_folder = chosen->front();
    return IDOK;
}
