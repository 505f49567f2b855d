#include "trading/session/login/login_requests.h"

#include "libs/codecs/blowfish.h"
#include "libs/crypto/hash.h"
#include "platform/bytes.h"
#include "trading/session/environment.h"
#include "trading/session/settings/branch_config.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_answer.h"
#include "trading/session/trade_request.h"

namespace {

constexpr int kDigestSize = 16;
constexpr int kCertificateSize = 260;

QByteArray DigestOf(const CTradeSession& session, CacheItem item)
{
    const QByteArray cached = session.caches.Item(item);
    return cached.isEmpty() ? QByteArray(kDigestSize, 0) : MD5BIN_Buffer(cached);
}

// 5.78 is 5 in the high byte and 78 in the low.
uint16_t VersionWord()
{
    const int hundredths = Saturate<uint16_t>(std::round(g_libVersion * 100.0));
    return uint16_t(hundredths / 100 << 8 | hundredths % 100);
}

QByteArray WrappedPublicKey(CTradeSession& session)
{
    constexpr int kEncipheredSize = 256;
    QByteArray key = BytesOf(session.Crypto().PublicKey()).toByteArray();
    CBlowfish(g_connectOptions.handshakeKey).EncryptBuffer(std::span(key).first(kEncipheredSize));
    return key;
}

void SetBankItems(WtLine& line, int bankIndex)
{
    if (size_t(bankIndex) >= g_branchConfig.banks.size())
        return;
    const login_bank& bank = g_branchConfig.banks[bankIndex];
    line.SetItemValue(FieldId::LoginBankFirstCode, bank.firstCode)
        .SetItemValue(FieldId::LoginBankSecondCode, bank.secondCode)
        .SetItemValue(FieldId::LoginBankShortField, bank.shortField);
}

void SetSecondPassword(WtLine& line, const login_credentials& login)
{
    if (g_edition == Edition::Qaln)
        SetPasswordItem(line, FieldId::SecondPassword, login.passPhrase);
}

WtLine LoginLine(const CTradeSession& session)
{
    WtLine line = FillCommonItems(session, StructId::Login);
    line.SetItemValue(FieldId::AccountType, int(session.login.type))
        .SetItemValue(FieldId::HolderCode, session.login.account);
    SetSecondPassword(line, session.login);
    return line;
}

WtLine OpeningLine(const login_credentials& login, const online_opening& opening)
{
    WtLine line;
    line.SetItemValue(FieldId::FundAccount, login.account);
    SetPasswordItem(line, FieldId::TradePassword, login.password);
    line.SetItemValue(FieldId::CustomerName, opening.name)
        .SetItemValue(FieldId::DocumentNumber, opening.identityNumber)
        .SetItemValue(FieldId::Phone, opening.phone)
        .SetItemValue(FieldId::Mobile, opening.mobile)
        .SetItemValue(FieldId::Email, opening.email)
        .SetItemValue(FieldId::ShenzhenHolder, opening.shenzhenHolder)
        .SetItemValue(FieldId::ShanghaiHolder, opening.shanghaiHolder)
        .SetItemValue(FieldId::AccountType, int(AccountType::FundAccount))
        .SetItemValue(FieldId::Account, login.account)
        .SetItemValue(FieldId::SessionText, QString())
        .SetItemValue(FieldId::ClientType, g_connectOptions.clientType);
    return line;
}

bool SendLine(CTradeSession& session, const request_head& head, StructId id, WtLine line)
{
    CWtCommon record;
    record.AddLine(std::move(line));
    return SendRecord(session, head, id, record);
}

} // namespace

bool RequestServerInfo(CTradeSession& session)
{
    constexpr uint32_t kFlags = 3;
    ByteWriter body;
    body.U32(kFlags);
    for (const CacheItem item :
         {CacheItem::ServerData, CacheItem::BranchNames, CacheItem::ServerKey, CacheItem::CodeRules})
        body.Bytes(DigestOf(session, item));
    body.U32(session.caches.callboard.Version());
    return session.SendRequest({PacketCode::ServerInfo, kServerInfoKind}, {}, body.Take());
}

