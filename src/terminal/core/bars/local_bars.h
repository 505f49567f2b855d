// A security's bars of any period from the local files, oldest first. `multiple` is the days of a multi-day bar.
// There are none for a null record, a missing file, and the 1-minute and multi-minute periods.
#pragma once

#include "terminal/core/bars/bar_files.h"

#include <utility>

// The days of a multi-day bar or the minutes of a multi-minute bar, as the user has set them; 1 for other periods.
int GetPeriodMultiple(KLINE_PERIOD period);

// A bound on the number of bars that ReadBars can give: it counts the bar of today, and a week or longer as its days.
int GetBarFileCount(const stock_code_record* record, KLINE_PERIOD period, int multiple = 1);
int GetExdayFileCount(const stock_code_record* record);

// The newest bars that the files hold.
std::vector<kline_bar> ReadBarFile(const stock_code_record* record, KLINE_PERIOD period, int maximum = kAllBars,
                                   int multiple = 1);
// Likewise, and in the day-based periods the trading day from the live quote when the files do not have it yet.
std::vector<kline_bar> ReadBars(const stock_code_record* record, KLINE_PERIOD period, int maximum = kAllBars,
                                int multiple = 1);
// The `count` bars that end `skip` bars before the newest.
std::vector<kline_bar> ReadBarsBeforeEnd(const stock_code_record* record, KLINE_PERIOD period, int count, int skip,
                                         int multiple = 1);

// From the first entry on or after the first date to the first on or after the last date, which may lie beyond it;
// the newest `maximum` of those. Bars only of the day-based periods, and only when one lies within the dates.
std::vector<kline_bar> ReadBarsInRange(const stock_code_record* record, KLINE_PERIOD period, DateRange dates,
                                       int maximum = kAllBars, int multiple = 1);
std::vector<exday_record> ReadExdayRange(const stock_code_record* record, DateRange dates, int maximum = kAllBars);

// The day bar of the trading day from the live quote, when the local files end before it (`newestDate`: the date of
// their newest bar, none without one) and are not stale.
std::optional<kline_bar> MissingTradingDay(const stock_code_record* record, std::optional<int> newestDate);

// Whether the quote has an open, a high, a low and a last price.
bool IsQuoteComplete(const quote_snapshot& quote);
// The day's bar so far; all its prices are the previous close while the quote is not complete.
kline_bar MakeDayBar(const stock_code_record* record, const quote_snapshot& quote, int date);

// The positions [first, end) of the entries from the first on or after the first date to the first on or after the
// last date, among `count` entries in time order whose dates `dateOf(i)` gives; none when they lie wholly past the
// range or the range is the wrong way round.
template <typename DateOf>
std::pair<size_t, size_t> FindEntriesInRange(size_t count, const DateOf& dateOf, DateRange dates)
{
    // One pass: the first on or after the last date lies before the first of the range only when one passed on the
    // way to that first is.
    size_t first = 0;
    bool endsBefore = false;
    for (; first < count && dateOf(first) < dates.first; ++first)
        endsBefore |= dateOf(first) >= dates.last;
    if (first == count || endsBefore || dateOf(0) > dates.last)
        return {0, 0};
    size_t last = first;
    while (last < count && dateOf(last) < dates.last)
        ++last;
    return {first, last == count ? count : last + 1};
}

// Likewise, and none when the first of them lies past the last date: the bars that ReadBarsInRange keeps, for a reader
// that does not hold them as bars.
template <typename DateOf>
std::pair<size_t, size_t> FindBarsInRange(size_t count, const DateOf& dateOf, DateRange dates)
{
    const auto [first, end] = FindEntriesInRange(count, dateOf, dates);
    return first < end && dateOf(first) > dates.last ? std::pair<size_t, size_t>(0, 0) : std::pair(first, end);
}
