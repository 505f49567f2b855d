// Whole zlib streams, as the servers compress their answers.
#pragma once

#include <QByteArray>

#include <optional>

// Nothing when the stream is damaged, cut short, or holds more than `maxSize` bytes. Bytes after its end are ignored.
// Memory grows with what the stream really holds, so a generous limit costs nothing.
std::optional<QByteArray> Inflate(QByteArrayView stream, qsizetype maxSize);

QByteArray Deflate(QByteArrayView bytes);
