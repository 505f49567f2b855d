#include "terminal/kline/commands.h"

#include "platform/format.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/cost/cost_unit.h"
#include "terminal/kline/fxt_unit.h"
#include "terminal/kline/lines/drawing_tool_bar.h"
#include "terminal/kline/mouse/hit_test.h"
#include "terminal/kline/series/periods.h"
#include "terminal/workspace/command_ids.h"
#include "terminal/workspace/navigation.h"

#include <QMenu>

namespace {

constexpr int kLine = kMenuSeparator;

constexpr const char* kAxisNames[kAxisKindCount] = {"普通坐标",   "等比坐标", "等分坐标",
                                                    "百分比坐标", "对数坐标", "黄金分割坐标"};
constexpr const char* kChartModeNames[] = {"常规周期图", "涨跌周期图", "圈叉图"};

std::vector<FunctionCode> Typed(int function)
{
    return {{FunctionGroup::Analysis, function}};
}

void AddNamed(CommandRegistry& commands, int id, std::span<const char* const> texts)
{
    for (const char* text : texts)
        commands.Add({.id = id++, .text = text});
}

void AddChartCommands(CommandRegistry& commands)
{
    for (int i = 0; i < kPeriodCount; ++i)
        commands.Add({.id = CMD_FIRST_PERIOD + i,
                      .text = PeriodName(kPeriodCycle[i]),
                      .functions = Typed(kFunctionFirstPeriod + i)});
    for (int i = 0; i < kMostCommandPanes; ++i)
        commands.Add({.id = CMD_FIRST_PANE_COUNT + i, .text = Format("%d个窗口", i + 1)});
    for (int i = 0; i < std::ssize(kAdjustments); ++i)
        commands.Add(
            {.id = CMD_FIRST_ADJUSTMENT + i, .text = kAdjustments[i].text, .key = QKeySequence(kAdjustments[i].key)});
    for (int i = 0; i < std::ssize(kChartStyles); ++i)
        commands.Add({.id = CMD_FIRST_CHART_STYLE + i,
                      .text = kChartStyles[i].text,
                      .functions = Typed(kFirstChartStyleFunction + i)});
    AddNamed(commands, CMD_FIRST_AXIS, kAxisNames);
    AddNamed(commands, CMD_FIRST_CHART_MODE, kChartModeNames);
    commands.Add({.id = CMD_PAN_MODE, .text = "平移画面"});
    commands.Add({.id = CMD_HISTORY_DAY, .text = "历史分时"});
    commands.Add({.id = CMD_DELETE_OVERLAY, .text = "删除叠加股票"});
    commands.Add({.id = CMD_LINE_COLOUR, .text = "画线颜色"});
}

void AddIndicatorCommands(CommandRegistry& commands)
{
    constexpr int kFirstOftenUsedFunction = 301;
    AddNamed(commands, CMD_FIRST_MENU_INDICATOR, kMenuIndicators);
    for (int i = 0; i < std::ssize(g_settings.oftenUseZb); ++i)
        commands.Add({.id = CMD_FIRST_OFTEN_USED + i,
                      .text = Format("常用指标%d", i + 1),
                      .functions = Typed(kFirstOftenUsedFunction + i)});
    for (const int id : {CMD_CHOOSE_INDICATOR, CMD_CHOOSE_MENU_INDICATOR})
        commands.Add({.id = id, .text = "选择指标", .icon = "indicator"});
    commands.Add({.id = CMD_MAIN_INDICATOR, .text = "主图指标"});
    commands.Add({.id = CMD_TRADING_SYSTEM, .text = "交易系统指示"});
    commands.Add({.id = CMD_COLOR_KLINE, .text = "五彩K线指示"});
    commands.Add({.id = CMD_DELETE_INDICATION, .text = "删除指示"});
    commands.Add({.id = CMD_ADJUST_PARAMS, .text = "调整指标参数"});
    commands.Add({.id = CMD_INDICATOR_NOTE, .text = "指标用法注释"});
    commands.Add({.id = CMD_EDIT_FORMULA, .text = "修改当前指标公式"});
    commands.Add({.id = CMD_DELETE_INDICATOR, .text = "删除当前指标", .keyHint = "Del"});
}

// clang-format off
// Made on demand, since the main menu is itself a constant of another file.
struct ChartMenus {
    MenuItem periods = {"分析周期", {MenuRange(CMD_FIRST_PERIOD, kPeriodCount), kLine,
                                            MenuRange(CMD_FIRST_CHART_MODE, std::size(kChartModeNames))}};
    MenuItem axes = {"主图坐标", {MenuRange(CMD_FIRST_AXIS, kAxisKindCount)}};
    MenuItem styles = {"主图类型", {MenuRange(CMD_FIRST_CHART_STYLE, std::size(kChartStyles))}};
    MenuItem adjustment = {"复权处理", {MenuRange(CMD_FIRST_ADJUSTMENT, std::size(kAdjustments))}};
    MenuItem paneCounts = {"窗口个数", {MenuRange(CMD_FIRST_PANE_COUNT, kMostCommandPanes)}};
    MenuItem indicators = {"常用指标", {MenuRange(CMD_FIRST_MENU_INDICATOR, std::size(kMenuIndicators)), kLine,
                                               CMD_CHOOSE_MENU_INDICATOR}};
    MenuItem indications = {"系统指示", {CMD_TRADING_SYSTEM, CMD_COLOR_KLINE, CMD_DELETE_INDICATION}};
    MenuItem formula = {"", {CMD_ADJUST_PARAMS, CMD_INDICATOR_NOTE, CMD_EDIT_FORMULA, CMD_DELETE_INDICATOR}};

