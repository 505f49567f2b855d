#include "terminal/quote_units/panels/depth_units.h"

#include "platform/format.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_units/lists/list_unit.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

using enum BookSide;

constexpr int kDeepRowHeight = 18;
constexpr int kQueueRowHeight = 17;
// The rows of single orders that each side shows at the least.
constexpr int kQueueRowsAtLeast = 2;
constexpr int kMaxSeatLines = 100;
constexpr int kSeatLinesRequest = 1;

// Points at the level that holds the side's average price, or from the last level towards an average beyond it.
QString AverageMark(const std::vector<BookLevel>& levels, int level, BookSide side, float average)
{
    const float price = levels[level].price;
    if (price < kMinPrice || average < kMinPrice)
        return {};
    if (std::abs(price - average) < kMinPrice)
        return "←";
    const float beyond = side == Ask ? average - price : price - average;
    if (level + 1 < int(levels.size()) || beyond < 0)
        return {};
    const bool far = beyond >= std::abs(price - levels[0].price);
    return side == Ask ? (far ? "▲" : "△") : (far ? "▼" : "▽");
}

} // namespace

QSize CHq10Unit::sizeHint() const
{
    return {g_settings.fixedWidth, (4 * kBookLevels + 2) * kDeepRowHeight + 6};
}

void CDeepQuoteUnit::OnSubjectChanged()
{
    m_answered = false;
    OnQuote();
}

void CDeepQuoteUnit::RequestData()
{
    m_answered = false;
    CPanelUnit::RequestData();
}

void CDeepQuoteUnit::OnAnswer(int kind)
{
    m_answered = true;
    CPanelUnit::OnAnswer(kind);
}

void CDeepQuoteUnit::OnStockPushed(StockIndex)
{
    if (m_answered)
        OnQuote();
}

void CDeepQuoteUnit::OnQuote()
{
    m_quote = Quote();
    m_extra = g_stockTable->GetQuoteExtra(Record());
    Invalidate();
}

void CHq10Unit::DrawPanel(Canvas& canvas)
{
    if (!HasDeepBook())
        return;
    const quote_snapshot& quote = HeldQuote();
    const quote_extra& extra = HeldExtra();
    const OrderBook book(quote, extra);
    PanelSheet sheet(canvas, width(), PriceDecimals(), quote.prevClose);
    sheet.y = 1;
    sheet.rowHeight = kDeepRowHeight;
    sheet.bottom = height();
    for (const BookSide side : {Ask, Bid}) {
        const auto row = [&](int position, BookLevel level) {
            const QString mark = side == Ask ? AverageMark(book.asks, position, side, extra.averageAsk)
                                             : AverageMark(book.bids, position, side, extra.averageBid);
            sheet.Row(LevelCaption(side, position), sheet.Price(level.price), mark, CountFigure(level.volume));
        };
        if (g_settings.pillarBsChart)
            sheet.Bars(book, side);
        else
            PanelSheet::ForEachLevel(book, side, row);
        sheet.Rule(1);
    }
    sheet.Row("卖均", sheet.Price(extra.averageAsk), "总卖", VolumeFigure(extra.totalAskVolume));
    sheet.Row("买均", sheet.Price(extra.averageBid), "总买", VolumeFigure(extra.totalBidVolume));
}

// Three cells of a quarter of the room each, right-aligned: the price, the level's volume and its order count, which
// has five pixels more and reaches into the volume's. In a narrow unit no figure runs into another: a volume before a
// long count ends sooner, a price that would reach the caption moves right into the room that the volume leaves, a
// volume wider than its cell takes what the price leaves, and what still has no room shows shorter or cut.
QueueHeadCells LayOutQueueHead(int width, int captionWidth, int priceWidth, int volumeWidth, int countWidth)
{
    constexpr int kGap = PanelSheet::kGap;
    const int inner = width - 6, quarter = inner / 4;
    const int volumeLeft = 2 * inner / 4 + 5;
    QueueHeadCells cells;
    cells.countLeft = 3 * inner / 4;
    cells.countWidth = quarter + 5;
    const int countStart = countWidth > 0 ? cells.countLeft + cells.countWidth - countWidth : width;
    cells.volumeEnd = std::min(volumeLeft + quarter, countStart - kGap);
    cells.priceFrom = kQueueCaptionLeft + captionWidth + kGap;
    const int priceRoomEnd = std::max(volumeLeft, cells.volumeEnd - volumeWidth) - kGap;
    cells.priceEnd = std::min(std::max(2 * quarter - 5, cells.priceFrom + priceWidth), priceRoomEnd);
    cells.volumeFrom = std::max(cells.priceFrom, cells.priceEnd) + kGap;
    return cells;
}

QueueRowCell LayOutQueueRow(int width, int column)
{
    const int left = column * (width - 2) / kQueueColumns + 1;
    return {.from = column == 0 ? left : left + PanelSheet::kGap, .left = left, .width = (width - 2) / kQueueColumns};
}

// Each side's head and its first rows of single orders, under the two pixels above each side.
QSize CQueueUnit::minimumSizeHint() const
{
    return {0, 2 * (2 + (1 + kQueueRowsAtLeast) * kQueueRowHeight + 1)};
}

