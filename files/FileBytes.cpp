/*
 * Reads files with a size limit and writes them through QSaveFile, which replaces the target only
 * on commit.
 */
#include "FileBytes.h"

#include "RegularFile.h"

#include <QSaveFile>
#include <QString>

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::size_t limit)
{
    return ReadRegularFile(path, limit);
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A short write cancels, so the target keeps its old contents.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    // Commit's result decides success.
    return file.commit();
}
