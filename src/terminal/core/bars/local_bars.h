// A security's bars of any period from the local files, oldest first. `multiple` is the days of a multi-day bar.
// There are none for a null record, a missing file, and the 1-minute and multi-minute periods.
#pragma once

#include "terminal/core/bars/bar_files.h"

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

// Whether the quote has an open, a high, a low and a last price.
bool IsQuoteComplete(const quote_snapshot& quote);
// The day's bar so far; all its prices are the previous close while the quote is not complete.
kline_bar MakeDayBar(const stock_code_record* record, const quote_snapshot& quote, int date);
