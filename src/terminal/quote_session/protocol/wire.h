// What all bodies of the quote protocol share: their codes, the packed number, and counted lists.
#pragma once

#include "platform/bytes.h"
#include "terminal/core/securities/markets.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

// The first word of a request. "Fund" and "Long" forms belong to ServerFeature::FundQuotes, "Period" forms to
// ServerFeature::PeriodGrid.
enum class BodyCode : uint16_t {
    NewsCategories = 2,
    KeepAlive = 4,
    UrgentNotice = 5,
    UrgentNoticeForUser = 10,
    UserCheck = 12,
    Login = 13,
    CapitalChanges = 15,
    BaseInfo = 16,
    UserLogin = 30,
    NewsTitles = 702,
    FilePart = 704,
    NewsPart = 706,
    CompanyInfoBlock = 707,
    FileInfo = 709,
    NewsItem = 710,
    CompanyInfo = 711,
    CompanyInfoIndex = 714,
    CompanyInfoLargeBlock = 715,
    CompanyInfoCategory = 719,
    CompanyInfoSection = 720,
    SecurityCount = 1102,
    SecurityListPart = 1104,
    Rankings = 1205,
    PriceTable = 1306,
    BidAskForceSeries = 1307,
    VolumeRatioSeries = 1308,
    MinuteData = 1309,
    Quote = 1311,
    QuoteList = 1313,
    GridPage = 1314,
    GridQuotes = 1315,
    GridPageWithFundCategory = 1316,
    EnhancedQuotes = 1318,
    MarketStatistics = 1322,
    Bars = 1324,
    FundBars = 1325,
    FundMinuteData = 1326,
    Ticks = 1327,
    LongQuote = 1328,
    LongQuoteList = 1329,
    PeriodGridPage = 1341,
    PeriodGridQuotes = 1342,
    PeriodRankings = 1343,
    TickByTickCount = 1360,
    TickByTickBackwards = 1361,
    TickByTickForwards = 1362,
    OrderSizeRanking = 1370,
    SingleCancelRanking = 1371,
    TotalCancelRanking = 1372,
    IndustryTurnoverRanking = 1373,
    File = 1721,
    BookHistory = 4013,
    HistoryMinuteData = 4020,
    HistoryTicks = 4021,
    HistoryBook = 4023,
    HistoryPriceTable = 4024,
    DayQuotes = 4029,
    FundHistoryMinuteData = 4036,
    FundTicks = 4037,
    FundHistoryTicks = 4038,
    Download = 4040,
    OnlinePopularity = 4051,
    BigOrders = 4055,
    VersionCheck = 4059,
    StatusNotice = 4062,
    WarningDefinitions = 4101,
    ServerWarnings = 4102,
    RemoteWarnQuery = 4103,

    ExtHeartbeat = 9200,
    ExtTradingTimes = 9202,
    ExtMarkets = 9204,
    ExtCodeList = 9205,
    ExtQuote = 9210,
    ExtQuoteList = 9211,
    ExtTicks = 9212,
    ExtMinuteData = 9213,
    ExtBars = 9215,
    ExtGridPage = 9216,
    ExtPriceTable = 9217,
    ExtTextLines = 9218,
    ExtLogin = 9300,
};

constexpr int kCodeWidth = 6;
constexpr int kDsCodeWidth = 9; // with its terminator
constexpr int kUnlimitedRoom = INT_MAX;

// A request being written. A security takes one of three forms.
class RequestBody : public ByteWriter {
public:
    explicit RequestBody(BodyCode code) { Write(code); }

    RequestBody& Security(const SecurityId& security);
    RequestBody& ListEntry(const SecurityId& security);
    RequestBody& DsSecurity(const SecurityId& security);
    // A count, then that many list entries.
    RequestBody& List(std::span<const SecurityId> securities);
    RequestBody& Date(int yyyymmdd);
};

SecurityId DecodeListEntry(ByteReader& body);
SecurityId DecodeDsSecurity(ByteReader& body);

// Six bits and the sign in the first byte, seven more bits in each further one; the top bit says that one follows.
// Bits beyond the 41st are dropped, so that the sums of a body's numbers cannot overflow.
inline int64_t DecodeVarNumber(ByteReader& body)
{
    constexpr int kMaxBits = 41;
    uint8_t byte = body.U8();
    const bool negative = byte & 0x40;
    int64_t value = byte & 0x3F;
    for (int shift = 6; byte & 0x80; shift = std::min(shift + 7, kMaxBits)) {
        byte = body.U8();
        if (shift < kMaxBits)
            value |= int64_t(byte & 0x7F) << shift;
    }
    return negative ? -value : value;
}

// Two answers come with every byte combined with a constant.
enum class Scrambling : uint8_t { EnhancedQuotes = 0x6D, TickByTick = 0xB4 };
QByteArray Unscramble(QByteArray body, Scrambling scrambling);

// The value, unless the body was too short for it.
template <typename T>
std::optional<T> IfWhole(const ByteReader& body, T value)
{
    return body.Overran() ? std::nullopt : std::optional<T>(std::move(value));
}

// Calls decode(body) `count` times, but at most `room`; a negative count is none. Nothing when the body ends first.
template <typename Decode>
auto DecodeList(ByteReader& body, int count, int room, Decode decode)
{
    count = std::max(0, std::min(count, room));
    std::vector<std::invoke_result_t<Decode, ByteReader&>> list;
    list.reserve(std::min<qsizetype>(count, body.Remaining()));
    while (std::ssize(list) < count && !body.Overran())
        list.push_back(decode(body));
    return IfWhole(body, std::move(list));
}

// Likewise for records that travel as they lie in memory.
template <PlainRecord T>
std::optional<std::vector<T>> DecodeRecords(ByteReader& body, int count, int room = kUnlimitedRoom)
{
    return DecodeList(body, count, room, [](ByteReader& bytes) { return bytes.Read<T>(); });
}

// A 16-bit count, then the records.
template <PlainRecord T>
std::optional<std::vector<T>> DecodeCountedRecords(ByteReader body, int room = kUnlimitedRoom)
{
    const int count = body.I16();
    return DecodeRecords<T>(body, count, room);
}

template <PlainRecord T>
std::optional<T> DecodeRecord(ByteReader body)
{
    const T record = body.Read<T>();
    return IfWhole(body, record);
}

// For a reader whose caller makes no difference between a damaged answer and an empty one.
template <typename T>
T OrEmpty(std::optional<T> decoded)
{
    return std::move(decoded).value_or(T{});
}
