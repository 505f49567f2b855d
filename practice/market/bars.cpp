#include "practice/market/bars.h"

#include "platform/clock.h"

#include <algorithm>

namespace practice {

namespace {

// Minute bars carry no year.
constexpr int kDaysOfMinuteBars = 230;

struct Page {
    int firstDay;
    int lastDay;
    int skip;
    int count;
};

int MinutesPerBar(Period period, int multiple)
{
    switch (period) {
    case Period::Minute: return 1;
    case Period::Minutes5: return 5;
    case Period::Minutes15: return 15;
    case Period::Minutes30: return 30;
    case Period::Minutes60: return 60;
    case Period::ManyMinutes: return multiple;
    default: return 0;
    }
}

// The same for the days of one bar.
int64_t GroupOf(Period period, int multiple, int day, int date)
{
    switch (period) {
    case Period::Week: return DateOf(date).toJulianDay() / 7;
    case Period::Month: return date / 100;
    case Period::Quarter: return date / 10000 * 4 + (date / 100 % 100 - 1) / 3;
    case Period::Year: return date / 10000;
    case Period::ManyDays: return day / multiple;
    default: return day;
    }
}

// Both give the newest first.
std::vector<DatedBar> MinuteBars(const Market& market, const Security& security, const Moment& now, int minutes,
                                 Page page)
{
    const int width = minutes * kStepsPerMinute;
    const Hours& hours = security.hours;
    std::vector<DatedBar> bars;
    for (int day = page.lastDay;
         day >= std::max(page.firstDay, now.day - kDaysOfMinuteBars) && std::ssize(bars) < page.count; --day) {
        const int steps = day == now.day ? hours.StepsAt(now.second) : hours.Steps();
        const int barsOfDay = (steps + width - 1) / width;
        if (page.skip >= barsOfDay) {
            page.skip -= barsOfDay;
            continue;
        }
        const TradingDay trading = market.Day(security, day, now).value();
        for (int i = barsOfDay - 1 - std::exchange(page.skip, 0); i >= 0 && std::ssize(bars) < page.count; --i) {
            const int end = std::min((i + 1) * width, hours.Steps());
            bars.push_back({now.DateOf(day), hours.MinuteOf(end - 1) + 1, trading.PreviousClose(),
                            trading.Between(i * width, end)});
        }
    }
    return bars;
}

std::vector<DatedBar> DayBars(const Market& market, const Security& security, const Moment& now, Period period,
                              int multiple, Page page)
{
    const auto groupOf = [&](int day) { return GroupOf(period, multiple, day, now.DateOf(day)); };
    std::vector<DatedBar> bars;
    for (int last = page.lastDay, first; last >= page.firstDay && std::ssize(bars) < page.count; last = first - 1) {
        const int64_t group = groupOf(last);
        for (first = last; first > page.firstDay && groupOf(first - 1) == group;)
            --first;
        if (page.skip-- > 0)
            continue;
        DatedBar& dated = bars.emplace_back(DatedBar{.date = now.DateOf(last)});
        for (int day = first; day <= last; ++day) {
            const TradingDay trading = market.Day(security, day, now).value();
            dated.bar.Append(trading.Total());
            if (day == first)
                dated.previousClose = trading.PreviousClose();
        }
    }
    return bars;
}

std::vector<DatedBar> Collect(const Market& market, const Security& security, const Moment& now, Period period,
                              int multiple, Page page)
{
    multiple = std::max(multiple, 1);
    page.firstDay = std::max(page.firstDay, market.FirstDay(security, now));
    page.lastDay = std::min(page.lastDay, market.LastDay(security, now));
    const int minutes = MinutesPerBar(period, multiple);
    std::vector<DatedBar> bars = minutes > 0 ? MinuteBars(market, security, now, minutes, page)
                                             : DayBars(market, security, now, period, multiple, page);
    std::ranges::reverse(bars);
    return bars;
}

} // namespace

std::vector<DatedBar> BarsOf(const Market& market, const Security& security, Period period, int multiple, int skip,
                             int count)
{
    const Moment now = market.Now();
    return Collect(market, security, now, period, multiple, {0, now.day, std::max(skip, 0), count});
}

std::vector<DatedBar> BarsBetween(const Market& market, const Security& security, Period period, int fromDate,
                                  int toDate, int most)
{
    const Moment now = market.Now();
    const int firstDay = fromDate > now.date ? now.day + 1 : DayNumber(fromDate);
    const int lastDay = toDate >= now.date ? now.day : DayNumber(toDate + 1) - 1;
    return Collect(market, security, now, period, 1, {firstDay, lastDay, 0, most});
}

} // namespace practice
