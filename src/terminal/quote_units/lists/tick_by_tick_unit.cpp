#include "terminal/quote_units/lists/tick_by_tick_unit.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

namespace {

constexpr int kPageSize = 180;
constexpr int kNewerTrades = 2;
constexpr int kTradeCount = 3;

constexpr ListColumn kColumns[] = {{"成交时间", 35}, {"价格", 64}, {"", 72}, {"成交量", 100}};

} // namespace

void CTick2Unit::ClearRows()
{
    m_trades.clear();
    m_received = 0;
    m_serverPosition = m_serverTotal = 0;
}

bool CTick2Unit::RequestPage(int)
{
    if (IsDsStock())
        return false;
    StampRequest(HasArrived() ? kOlderPage : kFirstPage);
    return g_quoteProtocol->RequestTickByTick(Record(), m_received,
                                              HasArrived() ? kPageSize : FirstPageSize(30, kPageSize), true);
}

bool CTick2Unit::ReadPage(bool first)
{
    const tick_by_tick_page page = g_quoteProtocol->ReadTickByTick(kPageSize);
    if (first)
        m_serverPosition = uint32_t(page.position);
    return Insert(0, page.records);
}

bool CTick2Unit::Insert(int position, const std::vector<tick_by_tick_record>& records)
{
    m_received += int(records.size());
    m_trades.insert(m_trades.begin() + position, records.begin(), records.end());
    std::erase_if(m_trades, [](const tick_by_tick_record& trade) { return trade.time == 0 || trade.price == 0; });
    for (size_t i = 1; i < m_trades.size(); ++i)
        if (m_trades[i].time < m_trades[i - 1].time)
            m_trades[i].time = m_trades[i - 1].time;
    return !records.empty();
}

void CTick2Unit::OnHostTimer(HostTimer timer)
{
    if (timer != HostTimer::EverySecond || !g_isOnline || !HasArrived() || IsPending())
        return;
    const bool behind = m_serverPosition < m_serverTotal;
    StampRequest(behind ? kNewerTrades : kTradeCount);
    SetPending(behind ? g_quoteProtocol->RequestTickByTick(Record(), int(m_serverPosition), kPageSize, false)
                      : g_quoteProtocol->RequestTickByTickCount(Record(), int(m_serverPosition)));
}

void CTick2Unit::OnAnswer(int kind)
{
    if (kind < kNewerTrades)
        return CListUnit::OnAnswer(kind);
    SetPending(false);
    if (kind == kTradeCount) {
        m_serverTotal = uint32_t(g_quoteProtocol->ReadTickByTickCount(Record()).value_or(0));
    } else if (kind == kNewerTrades) {
        const tick_by_tick_page page = g_quoteProtocol->ReadTickByTick(kPageSize);
        if (!Insert(Count(), page.records))
            return;
        m_serverPosition = uint32_t(page.position);
        ShowUpTo(Count() - 1);
    }
}

std::span<const ListColumn> CTick2Unit::Columns() const
{
    return kColumns;
}

ListRow CTick2Unit::Row(int index) const
{
    const tick_by_tick_record& trade = m_trades[index];
    int runStart = index;
    while (runStart > 0 && m_trades[runStart - 1].time == trade.time)
        --runStart;
    // Further trades of one second show their number in place of the time.
    const ListCell time = runStart < index && index != FirstShown()
                              ? ListCell{Format("%d", index - runStart + 1), kListGray}
                              : ListCell{FormatSecondsOfDay(trade.SecondOfDay()), SchemeColor(ColorSlot::ChartText)};

    ListCell mark;
    if (index > 0 && trade.price > m_trades[index - 1].price)
        mark = {"↑", SchemeColor(ColorSlot::Up)};
    else if (index > 0 && trade.price < m_trades[index - 1].price)
        mark = {"↓", SchemeColor(ColorSlot::DownText)};

    return {time,
            PriceCell(float(trade.price * 0.0001)),
            mark,
            {IsSmall() ? FormatVolume(trade.volume) : Format("%9d", trade.volume),
             IsBigOrderVolume(uint32_t(trade.volume), Record()) ? kBigOrderColor : SchemeColor(ColorSlot::Volume)}};
}

void CTick2Unit::DrawRow(Canvas& canvas, int index, const QRect& place) const
{
    if (index > FirstShown() && m_trades[index].time / 60 != m_trades[index - 1].time / 60)
        canvas.DrawDottedLine(place.left(), place.top(), place.right(), place.top(), SchemeColor(ColorSlot::Axis), 3);
    for (int column = 0; const ListCell& cell : Row(index))
        DrawCell(canvas, CellRect(place, column++), cell);
}
