#include "terminal/kline/items/kline_item.h"

#include "libs/formula/special_lines.h"
#include "platform/format.h"
#include "terminal/core/formula/calc_conversion.h"
#include "terminal/core/formula/calculator.h"

namespace {

void IncludeSeries(ValueRange& range, const CalcLine& line, size_t series, const BarWindow& window, double factor = 1)
{
    for (const int bar : window.Shown())
        if (const float value = line.At(bar, series); HasCalcValue(value))
            range.Include(value * factor);
}

void IncludeLine(ValueRange& range, const CalcLine& line, int style, const BarWindow& window)
{
    const auto include = [&](size_t series, double factor = 1) { IncludeSeries(range, line, series, window, factor); };
    switch (line.code) {
    case DrawCode::Line:
        include(0);
        if (style == LINE_VOLUME_STICKS && !range.IsEmpty())
            range.Include(0);
        break;
    case DrawCode::KLine:
        include(0);
        include(2);
        break;
    case DrawCode::StickBars:
        include(1);
        include(2);
        break;
    case DrawCode::Icons: include(1); break;
    case DrawCode::Texts:
        include(1, 1.04);
        include(1, 0.96);
        break;
    }
}

} // namespace

const tag_INDEXINFO* ItemKey::Formula() const
{
    if (kind == ItemKind::SpecialLine)
        return index >= 0 && index < kSpecialLineCount ? &g_specialLineIndicators[index] : nullptr;
    return kind == ItemKind::Price ? nullptr : g_calculator.GetIndexInfo(int(kind), index);
}

std::optional<ItemKey> FindItemByName(const QString& name)
{
    if (const int index = g_calculator.GetIndexNo(FORMULA_INDICATOR, name); index >= 0)
        return ItemKey{ItemKind::Indicator, index};
    if (const tag_INDEXINFO* special = FindSpecialLine(name))
        return ItemKey{ItemKind::SpecialLine, special->index};
    return std::nullopt;
}

QString kline_item::Name() const
{
    return formula ? formula->name : key.IsOverlay() ? "OVERLAPK" : "STANDK";
}

QString kline_item::Label() const
{
    return Format(key.kind == ItemKind::TradingSystem ? "交易系统:%s\n%s" : "五彩K线:%s\n%s", formula->name,
                  formula->description);
}

void kline_item::ItemRange(const BarWindow& window)
{
    range = {};
    if (key.kind == ItemKind::Indicator) {
        const size_t lines = HasStyle(STYLE_XY_LINE) ? 1 : formula->lines.size();
        for (size_t line = 0; line < std::min(lines, out.size()); ++line)
            if (formula->lines[line].style != LINE_HIDDEN)
                IncludeLine(range, out[line], formula->lines[line].style, window);
    } else if (key.kind == ItemKind::Price || key.kind == ItemKind::SpecialLine) {
        for (const int index : window.Shown()) {
            const kline_bar& bar = (*bars)[index];
            if (IsEmptyBar(bar))
                continue;
            highBar = bar.high > range.max ? index : highBar;
            lowBar = bar.low < range.min ? index : lowBar;
            range.Include({bar.low, bar.high});
        }
    }
}

void ComputeItems(std::span<const std::unique_ptr<kline_item>> items, const BarSeries& series)
{
    bool fed = false;
    for (const auto& item : items) {
        if (item->key.IsOverlay()) {
            // It comes from the files, and so has no part in a change of the newest bar.
            if (!item->bars || std::ssize(*item->bars) != series.Count())
                item->bars = series.ReadOverlayBars(item->key.overlay);
            continue;
        }
        if (std::exchange(item->bars, series.Shared()) == series.Shared() || item->key.kind >= ItemKind::SpecialLine)
            continue;
        item->out.clear();
        const stock_code_record* record = series.Record();
        if (!record || series.Count() == 0)
            continue;
        if (!std::exchange(fed, true))
            g_calculator.InputData(record->Code(), record->market, int(series.Period()),
                                   ConvertBarsForCalc(record, series.Period(), series.Bars()));
        item->out = g_calculator.Calc(int(item->key.kind), item->key.index);
    }
}
