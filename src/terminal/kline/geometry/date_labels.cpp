#include "terminal/kline/geometry/date_labels.h"

#include "platform/format.h"
#include "terminal/controls/draw/cell_font.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/series/periods.h"

namespace {

// A label stands where this changes: the minute, the month or the year.
int LabelKey(const kline_bar& bar, KLINE_PERIOD period)
{
    return IsMinutePeriod(period)         ? bar.Minute()
           : period == KLINE_PERIOD::Year ? bar.date / 10000
                                          : bar.date / 100 % 100;
}

// A grid line stands where this changes.
int GridKey(int date, KLINE_PERIOD period)
{
    if (IsMinutePeriod(period))
        return date;
    const int month = date / 10000 * 12 + date / 100 % 100 - 1;
    return period == KLINE_PERIOD::Day ? month : period == KLINE_PERIOD::Week ? month / 2 : date / 10000;
}

} // namespace

std::vector<DateLabel> DateLabels(const BarSeries& series, const BarWindow& window, const CellFont& font)
{
    constexpr int kGap = 6;
    if (window.Count() == 0)
        return {};
    const std::vector<kline_bar>& bars = series.Bars();
    const KLINE_PERIOD period = series.Period();
    const kline_bar& first = bars[window.First()];

    const bool byMinute = IsMinutePeriod(period);
    const auto dayOf = [](const kline_bar& bar) { return MinuteTime(bar).Text("%02d月%02d日"); };
    std::vector<DateLabel> labels{
        {window.X(window.First()), byMinute ? dayOf(first) : Format("%04d年", first.date / 10000)}};
    QString labelledDay = byMinute ? labels.back().text : QString();
    int freeFrom = labels.back().x + font.Width(labels.back().text) + kGap;
    for (int bar = window.First() + 1; bar <= window.Last(); ++bar) {
        const int key = LabelKey(bars[bar], period);
        if (key == LabelKey(bars[bar - 1], period) || window.X(bar) < freeFrom)
            continue;
        QString text = QString::number(key);
        if (byMinute) {
            // Bars of an hour may put every label on the same time of day: a new day shows its date.
            const QString day = dayOf(bars[bar]);
            text = day != std::exchange(labelledDay, day) ? day : Format("%02d:%02d", key / 60, key % 60);
        }
        labels.push_back({window.X(bar), text});
        freeFrom = labels.back().x + font.Width(labels.back().text) + kGap;
    }
    return labels;
}

std::vector<int> ComputeGridX(const BarSeries& series, const BarWindow& window)
{
    constexpr int kLeastDistance = 30;
    constexpr int kLeastInterval = 5;
    const int interval = std::max<int>(g_settings.fixedXAxisNum, kLeastInterval);
    const bool fixed = g_settings.beFixedXAxis && interval < window.Count();
    const std::vector<int>& dates = series.Dates();

    std::vector<int> lines;
    for (int bar = window.First() + 1; bar <= window.Last(); ++bar) {
        const bool marked = fixed ? bar < window.Last() && (window.Last() - bar) % interval == 0
                                  : GridKey(dates[bar], series.Period()) != GridKey(dates[bar - 1], series.Period());
        if (marked && window.X(bar) - (lines.empty() ? 0 : lines.back()) > kLeastDistance)
            lines.push_back(window.X(bar));
    }
    return lines;
}
