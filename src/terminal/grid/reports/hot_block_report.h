// "热门板块报表": one row per sector of a chosen kind, with the average and weighted change of its stocks, their
// volume, amount, share of the market, turnover, P/E, leading stock and share of rising stocks; for today from the
// quotes, which it follows while the market is open, or for an interval from the day bars.
#pragma once

#include "terminal/grid/reports/hot_block_figures.h"
#include "terminal/grid/reports/report_grid.h"

#include <QTimer>

// Shows the hot-sector report over the interval, in the report view in front or a new one.
void ShowHotBlocksOver(int from, int to);

class CHotBlockReport : public CReportGrid {
    Q_OBJECT
public:
    explicit CHotBlockReport(const new_unit_info& info);
    ~CHotBlockReport() override;

    // It lists sectors, not the lists of the other reports: a first showing computes the remembered kind.
    bool TakesList(ListId) const override { return false; }
    void SetListKind(ListId) override;
    void ShowFirstTime(ListId) override { SetBlockKind(m_kind); }
    bool ListsStocks() const override { return false; }
    QString GetTitle() const override;
    GridCell GetCell(const GridRow& row, int column) const override;

    HotBlockKind Kind() const { return m_kind; }
    void SetBlockKind(HotBlockKind kind);
    // Lists the sectors again and computes them.
    void FillBlocks();
    void Recompute() override;
    DateRange Interval() const { return {m_startDate, m_endDate}; }
    bool IsToday() const { return m_todayMode; }
    // A start before today moves onto a trading day, and the end is not before it; else today. Nothing while the
    // local data is incomplete (the user has been asked), nor before a first computation.
    void SetInterval(int from, int to);
    // The sector of the current row in the quote list.
    void OpenBlock();

    const std::vector<hot_block_entry>& Blocks() const { return m_blocks; }
    const hot_block_record& Record(int block) const { return m_records[block]; }

protected:
    std::vector<report_column> ReportColumns() const override;
    GridCell GetReportCell(StockIndex, int) const override { return {}; }
    QString GetExportText(const GridRow& row, int column) const override;
    report_title GetTitleLine() const override;
    QString GetExportTitle() const override;
    MenuItems ReportMenu() const override;
    double SortValue(StockIndex) const override { return 0; }
    void OnSortChanged() override;
    // The name column is a column like the others here.
    bool SortsBothWays(int) const override { return true; }
    void OpenCurrentRow() override;

private:
    GridCell BlockCell(int block, int column) const;
    // " 按『涨幅%』降序", or nothing while the names set the order.
    QString SortOrderText() const;
    void Compute();
    void SortBlocks();
    void ChooseInterval();
    void RefreshToday();

    int m_startDate;
    int m_endDate;
    bool m_todayMode = false;
    HotBlockKind m_kind;
    TradingCalendar m_calendar;
    std::vector<hot_block_entry> m_blocks;
    std::vector<hot_block_record> m_records;
    QTimer m_todayTimer;
};
