#include "platform/files.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

QString PrepareToWrite(const QString& path)
{
    const QString resolved = ResolvePath(path);
    if (const QDir directory = QFileInfo(resolved).dir(); !directory.exists())
        directory.mkpath(".");
    return resolved;
}

// Tries the given spelling first: it is nearly always right, and then costs no look at the directory.
bool OpenToRead(QFile& file, const QString& path)
{
    if (path.isEmpty())
        return false;
    const auto open = [&](const QString& name) {
        file.setFileName(name);
        return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    };
    return open(path) || open(ResolvePath(path));
}

} // namespace

bool FileExists(const QString& path)
{
    return QFileInfo(ResolvePath(path)).isFile();
}

bool IsFileReadable(const QString& path)
{
    QFile file;
    return OpenToRead(file, path);
}

qint64 FileSize(const QString& path)
{
    const QFileInfo info(ResolvePath(path));
    return info.isFile() ? info.size() : 0;
}

bool RemoveFile(const QString& path)
{
    return !path.isEmpty() && QFile::remove(ResolvePath(path));
}

void DeleteFolderContents(const QString& directory)
{
    // To Qt an empty path is the current directory.
    if (directory.isEmpty())
        return;
    const QDir folder(ResolvePath(directory));
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderContents(entry.filePath());
            folder.rmdir(entry.fileName());
        } else {
            QFile::remove(entry.filePath());
        }
    }
}

bool RenameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(ResolvePath(from)), QFile::encodeName(PrepareToWrite(to))) == 0;
}

std::optional<QByteArray> ReadFile(const QString& path)
{
    return ReadFilePart(path, 0, std::numeric_limits<qint64>::max());
}

std::optional<QByteArray> ReadFilePart(const QString& path, qint64 offset, qint64 count)
{
    QFile file;
    if (offset < 0 || count < 0 || !OpenToRead(file, path) || (offset > 0 && !file.seek(offset)))
        return std::nullopt;
    QByteArray bytes = file.read(std::clamp(file.size() - offset, qint64(0), count));
    return file.error() == QFile::NoError ? std::optional(std::move(bytes)) : std::nullopt;
}

bool SaveFile(const QString& path, QByteArrayView bytes)
{
    return SaveFileWith(path,
                        [bytes](QFileDevice& file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); });
}

bool SaveFileWith(const QString& path, const std::function<bool(QFileDevice&)>& write)
{
    QSaveFile file(PrepareToWrite(path));
    // This Qt's commit() overlooks a failure of its own last flush.
    return file.open(QIODevice::WriteOnly) && write(file) && file.flush() && file.commit();
}

bool AppendToFile(const QString& path, QByteArrayView bytes)
{
    QFile file(PrepareToWrite(path));
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 oldSize = file.size();
    if (file.write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    file.resize(oldSize);
    return false;
}

QStringList SplitLines(QByteArrayView bytes)
{
    QStringList lines;
    while (!bytes.empty()) {
        const qsizetype end = bytes.indexOf('\n');
        QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        bytes = bytes.sliced(line.size() + (end >= 0));
        while (line.endsWith('\r'))
            line.chop(1);
        lines << FromGbk(line);
    }
    return lines;
}

QStringList ReadLines(const QString& path)
{
    return SplitLines(ReadFile(path).value_or(QByteArray()));
}

bool SaveLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToGbk(line) + "\r\n";
    return SaveFile(path, bytes);
}
