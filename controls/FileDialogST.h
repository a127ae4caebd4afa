// A file open or save dialog with path accessors, a walk over a multiple
// selection, and a folder browser that opens on a given folder. The dialogs
// are the platform layer's common file dialogs; RunDialog is the one place
// that shows them modally.
#pragma once

#include "FileDialogs.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class CFileDialogST {
public:
    // Flags of the open and save dialogs.
    static constexpr unsigned OFN_OVERWRITEPROMPT = ::OFN_OVERWRITEPROMPT;
    static constexpr unsigned OFN_HIDEREADONLY = ::OFN_HIDEREADONLY;
    static constexpr unsigned OFN_ALLOWMULTISELECT = ::OFN_ALLOWMULTISELECT;
    static constexpr unsigned OFN_PATHMUSTEXIST = ::OFN_PATHMUSTEXIST;
    static constexpr unsigned OFN_FILEMUSTEXIST = ::OFN_FILEMUSTEXIST;
    static constexpr unsigned OFN_EXPLORER = ::OFN_EXPLORER;

    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    // An index into the file buffer; none past the last name.
    using POSITION = std::optional<qsizetype>;

    // filter: pairs of description and pattern, each ended by a zero
    // character, the list ended by an empty one ("Text\0*.txt\0\0");
    // patterns are separated by ';'. The explorer flag is always added.
    CFileDialogST(bool open, const QString& defaultExt, const QString& fileName, unsigned flags,
                  const QString& filter, QWidget* parent = nullptr);
    // An open dialog without flags, filter or parent.
    CFileDialogST();
    virtual ~CFileDialogST();

    // IDOK when a file was chosen, IDCANCEL otherwise.
    virtual int DoModal();

    QString GetPathName() const;
    QString GetFileName() const { return m_fileTitle; }
    QString GetFileTitle() const;
    QString GetFileExt() const;
    QString GetFileDir() const;
    // Empty: the file system has no drives.
    QString GetFileDrive() const;

    POSITION GetStartPosition() const { return 0; }
    // The next chosen path, joining the folder and each name of a multiple
    // selection; pos becomes none after the last.
    QString GetNextPathName(POSITION& pos) const;

    // IDOK with the chosen folder in GetSelectedFolder, IDCANCEL otherwise.
    int BrowseForFolder(const QString& title, const QString& initialFolder = QString(), unsigned flags = 0,
                        QWidget* parent = nullptr);
    QString GetSelectedFolder() const { return m_folder; }

    unsigned Flags() const { return m_flags; }

protected:
    // Shows the prepared dialog modally; the chosen paths, or nothing when
    // cancelled. Tests replace it so that nothing waits for a person.
    virtual std::optional<QStringList> RunDialog(QFileDialog& dialog);

private:
    QChar Separator() const;
    // The element of the file buffer that starts at from, up to the next separator.
    QString ElementAt(qsizetype from) const;
    void StoreChoice(const QStringList& paths);

    bool m_bOpen = true;
    unsigned m_flags = 0;
    QString m_defaultExt;
    QString m_filter;
    QPointer<QWidget> m_parent;
    QString m_file;   // the chosen path, or the folder and names of a multiple selection
    QString m_fileTitle;
    QString m_folder;
};
