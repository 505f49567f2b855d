// Deciphers downloaded data files: 16-round TEA in chunks of 1 MiB, the keys chained from block to block and from
// chunk to chunk.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// `keyText` is a text of g_dataFileKeys; its terminating zero is part of the key and is added here.
class CFileCipher {
public:
    static constexpr qsizetype kChunkSize = 1024 * 1024;

    // Nothing when the data is damaged or the key is wrong.
    static std::optional<QByteArray> DecryptBuffer(QByteArrayView data, const QByteArray& keyText);
    // Creates the target's folder. After a failure the target is as it was.
    static bool DecryptFile(const QString& sourcePath, const QString& targetPath, const QByteArray& keyText);
};
