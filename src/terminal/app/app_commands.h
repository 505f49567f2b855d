// The numbers of the commands that only the main frame names.
#pragma once

#include "terminal/workspace/command_ids.h"

enum AppCommandId : int {
    CMD_EXIT = 57665,
    CMD_ABOUT = 57664,
    CMD_HELP = 57667,
    CMD_FORUM = 9282,
    CMD_SHOW_TOOLBAR = 59392,
    CMD_SHOW_STATUS_BAR = 59393,

    // Plus a price level: 0 the last price, 1-5 the bids, 6-10 the asks.
    CMD_FIRST_FLASH_BUY = 5080,
    CMD_FIRST_FLASH_SELL = 5100,
    CMD_FIRST_PAGE_BUY = 5280,
    CMD_FIRST_PAGE_SELL = 5300,
    CMD_ORDER_STOCK = 5320,

    CMD_SHOW_TREE_BAR = 45600,
    CMD_SHOW_ASSIST_BAR,
    CMD_SHOW_TICKER,
    CMD_FUNCTION_MENU,
    CMD_GO_BACK,
    CMD_NEXT_VIEW,
    CMD_CLOSE_VIEW,
    CMD_QUOTE_LIST,
    CMD_RATINGS,
    CMD_RELATED_STOCKS,
    CMD_URGENT_NOTICE,
    CMD_EXTENSION_MODULES,
    CMD_CANCEL_ORDERS,
    CMD_HELP_SITE,
    CMD_CONTACT_SITE,
    CMD_NEWS_SITE,
};

constexpr int kPriceLevelCount = 11;
