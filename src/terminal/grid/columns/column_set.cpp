#include "terminal/grid/columns/column_set.h"

#include "platform/format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"

#include <bitset>

namespace {

constexpr float kLongNameWidth = 16;
constexpr int kColumnPadding = 4;

bool IsBuiltin(int id)
{
    return id >= 0 && id < kFirstDataColumn;
}

ColumnList* ColumnsOf(MarketCategory category)
{
    switch (category) {
    case MarketCategory::HongKong: return &g_gridColumnLists.dsSet2;
    case MarketCategory::Futures: return &g_gridColumnLists.dsSet3;
    case MarketCategory::Forex: return &g_gridColumnLists.dsSet4;
    case MarketCategory::Index: return &g_gridColumnLists.dsSet5;
    case MarketCategory::Foreign: return &g_gridColumnLists.dsSet6;
    default: return &g_gridColumnLists.main;
    }
}

} // namespace

ColumnSet::ColumnSet(ListId list, const StockList& stocks) : m_ids(&g_gridColumnLists.main)
{
    m_context.marksOwnStocks = list.kind != kCategoryOwnStocks;
    if (list.IsDsMarket() && list.DsPosition() < std::ssize(g_dsMarkets))
        m_ids = ColumnsOf(g_dsMarkets[list.DsPosition()].category);

    ShowEachOnce();
    const bool widens = m_ids == &g_gridColumnLists.main || m_ids == &g_gridColumnLists.dsSet5 || IsHongKong();
    if (widens && g_stockTable->HasLongDsNames() &&
        std::ranges::any_of(stocks, [](StockIndex stock) { return g_stockTable->IsDsIndex(stock); }))
        m_fixedWidths[kNameColumn] = kLongNameWidth;
}

void ColumnSet::ShowEachOnce()
{
    m_shown.clear();
    if (!m_ids)
        return;
    std::bitset<kGridColumnCount> seen;
    for (int position = 0; position < std::ssize(*m_ids); ++position) {
        const int id = (*m_ids)[position];
        if (id < 0 || id >= kGridColumnCount || !seen.test(size_t(id))) {
            if (id >= 0 && id < kGridColumnCount)
                seen.set(size_t(id));
            m_shown.push_back(position);
        }
    }
}

void ColumnSet::Swap(int first, int second)
{
    std::swap((*m_ids)[m_shown[first]], (*m_ids)[m_shown[second]]);
    ShowEachOnce();
}

std::optional<int> ColumnSet::Find(int id) const
{
    for (int column = 0; column < Count(); ++column)
        if (IdAt(column) == id)
            return column;
    return {};
}

GridColumn ColumnSet::Describe(int column, int charWidth) const
{
    const int id = IdAt(column);
    GridColumn described{.leftAligned = IsBuiltin(id)
                                            ? IsColumnLeftAligned(id)
                                            : GetStyle(column).form == TextForm::Words && id < kFirstFormulaColumn,
                         .holdsCodes = id == kCodeColumn};
    if (m_ids) {
        const float characters = id <= kNameColumn ? m_fixedWidths[id] : g_gridColumnWidths[id];
        described.caption = id == kEarningsRatioColumn && IsFutures() ? "持仓量" : GetColumnCaption(id);
        described.width = int(characters * float(charWidth)) + kColumnPadding;
    } else {
        described.caption = m_group.Columns()[column].caption;
        described.width = m_group.Columns()[column].width * charWidth + kColumnPadding;
    }
    return described;
}

void ColumnSet::SetWidth(int column, int characters)
{
    const int id = IdAt(column);
    if (!m_ids)
        m_group.Columns()[column].width = characters;
    else
        (id <= kNameColumn ? m_fixedWidths[id] : g_gridColumnWidths[id]) = float(characters);
}

std::optional<QuoteRow> ColumnSet::SecurityOf(const GridRow& row) const
{
    const stock_code_record* record = g_stockTable->GetRecord(row.stock);
    return record ? std::optional<QuoteRow>({*record, m_context, g_stockTable->QuoteOf(row.stock)}) : std::nullopt;
}

GridCell ColumnSet::GetCell(const GridRow& row, int column) const
{
    const int id = IdAt(column);
    if (id >= kFirstFormulaColumn) {
        const Quantity result = GetValue(row, column);
        return {result.shown ? FormatCellNumber(result.value, TextForm::Fixed2, 0) : "error"};
    }
    if (id >= kFirstDataColumn)
        return {m_group.GetRowField(row.position, column).value_or(QString())};
    if (id == kUnknownColumn)
        return {};
    const auto security = SecurityOf(row);
    return security ? GetColumnCell(id, *security, GetPriceDecimals(&security->record)) : GridCell{kNoValueText};
}

QString ColumnSet::GetExportText(const GridRow& row, int column) const
{
    const auto security = SecurityOf(row);
    return security && IsBuiltin(IdAt(column))
               ? GetColumnExportText(IdAt(column), *security, GetPriceDecimals(&security->record))
               : GetCell(row, column).text;
}

Quantity ColumnSet::GetValue(const GridRow& row, int column) const
{
    const int id = IdAt(column);
    const auto security = SecurityOf(row);
    if (id < kFirstDataColumn)
        return security && id != kUnknownColumn ? GetColumnValue(id, *security) : Quantity();
    if (id < kFirstFormulaColumn) {
        const auto field = m_group.GetRowField(row.position, column);
        return field ? ParseDouble(*field) : Quantity();
    }
    const auto result =
        m_group.EvaluateFormula(m_group.Columns()[column].text, row.position, security ? &*security : nullptr);
    return result ? Quantity(*result) : Quantity::SortedAsZero();
}

CellStyle ColumnSet::GetStyle(int column) const
{
    if (IsBuiltin(IdAt(column)))
        return GetColumnStyle(IdAt(column));
    using enum group_column::Format;
    const auto format = m_group.Columns()[column].format;
    return {format == Decimal   ? TextForm::Fixed2
            : format == Integer ? TextForm::Integer
                                : TextForm::Words,
            Tint::Level};
}

void ColumnSet::Sort(GridRows& rows, GridSort sort) const
{
    if (sort.column >= Count())
        return;
    const int id = IdAt(sort.column);
    const auto textOf = [&](const GridRow& row) { return GetCell(row, sort.column).text; };
    const auto valueOf = [&](const GridRow& row) { return GetValue(row, sort.column).value; };
    const auto stockOf = [](const GridRow& row) { return row.stock; };
    if (id == kCodeColumn)
        SortByNumber(rows, stockOf, sort.descending);
    else if (GetStyle(sort.column).form == TextForm::Words && id < kFirstFormulaColumn)
        SortByText(rows, textOf, sort.descending);
    else
        SortByNumber(rows, valueOf, sort.descending, IsBuiltin(id) ? MissingKeys::Last : MissingKeys::AsNumbers);
}
