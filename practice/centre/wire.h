// The trading protocol's packets, from the centre's side.
#pragma once

#include "libs/trade_records/struct_ids.h"
#include "platform/bytes.h"
#include "practice/centre/options.h"

#include <optional>

namespace practice::centre {

enum PacketCode {
    kProbe = 3000,
    kKeepAlive = 3001,
    kServerInfo = 3002,
    kSessionKey = 3005,
    kLogin = 3006,
    kLoginInfo = 3007,
    kBranchProbe = 3010,
    kBusiness = 4000,
    kClosingNotice = 4200,
    kEvictionNotice = 4301,
};

constexpr qsizetype kRequestHeadSize = 12;
constexpr qsizetype kAnswerHeadSize = 16;

struct RequestHead {
    bool enciphered = false;
    uint16_t kind = 0;
    uint16_t tag = 0;
    int prefixSize = 0;
    int bodySize = 0;
    int plainSize = 0;
    int code = 0;

    static RequestHead Read(ByteReader head);
};

// What precedes the record of a business request.
struct BusinessPrefix {
    bool securityService = false;
    StructId structId{};
    uint32_t sessionId = 0;

    static BusinessPrefix Read(ByteReader prefix);
};

// The line of a login or business request, whose body is a length and a record.
std::optional<WtLine> ReadRequestLine(ByteReader body);

// One connection's cipher with its digests.
class LineCipher {
public:
    LineCipher() = default;
    explicit LineCipher(const CentreOptions& options);

    void SetKey(QByteArrayView key) { m_cipher.SelectAlgo(m_algorithm, key); }

    QByteArray Seal(QByteArray body) const;
    std::optional<QByteArray> Open(QByteArray body) const;

private:
    QByteArray DigestOf(QByteArrayView bytes) const;
    bool CutDigest(QByteArray& body) const;

    TSession m_cipher;
    int m_algorithm = 0;
    int m_digestAlgorithm = 0;
    bool m_innerDigest = false;
    bool m_outerDigest = false;
};

// The whole answer packet. It is compressed when that is allowed and pays, and enciphered when the request was.
QByteArray MakeAnswerPacket(const RequestHead& request, const QByteArray& body, const LineCipher& cipher,
                            bool compress);

} // namespace practice::centre
