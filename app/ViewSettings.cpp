/*
 * Keeps the last-used folders and the Line_Set value in the application's settings, opening a
 * fresh QSettings for each call. Folder slots are 0-based in memory and 1-based in the settings
 * keys under PC_File. A slot equal to kFirmwareText is the firmware folder string held by
 * reference from outside. Any folder missing from the settings, or not an existing directory, is
 * replaced by the user's Documents folder and written back.
 */
#include "ViewSettings.h"

#include "Settings.h"
#include "ShellGlobals.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {
// The PC_File values by folder index 1..4.
constexpr const char* kFolderValues[ViewSettings::kFolderCount] = {"File_Path", "AllFile_Path", "Map_Path", "Hex"};

QString FolderKey(int index)
{
    // Index 1 gives "PC_File/File_Path" and index 4 gives "PC_File/Hex".
    return QStringLiteral("PC_File/") + QString::fromUtf8(kFolderValues[index - 1]);
}
} // namespace

ViewSettings::ViewSettings(std::string& firmwareFolder) : m_firmwareFolder(firmwareFolder) {}

const std::string& ViewSettings::Folder(int text) const
{
    return text == kFirmwareText ? m_firmwareFolder : m_szLastFolder[text];
}

std::string& ViewSettings::Folder(int text)
{
    // Shares the const lookup and hands back the same string, writable.
    return const_cast<std::string&>(std::as_const(*this).Folder(text));
}

void ViewSettings::LoadLineSet()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    const QString group = QStringLiteral("Line_Set");
    // On first run the current g_bAuxDisplay is stored as the default and kept.
    if (!settings->childGroups().contains(group)) {
        settings->setValue(group + QStringLiteral("/Line_Set"), QString::number(g_bAuxDisplay));
        return;
    }
    // Leading blanks, a sign, then digits up to the first other character.
    const std::string text = settings->value(group + QStringLiteral("/Line_Set")).toString().toStdString();
    // strtol stops at the first non-digit, so "1x" reads 1 and text with no digits reads 0.
    g_bAuxDisplay = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void ViewSettings::SaveLineSet()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    const QString group = QStringLiteral("Line_Set");
    // Writes nothing until LoadLineSet has created the group.
    if (settings->childGroups().contains(group))
        settings->setValue(group + QStringLiteral("/Line_Set"), QString::number(g_bAuxDisplay));
}

int ViewSettings::LoadFolderSetting(int index)
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings->childGroups().contains(QStringLiteral("PC_File"))) {
        // With no PC_File group yet, SaveFolderSetting(0) seeds every folder with Documents.
        SaveFolderSetting(0);
        return 1;
    }
    if (index < 1 || index > kFolderCount)
        return 1;
    const QVariant stored = settings->value(FolderKey(index));
    std::string& folder = Folder(index - 1);
    folder = stored.toString().toStdString();
    // For example, index 2 with a stored path that no longer exists: slot 1 becomes Documents and
    // AllFile_Path is rewritten.
    if (!stored.isValid() || IsMissingFolder(folder)) {
        folder = DocumentsFolder();
        settings->setValue(FolderKey(index), QString::fromStdString(folder));
    }
    return 1;
}

int ViewSettings::SaveFolderSetting(int index)
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings->childGroups().contains(QStringLiteral("PC_File"))) {
        const std::string documents = DocumentsFolder();
        for (int i = 1; i <= kFolderCount; ++i) {
            Folder(i - 1) = documents;
            settings->setValue(FolderKey(i), QString::fromStdString(documents));
        }
        return 1;
    }
    if (index < 1 || index > kFolderCount)
        return 1;
    std::string& folder = Folder(index - 1);
    settings->setValue(FolderKey(index), QString::fromStdString(folder));
    settings->sync();
    // If the write could not reach storage, the slot falls back to Documents and that is written
    // instead; this second write is flushed when settings is destroyed.
    if (settings->status() == QSettings::AccessError) {
        folder = DocumentsFolder();
        settings->setValue(FolderKey(index), QString::fromStdString(folder));
    }
    return 1;
}

std::string ViewSettings::LastFolder(int text) const
{
    return text >= 0 && text < kFolderCount ? Folder(text) : std::string();
}

void ViewSettings::SetLastFolder(int text, const std::string& folder)
{
    if (text >= 0 && text < kFolderCount)
        Folder(text) = folder;
}

bool ViewSettings::IsMissingFolder(const std::string& path)
{
    return !QFileInfo(QString::fromStdString(path)).isDir();
}

std::string ViewSettings::DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}
