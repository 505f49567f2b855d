#include "trading/session/wire/packet.h"

#include "libs/codecs/compression.h"
#include "platform/bytes.h"

std::optional<QByteArray> BuildPacket(trade_packet_head head, QByteArrayView prefix, QByteArrayView body)
{
    if (qsizetype(sizeof head) + prefix.size() + body.size() > kMaxRequestPacketSize)
        return std::nullopt;
    head.prefixLength = uint8_t(prefix.size());
    head.bodyLength = uint16_t(body.size());
    return ByteWriter().Write(head).Bytes(prefix).Bytes(body).Take();
}

std::optional<QByteArray> answer_packet::InflatedBody() const
{
    const std::optional<QByteArray> plain = head.flags & kCompressedFlag ? Inflate(body, head.plainLength) : body;
    return plain && !plain->isEmpty() && head.plainLength != 0 ? plain : std::nullopt;
}

bool AnswerFramer::HasPacket() const
{
    ByteReader reader(m_buffer);
    reader.Skip(reader.Read<trade_answer_head>().bodyLength);
    return !reader.Overran();
}

std::optional<answer_packet> AnswerFramer::TakePacket()
{
    if (!HasPacket())
        return std::nullopt;
    ByteReader reader(m_buffer);
    answer_packet packet{reader.Read<trade_answer_head>()};
    packet.body = reader.Bytes(packet.head.bodyLength).toByteArray();
    m_buffer.remove(0, reader.Position());
    return packet;
}
