// "强弱分析报表": how far each stock of a list ran ahead of a benchmark (by default the Shanghai composite index)
// today, over five numbers of trading days and over a year, with its last day's prices.
#pragma once

#include "terminal/grid/reports/report_grid.h"
#include "terminal/grid/reports/strength_figures.h"

class CStrengthReport : public CReportGrid {
    Q_OBJECT
public:
    explicit CStrengthReport(const new_unit_info& info);

    // For a category the composite index is the benchmark; other lists have none.
    void SetListKind(ListId list) override;
    // After the day counts changed.
    void Recompute() override;
    // Puts the old benchmark's figures back and takes the new one's off. kNoStock for none.
    void SetBenchmark(StockIndex stock);
    StockIndex Benchmark() const { return m_benchmark; }
    const strength_record& Record(StockIndex stock) const { return m_records[stock]; }

protected:
    std::vector<report_column> ReportColumns() const override;
    GridCell GetReportCell(StockIndex stock, int column) const override;
    QString GetExportText(const GridRow& row, int column) const override;
    report_title GetTitleLine() const override;
    MenuItems ReportMenu() const override;
    double SortValue(StockIndex stock) const override;
    void DrawHeader(Canvas& canvas, const GridSheet& sheet) const override;
    QStringList GetExportLines(const ExportRequest& request) const override;

private:
    GridCell FigureCell(const strength_record& record, int column, int decimals) const;
    QString FigureText(const strength_record& record, int column) const;
    void ApplyBenchmark(StockIndex previous);
    void ChooseBenchmark();
    void ChangeDays();

    int m_reportDate;
    std::array<QByteArray, 5> m_dayCaptions; // UTF-8, for the caption table
    std::vector<strength_record> m_records;
    strength_record m_benchmarkRecord = strength_record::Missing();
    StockIndex m_benchmark = kNoStock;
};
