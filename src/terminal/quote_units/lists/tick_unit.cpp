#include "terminal/quote_units/lists/tick_unit.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_units/intraday/day_series.h"
#include "terminal/units/unit_table.h"

namespace {

constexpr ListColumn kPlainColumns[] = {{"时间", 22}, {"价格", 57}, {"现量", 91}, {"", 100}};
constexpr ListColumn kCountedColumns[] = {{"时间", 22}, {"价格", 49}, {"现量", 76}, {"", 84}, {"", 100}};
constexpr ListColumn kFundColumns[] = {{"时间", 21}, {"价格", 43}, {"", 68}, {"现量", 93}, {"", 100}};
constexpr ListColumn kIndexColumns[] = {{"时间", 22}, {"价格", 61}, {"现量", 100}};
constexpr ListColumn kFuturesColumns[] = {{"时间", 21}, {"价格", 48}, {"现量", 65}, {"增仓", 82}, {"性质", 100}};

QColor SideColor(int side, ColorSlot neither)
{
    return SchemeColor(side == kBought ? ColorSlot::Up : side == kSold ? ColorSlot::DownText : neither);
}

const char* SideLetter(int side)
{
    return side == kBought ? "B" : side == kSold ? "S" : "";
}

// The change of the open interest, and the nature of the trade.
std::array<ListCell, 2> FuturesCells(const tick_trade& tick)
{
    const int side = tick.kind / kFuturesSideFactor;
    const int64_t closed = int64_t(tick.volume) * (tick.kind % kFuturesSideFactor) / 1000;
    const int64_t change = tick.volume - 2 * closed;
    const auto bySide = [side](const char* bought, const char* sold) {
        return side == kBought ? bought : side == kSold ? sold : " ";
    };
    const char* nature = closed == 0             ? "双开"
                         : closed == tick.volume ? "双平"
                         : change == 0           ? bySide("多换", "空换")
                         : change > 0            ? bySide("多开", "空开")
                                                 : bySide("多平", "空平");
    const QColor color = SideColor(side, ColorSlot::Unchanged);
    return {{{Format("%d", change), color}, {nature, color}}};
}

// What did not add to the open interest has closed a position.
int ClosingThousandths(int64_t volume, int64_t interestChange)
{
    const int64_t closed = std::clamp<int64_t>((volume - interestChange) / 2, 0, volume);
    return int((closed * 1000 + volume - 1) / volume);
}

int MinuteNow(const stock_code_record& stock)
{
    const ds_trading_times* times = FindDsTimes(stock);
    return times ? GetDsMinuteOfDay(*times) : GetMinuteOfDay();
}

} // namespace

bool RequestTickPage(const stock_code_record& stock, int date, int start, int count)
{
    if (date)
        return g_quoteProtocol->RequestHistoryTicks(&stock, date, start, count);
    return g_stockTable->IsDsRecord(&stock) ? g_quoteProtocol->RequestExtTicks(&stock, start, count)
                                            : g_quoteProtocol->RequestTicks(&stock, start, count, true);
}

std::vector<tick_trade> ReadTickPage(const stock_code_record& stock, int date, bool keepInCache)
{
    if (date)
        return g_quoteProtocol->ReadHistoryTicks(&stock, kTickPageSize).records;
    return g_stockTable->IsDsRecord(&stock) ? g_quoteProtocol->ReadExtTicks(kTickPageSize)
                                            : g_quoteProtocol->ReadTicks(&stock, kTickPageSize, keepInCache);
}

bool CTickUnit::RequestTrades(int start)
{
    const bool wholePage = start > 0 || HistoryDate() || IsDsStock();
    if (HistoryDate())
        StampRequest(start > 0 ? kOlderHistoryPage : kFirstPage);
    else
        StampRequest(wholePage ? kOlderPage : kFirstPage);
    return RequestTickPage(*Record(), HistoryDate(), start,
                           wholePage ? kTickPageSize : FirstPageSize(20, kTickPageSize));
}

std::vector<tick_trade> CTickUnit::ReadTrades(bool first) const
{
    return ReadTickPage(*Record(), HistoryDate(), first);
}

std::vector<tick_trade> CTickUnit::ReadCachedTrades() const
{
    if (HistoryDate())
        return ReadHistoryTickCache(Record(), HistoryDate()).value_or(std::vector<tick_trade>());
    return ReadTickCache(Record());
}

bool CTickUnit::IsValid(const tick_trade& tick) const
{
    return tick.minute >= 1 && tick.price >= 1 && tick.volume >= 0;
}

std::optional<tick_trade> CTickUnit::TradeBetween(const quote_snapshot& before, const quote_snapshot& now) const
{
    const int64_t volume = DayVolume(*Record(), now) - DayVolume(*Record(), before);
    const bool indexMoved = IsIndex() && std::abs(now.last - before.last) >= kMinPrice;
    if (volume <= 0 && !indexMoved)
        return std::nullopt;

    // The additional-market clock is left uncorrected when its server runs far ahead: a tick made here must still
    // not stand before those the server sent.
    const int newest = Trades().empty() ? 0 : Trades().back().minute;
    tick_trade tick{.minute = int16_t(std::max(MinuteNow(*Record()), newest)),
                    .price = PriceToInt(Record(), now.last, PriceDecimals()),
                    .volume = Saturate<int32_t>(std::max<int64_t>(volume, 0)),
                    .count = 0,
                    .kind = int16_t(IsIndex() ? kNoSide : now.TradeDirection())};
    if (IsFutures())
        tick.kind = int16_t(tick.kind * kFuturesSideFactor +
                            ClosingThousandths(volume, int64_t(now.openInterest) - before.openInterest));
    else if (IsSmallFundCode(Record()))
        tick.count = Saturate<int32_t>(now.iopv * 1000 + 0.5);
    else if (!IsIndex())
        tick.count = int32_t(now.tradeCount - before.tradeCount);
    return tick;
}

