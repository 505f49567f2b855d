#include "terminal/core/securities/quote_refresh.h"

#include "platform/clock.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/sessions.h"

#include <numeric>

namespace {

constexpr int kMaxRefreshedStocks = 6000;

struct Moment {
    int date;
    int second;
};

QuoteRefresher quoteRefresher;
std::optional<Moment> lastRefresh;

bool IsDue(int minimumSeconds)
{
    if (!lastRefresh)
        return true;
    // Quotes of another day no longer change, and neither do those fetched after the close.
    if (g_localDataStale)
        return false;
    if (lastRefresh->date != Clock::Today())
        return true;
    const int closingSecond = GetMarketSessions(MARKET_SH)[1].close * 60;
    return lastRefresh->second <= closingSecond && Clock::SecondOfDay() - lastRefresh->second > minimumSeconds;
}

} // namespace

void SetQuoteRefresher(QuoteRefresher refresher)
{
    quoteRefresher = std::move(refresher);
    lastRefresh.reset();
}

void RefreshQuotesOf(const StockList& stocks)
{
    if (g_isOnline && quoteRefresher.request && !stocks.empty())
        quoteRefresher.request(stocks);
}

void StartQuoteRefreshIfDue(int minimumSeconds)
{
    if (!g_isOnline || !quoteRefresher.request || !IsDue(minimumSeconds) || !quoteRefresher.isShown())
        return;
    StockList stocks(std::min(g_stockTable->GetStockCount(), kMaxRefreshedStocks));
    std::iota(stocks.begin(), stocks.end(), 0);
    lastRefresh = {Clock::Today(), Clock::SecondOfDay()};
    quoteRefresher.request(stocks);
}