bool RequestSessionKey(CTradeSession& session, key_request_form form)
{
    constexpr uint16_t kProtocolRevision = 1;
    constexpr uint32_t kFlags = 1;
    constexpr int kDigestsOffset = 554;
    constexpr int kShortSize = 570;
    constexpr int kSizeWithSecurityDigest = 586;
    constexpr int kLongSize = 591;

    ByteWriter body;
    body.U32(session.ClientIp()).Write(g_clientId).U16(HostClientType()).U16(VersionWord()).U16(kProtocolRevision);
    body.U32(kFlags).U16(sizeof(rsa_public_key)).Bytes(WrappedPublicKey(session)).PadTo(kDigestsOffset);
    body.Bytes(DigestOf(session, CacheItem::LoginDictionary)).Bytes(DigestOf(session, CacheItem::SecurityDictionary));
    body.PadTo(kLongSize);
    const int size = form.securityDictionary ? kSizeWithSecurityDigest : form.longForm ? kLongSize : kShortSize;
    return session.SendRequest({PacketCode::SessionKey, kSessionKeyKind}, BytesOf(session.branch_no),
                               body.Data().first(size));
}

bool RequestLogin(CTradeSession& session, const std::optional<online_opening>& opening)
{
    WtLine line = opening ? OpeningLine(session.login, *opening) : LoginLine(session);
    SetBankItems(line, session.login.bankIndex);
    return SendLine(session, {PacketCode::Login, kLoginKind}, StructId::Login, std::move(line));
}

bool RequestSecurityInfo(CTradeSession& session, SecurityMode mode, const QByteArray& certificate)
{
    return TradeRequest::Query(StructId::SecurityInfo, kSecurityInfoKind, 0)
        .Set(FieldId::SecurityCustomerName, session.customerName)
        .Set(FieldId::PassPhrase, session.login.passPhrase)
        .SetBinary(FieldId::CertificateData, certificate.leftJustified(kCertificateSize, 0, true))
        .Set(FieldId::SecurityLevel, int(mode))
        .SendOn(session);
}

bool RequestLoginInfo(CTradeSession& session)
{
    constexpr uint32_t kFlags = 1;
    constexpr int kSize = 120;
    ByteWriter body;
    body.U32(kFlags).U32(session.caches.urgentNotices.Version());
    body.Bytes(DigestOf(session, CacheItem::RemoteSettings)).Bytes(DigestOf(session, CacheItem::TradeDictionary));
    return session.SendRequest({PacketCode::LoginInfo, kLoginInfoKind}, BytesOf(session.session_id),
                               body.PadTo(kSize).Take());
}

bool RequestAccountInfo(CTradeSession& session)
{
    const bool centreNamedType = session.serverAccountType != AccountType::None;
    WtLine line = FillCommonItems(session, StructId::AccountInfo, QString::number(int32_t(session.session_id)));
    line.SetItemValue(FieldId::AccountType, int(centreNamedType ? session.serverAccountType : session.login.type))
        .SetItemValue(FieldId::HolderCode, centreNamedType ? session.account : session.login.account);
    SetBankItems(line, session.login.bankIndex);
    line.SetItemValue(FieldId::LoginToken, session.loginToken).SetItemValue(FieldId::LoginValue, session.loginValue);
    SetSecondPassword(line, session.login);
    return SendLine(session, {PacketCode::Business, kListKind, kAccountInfoTag}, StructId::AccountInfo,
                    std::move(line));
}

bool SendKeepAlive(CTradeSession& session)
{
    const account_caches& caches = session.caches;
    return session.SendRequest({PacketCode::KeepAlive, kKeepAliveKind}, {},
                               ByteWriter()
                                   .U32(session.session_id)
                                   .U32(caches.callboard.Version())
                                   .U32(caches.urgentNotices.Version())
                                   .Take());
}
