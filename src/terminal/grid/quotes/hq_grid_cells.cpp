// The measures and cells of CHqGridUnit.
#include "libs/info_client/info_client.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/caches/mine_titles.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/quotes/hq_grid_unit.h"

namespace {

GridCell::Icon GetNoticeIcon(StockIndex stock)
{
    const auto found = g_newMineCounts.find(stock);
    if (found == g_newMineCounts.end() || found->second <= 0 || !g_settings.showHqMine || !INFO_IsConnect())
        return GridCell::Icon::None;
    return found->second == 1 ? GridCell::Icon::OneNotice : GridCell::Icon::SeveralNotices;
}

bool HasChanged(double before, double now)
{
    return before > kMinPrice && now > kMinPrice && std::abs(now - before) > kMinPrice;
}

} // namespace

GridMetrics CHqGridUnit::MeasureFont() const
{
    const QSize digit = g_drawKit.GetFont(KitFont::Report).Extent(u"8");
    GridMetrics metrics{.charWidth = std::max(1, digit.width()),
                        .charHeight = digit.height(),
                        .rowHeight = digit.height() + 6,
                        .rowNumberWidth = g_settings.noXhCol ? 0 : 5 * digit.width(),
                        .titleRowHeight = digit.height() + (g_settings.bigStatusBar ? 4 : 3)};
    metrics.headerTotalHeight = metrics.titleRowHeight + int(m_shownStatistics.size()) * metrics.rowHeight;
    return metrics;
}

std::vector<GridColumn> CHqGridUnit::MakeColumns() const
{
    std::vector<GridColumn> columns;
    columns.reserve(m_columnSet.Count());
    for (int column = 0; column < m_columnSet.Count(); ++column)
        columns.push_back(m_columnSet.Describe(column, Metrics().charWidth));
    return columns;
}

void CHqGridUnit::Layout()
{
    const int rowsBefore = Screen().rowCount;
    CGridUnit::Layout();
    if (Screen().rowCount > rowsBefore)
        RequestVisibleQuotes();
}

GridCell CHqGridUnit::GetScreenCell(int row, int column) const
{
    const GridRow& shown = Rows()[row];
    if (m_list.IsGroup())
        return GetCell(shown, column);
    // Until the page has come, nobody knows which stocks a sorted list has on it.
    const stock_code_record* record = g_stockTable->GetRecord(shown.stock);
    if (!record || (m_awaitingQuotes && (m_sort.IsSorted() || column >= FixedColumns())))
        return {};

    GridCell cell = GetCell(shown, column);
    const int id = m_columnSet.IdAt(column);
    if (id == kNameColumn) {
        cell.icon = GetNoticeIcon(shown.stock);
    } else if (IsHighlighted(*record, id)) {
        cell.color = ColorSlot::GridName;
        cell.framed = id == kLastColumn;
    }
    return cell;
}

bool CHqGridUnit::IsHighlighted(const stock_code_record& record, int id) const
{
    const bool watched = id == kLastColumn || record.category == MarketCategory::Futures;
    const auto found = watched ? m_comparedValues.find(g_stockTable->GetIndex(&record)) : m_comparedValues.end();
    if (found == m_comparedValues.end() || !g_settings.drawBlue)
        return false;
    const WatchedValues& before = found->second;
    const quote_snapshot now = g_stockTable->GetQuote(&record);
    switch (id) {
    case kLastColumn: return HasChanged(before.last, now.last);
    case kBidColumn:
    case kFirstBidColumn: return HasChanged(before.bid, now.bidPrice[0]);
    case kAskColumn:
    case kFirstAskColumn: return HasChanged(before.ask, now.askPrice[0]);
    case kVolumeColumn: return HasChanged(before.volume, now.volume);
    default: return false;
    }
}

QString CHqGridUnit::GetExportText(const GridRow& row, int column) const
{
    return m_columnSet.GetExportText(row, column);
}

const ColumnStatistics& CHqGridUnit::StatisticsOf(int column) const
{
    const auto [entry, isNew] = m_statisticsOfColumn.try_emplace(column);
    if (isNew)
        entry->second = ComputeStatistics(m_columnSet, column, Rows(), Weighting(g_settings.gridHzType));
    return entry->second;
}

GridCell CHqGridUnit::GetStatisticCell(Statistic statistic, int column) const
{
    const auto valueOf = [&](int of) { return StatisticsOf(of)[size_t(statistic)]; };
    const auto lastColumn = m_columnSet.Find(kLastColumn);
    return ::GetStatisticCell(m_columnSet, column, statistic, valueOf(column), lastColumn ? valueOf(*lastColumn) : 0);
}

void CHqGridUnit::DrawHeader(Canvas& canvas, const GridSheet& sheet) const
{
    int y = Metrics().CaptionBottom();
    for (const Statistic statistic : m_shownStatistics) {
        DrawCells(canvas, sheet, y, [&](int column) { return GetStatisticCell(statistic, column); });
        y += Metrics().rowHeight;
    }
}
