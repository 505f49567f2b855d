#include "terminal/quote_units/lists/price_table_unit.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/prices.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

namespace {

constexpr int kMostLevels = 2000;
constexpr int kBarColumn = 2;
// Places in price_table_entry::volume.
constexpr int kTotal = 0;
constexpr int kByBuyers = 1;

constexpr ListColumn kNarrowColumns[] = {{"价格", 24}, {"成交量", 51}, {"", 74}, {"竞买率", 100}};
constexpr ListColumn kWideColumns[] = {{"价格", 14}, {"成交量", 30}, {"", 86}, {"竞买率", 100}};

} // namespace

bool CFjbUnit::RequestPage(int)
{
    m_volumeAsked = Quote().volume;
    StampRequest(kFirstPage);
    if (HistoryDate())
        return g_quoteProtocol->RequestHistoryPriceTable(Record(), HistoryDate());
    return IsDsStock() ? g_quoteProtocol->RequestExtPriceTable(Record()) : g_quoteProtocol->RequestPriceTable(Record());
}

bool CFjbUnit::ReadPage(bool)
{
    if (HistoryDate())
        m_levels = g_quoteProtocol->ReadHistoryPriceTable(Record(), kMostLevels).records;
    else
        m_levels = IsDsStock() ? g_quoteProtocol->ReadExtPriceTable(kMostLevels)
                               : g_quoteProtocol->ReadPriceTable(Record(), kMostLevels);
    std::ranges::sort(m_levels, std::greater(), [](const price_table_entry& level) { return int(level.price); });
    m_largestVolume = 1;
    for (const price_table_entry& level : m_levels)
        m_largestVolume = std::max(m_largestVolume, uint32_t(level.volume[kTotal]));
    return !m_levels.empty();
}

// It opens around the last price; a refresh leaves the page where it is.
void CFjbUnit::OnAnswer(int kind)
{
    const bool refresh = Count() > 0;
    const int lastShown = LastShown();
    CListUnit::OnAnswer(kind);
    const int last = PriceToInt(Record(), HistoryDate() ? PrevClose() : Quote().LastOrPrevClose(), PriceDecimals());
    const auto above = std::ranges::count_if(m_levels, [last](const auto& level) { return level.price > last; });
    ShowUpTo(refresh ? lastShown : int(above) + RowsPerPage() / 2);
}

void CFjbUnit::OnHostTimer(HostTimer timer)
{
    if (timer == HostTimer::TwoRefreshes && g_isOnline && HasArrived() && !IsPending() && !HistoryDate() &&
        Quote().volume != m_volumeAsked)
        SetPending(RequestPage(0));
}

std::span<const ListColumn> CFjbUnit::Columns() const
{
    return IsSmall() ? kNarrowColumns : kWideColumns;
}

ListRow CFjbUnit::Row(int index) const
{
    const price_table_entry& level = m_levels[index];
    const double total = level.volume[kTotal];
    return {PriceCell(IntToPrice(Record(), level.price, PriceDecimals())),
            {FormatVolume(level.volume[kTotal]), SchemeColor(ColorSlot::Volume)},
            {},
            {total > 0 ? Format("%.1f%%", level.volume[kByBuyers] * 100.0 / total) : QString(),
             SchemeColor(ColorSlot::ChartText)}};
}

void CFjbUnit::DrawRow(Canvas& canvas, int index, const QRect& place) const
{
    CListUnit::DrawRow(canvas, index, place);
    const price_table_entry& level = m_levels[index];
    const QRect room = CellRect(place, kBarColumn).adjusted(5, 4, -1, -4);
    const auto bar = [&](uint32_t volume) {
        const int64_t length = int64_t(room.width()) * std::min(volume, m_largestVolume) / m_largestVolume;
        return QRect(room.left(), room.top(), std::max(int(length), int(volume > 0)), room.height());
    };
    canvas.FillBar(bar(level.volume[kTotal]), KitFill::DownText);
    canvas.FillBar(bar(level.volume[kByBuyers]), KitFill::UpText);
}
