#include "terminal/quote_units/lists/minute_list_unit.h"

#include "terminal/controls/draw/canvas.h"

namespace {

constexpr ListColumn kColumns[] = {{"时间", 22}, {"价格", 61}, {"成交量", 100}};

} // namespace

void CFsbUnit::LoadOffline()
{
    m_day = ReadCachedDay(*Record(), HistoryDate()).value_or(DaySeries());
    // The minutes after the cache was written are unknown, not idle.
    while (!HistoryDate() && Count() > 0 && m_day.points.back().volume == 0)
        m_day.points.pop_back();
}

bool CFsbUnit::RequestPage(int)
{
    StampRequest(kFirstPage);
    return RequestDay(*Record(), HistoryDate());
}

bool CFsbUnit::ReadPage(bool)
{
    m_day = ReadDay(*Record(), HistoryDate());
    return Count() > 0;
}

void CFsbUnit::OnStockPushed(StockIndex)
{
    if (HistoryDate() || !HasArrived())
        return;
    const int held = Count();
    FollowQuote(*Record(), m_day);
    OnRowsAppended(Count() - held, false);
}

std::span<const ListColumn> CFsbUnit::Columns() const
{
    return kColumns;
}

ListRow CFsbUnit::Row(int index) const
{
    const minute_point& point = m_day.points[index];
    const QString volume = IsIndex() ? FormatAmountShort(float(point.volume) * 10000) : FormatVolume(point.volume);
    return {MinuteCell(point.minute), PriceCell(point.price), {volume, SchemeColor(ColorSlot::Volume)}};
}
