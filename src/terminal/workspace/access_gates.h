// Functions that a broker reserves for customers who are logged in to trading.
#pragma once

#include <functional>

// Off unless an edition switches it on.
inline bool g_tradeRightGate = false;
// Trading runs inside the terminal, so the main frame takes UM_FLASH_BUY, UM_FLASH_SELL and UM_ORDER_STOCK.
inline bool g_embeddedOrderModule = false;
// Installed while a trading module is hosted: whether the user is logged in to it.
inline std::function<bool()> g_isTradeLoggedIn;

// Levels run from 0 to 9; a smaller one grants more.
bool CheckTradeRight(int userLevel, int levelLimit, bool explain = true);
// Refuses silently when no trading module is hosted.
bool RequireTradeLogin();
