#include "terminal/grid/reports/interval_report.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/dates.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/report_dialogs.h"

#include <cmath>

namespace {

enum ColumnId {
    kCode,
    kName,
    kBase,
    kHigh,
    kLow,
    kClose,
    kChange,
    kAmplitude,
    kVolume,
    kAmount,
    kMarketShare,
    kTurnover,
    kFiveDayChange,
    kColumnCount
};

constexpr report_column kColumns[kColumnCount] = {
    {"代码   ", 7},  {"名称", 9},   {"前收盘", 7}, {"最高", 7},     {"最低", 7},     {"收盘", 7},       {"涨跌幅度", 9},
    {"振荡幅度", 9}, {"成交量", 9}, {"总金额", 9}, {"市场比%%", 8}, {"换手率%%", 8}, {"5日量变%%", 10},
};

// The column of each position, by kind: the kind's figure stands third.
constexpr int kOrder[kIntervalKindCount][kColumnCount] = {
    {0, 1, 6, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12},
    {0, 1, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12},
    {0, 1, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12},
};

constexpr const char* kKindNames[kIntervalKindCount] = {"涨跌幅度", "换手率排名", "量变幅度", "振荡幅度"};
constexpr double kLeast = 0.0001;
// A volume field that holds this has no volume.
constexpr uint32_t kNoVolume = 7654321;
constexpr int kFiveDays = 5;
constexpr int kDefaultDays = 15;

enum ValueFormat : int32_t { kNumber = 0, kVolumeFormat = 2, kAmountFormat = 3 };
enum PercentFormat : int32_t { kAgainstZero = 0, kPlainPercent = 1 };

bool IsMissing(double value)
{
    return value == REPORT_NO_VALUE;
}

// The first bar on or after the date.
int FirstOnOrAfter(std::span<const kline_bar> bars, int date)
{
    return int(std::ranges::lower_bound(bars, date, {}, &kline_bar::date) - bars.begin());
}

double IndexAmount(const char* code, int market, DateRange interval)
{
    const std::vector<kline_bar> bars = ReadBars(g_stockTable->FindRecord(code, market), KLINE_PERIOD::Day);
    const int first = FirstOnOrAfter(bars, interval.first);
    const int last = FirstOnOrAfter(bars, interval.last);
    if (first >= std::ssize(bars) || last >= std::ssize(bars))
        return REPORT_NO_VALUE;
    double amount = 0;
    for (int i = first; i <= last; ++i)
        amount += bars[i].amount;
    return amount;
}

// A change and its percentage of the base; an unchanged figure is 0 %, not missing.
interval_cell Difference(double value, double base, int32_t valueFormat, int32_t percentFormat)
{
    interval_cell cell{value, valueFormat, REPORT_NO_VALUE, percentFormat};
    if (!IsMissing(value) && !IsMissing(base) && base >= kLeast)
        cell.percent = std::abs(value) < kLeast ? 0 : value * 100 / base;
    return cell;
}

double FiveDayVolume(std::span<const kline_bar> bars, int newest)
{
    double volume = 0;
    for (int i = newest; i > newest - kFiveDays; --i)
        if (i >= 0 && i < std::ssize(bars))
            volume += bars[i].volume;
    return volume;
}

QString NumberText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

GridCell ValueCell(double value, int32_t format, int decimals)
{
    switch (format) {
    case kNumber: return {NumberText(value, decimals), ColorSlot::GridUnchanged};
    case kVolumeFormat: return {FormatAmount(value), ColorSlot::GridVolume};
    default: return {FormatAmount(value), ColorSlot::ChartText};
    }
}

GridCellLine PercentLine(const interval_cell& cell)
{
    if (IsMissing(cell.percent))
        return {};
    switch (cell.percentFormat) {
    case kAgainstZero: return {NumberText(cell.percent, 2) + '%', CompareColor(cell.percent, 0)};
    case kPlainPercent: return {NumberText(cell.percent, 2) + '%', ColorSlot::ChartText};
    default: {
        const GridCell amount = ValueCell(cell.percent, cell.percentFormat, 2);
        return {amount.text, amount.color};
    }
    }
}

} // namespace

interval_markets ComputeMarketAmounts(DateRange interval)
{
    return {IndexAmount("999999", MARKET_SH, interval), IndexAmount("399001", MARKET_SZ, interval)};
}

interval_record MissingIntervalRecord()
{
    interval_record cells;
    cells.fill({REPORT_NO_VALUE, kNumber, REPORT_NO_VALUE, kAgainstZero});
    return cells;
}

