// Where the terminal keeps its files. Start-up sets the directories; each ends in a slash.
#pragma once

#include "platform/paths.h"
#include "platform/user_store.h"

#include <QString>

// The installation.
inline QString g_homeDir;
// The user's settings, sectors and caches.
inline QString g_userDir;
// The bar files.
inline QString g_dataDir;

// Twelve hexadecimal digits, or empty. On a shared installation it names this machine's user directory.
inline QString GetAdapterMacAddress()
{
    return QString::fromLatin1(AdapterAddress().toHex().toUpper());
}

inline QString HomePath(const QString& name)
{
    return JoinPath(g_homeDir, name);
}

inline QString UserPath(const QString& name)
{
    return JoinPath(g_userDir, name);
}

inline QString DataPath(const QString& name)
{
    return JoinPath(g_dataDir, name);
}

// The lists and quotes that the login fetches.
inline QString HqCachePath(const QString& name)
{
    return UserPath("hq_cache/" + name);
}
