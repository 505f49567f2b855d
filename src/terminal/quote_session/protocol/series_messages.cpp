// CQuoteProtocol: minutes, trades, order books and bars.
#include "terminal/quote_session/protocol/quote_protocol.h"

#include "platform/files.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

namespace {

// The quote that precedes the minutes and the price table.
constexpr QuoteForm kLeadingQuote{.fiveLevels = false};

// The newest bar was cached while its day was still running, so the live quote brings it up to date.
std::vector<kline_bar> ReadCachedBars(const stock_code_record* stock, const bar_request& request)
{
    const int page = std::max(1, (request.start + request.count) / g_barPageSize);
    std::vector<kline_bar> bars = ReadBarCache(stock, request.period, page, request.count);
    const quote_snapshot quote = g_stockTable->GetQuote(stock);
    if (!bars.empty() && bars.back().date == g_localDataDate && IsQuoteComplete(quote))
        bars.back() = MakeDayBar(stock, quote, g_localDataDate);
    return bars;
}

template <PlainRecord Record>
bool MergeDownload(bool (*merge)(const SecurityId&, std::span<const Record>), const SecurityId& security,
                   QByteArrayView bytes)
{
    const auto records = ParseRecords<Record>(bytes.chopped(bytes.size() % sizeof(Record)));
    return records.empty() || merge(security, records);
}

} // namespace

std::optional<minute_day> CQuoteProtocol::FindCachedMinuteData(Stock stock, int elapsed, const SessionTable& sessions)
{
    const std::optional<MinuteSeries> cached = ReadMinuteCache(stock);
    if (!cached || cached->front().minute <= 0 || elapsed <= 0 || elapsed > kMinutePointsPerDay)
        return std::nullopt;
    // A point carries the minute at which it begins, a bar the one at which it ends.
    const int shift = GetBarEndMinute(0, 1, sessions) - cached->front().minute;
    const minute_point& newest = (*cached)[elapsed - 1];
    if (newest.minute != GetBarEndMinute(elapsed - 1 - shift, 1, sessions) || newest.price <= kMinPrice)
        return std::nullopt;
    return minute_day{*cached, elapsed};
}

bool CQuoteProtocol::RequestMinuteData(Stock stock, bool withQuote)
{
    const BodyCode code = IsSmallFundCode(stock) ? BodyCode::FundMinuteData : BodyCode::MinuteData;
    return stock && Send(RequestBody(code).Security(stock->Id()).U16(withQuote).U16(0));
}

std::optional<minute_day> CQuoteProtocol::ReadMinuteData(Stock stock, bool withQuote) const
{
    if (!stock)
        return std::nullopt;
    ByteReader body = Body();
    const int count = body.I16();
    body.Skip(2);
    const quote_list_entry leading = withQuote ? DecodeQuoteEntry(body, kLeadingQuote) : quote_list_entry();
    const std::optional<minute_day> day = DecodeMinuteSeries(body, count, GetSeriesForm(*stock));
    if (!day)
        return std::nullopt;
    if (leading.security == stock->Id())
        g_stockTable->SetQuote(stock->market, stock->position, leading.quote);
    WriteMinuteCache(stock, day->points);
    return day;
}

bool CQuoteProtocol::RequestHistoryMinuteData(Stock stock, int date)
{
    const BodyCode code = IsSmallFundCode(stock) ? BodyCode::FundHistoryMinuteData : BodyCode::HistoryMinuteData;
    return stock && Send(RequestBody(code).Date(date).ListEntry(stock->Id()));
}

std::optional<minute_day> CQuoteProtocol::ReadHistoryMinuteData(Stock stock, int date) const
{
    ByteReader body = Body();
    const int count = body.I16();
    const float prevClose = body.F32();
    std::optional<minute_day> day = stock ? DecodeMinuteSeries(body, count, GetSeriesForm(*stock)) : std::nullopt;
    if (!day)
        return std::nullopt;
    day->prevClose = prevClose;
    if (date > 0)
        WriteMinuteCache(stock, date, std::bit_cast<uint32_t>(prevClose), day->points);
    return day;
}

bool CQuoteProtocol::RequestBidAskForceSeries(Stock stock)
{
    return stock && Send(RequestBody(BodyCode::BidAskForceSeries).Security(stock->Id()));
}

void CQuoteProtocol::ReadBidAskForceSeries(std::span<minute_point> points) const
{
    const std::vector<minute_point> pairs = OrEmpty(DecodeValuePairs(Body(), int(points.size())));
    for (size_t i = 0; i < pairs.size(); ++i) {
        points[i].bidSum = pairs[i].bidSum;
        points[i].askSum = pairs[i].askSum;
    }
}