interval_record ComputeInterval(const stock_code_record& record, DateRange interval, const interval_markets& markets)
{
    interval_record cells = MissingIntervalRecord();
    const auto cell = [&](int id) -> interval_cell& { return cells[id - kBase]; };

    // The interval's bars, and up to six before it for the base price and the five-day volume.
    std::vector<kline_bar> bars = ReadBarsInRange(&record, KLINE_PERIOD::Day, {0, interval.last});
    const int firstInside = FirstOnOrAfter(bars, interval.first);
    const bool anyInside = firstInside < std::ssize(bars) && bars[firstInside].date <= interval.last;
    const int inside = anyInside ? int(bars.size()) - firstInside : 0;
    const int kept = std::min<int>(inside + kFiveDays + 1, int(bars.size()));
    bars.erase(bars.begin(), bars.end() - kept);
    if (inside < 1 || bars.empty())
        return cells;
    AdjustReportBars(&record, bars);

    const int count = int(bars.size());
    const bool hasBarBefore = count > inside;
    const int start = FirstOnOrAfter(bars, interval.first);
    const int e = std::min(start > 0 ? start - 1 : start, count - 1);
    const int a = std::min(FirstOnOrAfter(bars, interval.last), count - 1);
    // A stock listed within the interval counts from its first bar.
    const int from = hasBarBefore ? e + 1 : e;

    double base = bars[e].close;
    if (!hasBarBefore)
        base = bars[e].close >= kLeast ? bars[e].open : bars[std::min(e + 1, a)].open;
    double high = 0;
    double low = REPORT_NO_VALUE;
    double volume = 0;
    double amount = 0;
    for (int i = from; i <= a; ++i) {
        const kline_bar& bar = bars[i];
        if (bar.high != REPORT_NO_VALUE)
            high = std::max<double>(high, bar.high);
        if (bar.low != REPORT_NO_VALUE)
            low = std::min<double>(low, bar.low);
        if (bar.volume != kNoVolume)
            volume += bar.volume;
        if (bar.amount != REPORT_NO_VALUE)
            amount += bar.amount;
    }
    if (std::abs(high) < kLeast || from > a)
        high = REPORT_NO_VALUE;
    const double close = bars[a].close >= kLeast ? bars[a].close : bars[std::max(a - 1, 0)].close;

    cell(kBase).value = base;
    cell(kHigh).value = high;
    cell(kLow).value = low;
    cell(kClose).value = close;
    const bool anyMissing = IsMissing(close) || IsMissing(base);
    cell(kChange) = Difference(anyMissing ? REPORT_NO_VALUE : close - base, base, kNumber, kAgainstZero);
    const bool rangeMissing = IsMissing(high) || IsMissing(low) || IsMissing(base);
    cell(kAmplitude) = Difference(rangeMissing ? REPORT_NO_VALUE : high - low, base, kNumber, kPlainPercent);
    cell(kVolume) = {volume, kVolumeFormat, REPORT_NO_VALUE, kAgainstZero};
    cell(kAmount) = {amount, kAmountFormat, REPORT_NO_VALUE, kAgainstZero};

    const double marketAmount = record.market == MARKET_SZ ? markets.shenzhenAmount : markets.shanghaiAmount;
    if (marketAmount >= kLeast && !IsMissing(marketAmount))
        cell(kMarketShare).value = amount * 100 / marketAmount;

    const double capital = record.tradableShares;
    const SecurityKind kind = GetSecurityKind(&record);
    const bool warrant = kind == SecurityKind::SzWarrant || kind == SecurityKind::ShWarrant;
    cell(kTurnover).value = capital * 10000 > 1 ? (warrant ? record.volumeUnit * volume : volume) / (capital * 100) : 0;

    const double before = FiveDayVolume(bars, e + 1);
    const double after = FiveDayVolume(bars, a);
    if (before >= kLeast && after >= kLeast && before != kNoVolume && after != kNoVolume)
        cell(kFiveDayChange).value =
            std::abs(after - before) < kLeast ? 0 : double(float(after - before)) * 100 / before;
    return cells;
}

CIntervalReport::CIntervalReport(const new_unit_info& info)
    : CReportGrid(info, {.twoLineRows = true}), m_kind(IntervalKind(std::clamp(g_intervalKind, 0, 3))),
      m_cells(kReportStocks)
{
    m_endDate = g_intervalEndDate ? g_intervalEndDate : g_intervalEndDate = ReportTradingDate();
    m_startDate = g_intervalStartDate ? g_intervalStartDate
                                      : g_intervalStartDate = DateNumber(DateOf(m_endDate).addDays(-kDefaultDays));
    m_sort = {2, true};
    Bind(CMD_CHOOSE_INTERVAL, {[this] { ChooseInterval(); }});
    onKindChosen = [this](IntervalKind kind) { SetKind(kind); };
    BindRange(
        CMD_INTERVAL_CHANGE, kIntervalKindCount, [this](int kind) { onKindChosen(IntervalKind(kind)); },
        [this](int kind) { return int(m_kind) == kind; });
}

