// The simulated market behind every practice server: its securities, its clock and its prices.
// Everything follows from the seed and the clock and is computed when asked for, so making one costs little.
#pragma once

#include "practice/market/history.h"
#include "practice/market/security.h"
#include "practice/market/trading_day.h"

#include <QHash>
#include <QTime>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace practice {

struct MarketOptions {
    static constexpr int kFewestSecurities = 100;
    static constexpr int kMostSecurities = 6000;

    int securities = 2000; // in each of Shenzhen and Shanghai; the well-known ones are there at any size
    uint64_t seed = 1;
};

// Before the first trade of the day all but the previous close and the limits is zero.
struct Quote {
    double previousClose = 0;
    double upperLimit = 0; // 0 when there is none
    double lowerLimit = 0;
    Bar day; // its close is the last price
    Trade lastTrade;
    Book book;
};

class Market {
public:
    explicit Market(const MarketOptions& options = {});
    Q_DISABLE_COPY_MOVE(Market)

    const MarketOptions& Options() const { return m_options; }
    std::span<const Security> Securities() const { return m_securities; }
    std::span<const Security> Securities(int market) const;
    const Security* Find(int market, const QString& code) const;
    // For a security that is known to be listed.
    const Security& Get(int market, const QString& code) const;

    // The market's clock is Clock, so Clock::Advance moves it, but it may be set apart from it by SetTime.
    Moment Now() const;
    void SetTime(QTime time);

    Quote QuoteOf(const Security& security) const;
    // Holds the price there for the rest of the day, or until it is set again or released. The latest trade takes
    // the price at once, and grows by `extraVolume` lots.
    void SetPrice(const Security& security, double price, int64_t extraVolume = 0);
    void ReleasePrice(const Security& security);

    // Valid until the date changes.
    const TradingDay& Today(const Security& security, const Moment& now) const { return Advanced(security, now); }
    // Nothing for a day on which it did not trade.
    std::optional<TradingDay> Day(const Security& security, int day, const Moment& now) const;
    // The days with trades: five years and more, or since the listing. Last is before first when there is none.
    int FirstDay(const Security& security, const Moment& now) const;
    int LastDay(const Security& security, const Moment& now) const;

    // Cheaper than Today() for those who need no more.
    double PreviousClose(const Security& security, const Moment& now) const;
    std::vector<Payout> Payouts(const Security& security, const Moment& now) const;

private:
    TradingDay& Advanced(const Security& security, const Moment& now) const;
    DayOutline OutlineOfToday(const Security& security, const Moment& now) const;
    // What the shares that a main index sums trade by the close of the day.
    Bar TurnoverOf(const Security& index, int day) const;

    MarketOptions m_options;
    int m_clockOffset = 0; // seconds
    int m_openingDay;      // on which this market was made
    History m_history;
    std::vector<Security> m_securities; // by market
    QHash<std::pair<int, QString>, int> m_idOfCode;
    mutable std::vector<std::unique_ptr<TradingDay>> m_today; // by id, made at first use
    mutable std::vector<std::pair<int, Bar>> m_wholeDays;     // by id: a day, and the share's trading on it
};

} // namespace practice
