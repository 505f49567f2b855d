#include "terminal/core/securities/market_statistics.h"

#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

MarketStatistics CalcMarketStatistics(int market)
{
    double totalShares = 0, floatingShares = 0, totalValue = 0, floatingValue = 0;
    for (const int each : {MARKET_SZ, MARKET_SH}) {
        if (IsMainMarket(market) && market != each)
            continue;
        for (const stock_code_record& record : g_stockTable->Records(each)) {
            if (const SecurityKind kind = GetSecurityKind(&record); !IsAShare(kind) && !IsBShare(kind))
                continue;
            const double price = g_stockTable->GetQuote(&record).LastOrPrevClose();
            totalShares += record.base.finance.zgb;
            floatingShares += record.tradableShares;
            totalValue += record.base.finance.zgb * price;
            floatingValue += record.tradableShares * price;
        }
    }
    return {float(totalShares), float(floatingShares), float(totalValue), float(floatingValue)};
}