bool CQuoteProtocol::RequestVolumeRatioSeries(Stock stock)
{
    return stock && Send(RequestBody(BodyCode::VolumeRatioSeries).Security(stock->Id()));
}

std::vector<float> CQuoteProtocol::ReadVolumeRatioSeries(Stock stock, int room) const
{
    return OrEmpty(stock ? DecodeRatioSeries(Body(), room, GetSeriesForm(*stock)) : std::nullopt);
}

bool CQuoteProtocol::RequestMarketStatistics(Stock index)
{
    return index && Send(RequestBody(BodyCode::MarketStatistics).Security(index->Id()));
}

bool CQuoteProtocol::ReadMarketStatistics(stock_code_record* index) const
{
    const auto statistics = index ? DecodeMarketStatistics(Body(), GetSeriesForm(*index)) : std::nullopt;
    if (!statistics)
        return false;
    for (size_t i = 0; i < statistics->values.size(); ++i)
        index->statistics[i] = statistics->values[i];
    index->longShortSide = statistics->longShortSide;
    index->balancePrice = statistics->balancePrice;
    index->stopPrice = statistics->stopPrice;
    index->targetPrice = statistics->targetPrice;
    return true;
}

bool CQuoteProtocol::RequestPriceTable(Stock stock)
{
    return stock && Send(RequestBody(BodyCode::PriceTable).Security(stock->Id()));
}

std::vector<price_table_entry> CQuoteProtocol::ReadPriceTable(Stock stock, int room) const
{
    ByteReader body = Body();
    const int count = body.I16();
    DecodeQuoteEntry(body, kLeadingQuote);
    return OrEmpty(stock ? DecodePriceTable(body, count, room, GetSeriesForm(*stock)) : std::nullopt);
}

bool CQuoteProtocol::RequestHistoryPriceTable(Stock stock, int date)
{
    return stock && Send(RequestBody(BodyCode::HistoryPriceTable).Date(date).Security(stock->Id()));
}

dated_series<price_table_entry> CQuoteProtocol::ReadHistoryPriceTable(Stock stock, int room) const
{
    ByteReader body = Body();
    const int count = body.I16();
    return {body.I32(), OrEmpty(stock ? DecodePriceTable(body, count, room, GetSeriesForm(*stock)) : std::nullopt)};
}

bool CQuoteProtocol::RequestTicks(Stock stock, int start, int count, bool fundForm)
{
    const BodyCode code = fundForm ? BodyCode::FundTicks : BodyCode::Ticks;
    return stock && Send(RequestBody(code).Security(stock->Id()).U16(start).U16(count));
}

std::vector<tick_trade> CQuoteProtocol::ReadTicks(Stock stock, int room, bool keepInCache) const
{
    ByteReader body = Body();
    const int count = body.I16();
    auto ticks = OrEmpty(stock ? DecodeTicks(body, count, room, GetSeriesForm(*stock), true) : std::nullopt);
    if (keepInCache && !ticks.empty())
        WriteTickCache(stock, ticks);
    return ticks;
}

bool CQuoteProtocol::RequestHistoryTicks(Stock stock, int date, int start, int count)
{
    const BodyCode code = IsSmallFundCode(stock) ? BodyCode::FundHistoryTicks : BodyCode::HistoryTicks;
    return stock && Send(RequestBody(code).Date(date).Security(stock->Id()).U16(start).U16(count));
}

dated_series<tick_trade> CQuoteProtocol::ReadHistoryTicks(Stock stock, int room) const
{
    if (!stock)
        return {};
    ByteReader body = Body();
    const int count = body.I16();
    const SeriesForm form = GetSeriesForm(*stock);
    return {body.I32(), OrEmpty(DecodeTicks(body, count, room, form, form.smallFund))};
}

bool CQuoteProtocol::RequestBookHistory(Stock stock, int start, int count)
{
    return stock && Send(RequestBody(BodyCode::BookHistory).Security(stock->Id()).U16(start).U16(count));
}

std::vector<book_record> CQuoteProtocol::ReadBookHistory(Stock stock, int room, bool keepInCache) const
{
    ByteReader body = Body();
    const int count = body.I16();
    auto records = stock ? DecodeBookRecords(body, count, room, GetSeriesForm(*stock)) : std::nullopt;
    if (keepInCache && records)
        WriteTickStatCache(stock, *records);
    return OrEmpty(std::move(records));
}

