#include "terminal/quote_units/rankings/ranking_board.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/sorting.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_units/panels/panel_values.h"

namespace {

using enum RankingType;

constexpr float kNoValue = 7654321;
constexpr int kTitleHeight = 22;
constexpr int kRowHeight = 20;
constexpr int kFewestRows = 6;

std::optional<float> LocalValue(RankingType type, const stock_code_record& stock, const panel_values& values)
{
    const auto valueIf = [](bool known, float value) { return known ? std::optional(value) : std::nullopt; };
    const bool hasClose = values.quote.prevClose > kMinPrice;
    const bool index = IsIndexRecord(&stock);
    switch (type) {
    case Rise:
    case Fall: return valueIf(hasClose, values.changePercent);
    case Range: return valueIf(hasClose, values.rangePercent);
    case VolumeRatio: return valueIf(!index && values.volumeRatio > 0, values.volumeRatio);
    case OrdersTop:
    case OrdersBottom: {
        const OrderBook book(values.quote, 3);
        return valueIf(!index && book != OrderBook(quote_snapshot{}, 3), book.Ratio());
    }
    case Amount: return float(values.quote.amount);
    default: return std::nullopt;
    }
}

void DrawValue(Canvas& canvas, RankingType type, float value, int x, int y, int width)
{
    const QColor plain = SchemeColor(ColorSlot::ChartText);
    if (type == Amount)
        canvas.PrintTextRight(x, y, plain, width, FormatAmountShort(value));
    else if (type == Range || type == VolumeRatio)
        canvas.PrintNumber(x, y, plain, value, 2, width);
    else
        canvas.PrintPrice(x, y, value, 0, 2, width);
}

} // namespace

QString RankingTitle(RankingType type)
{
    switch (type) {
    case Rise: return "今日涨幅排名";
    case Fall: return "今日跌幅排名";
    case Range: return "今日振幅排名";
    case SpeedUp: return Format("%d分钟涨速排名", g_settings.zfPeriod);
    case SpeedDown: return Format("%d分钟跌速排名", g_settings.zfPeriod);
    case VolumeRatio: return "今日量比排名";
    case OrdersTop: return "今日委比前排名";
    case OrdersBottom: return "今日委比后排名";
    case Amount: break;
    }
    return "今日总金额排名";
}

Rankings RankLocally(int category)
{
    const StockList stocks = GetCategoryStocks(category);
    std::vector<panel_values> figures;
    for (const StockIndex stock : stocks) {
        const stock_code_record* record = g_stockTable->GetRecord(stock);
        figures.push_back(ComputePanelValues(*record, g_stockTable->GetQuote(record)));
    }

    Rankings lists;
    for (const RankingType type : {Rise, Fall, Range, VolumeRatio, OrdersTop, OrdersBottom, Amount}) {
        std::vector<ValueSortEntry> ranked;
        std::vector<ValueSortEntry> unranked;
        for (size_t i = 0; i < stocks.size(); ++i) {
            const std::optional<float> value = LocalValue(type, *g_stockTable->GetRecord(stocks[i]), figures[i]);
            (value ? ranked : unranked).push_back({value.value_or(kNoValue), stocks[i]});
        }
        std::ranges::sort(ranked, CompareValueEntries);
        if (type != Fall && type != OrdersBottom)
            std::ranges::reverse(ranked);
        ranked.insert(ranked.end(), unranked.begin(), unranked.end());
        for (const ValueSortEntry& entry : std::span(ranked).first(std::min<size_t>(ranked.size(), kMaxRankingRows))) {
            const stock_code_record* record = g_stockTable->GetRecord(entry.stock);
            lists[int(type)].push_back({record->Id(), g_stockTable->GetQuote(record).last, entry.value});
        }
    }
    return lists;
}

QSize DrawRankedName(Canvas& canvas, QPoint position, const stock_code_record& stock)
{
    const QColor color = SchemeColor(IsInOwnList(&stock) ? ColorSlot::GridOther : ColorSlot::GridName);
    return canvas.PrintTextNarrow(position.x(), position.y(), color, stock.Name());
}

void RankingBoard::SetCells(std::vector<RankingType> types, int gridRows)
{
    m_cells = std::move(types);
    m_gridRows = gridRows;
    m_selectedCell = m_selectedRow = 0;
}

QString RankingBoard::Caption() const
{
    return "综合排名 - " + CategoryNames().at(category);
}

