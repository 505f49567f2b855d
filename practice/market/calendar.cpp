#include "practice/market/calendar.h"

#include <QDate>

#include <algorithm>
#include <vector>

namespace practice {

namespace {

constexpr int kFirstYear = 1990; // begins on a Monday
constexpr int kLastYear = 2099;

// New Year, Labour Day and National Day. They also keep four years of day bars within one answer.
bool IsHoliday(int month, int day)
{
    return (month == 1 && day == 1) || (month == 5 && day <= 3) || (month == 10 && day <= 7);
}

const std::vector<int>& TradingDates()
{
    static const std::vector<int> dates = [] {
        std::vector<int> all;
        all.reserve(size_t(kLastYear - kFirstYear + 1) * 262);
        int weekday = 0;
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const int days = QDate(year, month, 1).daysInMonth();
                for (int day = 1; day <= days; ++day, ++weekday) {
                    if (weekday % 7 < 5 && !IsHoliday(month, day))
                        all.push_back(year * 10000 + month * 100 + day);
                }
            }
        }
        return all;
    }();
    return dates;
}

} // namespace

int DayNumber(int yyyymmdd)
{
    const std::vector<int>& dates = TradingDates();
    return int(std::lower_bound(dates.data(), &dates.back(), yyyymmdd) - dates.data());
}

int DateOfDay(int day)
{
    const std::vector<int>& dates = TradingDates();
    return dates[std::clamp(day, 0, int(dates.size()) - 1)];
}

bool Hours::IsOpenAt(int second) const
{
    const int minute = second / 60;
    return (minute >= open && minute < pause) || (minute >= resume && minute < close);
}

int Hours::StepsAt(int second) const
{
    const auto within = [second](int from, int to) {
        return second < from * 60 ? 0
                                  : std::min((second - from * 60) / kSecondsPerStep + 1, (to - from) * kStepsPerMinute);
    };
    return within(open, pause) + within(resume, close);
}

int Hours::SecondOf(int step) const
{
    const int second = open * 60 + step * kSecondsPerStep;
    return second < pause * 60 ? second : second + (resume - pause) * 60;
}

} // namespace practice
