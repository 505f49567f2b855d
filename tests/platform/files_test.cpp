#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shared_object.h"
#include "support/environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Paths, IgnoreCaseAndTheKindOfSlash)
{
    const QString home = TestDirectory();
    ASSERT_TRUE(SaveFile(home + "Zezevi/sh/KqvW.Ini", "x"));
    EXPECT_EQ(ResolvePath(home + "zezevi\\SH\\kqvw.ini"), home + "Zezevi/sh/KqvW.Ini");
    EXPECT_EQ(ResolvePath("ZEZEVI\\New\\a.day"), "Zezevi/New/a.day");

    ASSERT_TRUE(SaveFile(home + "zezevi\\sh\\kqvw.INI", "y"));
    EXPECT_EQ(ListFiles(home + "zezevi/sh", "*.ini"), QStringList{"KqvW.Ini"});
    EXPECT_EQ(ReadFile(home + "ZEZEVI/SH/KQVW.INI"), "y");
}

TEST(Paths, NamesFromOutsideCannotLeaveTheirFolder)
{
    for (const QString name : {"", ".", "..", "../x", "a/../../x", "a\\..\\x", "/etc/x", "\\x", "c:x", "a\nb"}) {
        EXPECT_FALSE(IsSafeFileName(name)) << name;
        EXPECT_FALSE(IsSafeRelativePath(name)) << name;
        EXPECT_TRUE(IsSafeFileName(MakeSafeFileName(name))) << name;
    }
    EXPECT_TRUE(IsSafeFileName(u"47#IF2406.day"));
    EXPECT_TRUE(IsSafeRelativePath(u"pad\\版面.sp"));
    EXPECT_FALSE(IsSafeFileName(u"pad/a.sp"));
}

TEST(Paths, HomeIsTheCurrentDirectoryOnlyWhenItHoldsTheConfiguration)
{
    EXPECT_EQ(FindHomeDirectory(), ProgramDirectory());
    SaveFile("Connect.CFG", "");
    EXPECT_EQ(FindHomeDirectory(), TestDirectory());
}

TEST(Files, AShortRecordFileCountsAsAbsent)
{
    ASSERT_TRUE(SaveRecords("r.dat", std::vector<int32_t>{1, 2}));
    EXPECT_THAT(ReadRecords<int32_t>("r.dat"), testing::ElementsAre(1, 2));
    ASSERT_TRUE(AppendToFile("r.dat", "x"));
    EXPECT_TRUE(ReadRecords<int32_t>("r.dat").empty());
    EXPECT_FALSE(ReadRecord<int32_t>("missing.dat"));
}

// A FIFO or a folder where a file should be reads as a file that cannot be read, at once: opening a FIFO that no one
// writes would otherwise hold the reader for good. Each read runs in a child, which an alarm ends if it is held.
TEST(Files, AFifoOrAFolderInPlaceOfAFileReadsAsUnreadable)
{
    ASSERT_EQ(mkfifo("Fifo.day", 0600), 0);
    ASSERT_TRUE(QDir().mkdir("Folder.day"));
    for (const QString name : {"fifo.DAY", "Folder.day"}) {
        const auto reads = [&] {
            char place[64];
            return ReadLastRecordsTo(name, 32, 2, [&](size_t) { return place; }) || ReadFile(name) ||
                   IsFileReadable(name) || ForEachLine(name, [](QByteArrayView) {}) || IsWholeSharedObjectFile(name);
        };
        EXPECT_EXIT(
            {
                alarm(60);
                std::exit(reads() ? 1 : 0);
            },
            testing::ExitedWithCode(0), "")
            << name.toStdString();
    }
}

