// The framework's common file dialogs (open, save, and the shell's folder
// browser), built here for every file dialog of the program, on Qt's own
// file dialog. What the framework's dialog does, it does the same way:
// - A name typed without an extension gets the default extension before
//   the dialog checks it and closes, so every check below sees the name
//   that will be used. A caller that adds its extension by a rule of its
//   own (to a name typed with another one, too) tells the dialog the rule.
// - OFN_OVERWRITEPROMPT (save): when the file that will be written exists,
//   the dialog asks, naming that file, before it closes; No leaves the
//   dialog open and the file as it was.
// - Without a title of the caller's, the dialog keeps Qt's own ("Save As",
//   "Open"), and so do the boxes it shows.
// - OFN_PATHMUSTEXIST: a name whose folder does not exist is refused with a
//   message and the dialog stays open, so the caller never gets such a path.
// - OFN_FILEMUSTEXIST (open): a name that is no existing file is refused the
//   same way. OFN_HIDEREADONLY: Qt's dialog has no read-only box to hide.
// - OFN_ALLOWMULTISELECT (open): several files may be chosen.
// - The file-type box shows each filter entry's description as the caller
//   gives it (".qvas"); the entry's patterns choose the files listed.
// - A folder is listed by its entries' names, sizes, dates and kinds told
//   by name, never by what a file holds: no file is opened, so a file whose
//   reading would wait (a system file) never holds up the window.
// - Every name is listed, those that begin with a dot too.
// - A start folder that does not exist opens the home folder.
//
// Window thread only.
#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The flags of the open and save dialogs, as the framework numbers them.
constexpr unsigned OFN_OVERWRITEPROMPT = 0x0002;
constexpr unsigned OFN_HIDEREADONLY = 0x0004;
constexpr unsigned OFN_ALLOWMULTISELECT = 0x0200;
constexpr unsigned OFN_PATHMUSTEXIST = 0x0800;
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
constexpr unsigned OFN_EXPLORER = 0x80000;

// One entry of the file-type box.
struct FileDialogFilter {
    QString description;
    QString patterns;   // separated by ';'
};

// A filter as the framework writes it: description, patterns, description,
// patterns ..., each ended by separator, the list by an empty description
// (".qvas|*.qvas||" with '|', or the same with zero characters).
QList<FileDialogFilter> FileDialogFilters(const QString& filter, QChar separator);

struct FileDialogRequest {
    bool open = true;
    unsigned flags = 0;
    QString defaultExt;   // without the dot; empty: none
    QList<FileDialogFilter> filters;
    QString folder;       // where it opens; empty: Qt's choice
    QString fileName;     // proposed in the file-name box
    QString title;        // empty: Qt's own
    // The file a save writes, made from the name the dialog takes (the
    // default extension already added to a name without one); empty: that
    // name. The overwrite question asks about what this gives.
    std::function<QString(const QString& name)> finalName;
};

class CommonFileDialog : public QFileDialog {
    Q_OBJECT
public:
    CommonFileDialog(QWidget* parent, const FileDialogRequest& request);
    // The folder browser: it opens on initialFolder, selected.
    static std::unique_ptr<CommonFileDialog> FolderBrowser(QWidget* parent, const QString& title,
                                                           const QString& initialFolder);
    ~CommonFileDialog() override;

    // Shows the dialog modally: the chosen paths, or nothing when cancelled.
    static std::optional<QStringList> Run(QFileDialog& dialog);

protected:
    void accept() override;

private:
    CommonFileDialog(QWidget* parent, unsigned flags);

    // OFN_PATHMUSTEXIST: false, after its message, when a name's folder is missing.
    bool FoldersExist(const QStringList& names);
    // OFN_OVERWRITEPROMPT (Qt's option not to confirm is off): false when the
    // file a save would write exists and the user keeps it.
    bool MayWrite(const QStringList& names);

    unsigned m_flags;
    std::function<QString(const QString&)> m_finalName;
};
