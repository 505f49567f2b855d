// Reading the lists and quotes in hq_cache. Any of these files may be cut short.
#pragma once

#include "platform/files.h"

// Quotes lie in the order of their securities; those that the file lacks become zeros. False when it cannot be read.
template <PlainRecord T>
bool ReadQuoteCache(const QString& path, std::vector<T>& cached)
{
    const auto bytes = ReadFilePart(path, 0, qint64(cached.size()) * qint64(sizeof(T)));
    if (!bytes)
        return false;
    ByteReader reader(*bytes);
    for (T& slot : cached)
        slot = reader.Read<T>();
    return true;
}

// At most `count` whole records from an offset. Nothing when the file cannot be read.
template <PlainRecord T>
std::optional<std::vector<T>> ReadCachedRecords(const QString& path, qint64 offset, qint64 count)
{
    const auto bytes = ReadFilePart(path, offset, std::max<qint64>(count, 0) * qint64(sizeof(T)));
    if (!bytes)
        return std::nullopt;
    return ParseLeadingRecords<T>(*bytes);
}

template <PlainRecord T>
std::optional<T> ReadCacheHeader(const QString& path)
{
    const auto headers = ReadCachedRecords<T>(path, 0, 1);
    return headers && !headers->empty() ? std::optional(headers->front()) : std::nullopt;
}
