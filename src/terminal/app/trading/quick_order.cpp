#include "terminal/app/trading/quick_order.h"

#include "platform/format.h"
#include "terminal/core/securities/prices.h"

#include <algorithm>

QuickOrder ProposeQuickOrder(const stock_code_record& record, const quote_snapshot& quote, int level, bool wholeVolume)
{
    const bool asks = level >= kBestAskLevel;
    const int depth = asks ? level - kBestAskLevel + 1 : level;
    float price = 0;
    double lots = 0;
    for (int i = 0; i < depth && depth <= kBookLevels; ++i) {
        price = asks ? quote.askPrice[i] : quote.bidPrice[i];
        lots += asks ? quote.askVolume[i] : quote.bidVolume[i];
    }
    if (price < kMinPrice)
        price = quote.LastOrPrevClose();
    const double shares = wholeVolume ? lots * record.volumeUnit : 0;
    return {FormatPrice(&record, price), shares > 0 && shares <= INT_MAX ? int(shares) : 0};
}

QString PriceLevelName(int level)
{
    if (level == kLastPriceLevel)
        return "现价";
    return QString(level < kBestAskLevel ? "买" : "卖") + QString("一二三四五")[(level - 1) % kBookLevels];
}
