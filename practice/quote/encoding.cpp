#include "practice/quote/encoding.h"

#include "practice/market/figures.h"

#include <map>

namespace practice {

namespace {

constexpr int kLongestQueue = 50;
constexpr size_t kMostPrices = 2000;

// An index has no book. Its levels carry the turnover of the other classes of securities, and the counts.
void PutIndexLevels(ByteWriter& out, const Market& market, const TradingDay& day, int levels)
{
    const auto turnover = [&day](double part) { return int64_t(day.Total().amount * part / 10000); };
    const Breadth breadth = day.Steps() > 0 ? BreadthAt(day.Change(), market.Options().securities) : Breadth{};
    const int64_t funds = turnover(0.06), bonds = turnover(0.021), treasuries = turnover(0.016);
    const int64_t warrants = turnover(0.011), others = turnover(0.004);
    PutNumbers(out, {funds, warrants, breadth.rising, breadth.falling});
    PutNumbers(out, {bonds, others, 0, 0});
    PutNumbers(out, {treasuries, Scaled(day.Listed(), day.PreviousClose()), 0, 0});
    out.Zeros(4 * (levels - 3));
}

void PutLevels(ByteWriter& out, const TradingDay& day, const Book& book, int begin, int end)
{
    const Security& security = day.Listed();
    const int64_t last = Scaled(security, day.Total().close);
    for (int level = begin; level < end; ++level) {
        const BookLevel &bid = book.bids[level], &ask = book.asks[level];
        PutNumbers(out,
                   {Scaled(security, bid.price) - last, Scaled(security, ask.price) - last, bid.volume, ask.volume});
    }
}

// The orders that make up a level.
std::vector<int64_t> QueueAt(const Security& security, const BookLevel& level)
{
    Dice dice(security.seed, Dice::Depth, level.volume);
    std::vector<int64_t> orders;
    for (int64_t left = level.volume; left > 0; left -= orders.back())
        orders.push_back(
            std::min({left, 1 + int64_t(double(level.volume) * 0.14 * std::pow(dice.Unit(), 3)), int64_t(30000)}));
    return orders;
}

void PutDepth(ByteWriter& out, const TradingDay& day, const Book& book)
{
    const Security& security = day.Listed();
    PutLevels(out, day, book, 5, Book::kDepth);

    struct Summary {
        int64_t price; // relative to the last
        int64_t volume;
        std::vector<int64_t> queue;
    };
    const auto summarise = [&](const std::array<BookLevel, Book::kDepth>& levels) {
        double value = 0;
        int64_t volume = 0;
        for (const BookLevel& level : levels) {
            value += level.price * double(level.volume);
            volume += level.volume;
        }
        const int64_t average = Scaled(security, volume > 0 ? value / double(volume) : 0);
        return Summary{average - Scaled(security, day.Total().close), volume, QueueAt(security, levels[0])};
    };
    const Summary bids = summarise(book.bids), asks = summarise(book.asks);
    PutNumbers(out, {bids.price, asks.price, bids.volume, asks.volume, std::ssize(bids.queue), std::ssize(asks.queue)});
    for (const Summary* side : {&bids, &asks}) {
        for (const int64_t order : side->queue | std::views::take(kLongestQueue))
            PutNumber(out, order);
    }
}

// A bond's accrued interest, or a hundred times a listed fund's last unit value.
double KindFigure(const TradingDay& day, const Moment& now)
{
    if (day.Listed().IsBond())
        return AccruedInterest(day.Listed(), now.date);
    return day.Listed().kind == Kind::ListedFund ? day.PreviousClose() * 100 : 0;
}

// The direction of the last trade in two bits, and above them a treasury bond's yield or from bit 6 on the odd shares.
uint16_t FlagWord(const TradingDay& day, const Trade& lastTrade)
{
    const Security& security = day.Listed();
    const int direction = lastTrade.volume == 0 || security.IsIndex() ? 2 : int(lastTrade.side);
    const bool showsYield = security.kind == Kind::TreasuryBond && security.market == kShenzhen;
    if (showsYield)
        return uint16_t(direction | int(YieldOf(security, day.Price()) * 100) << 2);
    return uint16_t(direction | OddShares(security, day.Total()) << 6);
}

} // namespace

void PutNumber(ByteWriter& out, int64_t number)
{
    char bytes[10];
    qsizetype size = 0;
    uint64_t rest = number < 0 ? 0 - uint64_t(number) : uint64_t(number);
    bytes[size++] = char((rest & 0x3F) | (number < 0 ? 0x40 : 0));
    for (rest >>= 6; rest > 0; rest >>= 7) {
        bytes[size - 1] |= char(0x80);
        bytes[size++] = char(rest & 0x7F);
    }
    out.Bytes({bytes, size});
}

void PutNumbers(ByteWriter& out, std::initializer_list<int64_t> numbers)
{
    for (const int64_t number : numbers)
        PutNumber(out, number);
}

ByteWriter& PutEntry(ByteWriter& out, const Security& security)
{
    return out.U8(security.market).Bytes(security.code.toLatin1());
}

int64_t Scaled(const Security& security, double price)
{
    return std::llround(price * (security.decimals > 2 ? 1000 : 100));
}

void PutQuote(ByteWriter& out, const Market& market, const TradingDay& day, const Moment& now, QuoteForm form)
{
    const Security& security = day.Listed();
    const Bar& total = day.Total();
    const Trade lastTrade = day.LastTrade();
    const Book book = day.BookAfter(lastTrade);
    const bool enhanced = form == QuoteForm::Enhanced;
    const int64_t last = Scaled(security, total.close);
    const auto relative = [&](double price) { return Scaled(security, price) - last; };
    const auto figure = [enhanced](double value) { return std::llround(value * (enhanced ? 1000 : 100)); };

    PutEntry(out, security).U16(day.Steps());
    PutNumbers(out,
               {last, relative(day.PreviousClose()), relative(total.open), relative(total.high), relative(total.low)});
    if (enhanced)
        out.I32(now.second);
    else
        PutNumber(out, now.second);
    if (security.IsIndex())
        PutNumber(out, figure(LongShort(1 + day.ChangeOver(kLongShortMinutes), 1)));
    else
        PutNumber(out, enhanced ? 0 : relative(0));

    const int64_t bought = std::llround(total.buyVolume);
    PutNumbers(out, {total.volume, lastTrade.volume});
    out.F32(float(total.amount));
    PutNumbers(out, {total.volume - bought, bought, Scaled(security, lastTrade.change)});

    const int levels = form == QuoteForm::ThreeLevels ? 3 : 5;
    if (security.IsIndex()) {
        const double leading = day.Steps() > 0 ? LeadingIndex(day.PreviousClose(), total.close, day.Average()) : 0;
        PutNumber(out, enhanced ? figure(leading) : relative(leading));
        PutIndexLevels(out, market, day, levels);
    } else {
        PutNumber(out, figure(KindFigure(day, now)));
        PutLevels(out, day, book, 0, levels);
    }

    out.U16(FlagWord(day, lastTrade));
    if (enhanced || form == QuoteForm::WithTrailer)
        out.I32(day.DealsBy(day.Steps()))
            .F32(security.kind == Kind::ListedFund ? float(UnitValue(day, day.Price())) : 0);
    if (enhanced)
        PutDepth(out, day, book);
}

QByteArray Scrambled(QByteArray bytes, uint8_t key)
{
    for (char& byte : bytes)
        byte = char(byte ^ key);
    return bytes;
}

uint32_t BarStamp(const DatedBar& bar)
{
    return bar.minute > 0 ? bar.date % 10000 | bar.minute << 16 : bar.date;
}

std::vector<Trade> PageOfTrades(const TradingDay& day, int64_t skip, int count)
{
    const int end = int(std::max<int64_t>(day.Steps() - skip, 0));
    return day.Trades(end - count, end);
}

std::vector<PriceVolume> PriceTableOf(const TradingDay& day)
{
    std::map<double, PriceVolume> byPrice;
    for (const Trade& trade : day.Trades(0, day.Steps())) {
        PriceVolume& row = byPrice[trade.price];
        row.price = trade.price;
        (trade.side == Side::Buy ? row.bought : row.sold) += trade.volume;
    }
    std::vector<PriceVolume> table;
    for (const auto& [price, row] : byPrice) {
        if (table.size() < kMostPrices)
            table.push_back(row);
    }
    return table;
}

} // namespace practice
