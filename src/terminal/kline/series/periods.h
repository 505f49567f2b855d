// The bar periods as the user meets them, and the dates of their bars.
#pragma once

#include "terminal/core/securities/records.h"

#include <array>

// From the shortest to the longest: the order of the menu, of the typed codes and of the keys "[" and "]".
constexpr std::array<KLINE_PERIOD, kPeriodCount> kPeriodCycle = {
    KLINE_PERIOD::Min1,  KLINE_PERIOD::Min5,        KLINE_PERIOD::Min15,   KLINE_PERIOD::Min30,
    KLINE_PERIOD::Min60, KLINE_PERIOD::MultiMinute, KLINE_PERIOD::Day,     KLINE_PERIOD::Week,
    KLINE_PERIOD::Month, KLINE_PERIOD::MultiDay,    KLINE_PERIOD::Quarter, KLINE_PERIOD::Year};

// Wraps around. `step` is 1 or -1.
KLINE_PERIOD NextPeriod(KLINE_PERIOD period, int step);
// The day for a number that is no period.
KLINE_PERIOD PeriodOfCode(int64_t code);

// "日线", "多分钟"
QString PeriodName(KLINE_PERIOD period);
// Likewise, but with the number of a multi-day or multi-minute bar: "45日线".
QString PeriodCaption(KLINE_PERIOD period);

// "2024/03/05"
QString FormatSlashedDate(int date);
// "2024/03/05/二"
QString FormatSlashedDateWithWeekday(int date);

// The parts of a minute bar's stamp.
struct MinuteTime {
    explicit MinuteTime(const kline_bar& bar)
        : month(bar.MonthDay() / 100), day(bar.MonthDay() % 100), hour(bar.Minute() / 60), minute(bar.Minute() % 60)
    {}

    QString Text(const char* format) const;

    int month, day, hour, minute;
};
