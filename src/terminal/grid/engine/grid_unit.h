// The grid under every list window: fixed and scrolling columns, a current row, a sort, scroll bars and tabs.
// A derived grid says what the columns and cells are; the screen, the printer and the export all read those.
#pragma once

#include "platform/clock_timer.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/grid/engine/grid_cursor.h"
#include "terminal/grid/engine/row_order.h"
#include "terminal/units/unit.h"
#include "terminal/workspace/list_window.h"
#include "terminal/workspace/menus.h"

class CSkinScrollBar;

class CGridUnit : public CUnit, public ListWindow {
    Q_OBJECT
public:
    // Whether the commands of menus and trees may give it this list.
    virtual bool TakesList(ListId list) const = 0;
    // Shows the list from its start.
    virtual void SetListKind(ListId list) = 0;
    ListId GetListType() const override { return m_list; }
    virtual QString GetTitle() const;

    StockIndex GetCurrentStock() const;
    StockList GetStockList() const { return StocksOf(0, m_cursor.rowCount); }
    StockList GetScreenStocks() const override { return StocksOf(m_cursor.firstRow, m_cursor.VisibleRows()); }
    // Makes its row the current one, on its page. False when the list lacks the stock.
    bool SelectStock(StockIndex stock);

    const GridRows& Rows() const { return m_rows; }
    const std::vector<GridColumn>& Columns() const { return m_columns; }
    virtual GridCell GetCell(const GridRow& row, int column) const = 0;
    const GridCursor& Cursor() const { return m_cursor; }
    GridSort SortOrder() const { return m_sort; }
    // Among the columns that scroll.
    int FirstColumn() const { return m_firstColumn; }

    // Empty for a column that is not on the screen.
    QRect CaptionRect(int column) const;
    QRect RowRect(int row) const;
    QRect GetCornerRect() const;

    std::optional<QString> OfferExport() const override { return GetTitle(); }
    bool Export(const ExportRequest& request) override;
    // The rows and columns of the screen, on as many pages as they need.
    void PrintPages(QPainter& painter, const QRect& page);

    StockIndex SelectedStock() const override { return GetCurrentStock(); }
    StockList LiveStocks() const override { return {}; }

signals:
    // Another list is shown, or its title changed.
    void ListChanged();

protected:
    // While a page key is held, the pages that fly by are not worth asking the server for.
    enum class Paging { Settled, InFlight };

    CGridUnit(const new_unit_info& info, int fixedColumns);

    virtual GridMetrics MeasureFont() const = 0;
    virtual std::vector<GridColumn> MakeColumns() const = 0;
    // The user changed the sort, and the cursor is back at the top.
    virtual void OnSortChanged() = 0;
    // A caption that sorts both ways starts descending and turns at each click; the code column only ascends.
    virtual bool SortsBothWays(int column) const { return column != 0; }
    virtual MenuItems GetContextMenu(QPoint point) = 0;
    virtual MenuItems GetCornerMenu() const { return {}; }
    // Other rows have come on to the screen.
    virtual void OnPageChanged(Paging) {}
    virtual void OnTabActivated(int command);
    virtual void OpenCurrentRow();
    // What stands above the rows besides the captions.
    virtual void DrawHeader(Canvas&, const GridSheet&) const {}
    // With what only the screen shows, such as the frame of a changed price.
    virtual GridCell GetScreenCell(int row, int column) const { return GetCell(m_rows[row], column); }
    virtual QString GetExportText(const GridRow& row, int column) const { return GetCell(row, column).text; }
    // The captions and then the rows, with a tab after each text.
    virtual QStringList GetExportLines(const ExportRequest& request) const;

    // The cursor stays where it is, as far as it can.
    void SetRows(GridRows rows);
    void SetTabs(std::vector<TabItem> tabs);
    // The tab of the present list, or else the one whose menu has it.
    void SelectTab();
    CTabBar& TabBar() const { return *m_tabBar; }

    // Applies the move, if there are rows, and has the screen follow.
    void MoveCursor(const std::function<void(GridCursor&)>& move, Paging paging = Paging::Settled);
    // These two tell nobody.
    void ResetScroll();
    void SetFirstColumn(int column);
    void SortBy(GridSort sort);
    // Emits StockSelected if the current stock is another than when it last did.
    void AnnounceSelection();

    const GridMetrics& Metrics() const { return m_metrics; }
    const GridSheet& Screen() const { return m_screen; }
    int FixedColumns() const { return m_fixedColumns; }
    StockList StocksOf(int firstRow, int count) const;
    std::optional<int> RowAt(QPoint point) const;
    std::optional<int> CaptionAt(QPoint point) const;
    bool IsInCustomLayout() const;
    // Its view is in front, and no day files are being made from the quotes. A download shares the line with it.
    bool MayRefresh() const;
    bool IsInFront() const;

    // One line of cells, whose top is at y.
    void DrawCells(Canvas& canvas, const GridSheet& sheet, int y, const std::function<GridCell(int)>& cellOf) const;

    void Layout() override;
    void Draw(Canvas& canvas) override;
    void DrawOverlay(Canvas& canvas) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    ListId m_list;
    GridSort m_sort;
    bool m_pageMode = false;      // takes effect at the next Layout
    bool m_tabsFillStrip = false; // likewise

private:
    void BindGridCommands();
    // MeasureFont's, with the row-number column wide enough for every row of the list.
    GridMetrics Measure() const;
    void LayoutBars();
    void UpdateScreen();
    GridSheet PlaceColumns(int firstColumn, int endColumn, QSize size) const;
    int ScrollColumns() const { return std::max(0, int(m_columns.size()) - m_fixedColumns); }
    int ColumnOneScreenLeft() const;

    bool OnKey(int key, bool control);
    bool OnCharacter(const QString& text);
    void OnScrolled();
    void OnCaptionClicked(int column);
    void SelectRowAt(QPoint point);
    void OpenCornerMenu();
    void CycleCategory(int step);
    void ToggleAutoPage();
    void ScheduleAutoPage();

    void DrawSheet(Canvas& canvas, const GridSheet& sheet) const;
    void DrawLines(Canvas& canvas, const GridSheet& sheet) const;
    void DrawCaptions(Canvas& canvas, const GridSheet& sheet) const;
    // Paper always has lines between the cells; a screen where its scheme gives them a colour.
    static bool HasLines(const GridSheet& sheet);
    std::vector<GridSheet> PreparePrint(QSize page) const;

    int m_fixedColumns;
    GridRows m_rows;
    std::vector<GridColumn> m_columns;
    GridCursor m_cursor;
    int m_firstColumn = 0;
    GridMetrics m_metrics;
    GridSheet m_screen;

    CTabBar* m_tabBar;
    CSkinScrollBar* m_horzBar;
    CSkinScrollBar* m_vertBar;
    QTimer m_scrollPause;
    std::function<void()> m_pendingScroll;
    ClockTimer m_autoPage;
    bool m_pageInFlight = false;
    int m_wheelAngle = 0;
    StockIndex m_announcedStock = kNoStock;
};

// The grid that has the keyboard in the view in front, or null.
CGridUnit* ActiveGrid();
