#include "trading/session/requests/query_requests.h"

#include "trading/session/requests/business_request.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"

namespace {

using F = FieldId;

constexpr int kCostPriceDecimals = 3;

void AddBasketFields(BusinessRequest& request, const trade_query& query)
{
    request.SetIf(query.id == StructId::PortfolioComponents, F::Price, query.price)
        .Holder(query.holder)
        .Set(F::BatchText, query.batchText)
        .Set(F::BatchNumber, query.batchNumber)
        .Set(F::Mode, query.mode)
        .Set(F::EtfCode, query.basketCode)
        .Set(F::BasketCode, query.basketCode)
        .Set(F::Operation, query.operation)
        .Set(F::Quantity, query.quantity);
}

// These cover one day: the end date is the start date too.
void AddBasketDayFields(BusinessRequest& request, const trade_query& query)
{
    request.Holder(query.holder)
        .Set(F::Code, query.code)
        .Date(F::EndDate, query.endDate)
        .Date(F::StartDate, query.endDate)
        .Set(F::EtfCode, query.basketCode)
        .Set(F::BasketCode, query.basketCode)
        .Set(F::BatchNumber, query.batchNumber)
        .Set(F::Mode, query.mode);
}

void AddUsualFields(BusinessRequest& request, const trade_query& query)
{
    request.Holder(query.holder)
        .Set(F::Code, query.code)
        .Date(F::EndDate, query.endDate)
        .Date(F::StartDate, query.startDate)
        .SetIf(query.id == StructId::BankTransfers, F::BankCode, query.bank)
        .Set(F::Currency, query.currency);
}

} // namespace

bool SendQuery(const trade_query& query, uint16_t tag, uint16_t kind)
{
    BusinessRequest request = BusinessRequest::Query(query.id, kind, tag).Set(F::Position, query.position);
    switch (query.id) {
        using enum StructId;
    case FundShares: break;
    case FundOrders:
    case FundTrades: request.Date(F::StartDate, query.startDate).Date(F::EndDate, query.endDate); break;
    case EtfComponents:
    case EtfComponentHoldings:
    case EtfBasketOrderDetails:
    case PortfolioComponents:
    case PortfolioHistoryDetails:
    case PortfolioOrderDetails:
    case PortfolioTradeDetails: AddBasketFields(request, query); break;
    case EtfBasketOrders:
    case EtfBasketTrades: AddBasketDayFields(request, query); break;
    default: AddUsualFields(request, query);
    }
    return request.Send();
}

bool SendFuturesQuery(StructId id, int position, uint16_t tag)
{
    return BusinessRequest::Query(id, kFuturesQueryKind, tag).Set(F::Position, position).Send();
}

bool Send3012(const QString& etfCode, uint16_t tag)
{
    return BusinessRequest::Query(StructId::EtfComponents, kEtfComponentsKind, tag)
        .Set(F::EtfCode, etfCode)
        .CurrentHolder()
        .Send();
}

bool RequestStatement(const shareholder& holder, TradeCurrency currency, uint16_t tag,
                      std::optional<funds_options> options)
{
    const auto [first, second] = options.value_or(funds_options());
    const RequestKind kind = !options ? kResultKind : first != 0 ? kFundsWithOptionKind : kOtherFundsKind;
    return BusinessRequest::Query(StructId::Funds, kind, tag)
        .Set(F::Currency, currency)
        .Holder(holder)
        .Set(F::FundsOption1, first)
        .Set(F::FundsOption2, second)
        .Send();
}

bool ConfirmStatement(const statement_query& query, uint16_t tag)
{
    return BusinessRequest::Query(StructId::Statement, kStatementKind, tag)
        .Holder(query.holder)
        .Set(F::Mode, query.mode.value_or(query.summary))
        .Set(F::Currency, query.currency)
        .Date(F::StartDate, query.startDate)
        .Date(F::EndDate, query.endDate)
        .SetIf(query.statementKind >= 0, F::AgreementType, query.statementKind)
        .Set(F::Position, query.position)
        .Send();
}

bool CancelOrder(const WtLine& row, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::CancelOrder, kCancelKind, tag)
        .Copy(row, {F::AccountType, F::HolderCode, F::Code, F::ContractNumber, F::OrderDate, F::Market, F::Seat,
                    F::CancelKey})
        .Send();
}

bool Send300(const WtLine& row, int quantity, uint16_t tag)
{
    const bool inShenzhen = row.GetItemValueFromID(F::Code).startsWith("003");
    return BusinessRequest::Instruction(StructId::GiveUpAllotment, kGiveUpKind, tag)
        .Copy(row, {F::HolderCode})
        .Set(F::Market, inShenzhen ? kShenzhen : kShanghai)
        .Copy(row, {F::Code})
        .Set(F::HeldQuantity, quantity)
        .Send();
}

bool Send3006(const WtLine& row, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::CancelSubscription, kCancelSubscriptionKind, tag)
        .Copy(row, {F::AccountType, F::HolderCode, F::Code, F::BatchNumber, F::ContractNumber, F::OrderDate, F::Market,
                    F::BasketCode})
        .Send();
}

bool CancelFundOrder(const WtLine& row, bool inBatch, uint16_t tag)
{
    const QString shares = row.GetItemValueFromID(F::FundShares);
    const bool byQuantity = inBatch || shares.isEmpty() || shares == "0";
    return BusinessRequest::Instruction(StructId::CancelFundOrder, kCancelFundOrderKind, tag)
        .Copy(row, {F::FundCode})
        .Set(F::FundShares, byQuantity ? row.GetItemValueFromID(F::FundOrderQuantity) : shares)
        .Copy(row, {F::FundAmount, F::FundCompany, F::ContractNumber, F::OrderDate, F::OperationText})
        .Company(row.GetItemValueFromID(F::FundCompany))
        .Send();
}

bool ChangeCostPrice(const WtLine& row, double price, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::ChangeCostPrice, kCostPriceKind, tag)
        .Copy(row, {F::HolderCode, F::Seat, F::Code})
        .Set(F::Market, row.Int(F::Market))
        .Set(F::CostPrice, PriceToText(price, kCostPriceDecimals))
        .Send();
}

bool SetDefaultFundAccount(const shareholder& holder, const QString& fundAccount, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::DefaultFundAccount, kDefaultFundAccountKind, tag)
        .HolderCodeFirst(holder)
        .ForFundAccount(fundAccount)
        .Send();
}
