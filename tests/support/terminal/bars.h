// Hand-made bars and capital changes for the securities of SecuritiesTest.
#pragma once

#include "platform/clock.h"
#include "support/terminal/securities.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/user_settings.h"

#include <QScopedValueRollback>

using BarList = std::vector<kline_bar>;

// All four prices the same; 1000 shares traded.
inline kline_bar FlatBar(int date, float price)
{
    return {date, price, price, price, price, price * 1000, 1000};
}

// One for each Monday to Friday.
inline BarList WeekdayBars(int from, int to, float price = 10)
{
    BarList bars;
    for (QDate day = DateOf(from); day <= DateOf(to); day = day.addDays(1)) {
        if (day.dayOfWeek() <= Qt::Friday)
            bars.push_back(FlatBar(DateNumber(day), price));
    }
    return bars;
}

// Column(bars, &kline_bar::close)
template <typename Bar, typename Value>
std::vector<Value> Column(const std::vector<Bar>& bars, Value Bar::*field)
{
    std::vector<Value> values;
    for (const Bar& bar : bars)
        values.push_back(bar.*field);
    return values;
}

inline std::vector<int> DatesOf(const BarList& bars)
{
    return Column(bars, &kline_bar::date);
}

inline void StoreDayBars(StockIndex stock, const BarList& bars)
{
    ASSERT_TRUE(MergeDayBars(RecordOf(stock), bars));
}

inline capital_change_record ChangeOf(StockIndex stock, int date, CapitalChange type, float a, float b, float c,
                                      float d)
{
    capital_change_record change{RecordOf(stock)->market, {}, date, type, a, b, c, d};
    change.code = RecordOf(stock)->Code();
    return change;
}

inline void StoreChanges(const std::vector<capital_change_record>& changes)
{
    ASSERT_TRUE(SaveCapitalChangeFile(changes));
    g_stockInfo = {};
}

// Its name is "板块" and the short name.
inline void AddUserBlock(const QString& shortName)
{
    block_cfg_entry& block = g_userBlocks.emplace_back();
    block.name = "板块" + shortName;
    block.shortName = shortName;
}

// Also starts from the default settings, without user sectors and information lists.
class BarsTest : public SecuritiesTest {
protected:
    BarsTest()
    {
        g_settings = {};
        g_stockInfo = {};
        g_userBlocks.clear();
    }
};
