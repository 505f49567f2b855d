#include "terminal/kline/chart/kline_chart.h"

#include "terminal/core/settings/user_settings.h"

KLineChart::KLineChart(bool small)
    : panes(small), frame{.small = small}, splits(small ? SplitTable() : g_klineSplitTable),
      axisKind(small ? AxisKind::Ordinary : AxisKindOf(g_settings.mainAxis))
{
    Refresh();
}

void KLineChart::Refresh()
{
    if (selection && selection->item &&
        (selection->pane >= panes.Count() || !panes[selection->pane].Find(*selection->item)))
        selection.reset();
    ComputeItems(panes.Items(), series);
    LayOutPanes();
    window.SetWidth(frame.Panes().width());
    window.SetHeld(series.Count());
    Rescale();
}

void KLineChart::TakeNewBars()
{
    intervalMarks.clear();
    events.MarkBars(series);
    panes.Outdate();
    Refresh();
}

void KLineChart::LayOutPanes()
{
    double top = 0;
    for (int pane = 0; pane < panes.Count(); ++pane) {
        const double bottom = pane == panes.Count() - 1 ? 1 : splits.BottomShare(panes.UnzoomedCount(), pane);
        panes[pane].rects = frame.Pane(pane == 0, std::exchange(top, bottom), bottom);
    }
}

void KLineChart::FollowWindow()
{
    for (const auto& item : panes.Items())
        item->ItemRange(window);
}

void KLineChart::Rescale()
{
    FollowWindow();
    for (int pane = 0; pane < panes.Count(); ++pane)
        panes[pane].range = PaneScale(pane);

    if (window.Count() == 0) {
        crosshair = {};
    } else if (crosshair.mode == Crosshair::Mode::Keyboard) {
        crosshair.bar = std::clamp(crosshair.bar, window.First(), window.Last());
        crosshair.point = BarPoint(crosshair.bar);
    } else if (crosshair.point) {
        crosshair.bar = window.ShownBarAtX(crosshair.point->x());
    }
}

ValueRange KLineChart::PaneScale(int pane) const
{
    const std::vector<kline_item*>& items = panes[pane].items;
    const bool percentages = pane == 0 && axisKind == AxisKind::Percentage;
    ValueRange range = items[0]->range;
    if (items[0]->HasStyle(STYLE_WITH_CANDLES | STYLE_WITH_BARS | STYLE_PRICE_RANGE))
        range.Include(panes.PriceLine().range);
    for (const kline_item* item : items)
        if (item->key.IsOverlay() ? !percentages : item->HasStyle(STYLE_MAIN_CHART))
            range.Include(item->range);

    range = range.WithMargins();
    if (percentages)
        WidenForPercentages(range);
    return range;
}

// Until every price line fits, when each starts from the chart's own first open.
void KLineChart::WidenForPercentages(ValueRange& range) const
{
    const std::optional<double> ownBase = PercentBase(panes.PriceLine());
    for (const kline_item* item : panes[0].items) {
        if (item->key.kind != ItemKind::Price || !ownBase)
            continue;
        if (const std::optional<double> base = PercentBase(*item))
            range.Include({item->range.min / *base * *ownBase * 0.99, item->range.max / *base * *ownBase * 1.01});
    }
}

std::optional<double> KLineChart::PercentBase(const kline_item& priceLine) const
{
    for (const int index : window.Shown())
        if (const kline_bar& bar = (*priceLine.bars)[index]; !IsEmptyBar(bar))
            return bar.open >= kMinPrice ? std::optional(bar.open) : std::nullopt;
    return std::nullopt;
}

namespace {

// The Williams indicator is read upside down.
ValueMap::Form FormOf(const kline_item& item)
{
    return item.formula && item.formula->name == u"WR" ? ValueMap::Form::Mirrored : ValueMap::Form::Linear;
}

} // namespace

ValueMap KLineChart::PaneMap(int index) const
{
    const kline_pane& pane = panes[index];
    const bool logarithmic = index == 0 && axisKind == AxisKind::Logarithmic;
    return {pane.rects.plot, pane.range, logarithmic ? ValueMap::Form::Logarithmic : FormOf(*pane.items[0])};
}

ValueMap KLineChart::ItemMap(int index, const kline_item& item) const
{
    const kline_pane& pane = panes[index];
    if (index == 0 && axisKind == AxisKind::Percentage && item.key.IsOverlay()) {
        const std::optional<double> ownBase = PercentBase(panes.PriceLine());
        if (const std::optional<double> base = PercentBase(item); base && ownBase)
            return {pane.rects.plot, {pane.range.min * *base / *ownBase, pane.range.max * *base / *ownBase}};
    }
    const bool indication = item.key.kind == ItemKind::TradingSystem || item.key.kind == ItemKind::ColorKLine;
    if (&item == pane.items[0] || indication || (index == 0 && item.HasStyle(STYLE_MAIN_CHART)))
        return PaneMap(index);
    return {pane.rects.plot, item.range, FormOf(item)};
}

QPoint KLineChart::BarPoint(int bar) const
{
    return {window.X(bar), PaneMap(0)(series.Bars()[bar].close)};
}

std::optional<int> KLineChart::PaneAt(QPoint point) const
{
    for (int pane = 0; pane < panes.Count(); ++pane)
        if (panes[pane].rects.outer.contains(point))
            return pane;
    return std::nullopt;
}

std::optional<int> KLineChart::HitTestBorder(int y) const
{
    constexpr int kReach = 5;
    for (int pane = 0; pane + 1 < panes.Count(); ++pane)
        if (std::abs(y - BottomOf(panes[pane].rects.outer)) <= kReach)
            return pane;
    return std::nullopt;
}

void KLineChart::FinishPaneResize(int border, int y)
{
    if (splits.MoveBorder(panes.UnzoomedCount(), border, float(y) / float(std::max(frame.Panes().height(), 1))))
        g_klineSplitTable = splits;
    Refresh();
}
