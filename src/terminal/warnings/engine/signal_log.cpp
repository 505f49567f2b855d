#include "terminal/warnings/engine/signal_log.h"

#include "platform/clock.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"

SignalLog g_signalLog;

namespace {

constexpr const char* kSignalNames[] = {"有大买盘", "有大卖盘",   "量比突破",   "价幅突破", "价幅跌破", "大量成交",
                                        "巨额成交", "单笔异涨",   "单笔异跌",   "低开长阳", "高开长阴", "今日新高",
                                        "今日新低", "价位上破",   "价位下破",   "封涨停板", "封跌停板", "打开涨停",
                                        "打开跌停", "涨停至跌停", "跌停至涨停", "连续大量", "价位上破", "价位下破"};
static_assert(std::size(kSignalNames) == kPastLowerBreak + 1);

QString SignalName(int type)
{
    if (type < kFirstFormulaSignal)
        return kSignalNames[type];
    const tag_INDEXINFO* formula = g_calculator.GetIndexInfo(FORMULA_CONDITION, type - kFirstFormulaSignal);
    return !formula ? QString() : (GbkWidth(formula->description) < 2 ? formula->name : formula->description).trimmed();
}

std::vector<SignalRow> HitRows(const std::deque<warn_hit>& hits)
{
    std::vector<SignalRow> rows;
    for (const warn_hit& hit : hits) {
        const StockIndex stock = g_stockTable->FindIndex(hit.security.code, hit.security.market);
        if (stock != kNoStock && (hit.type != kBigVolume || g_radarOptions.bigVolumeOn))
            rows.push_back({hit.time, stock, SignalName(hit.type), GetRadarSignalTone(hit.type, hit.direction),
                            hit.price, hit.volume, hit.hint});
    }
    return rows;
}

} // namespace

void SignalLog::Clear()
{
    radarHits.clear();
    conditionHits.clear();
    serverSignals.clear();
    emit Changed();
}

const srv_warn_condition* FindServerWarnCondition(int number)
{
    const auto found = std::ranges::find_if(
        g_srvWarnConditions, [number](const srv_warn_condition& condition) { return condition.number == number; });
    return found == g_srvWarnConditions.end() ? nullptr : &*found;
}

QString PeriodName(int slot)
{
    return slot >= 0 && slot < kPeriodSlotCount ? kPeriodSlotNames[slot] : "";
}

std::vector<SignalRow> SignalRows(WarningKind kind)
{
    if (kind == WarningKind::Radar || kind == WarningKind::Condition)
        return HitRows(kind == WarningKind::Radar ? g_signalLog.radarHits : g_signalLog.conditionHits);
    std::vector<SignalRow> rows = ServerSignalRows(g_signalLog.serverSignals);
    if (kind == WarningKind::ServerOwnStocks)
        std::erase_if(rows, [](const SignalRow& row) { return !IsInOwnList(g_stockTable->GetRecord(row.stock)); });
    return rows;
}

std::vector<SignalRow> ServerSignalRows(std::span<const remote_warn_record> records)
{
    std::vector<SignalRow> rows;
    for (const remote_warn_record& record : records) {
        SignalRow row{.time =
                          QDateTime::fromSecsSinceEpoch(record.time, Qt::OffsetFromUTC, Clock::Now().offsetFromUtc()),
                      .stock = g_stockTable->FindIndex(record.code.Text(), record.market),
                      .condition = FindServerWarnCondition(record.condition)};
        if (const srv_warn_condition* condition = row.condition) {
            row.text = condition->displayName.IsEmpty() ? condition->shortName.Text() : condition->displayName.Text();
            row.tone = SignalTone(std::min<int>(condition->tone, int(SignalTone::Neutral)));
            row.periodSlot = uint8_t(condition->period); // only its low byte names the period
        }
        if (row.stock != kNoStock && (!row.condition || row.condition->enabled))
            rows.push_back(std::move(row));
    }
    return rows;
}