    MenuItems lowerPane = {
        CMD_CHOOSE_INDICATOR, indicators, kLine,
        formula, kLine,
        periods, paneCounts, kLine,
        CMD_RANGE_STATISTICS, CMD_PAN_MODE,
    };

    MenuItems mainPane = {
        {"主图指标", {CMD_MAIN_INDICATOR, kLine, formula}}, indications, kLine,
        periods, adjustment, styles, axes, paneCounts, kLine,
        {"叠加品种", {CMD_ADD_OVERLAY, CMD_REMOVE_OVERLAYS, kLine, CMD_AUTO_OVERLAY_INDEX, CMD_AUTO_OVERLAY_UNDERLYING}},
        CMD_RANGE_STATISTICS, CMD_HISTORY_DAY, CMD_PAN_MODE, CMD_DRAWING_TOOLS, CMD_LINE_COLOUR, kLine,
        CMD_ADD_TO_SECTOR, CMD_STOCK_SECTORS, CMD_EXPORT_DATA,
    };
};
// clang-format on

MenuItems MenuOf(ChartRegion region)
{
    const ChartMenus menus;
    switch (region) {
    case ChartRegion::LowerPane: return menus.lowerPane;
    case ChartRegion::MainPane: return menus.mainPane;
    case ChartRegion::Object:
    case ChartRegion::TradingSystem: return menus.formula.items;
    case ChartRegion::ColorKLine: return {CMD_ADJUST_PARAMS, CMD_INDICATOR_NOTE, CMD_DELETE_INDICATOR};
    case ChartRegion::PriceAxis: return menus.axes.items;
    case ChartRegion::PeriodBox: return menus.periods.items;
    case ChartRegion::Overlay: return {CMD_DELETE_OVERLAY};
    case ChartRegion::DrawnLine: return {DT_DELETE};
    case ChartRegion::RightBox: return {CMD_RANGE_STATISTICS};
    case ChartRegion::None: break;
    }
    return {};
}

// The commands on the selected formula say what it is.
void RenameForIndication(QMenu& menu, ChartRegion region)
{
    const bool system = region == ChartRegion::TradingSystem;
    for (QAction* action : menu.actions()) {
        if (action->data() == int(CMD_DELETE_INDICATOR))
            action->setText(system ? "删除交易系统指示" : "删除五彩K线");
        else if (action->data() == int(CMD_EDIT_FORMULA))
            action->setText("修改交易系统公式");
    }
}

} // namespace

void RegisterKLineCommands(CommandRegistry& commands)
{
    RegisterUnitType<CFxtUnit>(UnitType::FXT_UNIT, "分析图", FXT_BIG);
    RegisterUnitType<CCbUnit>(UnitType::CB_UNIT, "成本分布");
    RegisterChartCommands(commands);
    AddChartCommands(commands);
    AddIndicatorCommands(commands);
    AddDrawingCommands(commands);
}

MenuItems KLineMenu()
{
    const ChartMenus menus;
    return {menus.periods,
            menus.adjustment,
            menus.styles,
            menus.axes,
            menus.paneCounts,
            kLine,
            {"技术指标", {CMD_CHOOSE_INDICATOR, CMD_MAIN_INDICATOR, kLine, menus.formula}},
            menus.indicators,
            menus.indications,
            kLine,
            CMD_HISTORY_DAY,
            CMD_PAN_MODE};
}

void ShowChartMenu(ChartRegion region, QPoint globalPosition, QWidget* unit)
{
    if (region == ChartRegion::None)
        return;
    QMenu* menu = ShowContextMenu(MenuOf(region), globalPosition, unit, unit);
    if (region == ChartRegion::TradingSystem || region == ChartRegion::ColorKLine)
        RenameForIndication(*menu, region);
}
