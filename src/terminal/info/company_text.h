// The rules of the company-information view that need no window: where a text lies, how the tabs are placed, and which
// stocks come before and after the one shown.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/grid/quotes/list_descriptor.h"
#include "terminal/info/text_download.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <functional>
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
// What the header's font needs: the size of the largest tab, and the room at both sides together for the type switch
// and the neighbours. Never less than the usual tab of 76 (62 beyond 16 tabs) by 25 and the usual 140.
struct header_room {
    QSize tab;
    int sides = 0;
};
// In one centred row, or in two when they do not fit; the rest are reached by key only.
category_tabs LayoutCategoryTabs(int count, int clientWidth, header_room room = {});
// Where the text starts below the header band, whose boxes stand two lines of text high: never above its usual 60.
int CompanyTextTop(int lineHeight);

// The stock before (-1) or after (+1) the one shown: in the list, going round, or in the whole table of `tableSize`
// Shenzhen and Shanghai stocks. A list that does not hold the stock is dropped.
StockIndex NeighbourStock(StockList& list, StockIndex shown, int direction, int tableSize);

// A list that the server sorts knows its order only on the pages that were fetched. When the step from `position`
// (-1 or +1) leaves the page of `pages`, the page that it leads into is fetched, written into the list at (its
// first row + i) modulo the list's length, and becomes the page of `pages`. False when nothing was fetched.
bool TurnSortedPage(StockList& list, grid_list_descriptor& pages, int position, int direction,
                    const std::function<StockList(const grid_page_request&)>& fetch);

// For the text pane: NUL bytes become blanks, line ends one character, and the GBK bytes are decoded as one.
QString CompanyTextForDisplay(QByteArrayView bytes);
