#include "terminal/core/capital/adjustment.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/settings/user_settings.h"

namespace {

using Bars = std::span<kline_bar>;

constexpr int kFixedDateTqType = 3;

// What ten shares turn into on the ex-rights date.
struct ExRights {
    int date;
    double shares;
    double cash; // the dividend less what the rights cost

    float PriceAfter(float before) const { return float((before * 10.0 - cash) / shares); }
    float PriceBefore(float after) const { return float((after * shares + cash) / 10); }
};

void AdjustPrices(kline_bar& bar, const ExRights& event, float (ExRights::*convert)(float) const)
{
    for (float* price : {&bar.open, &bar.high, &bar.low, &bar.close})
        *price = (event.*convert)(*price);
}

void BringForward(Bars earlier, const ExRights& event)
{
    for (kline_bar& bar : earlier) {
        AdjustPrices(bar, event, &ExRights::PriceAfter);
        if (g_settings.volTq) {
            bar.amount -= float(bar.volume * event.cash / 10);
            bar.volume = Saturate<uint32_t>(bar.volume * event.shares / 10);
        }
    }
}

void BringBack(Bars later, const ExRights& event)
{
    for (kline_bar& bar : later) {
        AdjustPrices(bar, event, &ExRights::PriceBefore);
        if (g_settings.volTq) {
            bar.volume = Saturate<uint32_t>(bar.volume * 10.0 / event.shares);
            bar.amount += float(bar.volume * event.cash / 10);
        }
    }
}

// A long bar that holds the ex-rights date mixes both levels. Its prices are estimated from its neighbours'.
float Between(float previous, float next)
{
    return 0.382F * previous + 0.618F * next;
}

void Interpolate(kline_bar& bar, const kline_bar& previous, const kline_bar& next)
{
    bar.open = Between(previous.open, next.open);
    bar.high = std::max(Between(previous.high, next.high), bar.close);
    bar.low = std::min(Between(previous.low, next.low), bar.close);
}

// Without a next neighbour: open and high are taken to be of the old level, unless that puts them implausibly low.
void BringNewestForward(kline_bar& bar, const kline_bar& previous, const ExRights& event)
{
    const float floor = 0.9F * previous.close;
    if (const float open = event.PriceAfter(bar.open); open >= floor) {
        bar.open = open;
        if (const float high = event.PriceAfter(bar.high); high >= floor)
            bar.high = high;
        if (bar.high < bar.close)
            bar.high = 2 * bar.close - bar.high;
    }
    if (bar.open < bar.low)
        bar.low = 2 * bar.open - bar.low;
}

// The position of the first date on or after the event. Nothing when the event lies outside the dates.
std::optional<size_t> FindEventBar(std::span<const int> dates, const ExRights& event)
{
    const auto found = std::ranges::find_if(dates, [&](int date) { return date >= event.date; });
    if (found == dates.end() || event.date < dates.front())
        return std::nullopt;
    return found - dates.begin();
}

// Of the bars up to the one at `last`.
std::vector<int> DatesUpTo(Bars bars, size_t last)
{
    std::vector<int> dates;
    for (const kline_bar& bar : bars.first(last + 1))
        dates.push_back(bar.date);
    return dates;
}

std::vector<kline_bar> WithinDates(std::vector<kline_bar> days, int first, int last)
{
    std::erase_if(days, [&](const kline_bar& day) { return day.date < first || day.date > last; });
    return days;
}

// One security's events, in the order in which a mode applies them.
class Adjuster {
public:
    Adjuster(const stock_code_record* record, AdjustMode mode);

    bool HasEvents() const { return !m_events.empty(); }
    void AdjustMinuteBars(Bars bars, size_t last) const;
    void AdjustDayBars(Bars bars, size_t last) const;
    void AdjustLongBars(Bars bars, size_t last, KLINE_PERIOD period) const;

private:
    bool IsForward() const { return m_mode == AdjustMode::Forward || m_mode == AdjustMode::FixedForward; }
    void EstimateLongBars(Bars bars, size_t last) const;
    bool RebuildFromDays(Bars bars, int lastDate, KLINE_PERIOD period) const;
    std::vector<kline_bar> LocalDaysFor(Bars bars) const;
    std::vector<kline_bar> AdjustedDays(std::vector<kline_bar> days, int lastDate) const;
    void MergeAdjustedBars(Bars bars, std::span<const kline_bar> days, bool newestIsWhole) const;

