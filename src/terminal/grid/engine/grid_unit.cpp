#include "terminal/grid/engine/grid_unit.h"

#include "libs/skin/skin_scroll_bar.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/terminal_view.h"

using namespace std::chrono_literals;

namespace {

constexpr int kStripHeight = 17;
constexpr int kMaxTabsWidth = 960;
// How far a column may pass the right edge and still count as whole.
constexpr int kColumnOverhang = 2;

} // namespace

CGridUnit* ActiveGrid()
{
    return dynamic_cast<CGridUnit*>(ActiveListWindow());
}

CGridUnit::CGridUnit(const new_unit_info& info, int fixedColumns)
    : CUnit(info), m_fixedColumns(fixedColumns), m_tabBar(new CTabBar(this)),
      m_horzBar(new CSkinScrollBar(Qt::Horizontal, this)), m_vertBar(new CSkinScrollBar(Qt::Vertical, this))
{
    m_tabBar->setObjectName("listTabs");
    m_horzBar->setObjectName("columnBar");
    m_vertBar->setObjectName("rowBar");
    connect(m_tabBar, &CTabBar::Activated, this, &CGridUnit::OnTabActivated, Qt::QueuedConnection);

    m_scrollPause.setSingleShot(true);
    m_scrollPause.setInterval(30ms);
    m_scrollPause.callOnTimeout(this, &CGridUnit::OnScrolled);
    connect(m_horzBar, &CSkinScrollBar::Scrolled, this, [this](int column) {
        m_pendingScroll = [=, this] { SetFirstColumn(column); };
        OnScrolled();
    });
    connect(m_vertBar, &CSkinScrollBar::Scrolled, this, [this](int row) {
        m_pendingScroll = [=, this] {
            MoveCursor([row](GridCursor& cursor) { cursor.ScrollTo(row); });
            m_vertBar->setValue(row);
        };
        OnScrolled();
    });
    BindGridCommands();
}

void CGridUnit::BindGridCommands()
{
    Bind(CMD_OPEN_STOCK, {[this] { OpenCurrentRow(); }, [this] { return !m_rows.empty(); }});
    Bind(CMD_NEXT_CATEGORY, {[this] { CycleCategory(1); }, [this] { return TakesList({}); }});
    Bind(CMD_AUTO_PAGE, {[this] { ToggleAutoPage(); }, {}, [this] { return m_autoPage.IsActive(); }});
    Bind(CMD_PAGE_BACK, {[this] { MoveCursor(&GridCursor::PageUp); }});
    Bind(CMD_PAGE_FORWARD, {[this] { MoveCursor(&GridCursor::PageDown); }});
}

// Of the positions that follow each other closely while a thumb is dragged, only the last counts.
void CGridUnit::OnScrolled()
{
    if (m_scrollPause.isActive() || !m_pendingScroll)
        return;
    m_scrollPause.start();
    std::exchange(m_pendingScroll, {})();
}

QString CGridUnit::GetTitle() const
{
    return GetListTitle(m_list);
}

StockIndex CGridUnit::GetCurrentStock() const
{
    return m_rows.empty() ? kNoStock : m_rows[m_cursor.currentRow].stock;
}

StockList CGridUnit::StocksOf(int firstRow, int count) const
{
    StockList stocks;
    for (const GridRow& row : std::span(m_rows).subspan(firstRow, count))
        if (row.stock != kNoStock)
            stocks.push_back(row.stock);
    return stocks;
}

bool CGridUnit::SelectStock(StockIndex stock)
{
    const auto found = std::ranges::find(m_rows, stock, &GridRow::stock);
    if (stock == kNoStock || found == m_rows.end())
        return false;
    MoveCursor([row = int(found - m_rows.begin())](GridCursor& cursor) {
        if (row < cursor.firstRow || row > cursor.LastRow())
            cursor.ShowOnItsPage(row);
        cursor.currentRow = row;
    });
    return true;
}

void CGridUnit::OpenCurrentRow()
{
    const StockIndex stock = GetCurrentStock();
    if (stock == kNoStock)
        return;
    if (IsInCustomLayout())
        emit StockOpened(stock);
    else
        ShowStockListInAnalysisView(stock, GetStockList());
}

void CGridUnit::AnnounceSelection()
{
    const StockIndex stock = GetCurrentStock();
    if (stock != kNoStock && std::exchange(m_announcedStock, stock) != stock)
        emit StockSelected(stock);
}

