#include "libs/codecs/compression.h"
#include "terminal/core/files/unzip.h"
#include "terminal/core/files/zip_reader.h"
#include "terminal/core/settings/settings_fixture.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using testing::FieldsAre;

struct Entry {
    QString name;
    QByteArray content = "content";
    bool deflated = false;
    uint32_t crcError = 0;
    int sizeError = 0;
};

QByteArray Archive(const std::vector<Entry>& entries, qsizetype commentSize = 0)
{
    ByteWriter out, directory;
    for (const Entry& entry : entries) {
        const QByteArray data = entry.deflated ? Deflate(entry.content).sliced(2).chopped(4) : entry.content;
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()), entry.content.size());
        const QByteArray name = ToGbk(entry.name);
        ByteWriter common;
        common.U16(20).U16(0).U16(entry.deflated ? 8 : 0).U16(10 << 11 | 30 << 5).U16(26 << 9 | 5 << 5 | 12);
        common.U32(crc ^ entry.crcError).U32(data.size()).U32(entry.content.size() + entry.sizeError);
        common.U16(name.size()).U16(4);
        constexpr uint32_t kSetUidLink = 0124777u << 16;
        directory.U32(0x02014B50).U16(0x0314).Bytes(common.Data()).U16(1).U32(0).U32(kSetUidLink).U32(out.Size());
        directory.Bytes(name).Zeros(5);
        out.U32(0x04034B50).Bytes(common.Data()).Bytes(name).Zeros(4).Bytes(data);
    }
    const qsizetype offset = out.Size();
    out.Bytes(directory.Data()).U32(0x06054B50).U32(0).U16(entries.size()).U16(entries.size());
    return out.U32(directory.Size()).U32(offset).U16(commentSize).Zeros(commentSize).Take();
}

class Zip : public SettingsFiles {
protected:
    static UnzipResult Unzip(const QByteArray& archive)
    {
        PutUserFile("package.zip", archive);
        return UnzipToFolder(UserPath("package.zip"), UserPath("out"));
    }

    static int ErrorOfReading(const QByteArray& archive, qsizetype bytes = 100)
    {
        PutUserFile("package.zip", archive);
        try {
            CZipReader reader(UserPath("package.zip"));
            reader.OpenCurrentFile();
            reader.ReadCurrentFile(bytes);
            reader.CloseCurrentFile();
            return 0;
        } catch (const ZipError& error) {
            return error.code;
        }
    }
};

TEST_F(Zip, UnpacksPlainFilesAndFoldersFromBehindAStub)
{
    QByteArray big;
    for (int number = 0; number < 40'000; ++number)
        big += QByteArray::number(number * 7919);
    PutUserFile("out/embwt.cfg", "old");
    QFile::setPermissions(UserPath("out/embwt.cfg"), QFile::ReadOwner);

    const std::vector<Entry> entries = {
        {"empty/", ""}, {"a/b\\资料.txt", big, true}, {"stored", big}, {"nothing", "", true}, {"EMBWT.cfg", "new"}};
    EXPECT_THAT(Unzip("a stub" + Archive(entries, 60'000)), FieldsAre(true, true, false));
    EXPECT_TRUE(UserFile("out/a/b/资料.txt") == big && UserFile("out/stored") == big);
    EXPECT_EQ(UserFile("out/nothing"), "");
    EXPECT_EQ(UserFile("out/embwt.cfg"), "new");
    EXPECT_TRUE(QFileInfo(UserPath("out/empty")).isDir());
    const QFileInfo file(UserPath("out/stored"));
    EXPECT_EQ(file.lastModified(), QDateTime({2006, 5, 12}, {10, 30}));
    EXPECT_FALSE(file.isSymLink() || file.permission(QFile::ExeOwner));
}

TEST_F(Zip, WritesNothingOutsideItsFolder)
{
    for (const QString& name : QStringList{"../x", "a\\..\\..\\x", UserPath("x"), "c:x", "../d/", ""}) {
        EXPECT_THAT(Unzip(Archive({{name}, {"newhost.lst"}})), FieldsAre(false, false, true)) << name;
        EXPECT_FALSE(FileExists(UserPath("x")) || QDir(UserPath("d")).exists()) << name;
        EXPECT_EQ(ListFiles(UserPath("out")), QStringList{"newhost.lst"});
    }
}

TEST_F(Zip, AFailedEntryLeavesTheOldFile)
{
    PutUserFile("out/embwt.cfg", "old");
    const Entry cases[] = {{.name = "embwt.cfg", .crcError = 1},
                           {.name = "embwt.cfg", .sizeError = 1},
                           {.name = "embwt.cfg", .deflated = true, .sizeError = 1},
                           {.name = "embwt.cfg/beneath a file"}};
    for (const Entry& entry : cases) {
        EXPECT_THAT(Unzip(Archive({entry})), FieldsAre(false, false, false));
        EXPECT_EQ(UserFile("out/embwt.cfg"), "old");
        EXPECT_EQ(ListFiles(UserPath("out")).size(), 1);
    }
}

TEST_F(Zip, ReaderNamesTheFault)
{
    const QByteArray badCrc = Archive({{.name = "a", .crcError = 1}});
    EXPECT_EQ(ErrorOfReading(badCrc), ZipError::BadCrc);
    EXPECT_EQ(ErrorOfReading(badCrc, 3), 0);
    EXPECT_EQ(ErrorOfReading(Archive({})), ZipError::NoEntry);
    EXPECT_EQ(ErrorOfReading(Archive({{"a"}}, 65'535)), ZipError::Malformed);

    const auto withLocal = [](int offset, uint16_t value) {
        return ByteWriter().Bytes(Archive({{"a"}})).Patch(offset, value);
    };
    constexpr int kFlags = 6, kMethod = 8, kCrc = 14;
    EXPECT_EQ(ErrorOfReading(withLocal(kMethod, 8).Take()), ZipError::Malformed);
    EXPECT_EQ(ErrorOfReading(withLocal(kCrc, 0).Take()), ZipError::Malformed);
    EXPECT_EQ(ErrorOfReading(withLocal(kCrc, 0).Patch(kFlags, uint16_t(8)).Take()), 0);
}

// A package is opened without waiting, so that a FIFO in its place cannot hold the terminal. The child that reads it
// is ended by an alarm if it is held.
TEST_F(Zip, AFifoInThePackagesPlaceCannotBeRead)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(UserPath("package.zip")).constData(), 0600), 0);
    const auto error = [] {
        try {
            CZipReader reader(UserPath("package.zip"));
        } catch (const ZipError& error) {
            return int(error.code);
        }
        return 0;
    };
    EXPECT_EXIT(
        {
            alarm(60);
            std::exit(error() == ZipError::CannotRead ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Zip, NoDamageGivesWrongContent)
{
    const QByteArray sound = Archive({{"a", "content content", true}});
    for (qsizetype position = 0; position < sound.size(); ++position) {
        EXPECT_FALSE(Unzip(sound.first(position)).complete) << position;
        QByteArray damaged = sound;
        damaged[position] = char(~damaged[position]);
        Unzip(damaged);
        for (const QString& name : ListFiles(UserPath("out")))
            EXPECT_EQ(UserFile("out/" + name), "content content") << position;
    }
}

} // namespace
