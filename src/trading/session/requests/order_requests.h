// Orders, and what a page asks before it sends one. See request_kinds.h.
#pragma once

#include "trading/session/requests/request_kinds.h"

// The values of the operation field. Some pages have numbers of their own.
enum class OrderOperation {
    Buy = 0,
    Sell = 1,
    MarketBuy = 67,
    MarketSell = 68,
    MarginBuy = 69,
    ShortSell = 70,
    BuyToReturn = 71,
    TransferRemainder = 72,
    ReturnFromHolding = 73,
    TransferCollateral = 74,
    RepayInCash = 75,
    Subscribe = 79,
    Redeem = 80,
    Exercise = 86,
};

enum class OrderUnit { Shares = 0, Lots = 1, Sheets = 2 };

// Which holdings a question is about.
enum class HoldingKind { Ordinary = 71, Fund = 76, Margin = 88 };

struct trade_order {
    OrderOperation operation = OrderOperation::Buy;
    shareholder holder;
    QString code;
    double price = 0;
    int quantity = 0;
    OrderUnit unit = OrderUnit::Shares;
    int orderKind = 0;   // of a market order; for an exercise, the kind of warrant
    QString fundAccount; // empty for the account's chosen one
    QString seat;
    QString amount; // of a cash repayment: goes out as confirmed, in place of the quantity

    bool operator==(const trade_order&) const = default;
};

// kResultKind
bool SendOrder(const trade_order& order, uint16_t tag);
// kResultKind. The operation is 0 for a conversion and 1 for a put-back.
bool SendConvertibleBond(const trade_order& order, uint16_t tag);
// kResultKind
bool SendEtf1166(const trade_order& order, uint16_t tag);
// kEtfPledgeKind
bool SendEtf1164(const trade_order& order, const QString& etfText, uint16_t tag);
// kEtfInfoKind
bool SendEtf1162(const shareholder& holder, const QString& code, const QString& etfText, double price, int etfNumber,
                 uint16_t tag);

struct futures_order {
    OrderOperation direction = OrderOperation::Buy;
    int openClose = 0; // 0 opens, 1 closes, 2 closes today's
    QString contract;
    shareholder holder;
    QString seat;
    QString price; // goes out as it is
    int quantity = 0;
    int unit = 0;
    int hedge = 0;
    QString closingOrder;
};

// kFuturesOrderKind
bool SendFuturesOrder(const futures_order& order, uint16_t tag);

// The order that a page is preparing.
struct order_question {
    shareholder holder;
    QString code;
    OrderOperation operation = OrderOperation::Buy;
    HoldingKind holdingKind = HoldingKind::Ordinary;
    int orderKind = 0;

    // Only for the maximum quantity; the texts are those that the page shows.
    QString price;
    QString funds;
    QString seat;
    int hedge = 0;
};

bool RequestQuote(AccountType type, const QString& code, uint16_t tag, RequestKind kind = kQuoteKind);
bool RequestFuturesQuote(int market, const QString& contract, uint16_t tag, RequestKind kind = kQuoteKind);
// kMaxQuantityKind
bool RequestMaxQuantity(const order_question& question, uint16_t tag);
bool RequestHoldingOfCode(const order_question& question, uint16_t tag, RequestKind kind = kHoldingKind);
// kFuturesHoldingKind
bool RequestFuturesHolding(const QString& contract, uint16_t tag);
// kWarrantInfoKind: what can be exercised, and at which price.
bool Send1136(const shareholder& holder, const QString& code, uint16_t tag);
