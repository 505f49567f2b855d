#include "terminal/grid/reports/report_day_bars.h"

#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

#include <algorithm>

namespace {

constexpr char kCalendarCode[] = "999999";
constexpr int kCalendarMarket = 1;

} // namespace

std::vector<kline_bar> ReadReportBars(const stock_code_record* record)
{
    std::vector<kline_bar> bars = ReadBars(record, KLINE_PERIOD::Day);
    if (!bars.empty() && g_settings.hisViewTq)
        ApplyRightsAdjustment(record, bars, AdjustMode::Forward, KLINE_PERIOD::Day);
    return bars;
}

std::vector<int> ReadReportCalendar()
{
    std::vector<int> dates;
    for (const kline_bar& bar : ReadBars(g_stockTable->FindRecord(kCalendarCode, kCalendarMarket), KLINE_PERIOD::Day))
        dates.push_back(bar.date);
    return dates;
}

std::optional<int> SnapToTradingDay(std::span<const int> calendar, int date)
{
    if (calendar.empty())
        return std::nullopt;
    const auto after = std::ranges::lower_bound(calendar, date);
    return after == calendar.end() ? calendar.back() : *after;
}
