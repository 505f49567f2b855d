#include "terminal/quote_units/lists/book_list_unit.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/units/unit_table.h"

#include <QKeyEvent>

namespace {

constexpr int kBookPageSize = 20;
constexpr int kSmallFirstPage = 10;

constexpr ListColumn kWideColumns[] = {{"时间", 8},  {"卖⑤", 16}, {"卖④", 24}, {"卖③", 32}, {"卖②", 40}, {"卖①", 48},
                                       {"成交", 57}, {"买①", 68}, {"买②", 76}, {"买③", 84}, {"买④", 92}, {"买⑤", 100}};
// The trade, then the price and volume of an ask and of a bid.
constexpr ListColumn kNarrowColumns[] = {{"", 20}, {"", 41}, {"", 59}, {"", 82}, {"", 100}};

// Places in a row.
constexpr int kTradePrice = 1 + kBookLevels;
constexpr int kPriceCount = 2 * kBookLevels + 1;

QString BookVolumeText(uint32_t volume)
{
    if (volume > 4'000'000'000U)
        return "--- ";
    if (volume < 10000)
        return Format("%d", volume);
    return volume < 100000 ? Format("%7.1fW", volume * 0.0001) : Format("%6dW", volume / 10000);
}

} // namespace

bool CMmpUnit::RequestTrades(int start)
{
    if (IsIndex() || IsDsStock())
        return false;
    if (HistoryDate()) {
        StampRequest(start > 0 ? kOlderHistoryPage : kFirstPage);
        return g_quoteProtocol->RequestHistoryBook(Record(), HistoryDate(), start, kBookPageSize);
    }
    StampRequest(start > 0 ? kOlderPage : kFirstPage);
    return g_quoteProtocol->RequestBookHistory(Record(), start,
                                               start == 0 && IsSmall() ? kSmallFirstPage : kBookPageSize);
}

std::vector<book_record> CMmpUnit::ReadTrades(bool first) const
{
    return HistoryDate() ? g_quoteProtocol->ReadHistoryBook(Record(), kBookPageSize)
                         : g_quoteProtocol->ReadBookHistory(Record(), kBookPageSize, first);
}

std::vector<book_record> CMmpUnit::ReadCachedTrades() const
{
    return HistoryDate() || IsIndex() ? std::vector<book_record>() : ReadTickStatCache(Record());
}

std::optional<book_record> CMmpUnit::TradeBetween(const quote_snapshot& before, const quote_snapshot& now) const
{
    if (now.volume <= before.volume)
        return std::nullopt;
    book_record book{.minute = int16_t(GetMinuteOfDay()),
                     .price = now.last,
                     .volume = now.volume - before.volume,
                     .flags = uint16_t(now.TradeDirection())};
    for (int level = 0; level < kBookLevels; ++level) {
        book.bidPrice[level] = now.bidPrice[level];
        book.bidVolume[level] = now.bidVolume[level];
        book.askPrice[level] = now.askPrice[level];
        book.askVolume[level] = now.askVolume[level];
    }
    return book;
}

ListRow CMmpUnit::Row(int index) const
{
    const book_record& book = Trades()[index];
    ListRow row(1 + 2 * kPriceCount);
    row[0] = MinuteCell(book.minute);
    const auto put = [&](int place, float price, uint32_t volume) {
        if (price <= kMinPrice && place != kTradePrice)
            return;
        const bool big = IsBigOrderAmount(float(volume) * price * 100, Record());
        row[place] = PriceCell(price);
        row[place + kPriceCount] = {IsSmall() && place == kTradePrice ? Format("%9d", volume) : BookVolumeText(volume),
                                    big ? kBigOrderColor : SchemeColor(ColorSlot::Volume)};
    };
    put(kTradePrice, book.price, book.volume);
    for (int level = 0; level < kBookLevels; ++level) {
        put(kTradePrice - 1 - level, book.askPrice[level], book.askVolume[level]);
        put(kTradePrice + 1 + level, book.bidPrice[level], book.bidVolume[level]);
    }
    return row;
}

std::span<const ListColumn> CMmpUnit::Columns() const
{
    if (IsSmall())
        return kNarrowColumns;
    return kWideColumns;
}

int CMmpUnit::RowHeight() const
{
    return IsSmall() ? kBookLevels * (LineHeight() - 2) + 4 : 2 * LineHeight() + 2;
}

void CMmpUnit::keyPressEvent(QKeyEvent* event)
{
    if (IsIndex())
        event->ignore();
    else
        CTradeListUnit::keyPressEvent(event);
}

void CMmpUnit::Draw(Canvas& canvas)
{
    if (!IsIndex())
        return CTradeListUnit::Draw(canvas);
    DrawSidePanelEdges(canvas, rect(), Table().HostKind());
    canvas.SelectFont(KitFont::Message);
    canvas.PrintText(28, 50, SchemeColor(ColorSlot::ChartText), "指数无买卖盘数据");
}

void CMmpUnit::DrawRow(Canvas& canvas, int index, const QRect& place) const
{
    ListCell side;
    if (Trades()[index].flags == kBought)
        side = {"B", SchemeColor(ColorSlot::Up)};
    else if (Trades()[index].flags == kSold)
        side = {"S", SchemeColor(IsSmall() ? ColorSlot::DownText : ColorSlot::DownBar)};

    if (IsSmall())
        DrawNarrowRow(canvas, Row(index), side, place);
    else
        DrawWideRow(canvas, Row(index), side, place);
    canvas.DrawLine(place.left(), place.bottom(), place.right() + 1, place.bottom());
}

void CMmpUnit::DrawWideRow(Canvas& canvas, const ListRow& row, const ListCell& side, const QRect& place) const
{
    const QRect upper(place.left(), place.top(), place.width(), LineHeight());
    const QRect lower = upper.translated(0, LineHeight());
    DrawCell(canvas, CellRect(place, 0), row[0], Qt::AlignLeft);
    for (int column = 1; column <= kPriceCount; ++column) {
        DrawCell(canvas, CellRect(upper, column), row[column]);
        DrawCell(canvas, CellRect(lower, column), row[column + kPriceCount]);
    }
    const QRect trade = CellRect(lower, kTradePrice);
    const int right =
        trade.right() + 3 + canvas.PrintText(trade.right() + 3, trade.top(), side.color, side.text).width();
    for (const int x : {trade.left() + 6, std::max(right, trade.right() + LineHeight())})
        canvas.DrawDottedLine(x, place.top(), x, place.bottom(), SchemeColor(ColorSlot::Axis), 2);
}

void CMmpUnit::DrawNarrowRow(Canvas& canvas, const ListRow& row, const ListCell& side, const QRect& place) const
{
    const ListCell trade[kBookLevels] = {row[0], row[kTradePrice], row[kTradePrice + kPriceCount], side};
    const int lineHeight = LineHeight() - 2;
    canvas.SelectFont(KitFont::Small);
    for (int line = 0; line < kBookLevels; ++line) {
        const int ask = 1 + line;
        const int bid = kTradePrice + 1 + line;
        const QRect lineRect(place.left(), place.top() + 1 + line * lineHeight, place.width(), lineHeight);
        int column = 0;
        for (const ListCell& cell : {trade[line], row[ask], row[ask + kPriceCount], row[bid], row[bid + kPriceCount]})
            DrawCell(canvas, CellRect(lineRect, column++), cell);
    }
}
