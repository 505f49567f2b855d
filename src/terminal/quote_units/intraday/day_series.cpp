#include "terminal/quote_units/intraday/day_series.h"

#include "platform/numbers.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

#include <bit>

namespace {

// An index's minute volumes arrive in hundreds of yuan.
constexpr uint32_t kIndexVolumeFactor = 100;
constexpr uint32_t kLargestVolume = 2'100'000'000;

bool IsPrice(float value)
{
    return value >= kMinPrice && std::isfinite(value);
}

float PriceOr(float value, float fallback)
{
    return IsPrice(value) ? value : fallback;
}

bool IsFutures(const stock_code_record& stock)
{
    return stock.category == MarketCategory::Futures;
}

float ReferenceOf(const quote_snapshot& quote)
{
    return PriceOr(quote.prevClose, quote.open);
}

// What the first minute takes where it has no values of its own.
minute_point OpeningPoint(const stock_code_record& stock, float prevClose)
{
    const quote_snapshot quote = g_stockTable->GetQuote(&stock);
    minute_point point{.price = prevClose, .average = prevClose};
    if (IsFutures(stock)) {
        const int32_t before = g_stockTable->GetDsQuoteExtra(&stock).futures.prevOpenInterest;
        point.openInterest = before ? before : int32_t(quote.openInterest);
    } else if (IsSmallFundCode(&stock)) {
        const etf_entry* etf = FindEtf(&stock);
        const float value = etf && etf->market == MARKET_SH
                                ? g_stockTable->GetQuoteByCode(etf->referenceCode, etf->market).prevClose
                                : quote.furtherPrice / 100;
        point.iopv = PriceOr(value, prevClose);
    }
    return point;
}

void FillFromPrevious(const stock_code_record& stock, minute_point& point, const minute_point& previous)
{
    point.average = IsPrice(point.price) ? PriceOr(point.average, previous.average) : previous.average;
    point.price = PriceOr(point.price, previous.price);
    if (IsFutures(stock) ? point.openInterest == 0 : !IsPrice(point.iopv))
        point.openInterest = previous.openInterest;
}

int64_t SumOfVolumes(std::span<const minute_point> points)
{
    int64_t sum = 0;
    for (const minute_point& point : points)
        sum += point.volume;
    return sum;
}

// The additional markets' quotes give no average, so theirs is smoothed from the prices.
float AverageNow(const stock_code_record& stock, const quote_snapshot& quote, float previous, float price)
{
    if (g_stockTable->IsDsRecord(&stock))
        return previous * 0.94F + price * 0.06F;
    float average = GetAveragePrice(&stock, quote);
    if (!IsIndexRecord(&stock))
        return PriceOr(average, previous);
    // An index's average is reckoned from a base of its own; the chart draws it against the previous close.
    if (quote.IndexBaseValue() > kMinPrice)
        average *= quote.prevClose / quote.IndexBaseValue();
    return average < 0.1F ? previous : average;
}

void UpdateLastMinute(const stock_code_record& stock, const quote_snapshot& quote, DaySeries& day)
{
    const std::span<const minute_point> earlier = std::span(day.points).first(day.points.size() - 1);
    const minute_point previous = earlier.empty() ? OpeningPoint(stock, day.prevClose) : earlier.back();
    minute_point& point = day.points.back();
    point.price = PriceOr(quote.last, previous.price);
    point.average = AverageNow(stock, quote, previous.average, point.price);
    point.volume = Saturate<uint32_t>(DayVolume(stock, quote) - SumOfVolumes(earlier));
    if (IsFutures(stock))
        point.openInterest = int32_t(quote.openInterest);
    else if (IsSmallFundCode(&stock))
        point.iopv = PriceOr(quote.iopv, previous.iopv);

    const bool isIndex = IsIndexRecord(&stock);
    point.bidSum = isIndex ? quote.RisingCount() : 0;
    point.askSum = isIndex ? quote.FallingCount() : 0;
    for (int level = 0; !isIndex && level < kBookLevels; ++level) {
        point.bidSum += quote.bidVolume[level];
        point.askSum += quote.askVolume[level];
    }
}

DaySeries MakeToday(const stock_code_record& stock, std::span<const minute_point> points)
{
    const quote_snapshot quote = g_stockTable->GetQuote(&stock);
    DaySeries day = MakeDaySeries(stock, ReferenceOf(quote), points);
    // The table's quote may be older than the series, and must not take its last minute back.
    if (g_isOnline && day.Count() > 0 && IsPrice(quote.last) && DayVolume(stock, quote) >= SumOfVolumes(day.points))
        UpdateLastMinute(stock, quote, day);
    return day;
}

} // namespace

DaySeries MakeDaySeries(const stock_code_record& stock, float prevClose, std::span<const minute_point> points)
{
    const SessionTable sessions = GetTradingSessions(&stock);
    const int room = std::clamp(GetTradeMinutesPerDay(sessions), 0, kMaxMinutesPerDay);
    DaySeries day{PriceOr(prevClose, 0), {points.begin(), points.begin() + std::min<int>(std::ssize(points), room)}};
    const bool isIndex = IsIndexRecord(&stock);
    minute_point previous = OpeningPoint(stock, day.prevClose);
    for (int i = 0; minute_point & point : day.points) {
        point.minute = int16_t(GetBarEndMinute(i++, 1, sessions));
        FillFromPrevious(stock, point, previous);
        if (point.volume > kLargestVolume)
            point.volume = isIndex ? previous.volume : 0;
        else if (isIndex)
            point.volume /= kIndexVolumeFactor;
        previous = point;
    }
    return day;
}