bool CQuoteProtocol::RequestHistoryBook(Stock stock, int date, int start, int count)
{
    return stock && Send(RequestBody(BodyCode::HistoryBook).Date(date).Security(stock->Id()).U16(start).U16(count));
}

std::vector<book_record> CQuoteProtocol::ReadHistoryBook(Stock stock, int room) const
{
    ByteReader body = Body();
    const int count = body.I16();
    body.Skip(2); // the day, which no window uses
    return OrEmpty(stock ? DecodeBookRecords(body, count, room, GetSeriesForm(*stock)) : std::nullopt);
}

bool CQuoteProtocol::RequestBigOrders(int position)
{
    return Send(RequestBody(BodyCode::BigOrders).I32(position).I32(g_settings.bigVolTick).U32(0));
}

big_order_page CQuoteProtocol::ReadBigOrders(int room) const
{
    ByteReader body = Body();
    const int32_t position = body.I32();
    const int count = body.I32();
    auto records = DecodeRecords<big_order_record>(body, count, room);
    return records ? big_order_page{position, std::move(*records)} : big_order_page();
}

bool CQuoteProtocol::RequestTickByTickCount(Stock stock, int position)
{
    return stock && IsDeepQuoteOn() &&
           Send(RequestBody(BodyCode::TickByTickCount).Security(stock->Id()).I32(position).U16(0));
}

std::optional<int> CQuoteProtocol::ReadTickByTickCount(Stock stock) const
{
    ByteReader body = Body();
    const SecurityId answered{body.U16(), body.Text(kCodeWidth)};
    const int count = body.I32();
    return stock && answered == stock->Id() ? IfWhole(body, count) : std::nullopt;
}

bool CQuoteProtocol::RequestTickByTick(Stock stock, int start, int count, bool backwards)
{
    const BodyCode code = backwards ? BodyCode::TickByTickBackwards : BodyCode::TickByTickForwards;
    return stock && IsDeepQuoteOn() && Send(RequestBody(code).Security(stock->Id()).I32(start).U16(count));
}

tick_by_tick_page CQuoteProtocol::ReadTickByTick(int room) const
{
    return OrEmpty(DecodeTickByTick(Unscramble(m_quotes.Answer().body, Scrambling::TickByTick), room));
}

bar_request_result CQuoteProtocol::RequestBars(Stock stock, const bar_request& request)
{
    const KLINE_PERIOD period = request.period;
    if (!stock || g_barRequestsHeld)
        return {bar_request_result::Withheld};
    if (request.allowLocal && !g_isOnline)
        return {bar_request_result::Served,
                ReadBarsBeforeEnd(stock, period, request.count, request.start, GetPeriodMultiple(period))};
    if (request.allowLocal) {
        if (std::vector<kline_bar> bars = ReadCachedBars(stock, request); !bars.empty())
            return {bar_request_result::Served, std::move(bars)};
    }
    if (period >= KLINE_PERIOD::Quarter && !HasServerFeature(ServerFeature::FundQuotes))
        return {bar_request_result::Withheld};

    RequestBody body(IsFundLikeCode(stock) ? BodyCode::FundBars : BodyCode::Bars);
    body.Security(stock->Id()).U16(int(period)).U16(request.multiple).U16(request.count).U16(request.start);
    return {Send(body) ? bar_request_result::Sent : bar_request_result::NotSent};
}

std::vector<kline_bar> CQuoteProtocol::ReadBars(Stock stock, KLINE_PERIOD period, int start) const
{
    std::vector<kline_bar> bars = OrEmpty(stock ? DecodeBars(Body(), GetSeriesForm(*stock)) : std::nullopt);
    if (!bars.empty() && start >= 0)
        WriteBarCache(stock, period, start / g_barPageSize + 1, bars);
    return bars;
}

bool CQuoteProtocol::RequestDownload(Stock stock, int fromDate, int toDate, DownloadKind kind)
{
    return stock && Send(RequestBody(BodyCode::Download).Security(stock->Id()).I32(fromDate).I32(toDate).Write(kind));
}

bool CQuoteProtocol::SaveDownloadAnswer(Stock stock) const
{
    if (!stock)
        return true;
    ByteReader body = Body();
    const auto kind = body.Read<DownloadKind>();
    const QByteArrayView records = body.Bytes(body.I32());
    switch (kind) {
    case DownloadKind::Day: return MergeDownload(MergeDayFile, stock->Id(), records);
    case DownloadKind::Exday: return MergeDownload(MergeExdayFile, stock->Id(), records);
    case DownloadKind::Min5: return MergeDownload(MergeMin5File, stock->Id(), records);
    }
    return true;
}
