#include "terminal/kline/series/periods.h"

#include "platform/format.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/time/dates.h"

KLINE_PERIOD NextPeriod(KLINE_PERIOD period, int step)
{
    const auto position = std::ranges::find(kPeriodCycle, period) - kPeriodCycle.begin();
    return kPeriodCycle[(position + step + kPeriodCount) % kPeriodCount];
}

KLINE_PERIOD PeriodOfCode(int64_t code)
{
    return code >= 0 && code < kPeriodCount ? KLINE_PERIOD(code) : KLINE_PERIOD::Day;
}

QString PeriodName(KLINE_PERIOD period)
{
    constexpr const char* kNames[kPeriodCount] = {"5分钟", "15分钟", "30分钟", "60分钟", "日线", "周线",
                                                  "月线",  "1分钟",  "多分钟", "多日线", "季线", "年线"};
    return kNames[int(period)];
}

QString PeriodCaption(KLINE_PERIOD period)
{
    if (period == KLINE_PERIOD::MultiDay)
        return Format("%d日线", GetPeriodMultiple(period));
    if (period == KLINE_PERIOD::MultiMinute)
        return Format("%d分钟", GetPeriodMultiple(period));
    return PeriodName(period);
}

QString FormatSlashedDate(int date)
{
    return Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
}

QString FormatSlashedDateWithWeekday(int date)
{
    return FormatSlashedDate(date) + '/' + FormatDateWithWeekday(date).back();
}

QString MinuteTime::Text(const char* format) const
{
    return Format(format, month, day, hour, minute);
}
