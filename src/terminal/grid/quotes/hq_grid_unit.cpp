// The list of CHqGridUnit, its order and its commands.
#include "terminal/grid/quotes/hq_grid_unit.h"

#include "platform/profile.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/quotes/grid_commands.h"
#include "terminal/grid/quotes/statistics_dialog.h"

namespace {

constexpr int kFixedColumns = 2;
constexpr int kFirstScrolledFinanceColumn = 48;
constexpr int kFullRefreshSeconds = 600;

constexpr int kFirstRankingFunction = 61; // for the first eight categories
constexpr int kSmeRankingFunction = 69;
constexpr int kWarrantRankingFunction = 611;
constexpr int kOtherExchangeFunction = 613;

constexpr SortFunction kSortFunctions[] = {
    {kCodeColumn, false},
    {15},
    {14},
    {14, false},
    {9},
    {10},
    {35},
    {18},
    {6},
    {11},
    {17, false},
    {36},
    {67},
    {59},
    {83},
    {81},
    {38},
    {37},
    {39},
    {52},
    {84},
    {47},
    {48},
    {49},
    {85},
    {70},
};

std::optional<int> CategoryOfRanking(int code, int presentKind)
{
    switch (code) {
    case kSmeRankingFunction: return kCategorySmeBoard;
    case kWarrantRankingFunction: return kCategoryWarrants;
    case kOtherExchangeFunction: return presentKind == kCategoryShA ? kCategorySzA : kCategoryShA;
    default:
        return code >= kFirstRankingFunction && code < kSmeRankingFunction ? std::optional(code - kFirstRankingFunction)
                                                                           : std::nullopt;
    }
}

} // namespace

std::span<const SortFunction> SortFunctions()
{
    return kSortFunctions;
}

CHqGridUnit::CHqGridUnit(const new_unit_info& info) : CGridUnit(info, kFixedColumns)
{
    m_pageMode = g_settings.noVScroll;
    BindListCommands();
    connect(&BlockEvents::Instance(), &BlockEvents::OwnStocksChanged, this, &CHqGridUnit::RereadList,
            Qt::QueuedConnection);

    const auto embedded = GetEmbeddedTab(Style());
    m_tabsFillStrip = m_embedded = embedded.has_value();
    m_list = embedded ? embedded->list : GetStartList(g_settings.firstGpType, g_settings.firstBlockFlag);
    ShowList(m_list, {});
}

void CHqGridUnit::BindListCommands()
{
    const auto isOrdinary = [this] { return m_list.IsOrdinary(); };
    for (int i = 0; i < std::ssize(kSortFunctions); ++i)
        Bind(CMD_FIRST_SORT + i, {[=, this] { SortByFunction(i); }, isOrdinary, [=, this] { return IsSortedBy(i); }});
    for (int i = 0; i < kReplacementCount; ++i) {
        const int id = kPrevCloseColumn + i;
        Bind(CMD_FIRST_REPLACEMENT + i,
             {[=, this] { ReplaceColumn(id); },
              [=, this] { return isOrdinary() && m_columnSet.IdAt(m_clickedColumn) != id; }});
    }
    BindRange(
        CMD_FIRST_STATISTIC, kStatisticNames.size(), [this](int i) { ToggleStatistic(Statistic(i)); },
        [this](int i) { return m_shownStatistics.contains(Statistic(i)); });
    Bind(CMD_STATISTICS_SETTINGS, {[this] { EditWeighting(); }});
    Bind(CMD_REMOVE_FROM_LIST, {[this] { RemoveCurrentStock(); }, [this] { return Block() && !Rows().empty(); }});
    Bind(CMD_SWITCH_COLUMNS,
         {[this] { SetFirstColumn(FirstColumn() < kFirstScrolledFinanceColumn ? kFirstScrolledFinanceColumn : 0); },
          isOrdinary});
}

MsgResult CHqGridUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_GRID_WIDTHS_CHANGED:
    case UM_GRID_RESET: SetListKind(m_list.IsGroup() ? ListId() : m_list); return 1;
    case UM_GRID_SHOW_PACKED_LIST: SetListKind(UnpackListId(wParam)); return 1;
    case UM_EXEC_FUNCTION: return RunFunction(int(wParam));
    case UM_GRID_SHOW_RANKING:
        SetListKind({int(lParam)});
        if (wParam >= kFirstSortFunction)
            RunFunction(int(wParam));
        return 1;
    case UM_BLOCK_CONTENTS_CHANGED: RereadList(); return 1;
    case UM_GRID_TABS_CHANGED: BuildTabs(); return 1;
    case UM_GRID_SHOW_SECTOR:
        if (wParam == kShowGroupSelection)
            ShowGroupSelection();
        else
            ShowSector(int(wParam), StockIndex(lParam));
        return 1;
    default: return CGridUnit::ProcessMsg(message, wParam, lParam);
    }
}

