#include "terminal/grid/reports/hot_block_report.h"

#include "platform/format.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/sessions.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/report_dialogs.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QPointer>

namespace {

using Field = hot_block_record::Field;

enum Position { kName, kChange, kWeightedChange, kVolume, kAmount, kShare, kTurnover, kPe, kLeader, kRising };

constexpr report_column kColumns[kHotBlockColumnCount] = {
    {"板块名称", 10}, {"涨幅%%", 7},   {"权涨幅%%", 10}, {"成交量", 12},   {"总金额", 13},
    {"市场比%%", 9},  {"换手率%%", 9}, {"市盈率", 8},    {"领涨股票", 10}, {"涨股比", 8},
};
constexpr int kFigureDecimals = 2;
// A quote older than this is fetched again before the sectors are summed.
constexpr int kQuoteAgeSeconds = 60;
constexpr int kTodayRefreshMs = 20000;
constexpr char kNoLeader[] = "- -- --";
// UM_GRID_SHOW_SECTOR's numbers of the own and the condition stocks.
constexpr int kShowOwnStocks = -2;
constexpr int kShowConditionStocks = -1;

HotBlockKind KindOf(int number)
{
    return number >= 0 && number < kHotBlockKindCount ? HotBlockKind(number) : HotBlockKind::All;
}

QString NumberText(double value)
{
    return QString::number(value, 'f', kFigureDecimals);
}

GridCell NoLeaderCell()
{
    return {.text = kNoLeader, .color = ColorSlot::GridUnchanged, .leftAligned = true};
}

std::vector<TabItem> KindTabs()
{
    std::vector<TabItem> tabs;
    tabs.reserve(kHotBlockKindCount);
    for (int kind = 0; kind < kHotBlockKindCount; ++kind)
        tabs.push_back({.text = HotBlockKindName(kind), .command = CMD_FIRST_BLOCK_KIND + kind});
    return tabs;
}

} // namespace

void ShowHotBlocksOver(int from, int to)
{
    if (!g_commands.Run(CMD_HOT_BLOCK_REPORT))
        return;
    auto* view = qobject_cast<CHisView*>(FindViewByType(kHisView));
    auto* report = view ? static_cast<CHotBlockReport*>(view->Report(kHotBlockReport)) : nullptr;
    // A new view computes today's figures first, and so has the trading days.
    if (report)
        QMetaObject::invokeMethod(
            report, [report, from, to] { report->SetInterval(from, to); }, Qt::QueuedConnection);
}

CHotBlockReport::CHotBlockReport(const new_unit_info& info)
    : CReportGrid(info, {.fixedColumns = 1, .widerChars = false}), m_startDate(ReportTradingDate()),
      m_endDate(m_startDate), m_kind(KindOf(g_settings.curBlockFlag))
{
    m_sort = {kChange, true};
    for (int kind = 0; kind < kHotBlockKindCount; ++kind)
        Bind(CMD_FIRST_BLOCK_KIND + kind,
             {[this, kind] { SetBlockKind(HotBlockKind(kind)); }, {}, [this, kind] { return int(m_kind) == kind; }});
    Bind(CMD_OPEN_BLOCK, {[this] { OpenBlock(); }, [this] { return !Rows().empty(); }});
    Bind(CMD_TODAY_HOT_BLOCKS, {[this] { SetInterval(ReportTradingDate(), ReportTradingDate()); }});
    Bind(CMD_INTERVAL_HOT_BLOCKS, {[this] { ChooseInterval(); }});

    m_todayTimer.setInterval(kTodayRefreshMs);
    connect(&m_todayTimer, &QTimer::timeout, this, &CHotBlockReport::RefreshToday);
    m_todayTimer.start();
}

CHotBlockReport::~CHotBlockReport()
{
    g_settings.curBlockFlag = int(m_kind);
}

void CHotBlockReport::SetListKind(ListId)
{
    SetBlockKind(m_kind);
}

QString CHotBlockReport::GetTitle() const
{
    return HotBlockKindName(int(m_kind));
}

void CHotBlockReport::SetBlockKind(HotBlockKind kind)
{
    m_kind = kind;
    m_sort = {kChange, true};
    SetTabs(KindTabs());
    TabBar().SetCurSel(int(kind));
    SetRows({});
    ResetScroll();
    FillBlocks();
}