    const stock_code_record* m_record;
    AdjustMode m_mode;
    std::vector<ExRights> m_events;
};

Adjuster::Adjuster(const stock_code_record* record, AdjustMode mode) : m_record(record), m_mode(mode)
{
    for (const capital_change_record& change : g_stockInfo.GetCapitalChanges(record)) {
        const bool beyondFixedDate = IsForward() ? change.date > g_settings.tqStart : change.date < g_settings.tqStart;
        if (g_settings.tqType == kFixedDateTqType && beyondFixedDate)
            continue;
        if (change.type == CapitalChange::Dividend)
            m_events.push_back({change.date, 10.0 + change.c + change.d, change.a - double(change.d) * change.b});
        else if (change.type == CapitalChange::Split && change.c > 1)
            m_events.push_back({change.date, 10.0 * change.c, 0});
    }
    std::erase_if(m_events,
                  [](const ExRights& event) { return !std::isfinite(event.shares + event.cash) || event.shares <= 0; });
    if (!IsForward())
        std::ranges::reverse(m_events);
}

// Only this year's bars and last year's.
void Adjuster::AdjustMinuteBars(Bars bars, size_t last) const
{
    const std::vector<int> dates = InferMinuteBarDates(bars, Clock::Today());
    const int oldestYear = Clock::Today() / 10000 - 1;
    const size_t first = std::ranges::count_if(dates, [&](int date) { return date / 10000 < oldestYear; });
    if (first > last)
        return;
    bars = bars.subspan(first);
    for (const ExRights& event : m_events) {
        if (const auto at = FindEventBar(std::span(dates).subspan(first, last + 1 - first), event))
            IsForward() ? BringForward(bars.first(*at), event) : BringBack(bars.subspan(*at), event);
    }
}

void Adjuster::AdjustDayBars(Bars bars, size_t last) const
{
    const std::vector<int> dates = DatesUpTo(bars, last);
    for (const ExRights& event : m_events) {
        const auto at = FindEventBar(dates, event);
        if (at && IsForward()) {
            BringForward(bars.first(*at), event);
        } else if (at) {
            AdjustPrices(bars[*at], event, &ExRights::PriceBefore);
            BringBack(bars.subspan(*at + 1), event);
        }
    }
}

void Adjuster::EstimateLongBars(Bars bars, size_t last) const
{
    const std::vector<int> dates = DatesUpTo(bars, last);
    for (const ExRights& event : m_events) {
        const auto found = FindEventBar(dates, event);
        if (!found)
            continue;
        const size_t at = *found;
        IsForward() ? BringForward(bars.first(at), event) : BringBack(bars.subspan(at + 1), event);
        if (at > 0 && at < last) {
            if (!IsForward())
                bars[at].close = Between(bars[at - 1].close, bars[at + 1].close);
            Interpolate(bars[at], bars[at - 1], bars[at + 1]);
        } else if (!IsForward()) {
            AdjustPrices(bars[at], event, &ExRights::PriceBefore);
        } else if (at > 0) {
            BringNewestForward(bars[at], bars[at - 1], event);
        }
    }
}

void Adjuster::AdjustLongBars(Bars bars, size_t last, KLINE_PERIOD period) const
{
    const int lastDate = bars[last].date;
    if (!g_isOnline && RebuildFromDays(bars, lastDate, period))
        return;

    EstimateLongBars(bars, last);
    const bool complete = IsLocalDayDataComplete();
    MergeAdjustedBars(bars, AdjustedDays(LocalDaysFor(bars), lastDate), complete);
    if (IsForward() && !complete) {
        const auto newestPage = ReadBarCache(m_record, KLINE_PERIOD::Day, 1, g_barPageSize);
        MergeAdjustedBars(bars, AdjustedDays(newestPage, lastDate), complete);
    }
}

// False when the day file does not cover the bars, as when they came from the server before the line dropped.
bool Adjuster::RebuildFromDays(Bars bars, int lastDate, KLINE_PERIOD period) const
{
    const auto days = AdjustedDays(WithinDates(ReadBars(m_record, KLINE_PERIOD::Day), 0, bars.back().date), lastDate);
    const auto rebuilt = AggregateBars(m_record, days, period, GetPeriodMultiple(period));
    if (rebuilt.size() < bars.size() || rebuilt.back().date != bars.back().date)
        return false;
    std::ranges::copy(std::span(rebuilt).last(bars.size()), bars.begin());
    return true;
}

// Going backward, the days must start from the same level as the bars; none when they cannot.
std::vector<kline_bar> Adjuster::LocalDaysFor(Bars bars) const
{
    std::vector<kline_bar> days = ReadBars(m_record, KLINE_PERIOD::Day);
    if (IsForward())
        return days;
    const int start = bars.front().date;
    days = WithinDates(std::move(days), start, std::numeric_limits<int>::max());
    const int base = m_mode == AdjustMode::FixedBackward ? g_settings.tqStart : start;
    if (!days.empty() && base >= start && base < days.front().date)
        days.clear();
    return days;
}

std::vector<kline_bar> Adjuster::AdjustedDays(std::vector<kline_bar> days, int lastDate) const
{
    if (const auto count = std::ranges::count_if(days, [&](const kline_bar& day) { return day.date <= lastDate; }))
        AdjustDayBars(days, count - 1);
    return days;
}

// Replaces each bar all of whose days are there. The oldest run of days may lack its start.
void Adjuster::MergeAdjustedBars(Bars bars, std::span<const kline_bar> days, bool newestIsWhole) const
{
    const auto barOf = [&](int date) {
        return int(std::ranges::lower_bound(bars, date, {}, &kline_bar::date) - bars.begin());
    };
    const auto runs = AggregateRuns(m_record, days, [&](size_t day) { return barOf(days[day].date); });
    for (int run = 1; run < std::ssize(runs) - (newestIsWhole ? 0 : 1); ++run) {
        if (const int bar = barOf(runs[run].date); bar < std::ssize(bars) && bars[bar].date == runs[run].date)
            bars[bar] = runs[run];
    }
}

} // namespace

void ApplyRightsAdjustment(const stock_code_record* record, Bars bars, AdjustMode mode, KLINE_PERIOD period, int last)
{
    if (bars.empty() || last < 0 || mode < AdjustMode::Forward || mode > AdjustMode::FixedBackward ||
        IsIndexRecord(record))
        return;
    const Adjuster adjuster(record, mode);
    if (!adjuster.HasEvents())
        return;
    const size_t lastBar = std::min<size_t>(last, bars.size() - 1);
    if (IsMinutePeriod(period))
        adjuster.AdjustMinuteBars(bars, lastBar);
    else if (period == KLINE_PERIOD::Day)
        adjuster.AdjustDayBars(bars, lastBar);
    else
        adjuster.AdjustLongBars(bars, lastBar, period);
}
