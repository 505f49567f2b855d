#include "platform/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QHash>

namespace {

// The names in a directory by their lower-case form.
struct Listing {
    QDateTime modified;
    bool settled = false;
    QHash<QString, QString> names;
};

// A report asks for thousands of bar files that may not exist, so listings are kept while their directory is unchanged.
const Listing& ListingOf(const QString& directory)
{
    // A change within the file system's time step leaves the time as it was; such a listing is not kept.
    constexpr int kTimeStepMs = 50;
    thread_local QHash<QString, Listing> listings;

    const QFileInfo info(directory);
    Listing& listing = listings[info.absoluteFilePath()];
    if (listing.settled && listing.modified == info.lastModified())
        return listing;

    listing = {info.lastModified(), info.lastModified().msecsTo(QDateTime::currentDateTimeUtc()) > kTimeStepMs, {}};
    for (QDirIterator entry(directory, QDir::AllEntries | QDir::Hidden | QDir::System); entry.hasNext();) {
        entry.next();
        listing.names.insert(entry.fileName().toLower(), entry.fileName());
    }
    return listing;
}

QString ResolveSlashed(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString directory = slash < 0 ? QString() : ResolveSlashed(path.first(slash)) + u'/';
    const QString name = path.sliced(slash + 1);
    if (QFileInfo::exists(directory + name))
        return directory + name;
    return directory + ListingOf(directory + u'.').names.value(name.toLower(), name);
}

bool IsForbiddenInName(QChar character)
{
    return character < u' ' || character == u'\x7F' || QStringView(u"/\\:").contains(character);
}

} // namespace

QString ResolvePath(const QString& path)
{
    return ResolveSlashed(QString(path).replace(u'\\', u'/'));
}

QString JoinPath(const QString& directory, const QString& name)
{
    const auto isSlash = [](QChar character) { return character == u'/' || character == u'\\'; };
    if (directory.isEmpty())
        return name;
    return directory.chopped(isSlash(directory.back())) + u'/' + name.sliced(!name.isEmpty() && isSlash(name.front()));
}

bool IsSafeFileName(QStringView name)
{
    return !name.isEmpty() && name != u"." && !name.contains(u"..") && std::ranges::none_of(name, IsForbiddenInName);
}

bool IsSafeRelativePath(QStringView path)
{
    QString slashed = path.toString().replace(u'\\', u'/');
    slashed.chop(slashed.endsWith(u'/'));
    return std::ranges::all_of(slashed.split(u'/'), [](const QString& name) { return IsSafeFileName(name); });
}

QString MakeSafeFileName(const QString& name)
{
    QString safe = name;
    std::replace_if(safe.begin(), safe.end(), IsForbiddenInName, u'_');
    safe.replace("..", "__");
    return IsSafeFileName(safe) ? safe : QStringLiteral("_");
}

bool IsInFolder(const QString& path, const QString& folder)
{
    const QString base = QFileInfo(ResolvePath(folder)).canonicalFilePath();
    const QString target = QFileInfo(ResolvePath(path)).canonicalFilePath();
    return !base.isEmpty() && target.startsWith(base + u'/');
}

bool EnsureDirectory(const QString& path)
{
    return QDir().mkpath(ResolvePath(path));
}

QStringList ListFiles(const QString& directory, const QString& pattern)
{
    return QDir(ResolvePath(directory)).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString ProgramDirectory()
{
    return JoinPath(QCoreApplication::applicationDirPath(), {});
}

QString FindHomeDirectory()
{
    const QString current = JoinPath(QDir::currentPath(), {});
    return QFileInfo::exists(ResolvePath(current + "connect.cfg")) ? current : ProgramDirectory();
}