void CHotBlockReport::FillBlocks()
{
    m_blocks = ListHotBlocks(m_kind);
    m_records.assign(m_blocks.size(), hot_block_record::Missing());
    GridRows rows;
    for (int block = 0; block < std::ssize(m_blocks); ++block)
        rows.push_back({kNoStock, block});
    SetRows(std::move(rows)); // the cursor stays, as when today's figures are renewed
    Invalidate();
    Compute();
    SortBlocks();
    emit ListChanged();
}

void CHotBlockReport::Recompute()
{
    FillBlocks();
}

void CHotBlockReport::Compute()
{
    StartQuoteRefreshIfDue(kQuoteAgeSeconds);
    m_calendar.Read();
    const int today = ReportTradingDate();
    m_todayMode = m_startDate == today && m_endDate == today;

    std::optional<KeyboardKeeper> keeper;
    std::unique_ptr<CProgressWnd> progress;
    if (!m_todayMode) {
        keeper.emplace(this);
        progress = std::make_unique<CProgressWnd>(Table().Host());
        progress->SetText("正在计算，请稍等...");
        progress->GoModal();
        progress->SetRange(0, int(m_blocks.size()));
        progress->SetStep(1);
    }
    const CalcBusyScope busy;
    HotBlockIntervalCache interval(Interval());
    const QPointer self(this);
    for (size_t block = 0; block < m_blocks.size(); ++block) {
        if (progress) {
            progress->SetText(Format("%s...", m_blocks[block].name));
            progress->StepIt();
            if (progress->PumpMessages() || !self) {
                if (self)
                    ShowMessageBox("计算被取消,报表数据不完整！", PromptIcon::Information);
                break;
            }
        }
        const StockList stocks = m_blocks[block].Stocks();
        std::vector<hot_block_member> members;
        for (const StockIndex stock : stocks) {
            if (!m_todayMode)
                members.push_back(interval.Member(stock));
            else if (const std::optional<hot_block_member> member = MemberToday(stock))
                members.push_back(*member);
        }
        m_records[block] = SumHotBlock(members, int(stocks.size()));
    }
    if (self)
        ComputeAmountShares(m_records);
}

void CHotBlockReport::SortBlocks()
{
    GridRows rows;
    for (const int block : SortHotBlocks(m_records, m_blocks, m_sort))
        rows.push_back({kNoStock, block});
    SetRows(std::move(rows));
}

void CHotBlockReport::OnSortChanged()
{
    SortBlocks();
    emit ListChanged();
}

void CHotBlockReport::SetInterval(int from, int to)
{
    if (!ConfirmLocalDataComplete())
        return;
    const int today = ReportTradingDate();
    if (from < today) {
        const std::optional<int> start = m_calendar.Snap(from);
        if (!start || !m_calendar.HasLocalDays())
            return void(ShowMessageBox(kNoLocalDayFilesText, PromptIcon::Information));
        m_startDate = *start;
        m_endDate = std::max(to, m_startDate);
    } else {
        m_startDate = m_endDate = today;
    }
    SetBlockKind(m_kind);
}

void CHotBlockReport::ChooseInterval()
{
    CDateRangeDlg dialog(false, m_startDate, m_endDate, window());
    if (dialog.exec() == QDialog::Accepted)
        SetInterval(dialog.FirstDate(), dialog.SecondDate());
}

// Today's figures follow the quotes while the market is open and the report is in front.
void CHotBlockReport::RefreshToday()
{
    if (g_isOnline && m_todayMode && isVisible() && IsInFront() && IsTradingTime() && !g_calcBusy)
        FillBlocks();
}

void CHotBlockReport::OpenBlock()
{
    const std::optional<int> row = Rows().empty() ? std::nullopt : std::optional(Cursor().currentRow);
    if (!row || *row >= std::ssize(Rows()))
        return;
    const ListId list = m_blocks[Rows()[*row].position].List();
    ShowSectorInQuoteList(list.kind == kCategoryOwnStocks         ? kShowOwnStocks
                          : list.kind == kCategoryConditionStocks ? kShowConditionStocks
                                                                  : list.argument);
}

