#include "trading/session/requests/basket_requests.h"

#include "trading/session/requests/business_request.h"

namespace {

using F = FieldId;

BusinessRequest About(const etf_subject& subject, BusinessRequest request)
{
    return request.Set(F::EtfOperation, subject.operation)
        .Holder(subject.holder)
        .Set(F::EtfCode, subject.etfCode)
        .Set(F::Code, subject.componentCode);
}

bool SendBasketOrder(StructId id, const basket_batch& batch, const basket_row& row, const QString& strategy,
                     uint16_t tag)
{
    return BusinessRequest::Instruction(id, kBasketOrderKind, tag)
        .Set(F::Operation, batch.direction)
        .Set(F::BatchNumber, batch.batchNumber)
        .Set(F::EtfCode, batch.basketCode)
        .Set(F::BasketCode, batch.basketCode)
        .HolderCodeFirst(row.holder)
        .Set(F::BasketLineFlag, row.flag)
        .Set(F::Code, row.code)
        .Set(F::BatchText, batch.batchText)
        .Set(F::Strategy, strategy)
        .Set(F::Price, row.price)
        .Set(F::Quantity, row.quantity)
        .Set(F::ReservedQuantity, row.reservedQuantity)
        .Send();
}

} // namespace

bool SendEtf3000(const etf_subject& subject, const QString& quantity, uint16_t tag)
{
    return About(subject, BusinessRequest::Instruction(StructId::EtfSubscription, kEtfSubscriptionKind, tag))
        .Set(F::EtfQuantity, quantity)
        .Send();
}

bool SendEtf3002(const etf_subject& subject, uint16_t tag)
{
    return About(subject, BusinessRequest::Query(StructId::EtfSubscriptionInfo, kEtfSubscriptionInfoKind, tag)).Send();
}

bool SendEtf2142(const QString& code, int method, const shareholder& holder, uint16_t tag)
{
    return BusinessRequest::Instruction(StructId::EtfDividendMethod, kEtfDividendMethodKind, tag)
        .Set(F::FundCode, code)
        .Set(F::DividendMethod, method)
        .HolderCodeFirst(holder)
        .Send();
}

bool SendBasketQuery(BasketKind kind, AccountType type, uint16_t tag)
{
    const StructId id = kind == BasketKind::Etf ? StructId::EtfBaskets : StructId::Portfolios;
    return BusinessRequest::Query(id, kBasketListKind, tag).Set(F::AccountType, type).Send();
}

bool SendBasketRequest(BasketKind kind, const QString& batchNumber, const QString& strategy, uint16_t tag)
{
    const StructId id = kind == BasketKind::Etf ? StructId::EtfBatch : StructId::PortfolioBatch;
    return BusinessRequest::Instruction(id, kBasketBatchKind, tag)
        .Set(F::BatchNumber, batchNumber)
        .Set(F::Strategy, strategy)
        .Send();
}

bool SendBasket3010(const basket_batch& batch, const basket_row& row, const QString& strategy, uint16_t tag)
{
    const QString chosen = row.strategy > 0 ? QString::number(row.strategy) : strategy;
    return SendBasketOrder(StructId::EtfBasketOrder, batch, row, chosen, tag);
}

bool SendBasket3052(const basket_batch& batch, const basket_row& row, uint16_t tag)
{
    return SendBasketOrder(StructId::PortfolioOrder, batch, row, QString::number(row.strategy), tag);
}