void CHqGridUnit::ApplyColors()
{
    m_pageMode = g_settings.noVScroll;
    CGridUnit::ApplyColors();
}

void CHqGridUnit::LoadOptions(const Profile& layout, const QString& section)
{
    if (layout.Has(section, "GPType"))
        SetListKind(GetStartList(layout.Int(section, "GPType"), layout.Int(section, "BlockFlag")));
}

void CHqGridUnit::SaveOptions(Profile& layout, const QString& section) const
{
    layout.SetInt(section, "GPType", m_list.kind);
    layout.SetInt(section, "BlockFlag", m_list.argument);
}

bool CHqGridUnit::TakesList(ListId list) const
{
    return !m_embedded && !(list.IsGroup() && IsInCustomLayout());
}

void CHqGridUnit::SetListKind(ListId list)
{
    ShowList(list, g_settings.lockHqSort && !list.IsGroup() ? CurrentSort() : std::nullopt);
}

void CHqGridUnit::ShowRememberedList()
{
    SetListKind(GetStartList(g_settings.firstGpType, g_settings.firstBlockFlag));
}

void CHqGridUnit::ShowList(ListId list, std::optional<ColumnSort> sort)
{
    // An embedded grid changes only among the lists of its tab's menu.
    const bool refused = list.IsDsMarket() ? !g_useDsMarkets : m_embedded && !list.IsSector();
    if (refused)
        list = m_list;
    // Loading may open dialogs, during which the old list is still painted.
    const QPointer self(this);
    GroupTable group = list.IsGroup() ? LoadGroupData(list.GroupPosition(), list.argument) : GroupTable();
    if (!self)
        return;

    m_list = list;
    m_columnSet = ColumnSet(std::move(group));
    m_loadedStocks = ReadStocks();
    if (!list.IsGroup())
        m_columnSet = ColumnSet(list, m_loadedStocks);
    if (!list.IsGroup() && !m_embedded)
        std::tie(g_settings.firstGpType, g_settings.firstBlockFlag) = std::pair(list.kind, list.argument);

    const auto column = sort ? m_columnSet.Find(sort->id) : std::nullopt;
    m_sort = column ? GridSort{*column, sort->descending} : GridSort();
    m_clickedColumn = 0;
    m_drag.reset();
    m_resizedColumn.reset();
    SetRows(RowsOf(m_loadedStocks));
    CGridUnit::Layout();
    ResetScroll();
    BuildTabs();
    Sort();
    emit ListChanged();
    OnPageChanged(Paging::Settled);
}

StockList CHqGridUnit::ReadStocks() const
{
    return m_list.IsGroup() ? m_columnSet.Group().Stocks() : GetRangeStocks(m_list.argument, m_list.kind);
}

// A sector may have changed, or the security table may be new.
void CHqGridUnit::RereadList()
{
    Invalidate();
    if (StockList stocks = ReadStocks(); stocks != m_loadedStocks) {
        SetStockOrder(std::move(stocks));
        OnPageChanged(Paging::Settled);
    }
}

void CHqGridUnit::SetStockOrder(StockList stocks)
{
    m_loadedStocks = std::move(stocks);
    SetRows(RowsOf(m_loadedStocks));
    Sort();
}

void CHqGridUnit::BuildTabs()
{
    if (const auto embedded = GetEmbeddedTab(Style())) {
        SetTabs({embedded->tab});
        if (const QString title = GetTitle(); m_list.IsSector() && !title.isEmpty())
            TabBar().SetItemText(0, title);
    } else {
        SetTabs(m_list.IsGroup() ? GetGroupTabs(m_list.GroupPosition()) : GetStandardTabs(DsTabs::With));
        SelectTab();
    }
}

void CHqGridUnit::ShowSector(int range, StockIndex stock)
{
    const BlockId block = BlockId::User(range);
    SetListKind(block == BlockId::Own()         ? ListId{kCategoryOwnStocks}
                : block == BlockId::Condition() ? ListId{kCategoryConditionStocks}
                                                : ListId::Sector(range));
    SelectStock(stock);
}

