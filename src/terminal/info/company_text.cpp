#include "terminal/info/company_text.h"

#include "platform/gbk.h"

namespace {

constexpr int kNarrowTab = 62;
constexpr int kWideTab = 76;
constexpr int kMostWideTabs = 16;
constexpr int kTabHeight = 25;
constexpr int kHeaderRoom = 140; // for the type switch and the neighbours

} // namespace

int MarketOfCompanyTextPath(const QString& path)
{
    const QString folder = path.section(u'/', -2, -2, QString::SectionSkipEmpty).toLower();
    if (folder == u"remotesz")
        return MARKET_SZ;
    return folder == u"remotesh" ? MARKET_SH : kAnyMarket;
}

QString CodeOfCompanyTextPath(const QString& path)
{
    QString name = path;
    name.replace(u'\\', u'/');
    return name.section(u'/', -1).section(u'.', 0, 0);
}

category_tabs LayoutCategoryTabs(int count, int clientWidth, header_room room)
{
    category_tabs layout;
    if (count <= 0)
        return layout;
    const int width = std::max(count <= kMostWideTabs ? kWideTab : kNarrowTab, room.tab.width());
    const int height = std::max(kTabHeight, room.tab.height());
    const int fit = std::max((clientWidth - std::max(kHeaderRoom, room.sides)) / width, 1);
    if (count < fit) {
        const int x0 = (clientWidth - count * width) / 2;
        for (int i = 0; i < count; ++i)
            layout.tabs.emplace_back(x0 + i * (width - 1), 1, width, height);
        return layout;
    }
    const int shown = std::min(count, 2 * fit);
    const int firstRow = (shown + 1) / 2;
    const int x0 = (clientWidth - firstRow * width) / 2;
    for (int i = 0; i < count; ++i) {
        if (i >= shown) {
            layout.tabs.emplace_back();
            continue;
        }
        const int column = i < firstRow ? i : i - firstRow;
        layout.tabs.emplace_back(x0 + column * (width - 1), i < firstRow ? 1 : height, width, height);
        if (i >= firstRow)
            layout.secondRowRight = layout.tabs.back().right() + 1;
    }
    return layout;
}

// The lower neighbour's frame, the lowest of the band, is drawn down to 2 lines and 21 pixels from the top; the rule
// lies 7 pixels above the text, below that frame.
int CompanyTextTop(int lineHeight)
{
    constexpr int kUsualTextTop = 60;
    constexpr int kRuleAboveText = 7;
    return std::max(kUsualTextTop, 2 * lineHeight + 22 + kRuleAboveText);
}

StockIndex NeighbourStock(StockList& list, StockIndex shown, int direction, int tableSize)
{
    if (!list.empty()) {
        const auto found = std::ranges::find(list, shown);
        if (found != list.end()) {
            const auto size = std::ssize(list);
            return list[size_t(((found - list.begin()) + direction + size) % size)];
        }
        list.clear();
    }
    if (tableSize <= 0)
        return kNoStock;
    const StockIndex from = shown >= DS_INDEX_BASE || shown < 0 ? 0 : shown;
    return (from + direction + tableSize) % tableSize;
}

bool TurnSortedPage(StockList& list, grid_list_descriptor& pages, int position, int direction,
                    const std::function<StockList(const grid_page_request&)>& fetch)
{
    const int length = int(list.size());
    const int rows = pages.page.rowCount;
    int& first = pages.page.firstRow;
    if (length == 0 || rows <= 0 || position < 0 || position >= length)
        return false;
    if (direction < 0) {
        if (position - 1 >= first)
            return false;
        first = (position - rows + length) % length;
        if (first + rows > length)
            first = 0;
    } else {
        if (position + 1 < std::min(first + std::max(pages.visibleRows, 1), length))
            return false;
        first = position + 1 >= length ? 0 : position + 1;
    }
    const StockList stocks = fetch(pages.page);
    for (int i = 0; i < int(stocks.size()) && i < length; ++i)
        list[size_t((first + i) % length)] = stocks[size_t(i)];
    return !stocks.empty();
}

QString CompanyTextForDisplay(QByteArrayView bytes)
{
    QByteArray text = bytes.toByteArray();
    text.replace('\0', ' ');
    return FromGbk(text.replace("\r\n", "\n"));
}