void CTickUnit::OnSubjectChanged()
{
    m_export.reset();
    CTradeListUnit::OnSubjectChanged();
}

bool CTickUnit::IsFutures() const
{
    return IsDsStock() && Record()->category == MarketCategory::Futures;
}

bool CTickUnit::ShowsTradeCount() const
{
    return !IsDsStock() && Table().HostKind() == UnitHostKind::Combination && !HistoryDate() &&
           (Record()->market == MARKET_SZ || (Count() > 0 && Trades().back().count > 0));
}

std::span<const ListColumn> CTickUnit::Columns() const
{
    if (IsFutures())
        return kFuturesColumns;
    if (IsIndex())
        return kIndexColumns;
    if (IsSmallFundCode(Record()))
        return kFundColumns;
    if (ShowsTradeCount())
        return kCountedColumns;
    return kPlainColumns;
}

ListRow CTickUnit::Row(int index) const
{
    const tick_trade& tick = Trades()[index];
    const ListCell time = MinuteCell(tick.minute);
    const ListCell price = PriceCell(IntToPrice(Record(), tick.price, PriceDecimals()));
    if (IsFutures()) {
        const auto [change, nature] = FuturesCells(tick);
        return {time, price, VolumeCell(tick), change, nature};
    }
    if (IsIndex())
        return {time, price, {FormatAmountShort(float(tick.volume) * 10000), SchemeColor(ColorSlot::Volume)}};
    if (IsSmallFundCode(Record()))
        return {time, price, FundValueCell(tick), VolumeCell(tick), SideCell(tick)};

    ListRow row{time, price, VolumeCell(tick), SideCell(tick)};
    if (ShowsTradeCount() && (tick.count > 0 || !IsSmall()))
        row.push_back({tick.count > 999 ? "---" : Format("%2d", tick.count), kListGray});
    return row;
}

ListCell CTickUnit::VolumeCell(const tick_trade& tick) const
{
    const QString text = IsSmall() ? FormatVolume(tick.volume) : Format("%9d", tick.volume);
    if (!g_settings.showBs && !IsFutures())
        return {text, SideColor(tick.kind, ColorSlot::Volume)};
    return {text, IsBigOrderVolume(tick.volume, Record()) ? kBigOrderColor : SchemeColor(ColorSlot::Volume)};
}

ListCell CTickUnit::SideCell(const tick_trade& tick) const
{
    if (!g_settings.showBs || (IsSmall() && tick.volume == 0))
        return {};
    return {SideLetter(tick.kind), SideColor(tick.kind, ColorSlot::Volume)};
}

// The last digits of the fund's reference value, and whether the price stands above or below it.
ListCell CTickUnit::FundValueCell(const tick_trade& tick) const
{
    if (tick.count <= 0)
        return {};
    const char* format = tick.price > tick.count ? "/%03d +" : tick.price < tick.count ? "/%03d -" : "/%03d";
    return {Format(format, tick.count % 1000), PriceColor(float(tick.price), float(tick.count))};
}

void CTickUnit::StartTextExport(const QString& path, std::function<void()> written)
{
    if (!Record())
        return;
    m_export = {path, std::move(written)};
    ContinueExport();
}

void CTickUnit::ContinueExport()
{
    if (!m_export)
        return;
    const auto isBeforeOpening = [](const tick_trade& tick) { return tick.minute > 6 * 60 && tick.minute <= 9 * 60; };
    if (std::ranges::none_of(Trades(), isBeforeOpening)) {
        RequestOlder();
        if (IsPending())
            return;
    }
    const Export job = *std::exchange(m_export, std::nullopt);
    if (!SaveFile(job.path, ToGbk(ExportText().replace("\n", "\r\n"))))
        ReportExportFailure();
    else
        job.written();
}

// Two of the heading's lines end in CR CR LF, as readers of these files expect.
QString CTickUnit::ExportText() const
{
    QString text = Format("                  %d %s (%s)\n", HistoryDate(), Record()->Name(), Record()->Code()) + "\r\n";
    text += Format("%5s\t%8s\t%8s\t%s\t", "时间", "价格", "现量", "笔数") + "\r\n";
    const bool withSide = !IsIndex() && !IsFutures();
    for (const tick_trade& tick : Trades()) {
        text += Format("%02d:%02d\t%8.3f\t%8u\t%s\t", tick.minute / 60, tick.minute % 60,
                       IntToPrice(Record(), tick.price, PriceDecimals()), tick.volume,
                       tick.count > 0 ? FormatInt(tick.count) : QString());
        if (const QString side = SideLetter(tick.kind); withSide && !side.isEmpty())
            text += side + "\t";
        text += "\n";
    }
    return text;
}
