#include "libs/codecs/blowfish.h"
#include "libs/crypto/hash.h"
#include "terminal/core/files/file_cipher.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/settings_fixture.h"

namespace {

using EncipheredFiles = SettingsFiles;

constexpr qsizetype kChunk = CFileCipher::kChunkSize;
const QByteArray kKey = "key";

QByteArray PlainChunk(qsizetype size, char fill)
{
    return '\0' + QByteArray(size - 8, fill) + QByteArray(7, 0);
}

QByteArray Encipher(const QByteArrayList& chunks)
{
    ByteWriter out;
    QByteArray chain = MD5BIN_Buffer(kKey + '\0');
    for (const QByteArray& chunk : chunks) {
        std::vector<uint32_t> k = ParseRecords<uint32_t>(MD5BIN_Buffer(MD5BIN_Buffer(chain)));
        for (ByteReader in(chunk); !in.AtEnd();) {
            uint32_t y = in.U32(), z = in.U32(), sum = 0;
            for (int round = 0; round < 16; ++round) {
                sum += 0x9E3779B9;
                y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
                z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
            }
            out.U32(k[0] = y).U32(k[1] = z);
        }
        chain = out.Data().right(16);
    }
    return out.Take();
}

TEST_F(EncipheredFiles, AKnownBufferDeciphersOnlyWithItsKey)
{
    const QByteArray data = QByteArray::fromHex("2a704cdf7f42bbe79de7c4002e6a6becdc8665ced5e007ec");
    EXPECT_EQ(CFileCipher::DecryptBuffer(data, g_dataFileKeys.stockGroups), "hello, world!");
    EXPECT_EQ(CFileCipher::DecryptBuffer(data, kKey), std::nullopt);
}

TEST_F(EncipheredFiles, EachChunkIsKeyedByTheOneBefore)
{
    const QByteArray data = Encipher({PlainChunk(kChunk, 'a'), PlainChunk(kChunk, 'b'), PlainChunk(64, 'c')});
    const QByteArray twoChunks = QByteArray(kChunk - 8, 'a') + QByteArray(kChunk - 8, 'b');
    EXPECT_TRUE(CFileCipher::DecryptBuffer(data, kKey) == twoChunks + QByteArray(56, 'c'));

    PutUserFile("in", data.first(2 * kChunk));
    EXPECT_TRUE(CFileCipher::DecryptFile(UserPath("in"), UserPath("new\\folder\\out"), kKey));
    EXPECT_TRUE(UserFile("new/folder/out") == twoChunks);
}

TEST_F(EncipheredFiles, DamagedDataLeavesNoOutput)
{
    const QByteArray cases[] = {
        {},
        QByteArray(20, 'x'),
        Encipher({PlainChunk(kChunk, 'a'), PlainChunk(8, 'b')}),
        Encipher({PlainChunk(16, 'a').replace(9, 1, "x")}),
        Encipher({'\x09' + QByteArray(15, 0)}),
    };
    for (const QByteArray& data : cases) {
        EXPECT_FALSE(CFileCipher::DecryptBuffer(data, kKey)) << data.size();
        PutUserFile("in", data);
        EXPECT_FALSE(CFileCipher::DecryptFile(UserPath("in"), UserPath("out"), kKey));
        EXPECT_EQ(ListFiles(g_userDir), QStringList{"in"});
    }
    EXPECT_EQ(CFileCipher::DecryptBuffer(Encipher({'\x08' + QByteArray(15, 0)}), kKey), "");
}

TEST_F(EncipheredFiles, ShareReformFilesKeepTheirLastBlockAsStored)
{
    const auto encipher = [](QByteArray bytes, size_t length) {
        CBlowfish("mhtz_36847521").EncryptBuffer(std::span(bytes).first(length));
        return bytes;
    };
    const QByteArray record = ByteWriter().Text("600000", 7).U8(1).PadTo(74).I32(20060512).Take();
    PutUserFile("hq_cache/gqgg.tdt", encipher("###1600000\nplan.", 8));
    for (const char* surplus : {"", "four"}) {
        PutUserFile("hq_cache/gqgg.dat", encipher(record + record + surplus, 152));
        ASSERT_TRUE(LoadShareReformData());
        EXPECT_EQ(BytesOfRecords(g_shareReformTable).toByteArray(), record + record);
        EXPECT_EQ(g_shareReformText, "###1600000\nplan.");
    }

    PutUserFile("hq_cache/gqgg.dat", "");
    RemoveFile(HqCachePath("gqgg.tdt"));
    EXPECT_FALSE(LoadShareReformData());
    ASSERT_EQ(g_shareReformTable.size(), 2u);
    EXPECT_EQ(int(g_shareReformTable[1].put.exerciseDate), 20060512);
}

} // namespace
