#include "terminal/grid/reports/strength_figures.h"

#include "terminal/core/securities/markets.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/grid/engine/grid_cell.h"
#include "terminal/grid/reports/report_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A year earlier on the calendar, compared as a number: 29 February stays 29 February.
constexpr int kOneYear = 10000;

bool IsKnown(double value)
{
    return std::abs(value - REPORT_NO_VALUE) > kMinPrice;
}

double ChangeFrom(const kline_bar& base, const kline_bar& last)
{
    if (!IsKnown(last.close) || std::abs(base.close) <= kMinPrice || !IsKnown(base.close))
        return REPORT_NO_VALUE;
    return (double(last.close) - base.close) * 100 / base.close;
}

} // namespace

strength_record strength_record::Missing()
{
    strength_record record;
    record.values.fill(REPORT_NO_VALUE);
    return record;
}

strength_record ComputeStrength(std::span<const kline_bar> bars, const StrengthDays& days)
{
    strength_record record = strength_record::Missing();
    const int count = int(bars.size());
    if (count < 1)
        return record;
    const kline_bar& last = bars.back();
    if (count >= 2)
        record.values[strength_record::Today] = ChangeFrom(bars[count - 2], last);
    for (size_t n = 0; n < days.size(); ++n) {
        if (count > days[n])
            record.values[strength_record::FirstDays + n] = ChangeFrom(bars[count - 1 - days[n]], last);
    }

    const int yearAgo = last.date - kOneYear;
    if (bars.front().date < yearAgo) {
        const auto after =
            std::find_if(bars.begin() + 1, bars.end(), [&](const kline_bar& bar) { return bar.date >= yearAgo; });
        if (after != bars.end())
            record.values[strength_record::Year] = ChangeFrom(*(after - 1), last);
    }
    record.values[strength_record::Open] = last.open;
    record.values[strength_record::High] = last.high;
    record.values[strength_record::Low] = last.low;
    record.values[strength_record::Close] = last.close;
    record.values[strength_record::Amount] = last.amount;
    return record;
}

strength_record ComputeStockStrength(StockIndex stock, const StrengthDays& days)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record || stock >= DS_INDEX_BASE)
        return strength_record::Missing();
    return ComputeStrength(ReadReportBars(record), days);
}

void ShiftByBenchmark(strength_record& record, const strength_record& benchmark, int sign)
{
    for (int field = 0; field < strength_record::kChangeCount; ++field) {
        if (benchmark[field] != REPORT_NO_VALUE && record[field] != REPORT_NO_VALUE)
            record.values[field] += sign * benchmark[field];
    }
}
