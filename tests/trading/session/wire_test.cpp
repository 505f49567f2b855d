#include "libs/codecs/compression.h"
#include "platform/bytes.h"
#include "platform/user_store.h"
#include "support/environment.h"
#include "trading/session/wire/packet.h"
#include "trading/session/wire/session_crypto.h"

namespace {

QByteArray AnswerBytes(const QByteArray& body, uint16_t plainLength, uint8_t flags = 0)
{
    const trade_answer_head head{.flags = flags, .bodyLength = uint16_t(body.size()), .plainLength = plainLength};
    return ByteWriter().Write(head).Bytes(body).Take();
}

TEST(AnswerFramer, GivesTheSamePacketsHoweverTheBytesAreCut)
{
    const QByteArray text(500, 'z');
    const QByteArray stream = AnswerBytes("one", 3) + AnswerBytes(Deflate(text), 500, kCompressedFlag) +
                              AnswerBytes("no length", 0) + AnswerBytes(Deflate(text), 499, kCompressedFlag);
    for (const qsizetype piece : {qsizetype(1), qsizetype(17), stream.size()}) {
        AnswerFramer framer;
        std::vector<std::optional<QByteArray>> bodies;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            framer.Append(stream.mid(at, piece));
            while (const auto packet = framer.TakePacket())
                bodies.push_back(packet->InflatedBody());
        }
        EXPECT_THAT(bodies, testing::ElementsAre(QByteArray("one"), text, std::nullopt, std::nullopt)) << piece;
    }
}

TEST(ClientId, IsAnAdaptersAddressElseAPublicDialUpAddressElseRandom)
{
    std::vector<network_adapter> adapters = {{QNetworkInterface::Ethernet, QByteArray(6, 0)}};
    EXPECT_TRUE(BytesOf(ChooseClientId(adapters)).startsWith("\xFF\xE0"));

    adapters.push_back({QNetworkInterface::Ppp,
                        {},
                        {QHostAddress("192.168.1.5"), QHostAddress("172.31.0.1"), QHostAddress("58.1.2.255"),
                         QHostAddress("58.1.2.3")}});
    EXPECT_EQ(ChooseClientId(adapters), (ClientId{0xFF, 0xF0, 58, 1, 2, 3}));

    adapters.push_back({QNetworkInterface::Ethernet, "abcdef"});
    EXPECT_EQ(BytesOf(ChooseClientId(adapters)).toByteArray(), "abcdef");
}

// The quote side keeps its pair apart, so that neither replaces the other's when their key sizes differ.
TEST(SessionCrypto, KeepsItsKeyPairInTheCacheThatTheSelectorNames)
{
    for (const auto& [selector, cache, other] : {std::tuple{0, "ROrozWT/Asymmetric", "ROrozHQ/Asymmetric"},
                                                 {1, "ROrozWT/Asymmetric", "ROrozHQ/Asymmetric"},
                                                 {2, "ROrozHQ/Asymmetric", "ROrozWT/Asymmetric"}}) {
        SetUserValue("ROrozWT", {});
        SetUserValue("ROrozHQ", {});
        const cipher_parameters parameters{.rsaSizeIndex = 0, .keyCacheSelector = selector};
        CSessionCrypto first;
        ASSERT_TRUE(first.Setup(parameters));
        EXPECT_TRUE(UserValue(cache).isValid()) << selector;
        EXPECT_FALSE(UserValue(other).isValid()) << selector;

        CSessionCrypto second;
        ASSERT_TRUE(second.Setup(parameters));
        EXPECT_EQ(BytesOf(second.PublicKey()).toByteArray(), BytesOf(first.PublicKey()).toByteArray()) << selector;
    }
}

} // namespace