bool RequestDay(const stock_code_record& stock, int date)
{
    if (date)
        return g_quoteProtocol->RequestHistoryMinuteData(&stock, date);
    return g_stockTable->IsDsRecord(&stock) ? g_quoteProtocol->RequestExtMinuteData(&stock)
                                            : g_quoteProtocol->RequestMinuteData(&stock);
}

DaySeries ReadDay(const stock_code_record& stock, int date)
{
    if (date) {
        // A day that is not over stays out of the cache of past days.
        const auto day = g_quoteProtocol->ReadHistoryMinuteData(&stock, date < g_today ? date : 0);
        return day ? MakeDaySeries(stock, day->prevClose, std::span(day->points).first(day->count)) : DaySeries();
    }
    if (g_stockTable->IsDsRecord(&stock))
        return MakeToday(stock, g_quoteProtocol->ReadExtMinuteData(kMaxMinutesPerDay));
    const minute_day day = g_quoteProtocol->ReadMinuteData(&stock).value_or(minute_day());
    return MakeToday(stock, std::span(day.points).first(day.count));
}

std::optional<DaySeries> ReadCachedDay(const stock_code_record& stock, int date)
{
    if (g_stockTable->IsDsRecord(&stock))
        return std::nullopt;
    if (date) {
        const auto day = ReadMinuteCache(&stock, date);
        if (!day)
            return std::nullopt;
        return MakeDaySeries(stock, std::bit_cast<float>(uint32_t(day->value)), MinuteSeries(day->points));
    }
    const int elapsed = std::min(ElapsedMinutes(stock), kMinutePointsPerDay);
    std::optional<MinuteSeries> points;
    if (!g_isOnline)
        points = ReadMinuteCache(&stock);
    else if (const auto day = CQuoteProtocol::FindCachedMinuteData(&stock, elapsed, GetTradingSessions(&stock)))
        points = day->points;
    if (!points)
        return std::nullopt;
    return MakeToday(stock, std::span(*points).first(std::max(elapsed, 0)));
}

bool RequestLiveQuote(const stock_code_record& stock)
{
    return g_stockTable->IsDsRecord(&stock) ? g_quoteProtocol->RequestExtQuote(&stock)
                                            : g_quoteProtocol->RequestQuote(&stock);
}

void ReadLiveQuote(const stock_code_record& stock)
{
    if (g_stockTable->IsDsRecord(&stock))
        g_quoteProtocol->ReadExtQuote();
    else
        g_quoteProtocol->ReadQuote(&stock);
}

int ElapsedMinutes(const stock_code_record& stock)
{
    const ds_trading_times* times = FindDsTimes(stock);
    return std::min(times ? GetDsElapsedMinutes(times) : GetElapsedTradeMinutes(GetTradingSessions(&stock)),
                    kMaxMinutesPerDay);
}

void FollowQuote(const stock_code_record& stock, DaySeries& today)
{
    const quote_snapshot quote = g_stockTable->GetQuote(&stock);
    const bool hadReference = IsPrice(today.prevClose);
    today.prevClose = PriceOr(ReferenceOf(quote), 0);
    // Minutes that were loaded before any quote may still lack their price.
    for (int i = 0; !hadReference && i < today.Count(); ++i)
        FillFromPrevious(stock, today.points[i], i ? today.points[i - 1] : OpeningPoint(stock, today.prevClose));

    const SessionTable sessions = GetTradingSessions(&stock);
    for (const int elapsed = ElapsedMinutes(stock); today.Count() < elapsed;) {
        minute_point point = today.points.empty() ? OpeningPoint(stock, today.prevClose) : today.points.back();
        point.minute = int16_t(GetBarEndMinute(today.Count(), 1, sessions));
        point.volume = 0;
        today.points.push_back(point);
    }
    if (today.Count() > 0)
        UpdateLastMinute(stock, quote, today);
}

int64_t DayVolume(const stock_code_record& stock, const quote_snapshot& quote)
{
    return IsIndexRecord(&stock) ? Saturate<uint32_t>(quote.amount * 0.0001) : quote.volume;
}

const ds_trading_times* FindDsTimes(const stock_code_record& stock)
{
    return g_stockTable->IsDsRecord(&stock) ? g_stockTable->GetDsMarketTimes(stock.dsTimesIndex) : nullptr;
}

std::vector<kline_bar> ReadKnownDayBars(const stock_code_record& stock)
{
    std::vector<kline_bar> bars = ReadBarCache(&stock, KLINE_PERIOD::Day, 1, g_barPageSize);
    return bars.empty() ? ReadBarFile(&stock, KLINE_PERIOD::Day, g_barPageSize) : bars;
}

int FindPrevTradingDate(std::span<const kline_bar> bars, int date)
{
    const auto bar = std::ranges::find(bars, date, &kline_bar::date);
    return bar == bars.end() || bar == bars.begin() ? GetPrevWeekday(date) : std::prev(bar)->date;
}

float FindPrevClose(const stock_code_record& stock, int date)
{
    if (date == 0 || date == g_today)
        return g_stockTable->GetPrevClose(&stock);
    if (const auto day = ReadMinuteCache(&stock, date))
        return std::bit_cast<float>(uint32_t(day->value));
    const std::vector<kline_bar> bars = ReadKnownDayBars(stock);
    const auto bar = std::ranges::find(bars, date, &kline_bar::date);
    return bar == bars.end() || bar == bars.begin() ? 0 : std::prev(bar)->close;
}
