#include "terminal/warnings/engine/warning_checks.h"

#include "platform/clock.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/core/time/sessions.h"
#include "terminal/warnings/engine/radar_rules.h"

#include <QScopedValueRollback>

namespace {

// Dated by the quote server's clock, which the status bar and the tick lists show too.
warn_hit MakeHit(const stock_code_record& record, const quote_snapshot& quote, int type, TradeHint hint)
{
    return {GetServerLocalTime(), record.Id(), quote.last, quote.currentVolume, quote.TradeDirection(), type, hint};
}

warn_hit* FindConditionHit(const stock_code_record& record, int type)
{
    const auto found = std::ranges::find_if(g_signalLog.conditionHits, [&](const warn_hit& hit) {
        return hit.type == type && hit.security == record.Id();
    });
    return found == g_signalLog.conditionHits.end() ? nullptr : &*found;
}

// One for each security and type.
bool RecordConditionHit(const stock_code_record& record, int type, TradeHint hint = TradeHint::None)
{
    if (FindConditionHit(record, type) || g_signalLog.conditionHits.size() >= SignalLog::kMaxConditionHits)
        return false;
    g_signalLog.conditionHits.push_back(MakeHit(record, g_stockTable->GetQuote(&record), type, hint));
    return true;
}

bool CheckBreak(const stock_code_record& record, bool holds, SignalType type, SignalType past, TradeHint hint)
{
    if (holds)
        return RecordConditionHit(record, type, hint);
    if (warn_hit* hit = FindConditionHit(record, type))
        hit->type = past;
    return false;
}

bool CheckFormula(const stock_code_record& record, formula_warn_condition& slot)
{
    constexpr int kBarCount = 500;
    constexpr float kTrue = 0.1F;
    tag_INDEXINFO* formula = slot.enabled ? BindFormulaSlot(slot) : nullptr;
    if (!formula || FindConditionHit(record, kFirstFormulaSignal + formula->index))
        return false;

    // The slot's values hold for this run only: the charts and tools have the user's own.
    const QScopedValueRollback keptParams(formula->params);
    for (size_t i = 0; i < formula->params.size(); ++i)
        formula->params[i].values[slot.period] = slot.parameters[i];
    const int count =
        g_calculator.InputDataInfo(record.Code(), record.market, kPeriodCodeOfSlot[slot.period], kBarCount, true);
    const CalcOutput output = g_calculator.Calc(FORMULA_CONDITION, formula->index);
    const float value = output.empty() ? kCalcNoFloat : output.front().At(count - 1);
    return value != kCalcNoFloat && std::abs(value) > kTrue &&
           RecordConditionHit(record, kFirstFormulaSignal + formula->index);
}

} // namespace

tag_INDEXINFO* BindFormulaSlot(formula_warn_condition& slot)
{
    tag_INDEXINFO* formula = slot.IsFree() ? nullptr : g_calculator.GetIndexInfo(FORMULA_CONDITION, slot.name.Text());
    if (formula)
        slot.formulaIndex = formula->index;
    else
        slot = {};
    return formula;
}

bool WarningChecks::CheckRadar(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    const quote_snapshot now = g_stockTable->GetQuote(record);
    const auto [entry, isFirst] = m_watched.try_emplace(stock, Watched{now, {}});
    if (!record || isFirst)
        return false;

    auto& bigTrades = entry->second.bigTrades;
    const quote_snapshot before = std::exchange(entry->second.quote, now);
    RadarStep step{*record, before, now, GetElapsedTradeMinutes(GetMarketSessions(record->market)), 0};
    const auto since = Clock::Ticks() - std::chrono::minutes(int(g_radarOptions.minuteVolumeMinutes));
    std::erase_if(bigTrades, [since](auto moment) { return moment < since; });
    if (IsBigTrade(step, g_radarOptions))
        bigTrades.push_back(Clock::Ticks());
    step.recentBigTrades = int(bigTrades.size());

    const auto type = DetectRadarSignal(step, g_radarOptions);
    if (!type)
        return false;
    if (type == kRepeatedBigVolume)
        bigTrades.clear();
    if (g_signalLog.radarHits.size() >= SignalLog::kMaxRadarHits)
        g_signalLog.radarHits.pop_front();
    g_signalLog.radarHits.push_back(MakeHit(*record, now, *type, TradeHint::None));
    return true;
}

bool WarningChecks::CheckConditions(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    const int position = FindStockWarnEntry(stock);
    const float price = g_stockTable->GetQuote(record).last;
    if (position < 0 || price < kMinPrice)
        return false;

    // Half the finest price step: the two floats were rounded apart. In double, as a float's own step is wider than
    // that from 1,024 up.
    constexpr double kSame = 0.00005;
    const price_warn_entry entry = g_priceWarnList[position];
    bool hit = CheckBreak(*record, entry.upperPrice > kMinPrice && price > entry.upperPrice - kSame, kUpperBreak,
                          kPastUpperBreak, entry.upperHint);
    hit |= CheckBreak(*record, entry.lowerPrice > kMinPrice && price < entry.lowerPrice + kSame, kLowerBreak,
                      kPastLowerBreak, entry.lowerHint);
    for (formula_warn_condition& slot : g_formulaWarnTable)
        hit |= CheckFormula(*record, slot);
    return hit;
}
