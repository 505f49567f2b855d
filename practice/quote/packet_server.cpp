#include "practice/quote/packet_server.h"

#include "libs/codecs/compression.h"

namespace practice {

namespace {

constexpr QByteArrayView kMarker("\xB1\xCB\x74\x00", 4);
constexpr QByteArrayView kPushMark("\xF8\xF8\xF8\xF8");
constexpr uint8_t kCompressed = 0x10;
constexpr qsizetype kWorthCompressing = 256;
constexpr int kLargestRequest = 2048;

struct Client {
    bool loggedIn = false;
};

} // namespace

void PacketServer::Push(const QByteArray& data)
{
    SendToAll(Frame(QByteArray(kRequestHeaderSize, 0), kPushMark.toByteArray() + data, false));
}

QByteArray PacketServer::Frame(ByteReader requestHeader, const QByteArray& body, bool compressed)
{
    QByteArray wire = compressed ? Deflate(body) : body;
    wire.replace(kMarker, kMarker.toByteArray().repeated(2));
    return ByteWriter()
        .Bytes(kMarker)
        .U8(compressed ? kCompressed : 0)
        .Bytes(requestHeader.At(1).Bytes(5))
        .PadTo(12)
        .U16(wire.size())
        .U16(body.size())
        .Bytes(wire)
        .Take();
}

qsizetype PacketServer::BodySize(ByteReader header) const
{
    const int size = header.At(6).U16();
    return size == header.At(8).U16() && size >= 2 && size <= kLargestRequest ? size : -1;
}

void PacketServer::Serve(Connection& connection, const QByteArray& header, const QByteArray& body)
{
    ByteReader request(body);
    const int code = request.U16();
    Record({code, body, header});

    if (!TakesTag(ByteReader(header).U8(), code))
        return connection.Close();
    bool& loggedIn = connection.State<Client>().loggedIn;
    std::optional<QByteArray> refusable = loggedIn || ServesBeforeLogin(code) ? Answer(code, request) : std::nullopt;
    if (!refusable)
        return connection.Close();
    QByteArray answer = *std::move(refusable);
    Q_ASSERT(answer.size() <= kLargestBody);
    loggedIn = loggedIn || LetsIn(code, answer);
    if (const Rewriter rewriter = m_rewriters[code])
        answer = rewriter(answer);
    Reply(connection, code, Frame(header, answer, m_compresses && answer.size() >= kWorthCompressing));
}

} // namespace practice
