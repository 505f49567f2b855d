// Paths as settings and servers spell them: either kind of slash, and any case.
#pragma once

#include <QString>
#include <QStringList>

// Turns backslashes into slashes and gives each part that exists the spelling it has on disk.
// The functions of files.h and Profile do this themselves; call it before handing a path to Qt.
QString ResolvePath(const QString& path);
// Exactly one slash between the two. Does not look at the disk.
QString JoinPath(const QString& directory, const QString& name);

// For a name from a server or an archive: not empty, and no separator, colon, ".." or control character.
bool IsSafeFileName(QStringView name);
// Likewise for "folder/name", which must stay beneath the directory that it is joined to.
bool IsSafeRelativePath(QStringView path);
// Replaces what IsSafeFileName refuses by '_'.
QString MakeSafeFileName(const QString& name);
// Whether the path leads into the folder or one beneath it, once "..", links and spelling are followed. Neither may
// be missing.
bool IsInFolder(const QString& path, const QString& folder);

// Creates the directory with its parents; true when it exists afterwards.
bool EnsureDirectory(const QString& path);
// The names of the directory's files that match a wildcard pattern in any case, sorted.
QStringList ListFiles(const QString& directory, const QString& pattern = "*");

// Both end in a slash.
QString ProgramDirectory();
// The current directory when it holds connect.cfg, else the program's.
QString FindHomeDirectory();
