#include "terminal/core/files/unzip.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "terminal/core/files/zip_reader.h"

namespace {

bool CopyCurrentEntry(CZipReader& archive, QFileDevice& target)
{
    constexpr qsizetype kCopySize = 4096;
    archive.OpenCurrentFile();
    for (QByteArray bytes; !(bytes = archive.ReadCurrentFile(kCopySize)).isEmpty();) {
        if (target.write(bytes) != bytes.size())
            return false;
    }
    archive.CloseCurrentFile();

    if (!target.flush()) // or the last write would renew the time
        return false;
    if (const QDateTime time = archive.GetCurrentFileInfo().time; time.isValid())
        target.setFileTime(time, QFileDevice::FileModificationTime);
    return true;
}

bool ExtractCurrentEntry(CZipReader& archive, const QString& folder)
{
    const QString name = archive.GetCurrentFileInfo().name;
    if (!IsSafeRelativePath(name))
        return false;
    const QString path = ResolvePath(JoinPath(folder, name));
    if (path.endsWith('/'))
        return EnsureDirectory(path);

    if (QFile old(path); old.exists())
        old.setPermissions(old.permissions() | QFile::WriteOwner);
    return SaveFileWith(path, [&archive](QFileDevice& target) { return CopyCurrentEntry(archive, target); });
}

QString RenewalMarkPath(const QString& archivePath)
{
    return archivePath + ".unpacking";
}

} // namespace

UnzipResult UnzipToFolder(const QString& archivePath, const QString& folder)
{
    UnzipResult result{.complete = true};
    try {
        CZipReader archive(archivePath);
        for (bool found = archive.GoToFirstFile(); found; found = archive.GoToNextFile()) {
            const bool written = ExtractCurrentEntry(archive, folder);
            const QString name = archive.GetCurrentFileInfo().name.toLower();
            result.complete &= written;
            result.hasTradeConfig |= written && name == "embwt.cfg";
            result.hasHostList |= written && name == "newhost.lst";
        }
    } catch (const ZipError&) {
        result.complete = false;
    }
    return result;
}

bool IsZipFileName(const QString& name)
{
    return name.endsWith(".zip", Qt::CaseInsensitive);
}

void MarkPackageRenewal(const QString& archivePath)
{
    SaveFile(RenewalMarkPath(archivePath), {});
}

bool IsPackageRenewalUnfinished(const QString& archivePath)
{
    return FileExists(RenewalMarkPath(archivePath));
}

void EndPackageRenewal(const QString& archivePath)
{
    RemoveFile(RenewalMarkPath(archivePath));
}
