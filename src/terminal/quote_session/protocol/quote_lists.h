// Refreshing the quotes of a few securities, on whichever channels they belong to.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/quote_session/transport/packets.h"

constexpr size_t kMaxQuotesPerRequest = 80;

// Gated, under the present stamp. Takes each known security once, up to the limit on each channel.
// False when the quote server's line refused.
bool RequestQuoteRefresh(const StockList& stocks);
// Stores the current answer's quotes, and gives their stocks.
StockList ReadQuoteRefresh(QuoteChannel channel);
