// "历史行情报表": each stock's day bar of one chosen trading day, with the values of up to four indicators on that
// day, to rank a list by any of them. The user steps the day back and forth or picks one.
#pragma once

#include "terminal/grid/reports/history_figures.h"
#include "terminal/grid/reports/report_grid.h"

class CHistoryReport : public CReportGrid {
    Q_OBJECT
public:
    explicit CHistoryReport(const new_unit_info& info);
    ~CHistoryReport() override;

    int ReportDate() const { return m_reportDate; }
    // +1 the next trading day, -1 the one before. Without local data the user is told.
    void StepTradingDay(int step);
    // The day moves onto a trading day; the user is told when it was none.
    void SelectTradingDay(int date);
    // After the indicators changed: their columns, then the figures.
    void Rebuild();
    void Recompute() override { Rebuild(); }

    const history_record& Record(StockIndex stock) const { return m_records[stock]; }

protected:
    std::vector<report_column> ReportColumns() const override;
    GridCell GetReportCell(StockIndex stock, int column) const override;
    QString GetExportText(const GridRow& row, int column) const override;
    report_title GetTitleLine() const override;
    MenuItems ReportMenu() const override;
    double SortValue(StockIndex stock) const override;
    void OnSortChanged() override;

private:
    void Compute();
    void PickTradingDay();
    void PickIndicator(bool adding);
    void RemoveIndicator();

    int m_reportDate;
    TradingCalendar m_calendar;
    std::vector<history_record> m_records;
    std::vector<QByteArray> m_lineCaptions; // UTF-8, for the caption table
};