// Into the caller's room: fewer bytes at the file's end, none past it, nothing from a file that is not there.
TEST(Files, APartIsReadStraightIntoItsRoom)
{
    ASSERT_TRUE(SaveFile("Part.dat", "0123456789"));
    const std::tuple<qint64, int, QByteArray> cases[] = {
        {0, 4, "0123"}, {6, 8, "6789"}, {10, 3, ""}, {20, 3, ""}, {0, 0, ""},
    };
    for (const auto& [offset, size, expected] : cases) {
        QByteArray room(size, '-');
        const auto read = ReadFilePartTo("part.DAT", offset, {room.data(), size_t(size)});
        ASSERT_TRUE(read) << offset;
        EXPECT_EQ(room.first(qsizetype(*read)), expected) << offset;
        EXPECT_EQ(room.sliced(qsizetype(*read)), QByteArray(size - qsizetype(*read), '-')) << offset;
    }
    char room[4];
    EXPECT_FALSE(ReadFilePartTo("missing.dat", 0, room));
    EXPECT_FALSE(ReadFilePartTo("part.dat", -1, room));
    QDir().mkdir("folder.dat");
    EXPECT_FALSE(ReadFilePartTo("folder.dat", 0, room));
}

// A file that already holds the bytes is the same file afterwards: nothing was staged, synced or renamed.
TEST(Files, AnUnchangedFileIsNotWrittenAgain)
{
    ASSERT_TRUE(SaveFileIfChanged("kept.dat", "same"));
    const HeldFile first("kept.dat");
    ASSERT_TRUE(first.Held());
    ASSERT_TRUE(SaveFileIfChanged("kept.dat", "same"));
    EXPECT_TRUE(first.Same());
    for (const QByteArray& other : {QByteArray("samf"), QByteArray("same, and more"), QByteArray()}) {
        ASSERT_TRUE(SaveFileIfChanged("kept.dat", other));
        EXPECT_EQ(ReadFile("kept.dat"), other);
    }
    EXPECT_FALSE(first.Same());
}

