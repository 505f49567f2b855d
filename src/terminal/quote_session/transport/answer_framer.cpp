#include "terminal/quote_session/transport/answer_framer.h"

#include "libs/codecs/compression.h"
#include "platform/bytes.h"

#include <string_view>

namespace {

constexpr qsizetype kMarkerSize = sizeof PACKET_MARKER;
constexpr qsizetype kHeaderSize = sizeof(answer_header);

// -1 when there is none.
qsizetype FindMarker(QByteArrayView bytes, qsizetype from)
{
    const std::string_view marker(BytesOf(PACKET_MARKER).data(), kMarkerSize);
    return qsizetype(std::string_view(bytes.data(), bytes.size()).find(marker, from));
}

bool IsEscapedMarker(QByteArrayView bytes, qsizetype marker)
{
    return bytes.sliced(marker + kMarkerSize).startsWith(BytesOf(PACKET_MARKER));
}

bool MayStartPacket(QByteArrayView bytes)
{
    return BytesOf(PACKET_MARKER).startsWith(bytes.first(std::min(bytes.size(), kMarkerSize)));
}

// None when a marker stands alone.
std::optional<QByteArray> Unescape(QByteArrayView wire)
{
    QByteArray body;
    for (qsizetype marker = 0; (marker = FindMarker(wire, 0)) >= 0; wire = wire.sliced(marker + 2 * kMarkerSize)) {
        if (!IsEscapedMarker(wire, marker))
            return std::nullopt;
        body.append(wire.first(marker + kMarkerSize));
    }
    return body.append(wire);
}

QuoteAnswer Unpack(ByteReader packet)
{
    QuoteAnswer answer{packet.Read<answer_header>()};
    answer_header& header = answer.header;
    std::optional<QByteArray> body;
    if (packet.Remaining() == header.wireLength && packet.Size() <= kMaxAnswerBody)
        body = Unescape(packet.Rest());
    if (body) {
        header.wireLength = uint16_t(body->size());
        if (header.flags & answer_header::kCompressed)
            body = header.length <= kMaxAnswerBody ? Inflate(*body, header.length) : std::nullopt;
    }
    answer.damaged = !body;
    answer.body = body.value_or("").left(header.length);
    header.length = uint16_t(answer.body.size());
    return answer;
}

} // namespace

void CAnswerFramer::Append(QByteArrayView bytes)
{
    const qsizetype done = m_packetStart.value_or(m_searched);
    m_buffer.remove(0, done).append(bytes);
    m_searched -= done;
    if (m_packetStart)
        m_packetStart = 0;
}

// A marker counts only once the four bytes after it show that it is no escape.
std::optional<qsizetype> CAnswerFramer::FindPacketStart()
{
    for (qsizetype marker = 0; (marker = FindMarker(m_buffer, m_searched)) >= 0; m_searched += 2 * kMarkerSize) {
        m_searched = marker;
        if (marker + 2 * kMarkerSize > m_buffer.size())
            return std::nullopt;
        if (!IsEscapedMarker(m_buffer, marker))
            return marker;
    }
    m_searched = std::max(m_searched, m_buffer.size() - kMarkerSize + 1);
    return std::nullopt;
}

std::optional<QuoteAnswer> CAnswerFramer::Next()
{
    while (const std::optional<qsizetype> next = FindPacketStart()) {
        const std::optional<qsizetype> start = std::exchange(m_packetStart, next);
        m_searched += kMarkerSize;
        if (start && *next - *start >= kHeaderSize)
            return Unpack(QByteArrayView(m_buffer).sliced(*start, *next - *start));
    }
    if (!m_packetStart)
        return std::nullopt;

    // The last packet has no successor to end it, so its own length does.
    const QByteArrayView packet = QByteArrayView(m_buffer).sliced(*m_packetStart);
    const qsizetype size = kHeaderSize + ByteReader(packet).Read<answer_header>().wireLength;
    if (packet.size() < size)
        return std::nullopt;
    m_packetStart.reset();
    return Unpack(MayStartPacket(packet.sliced(size)) ? packet.first(size) : packet);
}
