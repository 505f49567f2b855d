// A K-line chart over hand-made bars, with no window and no server.
#pragma once

#include "support/environment.h"
#include "support/terminal/bars.h"
#include "terminal/kline/chart/kline_chart.h"

// Weekdays that end on kTestDate, with closes that swing around 10.
inline BarList WavyBars(int count)
{
    BarList bars = WeekdayBars(DateNumber(DateOf(kTestDate).addDays(-count * 7 / 5 - 7)), kTestDate);
    bars.erase(bars.begin(), bars.end() - count);
    float previous = 10;
    for (int i = 0; i < count; ++i) {
        const float close = float(10 + 2 * std::sin(i / 9.0) + 0.4 * std::sin(i * 1.3));
        const auto volume = uint32_t(2e6 + 1.5e6 * std::sin(i / 3.0));
        bars[i] = {bars[i].date,
                   previous,
                   std::max(previous, close) + 0.15F,
                   std::min(previous, close) - 0.15F,
                   close,
                   close * float(volume),
                   volume};
        previous = close;
    }
    return bars;
}

inline ItemKey KeyOf(const QString& name)
{
    return FindItemByName(name).value();
}

class ChartTest : public BarsTest {
protected:
    ChartTest() { g_klineSplitTable = {}; }

    // The panes are 1000 by 600 pixels, and have 100 slots.
    void Load(const BarList& bars, KLINE_PERIOD period = KLINE_PERIOD::Day, StockIndex stock = kShTv)
    {
        chart.frame.size = {1000 + chart.frame.axisWidth, 600 + chart.frame.StripHeight()};
        chart.series.Reset(RecordOf(stock)->Id(), period);
        chart.series.AddPage(bars, kAllBars);
        chart.window.SetWantedSlots(100);
        chart.TakeNewBars();
    }

    // The items of each pane: "STANDK+MA VOL MACD".
    QString Panes() const
    {
        QStringList panes;
        for (const kline_pane& pane : chart.panes) {
            QStringList names;
            for (const kline_item* item : pane.items)
                names << item->Name();
            panes << names.join('+');
        }
        return panes.join(' ');
    }

    KLineChart chart{false};
};
