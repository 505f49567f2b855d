#include "trading/session/requests/order_requests.h"

#include "trading/session/requests/business_request.h"

namespace {

using F = FieldId;

// Designating a broker is an order for this code, and has no unit.
bool HasUnit(const trade_order& order)
{
    return order.code != "799999";
}

BusinessRequest StartOrder(StructId id, RequestKind kind, const trade_order& order, uint16_t tag)
{
    return BusinessRequest::Instruction(id, kind, tag)
        .Set(F::Operation, order.operation)
        .Holder(order.holder)
        .Set(F::Code, order.code)
        .ForFundAccount(order.fundAccount);
}

BusinessRequest AskAbout(StructId id, RequestKind kind, const shareholder& holder, const QString& code, uint16_t tag)
{
    return BusinessRequest::Query(id, kind, tag).Holder(holder).Set(F::Code, code);
}

} // namespace

bool SendOrder(const trade_order& order, uint16_t tag)
{
    return StartOrder(StructId::Order, kResultKind, order, tag)
        .Price(order.price, order.code)
        .Set(F::Quantity, order.amount.isEmpty() ? QString::number(order.quantity) : order.amount)
        .Set(F::OrderKind, order.orderKind)
        .PreviousContract()
        .SetIf(HasUnit(order), F::Unit, order.unit)
        .Set(F::Seat, order.seat)
        .Send();
}

bool SendConvertibleBond(const trade_order& order, uint16_t tag)
{
    return StartOrder(StructId::ConvertibleBond, kResultKind, order, tag)
        .Set(F::Quantity, order.quantity)
        .Price(order.price, order.code)
        .Set(F::Seat, order.seat)
        .Send();
}

bool SendEtf1166(const trade_order& order, uint16_t tag)
{
    return StartOrder(StructId::EtfOrder, kResultKind, order, tag)
        .Price(order.price, order.code)
        .Set(F::Quantity, order.quantity)
        .Set(F::OrderKind, order.orderKind)
        .SetIf(HasUnit(order), F::Unit, order.unit)
        .Send();
}

bool SendEtf1164(const trade_order& order, const QString& etfText, uint16_t tag)
{
    return StartOrder(StructId::EtfPledge, kEtfPledgeKind, order, tag)
        .Set(F::EtfText, etfText)
        .Price(order.price, order.code)
        .Set(F::Quantity, order.quantity)
        .SetIf(HasUnit(order), F::Unit, order.unit)
        .Send();
}

bool SendEtf1162(const shareholder& holder, const QString& code, const QString& etfText, double price, int etfNumber,
                 uint16_t tag)
{
    return AskAbout(StructId::EtfInfo, kEtfInfoKind, holder, code, tag)
        .Set(F::EtfText, etfText)
        .Price(price, code)
        .Set(F::EtfNumber, etfNumber)
        .Send();
}

bool SendFuturesOrder(const futures_order& order, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::Order, kFuturesOrderKind, tag)
        .Set(F::Operation, order.direction)
        .Set(F::OpenClose, order.openClose)
        .Set(F::Code, order.contract)
        .Holder(order.holder)
        .Set(F::Seat, order.seat)
        .Set(F::Price, order.price)
        .Set(F::Unit, order.unit)
        .Set(F::Quantity, order.quantity)
        .Set(F::Hedge, order.hedge)
        .Set(F::Market, order.holder.type)
        .SetIf(order.openClose != 0, F::ClosingOrder, order.closingOrder)
        .Send();
}

bool RequestQuote(AccountType type, const QString& code, uint16_t tag, RequestKind kind)
{
    return BusinessRequest::Query(StructId::Quote, kind, tag).Set(F::AccountType, type).Set(F::Code, code).Send();
}

bool RequestFuturesQuote(int market, const QString& contract, uint16_t tag, RequestKind kind)
{
    return BusinessRequest::Query(StructId::Quote, kind, tag).Set(F::Market, market).Set(F::Code, contract).Send();
}

bool RequestMaxQuantity(const order_question& question, uint16_t tag)
{
    const bool atMarket =
        question.operation == OrderOperation::MarketBuy || question.operation == OrderOperation::MarketSell;
    return AskAbout(StructId::MaxQuantity, kMaxQuantityKind, question.holder, question.code, tag)
        .Set(F::Seat, question.seat)
        .Set(F::Operation, question.operation)
        .Set(F::LastPrice, atMarket ? "1" : question.price)
        .Set(F::Available, question.funds)
        .Set(F::Hedge, question.hedge)
        .Set(F::OrderKind, question.orderKind)
        .Set(F::HoldingKind, question.holdingKind)
        .Send();
}

bool RequestHoldingOfCode(const order_question& question, uint16_t tag, RequestKind kind)
{
    return AskAbout(StructId::HoldingOfCode, kind, question.holder, question.code, tag)
        .Set(F::Operation, question.operation)
        .Set(F::HoldingKind, question.holdingKind)
        .Set(F::OrderKind, question.orderKind)
        .Send();
}

bool RequestFuturesHolding(const QString& contract, uint16_t tag)
{
    return BusinessRequest::Query(StructId::HoldingOfCode, kFuturesHoldingKind, tag).Set(F::Code, contract).Send();
}

bool Send1136(const shareholder& holder, const QString& code, uint16_t tag)
{
    return AskAbout(StructId::WarrantInfo, kWarrantInfoKind, holder, code, tag)
        .Set(F::Operation, OrderOperation::Exercise)
        .Send();
}