CIntervalReport::~CIntervalReport()
{
    g_intervalStartDate = m_startDate;
    g_intervalEndDate = m_endDate;
}

int CIntervalReport::GetColumnId(int position) const
{
    return position >= 0 && position < kColumnCount ? kOrder[int(m_kind)][position] : kCode;
}

std::vector<report_column> CIntervalReport::ReportColumns() const
{
    std::vector<report_column> columns;
    columns.reserve(kColumnCount);
    for (int position = 0; position < kColumnCount; ++position)
        columns.push_back(kColumns[GetColumnId(position)]);
    return columns;
}

void CIntervalReport::SetKind(IntervalKind kind)
{
    if (int(kind) < 0 || int(kind) >= kIntervalKindCount)
        return;
    m_kind = kind;
    Layout();
    ResetScroll();
    SortBy({2, true});
    emit ListChanged();
}

void CIntervalReport::SetInterval(int from, int to)
{
    const auto start = m_calendar.Snap(from);
    if (!start || !m_calendar.HasLocalDays())
        return void(ShowMessageBox(kNoLocalDayFilesText, PromptIcon::Information));
    m_startDate = *start;
    m_endDate = std::max(to, m_startDate);
    Recompute();
}

void CIntervalReport::ChooseInterval()
{
    CDateRangeDlg dialog(false, m_startDate, m_endDate, window());
    if (dialog.exec() == QDialog::Accepted)
        SetInterval(dialog.FirstDate(), dialog.SecondDate());
}

void CIntervalReport::Recompute()
{
    m_sort = {2, true};
    Layout();
    ResetScroll();
    Invalidate();
    Compute();
    Sort();
    emit ListChanged();
}

void CIntervalReport::Compute()
{
    m_calendar.Read();
    std::ranges::fill(m_cells, MissingIntervalRecord());
    const DateRange interval = Interval();
    const interval_markets markets = ComputeMarketAmounts(interval);
    ComputeRows([&](StockIndex stock, const stock_code_record& record) {
        m_cells[stock] = ComputeInterval(record, interval, markets);
    });
}

double CIntervalReport::SortValue(StockIndex stock) const
{
    const int id = GetColumnId(m_sort.column);
    if (m_sort.column < 2)
        return 0;
    const interval_cell& cell = m_cells[stock][id - kBase];
    return id == kChange || id == kAmplitude ? cell.percent : cell.value;
}

GridCell CIntervalReport::GetReportCell(StockIndex stock, int column) const
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return {};
    const int id = GetColumnId(column);
    if (id == kCode)
        return CodeCell(*record);
    if (id == kName)
        return NameCell(*record);
    const interval_cell& cell = m_cells[stock][id - kBase];
    const int decimals = GetPriceDecimals(record);
    if (id == kChange || id == kAmplitude) {
        GridCell shown = IsMissing(cell.value) ? GridCell() : ValueCell(cell.value, cell.valueFormat, decimals);
        shown.lowerLine = PercentLine(cell);
        return shown;
    }
    return IsMissing(cell.value) ? MissingCell() : ValueCell(cell.value, cell.valueFormat, decimals);
}

QString CIntervalReport::GetExportText(const GridRow& row, int column) const
{
    const int id = GetColumnId(column);
    if (!IsComputed(row.stock) || id == kCode || id == kName)
        return CReportGrid::GetExportText(row, column);
    const interval_cell& cell = m_cells[row.stock][id - kBase];
    QString value = IsMissing(cell.value) ? QString() : ExportNumber(cell.value);
    if (id != kChange && id != kAmplitude)
        return value;
    return value + ' ' + (IsMissing(cell.percent) ? QString() : ExportNumber(cell.percent));
}

report_title CIntervalReport::GetTitleLine() const
{
    return {Format("区间分析报表--%s", kKindNames[int(m_kind)]),
            {{" 市场:", GetTitle()},
             {" 区间:", FormatDateWithWeekday(m_startDate) + " - " + FormatDateWithWeekday(m_endDate)}}};
}

MenuItems CIntervalReport::ReportMenu() const
{
    return {CMD_OPEN_STOCK,
            CMD_OPEN_STOCK_IN_NEW_WINDOW,
            kMenuSeparator,
            CMD_CHOOSE_INTERVAL,
            kMenuSeparator,
            {CMD_INTERVAL_CHANGE, "涨跌幅度"},
            {CMD_INTERVAL_TURNOVER, "换手率排名"},
            {CMD_INTERVAL_VOLUME_CHANGE, "量变幅度"},
            {CMD_INTERVAL_AMPLITUDE, "振荡幅度"},
            kMenuSeparator,
            CMD_NEXT_CATEGORY,
            CMD_BATCH_OPERATIONS};
}
