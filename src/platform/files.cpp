#include "platform/files.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/wait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// With KQV_WRITE_TRACE naming a file, each moment of a replacement, append, rename or removal is noted there as it
// happens, with the digest of what the file then holds. With KQV_KILL_AT_WRITE=N as well, the process kills itself at
// the Nth moment, so that a crash can be tried at every step of every save and then checked against the notes; with
// KQV_KILL_WHERE=pattern too, at the Nth moment of a file whose path the pattern finds, so that a kill reaches a kind
// of file whatever else the run writes before it.
// The trading library, which a program loads, has a copy of this class: the counts are kept in the process's
// environment, which both copies share, beside the process they belong to, so that a started program counts afresh.
class WriteTrace {
public:
    static WriteTrace& Instance()
    {
        static WriteTrace trace;
        return trace;
    }

    bool Active() const { return m_fd >= 0 || m_killAt > 0; }

    void KillAt(int moment)
    {
        SetCounts({});
        m_killAt = moment;
        m_killWhere = {};
    }

    void Note(const char* moment, const QString& path, bool withDigest, const QString& formerPath = {})
    {
        if (!Active())
            return;
        counts counted = Counts();
        ++counted.all;
        const bool where = m_killWhere.pattern().isEmpty() || m_killWhere.match(path).hasMatch();
        counted.where += where;
        SetCounts(counted);
        if (m_fd >= 0)
            Write(counted.all, moment, path, withDigest, formerPath);
        if (where && counted.where == m_killAt)
            std::raise(SIGKILL);
    }

private:
    struct counts {
        int all = 0;
        int where = 0; // of the files that KQV_KILL_WHERE finds
    };

    WriteTrace()
    {
        const QByteArray path = qgetenv("KQV_WRITE_TRACE");
        if (!path.isEmpty())
            m_fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        m_killAt = qEnvironmentVariableIntValue("KQV_KILL_AT_WRITE");
        if (const QString where = qEnvironmentVariable("KQV_KILL_WHERE"); m_killAt > 0 && !where.isEmpty())
            m_killWhere.setPattern(where);
    }

    // Fields are split by tabs: the count, the moment, the digest (or nothing), the path and a former path.
    static constexpr char kCountVariable[] = "KQV_WRITE_MOMENTS";

    // "pid:all:where"
    static counts Counts()
    {
        const QList<QByteArray> fields = qgetenv(kCountVariable).split(':');
        if (fields.size() != 3 || fields[0].toLongLong() != ::getpid())
            return {};
        return {fields[1].toInt(), fields[2].toInt()};
    }

    static void SetCounts(counts counted)
    {
        qputenv(kCountVariable, QByteArray::number(::getpid()) + ':' + QByteArray::number(counted.all) + ':' +
                                    QByteArray::number(counted.where));
    }

    void Write(int count, const char* moment, const QString& path, bool withDigest, const QString& formerPath)
    {
        QByteArray line = QByteArray::number(count) + '\t' + moment + '\t';
        if (withDigest) {
            QFile file(path);
            QCryptographicHash digest(QCryptographicHash::Sha1);
            if (file.open(QIODevice::ReadOnly) && digest.addData(&file))
                line += digest.result().toHex();
        }
        line += '\t' + QFile::encodeName(path);
        if (!formerPath.isEmpty())
            line += '\t' + QFile::encodeName(formerPath);
        line += '\n';
        // One write with O_APPEND, so that the note is in the file before any kill.
        if (::write(m_fd, line.constData(), size_t(line.size())) < 0)
            m_fd = -1;
    }

    int m_fd = -1;
    int m_killAt = 0;
    QRegularExpression m_killWhere;
};

QString PrepareToWrite(const QString& path)
{
    QString resolved = ResolvePath(path);
    if (const QDir directory = QFileInfo(resolved).dir(); !directory.exists())
        directory.mkpath(".");
    return resolved;
}

struct OpenedFile {
    int descriptor;
    off_t size;
    QString name; // the spelling that was found
};

// A plain file, open to read. The given spelling is tried first: it is nearly always right, and then costs no look at
// the directory. It opens without waiting (O_NONBLOCK, which the reads of a plain file ignore), so that a FIFO in the
// file's place cannot hold the program until something writes to it; a FIFO, a folder or a device is no file to read.
std::optional<OpenedFile> OpenPlainFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto openNamed = [](const QString& name) {
        return open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    };
    QString name = path;
    int file = openNamed(name);
    if (file < 0)
        file = openNamed(name = ResolvePath(path));
    if (file < 0)
        return std::nullopt;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode))
        return OpenedFile{file, status.st_size, std::move(name)};
    close(file);
    // So that FileErrorText says what stands in the file's place.
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
}

