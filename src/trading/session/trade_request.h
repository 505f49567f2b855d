// The one builder of business requests.
//
//     g_requester.Send(TradeRequest::Instruction(StructId::CancelOrder, kCancelKind, tag)
//                          .Set(FieldId::Code, code)
//                          .Set(FieldId::ContractNumber, contract));
//
// A request holds copies of its values, so nothing that happens while it waits for its turn can change them.
#pragma once

#include "libs/trade_records/record.h"
#include "trading/session/trade_session.h"

#include <functional>
#include <variant>
#include <vector>

// These use the security dictionary, and name the account in a field of their own.
constexpr bool IsSecurityStruct(StructId id)
{
    return id >= StructId::SecurityApply && id <= AnswerOf(StructId::UpdateCertificate);
}

class TradeRequest {
public:
    // The answer carries `kind` (what the request is for) and `tag` (which page asks) back.
    static TradeRequest Query(StructId id, uint16_t kind, uint16_t tag);
    // One that moves money or changes something. The user is warned when its answer is lost.
    static TradeRequest Instruction(StructId id, uint16_t kind, uint16_t tag);

    // Fields go out in the order in which they were first set; one that is set twice has the last value.
    TradeRequest& Set(FieldId id, const QString& text);
    TradeRequest& Set(FieldId id, int64_t number);
    TradeRequest& Set(FieldId id, AccountType type) { return Set(id, int64_t(type)); }
    // Unsealed only while the packet is built.
    TradeRequest& Set(FieldId id, const sealed_password& password);
    TradeRequest& SetBinary(FieldId id, const QByteArray& bytes);
    // For a value that depends on the answer to the request before this one.
    TradeRequest& SetWhenSent(FieldId id, std::function<QString()> text);
    // In place of the account's chosen one. The first that is not empty holds.
    TradeRequest& ForFundAccount(const QString& fundAccount);

    // Adds the common fields and the account's cached ones, logs the request and hands it to the session's line.
    // Pages go through CTradeRequester::Send, which waits for their turn first.
    bool SendOn(CTradeSession& session) const;
    RequestRole Role() const { return m_head.role; }

private:
    using Value = std::variant<QString, QByteArray, sealed_password, std::function<QString()>>;

    TradeRequest(StructId id, const request_head& head) : m_struct(id), m_head(head) {}
    WtLine BuildLine(const trade_account& account) const;

    StructId m_struct;
    request_head m_head;
    std::vector<std::pair<FieldId, Value>> m_fields;
    QString m_fundAccount;
};

// The parts of that, for the login's two records, which depart from the pattern.

// Account, session text, trading password, version and client type.
WtLine FillCommonItems(const trade_account& account, StructId id, const QString& sessionText = {});
void SetPasswordItem(WtLine& line, FieldId id, const sealed_password& password);
// With the prefix that the packet code takes. False when the record is too large or the dictionary lacks the struct.
bool SendRecord(CTradeSession& session, const request_head& head, StructId id, const CWtCommon& record);
