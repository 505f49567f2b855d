// One request of a page: busy while it is out, ready again when it could not be sent.
#pragma once

#include "trading/pages/trade_view.h"

#include <functional>

// False when nothing was sent: the page is ready again, and the caller says why. True also when the page was closed
// while the request waited for its turn.
bool SendFromPage(CTradeView& page, const std::function<bool()>& send);
