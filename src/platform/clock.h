// The only source of time. Dates and times of day are the exchanges' (UTC+8), whatever the machine's zone.
#pragma once

#include <QDateTime>

#include <chrono>

// Dates are yyyymmdd numbers throughout.
inline int DateNumber(QDate date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// Invalid for a number that is no date.
inline QDate DateOf(int yyyymmdd)
{
    return {yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100};
}

class Clock {
public:
    static QDateTime Now();
    static int Today() { return DateNumber(Now().date()); }
    static int SecondOfDay() { return Now().time().msecsSinceStartOfDay() / 1000; }
    static int MinuteOfDay() { return SecondOfDay() / 60; }
    // Since some fixed moment, and never backwards: for measuring intervals.
    static std::chrono::milliseconds Ticks();

    static QDateTime ExchangeTime(QDate date, QTime time);

    // For tests. Set stops the clock at a moment, Advance moves Now() and Ticks() together, and Release lets it run.
    static void Set(int yyyymmdd, QTime time);
    static void Advance(std::chrono::milliseconds interval);
    static void Release();
};
