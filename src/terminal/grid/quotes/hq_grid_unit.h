// The live quote list: the whole of the view "Grid", and a unit of custom layouts.
#pragma once

#include "terminal/core/sectors/block_files.h"
#include "terminal/grid/columns/statistics.h"
#include "terminal/grid/engine/grid_unit.h"
#include "terminal/grid/quotes/list_descriptor.h"
#include "terminal/workspace/request_owner.h"

#include <set>

// Its style is its tab set. With any but 0 it is embedded: made for one kind of list, which it keeps.
// The server sorts a market's list and sends it a page at a time. Every other list is sorted here, and only the
// quotes of its screen are asked for.
class CHqGridUnit : public CGridUnit {
    Q_OBJECT
public:
    explicit CHqGridUnit(const new_unit_info& info);

    bool TakesList(ListId list) const override;
    void SetListKind(ListId list) override;
    // The last list, of any quote grid, that was no stock group.
    void ShowRememberedList();
    // Takes the codes of FunctionGroup::QuoteList. False for any other.
    bool RunFunction(int code);

    GridCell GetCell(const GridRow& row, int column) const override { return m_columnSet.GetCell(row, column); }
    // With the frame of a price that has just changed. Empty while the page's quotes are awaited.
    GridCell GetScreenCell(int row, int column) const override;
    GridCell GetStatisticCell(Statistic statistic, int column) const;
    bool IsAwaitingQuotes() const { return m_awaitingQuotes; }
    grid_list_descriptor GetListDescriptor() const;

    std::optional<QString> OfferExport() const override;
    bool Export(const ExportRequest& request) override;

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    void ApplyColors() override;
    void LoadOptions(const Profile& layout, const QString& section) override;
    void SaveOptions(Profile& layout, const QString& section) const override;

protected:
    GridMetrics MeasureFont() const override;
    std::vector<GridColumn> MakeColumns() const override;
    void Layout() override;
    void DrawHeader(Canvas& canvas, const GridSheet& sheet) const override;
    QString GetExportText(const GridRow& row, int column) const override;
    MenuItems GetContextMenu(QPoint point) override;
    MenuItems GetCornerMenu() const override;

    void OnSortChanged() override;
    void OnPageChanged(Paging paging) override;
    void RequestData() override;
    void OnAnswer(int channel) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct ColumnSort {
        int id;
        bool descending;
    };
    struct WatchedValues {
        float last;
        float bid;
        float ask;
        uint32_t volume;
    };
    struct Drag {
        StockIndex stock;
        int startY;
        bool moved = false;
    };

    // The list and its order.
    void BindListCommands();
    void BuildTabs();
    void ShowList(ListId list, std::optional<ColumnSort> sort);
    void ShowSector(int range, StockIndex stock);
    void ShowGroupSelection();
    void RereadList();
    StockList ReadStocks() const;
    std::optional<ColumnSort> CurrentSort() const;
    bool IsSortedBy(int function) const;
    void SortByFunction(int function);
    void Sort();
    void ReplaceColumn(int id);
    void OnColumnsSwapped();
    void ToggleStatistic(Statistic statistic);
    void EditWeighting();

    // Requests and answers.
    bool IsServed() const;
    bool IsServerPaged() const;
    bool IsSortedAfterAnswers() const;
    grid_page_request GetPageRequest() const;
    void Stamp(QuoteChannel channel) const;
    bool RequestVisibleQuotes();
    bool RequestScreenQuotes() const;
    void RequestVisibleQuotesGated();
    void RestartRefreshTimer();
    void PlacePage(const StockList& page);
    void OnQuotesChanged();
    bool IsHighlighted(const stock_code_record& record, int id) const;
    const ColumnStatistics& StatisticsOf(int column) const;

    // Changing a sector by keys and by the mouse.
    std::optional<BlockId> Block() const { return BlockId::OfRange(m_list.argument, m_list.kind); }
    bool IsReorderable() const { return Block() && !m_sort.IsSorted() && m_shownStatistics.empty(); }
    void RemoveCurrentStock();
    void MoveCurrentStock(int step);
    void DropRow(StockIndex stock, int y);
    void SetStockOrder(StockList stocks);
    std::optional<int> HitColumnBorder(QPoint point) const;
    void ResizeColumn(int x);
    void Drop(const Drag& drag, const QMouseEvent& event);

    bool m_embedded = false;
    ColumnSet m_columnSet;
    StockList m_loadedStocks;

    RequestOwner m_requests{this, SerialOwner::GridView};
    ClockTimer m_refreshTimer;
    bool m_awaitingQuotes = false;

    // Changes show at every second answer, so that they blink.
    bool m_compareValid = false;
    std::map<StockIndex, WatchedValues> m_latestValues;
    std::map<StockIndex, WatchedValues> m_comparedValues;

    std::set<Statistic> m_shownStatistics;
    mutable std::map<int, ColumnStatistics> m_statisticsOfColumn; // those that were needed since the last quotes

    int m_clickedColumn = 0;
    std::optional<int> m_resizedColumn;
    std::optional<Drag> m_drag;
};