void CQueueUnit::DrawPanel(Canvas& canvas)
{
    if (!HasDeepBook())
        return;
    if (m_onlySide)
        return DrawQueue(canvas, *m_onlySide, 2, height());
    const int half = height() / 2;
    DrawQueue(canvas, Ask, 2, half);
    canvas.DrawLine(0, half, width(), half);
    DrawQueue(canvas, Bid, half + 2, half);
}

void CQueueUnit::DrawQueue(Canvas& canvas, BookSide side, int top, int room) const
{
    if (room < 2 * kQueueRowHeight)
        return;
    const quote_snapshot& quote = HeldQuote();
    const quote_extra& extra = HeldExtra();
    const OrderBook book(quote, 1);
    const BookLevel best = side == Bid ? book.bids[0] : book.asks[0];
    const int orders = side == Bid ? extra.bidOrderCount : extra.askOrderCount;

    PanelSheet sheet(canvas, width(), PriceDecimals(), quote.prevClose);
    const QString caption = LevelCaption(side, 0);
    const PanelFigure price = sheet.Price(best.price);
    const PanelFigure count = FigureIf(orders > 0, {QString::number(orders) + (orders > 999 ? "" : "笔")});
    const CellFont& font = canvas.Font();
    const PanelFigure volume = CountFigure(best.volume);
    const QueueHeadCells cells = LayOutQueueHead(width(), font.Width(caption), font.Width(price.text),
                                                 font.Width(volume.text), font.Width(count.text));
    sheet.y = top;
    sheet.Caption(kQueueCaptionLeft, caption);
    if (cells.priceEnd > cells.priceFrom)
        sheet.PutFrom(cells.priceFrom, cells.priceFrom, cells.priceEnd - cells.priceFrom, price);
    if (cells.volumeEnd > cells.volumeFrom)
        sheet.PutFrom(cells.volumeFrom, cells.volumeFrom, cells.volumeEnd - cells.volumeFrom, volume);
    sheet.Put(cells.countLeft, cells.countWidth, count);
    canvas.DrawDottedLine(0, top + kQueueRowHeight, width(), top + kQueueRowHeight, SchemeColor(ColorSlot::Axis), 2);

    const int shown = std::min(
        {orders, quote_extra::kQueueLength + 1, (room - kQueueRowHeight - 1) / kQueueRowHeight * kQueueColumns});
    for (int i = 0; i < shown; ++i) {
        PanelFigure figure{"....", SchemeColor(ColorSlot::Volume)};
        if (i < quote_extra::kQueueLength) {
            const uint32_t volume = side == Bid ? extra.bidQueue[i] : extra.askQueue[i];
            figure.text = QString::number(volume);
            figure.shorter = FormatVolume(volume);
            if (IsBigOrderVolume(volume, Record()))
                figure.color = kBigOrderColor;
        }
        const QueueRowCell cell = LayOutQueueRow(width(), i % kQueueColumns);
        sheet.PutFrom(cell.from, cell.left, cell.width, figure, (i / kQueueColumns + 1) * kQueueRowHeight + 1);
    }
}

void CQueueUnit::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_onlySide = m_onlySide ? std::nullopt : std::optional(event->pos().y() < height() / 2 ? Ask : Bid);
    Invalidate();
}

void CBTurnUnit::RequestData()
{
    m_answered = false;
    if (!HasBrokerSeats() || !g_isOnline) {
        m_lines.clear();
        return;
    }
    StampRequest(kSeatLinesRequest);
    g_quoteProtocol->RequestExtTextLines(Record(), Type() == UnitType::STURN_UNIT, kMaxSeatLines);
}

void CBTurnUnit::OnAnswer(int)
{
    m_answered = true;
    m_lines.clear();
    for (const ext_text_line& line : g_quoteProtocol->ReadExtTextLines(kMaxSeatLines))
        m_lines << line.Text();
    Invalidate();
}

void CBTurnUnit::OnQuote()
{
    if (m_answered)
        RequestData();
}

QRect CBTurnUnit::CellOf(int line) const
{
    constexpr int kColumns = 4;
    const int rows = (height() - 28) / kDeepRowHeight;
    if (rows <= 0 || line >= rows * kColumns)
        return {};
    const int span = g_settings.fixedWidth - 6;
    return {3 + line / rows * span / kColumns, 4 + line % rows * kDeepRowHeight, span / kColumns, kDeepRowHeight};
}

void CBTurnUnit::DrawPanel(Canvas& canvas)
{
    constexpr int kNameStart = 7;
    for (int i = 0; i < m_lines.size() && !CellOf(i).isEmpty(); ++i) {
        const QString& line = m_lines[i];
        const QRect cell = CellOf(i);
        // Such a line starts a price level; the others hold a seat's number and then its broker's name.
        const bool level = line.isEmpty() || QStringView(u" +-").contains(line[0]);
        {
            const auto clip = canvas.ClipTo(cell);
            canvas.PrintText(cell.x() + 4, cell.y(), SchemeColor(level ? ColorSlot::Volume : ColorSlot::ChartText),
                             line);
        }
        if (i != m_hovered)
            continue;
        const QColor color = SchemeColor(ColorSlot::DownText);
        canvas.DrawRectEx(cell.translated(0, -1), {color});
        if (!level)
            canvas.PrintText(7, height() - 24, color, line.size() > kNameStart ? line.mid(kNameStart) : line);
    }
}

void CBTurnUnit::mouseMoveEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (CellOf(i).contains(event->pos()) && std::exchange(m_hovered, i) != i)
            Invalidate();
}
