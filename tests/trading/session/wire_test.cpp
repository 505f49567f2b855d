#include "libs/codecs/compression.h"
#include "platform/bytes.h"
#include "support/environment.h"
#include "trading/session/wire/packet.h"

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

} // namespace