bool CGridUnit::IsInCustomLayout() const
{
    return Table().HostKind() == UnitHostKind::CustomLayout;
}

bool CGridUnit::IsInFront() const
{
    const auto* view = qobject_cast<const CTerminalView*>(Table().Host());
    return view && view->IsActiveView() && !isHidden();
}

bool CGridUnit::MayRefresh() const
{
    return IsInFront() && !g_convertingData;
}

void CGridUnit::SetRows(GridRows rows)
{
    m_rows = std::move(rows);
    m_metrics.rowNumberWidth = Measure().rowNumberWidth;
    m_cursor.SetRowCount(int(m_rows.size()));
    m_vertBar->setRange(0, std::max(0, m_cursor.rowCount - 1));
    UpdateScreen();
}

void CGridUnit::MoveCursor(const std::function<void(GridCursor&)>& move, Paging paging)
{
    if (m_rows.empty())
        return;
    const int firstRow = m_cursor.firstRow;
    move(m_cursor);
    m_vertBar->setValue(m_cursor.currentRow);
    if (m_cursor.firstRow != firstRow) {
        UpdateScreen();
        m_pageInFlight = paging == Paging::InFlight;
        OnPageChanged(paging);
    }
    update();
    AnnounceSelection();
}

void CGridUnit::ResetScroll()
{
    m_cursor.SetFirstRow(0);
    m_vertBar->setValue(0);
    SetFirstColumn(0);
}

void CGridUnit::SetFirstColumn(int column)
{
    m_firstColumn = std::clamp(column, 0, std::max(0, ScrollColumns() - 1));
    m_horzBar->setValue(m_firstColumn);
    UpdateScreen();
}

void CGridUnit::SortBy(GridSort sort)
{
    m_sort = sort;
    m_cursor.SetFirstRow(0);
    m_vertBar->setValue(0);
    UpdateScreen();
    OnSortChanged();
}

void CGridUnit::SetTabs(std::vector<TabItem> tabs)
{
    m_tabBar->DeleteAllItems();
    for (TabItem& tab : tabs)
        m_tabBar->AddItem(std::move(tab));
    LayoutBars();
}

void CGridUnit::SelectTab()
{
    const int command = CommandOfList(m_list);
    for (int i = 0; i < m_tabBar->Count(); ++i) {
        const TabItem& tab = m_tabBar->Item(i);
        if (tab.command == command)
            return m_tabBar->SetCurSel(i);
        if (tab.menu && std::ranges::count(tab.menu(), command, &ListEntry::command) > 0)
            m_tabBar->SetCurSel(i);
    }
}

void CGridUnit::OnTabActivated(int command)
{
    if (const auto list = ListOfCommand(command))
        SetListKind(*list);
}

void CGridUnit::CycleCategory(int step)
{
    if (const ListId next = GetNextCategory(m_list, step); TakesList(next))
        SetListKind(next);
}

void CGridUnit::ToggleAutoPage()
{
    if (m_autoPage.IsActive())
        m_autoPage.Stop();
    else if (const QPointer self(this); IsInCustomLayout() || (ConfirmAutoPage() && self))
        ScheduleAutoPage();
}

void CGridUnit::ScheduleAutoPage()
{
    m_autoPage.Start(1s * g_settings.autoPageTime, [this] {
        ScheduleAutoPage();
        if (MayRefresh())
            MoveCursor(&GridCursor::AutoPageStep);
    });
}

GridMetrics CGridUnit::Measure() const
{
    GridMetrics metrics = MeasureFont();
    // The measured column holds four digits; each further digit of the list's last row number widens it by one.
    const int digits = int(QString::number(m_rows.size()).size());
    if (metrics.rowNumberWidth > 0 && digits > 4)
        metrics.rowNumberWidth += (digits - 4) * g_drawKit.GetFont(KitFont::Report).Width(u"8");
    return metrics;
}

void CGridUnit::Layout()
{
    m_metrics = Measure();
    m_columns = MakeColumns();
    m_cursor.pageMode = m_pageMode;
    m_horzBar->setRange(0, std::max(0, ScrollColumns() - 1));
    LayoutBars();
    SetFirstColumn(m_firstColumn);
}

