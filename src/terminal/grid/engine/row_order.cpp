#include "terminal/grid/engine/row_order.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSortedTextBytes = 20;

template <typename Key>
struct Entry {
    Key key;
    GridRow row;

    bool operator<(const Entry& other) const
    {
        if (key != other.key)
            return key < other.key;
        return row.stock != other.row.stock ? row.stock < other.row.stock : row.position < other.row.position;
    }
};

auto SortedEntries(const GridRows& rows, auto keyOf, bool descending)
{
    std::vector<Entry<decltype(keyOf(GridRow()))>> entries;
    entries.reserve(rows.size());
    for (const GridRow& row : rows)
        entries.push_back({keyOf(row), row});
    std::sort(entries.begin(), entries.end());
    if (descending)
        std::ranges::reverse(entries);
    return entries;
}

} // namespace

void SortByNumber(GridRows& rows, const std::function<double(const GridRow&)>& keyOf, bool descending,
                  MissingKeys missing)
{
    const double missingKey = missing == MissingKeys::AsNumbers ? REPORT_NO_VALUE : descending ? -HUGE_VAL : HUGE_VAL;
    const auto orderedKey = [&](const GridRow& row) {
        const double key = keyOf(row);
        return key == REPORT_NO_VALUE || std::isnan(key) ? missingKey : key;
    };
    std::ranges::transform(SortedEntries(rows, orderedKey, descending), rows.begin(), &Entry<double>::row);
}

void SortByText(GridRows& rows, const std::function<QString(const GridRow&)>& textOf, bool descending)
{
    const auto bytesOf = [&](const GridRow& row) { return ToGbk(textOf(row)).left(kSortedTextBytes); };
    std::ranges::transform(SortedEntries(rows, bytesOf, descending), rows.begin(), &Entry<QByteArray>::row);
}

GridRows RowsOf(const StockList& stocks)
{
    GridRows rows;
    rows.reserve(stocks.size());
    for (const StockIndex stock : stocks)
        rows.push_back({stock, int(rows.size())});
    return rows;
}
