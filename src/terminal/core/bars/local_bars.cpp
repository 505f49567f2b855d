#include "terminal/core/bars/local_bars.h"

#include "platform/numbers.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/sessions.h"

namespace {

using enum KLINE_PERIOD;

constexpr int kMaxAggregatedDays = 30000;

// 0 for the periods that the 5-minute file does not serve.
int Min5RecordsPerBar(KLINE_PERIOD period)
{
    return period >= Min5 && period <= Min60 ? GetMinutesPerBar(period, 1) / 5 : 0;
}

// At least as many as a bar can span; 0 for the periods that the day file does not serve.
int MostDaysPerBar(KLINE_PERIOD period, int multiple)
{
    switch (period) {
    case Day: return 1;
    case Week: return 5;
    case Month: return 24;
    case MultiDay: return std::max(multiple, 1);
    case Quarter:
    case Year: return 300;
    default: return 0;
    }
}

template <typename Entry>
std::vector<Entry> KeepNewest(std::vector<Entry> entries, int maximum)
{
    if (std::ssize(entries) > maximum)
        entries.erase(entries.begin(), entries.end() - std::max(maximum, 0));
    return entries;
}

// In place: a range that holds every entry costs no copy.
template <typename Entry>
std::vector<Entry> SelectRange(std::vector<Entry> entries, std::pair<size_t, size_t> range)
{
    entries.erase(entries.begin() + std::ptrdiff_t(range.second), entries.end());
    entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(range.first));
    return entries;
}

template <typename Entry>
auto DatesOf(const std::vector<Entry>& entries)
{
    return [&entries](size_t entry) { return entries[entry].date; };
}

void AddTradingDay(std::vector<kline_bar>& bars, const stock_code_record* record, KLINE_PERIOD period)
{
    const std::optional<kline_bar> missing =
        MissingTradingDay(record, bars.empty() ? std::nullopt : std::optional(bars.back().date));
    if (!missing)
        return;
    const quote_snapshot quote = g_stockTable->GetQuote(record);
    kline_bar today = *missing;
    if (period != Day && IsWarrant(GetSecurityKind(record)))
        today.volume /= kWarrantVolumeUnit;

    if (!bars.empty() &&
        (period == MultiDay || GetPeriodKey(bars.back().date, period) == GetPeriodKey(today.date, period))) {
        kline_bar& newest = bars.back();
        today.high = quote.high;
        today.low = quote.low > kMinPrice ? quote.low : newest.low;
        today.close = quote.last > kMinPrice ? quote.last : newest.close;
        ExtendBar(newest, today);
    } else if (period != MultiDay) {
        bars.push_back(today);
    }
}

} // namespace

int GetPeriodMultiple(KLINE_PERIOD period)
{
    return period == MultiDay ? g_settings.dayNNum : period == MultiMinute ? g_settings.minNNum : 1;
}

int GetBarFileCount(const stock_code_record* record, KLINE_PERIOD period, int multiple)
{
    if (!record)
        return 0;
    if (const int records = Min5RecordsPerBar(period))
        return CountBarFileRecords(record->Id(), BarFile::Min5) / records + 1;
    if (const int days = MostDaysPerBar(period, multiple))
        return CountBarFileRecords(record->Id(), BarFile::Day) / (period == MultiDay ? days : 1) + 1;
    return 0;
}

int GetExdayFileCount(const stock_code_record* record)
{
    return record ? CountBarFileRecords(record->Id(), BarFile::Exday) + 1 : 0;
}

std::vector<kline_bar> ReadBarFile(const stock_code_record* record, KLINE_PERIOD period, int maximum, int multiple)
{
    if (!record || maximum < 1)
        return {};
    if (const int records = Min5RecordsPerBar(period))
        return GroupMinuteBars(ReadMin5File(record->Id(), Saturate<int>(int64_t(maximum) * records)), records);
    if (period == Day)
        return ReadDayFile(record, maximum);
    const int64_t days = std::min<int64_t>(int64_t(maximum) * MostDaysPerBar(period, multiple), kMaxAggregatedDays);
    return KeepNewest(AggregateBars(record, ReadDayFile(record, int(days)), period, multiple), maximum);
}

std::vector<kline_bar> ReadBars(const stock_code_record* record, KLINE_PERIOD period, int maximum, int multiple)
{
    std::vector<kline_bar> bars = ReadBarFile(record, period, maximum, multiple);
    if (record && MostDaysPerBar(period, multiple) > 0)
        AddTradingDay(bars, record, period);
    return KeepNewest(std::move(bars), maximum);
}

std::vector<kline_bar> ReadBarsBeforeEnd(const stock_code_record* record, KLINE_PERIOD period, int count, int skip,
                                         int multiple)
{
    if (skip < 0)
        return {};
    // Minute bars are grouped from the start of the file, so that they end at the same minutes on every page.
    const int needed = IsMinutePeriod(period) ? kAllBars : Saturate<int>(int64_t(count) + skip);
    std::vector<kline_bar> bars = ReadBars(record, period, needed, multiple);
    bars.resize(bars.size() - std::min<size_t>(skip, bars.size()));
    return KeepNewest(std::move(bars), count);
}

std::vector<kline_bar> ReadBarsInRange(const stock_code_record* record, KLINE_PERIOD period, DateRange dates,
                                       int maximum, int multiple)
{
    if (IsMinutePeriod(period))
        return {};
    std::vector<kline_bar> bars = ReadBars(record, period, kAllBars, multiple);
    const std::pair range = FindBarsInRange(bars.size(), DatesOf(bars), dates);
    return KeepNewest(SelectRange(std::move(bars), range), maximum);
}

std::vector<exday_record> ReadExdayRange(const stock_code_record* record, DateRange dates, int maximum)
{
    if (!record)
        return {};
    std::vector<exday_record> entries = ReadExdayFile(record->Id());
    const std::pair range = FindEntriesInRange(entries.size(), DatesOf(entries), dates);
    return KeepNewest(SelectRange(std::move(entries), range), maximum);
}

std::optional<kline_bar> MissingTradingDay(const stock_code_record* record, std::optional<int> newestDate)
{
    if (g_localDataStale || (newestDate && *newestDate >= g_tradingDate))
        return std::nullopt;
    return MakeDayBar(record, g_stockTable->GetQuote(record), g_tradingDate);
}

bool IsQuoteComplete(const quote_snapshot& quote)
{
    return quote.last > kMinPrice && quote.open > kMinPrice && quote.high > kMinPrice && quote.low > kMinPrice;
}

kline_bar MakeDayBar(const stock_code_record* record, const quote_snapshot& quote, int date)
{
    const float flat = quote.prevClose;
    kline_bar bar = IsQuoteComplete(quote) ? kline_bar{date, quote.open, quote.high, quote.low, quote.last}
                                           : kline_bar{date, flat, flat, flat, flat};
    bar.amount = record->amountFactor * quote.amount;
    bar.volume = quote.volume;
    if (IsIndexRecord(record)) {
        bar.risingCount = quote.RisingCount();
        bar.fallingCount = quote.FallingCount();
    } else if (IsVolumeInLots(record->market, record->Code())) {
        bar.volume = Saturate<uint32_t>(double(quote.volume) * record->volumeUnit + quote.OddShares());
    }
    return bar;
}
