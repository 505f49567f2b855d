#include "terminal/core/bars/aggregation.h"

#include "platform/numbers.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/time/dates.h"

void ExtendBar(kline_bar& bar, const kline_bar& later)
{
    bar.date = later.date;
    bar.high = std::max(bar.high, later.high);
    bar.low = std::min(bar.low, later.low);
    bar.close = later.close;
    bar.amount += later.amount;
    bar.volume = Saturate<uint32_t>(uint64_t(bar.volume) + later.volume);
}

int GetPeriodKey(int date, KLINE_PERIOD period)
{
    switch (period) {
    case KLINE_PERIOD::Week: return WeekEndDate(date);
    case KLINE_PERIOD::Month: return MonthStartDate(date);
    case KLINE_PERIOD::Quarter: return QuarterStartDate(date);
    case KLINE_PERIOD::Year: return YearStartDate(date);
    default: return date;
    }
}

std::vector<kline_bar> AggregateRuns(const stock_code_record* record, std::span<const kline_bar> days,
                                     const std::function<int(size_t)>& keyAt)
{
    const uint32_t volumeUnit = IsWarrant(GetSecurityKind(record)) ? kWarrantVolumeUnit : 1;
    const bool isIndex = IsIndexRecord(record);
    std::vector<kline_bar> bars;
    std::optional<int> runKey;
    for (size_t i = 0; i < days.size(); ++i) {
        kline_bar day = days[i];
        day.volume /= volumeUnit;
        if (const int key = keyAt(i); std::exchange(runKey, key) != key) {
            bars.push_back(day);
            continue;
        }
        kline_bar& bar = bars.back();
        ExtendBar(bar, day);
        bar.risingCount = Saturate<uint16_t>(day.risingCount + (isIndex ? bar.risingCount : 0));
        bar.fallingCount = Saturate<uint16_t>(day.fallingCount + (isIndex ? bar.fallingCount : 0));
    }
    return bars;
}

std::vector<kline_bar> AggregateBars(const stock_code_record* record, std::span<const kline_bar> days,
                                     KLINE_PERIOD period, int multiple)
{
    if (period == KLINE_PERIOD::MultiDay)
        return AggregateRuns(record, days, [&](size_t i) { return int(days.size() - 1 - i) / std::max(multiple, 1); });
    return AggregateRuns(record, days, [&](size_t i) { return GetPeriodKey(days[i].date, period); });
}

std::vector<kline_bar> GroupMinuteBars(std::span<const kline_bar> bars, int runLength)
{
    std::vector<kline_bar> groups;
    for (; runLength > 0 && std::ssize(bars) >= runLength; bars = bars.subspan(runLength)) {
        groups.push_back(bars.front());
        for (const kline_bar& bar : bars.subspan(1, runLength - 1))
            ExtendBar(groups.back(), bar);
    }
    return groups;
}

std::vector<kline_bar> MergeTrendRuns(std::span<const kline_bar> bars)
{
    std::vector<kline_bar> runs;
    int direction = 0;
    for (const kline_bar& bar : bars) {
        const int step = runs.empty() ? 0 : (bar.close > runs.back().close) - (bar.close < runs.back().close);
        if (runs.empty() || step * direction < 0)
            runs.push_back(bar);
        else
            ExtendBar(runs.back(), bar);
        if (step != 0)
            direction = step;
    }
    return runs;
}
