#include "terminal/views/com_view.h"

#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/views/chart_functions.h"
#include "terminal/views/replay_bar.h"
#include "terminal/workspace/command_ids.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QKeyEvent>

namespace {

constexpr int kFunctionMines = 16;
constexpr int kFunctionDiary = 19;
constexpr int kFunctionRelatedStock = 30;
constexpr int kFunctionVolumeRatio = 506;
constexpr int kFunctionForces = 507;

StockIndex IndexOf(const SecurityId& security)
{
    return g_stockTable->FindIndex(security.code, security.market);
}

// An unknown stock changes nothing.
bool TakeSecurity(SecurityId& security, StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (record)
        security = record->Id();
    return record;
}

const IndexChart* IndexChartOf(int function)
{
    const size_t position = function - kFirstIndexFunction;
    return position < kIndexCharts.size() ? &kIndexCharts[position] : nullptr;
}

const PageEntry* PageOf(int function)
{
    const auto found = std::ranges::find(kAnalysisPages, function, &PageEntry::function);
    return function == 0 || found == kAnalysisPages.end() ? nullptr : &*found;
}

} // namespace

CComView::CComView()
    : CUnitView(UnitHostKind::Combination, SerialOwner::ComView), m_security{g_currentMarket, g_currentCode},
      m_sideTabs(MakeTabs("sideTabs", kSideTabs, m_sideTab)), m_deepTabs(MakeTabs("deepTabs", kDeepTabs, m_deepTab))
{
    connect(&Units(), &CUnitTable::ActiveUnitChanged, this, &CComView::OnUnitActivated);
    connect(&Units(), &CUnitTable::UnitCreated, this, [this](CUnit* unit) {
        unit->installEventFilter(this);
        unit->setFocusPolicy(Qt::NoFocus); // a click only makes it the active unit
        connect(unit, &CUnit::StockOpened, this, &CComView::ShowStock, Qt::QueuedConnection);
    });
    BindCommands();
    Rebuild();
}

void CComView::BindCommands()
{
    for (const PageEntry& entry : kAnalysisPages)
        Bind(entry.command, {.run = [this, &entry] { ShowOne(entry.page); },
                             .checked = [this, &entry] { return m_page == entry.page; }});

    const auto toggle = [this](bool& flag, std::function<bool()> enabled) {
        return CommandAction{[this, &flag] {
                                 flag = !flag;
                                 Rebuild();
                             },
                             std::move(enabled), [&flag] { return flag; }};
    };
    const auto oneChart = [this] { return IsChartPage(m_page) && m_arrangement == Arrangement::One; };
    const auto oneIntraday = [this] { return m_page == AnalysisPage::Intraday && m_arrangement == Arrangement::One; };
    Bind(CMD_TOGGLE_SIDE_COLUMN, toggle(m_sideColumnShown, [this] { return IsChartPage(m_page); }));
    Bind(CMD_DEEP_QUOTES, toggle(m_deepColumnShown, [=] { return oneChart() && IsDeepQuoteOn(); }));
    Bind(CMD_LINK_CURSORS, toggle(m_cursorsLinked, oneIntraday));
    Bind(CMD_REPLAY,
         {[this] { m_replay ? EndReplay() : StartReplay(); }, oneIntraday, [this] { return bool(m_replay); }});

    Bind(CMD_SWITCH_CHART,
         {[this] { ShowPage(m_page == AnalysisPage::Intraday ? AnalysisPage::KLine : AnalysisPage::Intraday); }});
    Bind(CMD_LEAVE_FULL_PAGE, {[this] { ShowPage(m_lastChart); }, [this] { return !IsChartPage(m_page); }});
    Bind(CMD_TWO_STOCKS,
         {.run = [this] { ToggleTwoStocks(); }, .checked = [this] { return m_arrangement == Arrangement::Two; }});
    Bind(CMD_MULTI_STOCK,
         {.run = [this] { m_arrangement == Arrangement::Several ? ShowOne(m_page) : ShowSeveral(GetCurrentStock()); },
          .checked = [this] { return m_arrangement == Arrangement::Several; }});
    BindRange(
        CMD_FIRST_MULTI_COUNT, kMultiChartCounts.size(),
        [this](int i) {
            g_settings.workingMulNum = kMultiChartCounts[i];
            ShowSeveral(GetCurrentStock());
        },
        [](int i) { return g_settings.workingMulNum == kMultiChartCounts[i]; });
    BindRange(
        CMD_FIRST_SIDE_TAB, kSideTabs.size(),
        [this](int tab) {
            m_sideTab = tab;
            m_sideColumnShown = true;
            Rebuild();
        },
        [this](int tab) { return m_sideTab == tab; });
    Bind(CMD_PAGE_BACK, {[this] { PageStocks(-1); }});
    Bind(CMD_PAGE_FORWARD, {[this] { PageStocks(1); }});
}