void CHqGridUnit::ShowGroupSelection()
{
    const auto [group, item, row] = g_groupSelection;
    if (group < 0 || group >= std::ssize(g_stockGroups))
        return;
    SetListKind(ListId::Group(group, item));
    MoveCursor([index = row - 1](GridCursor& cursor) { cursor.ShowOnItsPage(index); });
}

bool CHqGridUnit::RunFunction(int code)
{
    if (code >= 1 && code <= kCategoryCount)
        SetListKind({code - 1});
    else if (const auto category = CategoryOfRanking(code, m_list.kind))
        ShowList({*category}, ColumnSort{kChangePercentColumn, true});
    else if (code >= kFirstSortFunction && code < kFirstSortFunction + std::ssize(kSortFunctions))
        SortByFunction(code - kFirstSortFunction);
    else
        return false;
    return true;
}

std::optional<CHqGridUnit::ColumnSort> CHqGridUnit::CurrentSort() const
{
    if (!m_sort.IsSorted())
        return {};
    return ColumnSort{m_columnSet.IdAt(m_sort.column), m_sort.descending};
}

bool CHqGridUnit::IsSortedBy(int function) const
{
    const auto [id, descending] = kSortFunctions[function];
    const ColumnSort sort = CurrentSort().value_or(ColumnSort{kCodeColumn, false});
    // Only the change has a function for each direction.
    return sort.id == id && (id != kChangePercentColumn || sort.descending == descending);
}

void CHqGridUnit::SortByFunction(int function)
{
    const auto [id, descending] = kSortFunctions[function];
    const auto column = m_columnSet.Find(id);
    if (!m_list.IsOrdinary() || !column || (id == kCodeColumn && !m_sort.IsSorted()))
        return;
    if (CaptionRect(*column).isEmpty())
        SetFirstColumn(*column - kFixedColumns);
    SortBy({*column, descending});
}

void CHqGridUnit::OnSortChanged()
{
    if (!m_sort.IsSorted())
        return ShowList(m_list, {});
    const QPointer self(this);
    if (IsSortedAfterAnswers())
        RefreshQuotesOf(m_loadedStocks);
    if (!self)
        return;
    Sort();
    OnPageChanged(Paging::Settled);
}

// By the quotes at hand. For a list that the server sorts, that is the best guess until its pages come.
void CHqGridUnit::Sort()
{
    m_columnSet.UpdateContext();
    m_statisticsOfColumn.clear();
    if (!m_sort.IsSorted() && m_shownStatistics.empty())
        return;
    GridRows rows = RowsOf(m_loadedStocks);
    m_columnSet.Sort(rows, m_sort);
    SetRows(std::move(rows));
}

void CHqGridUnit::ReplaceColumn(int id)
{
    const auto column = m_columnSet.Find(id);
    if (!column || m_clickedColumn < kFixedColumns)
        return;
    m_columnSet.Swap(*column, m_clickedColumn);
    // All quote grids share the order, and would else show the new figures under the old captions.
    for (CHqGridUnit* grid : window()->findChildren<CHqGridUnit*>())
        grid->OnColumnsSwapped();
    if (m_sort.IsSorted())
        OnSortChanged();
}

void CHqGridUnit::OnColumnsSwapped()
{
    m_statisticsOfColumn.clear();
    Layout();
}

void CHqGridUnit::ToggleStatistic(Statistic statistic)
{
    const bool added = m_shownStatistics.insert(statistic).second;
    if (!added)
        m_shownStatistics.erase(statistic);
    Layout();
    const QPointer self(this);
    if (added)
        StartQuoteRefreshIfDue(kFullRefreshSeconds);
    if (!self)
        return;
    SetStockOrder(m_loadedStocks);
    OnPageChanged(Paging::Settled);
}

void CHqGridUnit::EditWeighting()
{
    const QPointer self(this);
    if (CStatisticsSettingsDlg(window()).exec() == QDialog::Accepted && self) {
        m_statisticsOfColumn.clear();
        Invalidate();
    }
}

std::optional<QString> CHqGridUnit::OfferExport() const
{
    if (!m_list.IsGroup())
        return GetTitle();
    ShowMessageBox("当前画面不支持导出!", PromptIcon::Information);
    return {};
}

bool CHqGridUnit::Export(const ExportRequest& request)
{
    if (request.allData && request.format != ExportFormat::Picture) {
        const QPointer self(this);
        StartQuoteRefreshIfDue(kFullRefreshSeconds);
        if (!self)
            return false;
        Sort();
    }
    return CGridUnit::Export(request);
}