// A file read a piece at a time gives the same lines as one read whole, also where a line crosses a piece.
TEST(Files, LinesReadInPiecesAreTheWholeFilesLines)
{
    const QByteArray longLine(100'000, 'x');
    for (const QByteArray& bytes : {QByteArray("a\r\nb\n\nc"), QByteArray("a\nb\n"), QByteArray(""),
                                    QByteArray(65'535, 'y') + "\r\nz\r\n" + longLine + "\n" + longLine}) {
        ASSERT_TRUE(SaveFile("Lines.txt", bytes));
        QStringList lines;
        EXPECT_TRUE(ForEachLine("lines.TXT", [&](QByteArrayView line) { lines << FromGbk(line); }));
        EXPECT_EQ(lines, SplitLines(bytes)) << bytes.left(20).toStdString();
    }
    EXPECT_FALSE(ForEachLine("missing.txt", [](QByteArrayView) { FAIL(); }));
}

TEST(Files, EmptyingAFolderSparesDotFilesAndWhatLinksPointTo)
{
    for (const char* name : {"cache/a.dat", "cache/sub/b.dat", "cache/.keep", "other/c.dat"})
        SaveFile(name, "x");
    QFile::link(TestDirectory() + "other", "cache/link");
    DeleteFolderContents({});
    DeleteFolderContents("Cache");
    EXPECT_THAT(QDir("cache").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                testing::ElementsAre(".keep"));
    EXPECT_TRUE(IsFileReadable("other/c.dat"));
}

TEST(Files, AFailedWriteLeavesTheOldFileWhole)
{
    ASSERT_TRUE(SaveFile("a.dat", "old"));
    for (const int size : {100, 100'000}) {
        bool saved = true;
        bool appended = true;
        {
            const FullDisk disk(10);
            saved = SaveFile("a.dat", QByteArray(size, 'n'));
            appended = AppendToFile("a.dat", QByteArray(size, 'n'));
        }
        EXPECT_FALSE(saved || appended);
        EXPECT_EQ(FileErrorText(), "文件超出了允许的大小");
        EXPECT_EQ(ReadFile("a.dat"), "old");
        EXPECT_EQ(ListFiles("."), QStringList{"a.dat"});
    }
    EXPECT_FALSE(SaveFile("a.dat/b.dat", "new"));
    EXPECT_EQ(FileErrorText(), "找不到指定的路径");
}

TEST(Files, AKilledSaveLeavesAHiddenCopyThatOnlyTheNextStartTakesAway)
{
    ASSERT_TRUE(SaveFile("0612a.txt", "old"));
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions("0612a.txt", mode);
    ASSERT_TRUE(DiesAtWriteMoment(1, [] { SaveFile("0612a.txt", "new"); }));
    const QStringList staged = QDir(".").entryList({"*.kqvtmp"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(staged.size(), 1);
    EXPECT_TRUE(staged[0].startsWith(".0612a.txt."));
    EXPECT_EQ(ListFiles(".", "0612*.*"), QStringList{"0612a.txt"});

    // A user's files of like names, and a copy that this running process is writing.
    const QString ours = "." + QString::number(QCoreApplication::applicationPid()) + ".AbCdEf.kqvtmp";
    const QStringList kept = {"0612a.txt.cAcbnK", ".0612a.txt.12.AbCdEf.tmp", "report.kqvtmp", ".0612b.txt" + ours};
    for (const QString& name : kept)
        ASSERT_TRUE(SaveFile(name, "mine"));
    RemoveStaleStagedFiles(".");
    EXPECT_THAT(QDir(".").entryList(QDir::Files | QDir::Hidden, QDir::Name),
                testing::UnorderedElementsAreArray(kept + QStringList{"0612a.txt"}));
    EXPECT_EQ(ReadFile("0612a.txt"), "old");

    ASSERT_TRUE(SaveFile("0612a.txt", "new"));
    constexpr QFile::Permissions kOwnerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions("0612a.txt") & kOwnerGroupOther, mode);
}

TEST(Profile, ReadsNumbersAndQuotesByThePrivateProfileRules)
{
    const Profile ini = Profile::FromBytes(ToGbk(u"[ Other ] x\r\n a = 12股\r\nb=-3\nc=0x1F\r\nd=abc\r\ne=\r\n;f=1\r\n"
                                                 u"g=4294967295\r\nA=99\r\nname= \" 浦发 \" \r\n[other]\r\nh=1"));
    const std::pair<const char*, int> numbers[] = {{"A", 12}, {"b", -3}, {"c", 31}, {"d", 0},
                                                   {"e", 7},  {"f", 7},  {"g", -1}, {"h", 7}};
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(ini.Int("OTHER", key, 7), value) << key;
    EXPECT_EQ(ini.Text("other", "Name"), " 浦发 ");
    EXPECT_EQ(ini.Text("other", "e", "fallback"), "");
}

// A file read whole at start-up: what a later line says replaces what an earlier one said.
TEST(Profile, LaterLinesHoldByTheLaterHoldsRules)
{
    const Profile ini = Profile::FromBytes(ToGbk(u"a=9\r\n[mark] x\r\nb=9\r\n[mark]\r\na=1\r\nA = 2\r\n[]\r\nc=0x5\r\n"
                                                 u";d=4\r\ne = 7 // 红 \r\nf=//5\r\ng=5// x\r\nh=12股\r\ni=-3\r\n"
                                                 u"j=\r\nk=99999999999\r\nname= \" 浦发 \" \r\n[ other ]\r\nl=1"),
                                           ProfileRules::LaterHolds);
    const std::pair<const char*, int> numbers[] = {{"a", 2},
                                                   {"b", 8},
                                                   {"c", 0},
                                                   {";D", 4},
                                                   {"e", 7},
                                                   {"f", 0},
                                                   {"g", 5},
                                                   {"h", 12},
                                                   {"i", -3},
                                                   {"j", 8},
                                                   {"k", std::numeric_limits<int>::max()}};
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(ini.Int("MARK", key, 8), value) << key;
    EXPECT_EQ(ini.Text("Mark", "name"), "\" 浦发 \"");
    EXPECT_EQ(ini.Int("other", "l", 8), 8) << "a header is the name between the brackets, blanks and all";
    EXPECT_EQ(ini.Int(" OTHER ", "l", 8), 1);
    EXPECT_EQ(ini.Int("", "a", 8), 8) << "a key before the first header belongs to no section";
}

TEST(Profile, SavingKeepsOrderCommentsAndUnknownKeys)
{
    SaveLines("a.ini", {"; 说明", "[One]", "Key=1", "Unknown = x", "", "[Two]", "Gone=1"});
    Profile ini("A.INI");
    ini.SetInt("one", "KEY", 2);
    ini.SetText("one", "New", "值\r\n[Forged]");
    ini.RemoveKey("two", "gone");
    ini.SetStruct("Three", "S", "\x01\xFF\x02");
    ASSERT_TRUE(ini.Save());

    EXPECT_EQ(ReadFile("a.ini"), ToGbk(u"; 说明\r\n[One]\r\nKey=2\r\nUnknown = x\r\nNew=值  [Forged]\r\n\r\n[Two]\r\n"
                                       u"[Three]\r\nS=01FF0202\r\n"));
    EXPECT_EQ(Profile("a.ini").Struct("three", "s", 3), "\x01\xFF\x02");
}

// A profile whose values end as they were leaves its file unwritten, as does one set to the values it holds.
TEST(Profile, ValuesSetBackOrSetAgainWriteNothing)
{
    SaveLines("kept.ini", {"[USER]", "UserName=GUEST", "SavePass=0"});
    const HeldFile first("kept.ini");
    ASSERT_TRUE(first.Held());
    Profile ini("kept.ini");
    ini.SetText("User", "UserName", "newbie");
    ini.SetText("User", "UserName", "GUEST");
    ini.SetInt("USER", "SavePass", 0);
    ASSERT_TRUE(ini.Save());
    EXPECT_TRUE(first.Same());
    ini.SetInt("USER", "SavePass", 1);
    ASSERT_TRUE(ini.Save());
    EXPECT_FALSE(first.Same());
    EXPECT_EQ(Profile("kept.ini").Int("USER", "SavePass"), 1);
}

// Two programs hold the same settings file; each save makes only its own changes on what the file holds by then.
TEST(Profile, EachSaveKeepsWhatAnotherWroteMeanwhile)
{
    SaveLines("shared.ini", {"; 说明", "[Other]", "CHECKPWD=1", "LOCKTIME=5", "[Gone]", "x=1"});
    Profile first("shared.ini");
    Profile second("shared.ini");
    first.SetInt("other", "CHECKPWD", 0);
    first.RemoveSection("gone");
    ASSERT_TRUE(first.Save());
    second.SetInt("Other", "LOCKTIME", 9);
    second.SetText("New", "key", "值");
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(ReadFile("shared.ini"), ToGbk(u"; 说明\r\n[Other]\r\nCHECKPWD=0\r\nLOCKTIME=9\r\n[New]\r\nkey=值\r\n"));
    // After its save a profile holds the file's values, the other's too.
    EXPECT_EQ(second.Int("Other", "CHECKPWD"), 0);
    first.RemoveKey("Other", "LOCKTIME");
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(Profile("shared.ini").Keys("Other"), QStringList{"CHECKPWD"});
    EXPECT_EQ(Profile("shared.ini").Text("new", "KEY"), "值");
}

TEST(Profile, DamageGivesTheDefaults)
{
    const Profile ini =
        Profile::FromBytes(QByteArrayView("\xFF\0[\r\n=\r\nk=1\r\n[a\r\n\xC6=\xC6\r\ns=0102FF\r\n[", 31));
    EXPECT_EQ(ini.Int("", "k", 5), 5);
    EXPECT_FALSE(ini.Struct("a", "s", 2));
    EXPECT_FALSE(ini.Struct("a", "s", 3));
}

// Each of several processes adds one to a count in a file many times over; without the lock, two of them read the
// same count and one addition is lost.
TEST(Files, ChangesOfSeveralProgramsToOneFileAreNeverLost)
{
    constexpr int kPrograms = 4;
    constexpr int kChanges = 200;
    ASSERT_TRUE(SaveFile("shared/count.txt", "0"));
    const auto addOne = [](const std::optional<QByteArray>& held) {
        return std::optional(QByteArray::number(held.value_or("0").toInt() + 1));
    };
    std::vector<pid_t> children;
    for (int program = 0; program < kPrograms; ++program) {
        if (const pid_t child = fork(); child == 0) {
            for (int change = 0; change < kChanges; ++change) {
                if (ChangeFile("shared/count.txt", addOne) != FileChange::Saved)
                    _exit(EXIT_FAILURE);
            }
            _exit(EXIT_SUCCESS);
        } else {
            children.push_back(child);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
    }
    EXPECT_EQ(ReadFile("shared/count.txt"), QByteArray::number(kPrograms * kChanges));
}

// The folder is held by another open description of it, as another program would hold it. The wait lets the events
// run, and its end comes with the clock's: a program stopped in its hold costs the change, and nothing of the profile.
TEST(Files, AFolderHeldElsewhereIsWaitedForWhileEventsRunAndThenRefused)
{
    ASSERT_TRUE(SaveFile("held/f.txt", "old"));
    const int other = open("held", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const auto write = [](const char* bytes) {
        return ChangeFile("held/f.txt", [bytes](auto&) { return std::optional<QByteArray>(bytes); });
    };

    int events = 0;
    QTimer::singleShot(0, [&] { ++events, flock(other, LOCK_UN); });
    EXPECT_EQ(write("taken once free"), FileChange::Saved);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(ReadFile("held/f.txt"), "taken once free");

    ASSERT_EQ(flock(other, LOCK_EX), 0);
    Profile profile("held/s.ini");
    profile.SetInt("Other", "QDJM", 2300);
    const auto refused = [&](const std::function<bool()>& save) {
        QTimer::singleShot(0, [&] { ++events, Clock::Advance(kFolderLockPatience); });
        return !save() && FileErrorText() == "另一个程序正在写入这个文件夹";
    };
    EXPECT_TRUE(refused([&] { return write("new") == FileChange::Saved; }));
    EXPECT_EQ(events, 2);
    EXPECT_EQ(ReadFile("held/f.txt"), "taken once free");

    close(other);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(Profile("held/s.ini").Int("Other", "QDJM"), 2300);
}

// Once a wait for a folder has run out, the next locks of it are refused at once with the same reason, so that one
// act of the user that saves several files waits once; a lock of it that is taken again ends that.
TEST(Files, AFolderThatRanOutItsPatienceIsRefusedAtOnceUntilItIsTakenAgain)
{
    ASSERT_TRUE(SaveFile("held/f.txt", "old"));
    Profile profile("held/s.ini");
    profile.SetInt("Other", "QDJM", 2300);
    const auto write = [] { return ChangeFile("held/f.txt", [](auto&) { return std::optional<QByteArray>("new"); }); };
    {
        const HeldFolder held("held");
        EXPECT_EQ(write(), FileChange::Failed);
        for (int save = 0; save < 3; ++save) {
            EXPECT_FALSE(profile.Save());
            EXPECT_EQ(FileErrorText(), "另一个程序正在写入这个文件夹");
        }
        Profile elsewhere("elsewhere/s.ini");
        elsewhere.SetInt("Other", "QDJM", 1);
        EXPECT_TRUE(elsewhere.Save());
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_EQ(write(), FileChange::Saved);
    const HeldFolder held("held");
    EXPECT_FALSE(profile.Save());
    EXPECT_EQ(held.Waits(), 1);
    EXPECT_EQ(ReadFile("held/f.txt"), "new");
    EXPECT_FALSE(FileExists("held/s.ini"));
}

// A change of a folder that an event makes while another change of it waits (a timer's, or a line's answer) joins that
// wait instead of waiting for its own program: once the other program lets go, both are made, the one that waited on
// what the other wrote; while the other keeps it, both are refused with its reason when the first one's patience ends.
TEST(Files, AChangeMadeWhileItsFolderIsWaitedForJoinsTheWait)
{
    const auto append = [](const char* piece) {
        return ChangeFile("held/f.txt", [piece](const std::optional<QByteArray>& held) {
            return std::optional<QByteArray>(held.value_or(QByteArray()) + piece);
        });
    };
    const struct {
        HeldFolder::Hold hold;
        FileChange changes;
        const char* reason;
        const char* saved;
    } cases[] = {
        {HeldFolder::Hold::AMoment, FileChange::Saved, "", "timer, dialog"},
        {HeldFolder::Hold::PastThePatience, FileChange::Failed, "另一个程序正在写入这个文件夹", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.saved);
        ASSERT_TRUE(SaveFile("held/f.txt", ""));
        std::optional<FileChange> during;
        QString whyDuring;
        FileChange first{};
        QString why;
        {
            HeldFolder held("held", each.hold);
            held.DuringWait([&] {
                during = append("timer, ");
                whyDuring = during == FileChange::Saved ? QString() : FileErrorText();
            });
            first = append("dialog");
            why = first == FileChange::Saved ? QString() : FileErrorText();
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_EQ(during, each.changes);
        EXPECT_EQ(first, each.changes);
        EXPECT_EQ(whyDuring, each.reason);
        EXPECT_EQ(why, each.reason);
        EXPECT_EQ(ReadFile("held/f.txt"), each.saved);
    }
    EXPECT_EQ(append("again"), FileChange::Saved);
}

// A loaded library with its own copy of this code, as the trading library is, locks through the program's locks: its
// change during the program's wait for the folder joins that wait instead of waiting for the program.
TEST(Files, AChangeOfALoadedLibraryJoinsTheProgramsWaitForTheFolder)
{
    Module module(ProgramDirectory() + "folder_lock_module.so");
    const auto changeInModule = module.Find<int(const char*, const char*)>("ChangeFileInModule");
    ASSERT_TRUE(changeInModule) << module.Error().toStdString();
    ASSERT_TRUE(QDir().mkpath("held"));
    std::optional<int> during;
    {
        HeldFolder held("held", HeldFolder::Hold::AMoment);
        held.DuringWait([&] {
            during = changeInModule(QFile::encodeName(QDir::current().absoluteFilePath("held/g.txt")), "library");
        });
        EXPECT_EQ(ChangeFile("held/f.txt", [](auto&) { return std::optional<QByteArray>("program"); }),
                  FileChange::Saved);
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_EQ(during, int(FileChange::Saved));
    EXPECT_EQ(ReadFile("held/g.txt"), "library");
}

// A timer's save refused during a dialog's refused save keeps its change beside the dialog's, for the next save.
TEST(Profile, ChangesRefusedDuringAnotherSavesWaitAreAllKeptForTheRun)
{
    ASSERT_TRUE(QDir().mkpath("held"));
    UnsavedProfile unsaved;
    const auto save = [&](const char* key, int value) {
        Profile file = unsaved.Open("held/s.ini");
        file.SetInt("Other", key, value);
        return unsaved.Save(std::move(file));
    };
    {
        HeldFolder held("held");
        held.DuringWait([&] { EXPECT_FALSE(save("Timer", 1)); });
        EXPECT_FALSE(save("Dialog", 2));
        EXPECT_EQ(held.Waits(), 1);
    }
    const Profile kept = unsaved.Open("held/s.ini");
    EXPECT_EQ(kept.Int("Other", "Timer"), 1);
    EXPECT_EQ(kept.Int("Other", "Dialog"), 2);
    ASSERT_TRUE(save("Next", 3));
    EXPECT_FALSE(unsaved.Keeps("held/s.ini"));
    const Profile saved("held/s.ini");
    EXPECT_EQ(saved.Keys("Other"), QStringList({"Timer", "Dialog", "Next"}));
}

TEST(Files, AChangeThatLeavesTheFileOrCannotLockItWritesNothing)
{
    ASSERT_TRUE(SaveFile("a/f.txt", "old"));
    int calls = 0;
    EXPECT_EQ(ChangeFile("a/f.txt",
                         [&](const std::optional<QByteArray>& held) {
                             ++calls;
                             EXPECT_EQ(held, "old");
                             // A change may make another in the same folder: the lock is taken once.
                             EXPECT_EQ(ChangeFile("a/g.txt", [](auto&) { return std::optional<QByteArray>("g"); }),
                                       FileChange::Saved);
                             return std::optional<QByteArray>();
                         }),
              FileChange::Left);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadFile("a/f.txt"), "old");
    EXPECT_EQ(ReadFile("a/g.txt"), "g");
    EXPECT_EQ(ChangeFile("missing/f.txt",
                         [](const std::optional<QByteArray>& held) {
                             EXPECT_FALSE(held);
                             return std::optional<QByteArray>("new");
                         }),
              FileChange::Saved);
    EXPECT_EQ(ReadFile("missing/f.txt"), "new");
}
