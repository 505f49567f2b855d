// Which units the analysis view holds, and where they stand.

#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/views/com_view.h"
#include "terminal/views/replay_bar.h"
#include "terminal/workspace/main_window.h"

namespace {

// Cuts a column off the side on which the user wants the quotes.
QRect TakeColumn(QRect& area, int width)
{
    const bool left = g_settings.leftHqInfo;
    const QRect column(left ? area.left() : area.right() + 1 - width, area.top(), width, area.height());
    area.adjust(left ? width : 0, 0, left ? 0 : -width, 0);
    return column;
}

// One of `count` equal parts of a length, which leave no pixel over.
std::pair<int, int> PartOf(int length, int part, int count)
{
    const int start = length * part / count;
    return {start, length * (part + 1) / count - start};
}

void Place(CUnit* unit, const QRect& area)
{
    if (unit)
        unit->Place(area);
}

} // namespace

CTabBar* CComView::MakeTabs(const char* name, std::span<const SideTab> tabs, int& current)
{
    auto* bar = new CTabBar(this, CTabBar::Style::EqualCells);
    bar->setObjectName(name);
    for (int number = 0; const SideTab& tab : tabs)
        if (tab.label)
            bar->AddItem({.text = tab.label, .command = ++number, .tip = tab.caption}); // a tab of 0 would do nothing
    connect(bar, &CTabBar::Activated, this, [this, &current](int command) {
        const int tab = command - 1;
        current = tab;
        // The cost distribution belongs to the K-line chart.
        const bool cost = &current == &m_sideTab && kSideTabs[tab].unit.type == UnitType::CB_UNIT;
        ShowPage(cost ? AnalysisPage::KLine : m_page);
    });
    return bar;
}

bool CComView::HasSideColumn() const
{
    return m_sideColumnShown && IsChartPage(m_page) && m_arrangement != Arrangement::Several;
}

bool CComView::HasDeepColumn() const
{
    return m_deepColumnShown && HasSideColumn() && m_arrangement == Arrangement::One &&
           CurrentSideTab().unit.type != UnitType::CB_UNIT && IsDeepQuoteStock(g_stockTable->GetRecord(ShownStock()));
}

const SideTab& CComView::CurrentSideTab() const
{
    const SideTab& tab = kSideTabs[m_sideTab];
    const stock_code_record* record = g_stockTable->GetRecord(ShownStock());
    const bool lacksChart = tab.unit.type == UnitType::CB_UNIT && m_page != AnalysisPage::KLine;
    const bool lacksSeats = !tab.label && (!record || record->category != MarketCategory::HongKong);
    return lacksChart || lacksSeats ? kSideTabs.front() : tab;
}

std::map<int, CComView::Cell> CComView::WantedCells() const
{
    std::map<int, Cell> cells;
    if (m_arrangement == Arrangement::Several) {
        const UnitChoice chart{EntryOf(m_page).unit.type, m_page == AnalysisPage::KLine ? FXT_MULTI : ZST_MULTI};
        for (const StockIndex stock : m_pager.Page(ShownStock(), g_settings.workingMulNum))
            cells.emplace(int(cells.size()), Cell{chart, stock});
        return cells;
    }

    UnitChoice main = EntryOf(m_page).unit;
    if (m_page == AnalysisPage::Intraday)
        main.style = m_intradayStyle;
    cells[kMain] = {main, ShownStock()};
    if (m_arrangement == Arrangement::Two)
        cells[kSecondChart] = {main, g_stockTable->FindIndex(m_secondSecurity.code, m_secondSecurity.market)};
    if (HasSideColumn())
        AddSideCells(cells);
    return cells;
}

void CComView::AddSideCells(std::map<int, Cell>& cells) const
{
    const StockIndex stock = ShownStock();
    const SideTab& tab = CurrentSideTab();
    if (m_arrangement == Arrangement::Two) {
        cells[kPanel] = {{UnitType::HQ_UNIT}, stock};
        cells[kSecondPanel] = {{UnitType::HQ_UNIT}, cells[kSecondChart].stock};
    } else if (tab.unit.type == UnitType::CB_UNIT) {
        cells[kPanel] = {tab.unit, stock};
    } else {
        cells[kPanel] = {{HasDeepColumn() ? UnitType::LOWHQ_UNIT : UnitType::HQ_UNIT}, stock};
        cells[kSideList] = {tab.unit,
                            tab.index.code ? g_stockTable->FindIndex(tab.index.code, tab.index.market) : stock};
    }
    if (HasDeepColumn()) {
        cells[kDeepPanel] = {{UnitType::HQ10_UNIT}, stock};
        cells[kDeepList] = {kDeepTabs[m_deepTab].unit, stock};
    }
}

