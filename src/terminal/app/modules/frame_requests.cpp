#include "terminal/app/modules/frame_requests.h"

#include "platform/desktop.h"
#include "terminal/app/functions.h"
#include "terminal/app/modules/extension_api.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/controls/spirit/spirit_entries.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/info/commands.h"
#include "terminal/sectors/choice_dialogs.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/module_requests.h"
#include "terminal/workspace/navigation.h"
#include "trading/exports/qx.h"

namespace {

void ShowModuleSecurity(int function)
{
    ShowInAnalysisView(g_stockTable->FindIndex(g_moduleSecurity.code, g_moduleSecurity.market), function);
}

void ChooseStock()
{
    if (CSelectStockDlg dialog({.single = true}, g_mainWindow); dialog.exec() == QDialog::Accepted)
        JumpToStock(dialog.Stocks().front());
}

void RunFunctionKey(MsgParam virtualKey)
{
    constexpr MsgParam kVirtualF1 = 0x70, kVirtualF11 = 0x7A;
    if (virtualKey >= kVirtualF1 && virtualKey <= kVirtualF11)
        g_commands.RunKey(Qt::Key(Qt::Key_F1 + virtualKey - kVirtualF1));
}

void OnModuleRequest(MsgParam wParam, MsgParam lParam)
{
    switch (uint16_t(wParam)) {
    case EXT_SHOW_INTRADAY: return ShowModuleSecurity(kFunctionIntraday);
    case EXT_SHOW_KLINE: return ShowModuleSecurity(kFunctionKLine);
    case HOST_SHOW_SECURITY: return ShowModuleSecurity(0);
    case kModuleOfferStocks: return void(ShowAddToBlockDialog(StockList(g_moduleStocks), g_mainWindow));
    case EXT_CHOOSE_STOCK: return ChooseStock();
    case HOST_SHOW_STOCK_POOL: return ShowSectorInQuoteList(BlockId::Condition().UserIndex());
    case HOST_SHOW_WARN_ORDERS: return g_commands.Post(CMD_WARN_SETTINGS);
    case HOST_FUNCTION_KEY: return RunFunctionKey(lParam);
    case HOST_F7_KEY: return void(g_commands.RunKey(Qt::Key_F7));
    }
}

// Only a whole key or code counts, since nobody is there to choose among candidates.
void RunCommandText(const QString& text)
{
    // A page is shown in the terminal's web view, on the rules of its other pages.
    if (IsWebAddress(text))
        return ShowWebPage(text);
    constexpr int kEnoughSecurities = 20;
    for (const TypedMatch& match : MatchTypedInput(text, MatchScope::Everything, kEnoughSecurities))
        if (DescribeMatch(match).key.compare(text, Qt::CaseInsensitive) == 0)
            return ExecuteSpiritChoice(match);
}

} // namespace

void RegisterModuleRequests()
{
    g_frameMessageHandlers[UM_MODULE_REQUEST] = OnModuleRequest;
    g_frameMessageHandlers[UM_FRAME_COMMAND] = [](MsgParam kind, MsgParam code) {
        if (kind == kFrameCommandKindText && code == kFrameCommandFromText)
            RunCommandText(g_commandText.trimmed());
    };
}
