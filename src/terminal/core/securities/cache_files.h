// Reading the lists and quotes in hq_cache. Any of these files may be cut short.
#pragma once

#include "platform/files.h"

// Quotes lie in the order of their securities; those that the file lacks become zeros, a record cut short too. False
// when it cannot be read. The file is read straight into the quotes: both markets' caches are megabytes at every start.
template <PlainRecord T>
bool ReadQuoteCache(const QString& path, std::vector<T>& cached)
{
    const std::span<char> room(reinterpret_cast<char*>(cached.data()), cached.size() * sizeof(T));
    const auto read = ReadFilePartTo(path, 0, room);
    if (!read)
        return false;
    std::ranges::fill(room.subspan(*read / sizeof(T) * sizeof(T)), 0);
    return true;
}

// At most `count` whole records from an offset, read straight into them. Nothing when the file cannot be read.
template <PlainRecord T>
std::optional<std::vector<T>> ReadCachedRecords(const QString& path, qint64 offset, qint64 count)
{
    const qint64 stored = std::max<qint64>(FileSize(path) - std::max<qint64>(offset, 0), 0) / qint64(sizeof(T));
    std::vector<T> records(size_t(std::clamp<qint64>(count, 0, stored)));
    const auto read =
        ReadFilePartTo(path, offset, {reinterpret_cast<char*>(records.data()), records.size() * sizeof(T)});
    if (!read)
        return std::nullopt;
    records.resize(*read / sizeof(T));
    return records;
}

template <PlainRecord T>
std::optional<T> ReadCacheHeader(const QString& path)
{
    const auto headers = ReadCachedRecords<T>(path, 0, 1);
    return headers && !headers->empty() ? std::optional(headers->front()) : std::nullopt;
}
