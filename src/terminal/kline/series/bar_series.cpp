#include "terminal/kline/series/bar_series.h"

#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

#include <unordered_map>

namespace {

bool HasNoPrices(const kline_bar& bar)
{
    return !(bar.open + bar.high + bar.low + bar.close >= kMinPrice);
}

void Adjust(const stock_code_record* record, std::vector<kline_bar>& bars, KLINE_PERIOD period)
{
    if (record && !bars.empty() && CurrentAdjustMode() != AdjustMode::None)
        ApplyRightsAdjustment(record, bars, CurrentAdjustMode(), period);
}

} // namespace

AdjustMode CurrentAdjustMode()
{
    const auto mode = AdjustMode(g_settings.tqType);
    if (mode == AdjustMode::FixedForward)
        return g_settings.partTq == 1 ? AdjustMode::FixedBackward : mode;
    return mode == AdjustMode::Forward || mode == AdjustMode::Backward ? mode : AdjustMode::None;
}

std::vector<int> DatesOfBars(std::span<const kline_bar> bars, KLINE_PERIOD period)
{
    if (IsMinutePeriod(period))
        return InferMinuteBarDates(bars, g_today);
    std::vector<int> dates(bars.size());
    std::ranges::transform(bars, dates.begin(), &kline_bar::date);
    return dates;
}

void BarSeries::Reset(const SecurityId& security, KLINE_PERIOD period)
{
    BarSeries fresh;
    fresh.m_security = security;
    fresh.m_period = period;
    fresh.m_mode = m_mode;
    *this = std::move(fresh);
}

const stock_code_record* BarSeries::Record() const
{
    return g_stockTable->FindRecord(m_security.code, m_security.market);
}

void BarSeries::AddPage(std::vector<kline_bar> page, int pageSize)
{
    m_allHistoryLoaded = std::ssize(page) < pageSize;
    if (m_rawBars.empty()) {
        for (; !page.empty() && HasNoPrices(page.back()); ++m_droppedNewest)
            page.pop_back();
        if (const stock_code_record* record = Record())
            m_liveUpdate = LiveBar(*record, m_period, page);
    } else {
        // When the server has gained bars since the last page, this one reaches into those that we hold.
        page.erase(std::ranges::find(page, m_rawBars.front().date, &kline_bar::date), page.end());
    }
    m_rawBars.insert(m_rawBars.begin(), page.begin(), page.end());
    m_loaded = true;
    Rebuild();
}

void BarSeries::SetMode(ChartMode mode)
{
    m_mode = mode;
    Publish();
}

void BarSeries::Rebuild()
{
    m_adjustedBars = m_rawBars;
    Adjust(Record(), m_adjustedBars, m_period);
    Publish();
}

bool BarSeries::UpdateLastBar(const quote_snapshot& quote)
{
    const stock_code_record* record = Record();
    if (!record || m_rawBars.empty())
        return false;
    // The raw bars always follow, so that they are up to date when the adjustment changes.
    LiveBar twin = m_liveUpdate;
    m_liveUpdate.Update(*record, quote, m_rawBars);
    // A backward adjustment has moved the newest prices away from those that the quote gives.
    if (CurrentAdjustMode() == AdjustMode::Backward || CurrentAdjustMode() == AdjustMode::FixedBackward)
        return false;

    const kline_bar before = m_adjustedBars.back();
    twin.Update(*record, quote, m_adjustedBars);
    if (m_adjustedBars.back() == before)
        return false;
    Publish();
    return true;
}

void BarSeries::Publish()
{
    m_bars = std::make_shared<std::vector<kline_bar>>(m_mode == ChartMode::Regular ? m_adjustedBars
                                                                                   : MergeTrendRuns(m_adjustedBars));
    m_dates = DatesOfBars(*m_bars, m_period);
}

std::optional<int> BarSeries::DateToBar(int32_t date) const
{
    if (IsMinutePeriod(m_period)) {
        const auto found = std::ranges::find(m_bars->rbegin(), m_bars->rend(), date, &kline_bar::date);
        return found == m_bars->rend() ? std::nullopt : std::optional(int(m_bars->rend() - found) - 1);
    }
    const auto later = std::ranges::upper_bound(m_dates, date);
    return later == m_dates.begin() ? std::nullopt : std::optional(int(later - m_dates.begin()) - 1);
}

SharedBars BarSeries::ReadOverlayBars(const SecurityId& other) const
{
    auto aligned = std::make_shared<std::vector<kline_bar>>(m_bars->size(), g_emptyBar);
    if (other == m_security || aligned->empty())
        return aligned;

    const stock_code_record* record = g_stockTable->FindRecord(other.code, other.market);
    std::vector<kline_bar> bars = ReadBars(record, m_period, kAllBars, GetPeriodMultiple(m_period));
    Adjust(record, bars, m_period);
    std::unordered_map<int32_t, const kline_bar*> newestOfDate;
    for (const kline_bar& bar : bars)
        newestOfDate[bar.date] = &bar;
    for (size_t i = 0; i < aligned->size(); ++i)
        if (const auto found = newestOfDate.find((*m_bars)[i].date); found != newestOfDate.end())
            (*aligned)[i] = *found->second;
    return aligned;
}
