#include "trading/services/page_request.h"

#include "trading/session/requester.h"

#include <QPointer>

bool SendFromPage(CTradeView& page, const std::function<bool()>& send)
{
    const QPointer self(&page);
    EndRequest(page, false);
    if (send() || !self)
        return true;
    EndRequest(page, true);
    return false;
}
