// The bars of one security in one period: as they came, and as the chart shows them.
#pragma once

#include "terminal/core/capital/adjustment.h"
#include "terminal/kline/series/live_bar.h"

#include <memory>

// Never changed once made, so a holder keeps a valid picture of the series however it goes on.
using SharedBars = std::shared_ptr<const std::vector<kline_bar>>;

// The slot of an overlaid security on a date for which it has no bar.
constexpr kline_bar g_emptyBar{0x7A7A7A7A};
constexpr bool IsEmptyBar(const kline_bar& bar)
{
    return bar.date == g_emptyBar.date;
}

// The last two merge each run of rising or of falling closes into one bar.
enum class ChartMode { Regular, UpDown, PointAndFigure };

// From the settings TQType and PartTQ.
AdjustMode CurrentAdjustMode();

// The yyyymmdd of each, also in the minute periods.
std::vector<int> DatesOfBars(std::span<const kline_bar> bars, KLINE_PERIOD period);

class BarSeries {
public:
    // Forgets all bars.
    void Reset(const SecurityId& security, KLINE_PERIOD period);
    // Puts older bars in front. A page of fewer than `pageSize` bars ends the history.
    void AddPage(std::vector<kline_bar> page, int pageSize);
    void SetMode(ChartMode mode);
    // Derives the shown bars again, after the price adjustment has changed.
    void Rebuild();
    // False when the quote changed nothing.
    bool UpdateLastBar(const quote_snapshot& quote);

    const SecurityId& Security() const { return m_security; }
    // Null without a security.
    const stock_code_record* Record() const;
    KLINE_PERIOD Period() const { return m_period; }
    ChartMode Mode() const { return m_mode; }
    // A first page has come, even an empty one.
    bool IsLoaded() const { return m_loaded; }
    bool HasAllHistory() const { return m_allHistoryLoaded; }
    // Where the next older page starts, counted back from the server's newest bar.
    int NextPageStart() const { return int(m_rawBars.size()) + m_droppedNewest; }

    // Adjusted and merged, oldest first.
    const std::vector<kline_bar>& Bars() const { return *m_bars; }
    const SharedBars& Shared() const { return m_bars; }
    int Count() const { return int(m_bars->size()); }
    const std::vector<int>& Dates() const { return m_dates; }

    // `date` is a bar's first word. In the day-based periods, the last bar that is not later.
    std::optional<int> DateToBar(int32_t date) const;
    // Another security's bars from the local files, one for each of ours: g_emptyBar where it has none.
    SharedBars ReadOverlayBars(const SecurityId& other) const;

private:
    void Publish();

    SecurityId m_security;
    KLINE_PERIOD m_period = KLINE_PERIOD::Day;
    ChartMode m_mode = ChartMode::Regular;
    bool m_loaded = false;
    bool m_allHistoryLoaded = false;
    int m_droppedNewest = 0; // bars without prices at the server's newest end
    LiveBar m_liveUpdate;
    std::vector<kline_bar> m_rawBars;
    std::vector<kline_bar> m_adjustedBars;
    SharedBars m_bars = std::make_shared<std::vector<kline_bar>>();
    std::vector<int> m_dates;
};