void CComView::ReplaceUnit(int slot, UnitChoice choice)
{
    const CUnit* old = Units().At(slot);
    if (old && UnitChoice{old->Type(), old->Style()} == choice)
        return;
    if (CUnit* unit = Units().CreateUnit(slot, choice.type, choice.style))
        unit->LoadOptions(m_unitOptions, UnitTypeName(choice.type));
}

void CComView::Rebuild()
{
    EndReplay();
    if (const CUnit* active = Units().ActiveUnit())
        active->SaveOptions(m_unitOptions, UnitTypeName(active->Type()));

    const std::map<int, Cell> cells = WantedCells();
    for (const CUnit* unit : Units().Units())
        if (!cells.contains(unit->Slot()))
            Units().RemoveUnit(unit->Slot());
    for (const auto& [slot, cell] : cells) {
        ReplaceUnit(slot, cell.unit);
        if (CUnit* unit = Units().At(slot))
            SetUnitStock(*unit, cell.stock);
    }
    OnUnitActivated(Units().ActiveUnit());
    const bool linked = m_cursorsLinked && m_page == AnalysisPage::Intraday && m_arrangement == Arrangement::One;
    if (std::exchange(m_linkSent, linked) || linked)
        Units().SendToAll(UM_SYNC_CURSOR_MODE, linked);

    g_currentCode = m_security.code;
    g_currentMarket = m_security.market;
    const QString subject = m_arrangement == Arrangement::Several ? "多股同列" : g_stockTable->GetName(ShownStock());
    setWindowTitle(QString(EntryOf(m_page).caption) + '-' + subject);
    AnnounceToolbar();
    ReloadUnits();
}

ToolbarSet CComView::OwnToolbarSet() const
{
    return m_page == AnalysisPage::KLine ? ToolbarSet::KLine : ToolbarSet::Intraday;
}

void CComView::AnnounceToolbar() const
{
    if (IsActiveView())
        SetToolbarSet(OwnToolbarSet());
}

void CComView::LayoutUnits()
{
    m_sideTabs->setVisible(HasSideColumn() && m_arrangement == Arrangement::One);
    m_sideTabs->SetCurSel(CurrentSideTab().label ? int(&CurrentSideTab() - kSideTabs.data()) : 0);
    m_deepTabs->setVisible(HasDeepColumn());
    if (m_arrangement == Arrangement::Several)
        return LayOutSeveral();

    QRect area = rect();
    if (m_arrangement == Arrangement::Two) {
        QRect lower = area.adjusted(0, height() / 2, 0, 0);
        area.setHeight(height() / 2);
        if (HasSideColumn()) {
            Place(Units().At(kPanel), TakeColumn(area, g_settings.fixedWidth));
            Place(Units().At(kSecondPanel), TakeColumn(lower, g_settings.fixedWidth));
        }
        Place(Units().At(kSecondChart), lower);
    } else if (HasSideColumn()) {
        LayOutColumn(TakeColumn(area, g_settings.fixedWidth), kPanel, kSideList, m_sideTabs);
        if (HasDeepColumn())
            LayOutColumn(TakeColumn(area, g_settings.fixedWidth2), kDeepPanel, kDeepList, m_deepTabs);
    }
    Place(Units().At(kMain), area);
    if (m_replay)
        m_replay->move(area.center().x() - m_replay->width() / 2, area.top() + m_replay->height());
}

void CComView::LayOutColumn(const QRect& column, Slot panel, Slot list, CTabBar* tabs)
{
    constexpr int kSmallestList = 60;
    const QRect area = column.adjusted(0, 0, 0, -tabs->sizeHint().height());
    tabs->setGeometry(column.adjusted(0, area.height(), 0, 0));

    // A panel's size hint is the height that its security's figures need.
    // A list that needs more to show its first rows, as an order queue does, has that, up to half of the column.
    CUnit* top = Units().At(panel);
    const CUnit* below = Units().At(list);
    int split = top ? area.height() : 0;
    if (top && below) {
        const int smallest = std::max(kSmallestList, std::min(below->minimumSizeHint().height(), area.height() / 2));
        split = std::max(0, std::min(top->sizeHint().height(), area.height() - smallest));
    }
    Place(top, QRect(area.topLeft(), QSize(area.width(), split)));
    Place(Units().At(list), area.adjusted(0, split, 0, 0));
}

void CComView::LayOutSeveral()
{
    const int side = qRound(std::sqrt(g_settings.workingMulNum));
    for (CUnit* chart : Units().Units()) {
        const auto [x, w] = PartOf(width(), chart->Slot() % side, side);
        const auto [y, h] = PartOf(height(), chart->Slot() / side, side);
        chart->Place({x, y, w, h});
    }
}
