// A module with its own copy of the platform's files, as the trading library has: a change that it makes takes the
// folder locks of the program that loaded it.

#include "platform/files.h"

#include <QFile>

extern "C" __attribute__((visibility("default"))) int ChangeFileInModule(const char* path, const char* content)
{
    return int(ChangeFile(QFile::decodeName(path),
                          [content](const std::optional<QByteArray>&) { return std::optional<QByteArray>(content); }));
}
