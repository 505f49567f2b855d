#include "terminal/grid/reports/report_commands.h"

#include "terminal/core/common/program_state.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/hot_block_figures.h"
#include "terminal/grid/reports/interval_report.h"
#include "terminal/grid/reports/period_rank_dialog.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

namespace {

constexpr int kFirstReportFunction = 400;
constexpr const char* kReportNames[] = {"热门板块报表",   "历史行情报表", "强弱分析报表", "区间涨跌幅度",
                                        "区间换手率排名", "区间量变幅度", "区间振荡幅度"};

// Shows the report in the view in front, in another report view, or in a new one.
void ShowReport(int report, int intervalKind)
{
    if (auto* open = qobject_cast<CHisView*>(FindViewByType(kHisView))) {
        g_viewRegistry.SetActive(open);
        return open->ShowReport(report, intervalKind);
    }
    g_startReport = report;
    g_intervalKind = intervalKind;
    OpenViewByName(kHisView);
}

} // namespace

void RegisterReportCommands(CommandRegistry& commands)
{
    g_viewRegistry.AddViewType(kHisView, [] { return new CHisView; });

    MenuItems reports;
    for (int command = CMD_HOT_BLOCK_REPORT; command <= CMD_INTERVAL_AMPLITUDE; ++command) {
        const int position = command - CMD_HOT_BLOCK_REPORT;
        const int report = std::min<int>(position, kIntervalReport);
        if (!IsReportBuilt(report))
            continue;
        const int kind = position - report;
        commands.Add({.id = command,
                      .text = kReportNames[position],
                      .functions = {{FunctionGroup::Report, kFirstReportFunction + position}},
                      .action = {[report, kind] { ShowReport(report, kind); }}});
        reports.emplace_back(command);
    }
    commands.Add({.id = CMD_INTERVAL_REPORTS, .text = "区间分析报表", .fillMenu = [reports](QMenu& menu) {
                      FillMenu(menu, reports);
                  }});
    commands.Add(
        {.id = CMD_PERIOD_RANKING, .text = "阶段排行", .action = {[] { CPeriodRankDlg(g_mainWindow).exec(); }}});
    commands.Add({.id = CMD_CHOOSE_INTERVAL, .text = "选择区间"});

    // The other reports bind these.
    const std::pair<int, const char*> reportCommands[] = {
        {CMD_SELECT_TRADING_DAY, "选择交易日"},
        {CMD_NEXT_TRADING_DAY, "后交易日"},
        {CMD_PREVIOUS_TRADING_DAY, "前交易日"},
        {CMD_INTERVAL_HOT_BLOCKS, "区间热门板块"},
        {CMD_TODAY_HOT_BLOCKS, "今日热门板块"},
        {CMD_STRENGTH_PARAMETERS, "设定强度参数"},
        {CMD_SET_BENCHMARK, "设为基准"},
        {CMD_CHOOSE_BENCHMARK, "选择基准股票"},
        {CMD_CHANGE_SORT_INDICATOR, "更改排序指标"},
        {CMD_OPEN_BLOCK, "打开板块"},
        {CMD_ADD_SORT_INDICATOR, "加入排序指标"},
        {CMD_REMOVE_SORT_INDICATOR, "删除排序指标"},
    };
    for (const auto& [id, text] : reportCommands)
        commands.Add({.id = id, .text = text});
    for (int kind = 0; kind < kHotBlockKindCount; ++kind)
        commands.Add({.id = CMD_FIRST_BLOCK_KIND + kind, .text = HotBlockKindName(kind)});
}
