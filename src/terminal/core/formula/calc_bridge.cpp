#include "terminal/core/formula/calc_bridge.h"

#include "platform/files.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calc_conversion.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/sessions.h"

#include <cstring>

static_assert(std::is_same_v<decltype(&ServeCalcDataRequest), CalcDataCallback>);

namespace {

constexpr int16_t kEarliestYear = 1990;
constexpr int kOpenEndDate = 99999999;
constexpr int kMaxQuotesAtOnce = 119;

struct Request {
    void* buffer;
    int count;
    tag_NTime start;
    tag_NTime end;
    bool adjust;
    uintptr_t extra;

    bool AsksSize() const { return count == CALC_ASK_SIZE; }
    bool HasRoom() const { return buffer && count > 0; }
    DateRange Dates() const { return {start.IsEmpty() ? 0 : start.Date(), end.IsEmpty() ? kOpenEndDate : end.Date()}; }

    // 1, or 0 without a buffer.
    int Answer(QByteArrayView bytes) const
    {
        if (buffer)
            std::ranges::copy(bytes, static_cast<char*>(buffer));
        return buffer != nullptr;
    }
    // The size of the answer when that is asked for, or when there is no buffer.
    int AnswerOrMeasure(QByteArrayView bytes) const
    {
        return AsksSize() || !buffer ? int(bytes.size()) : Answer(bytes);
    }
};

template <PlainRecord Record>
std::vector<Record> CallersRecords(const void* records, int count)
{
    return ParseRecords<Record>({static_cast<const char*>(records), count * qsizetype(sizeof(Record))});
}

tag_NTime NotTooEarly(tag_NTime time)
{
    if (!time.IsEmpty())
        time.year = std::max(time.year, kEarliestYear);
    return time;
}

// Bars.

int TradingDaysPerBar(KLINE_PERIOD period)
{
    switch (period) {
    case KLINE_PERIOD::Week: return 5;
    case KLINE_PERIOD::Month: return 24;
    case KLINE_PERIOD::Quarter: return 72;
    case KLINE_PERIOD::Year: return 288;
    default: return std::max(GetPeriodMultiple(period), 1);
    }
}

// An estimate, for the size of the caller's buffer.
int CountWithinDates(int available, const Request& request, int daysPerBar)
{
    if (request.start.IsEmpty() && request.end.IsEmpty())
        return available;
    if (request.start.IsEmpty())
        return std::max(available - std::max(DaysBetween(g_tradingDate, request.end.Date()), 0) / daysPerBar, 0);
    const int end = request.end.IsEmpty() ? g_tradingDate : request.end.Date();
    return std::clamp(DaysBetween(end, request.start.Date()) / daysPerBar, 0, available);
}

// Day bars of Shenzhen or Shanghai without adjustment or runs, what a selection over the market asks for: the day
// file's records are read into the end of the caller's room and converted from there into its front, so that no
// vector of bars is made. A calc_bar is longer than a record, so that each bar ends before the next record begins.
// Nothing when the room cannot hold every record and the trading day's bar; the reader's bars then serve.
std::optional<int> ServeDayFile(const stock_code_record* record, KLINE_PERIOD period, const Request& request,
                                std::span<calc_bar> room)
{
    static_assert(sizeof(calc_bar) > sizeof(day_file_record));
    if (period != KLINE_PERIOD::Day || request.adjust || request.extra == CALC_TREND_RUNS ||
        !IsMainMarket(record->market))
        return std::nullopt;
    char* const roomEnd = reinterpret_cast<char*>(room.data()) + room.size_bytes();
    bool fits = true;
    const size_t stored = ReadDayFileRecords(record->Id(), [&](size_t count) {
        fits = count < room.size();
        return fits ? roomEnd - count * sizeof(day_file_record) : nullptr;
    });
    if (!fits)
        return std::nullopt;

    const std::span<const char> records(roomEnd - stored * sizeof(day_file_record), stored * sizeof(day_file_record));
    const auto storedDate = [&records](size_t entry) {
        int32_t date;
        std::memcpy(&date, records.data() + entry * sizeof(day_file_record), sizeof(date));
        return date;
    };
    const std::optional<kline_bar> today =
        MissingTradingDay(record, stored > 0 ? std::optional(storedDate(stored - 1)) : std::nullopt);
    const auto dateOf = [&](size_t entry) { return entry < stored ? storedDate(entry) : today->date; };
    const auto [first, end] = FindBarsInRange(stored + today.has_value(), dateOf, request.Dates());
    const size_t fromFile = std::min(end, stored) - std::min(first, stored);
    return int(ConvertDayRecordsForCalc(
        record, records.subspan(first * sizeof(day_file_record), fromFile * sizeof(day_file_record)),
        end > stored ? today : std::nullopt, room));
}

int ServeBars(const stock_code_record* record, KLINE_PERIOD period, const Request& request)
{
    const int multiple = GetPeriodMultiple(period);
    if (request.AsksSize()) {
        const int available = GetBarFileCount(record, period, multiple);
        return IsMinutePeriod(period) ? available : CountWithinDates(available, request, TradingDaysPerBar(period));
    }
    if (!request.HasRoom())
        return 0;

    const std::span room(static_cast<calc_bar*>(request.buffer), size_t(request.count));
    if (const std::optional<int> served = ServeDayFile(record, period, request, room))
        return *served;
    std::vector<kline_bar> bars = IsMinutePeriod(period)
                                      ? ReadBarsBeforeEnd(record, period, request.count, 0, multiple)
                                      : ReadBarsInRange(record, period, request.Dates(), request.count, multiple);
    if (request.adjust && !IsMinutePeriod(period))
        ApplyRightsAdjustment(record, bars, AdjustMode::Forward, period);
    if (request.extra == CALC_TREND_RUNS)
        bars = MergeTrendRuns(bars);
    // Straight into the caller's room, which holds request.count bars.
    ConvertBarsForCalc(record, period, bars, room);
    return int(std::min(bars.size(), room.size()));
}

int ServeExday(const stock_code_record* record, const Request& request)
{
    if (request.AsksSize())
        return CountWithinDates(GetExdayFileCount(record), request, 1);
    if (!request.HasRoom())
        return 0;
    std::vector<exday_record> entries = ReadExdayRange(record, request.Dates(), request.count);
    const int found = int(entries.size());
    entries.resize(request.count);
    request.Answer(BytesOfRecords(entries));
    return found;
}

// Other data of one security.

int ServeCapital(const stock_code_record* record, const Request& request)
{
    if (request.extra != 0 && !request.HasRoom())
        return 0;
    const std::vector<ShareCapital> series =
        request.extra == 0
            ? std::vector{g_stockInfo.GetCapitalAtDate(record, request.start.Date())}
            : g_stockInfo.GetCapitalSeries(
                  record, CallersRecords<int32_t>(reinterpret_cast<void*>(request.extra), request.count));
    ByteWriter answer;
    for (const ShareCapital& capital : series)
        answer.Write(calc_capital{capital.total * kCalcUnitsPerFigure, capital.tradable * kCalcUnitsPerFigure});
    return request.Answer(answer.Data());
}

int ServePriceLimits(const stock_code_record* record, const Request& request)
{
    const float reference = request.buffer ? CallersRecords<float>(request.buffer, 1).front() : 0;
    if (!(reference > kMinPrice))
        return 0;
    return request.Answer(BytesOf(calc_price_limits{reference, CalcPriceLimit(record, reference, PriceLimit::Upper),
                                                    CalcPriceLimit(record, reference, PriceLimit::Lower)}));
}

calc_data_state DataState()
{
    return {.offline = g_offlineMode, .dataDate = g_localDataDate, .connected = g_isOnline};
}

int ServeSecurity(const stock_code_record* record, int code, const Request& request)
{
    if (code >= 0 && code <= CALC_LAST_PERIOD)
        return ServeBars(record, KLINE_PERIOD(code), request);
    switch (code) {
    case CALC_EXDAY: return ServeExday(record, request);
    case CALC_CAPITAL: return ServeCapital(record, request);
    case CALC_QUOTE: return request.Answer(BytesOf(ConvertQuoteForCalc(record, g_stockTable->GetQuote(record))));
    case CALC_FINANCE: return request.Answer(BytesOf(ConvertFinanceForCalc(record)));
    case CALC_PRICE_LIMITS: return ServePriceLimits(record, request);
    case CALC_DATA_STATE: request.Answer(BytesOf(DataState())); return 0; // callers expect no other result
    case CALC_ELAPSED_MINUTES:
        return request.Answer(BytesOf(uint16_t(GetElapsedTradeMinutes(GetMarketSessions(record->market)))));
    default: return 0;
    }
}

// Lists.

void WriteSecurity(ByteWriter& list, StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    calc_security entry{{record->market}};
    entry.id.code.SetUnterminated(record->Code());
    entry.name.SetUnterminated(record->Name());
    list.Write(entry);
}

QByteArray SecurityList()
{
    ByteWriter list;
    list.U16(uint16_t(g_stockTable->GetStockCount()));
    for (StockIndex stock = 0; stock < g_stockTable->GetStockCount(); ++stock)
        WriteSecurity(list, stock);
    return list.Take();
}

QByteArray SectorList(const QStringList& names, const std::function<StockList(int sector)>& membersOf)
{
    calc_sector_head head{uint8_t(std::min<size_t>(names.size(), calc_sector_head::kMaxSectors))};
    ByteWriter members;
    for (int sector = 0; sector < head.count; ++sector) {
        const StockList stocks = membersOf(sector);
        head.names[sector] = names[sector];
        head.sizes[sector] = uint16_t(stocks.size());
        for (const StockIndex stock : stocks)
            WriteSecurity(members, stock);
    }
    return ByteWriter().Write(head).Bytes(members.Data()).Take();
}

QStringList ConceptNames()
{
    QStringList names;
    for (const ConceptSector& sector : g_conceptSectors)
        names << sector.name;
    return names;
}

QStringList UserSectorNames()
{
    QStringList names;
    for (int index = 0; index < std::ssize(g_userBlocks); ++index)
        names << GetBlockFileName(BlockId::User(index));
    return names;
}

// Nothing for a request that asks for no list.
std::optional<QByteArray> ListFor(int code)
{
    const auto sectors = [](const QStringList& names, int firstRange) {
        return SectorList(names, [firstRange](int sector) { return GetRangeStocks(firstRange + sector); });
    };
    switch (code) {
    case CALC_SECURITY_LIST: return SecurityList();
    case CALC_CATEGORIES: return SectorList(CategoryNames(), GetCategoryStocks);
    case CALC_REGIONS: return sectors(RegionNames(), kRangeRegions);
    case CALC_INDUSTRIES: return sectors(IndustryNames(), kRangeIndustries);
    case CALC_CONCEPTS: return sectors(ConceptNames(), kRangeConcepts);
    case CALC_USER_SECTORS: return sectors(UserSectorNames(), kRangeUserSectors);
    case CALC_COMBINATIONS: return sectors({}, kRangeCombinations);
    default: return std::nullopt;
    }
}

int FetchQuotes(const Request& request)
{
    if (!g_isOnline || !g_requestCalcQuotes || !request.HasRoom() || request.count > kMaxQuotesAtOnce)
        return 0;
    std::vector<SecurityId> securities;
    for (const calc_code& entry : CallersRecords<calc_code>(request.buffer, request.count))
        securities.push_back({entry.market, entry.code.Text()});
    g_requestCalcQuotes(securities, int(request.extra));
    return 1;
}

} // namespace

int32_t ServeCalcDataRequest(const char* code, int16_t market, int16_t request, void* buffer, int16_t count,
                             tag_NTime start, tag_NTime end, uint8_t adjust, uintptr_t extra)
{
    const Request details{buffer, count, NotTooEarly(start), NotTooEarly(end), adjust != 0, extra};
    if (request == CALC_FETCH_QUOTES)
        return FetchQuotes(details);
    if (const std::optional<QByteArray> list = ListFor(request))
        return details.AnswerOrMeasure(*list);
    const stock_code_record* record = g_stockTable->FindRecord(FromGbk(code), market);
    return record ? ServeSecurity(record, request, details) : CALC_UNKNOWN_SECURITY;
}
