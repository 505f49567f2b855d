// A TradeRequest with the groups of fields that recur in this folder.
#pragma once

#include "trading/session/requester.h"
#include "trading/session/requests/request_kinds.h"

class BusinessRequest {
public:
    static BusinessRequest Query(StructId id, uint16_t kind, uint16_t tag)
    {
        return TradeRequest::Query(id, kind, tag);
    }
    static BusinessRequest Instruction(StructId id, uint16_t kind, uint16_t tag)
    {
        return TradeRequest::Instruction(id, kind, tag);
    }

    template <typename Value>
    BusinessRequest& Set(FieldId id, const Value& value)
    {
        if constexpr (std::is_enum_v<Value>)
            m_request.Set(id, int64_t(value));
        else
            m_request.Set(id, value);
        return *this;
    }
    template <typename Value>
    BusinessRequest& SetIf(bool wanted, FieldId id, const Value& value)
    {
        return wanted ? Set(id, value) : *this;
    }

    // The account type, then the code; a few requests have them the other way round.
    BusinessRequest& Holder(const shareholder& holder);
    BusinessRequest& HolderCodeFirst(const shareholder& holder);
    // The one that the current account's pages work with.
    BusinessRequest& CurrentHolder();
    // With the decimals that the code trades in.
    BusinessRequest& Price(double price, const QString& code);
    // yyyymmdd; 0 goes out as an empty text.
    BusinessRequest& Date(FieldId id, int date);
    // The fund company, and the customer's account with it.
    BusinessRequest& Company(const QString& company);
    // As an answer's line has them.
    BusinessRequest& Copy(const WtLine& row, std::initializer_list<FieldId> ids);
    // Of the order before it in the batch, once that is known.
    BusinessRequest& PreviousContract();
    // An empty one leaves the account's chosen fund account.
    BusinessRequest& ForFundAccount(const QString& fundAccount);

    bool Send() const { return g_requester.Send(m_request); }

private:
    BusinessRequest(TradeRequest request) : m_request(std::move(request)) {}

    TradeRequest m_request;
};
