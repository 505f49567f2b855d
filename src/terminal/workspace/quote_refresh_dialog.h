// Fetching many quotes at once while the user waits. A dialog shows the progress and lets him stop.
#pragma once

#include "terminal/quote_session/protocol/quote_protocol.h"

// Into g_stockTable. False when offline, stopped or broken off; what has come by then stays.
bool RefreshQuotes(const StockList& stocks);
bool RefreshAllQuotes();

// The securities of one page of a list that the server sorts, at most 80. Empty when it could not be had.
StockList FetchSortedPage(grid_page_request page);