QRect RankingBoard::CellRect(int cell) const
{
    const QSize size(m_area.width() / (int(m_cells.size()) / m_gridRows), m_area.height() / m_gridRows);
    return {m_area.topLeft() + QPoint(cell / m_gridRows * size.width(), cell % m_gridRows * size.height()), size};
}

int RankingBoard::RowsPerList() const
{
    return std::clamp((m_area.height() / m_gridRows - kTitleHeight) / kRowHeight, kFewestRows, kMaxRankingRows);
}

StockIndex RankingBoard::SelectedStock() const
{
    const ranking_list& list = List(m_cells[m_selectedCell]);
    if (m_selectedRow >= int(list.size()))
        return kNoStock;
    const SecurityId& security = list[m_selectedRow].security;
    return g_stockTable->FindIndex(security.code, security.market);
}

bool RankingBoard::SelectAt(QPoint point)
{
    for (int cell = 0; cell < int(m_cells.size()); ++cell) {
        const QRect rows = CellRect(cell).adjusted(0, kTitleHeight - 1, 0, 0);
        const int row = (point.y() - rows.top()) / kRowHeight;
        if (rows.contains(point) && row < std::min(RowsPerList(), int(List(m_cells[cell]).size()))) {
            m_selectedCell = cell;
            m_selectedRow = row;
            return true;
        }
    }
    return false;
}

bool RankingBoard::MoveSelection(int key)
{
    const int rows = RowsPerList();
    const int items = int(m_cells.size()) * rows;
    int item = m_selectedCell * rows + std::min(m_selectedRow, rows - 1) + items;
    switch (key) {
    case Qt::Key_Up: --item; break;
    case Qt::Key_Down: ++item; break;
    case Qt::Key_Left: item -= m_gridRows * rows; break;
    case Qt::Key_Right: item += m_gridRows * rows; break;
    default: return false;
    }
    m_selectedCell = item % items / rows;
    m_selectedRow = item % rows;
    return true;
}

void RankingBoard::Draw(Canvas& canvas, const QWidget* window) const
{
    DrawGrid(canvas, window);
    canvas.SelectFont(KitFont::Message);
    for (int cell = 0; cell < int(m_cells.size()); ++cell)
        DrawList(canvas, cell, window);
}

void RankingBoard::DrawGrid(Canvas& canvas, const QWidget* window) const
{
    g_markTips.RemoveWindowRegions(window);
    for (int cell = 0; cell < int(m_cells.size()); ++cell) {
        const QRect place = CellRect(cell);
        if (cell >= m_gridRows)
            canvas.DrawLine(place.left(), place.top(), place.left(), place.bottom() + 1);
        if (cell % m_gridRows > 0)
            canvas.DrawLine(place.left(), place.top(), place.right() + 1, place.top());
    }
}

void RankingBoard::DrawList(Canvas& canvas, int cell, const QWidget* window) const
{
    const QRect place = CellRect(cell);
    const RankingType type = m_cells[cell];
    const ranking_list& list = List(type);
    const int third = place.width() / 3;
    const auto clip = canvas.ClipTo(place);
    canvas.PrintTextInRect({place.topLeft(), QSize(place.width(), kTitleHeight)}, SchemeColor(ColorSlot::Title),
                           Qt::AlignCenter, RankingTitle(type));
    for (int row = 0; row < std::min(RowsPerList(), int(list.size())); ++row) {
        const ranking_entry& entry = list[row];
        const stock_code_record* stock = g_stockTable->FindRecord(entry.security.code, entry.security.market);
        if (!stock)
            continue;
        const QPoint at(place.left() + 5, place.top() + kTitleHeight + row * kRowHeight);
        QSize name = DrawRankedName(canvas, at, *stock);
        name.rwidth() += DrawStockMark(canvas, stock, at + QPoint(name.width(), 0), window).width();
        if (cell == m_selectedCell && row == m_selectedRow)
            canvas.DrawRectEx(QRect(at, name).adjusted(-2, -1, 2, 2), g_drawKit.GetPen(KitPen::GridSelection));
        if (entry.price != kNoValue && entry.price >= kMinPrice)
            canvas.PrintPrice(place.left() + third, at.y(), entry.price, g_stockTable->GetPrevClose(stock),
                              GetPriceDecimals(stock), third);
        if (entry.value != kNoValue)
            DrawValue(canvas, type, entry.value, place.left() + 2 * third - 3, at.y(), third);
    }
}
