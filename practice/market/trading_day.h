// One security's day as far as it has gone: its totals, trades, minutes and order book.
#pragma once

#include "practice/market/price_path.h"

#include <array>
#include <vector>

namespace practice {

enum class Side { Buy, Sell };

struct Trade {
    int step = 0;
    double price = 0;
    double change = 0; // from the trade before
    int64_t volume = 0;
    double amount = 0;
    Side side = Side::Buy; // who took the other's price
};

// An empty level has price and volume 0.
struct BookLevel {
    double price = 0;
    int64_t volume = 0;
};

// Best first.
struct Book {
    static constexpr int kDepth = 10;
    std::array<BookLevel, kDepth> bids;
    std::array<BookLevel, kDepth> asks;
};

struct Minute {
    int minute = 0; // since midnight, at its start
    Bar bar;
    double average = 0; // of the day so far
};

class TradingDay {
public:
    // No step has passed yet.
    TradingDay(const Security& security, int day, const DayOutline& outline);

    void AdvanceTo(int steps);
    // From the latest trade on, everything trades at this price. That trade grows by `extraVolume`.
    void HoldPrice(double price, int64_t extraVolume);
    void ReleasePrice();

    const Security& Listed() const { return *m_security; }
    int Day() const { return m_day; }
    int Steps() const { return m_steps; }
    double PreviousClose() const { return m_previousClose; }
    const Bar& Total() const { return m_total; }
    // The last price, or the previous close before the first trade.
    double Price() const { return m_steps > 0 ? m_total.close : m_previousClose; }
    // 0.01 for one per cent up.
    double Change() const { return Price() / m_previousClose - 1; }
    double ChangeOver(int minutes) const;
    double Average() const { return AverageOf(m_total); }

    // Ranges of steps exclude their end, and are cut to what has happened.
    Bar Between(int begin, int end) const;
    std::vector<Trade> Trades(int begin, int end) const;
    std::vector<Minute> Minutes() const;
    // Zero before the first.
    Trade LastTrade() const;
    Book BookAfter(const Trade& trade) const;

    // How many orders were matched in the first so many steps, and in one trade.
    int DealsBy(int steps) const;
    int DealsIn(const Trade& trade) const { return DealsBy(trade.step + 1) - DealsBy(trade.step); }

private:
    struct Hold {
        int step;
        double price; // 0 gives the price back to the market
        int64_t extraVolume;
    };

    double AverageOf(const Bar& sinceOpen) const;
    Side SideOf(int step, double price, double change) const;

    const Security* m_security;
    int m_day;
    double m_previousClose;
    double m_volumePerStep;
    PricePath m_path;
    std::vector<Hold> m_holds; // in order of their steps
    int m_steps = 0;
    Bar m_total;
};

} // namespace practice
