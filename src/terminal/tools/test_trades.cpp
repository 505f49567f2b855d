#include "terminal/tools/test_trades.h"

void test_trade_record::SetTime(const calc_time& time)
{
    year = uint16_t(time.year);
    month = time.month;
    day = time.day;
    hour = time.hour;
    minute = time.minute;
    second = time.second;
}

void ChartTrades::Add(std::span<const test_trade_record> trades)
{
    for (const test_trade_record& trade : trades) {
        all.push_back(trade);
        if (trade.ClosesPosition())
            closedByDay.emplace(trade.Date(), trade);
    }
}

void ChartTrades::Clear()
{
    all.clear();
    closedByDay.clear();
}
