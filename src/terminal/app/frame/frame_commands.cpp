#include "terminal/app/frame/frame_commands.h"

#include "terminal/app/app_commands.h"
#include "terminal/app/frame/main_menu.h"
#include "terminal/app/frame/view_area.h"
#include "terminal/app/main_frame.h"
#include "terminal/controls/pickers/stock_info_dialogs.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/option_pages.h"
#include "terminal/workspace/view_registry.h"

namespace {

using enum FunctionGroup;

CommandAction BarSwitch(CMainFrame& frame, bool& shown)
{
    return {.run =
                [&] {
                    shown = !shown;
                    frame.ArrangeBars();
                },
            .checked = [&] { return shown; }};
}

void RegisterBars(CommandRegistry& commands, CMainFrame& frame)
{
    commands.Add({.id = CMD_SHOW_TOOLBAR, .text = "工具栏", .action = BarSwitch(frame, g_settings.toolBarShow)});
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
    const auto popUpMainMenu = [&] { ShowContextMenu(MainMenu(), views.mapToGlobal(views.rect().center()), &views); };
    commands.Add({.id = CMD_FUNCTION_MENU, .text = "功能菜单", .functions = {{Frame, 0}}, .action = {popUpMainMenu}});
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
        commands.Add({.id = CMD_QUOTE_LIST, .text = "报价分析", .icon = "quote_list", .action = {[] {
                                                                                          ShowViewByType(kGridView);
                                                                                      }}});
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

} // namespace

void RegisterFrameCommands(CommandRegistry& commands, CMainFrame& frame)
{
    RegisterBars(commands, frame);
    RegisterViewSwitching(commands, frame.Views());
    RegisterStockDialogs(commands);
    commands.Add({.id = CMD_EXIT, .text = "退出", .keyHint = "Alt+F4", .action = {[&] { frame.close(); }}});
}
