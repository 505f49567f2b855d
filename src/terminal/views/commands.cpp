#include "terminal/views/commands.h"

#include "platform/format.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/views/com_view.h"
#include "terminal/views/com_view2.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

namespace {

constexpr int kFunctionSwitchChart = 5;
constexpr int kFunctionSideColumn = 1106;

// Opens the analysis view on the stock and the list of the view in front, and has `prepare` choose its page.
void OpenAnalysis(const std::function<void(CComView&)>& prepare)
{
    const StockIndex stock = GetActiveViewStock();
    const StockList list = GetActiveViewStockList();
    CTerminalView* found = g_viewRegistry.FirstOfType(kComView);
    auto& view = static_cast<CComView&>(found ? *found : *g_viewRegistry.AddView(kComView));
    if (view.ShowStock(stock))
        view.SetStockList(list);
    prepare(view);
    g_viewRegistry.SetActive(&view);
}

CommandAction OpensPage(AnalysisPage page)
{
    return {[page] { OpenAnalysis([page](CComView& view) { view.ShowPage(page); }); }};
}

void FillLayoutMenu(QMenu& menu)
{
    for (const custom_layout_entry& layout : g_customLayouts)
        QObject::connect(
            menu.addAction(QString(layout.displayName).replace('&', "&&") + '\t' + layout.shortName),
            &QAction::triggered, &g_viewRegistry, [id = layout.itemId] { SendToView(kCom2View, UM_EXEC_FUNCTION, id); },
            Qt::QueuedConnection);
}

void AddPageCommands(CommandRegistry& commands)
{
    for (const PageEntry& entry : kAnalysisPages) {
        Command command{.id = entry.command, .text = entry.caption, .action = OpensPage(entry.page)};
        if (entry.function != 0) {
            command.functions = {{FunctionGroup::Analysis, entry.function}};
            command.keyHint = Format(".%d", entry.function);
        }
        commands.Add(std::move(command));
    }
    commands.Add({.id = CMD_SWITCH_CHART,
                  .text = "分时/K线切换",
                  .key = Qt::Key_F5,
                  .functions = {{FunctionGroup::Frame, kFunctionSwitchChart}},
                  .action = OpensPage(AnalysisPage::Intraday)});
    commands.Add({.id = CMD_MULTI_STOCK,
                  .text = "多股同列",
                  .key = Qt::CTRL | Qt::Key_M,
                  .action = {[] { OpenAnalysis([](CComView& view) { view.ShowSeveral(view.GetCurrentStock()); }); }}});
    for (int id = CMD_FIRST_MULTI_COUNT; const int count : kMultiChartCounts)
        commands.Add({.id = id++, .text = Format("%d图", count)});
    for (int id = CMD_FIRST_SIDE_TAB; const SideTab& tab : kSideTabs)
        commands.Add({.id = id++, .text = tab.caption});

    commands.Add({.id = CMD_TOGGLE_SIDE_COLUMN,
                  .text = "显隐行情信息",
                  .key = Qt::CTRL | Qt::Key_L,
                  .functions = {{FunctionGroup::Frame, kFunctionSideColumn}}});
    commands.Add({.id = CMD_DEEP_QUOTES, .text = "显隐十档盘", .key = Qt::CTRL | Qt::Key_X});
    commands.Add({.id = CMD_TWO_STOCKS, .text = "双股组合", .key = Qt::Key_Insert});
    commands.Add({.id = CMD_REPLAY, .text = "分时重播"});
    commands.Add({.id = CMD_LINK_CURSORS, .text = "光标联动"});
    commands.Add({.id = CMD_LEAVE_FULL_PAGE, .text = "缩小", .keyHint = "Esc"});
}

void AddIndexCommands(CommandRegistry& commands)
{
    for (int i = 0; i < int(kIndexCharts.size()); ++i) {
        const IndexChart& chart = kIndexCharts[i];
        const int function = kFirstIndexFunction + i;
        const auto isPlain = [&](const IndexCode& index) {
            return chart.style == ZST_BIG && qstrcmp(chart.index.code, index.code) == 0;
        };
        commands.Add({.id = CMD_FIRST_INDEX_CHART + i,
                      .text = chart.caption,
                      .key = isPlain(kShanghaiIndex)   ? QKeySequence(Qt::Key_F3)
                             : isPlain(kShenzhenIndex) ? QKeySequence(Qt::Key_F4)
                                                       : QKeySequence(),
                      .keyHint = Format(".%d", function),
                      .action = {[function] { RunInAnalysisView(function); }}});
    }
}

void AddLayoutCommands(CommandRegistry& commands)
{
    commands.Add({.id = CMD_LAYOUT_LIST, .text = "定制版面", .fillMenu = FillLayoutMenu});
    commands.Add({.id = CMD_NEW_LAYOUT,
                  .text = "新建版面",
                  .action = {[] { SendToView(kCom2View, UM_EXEC_FUNCTION, CComView2::kNewLayout); }}});
    commands.Add({.id = CMD_DESIGN_LAYOUT, .text = "设计版面"});
    commands.Add({.id = CMD_SAVE_LAYOUT, .text = "保存版面"});
    commands.Add({.id = CMD_SAVE_LAYOUT_AS, .text = "版面另存为"});
    commands.Add({.id = CMD_DELETE_LAYOUT, .text = "删除版面"});
    commands.Add({.id = CMD_START_WITH_LAYOUT, .text = "启动时显示此版面"});
}

} // namespace

void RegisterViewCommands(CommandRegistry& commands)
{
    g_viewRegistry.AddViewType(kComView, [] { return new CComView; });
    g_viewRegistry.AddViewType(kCom2View, [] { return new CComView2; });
    AddPageCommands(commands);
    AddIndexCommands(commands);
    AddLayoutCommands(commands);
    commands.Add({.id = CMD_PRINT, .text = "打印", .key = Qt::CTRL | Qt::Key_P});
    commands.Add({.id = CMD_PRINT_DIRECT, .text = "直接打印"});
    commands.Add({.id = CMD_PRINT_PREVIEW, .text = "打印预览"});
    commands.AddFunctions(FunctionGroup::Analysis, [](int function) {
        if (CComView::HasFunction(function))
            RunAnalysisFunction(function);
        return CComView::HasFunction(function);
    });
}

MenuItems AnalysisPageMenu()
{
    return {
        CMD_SHOW_INTRADAY,
        CMD_SHOW_KLINE,
        CMD_SWITCH_CHART,
        {"明细列表", {CMD_SHOW_TICKS, CMD_SHOW_PRICE_TABLE, CMD_SHOW_TICK_BY_TICK, CMD_SHOW_BOOK, CMD_SHOW_DAY_REPORT}},
        {"大盘走势", {MenuRange(CMD_FIRST_INDEX_CHART, kIndexCharts.size())}},
        {"多图组合",
         {CMD_MULTI_STOCK, MenuRange(CMD_FIRST_MULTI_COUNT, kMultiChartCounts.size()), kMenuSeparator,
          CMD_TWO_STOCKS}}};
}

MenuItems CustomLayoutMenu()
{
    return {CMD_LAYOUT_LIST,
            {"版面管理",
             {CMD_NEW_LAYOUT, CMD_DESIGN_LAYOUT, CMD_SAVE_LAYOUT, CMD_SAVE_LAYOUT_AS, CMD_DELETE_LAYOUT,
              CMD_START_WITH_LAYOUT}}};
}
