// Where the quote list stands, so that another window can go on through the same list in the same order.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

struct grid_list_descriptor {
    // The page on the screen. For an additional market, its `list` is the market's number.
    grid_page_request page;
    bool isDsMarket = false;
    // Only the server then knows the order of the rows beyond this page.
    bool sortedByServer = false;
    int visibleRows = 0;
    StockList stocks;
};

// Of the quote list view that was opened last. Nothing when none is open.
std::optional<grid_list_descriptor> GetGridListDescriptor();
