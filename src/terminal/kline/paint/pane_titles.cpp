#include "terminal/kline/paint/pane_titles.h"

#include "platform/format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/paint/line_painter.h"
#include "terminal/kline/paint/price_painter.h"
#include "terminal/kline/series/bar_info.h"
#include "terminal/kline/series/periods.h"

namespace {

// Places labels one after the other.
class TitleRow {
public:
    TitleRow(std::vector<legend_label>& labels, int top, int right) : m_labels(labels), m_top(top), m_right(right) {}

    void Add(int gap, legend_label label)
    {
        const int width = label.art.isEmpty() ? m_font.Width(label.text) : m_font.Height();
        label.rect = {m_x + gap, m_top, width, m_font.Height()};
        m_x += gap + width;
        if (m_x <= m_right)
            m_labels.push_back(std::move(label));
    }

    void AddText(int gap, const QString& text, const QColor& color = SchemeColor(ColorSlot::ChartText))
    {
        Add(gap, {.text = text, .color = color});
    }

private:
    std::vector<legend_label>& m_labels;
    const CellFont& m_font = g_drawKit.GetFont(KitFont::Chart);
    int m_top;
    int m_right;
    int m_x = 2;
};

QString SecurityTitle(const BarSeries& series)
{
    constexpr const char* kSuffixes[] = {"", ".前复权", ".后复权", ".定点复权", ".定点复权"};
    return Format("%s (%s%s) ", series.Record()->Name(), PeriodCaption(series.Period()),
                  kSuffixes[int(CurrentAdjustMode())]);
}

void AddIndicationIcons(TitleRow& row, const KLineChart& chart)
{
    for (const ItemKind kind : {ItemKind::ColorKLine, ItemKind::TradingSystem})
        if (const kline_item* item = chart.panes[0].FirstOfKind(kind))
            row.Add(2, {.color = SchemeColor(chart.IsSelected(0, *item) ? ColorSlot::Up : ColorSlot::ChartText),
                        .art = kind == ItemKind::ColorKLine ? "color_kline" : "trading_system",
                        .item = item});
}

// The averages name their lines after their parameters, and need no other title.
bool IsAverages(const tag_INDEXINFO& formula)
{
    return formula.name == u"MA" || formula.name == u"MA2" || formula.name == u"VOL";
}

QString FormulaTitle(const tag_INDEXINFO& formula, int periodSlot)
{
    QStringList values;
    for (const FormulaParam& param : formula.params)
        values << Format("%.0f", param.values[periodSlot]);
    return values.isEmpty() ? formula.name : formula.name + '(' + values.join(',') + ')';
}

QString LineName(const tag_INDEXINFO& formula, int line, int periodSlot)
{
    const int param = formula.name == u"VOL" ? line - 1 : line;
    if (IsAverages(formula) && param >= 0 && param < std::ssize(formula.params))
        return Format("MA%.0f", formula.params[param].values[periodSlot]);
    return formula.lines[line].name;
}

void AddTrend(TitleRow& row, float value, float previous)
{
    if (!g_settings.hasZbFlag || !HasCalcValue(value) || !HasCalcValue(previous))
        return;
    if (value - previous >= kValueTolerance)
        row.AddText(0, "↑", SchemeColor(ColorSlot::Up));
    else if (previous - value >= kValueTolerance)
        row.AddText(0, "↓", SchemeColor(ColorSlot::DownBar));
}

void AddFormula(TitleRow& row, const KLineChart& chart, int pane, const kline_item& item)
{
    const int periodSlot = PeriodSlotOf(int(chart.series.Period()));
    const int gap = &item == chart.panes[pane].items[0] ? 0 : 8;
    if (!IsAverages(*item.formula))
        row.AddText(gap, FormulaTitle(*item.formula, periodSlot));

    const int bar = chart.DescribedBar();
    const std::vector<QColor> colors = OutputLineColors(chart.panes[pane], item);
    for (int line = 0; line < std::ssize(colors); ++line) {
        if (line < std::ssize(item.out) && item.out[line].code != DrawCode::Line)
            continue;
        const float value = item.Value(line, bar);
        const QString text = HasCalcValue(value) ? FormatPrice(chart.series.Record(), value) : "-";
        row.Add(line == 0 && IsAverages(*item.formula) ? gap : 10,
                {.text = LineName(*item.formula, line, periodSlot) + ':' + text,
                 .color = colors[line],
                 .item = &item,
                 .line = line});
        AddTrend(row, value, item.Value(line, bar - 1));
    }
}

void AddBarInfo(TitleRow& row, const bar_info_texts& bar)
{
    constexpr int kGap = 6;
    row.AddText(0, bar.date);
    for (const auto& [caption, price] :
         {std::pair("开", bar.open), {"高", bar.high}, {"低", bar.low}, {"收", bar.close}})
        row.AddText(kGap, caption + price, ColorOfChange(price, bar.prevClose));
    row.AddText(kGap, "量" + bar.volume, SchemeColor(ColorSlot::Volume));
    row.AddText(kGap, "额" + bar.amount);
    row.AddText(kGap, bar.change.isEmpty() ? "幅-" : Format("幅%s(%s)", bar.change, bar.changePercent),
                ColorOfChange(bar.changePercent, "0"));
    row.AddText(kGap, bar.amplitude.isEmpty() ? "振-" : "振" + bar.amplitude);
    if (!bar.turnover.isEmpty())
        row.AddText(kGap, "换" + bar.turnover);
    if (!bar.floatShares.isEmpty())
        row.AddText(kGap, "流通" + bar.floatShares);
}

void AddQuote(TitleRow& row, const stock_code_record& record, int width)
{
    constexpr int kGap = 4;
    const quote_snapshot quote = g_stockTable->GetQuote(&record);
    if (quote.last <= kMinPrice)
        return;
    const QColor color = PriceColor(quote.last, quote.prevClose);
    const float change = quote.last - quote.prevClose;
    row.AddText(kGap, FormatPrice(&record, quote.last), color);
    if (width > 200 && quote.prevClose > kMinPrice)
        row.AddText(kGap, Format("%.2f%%", change * 100 / quote.prevClose), color);
    if (width > 240)
        row.AddText(kGap,
                    (change > kMinPrice    ? "▲"
                     : change < -kMinPrice ? "▼"
                                           : "  ") +
                        FormatPrice(&record, change),
                    color);
    if (width <= 280)
        return;

    const auto addFigure = [&](const char* caption, const QString& figure) {
        row.AddText(kGap, caption + figure.trimmed(), SchemeColor(ColorSlot::Volume));
    };
    if (IsIndexRecord(&record)) {
        if (quote.amount > 0)
            addFigure("成交额", FormatAmount(quote.amount));
        return;
    }
    addFigure("现量", FormatVolume(quote.currentVolume));
    if (width > 300 && record.tradableShares > 1)
        addFigure("换手", Format("%.2f%%", double(quote.volume) * record.volumeUnit / (record.tradableShares * 100)));
}

void DrawLabels(Canvas& canvas, const std::vector<legend_label>& labels)
{
    for (const legend_label& label : labels) {
        if (label.art.isEmpty())
            canvas.PrintText(label.rect.left(), label.rect.top(), label.color, label.text);
        else
            DrawChartArt(canvas, label.rect.center(), label.rect.height() - 2, label.art, label.color);
    }
}

} // namespace

