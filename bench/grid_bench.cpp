// The quote list at 1600 x 900: a turned page against a QTableView of the same cells, a sort against std::sort, and
// both at twice the securities against themselves.
#include "bench/bench.h"
#include "platform/format.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/grid/commands.h"
#include "terminal/grid/quotes/grid_view.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/workspace/view_registry.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <random>

namespace {

constexpr QSize kSize(1600, 900);
constexpr ListId kList{kCategoryAll};

// Shanghai's, and past the most that a market holds, Shenzhen's too.
StockList FillMarket(int count)
{
    const int shanghai = std::min(count, kMaxStocksPerMarket);
    // The market, its first code, the number in the name of its first stock, and how many it lists.
    for (const auto& [market, firstCode, firstNumber, size] :
         {std::tuple<uint8_t, int, int, int>(MARKET_SZ, 1, shanghai, count - shanghai),
          {MARKET_SH, 600000, 0, shanghai}}) {
        std::vector<stock_code_record> records(size, {.volumeUnit = 100, .amountFactor = 1, .market = market});
        for (int i = 0; i < size; ++i) {
            records[i].code = Format("%06d", firstCode + i);
            records[i].name = "股票" + QString::number(firstNumber + i);
        }
        g_stockTable->SetRecords(market, records);
    }

    std::minstd_rand random;
    for (int i = 0; i < count; ++i) {
        quote_snapshot quote{};
        quote.prevClose = quote.open = float(300 + random() % 5000) / 100;
        quote.last = quote.bidPrice[0] = quote.prevClose * float(900 + random() % 200) / 1000;
        quote.high = quote.askPrice[0] = std::max(quote.last, quote.open) + 0.01F;
        quote.low = std::min(quote.last, quote.open);
        quote.volume = random() % 900000;
        quote.currentVolume = random() % 900;
        quote.amount = quote.last * float(quote.volume) * 100;
        g_stockTable->SetQuote(i < shanghai ? MARKET_SH : MARKET_SZ, i % kMaxStocksPerMarket, quote);
    }
    return GetRangeStocks(kList.argument, kList.kind);
}

void Show(QWidget& window)
{
    window.resize(kSize);
    window.show();
    QCoreApplication::processEvents();
}

std::unique_ptr<CGridView> OpenList(int count)
{
    if (!g_viewRegistry.HasViewType(kGridView))
        RegisterGridCommands(g_commands);
    FillMarket(count);
    auto view = std::make_unique<CGridView>();
    view->Grid().SetListKind(kList);
    Show(*view);
    return view;
}

void grid_paint(benchmark::State& state)
{
    const auto view = OpenList(int(state.range(0)));
    CHqGridUnit& grid = view->Grid();
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, grid.Cursor().firstRow == 0 ? Qt::Key_PageDown : Qt::Key_PageUp, {});
        QCoreApplication::sendEvent(&grid, &key);
        grid.repaint();
    }
    state.counters["rows"] = grid.Cursor().rowCount;
}

// Its cells are made beforehand, and only for the two pages that it shows.
void grid_paint_baseline(benchmark::State& state)
{
    const auto view = OpenList(int(state.range(0)));
    const CHqGridUnit& grid = view->Grid();
    const int pageRows = grid.Cursor().pageRows;
    view->hide();

    QStandardItemModel model(grid.Cursor().rowCount, int(grid.Columns().size()));
    QTableView table;
    table.setModel(&model);
    table.verticalHeader()->setMinimumSectionSize(1);
    table.verticalHeader()->setDefaultSectionSize(grid.RowRect(0).height());
    for (int column = 0; column < model.columnCount(); ++column) {
        model.setHeaderData(column, Qt::Horizontal, grid.Columns()[column].caption);
        table.setColumnWidth(column, grid.Columns()[column].width);
        for (int row = 0; row <= 2 * pageRows; ++row) {
            const GridCell cell = grid.GetCell(grid.Rows()[row], column);
            model.setItemData(model.index(row, column),
                              {{Qt::DisplayRole, cell.text}, {Qt::ForegroundRole, SchemeColor(cell.color)}});
        }
    }
    Show(table);
    for (auto _ : state) {
        table.verticalScrollBar()->setValue(pageRows - table.verticalScrollBar()->value());
        table.repaint();
    }
}

void grid_sort(benchmark::State& state)
{
    const StockList stocks = FillMarket(int(state.range(0)));
    const ColumnSet columns(kList, stocks);
    for (auto _ : state) {
        GridRows rows = RowsOf(stocks);
        columns.Sort(rows, {*columns.Find(kChangePercentColumn), true});
        benchmark::DoNotOptimize(rows);
    }
}

void grid_sort_baseline(benchmark::State& state)
{
    const StockList stocks = FillMarket(int(state.range(0)));
    const ColumnSet columns(kList, stocks);
    std::vector<std::pair<double, int>> keys;
    for (const GridRow& row : RowsOf(stocks))
        keys.emplace_back(columns.GetValue(row, *columns.Find(kChangePercentColumn)).value, row.stock);
    for (auto _ : state) {
        auto sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted);
    }
}

// The sort of twice the securities against that of one market (Shanghai's 6,000), in turn.
void grid_sort_wider(benchmark::State& state)
{
    const StockList all = FillMarket(2 * kMaxStocksPerMarket);
    StockList shanghai;
    std::ranges::copy_if(all, std::back_inserter(shanghai),
                         [](StockIndex stock) { return g_stockTable->GetRecord(stock)->market == MARKET_SH; });
    const ColumnSet columns(kList, all);
    const GridSort sort{*columns.Find(kChangePercentColumn), true};
    const auto sortOf = [&](const StockList& stocks) {
        return [&] {
            GridRows rows = RowsOf(stocks);
            columns.Sort(rows, sort);
            benchmark::DoNotOptimize(rows);
        };
    };
    TimeInTurn(state, 1, sortOf(all), sortOf(shanghai));
}

// What a user waits for: a click on the caption of 涨幅%, which turns the order, and the page painted in it.
void grid_click_sort(benchmark::State& state)
{
    const auto view = OpenList(int(state.range(0)));
    CHqGridUnit& grid = view->Grid();
    const auto column = std::ranges::find(grid.Columns(), QString("涨幅%"), &GridColumn::caption);
    const QPoint caption = grid.CaptionRect(int(column - grid.Columns().begin())).center();
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, caption, grid.mapToGlobal(caption), Qt::LeftButton, Qt::LeftButton,
                          {});
        QCoreApplication::sendEvent(&grid, &press);
        grid.repaint();
    }
    state.counters["rows"] = grid.Cursor().rowCount;
}

BENCHMARK(grid_paint)->Arg(100)->Arg(6000)->Arg(12000);
BENCHMARK(grid_paint_baseline)->Arg(100)->Arg(6000);
BENCHMARK(grid_sort)->Arg(6000);
BENCHMARK(grid_sort_baseline)->Arg(6000);
BENCHMARK(grid_sort_wider)->UseManualTime();
BENCHMARK(grid_click_sort)->Arg(6000)->Arg(12000);
const RatioTarget shortListTarget("grid_paint/100", 0.25);
const RatioTarget longListTarget("grid_paint/6000", 0.25);
const RatioTarget sortTarget("grid_sort/6000", 2);
// Twice the securities, at most twice the time.
const RatioTarget widerListTarget("grid_paint/12000", 2, "grid_paint/6000");
const RatioTarget widerSortTarget("grid_sort_wider:us", 2, "grid_sort_wider:baseline_us");
const RatioTarget widerClickSortTarget("grid_click_sort/12000", 2, "grid_click_sort/6000");

} // namespace
