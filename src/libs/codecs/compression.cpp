#include "libs/codecs/compression.h"

#include "platform/numbers.h"

#include <QScopeGuard>

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

std::optional<QByteArray> Inflate(QByteArrayView stream, qsizetype maxSize)
{
    z_stream state{};
    if (maxSize < 0 || inflateInit(&state) != Z_OK)
        return std::nullopt;
    const auto release = qScopeGuard([&] { inflateEnd(&state); });
    state.next_in = reinterpret_cast<const Bytef*>(stream.data());
    state.avail_in = Saturate<uInt>(stream.size());

    constexpr qsizetype kFirstRoom = 16 * 1024;
    QByteArray bytes;
    int status = Z_OK;
    // Once the limit is reached a turn has no room: zlib then either finds the end or reports that it is stuck.
    while (status == Z_OK) {
        const qsizetype filled = qsizetype(state.total_out);
        bytes.resize(std::min(maxSize, std::max(kFirstRoom, 2 * filled)));
        state.next_out = reinterpret_cast<Bytef*>(bytes.data()) + filled;
        state.avail_out = Saturate<uInt>(bytes.size() - filled);
        status = inflate(&state, Z_NO_FLUSH);
    }
    if (status != Z_STREAM_END)
        return std::nullopt;
    bytes.truncate(qsizetype(state.total_out));
    return bytes;
}

QByteArray Deflate(QByteArrayView bytes)
{
    uLongf size = compressBound(bytes.size());
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             bytes.size());
    stream.truncate(qsizetype(size));
    return stream;
}
