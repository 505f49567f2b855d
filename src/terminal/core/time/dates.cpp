#include "terminal/core/time/dates.h"

#include "platform/clock.h"
#include "platform/format.h"

#include <algorithm>

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 4000;

int YearOf(int date)
{
    return date / 10000;
}

int MonthOf(int date)
{
    return date / 100 % 100;
}

int DayOf(int date)
{
    return date % 100;
}

bool IsDate(int date)
{
    return YearOf(date) >= kFirstYear && YearOf(date) <= kLastYear && MonthOf(date) >= 1 && MonthOf(date) <= 12 &&
           DayOf(date) >= 1 && DayOf(date) <= 31;
}

// A day beyond the month's end runs into the next month.
QDate CalendarDate(int date)
{
    return QDate(YearOf(date), MonthOf(date), 1).addDays(DayOf(date) - 1);
}

int StepToWeekday(int date, int step)
{
    QDate day = DateToTime(date).date().addDays(step);
    while (day.dayOfWeek() > Qt::Friday)
        day = day.addDays(step);
    return DateNumber(day);
}

} // namespace

QDateTime DateToTime(int date)
{
    return IsDate(date) && YearOf(date) > kFirstYear ? Clock::ExchangeTime(CalendarDate(date), {0, 0}) : Clock::Now();
}

int TimeToDate(const QDateTime& time)
{
    return DateNumber(time.date());
}

int DaysBetween(int later, int earlier)
{
    return int(DateToTime(earlier).date().daysTo(DateToTime(later).date()));
}

// The day before a day that its month lacks (the 31st of February) is the month's last day, never one after it.
int PreviousDate(int date)
{
    if (!IsDate(date))
        return 0;
    const QDate monthStart(YearOf(date), MonthOf(date), 1);
    return DateNumber(monthStart.addDays(std::min(DayOf(date), monthStart.daysInMonth() + 1) - 2));
}

int MonthStartDate(int date)
{
    return IsDate(date) ? date - DayOf(date) + 1 : 0;
}

int QuarterStartDate(int date)
{
    return IsDate(date) ? MonthStartDate(date) - (MonthOf(date) - 1) % 3 * 100 : 0;
}

int YearStartDate(int date)
{
    return IsDate(date) ? YearOf(date) * 10000 + 101 : 0;
}

int WeekEndDate(int date)
{
    if (!IsDate(date))
        return 0;
    const QDate day = CalendarDate(date);
    const int daysToFriday = Qt::Friday - day.dayOfWeek();
    return daysToFriday > 0 ? DateNumber(day.addDays(daysToFriday)) : date;
}

int GetWeekday(int date)
{
    return IsDate(date) ? CalendarDate(date).dayOfWeek() % 7 : 0;
}

int GetPrevWeekday(int date)
{
    return StepToWeekday(date, -1);
}

int GetNextWeekday(int date)
{
    return StepToWeekday(date, 1);
}

QString FormatMinuteOfDay(int minutes)
{
    return Format("%02d:%02d", minutes / 60 % 24, minutes % 60);
}

QString FormatSecondsOfDay(int seconds)
{
    return Format("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

QString FormatMonthDay(int date)
{
    return Format("%02d/%02d", MonthOf(date), DayOf(date));
}

QString FormatDateWithWeekday(int date)
{
    constexpr const char* kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    return Format("%04d-%02d-%02d,%s", YearOf(date), MonthOf(date), DayOf(date), kWeekdays[GetWeekday(date)]);
}
