// The time series of one security: minutes, ticks, deals, books and bars.

#include "practice/market/bars.h"
#include "practice/market/figures.h"
#include "practice/quote/answers.h"
#include "practice/quote/encoding.h"

namespace practice {

namespace {

constexpr uint8_t kDealKey = 0xB4;
constexpr int kDealClockStart = 6 * 3600;
constexpr int kNoSide = 2;

// So many of each kind of record always fit one answer.
constexpr int kMostTicks = 2000;
constexpr int kMostBooks = 400;
constexpr int kMostBars = 1000;
constexpr int kMostDownloadedBars = 1023;
constexpr int kMostDownloadedMinuteBars = 21 * 48;

enum DownloadKind { FiveMinuteFile = 0, DayFile = 4, ExtraDayFile = 20 };

// The answer about a security or a day that there is not: a count of 0 and nothing else.
QByteArray Nothing(qsizetype size = 6)
{
    return QByteArray(size, 0);
}

// Writes each value as its difference from the one before.
class Differences {
public:
    explicit Differences(int64_t start = 0) : m_previous(start) {}
    int64_t operator()(int64_t value) { return value - std::exchange(m_previous, value); }

private:
    int64_t m_previous;
};

void PutMinutes(ByteWriter& out, const TradingDay& day, const std::vector<Minute>& minutes, bool withUnitValue)
{
    const Security& security = day.Listed();
    Differences price, unitValue;
    Differences average(minutes.empty() ? 0 : Scaled(security, minutes.front().bar.close) * 100);
    // An index's minute counts its amount in ten thousands of yuan, cut from the day's amount so far: the minutes
    // then add up to the quote's amount. Clients take one beyond the cap as missing.
    constexpr double kYuanPerUnit = 1e4, kLargestIndexVolume = 2e7;
    Differences indexVolume;
    double amount = 0;
    for (const Minute& minute : minutes) {
        const Bar& bar = minute.bar;
        const double line =
            security.IsIndex() ? LeadingIndex(day.PreviousClose(), bar.close, minute.average) : minute.average;
        amount += bar.amount;
        const int64_t volume = security.IsIndex()
                                   ? std::min(indexVolume(int64_t(amount / kYuanPerUnit)), int64_t(kLargestIndexVolume))
                                   : bar.volume;
        PutNumbers(out, {price(Scaled(security, bar.close)), average(Scaled(security, line * 100)), volume});
        if (withUnitValue)
            PutNumber(out, unitValue(Scaled(security, UnitValue(day, bar.close) * 100)));
    }
}

void PutPriceTable(ByteWriter& out, const Security& security, const std::vector<PriceVolume>& table)
{
    Differences price;
    for (const PriceVolume& row : table)
        PutNumbers(out, {price(Scaled(security, row.price)), row.bought + row.sold, row.bought, row.sold});
}

std::vector<Trade> ReadPageOfTrades(Query& query, const TradingDay& day, int most)
{
    const int skip = query.U16();
    return PageOfTrades(day, skip, std::min<int>(query.U16(), most));
}

enum class TickCount { Absent, Deals, UnitValue };

void PutTicks(ByteWriter& out, const TradingDay& day, const std::vector<Trade>& trades, TickCount count)
{
    const Security& security = day.Listed();
    Differences price;
    for (const Trade& trade : trades) {
        out.U16(security.hours.MinuteOf(trade.step));
        PutNumbers(out, {price(Scaled(security, trade.price)),
                         security.IsIndex() ? int64_t(trade.amount / 100) : trade.volume});
        if (count != TickCount::Absent)
            PutNumber(out, count == TickCount::Deals ? day.DealsIn(trade)
                                                     : std::llround(UnitValue(day, trade.price) * 1000));
        out.U16(security.IsIndex() ? kNoSide : int(trade.side));
    }
}

void PutBooks(ByteWriter& out, const TradingDay& day, const std::vector<Trade>& trades)
{
    const Security& security = day.Listed();
    for (const Trade& trade : trades) {
        out.U16(security.hours.MinuteOf(trade.step));
        PutNumbers(out, {Scaled(security, trade.price), trade.volume});
        const Book book = day.BookAfter(trade);
        for (int level = 0; level < 5; ++level) {
            const BookLevel &bid = book.bids[level], &ask = book.asks[level];
            PutNumbers(out, {Scaled(security, bid.price), bid.volume, Scaled(security, ask.price), ask.volume});
        }
        out.U16(uint16_t(trade.side));
    }
}

// The last step at whose start no more than so many deals were done.
int StepOfDeal(const TradingDay& day, int deal)
{
    const auto steps = std::views::iota(0, day.Steps());
    return int(std::ranges::partition_point(steps, [&](int step) { return day.DealsBy(step + 1) <= deal; }) -
               steps.begin());
}

// Shares and funds count shares, a day's with its odd shares; indexes, bonds and warrants count what their quotes
// count.
uint32_t BarVolume(const Security& security, const Bar& bar, Period period)
{
    const bool manyDays = period == Period::Week || period == Period::Month || period >= Period::ManyDays;
    if (security.kind == Kind::Warrant)
        return Saturate<uint32_t>(manyDays ? bar.volume / 100 : bar.volume);
    const bool asQuoted = security.IsIndex() || security.IsBond() || security.kind == Kind::Repo;
    const int oddShares = period == Period::Day ? OddShares(security, bar) : 0;
    return Saturate<uint32_t>(asQuoted ? bar.volume : bar.volume * security.lotSize + oddShares);
}

uint32_t BreadthWord(const Query& query, const Security& security, const DatedBar& dated)
{
    if (!security.IsIndex())
        return 0;
    const Breadth breadth = BreadthAt(dated.bar.close / dated.previousClose - 1, query.market.Options().securities);
    return breadth.rising | breadth.falling << 16;
}

void PutFileRecord(ByteWriter& out, const Query& query, const Security& security, const DatedBar& dated, int kind)
{
    const Bar& bar = dated.bar;
    out.U32(BarStamp(dated));
    if (kind == ExtraDayFile) {
        const int64_t bought = std::llround(bar.buyVolume);
        out.U32(bought).U32(bar.volume - bought).F32(float(dated.previousClose)).Zeros(16);
        return;
    }
    for (const double price : {bar.open, bar.high, bar.low, bar.close}) {
        if (kind == FiveMinuteFile)
            out.F32(float(price));
        else
            out.U32(security.kind == Kind::Repo ? std::llround(price * 100) : Scaled(security, price));
    }
    out.F32(float(bar.amount)).U32(BarVolume(security, bar, Period::Day)).U32(BreadthWord(query, security, dated));
}

} // namespace

QByteArray AnswerMinutes(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (!security)
        return Nothing();
    const TradingDay& day = query.Today(*security);
    const std::vector<Minute> minutes = day.Minutes();
    ByteWriter out;
    out.U16(minutes.size()).U16(0);
    if (query.U16() != 0)
        PutQuote(out, query.market, day, query.now, QuoteForm::ThreeLevels);
    PutMinutes(out, day, minutes, query.variant);
    return out.Take();
}

QByteArray AnswerPastMinutes(Query& query)
{
    const int date = query.I32();
    const Security* security = query.ReadEntry();
    query.refused = query.refused || !security;
    const std::optional<TradingDay> day = query.DayAt(security, date);
    if (!day)
        return Nothing();
    const std::vector<Minute> minutes = day->Minutes();
    ByteWriter out;
    out.U16(minutes.size()).F32(float(day->PreviousClose()));
    PutMinutes(out, *day, minutes, query.variant);
    return out.Take();
}

QByteArray AnswerForceSeries(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (!security)
        return Nothing();
    const TradingDay& day = query.Today(*security);
    ByteWriter out;
    out.U16((day.Steps() + kStepsPerMinute - 1) / kStepsPerMinute);
    for (int step = 0; step < day.Steps(); step += kStepsPerMinute) {
        const int end = std::min(step + kStepsPerMinute, day.Steps());
        const Trade trade = day.Trades(end - 1, end).front();
        const Breadth breadth = BreadthAt(trade.price / day.PreviousClose() - 1, query.market.Options().securities);
        const BookTotals totals =
            security->IsIndex() ? BookTotals{breadth.rising, breadth.falling} : TotalsOf(day.BookAfter(trade));
        PutNumbers(out, {totals.bids, totals.asks});
    }
    return out.Take();
}

QByteArray AnswerRatioSeries(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (!security)
        return Nothing();
    const std::vector<Minute> minutes = query.Today(*security).Minutes();
    const double usualVolume = UsualMinuteVolume(*security, query.now.day);
    ByteWriter out;
    out.U16(minutes.size());
    Differences longShort;
    double volume = 0;
    for (int i = 0; i < std::ssize(minutes); ++i) {
        const double earlierPrice = minutes[std::max(i - kLongShortMinutes, 0)].bar.close;
        volume += double(minutes[i].bar.volume);
        PutNumber(out, security->IsIndex()
                           ? longShort(std::llround(LongShort(minutes[i].bar.close, earlierPrice) * 10000))
                           : std::llround(volume / (i + 1) / usualVolume));
    }
    return out.Take();
}

QByteArray AnswerPriceTable(Query& query)
{
    constexpr qsizetype kEmptyAnswerSize = 42;
    const Security* security = query.ReadSecurity();
    if (!security)
        return Nothing(kEmptyAnswerSize);
    const TradingDay& day = query.Today(*security);
    const std::vector<PriceVolume> table = PriceTableOf(day);
    ByteWriter out;
    out.U16(table.size());
    PutQuote(out, query.market, day, query.now, QuoteForm::ThreeLevels);
    PutPriceTable(out, *security, table);
    return out.Take();
}

QByteArray AnswerPastPriceTable(Query& query)
{
    const int date = query.I32();
    const std::optional<TradingDay> day = query.DayAt(query.ReadSecurity(), date);
    if (!day)
        return ByteWriter().U16(0).I32(date).Take();
    const std::vector<PriceVolume> table = PriceTableOf(*day);
    ByteWriter out;
    PutPriceTable(out.U16(table.size()).I32(date), day->Listed(), table);
    return out.Take();
}

QByteArray AnswerTicks(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (!security)
        return Nothing();
    const TradingDay& day = query.Today(*security);
    const std::vector<Trade> trades = ReadPageOfTrades(query, day, kMostTicks);
    const bool withUnitValue = query.variant && security->kind == Kind::ListedFund;
    ByteWriter out;
    PutTicks(out.U16(trades.size()), day, trades, withUnitValue ? TickCount::UnitValue : TickCount::Deals);
    return out.Take();
}

QByteArray AnswerPastTicks(Query& query)
{
    const int date = query.I32();
    const std::optional<TradingDay> day = query.DayAt(query.ReadSecurity(), date);
    if (!day)
        return ByteWriter().U16(0).I32(date).Take();
    const std::vector<Trade> trades = ReadPageOfTrades(query, *day, kMostTicks);
    ByteWriter out;
    PutTicks(out.U16(trades.size()).I32(date), *day, trades, query.variant ? TickCount::UnitValue : TickCount::Absent);
    return out.Take();
}

QByteArray AnswerDealCount(Query& query)
{
    const QByteArrayView identity = ByteReader(query).Bytes(8);
    const Security* security = query.ReadSecurity();
    const TradingDay* day = security ? &query.Today(*security) : nullptr;
    return ByteWriter().Bytes(identity).PadTo(8).I32(day ? day->DealsBy(day->Steps()) : 0).Take();
}

// The single deals of which the trades are made: counted back from the newest, or in the variant on from a position.
QByteArray AnswerDeals(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (!security)
        return Scrambled(Nothing(), kDealKey);
    const TradingDay& day = query.Today(*security);
    const int total = day.DealsBy(day.Steps());
    const int start = std::clamp(query.I32(), 0, total);
    const int count = std::min<int>(query.U16(), kMostTicks);
    const int end = query.variant ? std::min(start + count, total) : total - start;
    const int begin = query.variant ? start : std::max(end - count, 0);

    ByteWriter out;
    out.U16(end - begin).I32(end);
    Differences price;
    for (const Trade& trade : day.Trades(StepOfDeal(day, begin), StepOfDeal(day, end) + 1)) {
        const int first = day.DealsBy(trade.step);
        const int deals = day.DealsIn(trade);
        // The early deals of a trade are the small ones, and none is under a lot.
        const int64_t spare = std::max<int64_t>(trade.volume - deals, 0);
        const auto lotsBy = [&](int64_t done) { return done + spare * done * done / (deals * deals); };
        for (int deal = std::max(begin - first, 0); deal < std::min(end - first, deals); ++deal) {
            out.U16(security->hours.SecondOf(trade.step) - kDealClockStart);
            PutNumbers(out,
                       {price(std::llround(trade.price * 10000)), lotsBy(deal + 1) - lotsBy(deal), int(trade.side)});
        }
    }
    return Scrambled(out.Take(), kDealKey);
}

QByteArray AnswerBooks(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (!security)
        return Nothing();
    const TradingDay& day = query.Today(*security);
    const std::vector<Trade> trades = ReadPageOfTrades(query, day, kMostBooks);
    ByteWriter out;
    PutBooks(out.U16(trades.size()), day, trades);
    return out.Take();
}

QByteArray AnswerPastBooks(Query& query)
{
    const int date = query.I32();
    const std::optional<TradingDay> day = query.DayAt(query.ReadSecurity(), date);
    if (!day)
        return Nothing();
    const std::vector<Trade> trades = ReadPageOfTrades(query, *day, kMostBooks);
    ByteWriter out;
    PutBooks(out.U16(trades.size()).U16(date % 10000), *day, trades);
    return out.Take();
}

QByteArray AnswerBars(Query& query)
{
    const Security* security = query.ReadSecurity();
    const auto period = Period(query.U16());
    const int multiple = query.U16();
    const int count = std::min<int>(query.U16(), kMostBars);
    const int skip = query.U16();
    if (!security || period > Period::Year)
        return Nothing();

    const std::vector<DatedBar> bars = BarsOf(query.market, *security, period, multiple, skip, count);
    const auto thousandths = [](double price) { return std::llround(price * 1000); };
    ByteWriter out;
    out.U16(bars.size());
    int64_t previousClose = 0;
    for (const DatedBar& dated : bars) {
        const Bar& bar = dated.bar;
        const int64_t open = thousandths(bar.open);
        const int64_t close = thousandths(bar.close);
        out.U32(BarStamp(dated));
        PutNumbers(out, {open - std::exchange(previousClose, close), close - open, thousandths(bar.high) - open,
                         thousandths(bar.low) - open, BarVolume(*security, bar, period)});
        out.F32(float(bar.amount));
        if (security->IsIndex() || query.variant)
            out.U32(BreadthWord(query, *security, dated));
    }
    return out.Take();
}

QByteArray AnswerDownload(Query& query)
{
    const Security* security = query.ReadSecurity();
    const int fromDate = query.I32();
    const int toDate = query.I32();
    const int kind = query.U16();

    ByteWriter records;
    if (security && (kind == FiveMinuteFile || kind == DayFile || kind == ExtraDayFile)) {
        const Period period = kind == FiveMinuteFile ? Period::Minutes5 : Period::Day;
        const int most = kind == FiveMinuteFile ? kMostDownloadedMinuteBars : kMostDownloadedBars;
        for (const DatedBar& dated : BarsBetween(query.market, *security, period, fromDate, toDate, most))
            PutFileRecord(records, query, *security, dated, kind);
    }
    return ByteWriter().U16(kind).U32(records.Size()).Bytes(records.Data()).Take();
}

} // namespace practice
