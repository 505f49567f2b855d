#include "terminal/workspace/navigation.h"

#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/workspace/view_registry.h"

namespace {

// Left behind the view in front until it is prepared, so that it asks for its data only once.
CTerminalView* ViewToPrepare(const QString& typeName)
{
    CTerminalView* view = g_viewRegistry.FirstOfType(typeName);
    return view ? view : g_viewRegistry.AddView(typeName);
}

} // namespace

void ShowInAnalysisView(StockIndex stock, int function, const StockList& list, bool newWindow)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    CTerminalView* view = !record ? nullptr : newWindow ? g_viewRegistry.AddView(kComView) : ViewToPrepare(kComView);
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
    SendToView(kComView, UM_EXEC_FUNCTION, function);
}

void RunAnalysisFunction(int function)
{
    const bool staysInView =
        IsActiveViewOfType(kComView) || (IsActiveViewOfType(kCom2View) && IsPeriodFunction(function));
    if (const StockIndex stock = GetActiveViewStock(); stock != kNoStock && !staysInView)
        ShowInAnalysisView(stock, function, GetActiveViewStockList());
    else
        RunInAnalysisView(function);
}

void ShowSectorInQuoteList(int range)
{
    SendToView(kGridView, UM_GRID_SHOW_SECTOR, range);
}

void ShowCustomLayout(int position)
{
    SendToView(kCom2View, UM_EXEC_FUNCTION, custom_layout_entry::kFirstItemId + position);
}

bool SendToView(const QString& typeName, int message, MsgParam wParam, MsgParam lParam)
{
    CTerminalView* view = ViewToPrepare(typeName);
    if (view) {
        SendMsg(view, message, wParam, lParam);
        g_viewRegistry.SetActive(view);
    }
    return view;
}

void JumpToStock(StockIndex stock, bool intraday)
{
    CTerminalView* front = g_viewRegistry.ActiveView();
    if (!intraday && front && front->TypeName() != kComView && front->ShowStock(stock))
        return;
    ShowInAnalysisView(stock, intraday ? kFunctionIntraday : 0);
}
