#include "trading/session/trade_request.h"

#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/user_store.h"
#include "trading/session/environment.h"
#include "trading/session/files/trade_log.h"
#include "trading/session/settings/trade_settings.h"

namespace {

constexpr int kMaxFundAccount = 32;

QByteArray BuildPrefix(CTradeSession& session, PacketCode code, StructId id)
{
    ByteWriter prefix;
    if (code == PacketCode::Login)
        prefix.Write(login_prefix{.branchNo = session.branch_no,
                                  .structId = uint16_t(id),
                                  .clientId = g_clientId,
                                  .clientIp = session.ClientIp(),
                                  .sequence = session.NextSequence(),
                                  .dictBuild = session.dict_build});
    else
        prefix.Write(
            trade_request_prefix{.securityService = IsSecurityStruct(id),
                                 .structId = uint16_t(id),
                                 .sessionId = session.session_id,
                                 .clientId = g_clientId,
                                 .clientIp = session.ClientIp(),
                                 .sequence = session.NextSequence(),
                                 .dictBuild = IsSecurityStruct(id) ? session.security_dict_build : session.dict_build});
    return prefix.Take();
}

QByteArray BuildBody(const CWtCommon& record)
{
    QByteArray encoded = record.Encode();
    QByteArray body = ByteWriter().I32(int32_t(encoded.size())).Bytes(encoded).Take();
    Wipe(encoded);
    return body;
}

} // namespace

TradeRequest TradeRequest::Query(StructId id, uint16_t kind, uint16_t tag)
{
    return {id, {PacketCode::Business, kind, tag, RequestRole::Query}};
}

TradeRequest TradeRequest::Instruction(StructId id, uint16_t kind, uint16_t tag)
{
    return {id, {PacketCode::Business, kind, tag, RequestRole::Instruction}};
}

TradeRequest& TradeRequest::Set(FieldId id, const QString& text)
{
    m_fields.emplace_back(id, text);
    return *this;
}

TradeRequest& TradeRequest::Set(FieldId id, int64_t number)
{
    return Set(id, QString::number(number));
}

TradeRequest& TradeRequest::Set(FieldId id, const sealed_password& password)
{
    m_fields.emplace_back(id, password);
    return *this;
}

TradeRequest& TradeRequest::SetBinary(FieldId id, const QByteArray& bytes)
{
    m_fields.emplace_back(id, bytes);
    return *this;
}

TradeRequest& TradeRequest::SetWhenSent(FieldId id, std::function<QString()> text)
{
    m_fields.emplace_back(id, std::move(text));
    return *this;
}

TradeRequest& TradeRequest::ForFundAccount(const QString& fundAccount)
{
    if (m_fundAccount.isEmpty())
        m_fundAccount = fundAccount;
    return *this;
}

bool TradeRequest::SendOn(CTradeSession& session) const
{
    CWtCommon record;
    record.FillCacheAndAddLine(BuildLine(session), IsSecurityStruct(m_struct) ? CWtCache() : session.cache);
    return SendRecord(session, m_head, m_struct, record);
}

WtLine TradeRequest::BuildLine(const trade_account& account) const
{
    WtLine line = FillCommonItems(account, m_struct);
    for (const auto& [id, value] : m_fields) {
        if (const auto* text = std::get_if<QString>(&value))
            line.SetItemValue(id, *text);
        else if (const auto* bytes = std::get_if<QByteArray>(&value))
            line.SetItemBinaryValue(id, *bytes);
        else if (const auto* password = std::get_if<sealed_password>(&value))
            SetPasswordItem(line, id, *password);
        else
            line.SetItemValue(id, std::get<std::function<QString()>>(value)());
    }
    const QString& fundAccount = m_fundAccount.isEmpty() ? account.AccountText() : m_fundAccount;
    line.SetItemValue(FieldId::FundAccount, LeftGbk(fundAccount, kMaxFundAccount));
    line.SetItemValue(FieldId::LoginToken, account.loginToken);
    return line;
}

WtLine FillCommonItems(const trade_account& account, StructId id, const QString& sessionText)
{
    WtLine line;
    line.SetItemValue(IsSecurityStruct(id) ? FieldId::SecurityAccount : FieldId::Account, account.account);
    line.SetItemValue(FieldId::SessionText, sessionText);
    SetPasswordItem(line, FieldId::TradePassword, account.login.password);
    line.SetItemValue(FieldId::LibraryVersion, Format("%.2f", g_libVersion));
    line.SetItemValue(FieldId::ClientType, g_connectOptions.clientType);
    return line;
}

void SetPasswordItem(WtLine& line, FieldId id, const sealed_password& password)
{
    Q_ASSERT(IsSecretField(id));
    line.SetItemBinaryValue(id, UnsealedPassword(password).Bytes());
}

bool SendRecord(CTradeSession& session, const request_head& head, StructId id, const CWtCommon& record)
{
    const CWtDict& dictionary = IsSecurityStruct(id) ? session.securityDict : session.tradeDict;
    if (!dictionary.HasStruct(id) || record.GetUsedBufferLen() > kMaxRequestRecordSize)
        return false;
    if (!session.SendRequest(head, BuildPrefix(session, head.code, id), BuildBody(record)))
        return false;
    if (g_tradeSettings.writeLog)
        WriteTradeLog(Format("%s 请求(%d):\r\n%s", LogTimeText(), id, record.LogText()));
    return true;
}
