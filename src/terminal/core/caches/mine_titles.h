// The titles of the information mines last fetched for each security, so that a chart need not ask again.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QByteArray>

#include <map>

struct CachedMineTitles {
    int storedAt = 0;  // second of the day
    QByteArray titles; // records as the information client gave them
};

inline std::map<StockIndex, CachedMineTitles> g_intradayMineCache;
inline std::map<StockIndex, CachedMineTitles> g_klineMineCache;
// How many new titles the information client has announced for a security. The quote list marks those that have any.
inline std::map<StockIndex, int> g_newMineCounts;

// When the security table is loaded anew, and the stock indexes change.
inline void ClearQuoteCaches()
{
    g_intradayMineCache.clear();
    g_klineMineCache.clear();
    g_newMineCounts.clear();
}
