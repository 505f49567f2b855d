#include "libs/codecs/base64.h"
#include "libs/codecs/blowfish.h"
#include "libs/codecs/compression.h"
#include "support/environment.h"

namespace {

// The published vectors give each half as a big-endian word.
QByteArray Block(const char* hex)
{
    QByteArray block = QByteArray::fromHex(hex);
    std::reverse(block.begin(), block.begin() + 4);
    std::reverse(block.begin() + 4, block.end());
    return block;
}

TEST(Blowfish, MatchesThePublishedVectorsWithLittleEndianHalves)
{
    const struct {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    };
    for (const auto& [key, plain, cipher] : cases) {
        const CBlowfish blowfish(QByteArray::fromHex(key));
        QByteArray buffer = Block(plain).repeated(2);
        EXPECT_TRUE(blowfish.EncryptBuffer(buffer));
        EXPECT_EQ(buffer, Block(cipher).repeated(2)) << key;
        EXPECT_TRUE(blowfish.DecryptBuffer(buffer));
        EXPECT_EQ(buffer, Block(plain).repeated(2)) << key;
    }
}

TEST(Blowfish, LeavesAPartialBlockAlone)
{
    const CBlowfish blowfish("key");
    QByteArray buffer = "twelve bytes";
    EXPECT_FALSE(blowfish.EncryptBuffer(buffer));
    EXPECT_FALSE(blowfish.DecryptBuffer(buffer));
    EXPECT_EQ(buffer, "twelve bytes");
    EXPECT_TRUE(blowfish.EncryptBuffer({}));
}

TEST(Base64, MatchesThePublishedVectors)
{
    const std::pair<QByteArray, QByteArray> cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(CBase64::EncodeToBytes(plain), text);
        EXPECT_EQ(CBase64::DecodeBytes(text), plain);
    }
}

TEST(Base64, BreaksLinesOnlyAfterCompleteGroups)
{
    const QString line(72, 'A');
    EXPECT_EQ(CBase64::Encode(QByteArray(53, 0)), line.left(71) + "=");
    EXPECT_EQ(CBase64::Encode(QByteArray(54, 0)), line + "\r\n");
    EXPECT_EQ(CBase64::Encode(QByteArray(111, 0)), line + "\r\n" + line + "\r\nAAAA");
    EXPECT_EQ(CBase64::EncodeToBytes(QByteArray(57, 0)), QByteArray(76, 'A'));
}

TEST(Base64, SkipsWhiteSpaceStopsAtPaddingAndRefusesTheRest)
{
    for (const char* text : {"Zm 9v", "Zm9v\r\n", "Zm9v=?"})
        EXPECT_EQ(CBase64::DecodeString(text), "foo") << text;
    EXPECT_EQ(CBase64::DecodeString("Zg="), "f");
    for (const char* text : {"Zm9", "Zm9?", "Z===", "Zm9vZ", "Zm-_"})
        EXPECT_EQ(CBase64::DecodeString(text), std::nullopt) << text;
}

TEST(Inflate, KeepsToItsLimit)
{
    for (const qsizetype size : {0, 5, 16 * 1024, 100'000}) {
        const QByteArray plain(size, 'x');
        EXPECT_EQ(Inflate(Deflate(plain), size), plain);
        EXPECT_EQ(Inflate(Deflate(plain) + "padding", 1 << 30), plain);
        EXPECT_EQ(Inflate(Deflate(plain), size - 1), std::nullopt);
    }
}

TEST(Inflate, RefusesDamagedStreams)
{
    QByteArray stream = QByteArray::fromHex("789ccb48cdc9c90700062c0215");
    EXPECT_EQ(Inflate(stream, 100), "hello");
    for (qsizetype size = 0; size < stream.size(); ++size)
        EXPECT_EQ(Inflate(stream.first(size), 100), std::nullopt);
    stream.back() = 0;
    EXPECT_EQ(Inflate(stream, 100), std::nullopt);
}

} // namespace
