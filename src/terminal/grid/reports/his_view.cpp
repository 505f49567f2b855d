#include "terminal/grid/reports/his_view.h"

#include "terminal/controls/printing.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/reports/history_report.h"
#include "terminal/grid/reports/hot_block_report.h"
#include "terminal/grid/reports/interval_report.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/strength_report.h"
#include "terminal/workspace/main_window.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

using ReportFactory = CReportGrid* (*)(const new_unit_info&);

template <typename Report>
CReportGrid* Make(const new_unit_info& info)
{
    return new Report(info);
}

// By report number. A report that is not built has none, and its commands are not offered.
constexpr ReportFactory kReportFactories[kReportCount] = {
    &Make<CHotBlockReport>,
    &Make<CHistoryReport>,
    &Make<CStrengthReport>,
    &Make<CIntervalReport>,
};

constexpr ToolbarSet kFirstReportToolbar = ToolbarSet::SectorReport;
constexpr int kFirstReportFunction = 400;

// The remembered list, as far as it still exists; a sector list that has no members gives the own stocks.
ListId RememberedList()
{
    if (g_settings.firstHisGpType != kNoCategory)
        return GetStartList(g_settings.firstHisGpType, kRangeCategory);
    const ListId list = GetStartList(kNoCategory, g_settings.firstHisBlockFlag);
    return list.IsSector() ? list : ListId{kCategoryOwnStocks};
}

} // namespace

bool IsReportBuilt(int report)
{
    return report >= 0 && report < kReportCount && kReportFactories[report];
}

CHisView::CHisView()
    : m_units(this, UnitHostKind::QuoteList, SerialOwner::GridView),
      m_shownReport(IsReportBuilt(g_startReport) ? g_startReport : kIntervalReport), m_list(RememberedList())
{
    for (int report = 0; report < kReportCount; ++report) {
        if (!IsReportBuilt(report))
            continue;
        CReportGrid* grid = m_reports[report] = kReportFactories[report]({&m_units, report, UnitType::HQGRID_UNIT, 0});
        grid->hide();
        connect(grid, &CGridUnit::ListChanged, this, [this, grid] { OnReportListChanged(grid); });
    }
    m_interval = static_cast<CIntervalReport*>(m_reports[kIntervalReport]);
    m_intervalKindShown = int(m_interval->Kind());
    m_interval->onKindChosen = [this](IntervalKind kind) { ShowReport(kIntervalReport, int(kind)); };

    BindListCommands();
    BindRange(CMD_PRINT, kPrintModeCount, [this](int mode) {
        RunPrintCommand(PrintMode(mode), this,
                        [this](QPainter& painter, const QRect& page) { Shown()->PrintPages(painter, page); });
    });
    // The first showing computes, which lets events through: only once the view has its place.
    QMetaObject::invokeMethod(
        this, [this] { ShowReport(m_shownReport, g_intervalKind); }, Qt::QueuedConnection);
}

CHisView::~CHisView()
{
    if (m_list.IsSector())
        std::tie(g_settings.firstHisGpType, g_settings.firstHisBlockFlag) = std::pair(kNoCategory, m_list.argument);
    else
        std::tie(g_settings.firstHisGpType, g_settings.firstHisBlockFlag) = std::pair(m_list.kind, 0);
}

void CHisView::BindListCommands()
{
    for (const ListRun& run : ListRuns()) {
        if (!run.first.IsOrdinary())
            continue;
        BindRange(
            run.firstCommand, run.count,
            [this, first = run.firstCommand](int position) { ShowList(*ListOfCommand(first + position)); },
            [this, first = run.firstCommand](int position) {
                const ListId list = *ListOfCommand(first + position);
                // Categories and user sectors follow the report, the other sectors the view's own list.
                const bool followsReport = !list.IsSector() || list.argument < kRangeRegions;
                return followsReport ? ShowsStocks() && Shown()->GetListType() == list : m_list == list;
            });
    }
    Bind(CMD_NEXT_CATEGORY, {[this] { ShowList(GetNextCategory(m_list, 1)); }, [this] { return ShowsStocks(); }});

    for (int report = 0; report < kReportCount; ++report) {
        if (!IsReportBuilt(report))
            continue;
        if (report == kIntervalReport)
            BindRange(
                CMD_INTERVAL_CHANGE, kIntervalKindCount, [this](int kind) { ShowReport(kIntervalReport, kind); },
                [this](int kind) { return m_shownReport == kIntervalReport && m_intervalKindShown == kind; });
        else
            Bind(CMD_HOT_BLOCK_REPORT + report,
                 {[this, report] { ShowReport(report); }, {}, [this, report] { return m_shownReport == report; }});
    }
}

bool CHisView::ShowsStocks() const
{
    return Shown()->ListsStocks();
}

