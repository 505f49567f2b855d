// The rules of the company-information view that need no window: where a text lies, how the tabs are placed, which
// stocks come before and after the one shown, and how a text is put together from the server's blocks.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <vector>

// A company text longer than this is not fetched, and a download stops at it.
constexpr qsizetype kLargestCompanyText = 10 * 1024 * 1024;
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

// A whole text arriving in blocks. A block shorter than the full size ends it.
class CompanyTextDownload {
public:
    enum class Step { More, Complete, TooLong, Damaged };

    void Start(int blockSize);
    bool Active() const { return m_active; }
    void Stop() { m_active = false; }
    // The block's length word and the bytes that followed it in the answer.
    Step Take(int announced, QByteArrayView bytes);
    int Received() const { return int(m_text.size()); }
    const QByteArray& Text() const { return m_text; }

private:
    QByteArray m_text;
    int m_blockSize = 0;
    bool m_active = false;
};

// For the text pane: NUL bytes become blanks, line ends one character, and the GBK bytes are decoded as one.
QString CompanyTextForDisplay(QByteArrayView bytes);
