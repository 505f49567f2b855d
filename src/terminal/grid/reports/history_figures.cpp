#include "terminal/grid/reports/history_figures.h"

#include "platform/format.h"
#include "terminal/core/formula/calc_conversion.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/markets.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/grid/engine/grid_cell.h"
#include "terminal/grid/reports/report_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFallbackIndicator = 21;
constexpr int kDayPeriodCode = 4;

bool IsWarrant(const stock_code_record& record)
{
    const SecurityKind kind = GetSecurityKind(&record);
    return kind == SecurityKind::SzWarrant || kind == SecurityKind::ShWarrant;
}

const tag_INDEXINFO* IndicatorOf(const history_indicator_slot& slot)
{
    return g_calculator.GetIndexInfo(FORMULA_INDICATOR, slot.number);
}

// The calculator computes with the values in its record; the slot's are put there for one run.
CalcOutput CalcWithParams(const history_indicator_slot& slot)
{
    tag_INDEXINFO* formula = g_calculator.GetIndexInfo(FORMULA_INDICATOR, slot.number);
    const int periodSlot = PeriodSlotOf(slot.period);
    std::vector<float> kept;
    for (size_t param = 0; param < formula->params.size() && param < slot.params.size(); ++param) {
        kept.push_back(formula->params[param].values[periodSlot]);
        formula->params[param].values[periodSlot] = float(slot.params[param]);
    }
    CalcOutput output = g_calculator.Calc(FORMULA_INDICATOR, slot.number);
    for (size_t param = 0; param < kept.size(); ++param)
        formula->params[param].values[periodSlot] = kept[param];
    return output;
}

} // namespace

history_indicator_slot DefaultHistoryIndicator(const QString& name)
{
    history_indicator_slot slot;
    slot.number = g_calculator.GetIndexNo(FORMULA_INDICATOR, name);
    if (slot.number < 0)
        slot.number = kFallbackIndicator;
    slot.period = kDayPeriodCode;
    if (const tag_INDEXINFO* formula = IndicatorOf(slot)) {
        for (size_t param = 0; param < formula->params.size() && param < slot.params.size(); ++param)
            slot.params[param] = int(formula->params[param].defaultValue);
    }
    return slot;
}

std::span<const history_indicator_slot> UsedHistoryIndicators()
{
    const int count = std::clamp(g_historyIndicatorCount, 0, kMaxHistoryIndicators);
    int used = 0;
    while (used < count && IndicatorOf(g_historyIndicators[used]))
        ++used;
    return std::span(g_historyIndicators).first(used);
}

history_record history_record::Missing()
{
    history_record record;
    record.values.fill(REPORT_NO_VALUE);
    return record;
}

QStringList HistoryLineNames(std::span<const history_indicator_slot> indicators)
{
    QStringList names;
    for (const history_indicator_slot& slot : indicators) {
        const tag_INDEXINFO* formula = IndicatorOf(slot);
        if (!formula)
            break;
        for (const FormulaLine& line : formula->lines)
            names.push_back(line.name);
    }
    return names.mid(0, history_record::kMaxLines);
}

QString HistoryIndicatorTitle(std::span<const history_indicator_slot> indicators)
{
    QString title;
    for (const history_indicator_slot& slot : indicators) {
        const tag_INDEXINFO* formula = IndicatorOf(slot);
        if (!formula)
            break;
        title += Format("%s_%s", formula->description, formula->name);
        const int count = std::min<int>(formula->params.size(), slot.params.size());
        if (count > 0) {
            QStringList values;
            for (int param = 0; param < count; ++param)
                values.push_back(QString::number(slot.params[param]));
            title += '(' + values.join(',') + ")  ";
        }
        title += ' ';
    }
    return title;
}

int FindBarOfDay(std::span<const kline_bar> bars, int date)
{
    const auto found = std::ranges::find_if(bars, [date](const kline_bar& bar) { return bar.date >= date; });
    return found != bars.end() && found->date == date ? int(found - bars.begin()) : -1;
}

history_record ComputeHistoryDay(std::span<const kline_bar> bars, int date, const stock_code_record& record)
{
    history_record figures = history_record::Missing();
    const int u = FindBarOfDay(bars, date);
    if (u < 0)
        return figures;
    const kline_bar& bar = bars[u];
    if (u >= 1 && bars[u - 1].close > kMinPrice)
        figures.values[history_record::Change] = (double(bar.close) - bars[u - 1].close) * 100 / bars[u - 1].close;
    figures.values[history_record::Open] = bar.open;
    figures.values[history_record::High] = bar.high;
    figures.values[history_record::Low] = bar.low;
    figures.values[history_record::Close] = bar.close;
    figures.values[history_record::Volume] = bar.volume;
    figures.values[history_record::Amount] = bar.amount;
    // Tradable shares are in 10,000 and volumes in lots of 100, so this is a percentage.
    const double capital = record.tradableShares;
    if (std::abs(capital * 10000) > kMinPrice) {
        const double volume = IsWarrant(record) ? record.volumeUnit * double(bar.volume) : double(bar.volume);
        figures.values[history_record::Turnover] = volume / (capital * 100);
    }
    return figures;
}

void ComputeHistoryLines(history_record& figures, const stock_code_record& record, std::span<const kline_bar> bars,
                         int bar, std::span<const history_indicator_slot> indicators)
{
    if (bar < 0 || indicators.empty())
        return;
    g_calculator.InputData(record.Code(), record.market, kDayPeriodCode,
                           ConvertBarsForCalc(&record, KLINE_PERIOD::Day, bars));
    int field = history_record::FirstLine;
    for (const history_indicator_slot& slot : indicators) {
        const tag_INDEXINFO* formula = IndicatorOf(slot);
        if (!formula)
            break;
        const CalcOutput output = CalcWithParams(slot);
        for (size_t line = 0; line < formula->lines.size() && field < history_record::kFieldCount; ++line, ++field) {
            const float value = line < output.size() ? output[line].At(bar) : kCalcNoFloat;
            figures.values[field] = HasCalcValue(value) && std::isfinite(value) ? value : REPORT_NO_VALUE;
        }
    }
}

history_record ComputeStockHistory(StockIndex stock, int date, std::span<const history_indicator_slot> indicators)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record || stock >= DS_INDEX_BASE)
        return history_record::Missing();
    const std::vector<kline_bar> bars = ReadReportBars(record);
    history_record figures = ComputeHistoryDay(bars, date, *record);
    ComputeHistoryLines(figures, *record, bars, FindBarOfDay(bars, date), indicators);
    return figures;
}

std::optional<int> StepTradingDay(std::span<const int> calendar, int shownDate, int step)
{
    if (calendar.empty())
        return std::nullopt;
    if ((step < 0 && shownDate == calendar.front()) || (step > 0 && shownDate == calendar.back()))
        return std::nullopt;
    const int last = int(calendar.size()) - 1;
    int position = 0;
    if (shownDate > calendar.front()) {
        const auto found = std::lower_bound(calendar.begin() + 1, calendar.end(), shownDate);
        position = found == calendar.end() ? last : int(found - calendar.begin());
    }
    return calendar[std::clamp(position + (step < 0 ? -1 : 1), 0, last)];
}