void CHisView::ShowList(ListId list, bool remember)
{
    if (!list.IsOrdinary())
        return;
    if (remember)
        m_list = list;
    const QScopedValueRollback keep(m_keepList, !remember);
    if (ShowsStocks()) {
        m_dataDates[m_shownReport] = GetLastLocalDayDate();
        Shown()->SetListKind(list);
    }
}

void CHisView::ShowReport(int report, int intervalKind)
{
    if (!IsReportBuilt(report))
        return;
    m_previousReport = std::exchange(m_shownReport, report);
    for (CReportGrid* other : m_reports)
        if (other && other != m_reports[report] && !other->isHidden()) {
            other->hide();
            other->OnHidden();
        }

    CReportGrid* grid = m_reports[report];
    grid->Place(rect());
    grid->show();
    setFocusProxy(grid);
    grid->setFocus();
    if (IsActiveView())
        SetToolbarSet(OwnToolbarSet());

    const bool kindChanges = report == kIntervalReport && intervalKind != m_intervalKindShown;
    if (report == kIntervalReport)
        m_intervalKindShown = intervalKind;
    // Figures worked out before a download are worked out again from the files it brought.
    const int dataDate = GetLastLocalDayDate();
    const bool dataChanged = std::exchange(m_dataDates[report], dataDate) != dataDate;
    if (!std::exchange(m_shownOnce[report], true)) {
        if (report == kIntervalReport && IntervalKind(intervalKind) != m_interval->Kind())
            m_interval->SetKind(IntervalKind(intervalKind));
        grid->ShowFirstTime(m_list);
    } else if (grid->ListsStocks() && grid->GetListType() != m_list) {
        // The list changed while another report was shown.
        if (kindChanges)
            m_interval->SetKind(IntervalKind(intervalKind));
        grid->SetListKind(m_list);
    } else if (kindChanges || dataChanged) {
        if (kindChanges)
            m_interval->SetKind(IntervalKind(intervalKind));
        if (dataChanged)
            grid->Recompute();
    } else {
        grid->ShowAgain();
    }
}

void CHisView::OnReportListChanged(CReportGrid* report)
{
    if (report != Shown())
        return;
    setWindowTitle("报表分析-" + report->GetTitle());
    // Also a list that the report's own keys or tabs chose; a report of sectors has none.
    if (!m_keepList && report->ListsStocks())
        m_list = report->GetListType();
}

StockIndex CHisView::GetCurrentStock() const
{
    return ShowsStocks() ? Shown()->GetCurrentStock() : kNoStock;
}

StockList CHisView::GetStockList() const
{
    return ShowsStocks() ? Shown()->GetStockList() : StockList();
}

bool CHisView::ShowStock(StockIndex stock)
{
    return ShowsStocks() && Shown()->SelectStock(stock);
}

ToolbarSet CHisView::OwnToolbarSet() const
{
    return ToolbarSet(int(kFirstReportToolbar) + m_shownReport);
}

void CHisView::ApplyColors()
{
    for (CReportGrid* report : m_reports)
        if (report)
            report->ApplyColors();
}

// A new security table has other indexes: the figures are worked out again.
void CHisView::ReloadView()
{
    m_shownOnce.fill(false);
    ShowReport(m_shownReport, m_intervalKindShown);
}

MsgResult CHisView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_GRID_SHOW_PACKED_LIST: ShowList(UnpackListId(wParam)); return 1;
    case UM_GRID_SHOW_SECTOR:
        ShowList(wParam == -1   ? ListId{kCategoryConditionStocks}
                 : wParam == -2 ? ListId{kCategoryOwnStocks}
                                : ListId::Sector(int(wParam)),
                 false);
        return 1;
    case UM_EXEC_FUNCTION:
        if (wParam >= kFirstReportFunction && wParam < kFirstReportFunction + kReportCount + kIntervalKindCount - 1)
            return g_commands.Run(CMD_HOT_BLOCK_REPORT + int(wParam) - kFirstReportFunction, this);
        return 0;
    default: return SendMsg(Shown(), message, wParam, lParam);
    }
}

std::vector<const CommandTarget*> CHisView::InnerTargets() const
{
    return {Shown()};
}

void CHisView::resizeEvent(QResizeEvent*)
{
    Shown()->Place(rect());
}

// Tab goes round the reports, and from the intervals back to the first. Ctrl+Shift+Z takes a stock out of sectors.
void CHisView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Z && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return g_commands.Post(CMD_REMOVE_FROM_SECTOR);
    if (event->key() != Qt::Key_Tab || event->modifiers() != Qt::NoModifier)
        return CTerminalView::keyPressEvent(event);
    for (int step = 1; step <= kReportCount; ++step)
        if (const int next = (m_shownReport + step) % kReportCount; IsReportBuilt(next)) {
            g_commands.Run(next == kIntervalReport ? int(CMD_INTERVAL_CHANGE) : CMD_HOT_BLOCK_REPORT + next, this);
            break;
        }
}
