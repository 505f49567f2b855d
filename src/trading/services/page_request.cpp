#include "trading/services/page_request.h"

#include "libs/trade_records/record.h"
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

QString ReasonOf(const CWtCommon& record, const QString& fallback)
{
    return record.GetErrmsg().isEmpty() ? fallback : record.GetErrmsg();
}