void CHotBlockReport::OpenCurrentRow()
{
    OpenBlock();
}

std::vector<report_column> CHotBlockReport::ReportColumns() const
{
    return {std::begin(kColumns), std::end(kColumns)};
}

GridCell CHotBlockReport::GetCell(const GridRow& row, int column) const
{
    return row.position >= 0 && row.position < std::ssize(m_records) ? BlockCell(row.position, column) : GridCell();
}

GridCell CHotBlockReport::BlockCell(int block, int column) const
{
    const hot_block_record& record = m_records[block];
    if (column == kName)
        return {m_blocks[block].name, ColorSlot::GridName};
    const double value = column == kRising ? record[Field::StockCount] : record[column - 1];
    if (value == REPORT_NO_VALUE)
        return column == kLeader ? NoLeaderCell() : MissingCell();
    switch (column) {
    case kChange:
    case kWeightedChange: return ChangeCell(value);
    case kVolume: return {FormatAmount(value), ColorSlot::GridVolume};
    case kAmount: return {FormatAmount(value), ColorSlot::ChartText};
    case kLeader: {
        const stock_code_record* leader = value >= 0 ? g_stockTable->GetRecord(StockIndex(value)) : nullptr;
        if (!leader)
            return NoLeaderCell();
        return {.text = leader->Name(),
                .color = IsInOwnList(leader) ? ColorSlot::GridOther : ColorSlot::GridName,
                .nameOf = leader};
    }
    case kRising:
        return value >= kMinPrice
                   ? GridCell{Format("%d/%d", int(record[Field::RisingCount]), int(value)), ColorSlot::ChartText}
                   : MissingCell();
    default: return {NumberText(value), ColorSlot::ChartText};
    }
}

QString CHotBlockReport::GetExportText(const GridRow& row, int column) const
{
    if (row.position < 0 || row.position >= std::ssize(m_records))
        return {};
    const hot_block_record& record = m_records[row.position];
    const GridCell cell = BlockCell(row.position, column);
    if (column == kName || column == kLeader || column == kVolume || column == kAmount || cell.text == kNoValueText)
        return cell.text == kNoLeader || cell.text == kNoValueText ? QString() : cell.text;
    if (column == kRising)
        return QString::number(int(record[Field::StockCount]));
    return ExportNumber(record[column - 1]);
}

report_title CHotBlockReport::GetTitleLine() const
{
    report_title title{Format("热门板块报表--%s", HotBlockKindName(int(m_kind))), {}};
    const int today = ReportTradingDate();
    if (m_startDate == today && m_endDate == today)
        title.pairs.push_back({"", "今日:" + FormatDateWithWeekday(m_startDate)});
    else if (m_startDate == m_endDate)
        title.pairs.push_back({"", FormatDateWithWeekday(m_startDate)});
    else
        title.pairs.push_back(
            {" 区间:", FormatDateWithWeekday(m_startDate) + " - " + FormatDateWithWeekday(m_endDate)});
    if (const QString order = SortOrderText(); !order.isEmpty())
        title.pairs.push_back({"", order});
    return title;
}

// A file has no gap between the pairs, as the screen has, so the order stands apart by two blanks.
QString CHotBlockReport::GetExportTitle() const
{
    const QString order = SortOrderText();
    QString text = GetTitleLine().Text();
    return order.isEmpty() ? text : text.insert(text.size() - order.size(), "  ");
}

QString CHotBlockReport::SortOrderText() const
{
    if (m_sort.column == 0 || m_sort.column >= kHotBlockColumnCount)
        return {};
    return Format(" 按『%s』%s", QString(kColumns[m_sort.column].caption).replace("%%", "%"),
                  m_sort.descending ? "降序" : "升序");
}

MenuItems CHotBlockReport::ReportMenu() const
{
    return {CMD_OPEN_BLOCK, kMenuSeparator,       MenuRange(CMD_FIRST_BLOCK_KIND, kHotBlockKindCount),
            kMenuSeparator, CMD_TODAY_HOT_BLOCKS, CMD_INTERVAL_HOT_BLOCKS};
}