StockIndex CComView::ShownStock() const
{
    return IndexOf(m_security);
}

StockIndex CComView::GetCurrentStock() const
{
    const CUnit* active = Units().ActiveUnit();
    return m_arrangement == Arrangement::One || !active ? ShownStock() : active->Stock();
}

bool CComView::ShowStock(StockIndex stock)
{
    const CUnit* active = Units().ActiveUnit();
    const bool second = m_arrangement == Arrangement::Two && active && active->Slot() >= kSecondChart;
    if (!TakeSecurity(second ? m_secondSecurity : m_security, stock))
        return false;
    if (m_arrangement == Arrangement::Several)
        m_arrangement = Arrangement::One;
    Rebuild();
    return true;
}

void CComView::ShowPage(AnalysisPage page)
{
    if (!IsChartPage(page) || (m_arrangement == Arrangement::Two && page != AnalysisPage::Intraday))
        return ShowOne(page);
    m_page = m_lastChart = page;
    Rebuild();
}

void CComView::ShowOne(AnalysisPage page)
{
    TakeSecurity(m_security, GetCurrentStock());
    m_arrangement = Arrangement::One;
    m_page = page;
    if (IsChartPage(page))
        m_lastChart = page;
    Rebuild();
}

void CComView::ShowSeveral(StockIndex first)
{
    TakeSecurity(m_security, first);
    m_arrangement = Arrangement::Several;
    ShowPage(m_lastChart);
    Units().SetActiveUnit(Units().At(kMain));
}

void CComView::ShowIntraday(int style)
{
    m_intradayStyle = style;
    ShowOne(AnalysisPage::Intraday);
}

void CComView::ShowIndexChart(const IndexChart& chart)
{
    m_pager.SetList({});
    m_arrangement = Arrangement::One;
    if (const SecurityId index{chart.index.market, chart.index.code}; IndexOf(index) != kNoStock)
        m_security = index;
    ShowIntraday(chart.style);
}

void CComView::ToggleTwoStocks()
{
    if (m_arrangement == Arrangement::Two)
        return ShowOne(m_page);
    CSelectStockDlg dialog(
        {.purpose = StockChoice::Comparison, .single = true, .current = g_stockTable->GetRecord(GetCurrentStock())},
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TakeSecurity(m_security, GetCurrentStock());
    TakeSecurity(m_secondSecurity, dialog.Stocks().front());
    m_arrangement = Arrangement::Two;
    ShowPage(AnalysisPage::Intraday);
}

void CComView::PageStocks(int step)
{
    if (m_arrangement == Arrangement::Several)
        ShowSeveral(m_pager.Step(ShownStock(), step * g_settings.workingMulNum));
    else
        ShowStock(m_pager.Step(GetCurrentStock(), step));
}

void CComView::GoBack()
{
    if (m_replay)
        EndReplay();
    else if (!IsChartPage(m_page) || m_arrangement == Arrangement::Two)
        ShowOne(m_lastChart);
    else if (CTerminalView* previous = g_viewRegistry.PreviousView())
        g_viewRegistry.SetActive(previous);
    else
        ShowViewByType(kGridView);
}

bool CComView::HasFunction(int function)
{
    return PageOf(function) || IndexChartOf(function) || IsKLineFunction(function) || function == kFunctionMines ||
           function == kFunctionDiary || function == kFunctionRelatedStock || function == kFunctionVolumeRatio ||
           function == kFunctionForces;
}

void CComView::ExecFunction(int function)
{
    if (const PageEntry* entry = PageOf(function))
        return ShowOne(entry->page);
    if (const IndexChart* chart = IndexChartOf(function))
        return ShowIndexChart(*chart);
    if (IsKLineFunction(function)) {
        if (m_page != AnalysisPage::KLine)
            ShowPage(AnalysisPage::KLine);
        for (CUnit* unit : Units().Units())
            RunKLineFunction(*unit, function);
        return;
    }
    switch (function) {
    case kFunctionVolumeRatio: ShowIntraday(kWithVolumeRatio); break;
    case kFunctionForces: ShowIntraday(kWithForces); break;
    case kFunctionMines: SendMsg(Units().At(kMain), UM_INFO_MINE); break;
    case kFunctionDiary: g_commands.Run(CMD_DIARY, Units().At(kMain)); break;
    case kFunctionRelatedStock:
        if (Units().At(kPanel))
            SendMsg(Units().At(kPanel), UM_NEXT_RELATED_STOCK);
        else
            ShowMessageBox("当前不能使用此功能!", PromptIcon::Information);
        break;
    default: break;
    }
}

MsgResult CComView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_SHOW_STOCK_FUNCTION:
        m_security = {g_currentMarket, g_currentCode};
        m_arrangement = Arrangement::One;
        if (!PageOf(int(wParam)))
            Rebuild();
        [[fallthrough]];
    case UM_EXEC_FUNCTION: ExecFunction(int(wParam)); return 1;
    case UM_CURSOR_DAY: ShowCursorDay(int(wParam)); return 1;
    case UM_KLINE_STEP_DAY:
    case UM_KLINE_REAPPLY_INDEX:
    case UM_KLINE_TAB_INDEX:
    case UM_KLINE_TAB_SPECIAL:
    case UM_INDEX_PARAM_CHANGED: return SendMsg(Units().ActiveUnit(), message, wParam, lParam);
    default: return CUnitView::ProcessMsg(message, wParam, lParam);
    }
}

