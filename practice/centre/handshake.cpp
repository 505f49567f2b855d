#include "practice/centre/handshake.h"

#include "libs/codecs/blowfish.h"
#include "libs/crypto/rsa.h"
#include "libs/trade_records/polymer.h"
#include "practice/centre/books/customer.h"
#include "practice/centre/wire.h"

namespace practice::centre {

namespace {

enum Item {
    kBranches = 5,
    kCodeRules = 7,
    kCallboardTitle = 8,
    kCallboardText = 10,
    kUrgentTitle = 11,
    kUrgentText = 13,
    kLoginDictionary = 15,
    kRemoteSettings = 16,
    kAccountDictionary = 17,
    kSecurityDictionary = 18,
};

// Where the requests carry the digests and versions of what the client has stored.
constexpr qsizetype kBranchesDigestAt = 20, kCodeRulesDigestAt = 52, kCallboardVersionAt = 68;
constexpr qsizetype kPublicKeyAt = 22, kLoginDictionaryDigestAt = 554, kSecurityDictionaryDigestAt = 570;
constexpr qsizetype kUrgentVersionAt = 4, kAccountDictionaryDigestAt = 24;
constexpr qsizetype kDigestSize = 16;

// Where the answers give their container's length.
constexpr qsizetype kServerInfoLengthAt = 40, kSessionKeyLengthAt = 518, kLoginInfoLengthAt = 8;

constexpr int kNoBond = -1, kTreasuryBond = 0, kConvertibleBond = 2, kRepo = 3;

struct CodeRule {
    const char* prefix;
    Board board;
    int decimals;
    int bondClass = kNoBond;
};

// The 15 funds have no rule, so a client asks its user for their market.
constexpr CodeRule kRules[] = {
    {"60", Board::ShanghaiA, 2},
    {"58", Board::ShanghaiA, 3},
    {"900", Board::ShanghaiB, 3},
    {"010", Board::ShanghaiA, 2, kTreasuryBond},
    {"110", Board::ShanghaiA, 2, kConvertibleBond},
    {"201", Board::ShanghaiA, 3, kRepo},
    {"204", Board::ShanghaiA, 3, kRepo},
    {"00", Board::ShenzhenA, 2},
    {"03", Board::ShenzhenA, 3},
    {"10", Board::ShenzhenA, 2, kTreasuryBond},
    {"12", Board::ShenzhenA, 2, kConvertibleBond},
    {"111", Board::ShenzhenA, 2},
    {"131", Board::ShenzhenA, 3, kRepo},
    {"200", Board::ShenzhenB, 2},
    {"400", Board::ShenzhenA, 2},
};

QByteArray CodeRuleRecords()
{
    ByteWriter records;
    for (const CodeRule& rule : kRules) {
        ByteWriter record;
        record.I8(int8_t(rule.board)).PadTo(18).TerminatedText(rule.prefix, 8).U8(uint8_t(rule.decimals));
        records.Bytes(record.PadTo(39).I8(int8_t(rule.bondClass)).PadTo(48).Data());
    }
    return records.Take();
}

void AddUnlessStored(CPolymer& items, Item item, const QByteArray& data, ByteReader storedDigest)
{
    if (storedDigest.Bytes(kDigestSize).toByteArray() != MD5BIN_Buffer(data))
        items.SetData(item, data);
}

void AddNotice(CPolymer& items, const CentreNotice& notice, Item title, Item text, ByteReader storedVersion)
{
    if (!notice.text.isEmpty() && storedVersion.U32() != notice.version)
        items.SetData(title, ToGbk(notice.title)).SetData(text, ToGbk(notice.text));
}

ByteWriter& WriteNoticeHead(ByteWriter& answer, const CentreNotice& notice)
{
    return answer.U32(uint32_t(notice.endDate)).U32(notice.text.isEmpty() ? 0 : notice.version);
}

QByteArray WithContainer(ByteWriter& answer, const CPolymer& items)
{
    const QByteArray container = items.Encode();
    return answer.U32(uint32_t(container.size())).Bytes(container).Take();
}

QByteArray UnderHandshakeKey(const CentreOptions& options, QByteArray body)
{
    body.append(-body.size() & (CBlowfish::kBlockSize - 1), '\0');
    CBlowfish(options.handshakeKey).EncryptBuffer(body);
    return body;
}

uint8_t Bits(std::initializer_list<bool> fromLowest)
{
    int bits = 0;
    for (int place = 0; const bool bit : fromLowest)
        bits |= int(bit) << place++;
    return uint8_t(bits);
}

} // namespace

QByteArray ServerInfoAnswer(const CentreOptions& options, uint32_t sessionId, ByteReader request)
{
    CPolymer items;
    const QByteArray branches = ByteWriter().I16(kBranchNumber).TerminatedText("模拟营业部", 41).Take();
    AddUnlessStored(items, kBranches, branches, request.At(kBranchesDigestAt));
    if (options.codeRules)
        AddUnlessStored(items, kCodeRules, CodeRuleRecords(), request.At(kCodeRulesDigestAt));
    AddNotice(items, options.callboard, kCallboardTitle, kCallboardText, request.At(kCallboardVersionAt));

    const bool security = options.securityService;
    ByteWriter answer;
    answer.U32(sessionId).I16(kBranchNumber).TerminatedText(options.brokerId, 10).PadTo(19);
    answer.U8(1).U8(security).U8(security).PadTo(25); // the plain login, the pass phrase, the certificate
    answer.U8(uint8_t(options.rsaSizeIndex)).U8(uint8_t(options.cipherAlgorithm)).PadTo(28);
    answer.U8(Bits({options.innerDigest, options.outerDigest, security, options.testSystem}));
    answer.U8(uint8_t(options.digestAlgorithm));
    answer.U8(Bits({false, security, false, false, options.reducedInterface})).PadTo(32);
    return UnderHandshakeKey(options, WithContainer(WriteNoticeHead(answer, options.callboard), items));
}

std::optional<QByteArray> SessionKeyAnswer(const CentreOptions& options, QByteArrayView sessionKey, ByteReader request)
{
    constexpr size_t kEncipheredPart = 256;
    QByteArray keyRecord = request.At(kPublicKeyAt).Bytes(sizeof(rsa_public_key)).toByteArray();
    if (keyRecord.isEmpty())
        return std::nullopt;
    CBlowfish(options.handshakeKey).DecryptBuffer({keyRecord.data(), kEncipheredPart});
    const auto publicKey = ByteReader(keyRecord).Read<rsa_public_key>();
    const auto wrapped = TRsa::RSAPublicBuf(sessionKey, publicKey);
    if (!wrapped || int(publicKey.bits) != RsaBitsOfIndex(options.rsaSizeIndex))
        return std::nullopt;

    CPolymer items;
    AddUnlessStored(items, kLoginDictionary, options.dictionary.Export(), request.At(kLoginDictionaryDigestAt));
    if (options.securityService)
        AddUnlessStored(items, kSecurityDictionary, SecurityDictionary().Export(),
                        request.At(kSecurityDictionaryDigestAt));
    ByteWriter answer;
    answer.U16(uint16_t(wrapped->size())).Bytes(*wrapped).PadTo(kSessionKeyLengthAt);
    return UnderHandshakeKey(options, WithContainer(answer, items));
}

QByteArray LoginInfoAnswer(const CentreOptions& options, ByteReader request)
{
    CPolymer items;
    // The settings always go: all of a client's accounts share the one file, whatever each has stored.
    items.SetData(kRemoteSettings, options.remoteSettings.ToBytes());
    if (options.sendDictionary)
        AddUnlessStored(items, kAccountDictionary, options.dictionary.Export(), request.At(kAccountDictionaryDigestAt));
    AddNotice(items, options.urgent, kUrgentTitle, kUrgentText, request.At(kUrgentVersionAt));
    ByteWriter answer;
    return WithContainer(WriteNoticeHead(answer, options.urgent), items);
}

QByteArray WithBadLength(const CentreOptions& options, int packetCode, QByteArray answer)
{
    constexpr uint32_t kTooLong = 0x7FFFFF00;
    if (packetCode == kLoginInfo)
        return ByteWriter().Bytes(answer).Patch(kLoginInfoLengthAt, kTooLong).Take();
    CBlowfish(options.handshakeKey).DecryptBuffer(answer);
    const qsizetype lengthAt = packetCode == kServerInfo ? kServerInfoLengthAt : kSessionKeyLengthAt;
    return UnderHandshakeKey(options, ByteWriter().Bytes(answer).Patch(lengthAt, kTooLong).Take());
}

} // namespace practice::centre
