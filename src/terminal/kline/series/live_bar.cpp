#include "terminal/kline/series/live_bar.h"

#include "platform/numbers.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/sessions.h"

#include <bit>

namespace {

constexpr float kMinLivePrice = 0.001F;

bool IsPresent(float price)
{
    return price >= kMinLivePrice;
}

bool CountsLots(const stock_code_record& record)
{
    return !IsIndexRecord(&record) && IsVolumeInLots(record.market, record.Code());
}

int MonthDayOf(const stock_code_record& record)
{
    return LiveQuoteDate(record).value_or(0) % 10000;
}

// Missing prices take the open, or else the last price or the previous close.
void SetDayPrices(kline_bar& bar, const quote_snapshot& quote)
{
    const float fallback = IsPresent(quote.open) ? quote.open : IsPresent(quote.last) ? quote.last : quote.prevClose;
    const auto orFallback = [fallback](float price) { return IsPresent(price) ? price : fallback; };
    bar.open = orFallback(quote.open);
    bar.close = orFallback(quote.last);
    bar.high = std::max({orFallback(quote.high), bar.open, bar.close});
    bar.low = std::min({orFallback(quote.low), bar.open, bar.close});
}

void UpdateDayBar(const stock_code_record& record, const quote_snapshot& quote, std::vector<kline_bar>& bars)
{
    const int date = LiveQuoteDate(record).value_or(0);
    if (date < bars.back().date)
        return;
    if (date > bars.back().date)
        bars.emplace_back();
    kline_bar& bar = bars.back() = MakeDayBar(&record, quote, date);
    SetDayPrices(bar, quote);
    if (record.category == MarketCategory::Futures)
        bar.amount = std::bit_cast<float>(uint32_t(quote.openInterest));
}

} // namespace

std::optional<int> LiveQuoteDate(const stock_code_record& record)
{
    if (!g_stockTable->IsDsRecord(&record)) {
        // On a holiday the quotes are still those of the day of the code tables.
        const int date = g_localDataDate > 0 ? std::min(g_today, g_localDataDate) : g_today;
        return g_localDataStale ? std::nullopt : std::optional(date);
    }
    const int date = g_stockTable->GetDsQuoteExtra(&record).tradingDate;
    if (date <= 0)
        return g_today;
    return date == GetTradingDate(g_stockTable->GetDsMarketTimes(record.dsTimesIndex)) ? std::optional(date)
                                                                                       : std::nullopt;
}

LiveBar::LiveBar(const stock_code_record& record, KLINE_PERIOD period, const std::vector<kline_bar>& bars)
    : m_period(period)
{
    if (!IsMinutePeriod(period))
        return;
    // Before the open the clock already counts one bar, though the newest is still yesterday's.
    const int today = MonthDayOf(record);
    const auto earlier = std::find_if(bars.rbegin(), bars.rend(), [=](auto& bar) { return bar.MonthDay() != today; });
    m_todayBars = earlier != bars.rend() ? int(earlier - bars.rbegin())
                                         : GetTodayBarCount(period, GetTradingSessions(&record), g_settings.minNNum);
}

void LiveBar::Update(const stock_code_record& record, const quote_snapshot& quote, std::vector<kline_bar>& bars)
{
    if (!IsPresent(quote.prevClose) || !LiveQuoteDate(record))
        return;
    if (IsMinutePeriod(m_period))
        UpdateMinuteBar(record, quote, bars);
    else if (m_period == KLINE_PERIOD::Day)
        UpdateDayBar(record, quote, bars);
    else
        UpdateLongBar(record, quote, bars.back());
}

void LiveBar::UpdateMinuteBar(const stock_code_record& record, const quote_snapshot& quote,
                              std::vector<kline_bar>& bars)
{
    const SessionTable sessions = GetTradingSessions(&record);
    const int elapsed = GetTodayBarCount(m_period, sessions, g_settings.minNNum);
    if (elapsed < m_todayBars || elapsed > GetDayBarCount(m_period, sessions, g_settings.minNNum))
        return;
    if (elapsed > m_todayBars) {
        if (!IsPresent(quote.last))
            return;
        const int end = GetBarEndMinute(m_todayBars++, GetMinutesPerBar(m_period, g_settings.minNNum), sessions);
        bars.push_back(
            {kline_bar::MinuteStamp(MonthDayOf(record), end), quote.last, quote.last, quote.last, quote.last});
        return;
    }

    kline_bar& bar = bars.back();
    bar.close = IsPresent(quote.last) ? quote.last : quote.prevClose;
    bar.high = IsPresent(quote.last) ? std::max(bar.high, bar.close) : bar.close;
    bar.low = IsPresent(quote.last) ? std::min(bar.low, bar.close) : bar.close;

    double volume = IsIndexRecord(&record) ? quote.amount * 0.01
                    : CountsLots(record)   ? double(quote.volume) * record.volumeUnit
                                           : quote.volume;
    double amount = quote.amount;
    for (int back = 1; back < m_todayBars; ++back) {
        const kline_bar& earlier = bars[std::max(int(bars.size()) - 1 - back, 0)];
        volume -= earlier.volume;
        amount -= earlier.amount;
    }
    bar.volume = Saturate<uint32_t>(volume);
    bar.amount = float(std::max(amount, 0.0));
}

void LiveBar::UpdateLongBar(const stock_code_record& record, const quote_snapshot& quote, kline_bar& bar)
{
    if (IsQuoteComplete(quote)) {
        bar.high = std::max(bar.high, float(quote.high));
        bar.low = std::min(bar.low, float(quote.low));
        bar.close = quote.last;
    }
    if (!m_counted)
        m_counted = {quote.volume, quote.amount};
    if (quote.volume > m_counted->volume) {
        // What is left of a warrant's volume beyond whole hundreds waits for the next quote.
        const uint32_t unit = IsWarrant(GetSecurityKind(&record)) ? kWarrantVolumeUnit : 1;
        const uint32_t added = (quote.volume - m_counted->volume) / unit;
        bar.volume = Saturate<uint32_t>(bar.volume + added * (CountsLots(record) ? double(record.volumeUnit) : 1));
        m_counted->volume += added * unit;
    }
    bar.amount += quote.amount - std::exchange(m_counted->amount, float(quote.amount));
}