// The first line without its end, which is taken off the bytes too.
QByteArrayView TakeLine(QByteArrayView& bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    QByteArrayView line = end < 0 ? bytes : bytes.first(end);
    bytes = bytes.sliced(line.size() + (end >= 0));
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A staged copy of "name" is ".name.<pid>.<random>.kqvtmp" beside it: hidden, so that listings leave it out, with an
// ending that no reader asks for, and with its writer's process, so that a later start can tell a stale one.
constexpr char kStagedEnding[] = ".kqvtmp";

QString StagedTemplate(const QString& target)
{
    const QFileInfo info(target);
    return info.dir().filePath("." + info.fileName() + "." + QString::number(::getpid()) + ".XXXXXX" + kStagedEnding);
}

std::optional<pid_t> WriterOfStagedFile(const QString& name)
{
    static const QRegularExpression form(QString(R"(^\..+\.(\d+)\.[A-Za-z0-9]{6,}\%1$)").arg(kStagedEnding));
    const QRegularExpressionMatch match = form.match(name);
    bool valid = false;
    const int pid = match.hasMatch() ? match.captured(1).toInt(&valid) : 0;
    return valid && pid > 0 ? std::optional(pid_t(pid)) : std::nullopt;
}

bool IsRunning(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

// As a new file gets them from the system; a replaced one keeps its own.
bool TakePermissions(QFile& staged, const QString& target)
{
    if (QFileInfo::exists(target))
        return staged.setPermissions(QFile::permissions(target));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(staged.handle(), 0666 & ~mask) == 0;
}

// The C library's texts are English; a message box speaks the user's language.
struct file_error_text {
    int error;
    const char* text;
};
constexpr file_error_text kFileErrorTexts[] = {
    {EACCES, "拒绝访问"},         {EPERM, "拒绝访问"},           {EROFS, "磁盘是只读的"},
    {ENOSPC, "磁盘空间不足"},     {EDQUOT, "磁盘空间不足"},      {EFBIG, "文件超出了允许的大小"},
    {ENOENT, "找不到指定的路径"}, {ENOTDIR, "找不到指定的路径"}, {EISDIR, "已有同名的文件夹"},
    {ENAMETOOLONG, "文件名太长"}, {EMFILE, "打开的文件太多"},    {ENFILE, "打开的文件太多"},
    {EBUSY, "文件正在使用中"},    {EIO, "磁盘读写错误"},         {EWOULDBLOCK, "另一个程序正在写入这个文件夹"},
};

} // namespace

bool OpenToRead(QFile& file, const QString& path)
{
    const auto opened = OpenPlainFile(path);
    if (!opened)
        return false;
    file.setFileName(opened->name);
    if (file.open(opened->descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    close(opened->descriptor);
    return false;
}

void RemoveStaleStagedFiles(const QString& directory, FolderDepth depth)
{
    if (directory.isEmpty())
        return;
    const auto flags = depth == FolderDepth::Beneath ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
    for (QDirIterator entry(ResolvePath(directory), {QString("*") + kStagedEnding}, QDir::Files | QDir::Hidden, flags);
         entry.hasNext();) {
        entry.next();
        if (const auto writer = WriterOfStagedFile(entry.fileName()); writer && !IsRunning(*writer))
            RemoveFile(entry.filePath());
    }
}

QString FileErrorText()
{
    const int error = errno;
    if (error == 0)
        return "无法写入文件";
    for (const auto& [number, text] : kFileErrorTexts) {
        if (number == error)
            return text;
    }
    return QString("系统错误(%1)").arg(error);
}

void KillAtWriteMoment(int moment)
{
    WriteTrace::Instance().KillAt(moment);
}

bool FileExists(const QString& path)
{
    return QFileInfo(ResolvePath(path)).isFile();
}

bool IsFileReadable(const QString& path)
{
    QFile file;
    return OpenToRead(file, path);
}

qint64 FileSize(const QString& path)
{
    // The given spelling first, as OpenToRead does.
    QFileInfo info(path);
    if (!info.exists())
        info.setFile(ResolvePath(path));
    return info.isFile() ? info.size() : 0;
}

bool RemoveFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString resolved = ResolvePath(path);
    if (!QFile::remove(resolved))
        return false;
    WriteTrace::Instance().Note("removed", resolved, false);
    return true;
}

void DeleteFolderContents(const QString& directory)
{
    // To Qt an empty path is the current directory.
    if (directory.isEmpty())
        return;
    const QDir folder(ResolvePath(directory));
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderContents(entry.filePath());
            folder.rmdir(entry.fileName());
        } else if (QFile::remove(entry.filePath())) {
            WriteTrace::Instance().Note("removed", entry.filePath(), false);
        }
    }
}

