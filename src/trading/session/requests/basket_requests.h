// ETF subscriptions, and baskets of orders. See request_kinds.h.
#pragma once

#include "trading/session/requests/request_kinds.h"

enum class EtfOperation { Subscribe = 0, Redeem = 1, SubscribeWithShares = 2 };

struct etf_subject {
    EtfOperation operation = EtfOperation::Subscribe;
    shareholder holder;
    QString etfCode;
    QString componentCode;
};

// kEtfSubscriptionKind
bool SendEtf3000(const etf_subject& subject, const QString& quantity, uint16_t tag);
// kEtfSubscriptionInfoKind: the ETF's name, the available funds and the largest quantity.
bool SendEtf3002(const etf_subject& subject, uint16_t tag);
// kEtfDividendMethodKind
bool SendEtf2142(const QString& code, int method, const shareholder& holder, uint16_t tag);

enum class BasketKind { Etf, Portfolio };

// What the orders of one basket share.
struct basket_batch {
    int direction = 0;
    QString basketCode;
    QString batchNumber;
    QString batchText;
};

struct basket_row {
    QString code;
    int quantity = 0;
    int reservedQuantity = 0;
    shareholder holder;
    int strategy = 0;
    int flag = 0;
    QString price;
};

// kBasketListKind: the baskets of that kind.
bool SendBasketQuery(BasketKind kind, AccountType type, uint16_t tag);
// kBasketBatchKind: opens a batch.
bool SendBasketRequest(BasketKind kind, const QString& batchNumber, const QString& strategy, uint16_t tag);
// kBasketOrderKind: one order of an ETF basket. `strategy` serves a row that has none above 0.
bool SendBasket3010(const basket_batch& batch, const basket_row& row, const QString& strategy, uint16_t tag);
// kBasketOrderKind: one order of a portfolio.
bool SendBasket3052(const basket_batch& batch, const basket_row& row, uint16_t tag);
