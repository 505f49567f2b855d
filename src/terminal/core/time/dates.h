// Calendar arithmetic on yyyymmdd numbers, and the texts of dates and times of day.
#pragma once

#include <QDateTime>
#include <QString>

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kSecondsPerDay = kMinutesPerDay * 60;

// Midnight of that date; now for a number that is no date.
QDateTime DateToTime(int date);
int TimeToDate(const QDateTime& time);
// later - earlier, in calendar days. A number that is no date counts as today.
int DaysBetween(int later, int earlier);

// These give 0 unless the year is 1900 to 4000, the month 1 to 12 and the day 1 to 31.
int PreviousDate(int date);
int MonthStartDate(int date);
int QuarterStartDate(int date);
int YearStartDate(int date);
// The Friday of the week; a Saturday or Sunday stays as it is.
int WeekEndDate(int date);
// 0 Sunday to 6 Saturday.
int GetWeekday(int date);

// The nearest Monday to Friday before or after the date.
int GetPrevWeekday(int date);
int GetNextWeekday(int date);

// "09:30"; the hours wrap at 24.
QString FormatMinuteOfDay(int minutes);
// "09:30:05"
QString FormatSecondsOfDay(int seconds);
// "06/12"
QString FormatMonthDay(int date);
// "2024-06-12,三"
QString FormatDateWithWeekday(int date);
