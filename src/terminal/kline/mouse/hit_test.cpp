#include "terminal/kline/mouse/hit_test.h"

#include "platform/format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/kline/paint/chart_painter.h"
#include "terminal/kline/paint/pane_titles.h"
#include "terminal/kline/series/bar_info.h"
#include "terminal/kline/series/periods.h"

namespace {

constexpr int kReach = 5;

struct Hit {
    enum Place { OnBar, OnLine, OnBuySignal, OnSellSignal, OnLabel, OnEvent };

    Place place;
    ChartSelection selection;
    int bar = 0;
};

// Against one item of a pane, at one bar.
std::optional<Hit> HitItem(const KLineChart& chart, int pane, const kline_item& item, int bar, int y)
{
    const ValueMap map = chart.ItemMap(pane, item);
    const auto hit = [&](Hit::Place place, int line = 0) {
        const bool draggable = place == Hit::OnLine && !item.HasStyle(STYLE_MAIN_CHART);
        return Hit{place, {pane, item.key, line, draggable}, bar};
    };
    if (item.key.kind == ItemKind::Price) {
        const kline_bar& prices = (*item.bars)[bar];
        const bool painted =
            !IsEmptyBar(prices) && (!item.key.IsOverlay() || chart.series.Mode() == ChartMode::Regular);
        if (painted && map(prices.high) < y && y < map(prices.low))
            return hit(Hit::OnBar);
    } else if (item.key.kind == ItemKind::Indicator) {
        for (int line = 0; line < std::ssize(item.out); ++line) {
            const float value = item.Value(line, bar);
            if (item.out[line].code == DrawCode::Line && HasCalcValue(value) && std::abs(map(value) - y) < kReach)
                return hit(Hit::OnLine, line);
        }
    } else if (item.key.kind != ItemKind::SpecialLine) {
        // Lines 0 and 2 buy, 1 and 3 sell.
        for (const int line : {0, 1})
            if ((item.Signals(line, bar) || item.Signals(line + 2, bar)) &&
                std::abs(SignalCentre(chart, line == 0, bar).y() - y) <= kReach)
                return hit(line == 0 ? Hit::OnBuySignal : Hit::OnSellSignal);
    }
    return std::nullopt;
}

// A mark is wider than a narrow bar, so it is looked for by its own place.
std::optional<Hit> HitEvent(const KLineChart& chart, QPoint point)
{
    const int first = chart.window.ShownBarAtX(point.x() - kReach);
    const int last = chart.window.ShownBarAtX(point.x() + kReach);
    for (const EventKind kind : kEventKinds) {
        const std::map<int, EventMark>& marks = chart.events.Marks(kind);
        for (auto mark = marks.lower_bound(first); mark != marks.upper_bound(last); ++mark) {
            const QPoint away = EventMarkCentre(chart, kind, mark->first) - point;
            if (std::max(std::abs(away.x()), std::abs(away.y())) <= kReach + 1)
                return Hit{Hit::OnEvent, {.event = kind, .record = mark->second.first}, mark->first};
        }
    }
    return std::nullopt;
}

std::optional<Hit> FindHit(const KLineChart& chart, QPoint point)
{
    const std::optional<int> pane = chart.PaneAt(point);
    if (!pane || chart.window.Count() == 0)
        return std::nullopt;
    if (std::optional<Hit> hit = HitEvent(chart, point))
        return hit;
    if (point.y() < chart.panes[*pane].rects.plot.top())
        for (const legend_label& label : LayOutPaneTitle(chart, *pane))
            if (label.item && label.rect.contains(point))
                return Hit{Hit::OnLabel, {*pane, label.item->key, label.line}};

    if (point.x() > chart.window.X(chart.window.Last()) + chart.window.HalfBody() + 1)
        return std::nullopt;
    for (const kline_item* item : chart.panes[*pane].items)
        if (std::optional<Hit> hit = HitItem(chart, *pane, *item, chart.window.ShownBarAtX(point.x()), point.y()))
            return hit;
    return std::nullopt;
}

QString DescribeOverlayBar(const KLineChart& chart, const kline_item& item, int index)
{
    const stock_code_record* record = g_stockTable->FindRecord(item.key.overlay.code, item.key.overlay.market);
    const kline_bar& bar = (*item.bars)[index];
    const auto price = [&](float value) { return FormatPrice(chart.series.Record(), value); };
    const QString date =
        IsMinutePeriod(chart.series.Period()) ? MinuteTime(bar).Text("%d月%d日%02d:%02d") : FormatSlashedDate(bar.date);
    return Format("%s\n%s\n开盘:%s\n最高:%s\n最低:%s\n收盘:%s\n总量:%u", record ? record->Name() : QString(), date,
                  price(bar.open), price(bar.high), price(bar.low), price(bar.close), bar.volume);
}

QString DescribeOwnBar(const KLineChart& chart, int index)
{
    const bar_info_texts bar = FillBarInfo(chart.series, index);
    return (chart.HasOverlay() ? bar.name + '\n' : QString()) +
           Format("%s\n开盘:%s\n最高:%s\n最低:%s\n收盘:%s\n总量:%s\n总额:%s\n涨幅:%s", bar.date, bar.open, bar.high,
                  bar.low, bar.close, bar.volume, bar.amount, bar.changePercent);
}

} // namespace

