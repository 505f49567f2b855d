#include "terminal/quote_units/intraday/intraday_commands.h"

#include "platform/format.h"

namespace {

constexpr int kLine = kMenuSeparator;
constexpr int kIndexChartCount = 19;
constexpr int kMarkCommandCount = 7;

MenuItem MultiDayMenu()
{
    return {"多日分时图", {MenuRange(CMD_FIRST_MULTI_DAY, kMaxPreviousDays + 1)}};
}

} // namespace

void RegisterIntradayCommands(CommandRegistry& commands)
{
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
