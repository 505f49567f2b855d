#include "terminal/quote_units/commands.h"

#include "platform/format.h"
#include "terminal/quote_units/history/day_figures_unit.h"
#include "terminal/quote_units/intraday/zst_unit.h"
#include "terminal/quote_units/lists/book_list_unit.h"
#include "terminal/quote_units/lists/day_report_unit.h"
#include "terminal/quote_units/lists/minute_list_unit.h"
#include "terminal/quote_units/lists/price_table_unit.h"
#include "terminal/quote_units/lists/tick_by_tick_unit.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/quote_units/panels/depth_units.h"
#include "terminal/quote_units/panels/hq_unit.h"
#include "terminal/quote_units/rankings/deep_ranking_units.h"
#include "terminal/quote_units/rankings/zh_sort_dialog.h"
#include "terminal/quote_units/rankings/zh_sort_unit.h"

namespace {

constexpr int kLine = kMenuSeparator;
constexpr int kIndexChartCount = 19;
constexpr int kMarkCommandCount = 7;

void RegisterUnitTypes()
{
    using enum UnitType;
    RegisterUnitType<CZstUnit>(ZST_UNIT, "分时走势", ZST_BIG);
    RegisterUnitType<CHqUnit>(HQ_UNIT, "行情信息");
    RegisterUnitType<CHqUnit>(LOWHQ_UNIT, "简化行情信息");
    RegisterUnitType<CHq10Unit>(HQ10_UNIT, "十档行情");
    RegisterUnitType<CQueueUnit>(QUEUE_UNIT, "买卖队列");
    RegisterUnitType<CBTurnUnit>(BTURN_UNIT, "买家券商席位");
    RegisterUnitType<CBTurnUnit>(STURN_UNIT, "卖家券商席位");
    RegisterUnitType<CTickUnit>(TICK_UNIT, "分时成交明细", TICK_SMALL);
    RegisterUnitType<CTick2Unit>(TICK2_UNIT, "逐笔成交明细", TICK_SMALL);
    RegisterUnitType<CFjbUnit>(FJB_UNIT, "分价表", FJB_SMALL);
    RegisterUnitType<CFsbUnit>(FSB_UNIT, "分钟成交", FSB_SMALL);
    RegisterUnitType<CMmpUnit>(MMP_UNIT, "详细买卖盘", MMP_SMALL);
    RegisterUnitType<CKListUnit>(KLIST_UNIT, "日线报表");
    RegisterUnitType<CZhSortUnit>(ZHSORT_UNIT, "综合排名");
    RegisterUnitType<CSCancelUnit>(SCANCEL_UNIT, "单笔撤单排名");
    RegisterUnitType<CTCancelUnit>(TCANCEL_UNIT, "累计撤单排名");
    RegisterUnitType<CWtRankUnit>(WTRANK_UNIT, "委托排名");
    RegisterUnitType<CHycjUnit>(HYCJ_UNIT, "行业成交额排名");
    RegisterUnitType<CHiskUnit>(HISK_UNIT, {});
}

MenuItem MultiDayMenu()
{
    return {"多日分时图", {MenuRange(CMD_FIRST_MULTI_DAY, kMaxPreviousDays + 1)}};
}

} // namespace

void RegisterQuoteUnitCommands(CommandRegistry& commands)
{
    RegisterUnitTypes();
    RegisterChartCommands(commands);
    RegisterRankingCommands(commands);
    commands.Add(
        {.id = CMD_INTRADAY_STATISTICS, .text = "分时区间统计", .key = QKeySequence("Ctrl+W"), .icon = "statistics"});
    commands.Add({.id = CMD_CYCLE_LOWER_PANE, .text = "量比/买卖力道", .keyHint = "/"});
    commands.Add({.id = CMD_LIMIT_AXIS, .text = "涨跌停坐标"});
    commands.Add({.id = CMD_HALF_DAY, .text = "半场走势", .keyHint = "Tab"});
    for (int days = 0; days <= kMaxPreviousDays; ++days)
        commands.Add({.id = CMD_FIRST_MULTI_DAY + days, .text = days ? Format("最近%d日", days + 1) : "当日分时"});
}

MenuItems IntradayMenu()
{
    return {MultiDayMenu(), CMD_CYCLE_LOWER_PANE, CMD_HALF_DAY, CMD_LIMIT_AXIS};
}

// clang-format off
MenuItems IntradayContextMenu()
{
    return {
        {"切换操作", {CMD_SHOW_KLINE, CMD_SHOW_TICKS, CMD_SHOW_PRICE_TABLE, CMD_SHOW_TICK_BY_TICK, CMD_SHOW_BOOK, kLine,
                      CMD_CYCLE_LOWER_PANE, CMD_TOGGLE_SIDE_COLUMN}},
        {"大盘走势", {MenuRange(CMD_FIRST_INDEX_CHART, kIndexChartCount)}},
        CMD_INTRADAY_STATISTICS, kLine,
        {"叠加股票", {CMD_ADD_OVERLAY, kLine, CMD_AUTO_OVERLAY_INDEX, CMD_AUTO_OVERLAY_UNDERLYING}},
        CMD_REMOVE_OVERLAYS, CMD_TWO_STOCKS, kLine,
        MultiDayMenu(), CMD_REPLAY, CMD_PRICE_WARNING, CMD_HALF_DAY, CMD_LIMIT_AXIS, kLine,
        CMD_ADD_TO_SECTOR, CMD_REMOVE_FROM_SECTOR, CMD_STOCK_SECTORS,
        {"标记当前股票", {MenuRange(CMD_CLEAR_MARK, kMarkCommandCount), CMD_MARK_TEXT}}, kLine,
        CMD_INFO_MINES, CMD_DIARY,
    };
}
// clang-format on

MenuItems PanelLayoutMenu()
{
    return {CMD_DEEP_QUOTES, CMD_TOGGLE_SIDE_COLUMN, CMD_LINK_CURSORS};
}

MenuItems HistoryDayMenu()
{
    return {CMD_INTRADAY_STATISTICS, {CMD_EXPORT_DATA, "明细数据导出"}};
}