void CGridUnit::LayoutBars()
{
    const int stripHeight = g_settings.noHScroll ? 0 : kStripHeight;
    const int barWidth = m_pageMode ? 0 : CSkinScrollBar::kThickness;
    m_screen.size = (size() - QSize(barWidth, stripHeight)).expandedTo({0, 0});

    const int stripTop = height() - kStripHeight;
    m_tabBar->resize(m_tabBar->width(), kStripHeight);
    const int neededWidth = m_tabBar->Count() == 0 ? 0 : std::min(m_tabBar->NeededWidth(), kMaxTabsWidth);
    const int tabsWidth = m_tabsFillStrip ? width() : std::min(width(), neededWidth);
    m_tabBar->setGeometry(0, stripTop, tabsWidth, kStripHeight);
    m_horzBar->setGeometry(tabsWidth, stripTop, width() - tabsWidth, kStripHeight);
    m_vertBar->setGeometry(m_screen.size.width(), 0, barWidth, m_screen.size.height());

    m_tabBar->setVisible(stripHeight > 0);
    m_horzBar->setVisible(stripHeight > 0);
    m_vertBar->setVisible(barWidth > 0);
    for (CSkinScrollBar* bar : {m_horzBar, m_vertBar})
        bar->SetColorScheme(SchemeColor(ColorSlot::GridBackground));
}

void CGridUnit::UpdateScreen()
{
    const int room = std::max(0, m_screen.size.height() - m_metrics.headerTotalHeight);
    m_cursor.pageRows = std::max(1, room / m_metrics.rowHeight);
    // A row that lacks no more than its margin is drawn too.
    const int drawnRows = (room + 2) / m_metrics.rowHeight;

    m_screen = PlaceColumns(m_fixedColumns + m_firstColumn, int(m_columns.size()), m_screen.size);
    m_screen.firstRow = m_cursor.firstRow;
    m_screen.rowCount = std::min(drawnRows, m_cursor.rowCount - m_cursor.firstRow);
    Invalidate();
}

GridSheet CGridUnit::PlaceColumns(int firstColumn, int endColumn, QSize size) const
{
    GridSheet sheet{.size = size};
    int x = m_metrics.rowNumberWidth;
    for (int index = 0; index < endColumn && sheet.columnsComplete; ++index) {
        if (index >= m_fixedColumns && index < firstColumn)
            continue;
        const int width = m_columns[index].width;
        sheet.columnsComplete = x + width <= size.width() + kColumnOverhang;
        if (sheet.columnsComplete)
            sheet.columns.push_back({index, std::exchange(x, x + width), width});
    }
    return sheet;
}

int CGridUnit::ColumnOneScreenLeft() const
{
    const int end = m_fixedColumns + m_firstColumn + 1;
    int first = m_firstColumn;
    while (first > 0 && PlaceColumns(m_fixedColumns + first - 1, end, m_screen.size).columnsComplete)
        --first;
    return std::min(first, m_firstColumn - 1);
}

QRect CGridUnit::CaptionRect(int column) const
{
    const auto placed = std::ranges::find(m_screen.columns, column, &PlacedColumn::index);
    return placed == m_screen.columns.end()
               ? QRect()
               : QRect(placed->left, m_metrics.captionTop, placed->width, m_metrics.titleRowHeight);
}

QRect CGridUnit::RowRect(int row) const
{
    const bool endsOnScreen = m_screen.columnsComplete && !m_screen.columns.empty();
    return {0, m_metrics.headerTotalHeight + (row - m_cursor.firstRow) * m_metrics.rowHeight,
            endsOnScreen ? m_screen.columns.back().Right() : m_screen.size.width(), m_metrics.rowHeight};
}

QRect CGridUnit::GetCornerRect() const
{
    return {0, m_metrics.captionTop, m_metrics.rowNumberWidth, m_metrics.titleRowHeight};
}

std::optional<int> CGridUnit::RowAt(QPoint point) const
{
    const int y = point.y() - m_metrics.headerTotalHeight;
    if (y < 0 || y / m_metrics.rowHeight >= m_cursor.VisibleRows())
        return {};
    return m_cursor.firstRow + y / m_metrics.rowHeight;
}

std::optional<int> CGridUnit::CaptionAt(QPoint point) const
{
    for (const PlacedColumn& column : m_screen.columns)
        if (CaptionRect(column.index).contains(point))
            return column.index;
    return {};
}
