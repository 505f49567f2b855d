// The occasional refresh of every quote, for statistics and tools that look at the whole market.
#pragma once

#include "terminal/core/securities/markets.h"

#include <functional>

// The main frame's part. It gives `isShown` so that a minimised or hidden terminal costs the server nothing.
struct QuoteRefresher {
    std::function<bool()> isShown;
    std::function<void(const StockList&)> request;
};
// Also forgets the last refresh.
void SetQuoteRefresher(QuoteRefresher refresher);

// Both return when the frame's request does.
void RefreshQuotesOf(const StockList& stocks);
void StartQuoteRefreshIfDue(int minimumSeconds);