std::vector<legend_label> LayOutPaneTitle(const KLineChart& chart, int pane)
{
    constexpr int kRoomForButton = 20;
    if (chart.window.Count() == 0 || !chart.series.Record())
        return {};
    const QRect outer = chart.panes[pane].rects.outer;
    std::vector<legend_label> labels;
    TitleRow row(labels, outer.top() + 1, outer.width() - kRoomForButton);
    if (pane == 0) {
        row.AddText(0, SecurityTitle(chart.series));
        if (!chart.HasOverlay())
            AddIndicationIcons(row, chart);
    }
    for (const kline_item* item : chart.panes[pane].items) {
        const SecurityId& overlay = item->key.overlay;
        if (item->key.kind == ItemKind::Indicator || item->key.kind == ItemKind::SpecialLine)
            AddFormula(row, chart, pane, *item);
        else if (item->key.IsOverlay())
            row.AddText(8, Format("[%s]", g_stockTable->GetName(g_stockTable->FindIndex(overlay.code, overlay.market))),
                        OverlayColor(chart, *item));
    }
    if (pane == 0 && chart.frame.secondRow) {
        TitleRow second(labels, outer.top() + 1 + chart.frame.textHeight, outer.width());
        AddBarInfo(second, FillBarInfo(chart.series, chart.DescribedBar()));
    }
    return labels;
}

void DrawPaneTitles(Canvas& canvas, const KLineChart& chart)
{
    for (int pane = 0; pane < chart.panes.Count(); ++pane)
        if (chart.panes[pane].rects.outer.height() > chart.frame.textHeight)
            DrawLabels(canvas, LayOutPaneTitle(chart, pane));
}

void DrawSmallHeader(Canvas& canvas, const KLineChart& chart, bool selected)
{
    const stock_code_record& record = *chart.series.Record();
    std::vector<legend_label> labels;
    TitleRow row(labels, 1, chart.frame.Panes().width());
    row.AddText(0, Format("%s (%s)", record.Name(), PeriodName(chart.series.Period())));
    if (selected && !labels.empty())
        canvas.FillBar(labels[0].rect, KitFill::Highlight);
    AddQuote(row, record, chart.frame.size.width());
    DrawLabels(canvas, labels);
}
