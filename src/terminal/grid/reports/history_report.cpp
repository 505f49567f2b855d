#include "terminal/grid/reports/history_report.h"

#include "platform/format.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/grid/reports/index_sort_dialog.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/report_dialogs.h"

namespace {

enum Position { kCode, kName, kChange, kOpen, kHigh, kLow, kClose, kVolume, kAmount, kTurnover, kFirstLine };

constexpr report_column kBarColumns[kFirstLine] = {
    {"代码   ", 7}, {"名称", 9},  {" 涨幅%%", 7}, {" 开盘", 7},   {" 最高", 7},
    {" 最低", 7},   {" 收盘", 7}, {"成交量", 10}, {"总金额", 10}, {"换手率%%", 8},
};
constexpr float kLineWidth = 9;
constexpr char kNoLocalData[] = "没有可用的数据,请下载数据!";
constexpr char kNoSuchDay[] = "本地无此日的数据(可能没有下载数据或此日非交易日)!";

} // namespace

CHistoryReport::CHistoryReport(const new_unit_info& info)
    : CReportGrid(info, {}), m_reportDate(ReportTradingDate()), m_records(kReportStocks)
{
    std::ranges::fill(m_records, history_record::Missing());
    m_sort = {g_settings.zbReportSortIndex, true};
    g_historyIndicatorCount = 1;
    g_historyIndicatorSlot = 0;
    g_historyIndicators[0] = DefaultHistoryIndicator(g_settings.lastZbSort);

    Bind(CMD_NEXT_TRADING_DAY, {[this] { StepTradingDay(+1); }});
    Bind(CMD_PREVIOUS_TRADING_DAY, {[this] { StepTradingDay(-1); }});
    Bind(CMD_SELECT_TRADING_DAY, {[this] { PickTradingDay(); }});
    Bind(CMD_CHANGE_SORT_INDICATOR, {[this] { PickIndicator(false); }});
    Bind(CMD_ADD_SORT_INDICATOR,
         {[this] { PickIndicator(true); }, [] { return g_historyIndicatorCount < kMaxHistoryIndicators; }});
    Bind(CMD_REMOVE_SORT_INDICATOR, {[this] { RemoveIndicator(); }, [] { return g_historyIndicatorCount > 1; }});
}

CHistoryReport::~CHistoryReport()
{
    g_settings.zbReportSortIndex = m_sort.column;
    if (const tag_INDEXINFO* first = g_calculator.GetIndexInfo(FORMULA_INDICATOR, g_historyIndicators[0].number))
        g_settings.lastZbSort = first->name;
}

void CHistoryReport::Rebuild()
{
    m_lineCaptions.clear();
    for (const QString& name : HistoryLineNames(UsedHistoryIndicators()))
        m_lineCaptions.push_back(("  " + name).toUtf8());
    Layout();
    ResetScroll();
    if (m_sort.column >= kFirstLine + std::ssize(m_lineCaptions))
        m_sort = {kChange, true};
    Invalidate();
    Compute();
    Sort();
    emit ListChanged();
}

void CHistoryReport::Compute()
{
    m_calendar.Read();
    std::ranges::fill(m_records, history_record::Missing());
    const std::span<const history_indicator_slot> indicators = UsedHistoryIndicators();
    ComputeRows([&](StockIndex stock, const stock_code_record&) {
        m_records[stock] = ComputeStockHistory(stock, m_reportDate, indicators);
    });
}

void CHistoryReport::StepTradingDay(int step)
{
    if (m_calendar.Empty()) {
        ShowMessageBox(kNoLocalData, PromptIcon::Information);
        return;
    }
    if (const std::optional<int> day = ::StepTradingDay(m_calendar.Dates(), m_reportDate, step)) {
        m_reportDate = *day;
        Rebuild();
    }
}

// A day that was no trading day is not shown: the report keeps its day and its figures.
void CHistoryReport::SelectTradingDay(int date)
{
    const std::optional<int> day = m_calendar.Snap(date);
    if (!day || *day != date) {
        ShowMessageBox(day ? kNoSuchDay : kNoLocalData, PromptIcon::Information);
        return;
    }
    m_reportDate = *day;
    Rebuild();
}