bool RenameFile(const QString& from, const QString& to)
{
    const QString source = ResolvePath(from);
    const QString target = PrepareToWrite(to);
    if (std::rename(QFile::encodeName(source), QFile::encodeName(target)) != 0)
        return false;
    WriteTrace::Instance().Note("renamed", target, true, source);
    return true;
}

std::optional<QByteArray> ReadFile(const QString& path)
{
    return ReadFilePart(path, 0, std::numeric_limits<qint64>::max());
}

std::optional<QByteArray> ReadFilePart(const QString& path, qint64 offset, qint64 count)
{
    QFile file;
    if (offset < 0 || count < 0 || !OpenToRead(file, path) || (offset > 0 && !file.seek(offset)))
        return std::nullopt;
    QByteArray bytes = file.read(std::clamp(file.size() - offset, qint64(0), count));
    return file.error() == QFile::NoError ? std::optional(std::move(bytes)) : std::nullopt;
}

namespace {

// Reads until the room is full or the file ends; -1 after an error.
ssize_t ReadAt(int file, off_t offset, std::span<char> room)
{
    size_t done = 0;
    while (done < room.size()) {
        const ssize_t got =
            TEMP_FAILURE_RETRY(pread(file, room.data() + done, room.size() - done, offset + off_t(done)));
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

} // namespace

std::optional<size_t> ReadFilePartTo(const QString& path, qint64 offset, std::span<char> room)
{
    const auto opened = offset < 0 ? std::nullopt : OpenPlainFile(path);
    if (!opened)
        return std::nullopt;
    const ssize_t read = ReadAt(opened->descriptor, off_t(offset), room);
    close(opened->descriptor);
    return read < 0 ? std::nullopt : std::optional(size_t(read));
}

bool ReadLastRecordsTo(const QString& path, size_t recordSize, size_t maximum,
                       const std::function<char*(size_t count)>& placeFor)
{
    const auto opened = recordSize > 0 ? OpenPlainFile(path) : std::nullopt;
    if (!opened)
        return false;
    const size_t stored = size_t(opened->size) / recordSize;
    const size_t count = std::min(stored, maximum);
    char* place = placeFor(count);
    const size_t bytes = count * recordSize;
    const bool read =
        place && ReadAt(opened->descriptor, off_t((stored - count) * recordSize), {place, bytes}) == ssize_t(bytes);
    close(opened->descriptor);
    return read;
}

bool SaveFile(const QString& path, QByteArrayView bytes)
{
    return SaveFileWith(path,
                        [bytes](QFileDevice& file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); });
}

bool SaveFileIfChanged(const QString& path, QByteArrayView bytes)
{
    if (FileSize(path) == bytes.size())
        if (const auto held = ReadFile(path); held && *held == bytes)
            return true;
    return SaveFile(path, bytes);
}

bool SaveFileWith(const QString& path, const std::function<bool(QFileDevice&)>& write)
{
    QString resolved = PrepareToWrite(path);
    // A link stays a link: the file it points to is replaced.
    if (const QFileInfo link(resolved); link.isSymLink())
        resolved = link.symLinkTarget();
    errno = 0;
    int error = 0;
    {
        QTemporaryFile staged(StagedTemplate(resolved));
        WriteTrace& trace = WriteTrace::Instance();
        if (staged.open() && TakePermissions(staged, resolved) && write(staged) && staged.flush() &&
            ::fsync(staged.handle()) == 0) {
            // Where the system can, the copy has no name until now; a crash from here on leaves it for the next start.
            const QByteArray stagedName = QFile::encodeName(staged.fileName());
            trace.Note("staged", resolved, false);
            if (std::rename(stagedName, QFile::encodeName(resolved)) == 0) {
                staged.setAutoRemove(false);
                trace.Note("replaced", resolved, true);
                return true;
            }
        }
        error = errno;
    }
    // Removing what was staged must not hide why the save failed.
    errno = error;
    return false;
}

namespace {

// A folder that a FolderLock of this thread holds or waits for. The system's lock belongs to an open descriptor, so
// every FolderLock of the folder shares one: a second descriptor would wait for the first, which its own program holds.
struct folder_hold {
    int descriptor = -1;
    bool locked = false; // the system's lock is taken
    int holders = 0;     // FolderLocks between their read and their write
    int waiters = 0;     // FolderLocks that wait for it, further up the stack
    // Of the wait that the first of the waiters began, which those that join it share: one act waits once.
    std::chrono::milliseconds deadline{};
    QDeadlineTimer patience;
};
// By folder. A map, whose elements stay where they are, as the events of a wait make and end the holds of others.
thread_local std::map<QString, folder_hold> t_folderHolds;
thread_local int t_folderWaits = 0;
// The folders whose last wait ran out. The next lock of such a folder is tried once, without waiting, until one is
// taken again: an act of the user that saves several files of it waits once, and is then refused at once.
thread_local QSet<QString> t_foldersThatRanOut;

// Between tries at the lock where no events can run meanwhile.
constexpr auto kLockTryInterval = 10ms;

bool TryToLock(folder_hold& hold)
{
    int locked = -1;
    do
        locked = ::flock(hold.descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    hold.locked = locked == 0;
    return hold.locked;
}

// The window goes on answering while it waits: events run, but for the user's, which wait their turn. Not while this
// thread is inside the hold of a folder (what the events do could reach that one's files halfway through its change),
// nor where there is no event loop to run.
bool MayRunEventsWhileLocking()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread() &&
           std::ranges::none_of(t_folderHolds, [](const auto& folder) { return folder.second.holders > 0; });
}

// Until the lock is taken or the patience is spent, by Clock and by the machine's time alike, so that a test brings
// the end about with Clock::Advance and a stopped clock still ends. A lock of the same folder that the events make
// meanwhile joins this wait, with what is left of its patience, and takes its change first: this one then reads what
// that one wrote.
bool WaitForLock(folder_hold& hold, const QString& folder)
{
    if (hold.locked || TryToLock(hold)) {
        t_foldersThatRanOut.remove(folder);
        return true;
    }
    if (errno != EWOULDBLOCK || t_foldersThatRanOut.contains(folder))
        return false;
    if (hold.waiters++ == 0) {
        hold.deadline = Clock::Ticks() + kFolderLockPatience;
        hold.patience.setRemainingTime(kFolderLockPatience);
    }
    ++t_folderWaits;
    const auto settled = [&] {
        return hold.locked || TryToLock(hold) || Clock::Ticks() >= hold.deadline || hold.patience.hasExpired();
    };
    if (MayRunEventsWhileLocking())
        WaitUnseen(settled, std::chrono::milliseconds(hold.patience.remainingTime()));
    // In steps where no events may run, and for the rest of the time where the wait ended early, in a program that is
    // quitting.
    while (!settled())
        QThread::msleep(kLockTryInterval.count());
    --t_folderWaits;
    --hold.waiters;
    if (hold.locked)
        return true;
    t_foldersThatRanOut.insert(folder);
    errno = EWOULDBLOCK;
    return false;
}

// Once no FolderLock of this thread holds the folder, the system's lock is let go, even while a wait further up the
// stack is still to take it again; once none waits for it either, the descriptor is closed.
void LetGo(std::map<QString, folder_hold>::iterator folder)
{
    folder_hold& hold = folder->second;
    if (hold.holders > 0)
        return;
    if (hold.locked && hold.waiters > 0) {
        ::flock(hold.descriptor, LOCK_UN);
        hold.locked = false;
    }
    if (hold.waiters > 0)
        return;
    ::close(hold.descriptor);
    t_folderHolds.erase(folder);
}

bool TakeFolder(const QString& folder)
{
    auto found = t_folderHolds.find(folder);
    if (found == t_folderHolds.end()) {
        const int descriptor = ::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        found = t_folderHolds.emplace(folder, folder_hold{.descriptor = descriptor}).first;
    }
    folder_hold& hold = found->second;
    if (hold.holders == 0 && !WaitForLock(hold, folder)) {
        const int error = errno;
        LetGo(t_folderHolds.find(folder));
        errno = error;
        return false;
    }
    ++hold.holders;
    return true;
}

void LeaveFolder(const QString& folder)
{
    const auto found = t_folderHolds.find(folder);
    if (found == t_folderHolds.end() || found->second.holders == 0)
        return;
    --found->second.holders;
    LetGo(found);
}

// The trading library, which a program loads, has a copy of this code, and both change the files of the same
// folders: the locks of both copies go through the calls of one of them, the first that locked a folder on the
// application's thread, which names them in a property of the application object, which both copies share (the process
// has one Qt). A property that names no table of this layout in a loaded object is not used. Another thread's locks
// are its own, as every thread's holds are.
struct folder_lock_calls {
    uint32_t magic;
    int layout;
    bool (*take)(const char* folder);
    void (*leave)(const char* folder);
    bool (*waiting)();
};
constexpr uint32_t kFolderLockMagic = 0x4b51564c;
constexpr int kFolderLockLayout = 1;
constexpr char kFolderLockProperty[] = "kqvFolderLocks";

const folder_lock_calls kOwnFolderLockCalls{
    .magic = kFolderLockMagic,
    .layout = kFolderLockLayout,
    .take = [](const char* folder) { return TakeFolder(QFile::decodeName(folder)); },
    .leave = [](const char* folder) { LeaveFolder(QFile::decodeName(folder)); },
    .waiting = [] { return t_folderWaits > 0; },
};

const folder_lock_calls& FolderLockCalls()
{
    QCoreApplication* const application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return kOwnFolderLockCalls;
    bool valid = false;
    const auto* calls =
        reinterpret_cast<const folder_lock_calls*>(application->property(kFolderLockProperty).toULongLong(&valid));
    Dl_info object{};
    if (valid && calls && ::dladdr(calls, &object) != 0 && calls->magic == kFolderLockMagic &&
        calls->layout == kFolderLockLayout)
        return *calls;
    application->setProperty(kFolderLockProperty, qulonglong(quintptr(&kOwnFolderLockCalls)));
    return kOwnFolderLockCalls;
}

} // namespace

FolderLock::FolderLock(const QString& path) : m_folder(QFileInfo(PrepareToWrite(path)).absolutePath())
{
    m_held = FolderLockCalls().take(QFile::encodeName(m_folder).constData());
}

bool IsWaitingForFolder()
{
    return FolderLockCalls().waiting();
}

FolderLock::~FolderLock()
{
    if (m_held)
        FolderLockCalls().leave(QFile::encodeName(m_folder).constData());
}

FileChange ChangeFile(const QString& path,
                      const std::function<std::optional<QByteArray>(const std::optional<QByteArray>& held)>& change)
{
    const FolderLock lock(path);
    if (!lock.Held())
        return FileChange::Failed;
    const std::optional<QByteArray> content = change(ReadFile(path));
    if (!content)
        return FileChange::Left;
    return SaveFile(path, *content) ? FileChange::Saved : FileChange::Failed;
}

bool AppendToFile(const QString& path, QByteArrayView bytes)
{
    const QString resolved = PrepareToWrite(path);
    QFile file(resolved);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 oldSize = file.size();
    WriteTrace& trace = WriteTrace::Instance();
    // Traced, an append stops halfway once, as a crash could stop it.
    const qsizetype half = trace.Active() ? bytes.size() / 2 : 0;
    const auto writePart = [&file](QByteArrayView part) { return file.write(part.data(), part.size()) == part.size(); };
    if (writePart(bytes.first(half))) {
        trace.Note("appending", resolved, false);
        if (writePart(bytes.sliced(half))) {
            trace.Note("appended", resolved, true);
            return true;
        }
    }
    file.resize(oldSize);
    return false;
}

QStringList SplitLines(QByteArrayView bytes)
{
    QStringList lines;
    while (!bytes.empty())
        lines << FromGbk(TakeLine(bytes));
    return lines;
}

bool ForEachLine(const QString& path, const std::function<void(QByteArrayView)>& take)
{
    constexpr qint64 kPieceSize = 64 * 1024;
    QFile file;
    if (!OpenToRead(file, path))
        return false;
    QByteArray pending;
    for (QByteArray piece; !(piece = file.read(kPieceSize)).isEmpty();) {
        pending += piece;
        const qsizetype whole = pending.lastIndexOf('\n') + 1;
        for (QByteArrayView lines = QByteArrayView(pending).first(whole); !lines.empty();)
            take(TakeLine(lines));
        pending.remove(0, whole);
    }
    for (QByteArrayView rest = pending; !rest.empty();)
        take(TakeLine(rest));
    return file.error() == QFile::NoError;
}

QStringList ReadLines(const QString& path)
{
    return SplitLines(ReadFile(path).value_or(QByteArray()));
}

bool SaveLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToGbk(line) + "\r\n";
    return SaveFile(path, bytes);
}
