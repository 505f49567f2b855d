#include "terminal/workspace/navigation.h"

#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/view_registry.h"

namespace {

// Left behind the view in front until it is prepared, so that it asks for its data only once.
CTerminalView* AnalysisView()
{
    CTerminalView* view = g_viewRegistry.FirstOfType(kComView);
    return view ? view : g_viewRegistry.AddView(kComView);
}

} // namespace

void ShowInAnalysisView(StockIndex stock, int function, const StockList& list)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    CTerminalView* view = record ? AnalysisView() : nullptr;
    if (!view)
        return;
    g_currentCode = record->Code();
    g_currentMarket = record->market;

    view->SetStockList(list);
    if (function == 0 || function == kFunctionOpenOnly)
        view->ShowStock(stock);
    else
        SendMsg(view, UM_SHOW_STOCK_FUNCTION, function);
    g_viewRegistry.SetActive(view);
}

void RunInAnalysisView(int function)
{
    if (IsPeriodFunction(function) && IsActiveViewOfType(kCom2View)) {
        SendMsg(g_viewRegistry.ActiveView(), UM_EXEC_FUNCTION, function);
        return;
    }
    if (IsPeriodFunction(function) && !g_viewRegistry.FirstOfType(kComView))
        return;
    if (CTerminalView* view = AnalysisView()) {
        SendMsg(view, UM_EXEC_FUNCTION, function);
        g_viewRegistry.SetActive(view);
    }
}

void JumpToStock(StockIndex stock, bool intraday)
{
    CTerminalView* front = g_viewRegistry.ActiveView();
    if (!intraday && front && front->TypeName() != kComView && front->ShowStock(stock))
        return;
    ShowInAnalysisView(stock, intraday ? kFunctionIntraday : 0);
}
