// How any window brings a security or a function into the analysis view.
#pragma once

#include "platform/messages.h"
#include "terminal/core/securities/markets.h"

// The function codes of the analysis view that navigation itself must know.
constexpr int kFunctionNextPeriod = 8;
constexpr int kFunctionKLine = 300;
constexpr int kFunctionIntraday = 501;
constexpr int kFunctionFirstPeriod = 801;
constexpr int kFunctionLastPeriod = 812;
constexpr int kFunctionOpenOnly = 900;
// Add the position in the list of their kind.
constexpr int kFirstIndicatorFunction = 30000;
constexpr int kFirstChartStyleFunction = 39800;
constexpr int kFirstSpecialChartFunction = 50000;

constexpr bool IsPeriodFunction(int function)
{
    return function == kFunctionNextPeriod || (function >= kFunctionFirstPeriod && function <= kFunctionLastPeriod);
}

// Shows the security, which becomes the current one, and runs the function if one is given.
// `list` is what PageUp and PageDown then go through. With `newWindow`, a further analysis view shows it.
void ShowInAnalysisView(StockIndex stock, int function = 0, const StockList& list = {}, bool newWindow = false);
inline void ShowStockListInAnalysisView(StockIndex stock, const StockList& list, bool newWindow = false)
{
    ShowInAnalysisView(stock, 0, list, newWindow);
}

// Runs a function on what the analysis view shows. A period goes to the custom layout in front, and opens no view.
void RunInAnalysisView(int function);

// Runs the function on the stock that the view in front has selected, or else on what the analysis view shows.
void RunAnalysisFunction(int function);

// These prepare a view of their kind by message, and then bring it to the front.
// UM_GRID_SHOW_SECTOR to the quote list.
void ShowSectorInQuoteList(int range);
// UM_EXEC_FUNCTION with the itemId of g_customLayouts[position], to the custom-layout view.
void ShowCustomLayout(int position);
// False when there is no such kind of view.
bool SendToView(const QString& typeName, int message, MsgParam wParam = 0, MsgParam lParam = 0);

// Shows the security in the view in front if that can, else in the analysis view; with `intraday`, always its chart.
void JumpToStock(StockIndex stock, bool intraday = false);
