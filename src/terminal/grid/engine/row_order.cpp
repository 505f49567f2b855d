#include "terminal/grid/engine/row_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>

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

// A double's bits, turned so that they order as the doubles do under <, where -0.0 is 0.0. No NaN comes here.
uint64_t OrderedBits(double key)
{
    constexpr uint64_t kSign = uint64_t(1) << 63;
    const auto bits = std::bit_cast<uint64_t>(key == 0 ? 0.0 : key);
    return bits & kSign ? ~bits : bits | kSign;
}

struct NumberEntry {
    uint64_t key;
    GridRow row;
};

constexpr int kDigitBits = 11;
constexpr int kDigitCount = (64 + kDigitBits - 1) / kDigitBits;
constexpr size_t kBuckets = size_t(1) << kDigitBits;

size_t Digit(uint64_t key, int digit)
{
    return key >> (digit * kDigitBits) & (kBuckets - 1);
}

// A stable sort by key, a digit at a time from the lowest. The counts of all digits come from one pass, and a digit
// that all keys share (as the low bits of keys that were floats) takes no pass.
void SortByKey(std::vector<NumberEntry>& entries)
{
    std::vector<std::array<uint32_t, kBuckets>> counts(kDigitCount);
    for (const NumberEntry& entry : entries)
        for (int digit = 0; digit < kDigitCount; ++digit)
            ++counts[digit][Digit(entry.key, digit)];

    std::vector<NumberEntry> sorted(entries.size());
    for (int digit = 0; digit < kDigitCount; ++digit) {
        std::array<uint32_t, kBuckets>& starts = counts[digit];
        if (starts[Digit(entries.front().key, digit)] == entries.size())
            continue;
        uint32_t start = 0;
        for (uint32_t& count : starts)
            start += std::exchange(count, start);
        for (const NumberEntry& entry : entries)
            sorted[starts[Digit(entry.key, digit)]++] = entry;
        entries.swap(sorted);
    }
}

} // namespace

void SortByNumber(GridRows& rows, const std::function<double(const GridRow&)>& keyOf, bool descending,
                  MissingKeys missing)
{
    if (rows.empty())
        return;
    const double missingKey = missing == MissingKeys::AsNumbers ? REPORT_NO_VALUE : descending ? -HUGE_VAL : HUGE_VAL;
    // Equal keys go by stock, then position: the order that the stable sort keeps.
    const auto byStock = [](const GridRow& a, const GridRow& b) {
        return std::tie(a.stock, a.position) < std::tie(b.stock, b.position);
    };
    if (!std::ranges::is_sorted(rows, byStock))
        std::ranges::sort(rows, byStock);

    std::vector<NumberEntry> entries;
    entries.reserve(rows.size());
    for (const GridRow& row : rows) {
        const double key = keyOf(row);
        entries.push_back({OrderedBits(key == REPORT_NO_VALUE || std::isnan(key) ? missingKey : key), row});
    }
    SortByKey(entries);
    if (descending)
        std::ranges::reverse(entries);
    std::ranges::transform(entries, rows.begin(), &NumberEntry::row);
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