std::optional<ChartSelection> HitTestObjects(const KLineChart& chart, QPoint point)
{
    std::optional<Hit> hit = FindHit(chart, point);
    if (!hit)
        return std::nullopt;
    // A colour K-line is selected by the bars that it colours, and by its icon. It has no signals to click.
    const bool onSignal = hit->place == Hit::OnBuySignal || hit->place == Hit::OnSellSignal;
    if (onSignal && hit->selection.Is(ItemKind::ColorKLine))
        return std::nullopt;
    if (const kline_item* colors = chart.panes[0].FirstOfKind(ItemKind::ColorKLine);
        colors && hit->selection.item == ItemKey())
        hit->selection.item = colors->key;
    return hit->selection;
}

ChartRegion HitTestChart(const KLineChart& chart, QPoint point, const std::optional<ChartSelection>& hit)
{
    if (chart.frame.Corner().contains(point))
        return ChartRegion::PeriodBox;
    if (chart.frame.ValueStrip().contains(point) && point.y() < BottomOf(chart.panes[0].rects.outer))
        return ChartRegion::PriceAxis;
    const std::optional<int> pane = chart.PaneAt(point);
    if (!pane || (hit && hit->event == EventKind::Mine))
        return ChartRegion::None;
    if (!hit || !hit->item)
        return *pane == 0 ? ChartRegion::MainPane : ChartRegion::LowerPane;
    switch (hit->item->kind) {
    case ItemKind::TradingSystem: return ChartRegion::TradingSystem;
    case ItemKind::ColorKLine: return ChartRegion::ColorKLine;
    case ItemKind::Price: return hit->item->IsOverlay() ? ChartRegion::Overlay : ChartRegion::MainPane;
    default: return ChartRegion::Object;
    }
}

QString GetTipText(const KLineChart& chart, QPoint point)
{
    const std::optional<Hit> hit = FindHit(chart, point);
    if (!hit || !chart.series.Record())
        return {};
    const ChartSelection& what = hit->selection;
    if (what.event)
        return chart.events.Describe(*what.event, chart.events.Marks(*what.event).at(hit->bar), *chart.series.Record());

    const kline_item& item = *chart.panes[what.pane].Find(*what.item);
    switch (hit->place) {
    case Hit::OnBar:
        return item.key.IsOverlay() ? DescribeOverlayBar(chart, item, hit->bar) : DescribeOwnBar(chart, hit->bar);
    case Hit::OnLine:
        return Format("%s(%s):%s", item.Name(), item.formula->lines[what.line].name,
                      FormatPrice(chart.series.Record(), item.Value(what.line, hit->bar)));
    case Hit::OnBuySignal:
    case Hit::OnSellSignal:
        return Format("%s:%s", item.Name(),
                      what.Is(ItemKind::ColorKLine)    ? item.Label()
                      : hit->place == Hit::OnBuySignal ? "多头买入"
                                                       : "多头卖出");
    default: return what.Is(ItemKind::Indicator) ? QString() : item.Label();
    }
}
