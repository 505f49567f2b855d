// "区间分析报表": price change, amplitude, volume, amount, market share, turnover and the change of the five-day
// volume of each stock of a list over an interval of days, ranked by one of them.
#pragma once

#include "terminal/grid/reports/report_grid.h"

#include <array>

// Cell k holds column id k + 2. Cleared cells are missing.
struct [[gnu::packed]] interval_cell {
    double value;
    int32_t valueFormat; // 0 a number, 2 a volume, 3 an amount
    double percent;
    int32_t percentFormat; // 0 a change against 0, 1 a plain percentage
};
static_assert(sizeof(interval_cell) == 24);

enum class IntervalKind { Change = 0, Turnover = 1, VolumeChange = 2, Amplitude = 3 };
constexpr int kIntervalKindCount = 4;
constexpr int kIntervalCells = 11;

using interval_record = std::array<interval_cell, kIntervalCells>;

// The figures of one stock over [start, end], from its day bars up to the first on or after the end. The amounts of
// the composite indexes of Shanghai and Shenzhen give the market share; REPORT_NO_VALUE where one is missing.
struct interval_markets {
    double shanghaiAmount = REPORT_NO_VALUE;
    double shenzhenAmount = REPORT_NO_VALUE;
};
interval_markets ComputeMarketAmounts(DateRange interval);
interval_record MissingIntervalRecord();
interval_record ComputeInterval(const stock_code_record& record, DateRange interval, const interval_markets& markets);

class CIntervalReport : public CReportGrid {
    Q_OBJECT
public:
    explicit CIntervalReport(const new_unit_info& info);
    ~CIntervalReport() override;

    IntervalKind Kind() const { return m_kind; }
    // Another figure in the third column, ranked from the top; nothing is computed again.
    void SetKind(IntervalKind kind);
    DateRange Interval() const { return {m_startDate, m_endDate}; }
    // The start moves onto a trading day, and the end is not before it. Nothing happens before a first computation.
    void SetInterval(int from, int to);
    void Recompute() override;
    // The kind commands, while the report is in front, go here; at first to SetKind.
    std::function<void(IntervalKind)> onKindChosen;

    const interval_record& Record(StockIndex stock) const { return m_cells[stock]; }
    report_title GetTitleLine() const override;

protected:
    std::vector<report_column> ReportColumns() const override;
    GridCell GetReportCell(StockIndex stock, int column) const override;
    QString GetExportText(const GridRow& row, int column) const override;
    MenuItems ReportMenu() const override;
    double SortValue(StockIndex stock) const override;

private:
    int GetColumnId(int position) const;
    void Compute();
    void ChooseInterval();

    int m_startDate;
    int m_endDate;
    IntervalKind m_kind;
    TradingCalendar m_calendar;
    std::vector<interval_record> m_cells;
};
