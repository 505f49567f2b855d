// The rules of the company-information view that need no window: where a text lies, how the tabs are placed, and which
// stocks come before and after the one shown.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/info/text_download.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <vector>

// What the view shows of a text; the rest is saved but not shown.
constexpr qsizetype kShownTextBytes = 259999;

// The market of a saved text, by its folder: RemoteSZ or RemoteSH. kAnyMarket for another path.
int MarketOfCompanyTextPath(const QString& path);
// The code of a saved text: its file name up to the first dot.
QString CodeOfCompanyTextPath(const QString& path);

struct category_tabs {
    std::vector<QRect> tabs; // one for each category; empty for one that has no room
    int secondRowRight = 0;  // where the second row ends, 0 with one row
};
// In one centred row, or in two when they do not fit; the rest are reached by key only.
category_tabs LayoutCategoryTabs(int count, int clientWidth);

// The stock before (-1) or after (+1) the one shown: in the list, going round, or in the whole table of `tableSize`
// Shenzhen and Shanghai stocks. A list that does not hold the stock is dropped.
StockIndex NeighbourStock(StockList& list, StockIndex shown, int direction, int tableSize);

// For the text pane: NUL bytes become blanks, line ends one character, and the GBK bytes are decoded as one.
QString CompanyTextForDisplay(QByteArrayView bytes);
