#include "terminal/app/frame_commands.h"

#include "terminal/app/app_commands.h"
#include "terminal/app/dialogs/urgent_notice.h"
#include "terminal/app/frame/main_menu.h"
#include "terminal/app/frame/view_area.h"
#include "terminal/app/main_frame.h"
#include "terminal/controls/pickers/stock_info_dialogs.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/commands.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/launching.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/option_pages.h"
#include "terminal/workspace/quote_refresh_dialog.h"
#include "terminal/workspace/view_registry.h"

namespace {

using enum FunctionGroup;

void RegisterBars(CommandRegistry& commands, CMainFrame& frame)
{
    const auto toggle = [&](bool& shown) { return SwitchAction(shown, [&] { frame.ArrangeBars(); }); };
    commands.Add({.id = CMD_SHOW_TOOLBAR, .text = "工具栏", .action = toggle(g_settings.toolBarShow)});
    commands.Add({.id = CMD_SHOW_STATUS_BAR, .text = "状态栏", .action = toggle(g_settings.statusBarShow)});
    if (!g_connectConfig.alwaysMovingInfo)
        commands.Add({.id = CMD_SHOW_TICKER, .text = "滚动自选股", .action = toggle(g_settings.hasMovingInfo)});
    commands.Add(
        {.id = CMD_FULL_SCREEN,
         .text = "全屏显示",
         .key = Qt::Key_F11,
         .icon = "full_screen",
         .action = {.run = [&] { frame.ToggleFullScreen(); }, .checked = [&] { return frame.isFullScreen(); }}});
}

void RegisterViewSwitching(CommandRegistry& commands, CViewArea& views)
{
    const auto hasOtherView = [] { return g_viewRegistry.GetCount() > 1; };
    commands.Add({.id = CMD_FUNCTION_MENU, .text = "功能菜单", .functions = {{Frame, 0}}, .action = {ShowBigMenu}});
    commands.Add({.id = CMD_GO_BACK,
                  .text = "返回上一画面",
                  .key = Qt::Key_Backspace,
                  .icon = "back",
                  .action = {[&] { views.GoBack(); }, hasOtherView}});
    commands.Add({.id = CMD_NEXT_VIEW,
                  .text = "切换画面",
                  .keyHint = "Ctrl+Tab",
                  .action = {[&] { views.ShowNextView(); }, hasOtherView}});
    commands.Add({.id = CMD_CLOSE_VIEW,
                  .text = "关闭当前画面",
                  .key = Qt::CTRL | Qt::Key_F4,
                  .action = {[&] { views.Close(g_viewRegistry.ActiveView()); },
                             [&] { return views.CanClose(g_viewRegistry.ActiveView()); }}});
    if (g_viewRegistry.HasViewType(kGridView))
        commands.Add({.id = CMD_QUOTE_LIST,
                      .text = "报价分析",
                      .icon = "quote_list",
                      .action = {.run = [] { ShowViewByType(kGridView); },
                                 .checked = [] { return IsActiveViewOfType(kGridView); }}});
}

const stock_code_record* CurrentRecord()
{
    return g_stockTable->GetRecord(GetActiveViewStock());
}

void ShowRatings(const stock_code_record* record)
{
    if (g_stockInfo.GetRatings(record).empty())
        ShowMessageBox("当前品种没有机构评测!", PromptIcon::Information);
    else
        CRatingsDlg(*record, g_mainWindow).exec();
}

void ShowRelatedStocks()
{
    if (g_stockInfo.GetRelations(CurrentRecord()).empty())
        ShowMessageBox("无关联品种或关联品种没有行情", PromptIcon::Information);
    else
        CRelatedInstrumentsDlg(CurrentRecord(), g_mainWindow).exec();
}

void RegisterStockDialogs(CommandRegistry& commands)
{
    g_frameMessageHandlers[UM_SHOW_RATINGS] = [](MsgParam stock, MsgParam) {
        ShowRatings(g_stockTable->GetRecord(StockIndex(stock)));
    };
    commands.Add({.id = CMD_RATINGS, .text = "机构评测", .functions = {{Frame, 916}}, .action = {[] {
                                                                                          ShowRatings(CurrentRecord());
                                                                                      }}});
    commands.Add({.id = CMD_RELATED_STOCKS, .text = "关联品种", .action = {ShowRelatedStocks, CurrentRecord}});
}

void RefreshEveryQuote()
{
    RefreshAllQuotes();
    if (CTerminalView* view = g_viewRegistry.ActiveView())
        view->ReloadView();
}

// The updater is an outside program that an installation may ship.
void StartUpgrade()
{
    if (!LaunchProgram(HomePath("renewex.exe"), {g_connectConfig.autoUpZip}))
        ShowMessageBox("没有找到升级程序,请到网站下载新版本!", PromptIcon::Information);
}

void RegisterSystemCommands(CommandRegistry& commands, CMainFrame& frame)
{
    commands.Add({.id = CMD_OPTIONS,
                  .text = "系统设置",
                  .key = Qt::CTRL | Qt::Key_D,
                  .icon = "options",
                  .functions = {{Frame, 930}},
                  .action = {[] { RunSystemOptions(); }}});
    commands.Add(
        {.id = CMD_REFRESH_QUOTES, .text = "刷新全部行情", .icon = "refresh", .action = {RefreshEveryQuote, [] {
                                                                                             return g_isOnline;
                                                                                         }}});
    commands.Add({.id = CMD_URGENT_NOTICE, .text = "紧急通告", .action = {ShowUrgentNotice}});
    commands.Add({.id = CMD_UPGRADE, .text = "自动升级", .functions = {{Frame, 935}}, .action = {StartUpgrade}});
    commands.Add({.id = CMD_EXIT, .text = "退出", .keyHint = "Alt+F4", .action = {[&] { frame.close(); }}});
}

} // namespace

void RegisterFrameCommands(CommandRegistry& commands, CMainFrame& frame)
{
    RegisterBars(commands, frame);
    RegisterViewSwitching(commands, frame.Views());
    RegisterStockDialogs(commands);
    RegisterSystemCommands(commands, frame);
    // The keys go to the list that a tool window filled, and no longer to the tool window.
    QObject::connect(&BlockEvents::Instance(), &BlockEvents::ShowRequested, &frame, [&frame](int userIndex) {
        ShowSectorInQuoteList(userIndex);
        frame.activateWindow();
    });
}
