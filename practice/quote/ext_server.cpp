#include "practice/quote/ext_server.h"

#include "libs/codecs/blowfish.h"
#include "platform/format.h"
#include "practice/market/bars.h"
#include "practice/market/company.h"
#include "practice/market/figures.h"
#include "practice/quote/encoding.h"
#include "practice/quote/screening.h"

namespace practice {

namespace {

// What a client uses unless its settings say otherwise.
constexpr QByteArrayView kLoginKey("GUARDIAN73649_WXRTZQ");

// So many of each kind of record always fit one answer.
constexpr int kMostQuotes = 100;
constexpr int kMostTicks = 2000;
constexpr int kMostBars = 1000;

enum Category : uint8_t { HongKong = 2, Futures = 3, ForeignExchange = 4, Indexes = 5 };

struct Exchange {
    int number;
    Category category;
    const char* name;
};
// A security names its trading times by its exchange's place here.
constexpr Exchange kExchanges[] = {
    {kCommodityFutures, Futures, "商品期货"},
    {kIndexFutures, Futures, "股指期货"},
    {kHongKong, HongKong, "香港主板"},
    {kWorldIndexes, Indexes, "国际指数"},
    {kForeignExchange, ForeignExchange, "基本汇率"},
};

std::span<const Security> AllListed(const Market& market)
{
    return market.Securities().subspan(market.Securities(kShenzhen).size() + market.Securities(kShanghai).size());
}

// A request that names one security, whose answer begins with the same ten bytes.
struct Subject {
    QByteArray identity;
    const Security* security = nullptr;
};

Subject ReadSubject(const Market& market, ByteReader& request)
{
    const int number = request.U8();
    const QString code = request.Text(9);
    return {ByteWriter().U8(number).TerminatedText(code, 9).Take(),
            number > kShanghai ? market.Find(number, code) : nullptr};
}

// In thousandths, but a currency's in ten-thousandths.
int32_t WholePrice(const Security& security, double price)
{
    return int32_t(std::llround(price * (security.kind == Kind::Currency ? 10000 : 1000)));
}

// How many thousandths of a future's trade closed positions.
int ClosingShare(const Security& future, const Trade& trade)
{
    constexpr int kShares[] = {0, 250, 333, 500, 500, 666, 750, 1000};
    return Dice(future.seed, Dice::Side, -trade.step).OneOf(kShares);
}

int OpenedVolume(const TradingDay& day)
{
    const Security& future = day.Listed();
    return int(day.Total().volume + OpenInterest(future, day.Total()) - OpenInterest(future, {})) / 2;
}

void PutSnapshot(ByteWriter& out, const TradingDay& day, const Trade& lastTrade, Book book, bool hasExtra)
{
    const Security& security = day.Listed();
    const Bar& total = day.Total();
    const bool future = security.kind == Kind::Future;
    if (security.market == kCommodityFutures) {
        // Only the best level is published, and the third ask carries the last settlement.
        book = {.bids = {book.bids[0]}, .asks = {book.asks[0], {}, {day.PreviousClose(), 0}}};
    }
    const int64_t bought = std::llround(total.buyVolume);

    out.U16(day.Steps()).U16(0);
    for (const double price : {day.PreviousClose(), total.open, total.high, total.low, total.close})
        out.F32(float(price));
    out.I32(future ? OpenedVolume(day) : 0).F32(0).U32(total.volume).U32(lastTrade.volume).F32(float(total.amount));
    out.U32(total.volume - bought).U32(bought);
    if (future)
        out.I32(int(lastTrade.volume * (500 - ClosingShare(security, lastTrade)) / 500))
            .I32(OpenInterest(security, total));
    else
        out.F32(float(lastTrade.change)).I32(0);
    for (const auto* side : {&book.bids, &book.asks}) {
        for (int level = 0; level < 5; ++level)
            out.F32(float((*side)[level].price));
        for (int level = 0; level < 5; ++level)
            out.U32((*side)[level].volume);
    }
    out.U16(uint16_t(lastTrade.side)).F32(future ? float(security.RoundToTick(day.Average())) : 0).U32(hasExtra);
}

void PutFutureFigures(ByteWriter& out, const Market& market, const TradingDay& day, const Moment& now)
{
    const Security& future = day.Listed();
    out.F32(float(day.PreviousClose())).F32(0).I32(OpenInterest(future, {})).PadTo(24);
    if (future.market == kIndexFutures) {
        const TradingDay& index = market.Today(market.Get(kShanghai, "000300"), now);
        out.F32(float(day.PreviousClose() - index.PreviousClose())).F32(float(day.Price() - index.Price()));
    }
    const int opened = OpenedVolume(day);
    const int closed = int(day.Total().volume) - opened;
    const double buyersPart = day.Steps() > 0 ? day.Total().buyVolume / double(day.Total().volume) : 0;
    const int openedLong = int(opened * buyersPart), closedShort = int(closed * buyersPart);
    out.PadTo(32).I32(openedLong).I32(closed - closedShort).I32(opened - openedLong).I32(closedShort);
}

void PutShareFigures(ByteWriter& out, const TradingDay& day, const Moment& now)
{
    const Security& share = day.Listed();
    const Accounts accounts = AccountsOf(share, now.date);
    const double earningsYield = accounts.EarningsPerShare() * 12 / accounts.months / day.Price();
    out.F32(float(1 / earningsYield))
        .F32(float(earningsYield * 40))
        .F32(float(accounts.totalShares * 1e4 * day.Price()));
    out.PadTo(24).F32(float(day.PreviousClose())).PadTo(36).F32(float(UsualMinuteVolume(share, now.day)));
}

int OrdersAt(const BookLevel& level)
{
    return level.volume > 0 ? 1 + int(level.volume % 23) : 0;
}

QByteArray Extra(const Market& market, const TradingDay& day, const Book& book, const Moment& now)
{
    const Security& security = day.Listed();
    ByteWriter out;
    out.F32(float(day.Average()));
    if (security.kind == Kind::Future) {
        PutFutureFigures(out, market, day, now);
    } else {
        PutShareFigures(out, day, now);
        Bar year;
        for (const DatedBar& month : BarsOf(market, security, Period::Month, 1, 0, 12))
            year.Append(month.bar);
        out.Patch(16, float(year.high)).Patch(20, float(year.low)).PadTo(64);
        for (const auto* side : {&book.bids, &book.asks}) {
            for (int level = 0; level < 5; ++level)
                out.U16(OrdersAt((*side)[level]));
        }
    }
    return out.PadTo(85).F32(float(security.tick)).PadTo(93).I32(security.lotSize).I32(now.date).PadTo(140).Take();
}

QByteArray QuoteRecord(const Market& market, const Security& security, const Moment& now)
{
    const TradingDay& day = market.Today(security, now);
    const Trade lastTrade = day.LastTrade();
    const Book book = day.BookAfter(lastTrade);
    const bool hasExtra = security.kind == Kind::Future || security.kind == Kind::HongKongShare;
    ByteWriter out;
    PutSnapshot(out.U8(security.market).TerminatedText(security.code, 9), day, lastTrade, book, hasExtra);
    return out.Bytes(hasExtra ? Extra(market, day, book, now) : QByteArray()).Take();
}

QByteArray QuoteRecords(const Market& market, const std::vector<const Security*>& securities)
{
    const Moment now = market.Now();
    ByteWriter out;
    out.U16(securities.size());
    for (const Security* security : securities)
        out.Bytes(QuoteRecord(market, *security, now));
    return out.Take();
}

QByteArray AnswerExchanges(const Market&, ByteReader)
{
    ByteWriter out;
    out.U16(std::size(kExchanges));
    for (const Exchange& exchange : kExchanges)
        out.U8(exchange.category).TerminatedText(exchange.name, 32).U8(exchange.number).Zeros(30);
    return out.Take();
}

// A part of a list: where it begins, how many it holds, and their records.
template <typename Item, typename Put>
QByteArray ListPart(std::span<const Item> all, ByteReader request, Put put)
{
    const size_t first = std::min<size_t>(request.U32(), all.size());
    const std::span<const Item> part = all.subspan(first, std::min<size_t>(request.U16(), all.size() - first));
    ByteWriter out;
    out.U32(first).U16(part.size());
    for (const Item& item : part)
        put(out, item);
    return out.Take();
}

QByteArray AnswerCodeList(const Market& market, ByteReader request)
{
    return ListPart(AllListed(market), request, [](ByteWriter& out, const Security& security) {
        const Exchange* exchange = std::ranges::find(kExchanges, security.market, &Exchange::number);
        out.U8(exchange->category).U8(security.market).U8(security.decimals).Zeros(2).TerminatedText(security.code, 9);
        out.TerminatedText(security.name, 17)
            .Zeros(9)
            .F32(float(security.lotSize))
            .F32(1)
            .Zeros(6)
            .U16(exchange - kExchanges)
            .Zeros(8);
    });
}

QByteArray AnswerTradingTimes(const Market& market, ByteReader request)
{
    return ListPart(std::span<const Exchange>(kExchanges), request,
                    [&market](ByteWriter& out, const Exchange& exchange) {
                        const Hours& hours = market.Securities(exchange.number).front().hours;
                        const bool twoSessions = hours.resume < hours.close;
                        out.U8(exchange.number).Zeros(5).U16(hours.open).U16(twoSessions ? hours.resume : 0);
                        out.U16(hours.pause).U16(twoSessions ? hours.close : 0).Zeros(4);
                    });
}

QByteArray AnswerQuote(const Market& market, ByteReader request)
{
    const auto [identity, security] = ReadSubject(market, request);
    return security ? QuoteRecord(market, *security, market.Now()) : identity.leftJustified(160, 0);
}

QByteArray AnswerQuoteList(const Market& market, ByteReader request)
{
    std::vector<const Security*> securities;
    for (int count = std::min<int>(request.U16(), kMostQuotes); count > 0; --count) {
        if (const Security* security = ReadSubject(market, request).security)
            securities.push_back(security);
    }
    return QuoteRecords(market, securities);
}

QByteArray AnswerGridPage(const Market& market, ByteReader request)
{
    const int number = request.U8();
    const auto column = Column(request.U16());
    const size_t first = request.U16();
    const size_t count = request.U16();
    const auto order = Order(request.U16());

    const Moment now = market.Now();
    Selection all;
    for (const Security& security : AllListed(market)) {
        if (security.market == number)
            all.push_back(&market.Today(security, now));
    }
    // The first column stands for an unsorted list.
    const Measure measure = [&](const TradingDay& day) {
        return column == Column::Code ? std::nullopt : ValueOf(day, column, now);
    };
    std::vector<const Security*> page;
    for (const Ranked& row : SortedPage(Measured(all, measure), order, first, count))
        page.push_back(&row.day->Listed());
    return QuoteRecords(market, page);
}

QByteArray AnswerTicks(const Market& market, ByteReader request)
{
    const auto [identity, security] = ReadSubject(market, request);
    const uint32_t skip = request.U32();
    ByteWriter out;
    out.Bytes(identity).U32(skip);
    if (!security)
        return out.U16(0).Take();

    const TradingDay& day = market.Today(*security, market.Now());
    const std::vector<Trade> trades = PageOfTrades(day, skip, std::min<int>(request.U16(), kMostTicks));
    out.U16(trades.size());
    for (const Trade& trade : trades) {
        out.U16(security->hours.MinuteOf(trade.step))
            .I32(WholePrice(*security, trade.price))
            .U32(trade.volume)
            .I32(day.DealsIn(trade));
        out.U16(security->kind == Kind::Future ? int(trade.side) * 10000 + ClosingShare(*security, trade)
                                               : int(trade.side));
    }
    return out.Take();
}

QByteArray AnswerMinutes(const Market& market, ByteReader request)
{
    const auto [identity, security] = ReadSubject(market, request);
    const std::vector<Minute> minutes =
        security ? market.Today(*security, market.Now()).Minutes() : std::vector<Minute>();
    ByteWriter out;
    out.Bytes(identity).U16(minutes.size());
    Bar sinceOpen;
    for (const Minute& minute : minutes) {
        sinceOpen.Append(minute.bar);
        out.U16(minute.minute).F32(float(minute.bar.close)).F32(float(minute.average)).U32(minute.bar.volume).Zeros(8);
        out.I32(security->kind == Kind::Future ? OpenInterest(*security, sinceOpen) : 0);
    }
    return out.Take();
}

QByteArray AnswerBars(const Market& market, ByteReader request)
{
    const auto [identity, security] = ReadSubject(market, request);
    const auto period = Period(request.U16());
    const int multiple = request.U16();
    const int skip = request.I32();
    const int count = std::min<int>(request.U16(), kMostBars);
    const std::vector<DatedBar> bars = security && period <= Period::Year
                                           ? BarsOf(market, *security, period, multiple, skip, count)
                                           : std::vector<DatedBar>();

    ByteWriter out;
    out.Bytes(identity).U16(uint16_t(period)).U16(multiple).I32(skip).U16(bars.size());
    for (const DatedBar& dated : bars) {
        const Bar& bar = dated.bar;
        out.U32(BarStamp(dated));
        for (const double value : {bar.open, bar.high, bar.low, bar.close, bar.amount})
            out.F32(float(value));
        out.U32(Saturate<uint32_t>(bar.volume)).I32(security->kind == Kind::Future ? OpenInterest(*security, bar) : 0);
    }
    return out.Take();
}

QByteArray AnswerPriceTable(const Market& market, ByteReader request)
{
    const auto [identity, security] = ReadSubject(market, request);
    const std::vector<PriceVolume> table =
        security ? PriceTableOf(market.Today(*security, market.Now())) : std::vector<PriceVolume>();
    ByteWriter out;
    out.Bytes(identity).U16(table.size());
    for (const PriceVolume& row : table)
        out.I32(WholePrice(*security, row.price)).U32(row.bought + row.sold).U32(row.bought).U32(row.sold);
    return out.Take();
}

// The brokers who queue at the best bids (option 0) or asks of a Hong Kong share.
QByteArray AnswerTextLines(const Market& market, ByteReader request)
{
    constexpr const char* kBrokers[] = {"华辰证券", "东岳证券", "南湖国际", "北川金融",
                                        "海翔证券", "天禾资本", "金泉证券"};
    constexpr int kBrokersShown = 6;
    const int option = request.U8();
    const int most = request.U8();
    const auto [identity, security] = ReadSubject(market, request);

    // A level is its distance from the best price, "+1" for the first ask and "-1" for the first bid; the seats
    // queued there follow, each a number padded to seven characters and its broker's name.
    QStringList lines;
    if (security && security->kind == Kind::HongKongShare) {
        const Book book = market.QuoteOf(*security).book;
        const char sign = option == 0 ? '-' : '+';
        int distance = 0;
        for (const BookLevel& level : (option == 0 ? book.bids : book.asks) | std::views::take(5)) {
            ++distance;
            if (OrdersAt(level) == 0 || lines.size() + 1 >= most)
                continue;
            lines << Format("%c%d", sign, distance);
            Dice dice(security->seed, Dice::Depth, level.volume);
            for (int order = 0; order < std::min(OrdersAt(level), kBrokersShown) && lines.size() < most; ++order) {
                const int broker = dice.Below(std::size(kBrokers));
                lines << Format("%-7d%s", 1120 + broker * 730, kBrokers[broker]);
            }
        }
    }
    ByteWriter out;
    out.Bytes(identity).U8(option).U8(lines.size());
    for (const QString& line : lines)
        out.TerminatedText(line, 38);
    return out.Take();
}

constexpr int kHeartbeat = 9200;
constexpr int kLogin = 9300;

constexpr std::pair<int, QByteArray (*)(const Market&, ByteReader)> kRoutes[] = {
    {9202, AnswerTradingTimes}, {9204, AnswerExchanges},  {9205, AnswerCodeList},  {9210, AnswerQuote},
    {9211, AnswerQuoteList},    {9212, AnswerTicks},      {9213, AnswerMinutes},   {9215, AnswerBars},
    {9216, AnswerGridPage},     {9217, AnswerPriceTable}, {9218, AnswerTextLines},
};

} // namespace

std::optional<QByteArray> ExtServer::Answer(int code, ByteReader request)
{
    if (code == kLogin)
        return AnswerLogin(request);
    if (code == kHeartbeat)
        return AnswerHeartbeat();
    for (const auto& [routeCode, answer] : kRoutes) {
        if (routeCode == code)
            return answer(m_market, request);
    }
    return std::nullopt;
}

bool ExtServer::ServesBeforeLogin(int code) const
{
    return code == kLogin;
}

bool ExtServer::LetsIn(int code, const QByteArray& answer) const
{
    return code == kLogin && answer.startsWith('\1');
}

QByteArray ExtServer::AnswerLogin(ByteReader request)
{
    constexpr float kClientVersion = 1.3F;
    QByteArray plain = request.Bytes(80).toByteArray();
    CBlowfish(kLoginKey).DecryptBuffer(plain);
    const ByteReader login(plain);
    m_lastLogin = {login.At(0).Text(50), login.At(50).Text(20)};
    // Under another key the version comes out as noise.
    const QString refusal = login.At(71).F32() == kClientVersion ? m_settings.refusal : "客户端版本或密钥不符!";

    const auto [date, day, second] = m_market.Now();
    ByteWriter out;
    out.U8(refusal.isEmpty()).U16(0).TerminatedText(refusal, 50).U16(date / 10000).U8(date % 100).U8(date / 100 % 100);
    out.U8(second / 60 % 60).U8(second / 3600).U8(0).U8(second % 60);
    return out.PadTo(183).TerminatedText(m_settings.name, 40).Take();
}

QByteArray ExtServer::AnswerHeartbeat() const
{
    const int version = 1 + m_settings.listRevision;
    return ByteWriter()
        .TerminatedText("PRACTICE", 11)
        .I32(version)
        .I32(version)
        .U32(AllListed(m_market).size())
        .U32(std::size(kExchanges))
        .PadTo(31)
        .Take();
}

} // namespace practice
