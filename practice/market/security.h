// A security of the simulated market: what is listed, and the traits from which its prices follow.
#pragma once

#include "practice/market/calendar.h"

#include <QString>

#include <cmath>
#include <cstdint>

namespace practice {

// Market numbers. Those above Shanghai belong to the additional-market server.
constexpr int kShenzhen = 0;
constexpr int kShanghai = 1;
constexpr int kForeignExchange = 12;
constexpr int kWorldIndexes = 27;
constexpr int kCommodityFutures = 30;
constexpr int kHongKong = 31;
constexpr int kIndexFutures = 47;

enum class Kind {
    Index,
    AShare,
    BShare,
    ThirdBoard,
    ClosedFund,
    ListedFund, // an ETF or a listed open-end fund
    Warrant,
    TreasuryBond,
    CorporateBond,
    ConvertibleBond,
    Repo,
    Other,
    Future,
    HongKongShare,
    Currency,
};

// What a main index reports as its turnover, as its exchange does: its own, or that of the exchange's shares.
enum class Turnover { Own, AllShares, AShares, BShares };

struct Security {
    int id = 0; // position among all securities of all markets
    int market = kShenzhen;
    QString code;
    QString name;
    Kind kind = Kind::AShare;
    QString underlying; // the share behind a warrant, a convertible bond, a B share or a Hong Kong share
    int industry = 0;   // 1-52, or 0
    int region = 0;     // 1-32, or 0
    int listingDate = 0;
    bool suspended = false; // has not traded since the day on which the market was made
    bool paysOut = false;   // goes ex-dividend about once a year

    int decimals = 2;
    double tick = 0.01;
    int lotSize = 100; // shares or bonds in one unit of volume
    double limit = 0;  // 0.1 for ten per cent either way; 0 for none
    Hours hours;

    uint64_t seed = 0; // securities with the same seed move together
    double usualPrice = 0;
    double usualVolume = 0; // lots a day
    double lotValue = 0;    // amount = price x volume x lotValue
    double volatility = 0;  // of a day's change, apart from the market's
    double beta = 0;
    Turnover turnover = Turnover::Own; // of an index

    bool IsIndex() const { return kind == Kind::Index; }
    bool IsShare() const { return kind == Kind::AShare || kind == Kind::BShare || kind == Kind::ThirdBoard; }
    bool IsBond() const
    {
        return kind == Kind::TreasuryBond || kind == Kind::CorporateBond || kind == Kind::ConvertibleBond;
    }
    double RoundToTick(double price) const { return std::floor(price / tick + 0.501) * tick; }
    // 0 when there is no limit.
    double UpperLimit(double previousClose) const { return limit > 0 ? RoundToTick(previousClose * (1 + limit)) : 0; }
    double LowerLimit(double previousClose) const { return limit > 0 ? RoundToTick(previousClose * (1 - limit)) : 0; }
};

} // namespace practice
