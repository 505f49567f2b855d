// Queries, and the actions on the rows that they bring. See request_kinds.h.
#pragma once

#include "trading/session/requests/request_kinds.h"

// Each struct sends only those members that it has a use for. The next page is the same query at a later position.
struct trade_query {
    StructId id{};
    int position = 0; // the lines that have come so far
    shareholder holder;
    QString code;
    int startDate = 0; // yyyymmdd, or 0 for none
    int endDate = 0;
    TradeCurrency currency = TradeCurrency::All;
    QString bank;

    // Baskets and portfolios
    QString basketCode;
    int batchNumber = 0;
    QString batchText;
    int mode = 0;
    int operation = 0;
    QString quantity;
    QString price;

    bool operator==(const trade_query&) const = default;
};

bool SendQuery(const trade_query& query, uint16_t tag, uint16_t kind = kQueryKind);
// kFuturesQueryKind
bool SendFuturesQuery(StructId id, int position, uint16_t tag);
// kEtfComponentsKind, for the current shareholder.
bool Send3012(const QString& etfCode, uint16_t tag);

struct funds_options {
    int first = 0;
    int second = 0;
};

// The account's funds. kResultKind; with options kFundsWithOptionKind, or kOtherFundsKind when the first is 0.
bool RequestStatement(const shareholder& holder, TradeCurrency currency, uint16_t tag,
                      std::optional<funds_options> options = {});

struct statement_query {
    bool summary = false;
    int position = 0;
    shareholder holder;
    TradeCurrency currency = TradeCurrency::Renminbi;
    int startDate = 0;
    int endDate = 0;
    int statementKind = -1;  // not sent when negative
    std::optional<int> mode; // of another statement than the account's: in place of the summary flag
};

// kStatementKind: the lines of the account statement.
bool ConfirmStatement(const statement_query& query, uint16_t tag);

// These take their fields from the row's line of the answer, never from what a list shows.

// kCancelKind
bool CancelOrder(const WtLine& row, uint16_t tag);
// kGiveUpKind: gives up that many of the allotted shares.
bool Send300(const WtLine& row, int quantity, uint16_t tag);
// kCancelSubscriptionKind: cancels a subscription, an ETF order or a portfolio order.
bool Send3006(const WtLine& row, uint16_t tag);
// kCancelFundOrderKind
bool CancelFundOrder(const WtLine& row, bool inBatch, uint16_t tag);
// kCostPriceKind
bool ChangeCostPrice(const WtLine& row, double price, uint16_t tag);

// kDefaultFundAccountKind
bool SetDefaultFundAccount(const shareholder& holder, const QString& fundAccount, uint16_t tag);
