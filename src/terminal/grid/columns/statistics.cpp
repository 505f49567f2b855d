#include "terminal/grid/columns/statistics.h"

#include "terminal/core/securities/stock_table.h"

#include <cmath>

namespace {

// Where a statistic is not written as its column's cells are.
struct StyleOverride {
    int firstId;
    int lastId;
    CellStyle style;
};

constexpr StyleOverride kStyleOverrides[] = {
    {2, 8, {TextForm::Price, Tint::Level}},
    {20, 20, {TextForm::Volume, Tint::Down}},
    {46, 46, {TextForm::Price, Tint::BySign}},
    {51, 51, {TextForm::Words, Tint::Level}},
    {52, 80, {TextForm::Fixed3, Tint::Level}},
    {81, 81, {TextForm::Fixed2, Tint::Other}},
    {83, 83, {TextForm::Fixed2, Tint::Level}},
    {84, 86, {TextForm::Fixed2, Tint::Other}},
    {107, 107, {TextForm::Price, Tint::AgainstClose}},
};

// Whether only the stocks that have traded today count.
bool NeedsTrade(int id)
{
    constexpr int kKnownWithoutTrade[] = {kPrevCloseColumn, kEarningsRatioColumn, 37, 38, 39, 45};
    return id < kFirstFinanceColumn && std::ranges::count(kKnownWithoutTrade, id) == 0;
}

double WeightOf(const stock_code_record* record, Weighting weighting)
{
    constexpr double kShareWeight = 0.001;
    if (!record || weighting == Weighting::Equal)
        return 1;
    return (weighting == Weighting::TradableShares ? record->tradableShares : record->base.finance.zgb) * kShareWeight;
}

} // namespace

ColumnStatistics ComputeStatistics(const ColumnSet& columns, int column, const GridRows& rows, Weighting weighting)
{
    std::vector<double> counted;
    std::optional<double> maximum;
    std::optional<double> minimum;
    double total = 0;
    double weightedSum = 0;
    double weights = 0;
    for (const GridRow& row : rows) {
        const stock_code_record* record = g_stockTable->GetRecord(row.stock);
        const double weight = WeightOf(record, weighting);
        const bool counts = !NeedsTrade(columns.IdAt(column)) || GetLastPrice(record) > kMinPrice;
        weights += counts ? weight : 0;

        const auto [value, shown] = columns.GetValue(row, column);
        if (!shown || value == REPORT_NO_VALUE)
            continue;
        total += value;
        weightedSum += value * weight;
        maximum = std::max(value, maximum.value_or(value));
        minimum = std::min(value, minimum.value_or(value));
        if (counts)
            counted.push_back(value);
    }

    const double average = weights < kMinPrice ? 0 : weightedSum / weights;
    double squares = 0;
    for (const double value : counted)
        squares += (value - average) * (value - average);
    return {average, total, maximum.value_or(0), minimum.value_or(0),
            counted.empty() ? 0 : std::sqrt(squares / double(counted.size()))};
}

GridCell GetStatisticCell(const ColumnSet& columns, int column, Statistic statistic, double value, double lastPrice)
{
    const int id = columns.IdAt(column);
    if (id == kNameColumn)
        return {kStatisticNames[size_t(statistic)], ColorSlot::GridName};
    if ((id == kBidColumn || id == kAskColumn) && value <= kMinPrice)
        return {kNoValueText};

    CellStyle style = columns.GetStyle(column);
    for (const auto& [firstId, lastId, ownStyle] : kStyleOverrides)
        if (id >= firstId && id <= lastId)
            style = ownStyle;
    return {FormatCellNumber(value, style.form, statistic == Statistic::Total ? 2 : 3),
            GetTintColor(style.tint, value, lastPrice)};
}
