#include "practice/centre/wire.h"

#include "libs/codecs/compression.h"

namespace practice::centre {

namespace {

constexpr uint8_t kPlainFlags = 0x0E;
constexpr uint8_t kCompressedFlag = 0x10;
constexpr uint8_t kEncipheredFlag = 0x20;
constexpr uint8_t kCipherFlags = 0xE0;

} // namespace

RequestHead RequestHead::Read(ByteReader head)
{
    return {(head.U8() & kCipherFlags) == kEncipheredFlag,
            head.U16(),
            head.U16(),
            head.U8(),
            head.U16(),
            head.U16(),
            head.U16()};
}

BusinessPrefix BusinessPrefix::Read(ByteReader prefix)
{
    prefix.Skip(1);
    return {prefix.U8() == 1, prefix.Read<StructId>(), prefix.U32()};
}

std::optional<WtLine> ReadRequestLine(ByteReader body)
{
    const auto record = CWtCommon::Decode(body.Bytes(body.I32()));
    if (!record || record->GetLineCount() != 1 || record->GetUsedBufferLen() > kMaxRequestRecordSize)
        return std::nullopt;
    return record->FirstLine();
}

// Clients take algorithm 1 as 0.
LineCipher::LineCipher(const CentreOptions& options)
    : m_algorithm(options.cipherAlgorithm == 1 ? 0 : options.cipherAlgorithm),
      m_digestAlgorithm(options.digestAlgorithm), m_innerDigest(options.innerDigest), m_outerDigest(options.outerDigest)
{}

QByteArray LineCipher::DigestOf(QByteArrayView bytes) const
{
    return THash(m_digestAlgorithm).Update(bytes).Final();
}

bool LineCipher::CutDigest(QByteArray& body) const
{
    const qsizetype size = body.size() - THash(m_digestAlgorithm).DigestSize();
    if (size < 0 || DigestOf(body.first(size)) != body.sliced(size))
        return false;
    body.truncate(size);
    return true;
}

QByteArray LineCipher::Seal(QByteArray body) const
{
    if (m_innerDigest)
        body += DigestOf(body);
    if (!m_cipher.EncryptBuf(body))
        return {};
    return m_outerDigest ? body + DigestOf(body) : body;
}

std::optional<QByteArray> LineCipher::Open(QByteArray body) const
{
    const bool sound =
        (!m_outerDigest || CutDigest(body)) && m_cipher.DecryptBuf(body) && (!m_innerDigest || CutDigest(body));
    return sound ? std::optional(body) : std::nullopt;
}

QByteArray MakeAnswerPacket(const RequestHead& request, const QByteArray& body, const LineCipher& cipher, bool compress)
{
    uint8_t flags = kPlainFlags;
    QByteArray sent = body;
    if (const QByteArray deflated = compress ? Deflate(body) : body; deflated.size() < body.size()) {
        sent = deflated;
        flags |= kCompressedFlag;
    }
    if (request.enciphered) {
        sent = cipher.Seal(sent);
        flags |= kEncipheredFlag;
    }
    ByteWriter packet;
    packet.Zeros(4).U8(flags).U16(request.kind).U16(request.tag).Zeros(1).U16(uint16_t(request.code));
    return packet.U16(uint16_t(sent.size())).U16(uint16_t(body.size())).Bytes(sent).Take();
}

} // namespace practice::centre