void CHistoryReport::PickTradingDay()
{
    CDateRangeDlg dialog(true, m_reportDate, m_reportDate, window());
    if (dialog.exec() == QDialog::Accepted)
        SelectTradingDay(dialog.FirstDate());
}

void CHistoryReport::PickIndicator(bool adding)
{
    if (adding && g_historyIndicatorCount >= kMaxHistoryIndicators)
        return;
    g_historyIndicatorSlot = adding ? g_historyIndicatorCount : g_historyIndicatorCount - 1;
    CIndexSortDlg dialog(window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (adding)
        ++g_historyIndicatorCount;
    Rebuild();
}

void CHistoryReport::RemoveIndicator()
{
    if (g_historyIndicatorCount <= 1)
        return;
    g_historyIndicatorSlot = --g_historyIndicatorCount - 1;
    Rebuild();
}

std::vector<report_column> CHistoryReport::ReportColumns() const
{
    std::vector<report_column> columns(std::begin(kBarColumns), std::end(kBarColumns));
    for (const QByteArray& caption : m_lineCaptions)
        columns.push_back({caption.constData(), kLineWidth});
    return columns;
}

GridCell CHistoryReport::GetReportCell(StockIndex stock, int column) const
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record || column < 0 || column >= kFirstLine + std::ssize(m_lineCaptions))
        return {};
    if (column == kCode)
        return CodeCell(*record);
    if (column == kName)
        return NameCell(*record);
    const double value = m_records[stock][column - kChange];
    if (value == REPORT_NO_VALUE || (column == kVolume && IsIndexRecord(record)))
        return MissingCell();
    switch (column) {
    case kChange: return {QString::number(value, 'f', 2), ColorSlot::GridUnchanged};
    case kVolume: return {FormatAmount(value), ColorSlot::GridVolume};
    case kAmount: return {FormatAmount(value), ColorSlot::ChartText};
    default:
        return {QString::number(value, 'f', GetPriceDecimals(record)),
                column >= kFirstLine ? ColorSlot::ChartText : ColorSlot::GridUnchanged};
    }
}

QString CHistoryReport::GetExportText(const GridRow& row, int column) const
{
    if (!IsComputed(row.stock) || column < kChange || column == kVolume || column == kAmount)
        return CReportGrid::GetExportText(row, column);
    const double value = m_records[row.stock][column - kChange];
    return value == REPORT_NO_VALUE ? QString() : ExportNumber(value);
}

report_title CHistoryReport::GetTitleLine() const
{
    return {"历史行情报表",
            {{" 市场:", GetTitle()},
             {" 日期:", m_reportDate < 0 ? "未知" : FormatDateWithWeekday(m_reportDate)},
             {" 指标:", HistoryIndicatorTitle(UsedHistoryIndicators())}}};
}

MenuItems CHistoryReport::ReportMenu() const
{
    return {CMD_OPEN_STOCK,         CMD_OPEN_STOCK_IN_NEW_WINDOW, kMenuSeparator, CMD_PREVIOUS_TRADING_DAY,
            CMD_NEXT_TRADING_DAY,   CMD_SELECT_TRADING_DAY,       kMenuSeparator, CMD_CHANGE_SORT_INDICATOR,
            CMD_ADD_SORT_INDICATOR, CMD_REMOVE_SORT_INDICATOR,    kMenuSeparator, CMD_NEXT_CATEGORY,
            CMD_BATCH_OPERATIONS};
}

double CHistoryReport::SortValue(StockIndex stock) const
{
    return m_sort.column < kChange ? 0 : m_records[stock][m_sort.column - kChange];
}

// Codes go from the smallest.
void CHistoryReport::OnSortChanged()
{
    if (m_sort.column == kCode)
        m_sort.descending = false;
    CReportGrid::OnSortChanged();
}
