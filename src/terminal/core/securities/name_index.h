// Finds the securities that a text mentions, by code or by name.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QHash>

class CStockNameIndex {
public:
    enum Search { kCodes = 1, kNames = 2, kCodesAndNames = kCodes | kNames };

    // Starts anew with every security of Shenzhen and Shanghai.
    void Rebuild();
    // Indexes are left out. A code or name that is already there goes to the new security.
    void AddStock(StockIndex stock, bool withName = true);

    // Each security once, in the order found. Blanks inside a name do not matter. An index that was never built is
    // built first, so that a new security table costs nothing until someone searches it.
    StockList FindInText(const QString& text, Search search = kCodesAndNames);

private:
    bool m_built = false;
    QHash<QString, StockIndex> m_codes;
    QHash<QString, StockIndex> m_names;
    std::vector<int> m_nameWidths; // distinct, in GBK bytes
};

inline CStockNameIndex g_stockNameIndex;
