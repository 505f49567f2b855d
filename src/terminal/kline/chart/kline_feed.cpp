#include "terminal/kline/chart/kline_feed.h"

void PublishFeed(const KLineChart& chart, int top)
{
    kline_feed& feed = g_klineFeed;
    feed.bars = chart.series.Shared();
    feed.security = chart.series.Security();
    feed.period = chart.series.Period();
    const kline_pane& main = chart.panes[0];
    if (chart.window.Count() == 0 || main.range.IsEmpty()) {
        feed.bars = nullptr;
        return;
    }

    const ValueMap map = chart.PaneMap(0);
    feed.bar = chart.DescribedBar();
    feed.crosshairY = top + (chart.crosshair.point ? chart.crosshair.point->y() : chart.frame.size.height());
    feed.closeY = top + chart.BarPoint(feed.bar).y();
    feed.lowestY = top + map(main.range.min);
    feed.highestY = top + map(main.range.max);
    if (const auto point = chart.ReadingPoint(); point && main.rects.plot.contains(*point))
        feed.crosshairPrice = float(map.YToValue(point->y()));

    const bool ownOnly = chart.HasOverlay() && chart.axisKind != AxisKind::Percentage;
    const ValueRange prices = ownOnly ? chart.panes.PriceLine().range : main.range;
    feed.highestPrice = prices.max;
    feed.lowestPrice = prices.min;
}
