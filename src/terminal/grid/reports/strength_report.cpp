#include "terminal/grid/reports/strength_report.h"

#include "platform/format.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/report_dialogs.h"

namespace {

enum Position { kCode, kName, kToday, kFirstDays, kYear = kFirstDays + 5, kOpen, kHigh, kLow, kClose, kAmount };
constexpr int kColumnCount = kAmount + 1;
constexpr char kBenchmarkCode[] = "999999";

// The lists whose stocks are measured against the composite index.
bool HasBenchmark(ListId list)
{
    return list.argument == kRangeCategory && list.kind != kCategoryOwnStocks &&
           list.kind != kCategoryConditionStocks && list.kind != kCategoryThirdBoard &&
           list.kind != kCategoryCodesWith8;
}

StrengthDays DaysOfSettings()
{
    StrengthDays days;
    std::ranges::transform(g_settings.qrParams, days.begin(), LimitStrengthDays);
    return days;
}

} // namespace

CStrengthReport::CStrengthReport(const new_unit_info& info)
    : CReportGrid(info, {.headerRows = 3}), m_reportDate(ReportTradingDate()), m_records(kReportStocks)
{
    for (size_t n = 0; const int days : DaysOfSettings())
        m_dayCaptions[n++] = Format("%d日强", days).toUtf8();
    std::ranges::fill(m_records, strength_record::Missing());
    Bind(CMD_SET_BENCHMARK, {[this] { SetBenchmark(GetCurrentStock()); }, [this] { return GetCurrentStock() >= 0; }});
    Bind(CMD_CHOOSE_BENCHMARK, {[this] { ChooseBenchmark(); }});
    Bind(CMD_STRENGTH_PARAMETERS, {[this] { ChangeDays(); }});
}

void CStrengthReport::SetListKind(ListId list)
{
    m_benchmark = HasBenchmark(list) ? g_stockTable->FindIndexAnyMarket(kBenchmarkCode) : kNoStock;
    m_benchmarkRecord = strength_record::Missing();
    CReportGrid::SetListKind(list);
}

void CStrengthReport::Recompute()
{
    for (size_t n = 0; const int days : DaysOfSettings())
        m_dayCaptions[n++] = Format("%d日强", days).toUtf8();
    Layout();
    m_sort = {}; // the rows keep the list's order
    ResetScroll();
    Invalidate();

    const StrengthDays days = DaysOfSettings();
    std::ranges::fill(m_records, strength_record::Missing());
    m_benchmarkRecord = strength_record::Missing();
    ComputeRows(
        [&](StockIndex stock, const stock_code_record&) { m_records[stock] = ComputeStockStrength(stock, days); });
    ApplyBenchmark(kNoStock);
    emit ListChanged();
}

void CStrengthReport::SetBenchmark(StockIndex stock)
{
    const StockIndex previous = std::exchange(m_benchmark, stock);
    ApplyBenchmark(previous);
    if (m_sort.IsSorted())
        Sort();
    emit ListChanged();
}

void CStrengthReport::ApplyBenchmark(StockIndex previous)
{
    const auto shiftAll = [&](int sign) {
        for (const GridRow& row : Rows())
            if (IsComputed(row.stock))
                ShiftByBenchmark(m_records[row.stock], m_benchmarkRecord, sign);
    };
    if (previous != kNoStock)
        shiftAll(+1);
    m_benchmarkRecord = strength_record::Missing();
    if (m_benchmark == kNoStock)
        return Invalidate();

    const bool listed = IsComputed(m_benchmark) &&
                        std::ranges::any_of(Rows(), [&](const GridRow& row) { return row.stock == m_benchmark; });
    m_benchmarkRecord = listed ? m_records[m_benchmark] : ComputeStockStrength(m_benchmark, DaysOfSettings());
    shiftAll(-1);
    Invalidate();
}

void CStrengthReport::ChooseBenchmark()
{
    CSelectStockDlg dialog({.purpose = StockChoice::Benchmark, .single = true, .offerDsMarkets = false}, window());
    if (dialog.exec() == QDialog::Accepted && !dialog.Stocks().empty())
        SetBenchmark(dialog.Stocks().front());
}

