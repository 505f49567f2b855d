// One request of a page: busy while it is out, ready again when it could not be sent.
#pragma once

#include "trading/pages/trade_view.h"

#include <functional>

class CWtCommon;

// False when nothing was sent: the page is ready again, and the caller says why. True also when the page was closed
// while the request waited for its turn.
bool SendFromPage(CTradeView& page, const std::function<bool()>& send);

// The centre's reason for a refusal, or the page's own word when it gives none, so that a refusal never reads as
// nothing or as done.
QString ReasonOf(const CWtCommon& record, const QString& fallback);
