#include "terminal/quote_units/statistics/range_statistics.h"

#include "terminal/quote_units/lists/tick_unit.h"

bool TickRange::Holds(int daysBack, int minute) const
{
    const std::pair moment(-daysBack, minute);
    return moment >= std::pair(-start.daysBack, start.minute) && moment <= std::pair(-end.daysBack, end.minute);
}

int TickRange::TradingMinutes(const SessionTable& sessions) const
{
    return (start.daysBack - end.daysBack) * GetTradeMinutesPerDay(sessions) +
           GetTradeMinuteIndex(end.minute, sessions) - GetTradeMinuteIndex(start.minute, sessions) + 1;
}

void SidedTally::Add(const tick_trade& tick)
{
    all.Add(tick);
    if (tick.kind == kBought)
        bought.Add(tick);
    else if (tick.kind == kSold)
        sold.Add(tick);
}

std::array<int, 5> RangeStatistics::PieDegrees() const
{
    const auto degrees = [this](int64_t volume) { return int(volume * 360 / trades.all.volume); };
    std::array<int, 5> slices{degrees(bigTrades.bought.volume), degrees(trades.bought.volume - bigTrades.bought.volume),
                              degrees(bigTrades.sold.volume), degrees(trades.sold.volume - bigTrades.sold.volume)};
    slices[4] = std::max(360 - slices[0] - slices[1] - slices[2] - slices[3], 0);
    return slices;
}

namespace {

void CountPrice(RangeStatistics& sum, const tick_trade& tick)
{
    const int price = tick.price;
    if (sum.startPrice == 0)
        sum.startPrice = sum.low = price;
    sum.endPrice = price;
    sum.high = std::max(sum.high, price);
    sum.low = std::min(sum.low, price);
    sum.priceVolumeSum += double(price) * tick.volume;
    if (tick.volume > 0)
        sum.priceLevels[price].Add(tick);
}

} // namespace

RangeStatistics CountTicks(const TickRange& range, const TicksByDay& days, std::optional<int> bigVolume)
{
    RangeStatistics sum;
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        for (const tick_trade& tick : day->second) {
            if (!range.Holds(day->first, tick.minute) || tick.volume < 0)
                continue;
            sum.trades.Add(tick);
            if (tick.price > 0)
                CountPrice(sum, tick);
            if (bigVolume && tick.volume >= *bigVolume) {
                sum.bigTrades.Add(tick);
                sum.bigOrders.push_back({range.dates[day->first], tick});
            }
        }
    }
    std::ranges::reverse(sum.bigOrders);
    return sum;
}