void CStrengthReport::ChangeDays()
{
    const strength_days before = g_settings.qrParams;
    CStrengthParamDlg dialog(before, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    g_settings.qrParams = dialog.Days();
    if (g_settings.qrParams != before)
        Recompute();
}

std::vector<report_column> CStrengthReport::ReportColumns() const
{
    std::vector<report_column> columns = {{"代码   ", 7}, {"名称", 9}, {"今日强", 7}};
    for (const QByteArray& caption : m_dayCaptions)
        columns.push_back({caption.constData(), 7});
    columns.insert(columns.end(), {{"年强度", 7}, {"开盘", 7}, {"最高", 7}, {"最低", 7}, {"收盘", 7}, {"总金额", 10}});
    return columns;
}

GridCell CStrengthReport::FigureCell(const strength_record& record, int column, int decimals) const
{
    const double value = record[column - kToday];
    if (value == REPORT_NO_VALUE)
        return MissingCell();
    if (column <= kYear)
        return ChangeCell(value);
    if (column == kAmount)
        return {FormatAmount(value), ColorSlot::ChartText};
    return {QString::number(value, 'f', decimals), ColorSlot::GridUnchanged};
}

QString CStrengthReport::FigureText(const strength_record& record, int column) const
{
    const double value = record[column - kToday];
    if (value == REPORT_NO_VALUE)
        return {};
    return column == kAmount ? FormatAmount(value) : ExportNumber(value);
}

GridCell CStrengthReport::GetReportCell(StockIndex stock, int column) const
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record || column < 0 || column >= kColumnCount)
        return {};
    if (column == kCode)
        return CodeCell(*record);
    if (column == kName)
        return NameCell(*record);
    return FigureCell(m_records[stock], column, GetPriceDecimals(record));
}

QString CStrengthReport::GetExportText(const GridRow& row, int column) const
{
    if (!IsComputed(row.stock) || column < kToday)
        return CReportGrid::GetExportText(row, column);
    return FigureText(m_records[row.stock], column);
}

report_title CStrengthReport::GetTitleLine() const
{
    const stock_code_record* benchmark = g_stockTable->GetRecord(m_benchmark);
    return {"强弱分析报表",
            {{" 市场:", GetTitle()},
             {" 日期:", FormatDateWithWeekday(m_reportDate)},
             {" 基准:", m_benchmark != kNoStock && benchmark ? benchmark->Name() : "无"}}};
}

MenuItems CStrengthReport::ReportMenu() const
{
    return {CMD_OPEN_STOCK,       CMD_OPEN_STOCK_IN_NEW_WINDOW, kMenuSeparator, CMD_SET_BENCHMARK,
            CMD_CHOOSE_BENCHMARK, CMD_STRENGTH_PARAMETERS,      kMenuSeparator, CMD_NEXT_CATEGORY,
            CMD_BATCH_OPERATIONS};
}

double CStrengthReport::SortValue(StockIndex stock) const
{
    return m_sort.column < kToday || m_sort.column >= kColumnCount ? 0 : m_records[stock][m_sort.column - kToday];
}

// The benchmark's own figures stand in a row of their own above the captions.
void CStrengthReport::DrawHeader(Canvas& canvas, const GridSheet& sheet) const
{
    CReportGrid::DrawHeader(canvas, sheet);
    const stock_code_record* record = g_stockTable->GetRecord(m_benchmark);
    if (m_benchmark == kNoStock || !record)
        return;
    const int decimals = GetPriceDecimals(record);
    DrawCells(canvas, sheet, Metrics().titleRowHeight, [&](int column) {
        return column == kCode   ? CodeCell(*record)
               : column == kName ? NameCell(*record)
                                 : FigureCell(m_benchmarkRecord, column, decimals);
    });
}

QStringList CStrengthReport::GetExportLines(const ExportRequest& request) const
{
    QStringList lines = CReportGrid::GetExportLines(request);
    const stock_code_record* record = g_stockTable->GetRecord(m_benchmark);
    if (m_benchmark == kNoStock || !record || lines.size() < 2)
        return lines;
    QString line;
    const auto add = [&](int column) {
        line += (column == kCode   ? record->Code()
                 : column == kName ? record->Name()
                                   : FigureText(m_benchmarkRecord, column)) +
                u'\t';
    };
    if (request.allData) {
        for (int column = 0; column < kColumnCount; ++column)
            add(column);
    } else {
        for (const PlacedColumn& column : Screen().columns)
            add(column.index);
    }
    lines.insert(2, line);
    return lines;
}
