// Whole files, text files and files of fixed-width records. Every path goes through ResolvePath.
#pragma once

#include "platform/bytes.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <vector>

class QFile;
class QFileDevice;

bool FileExists(const QString& path);
bool IsFileReadable(const QString& path);
// 0 when there is no such file.
qint64 FileSize(const QString& path);
bool RemoveFile(const QString& path);
// Files and sub-folders, except those whose name begins with a dot. Links are removed, never followed.
void DeleteFolderContents(const QString& directory);
// Replaces `to` in one step.
bool RenameFile(const QString& from, const QString& to);

// Opens a plain file to read, unbuffered, the given spelling first and then the one that ignores case. False for a
// FIFO, a folder or a device in its place, at once: nothing there is read as a file.
bool OpenToRead(QFile& file, const QString& path);
std::optional<QByteArray> ReadFile(const QString& path);
// Up to `count` bytes; fewer at the end of the file.
std::optional<QByteArray> ReadFilePart(const QString& path, qint64 offset, qint64 count);

// Up to `room.size()` bytes from an offset, read straight into the room; the count read, fewer at the end of the
// file. Nothing when the file is missing or cannot be read.
std::optional<size_t> ReadFilePartTo(const QString& path, qint64 offset, std::span<char> room);

// The last `maximum` whole records of `recordSize` bytes at the file's end, or all when it holds fewer, read to the
// place that `placeFor(count)` gives for `count` of them: one open, one look at the size and one read, for the loops
// over the whole market. False when the file is missing, is no plain file or cannot be read, or when the place is null.
bool ReadLastRecordsTo(const QString& path, size_t recordSize, size_t maximum,
                       const std::function<char*(size_t count)>& placeFor);

// Replaces the file in one step, creating its directory. After a failure or a crash the old file is whole. The new
// content is staged beside it in a hidden file of our own form, which no reader's pattern takes.
bool SaveFile(const QString& path, QByteArrayView bytes);
// As SaveFile, but a file that already holds these bytes is left as it is, with no write and no wait for the disk: for
// what a server sends again at every login.
bool SaveFileIfChanged(const QString& path, QByteArrayView bytes);
// Likewise for content that comes in pieces. `write` returns false, or throws, to leave the old file.
bool SaveFileWith(const QString& path, const std::function<bool(QFileDevice&)>& write);
// Serialises the changes that the programs of one installation make to the files of a folder that they share: an
// exclusive lock on the folder itself, taken from the read of a file to its write, so that what was read is still what
// the file holds when the change is saved. While another program holds it, the lock waits for it as long as that one
// takes to read and write a file, up to kFolderLockPatience: a program stopped in its hold (under a debugger, on a hung
// disk) makes the change fail with its reason instead, "另一个程序正在写入这个文件夹", and then the next locks of that
// folder fail so at once, unless they find it free, until one of them is taken. Meanwhile the window goes on
// with its timers and lines, and the user's keys and clicks wait their turn. A lock of a folder that this thread
// already holds takes nothing more, so that a change may call another; one that those timers and lines make meanwhile
// joins the wait, never waits for it, and ends with it: it takes the folder first, and the change that waited then
// reads what that one wrote. The folder is made when it is missing.
constexpr std::chrono::milliseconds kFolderLockPatience{3000};
class FolderLock {
public:
    // The folder of the file at `path`.
    explicit FolderLock(const QString& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False when the folder could not be opened or locked; FileErrorText says why.
    bool Held() const { return m_held; }

private:
    QString m_folder;
    bool m_held = false;
};

// Whether a FolderLock of this thread waits for its folder now.
bool IsWaitingForFolder();

// A compare-and-set on a whole file that another program may change at the same moment: under the folder's lock,
// `change` gets what the file holds now (nothing when it is missing or cannot be read) and returns its new content, or
// nothing to leave the file as it is.
enum class FileChange { Saved, Left, Failed };
FileChange ChangeFile(const QString& path,
                      const std::function<std::optional<QByteArray>(const std::optional<QByteArray>& held)>& change);
// For logs and caches that only grow. A failed write is taken back.
bool AppendToFile(const QString& path, QByteArrayView bytes);
// Removes the staged copies that a killed program left in the folder (and beneath it, unless told otherwise); one that
// a running program is still writing stays, and so does every other file.
enum class FolderDepth { Beneath, ThisOnly };
void RemoveStaleStagedFiles(const QString& directory, FolderDepth depth = FolderDepth::Beneath);
// Why the last file call of this thread failed (SaveFile and the others keep it), in the words shown to the user.
QString FileErrorText();

// The process kills itself with SIGKILL at the nth moment of a write from now on: once a replacement is written and
// before it takes the old file's place, once it has, halfway through an append, after a rename and after a removal.
// It shows what a crash leaves; KQV_KILL_AT_WRITE=N does the same for a whole run (with KQV_KILL_WHERE=pattern, at the
// Nth moment of a file whose path the pattern finds), and KQV_WRITE_TRACE=file notes each moment there, with the
// digest of what the file then holds.
void KillAtWriteMoment(int moment);

// GBK lines that end in CR LF or LF. A line end after the last line starts no new one.
QStringList SplitLines(QByteArrayView bytes);
QStringList ReadLines(const QString& path);
// The same lines as bytes, read a piece at a time, for a file too big to be held whole. False when it can't be read.
bool ForEachLine(const QString& path, const std::function<void(QByteArrayView)>& take);
// GBK, with CR LF after each line.
bool SaveLines(const QString& path, const QStringList& lines);

// Empty when the size is no whole number of records.
template <PlainRecord T>
std::vector<T> ParseRecords(QByteArrayView bytes)
{
    if (bytes.empty() || bytes.size() % sizeof(T) != 0)
        return {};
    std::vector<T> records(bytes.size() / sizeof(T));
    std::memcpy(static_cast<void*>(records.data()), bytes.data(), bytes.size());
    return records;
}

// A file whose size is no whole number of records counts as absent.
template <PlainRecord T>
std::vector<T> ReadRecords(const QString& path)
{
    return ParseRecords<T>(ReadFile(path).value_or(QByteArray()));
}

// The first whole records, for formats that ignore a partial one at the end.
template <PlainRecord T>
std::vector<T> ParseLeadingRecords(QByteArrayView bytes, size_t maxCount = SIZE_MAX)
{
    const auto count = qsizetype(std::min<size_t>(bytes.size() / sizeof(T), maxCount));
    return ParseRecords<T>(bytes.first(count * qsizetype(sizeof(T))));
}

template <PlainRecord T>
std::vector<T> ReadLeadingRecords(const QString& path, size_t maxCount = SIZE_MAX)
{
    return ParseLeadingRecords<T>(ReadFile(path).value_or(QByteArray()), maxCount);
}

// A file of exactly one record.
template <PlainRecord T>
std::optional<T> ReadRecord(const QString& path)
{
    const std::vector<T> records = ReadRecords<T>(path);
    return records.size() == 1 ? std::optional(records.front()) : std::nullopt;
}

template <std::ranges::contiguous_range Records>
QByteArrayView BytesOfRecords(const Records& records)
{
    static_assert(PlainRecord<std::ranges::range_value_t<Records>>);
    const auto bytes = std::as_bytes(std::span(records));
    return {reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())};
}

template <std::ranges::contiguous_range Records>
bool SaveRecords(const QString& path, const Records& records)
{
    return SaveFile(path, BytesOfRecords(records));
}
