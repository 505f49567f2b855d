// Market numbers, and the stock index by which windows name a security.
#pragma once

#include <QString>

#include <vector>

constexpr int MARKET_SZ = 0;
constexpr int MARKET_SH = 1;
// In a look-up: search every market.
constexpr int kAnyMarket = -1;
constexpr int kLastDsMarket = 63;

constexpr bool IsMainMarket(int market)
{
    return market == MARKET_SZ || market == MARKET_SH;
}

// The additional markets ("DS") come from a server of their own: futures, Hong Kong, foreign exchange and others.
constexpr bool IsDsMarket(int market)
{
    return market > MARKET_SH && market <= kLastDsMarket;
}

// As in file and folder names.
inline QString GetMarketPrefix(int market)
{
    return market == MARKET_SZ ? "sz" : market == MARKET_SH ? "sh" : "ds";
}

// Shenzhen's securities from 0, then Shanghai's; the additional markets' from DS_INDEX_BASE. Always fits 16 bits.
// An index holds only until the table is loaded again, so files store market and code.
using StockIndex = int;
using StockList = std::vector<StockIndex>;

constexpr StockIndex kNoStock = -1;
constexpr StockIndex DS_INDEX_BASE = 10000;
constexpr int kMaxStocksPerMarket = 6000;

// A security by market and code.
struct SecurityId {
    int market = kAnyMarket;
    QString code;

    bool operator==(const SecurityId&) const = default;
};

// In the additional markets the code alone decides.
inline bool IsSameSecurity(const SecurityId& entry, const QString& code, int market)
{
    return entry.code == code && (!IsMainMarket(market) || entry.market == market);
}
