#include "libs/crypto/hash.h"
#include "libs/crypto/rsa.h"
#include "libs/crypto/session_cipher.h"
#include "platform/user_store.h"
#include "support/environment.h"

TEST(Hash, MatchesThePublishedVectorsAndStartsAfreshAfterEachDigest)
{
    const std::pair<int, const char*> cases[] = {
        {THash::Md5, "900150983cd24fb0d6963f7d28e17f72"},
        {THash::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {THash::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const auto& [algorithm, digest] : cases) {
        THash hash(algorithm);
        EXPECT_EQ(hash.Update("a").Update("bc").Final().toHex(), digest);
        EXPECT_EQ(hash.Update("abc").Final().toHex(), digest);
        EXPECT_EQ(hash.DigestSize() * 2, int(strlen(digest)));
    }
    EXPECT_EQ(MD5_Buffer(""), "D41D8CD98F00B204E9800998ECF8427E");

    THash unknown(77);
    EXPECT_EQ(unknown.DigestSize(), 0);
    EXPECT_TRUE(unknown.Update("abc").Final().isEmpty());
}

TEST(Rsa, CarriesASessionKeyAtEverySize)
{
    const QByteArray secret = QByteArray(2, 0) + RandomBytes(30);
    for (int index = 0; index <= 4; ++index) {
        const auto keys = TRsa(RsaBitsOfIndex(index)).R_GeneratePEMKeys();
        ASSERT_TRUE(keys);
        EXPECT_EQ(int(keys->publicKey.bits), RsaBitsOfIndex(index));
        const auto wrapped = TRsa::RSAPublicBuf(secret, keys->publicKey);
        ASSERT_TRUE(wrapped);
        EXPECT_NE(wrapped, TRsa::RSAPublicBuf(secret, keys->publicKey));
        EXPECT_EQ(TRsa::RSAPrivateBuf(*wrapped, keys->privateKey), secret);
    }
    EXPECT_FALSE(TRsa(RsaBitsOfIndex(5)).R_GeneratePEMKeys());
}

TEST(Rsa, RefusesDamagedKeysAndBlocks)
{
    const rsa_key_pair keys = *TRsa(256).R_GeneratePEMKeys();
    const QByteArray wrapped = *TRsa::RSAPublicBuf("secret", keys.publicKey);
    QByteArray one(32, 0);
    one.back() = 1; // deciphers to itself, which is no padded block
    for (const QByteArray& block : {QByteArray(), wrapped.chopped(1), QByteArray(32, '\xFF'), one})
        EXPECT_FALSE(TRsa::RSAPrivateBuf(block, keys.privateKey));

    EXPECT_FALSE(TRsa::RSAPrivateBuf(wrapped, {}));
    for (uint32_t bits : {0u, 128u, 4096u, 0xFFFFFFF0u}) {
        rsa_public_key key = keys.publicKey;
        key.bits = bits;
        EXPECT_FALSE(TRsa::RSAPublicBuf("secret", key));
    }
}

TEST(SessionCipher, PacketsComeBackExactlyAndOnlyUnaltered)
{
    for (int algorithm : {TSession::PacketAes128, TSession::PacketAes256}) {
        TSession cipher, stranger;
        ASSERT_TRUE(cipher.SelectAlgo(algorithm, "key") && stranger.SelectAlgo(algorithm, "other key"));
        for (const QByteArray& plain : {QByteArray(), QByteArray("password\0\0", 10), QByteArray(5000, 'x')}) {
            QByteArray packet = plain, again = plain;
            ASSERT_TRUE(cipher.EncryptBuf(packet) && cipher.EncryptBuf(again));
            EXPECT_NE(packet, again);

            QByteArray altered = packet, cut = packet.first(5);
            altered[altered.size() / 2] ^= 1;
            EXPECT_FALSE(cipher.DecryptBuf(altered) || cipher.DecryptBuf(cut) || stranger.DecryptBuf(packet));
            ASSERT_TRUE(cipher.DecryptBuf(packet));
            EXPECT_EQ(packet, plain);
        }
    }
}

TEST(SessionCipher, APasswordInMemoryKeepsItsLength)
{
    TSession cipher;
    const QByteArray password(50, 'p');
    QByteArray sealed = password;
    EXPECT_FALSE(cipher.EncryptBuf(sealed) || cipher.SelectAlgo(9, "key") || cipher.SelectAlgo(TSession::Memory, ""));

    ASSERT_TRUE(cipher.SelectAlgo(TSession::Memory, RandomBytes(128)) && cipher.EncryptBuf(sealed));
    EXPECT_EQ(sealed.size(), password.size());
    EXPECT_NE(sealed, password);
    ASSERT_TRUE(cipher.DecryptBuf(sealed));
    EXPECT_EQ(sealed, password);
}