void CComView::OnActivateView(bool active)
{
    EndReplay();
    CUnitView::OnActivateView(active);
}

void CComView::ReloadView()
{
    Rebuild();
}

void CComView::OnUnitActivated(CUnit* unit)
{
    // The keys stay with the chart, whatever is clicked beside it.
    if (m_arrangement == Arrangement::One && Units().At(kMain))
        Units().SetActiveUnit(Units().At(kMain));
    if (m_arrangement == Arrangement::Several)
        for (CUnit* chart : Units().Units())
            SendMsg(chart, UM_SET_SELECTED, chart == unit);
}

void CComView::ShowCursorDay(int date)
{
    const int day = date == g_today ? 0 : date;
    for (const Slot slot : {kPanel, kSideList}) {
        if (CUnit* unit = Units().At(slot); unit && SendMsg(unit, UM_GET_HISTORY_DATE) != day) {
            SendMsg(unit, UM_SET_HISTORY_DATE, day);
            unit->Reload();
        }
    }
}

void CComView::StartReplay()
{
    if (!SendMsg(Units().At(kMain), UM_SET_CURSOR_MODE, 1))
        return;
    m_replay = new ReplayBar(this);
    connect(m_replay, &ReplayBar::Moved, this,
            [this](ReplayMove move) { SendMsg(Units().At(kMain), UM_MOVE_CURSOR, MsgParam(move)); });
    connect(m_replay, &ReplayBar::Ended, this, &CComView::EndReplay, Qt::QueuedConnection);
    LayoutUnits();
    m_replay->show();
}

void CComView::EndReplay()
{
    if (!m_replay)
        return;
    delete m_replay;
    ShowCursorDay(g_today);
    Units().SendToAll(UM_SET_CURSOR_MODE, 0);
}

void CComView::keyPressEvent(QKeyEvent* event)
{
    if (const int step = StockPager::StepOf(*event))
        PageStocks(step);
    else if (event->key() == Qt::Key_Escape)
        GoBack();
    else
        event->ignore();
}

void CComView::wheelEvent(QWheelEvent* event)
{
    if (const int step = m_pager.StepOf(*event))
        PageStocks(step);
}

bool CComView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_arrangement == Arrangement::Several) {
        ShowOne(m_page);
        return true;
    }
    return event->type() == QEvent::KeyPress && event->spontaneous() && m_arrangement == Arrangement::Several &&
           OnSeveralKey(*static_cast<CUnit*>(watched), *static_cast<QKeyEvent*>(event));
}

bool CComView::OnSeveralKey(CUnit& unit, QKeyEvent& event)
{
    const std::vector<CUnit*> charts = Units().Units();
    const int count = int(charts.size());
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ShowOne(m_page); return true;
    case Qt::Key_Left: Units().SetActiveUnit(charts[(unit.Slot() + count - 1) % count]); return true;
    case Qt::Key_Right: Units().SetActiveUnit(charts[(unit.Slot() + 1) % count]); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F8:
        for (CUnit* chart : charts)
            PressKey(*chart, event.key());
        return true;
    default: return false;
    }
}
