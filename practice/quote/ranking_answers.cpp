// Rankings over a category or an exchange.

#include "practice/market/figures.h"
#include "practice/market/listings.h"
#include "practice/quote/answers.h"
#include "practice/quote/attention.h"
#include "practice/quote/encoding.h"
#include "practice/quote/screening.h"

#include <map>

namespace practice {

namespace {

constexpr int kShanghaiShares = 0;
constexpr int kShenzhenShares = 2;
constexpr int kAllShares = 6;

constexpr size_t kLongestRanking = 20;
constexpr size_t kDeepRows = 10;
constexpr size_t kSharesPerIndustry = 5;
// Large orders and cancellations are looked for among so many of the most traded shares.
constexpr size_t kWatchedShares = 40;

struct RankingList {
    Column column;
    Order order;
};
constexpr RankingList kRankingLists[] = {
    {Column::ChangePercent, Order::Descending}, {Column::ChangePercent, Order::Ascending},
    {Column::Amplitude, Order::Descending},     {Column::Speed, Order::Descending},
    {Column::Speed, Order::Ascending},          {Column::VolumeRatio, Order::Descending},
    {Column::Imbalance, Order::Descending},     {Column::Imbalance, Order::Ascending},
    {Column::Amount, Order::Descending},
};

Selection SharesOf(const Query& query, int category)
{
    return SelectCategory(query.market, query.now, category, true);
}

Selection ReadSharesOfMarket(Query& query)
{
    return SharesOf(query, query.U16() == kShenzhen ? kShenzhenShares : kShanghaiShares);
}

Selection MostTraded(const Selection& shares, size_t count)
{
    Selection most;
    const Measure amount = [](const TradingDay& day) { return day.Total().amount; };
    for (const Ranked& row : SortedPage(Measured(shares, amount), Order::Descending, 0, count)) {
        if (row.day->Steps() > 0)
            most.push_back(row.day);
    }
    return most;
}

double SharesTraded(const TradingDay& day)
{
    return double(day.Total().volume) * day.Listed().lotSize;
}

// The part of the day's volume that one side has cancelled, in whole lots.
double SharesCancelled(const TradingDay& day, Side side, double part)
{
    const double luck = Dice(day.Listed().seed, Dice::Depth, -2 * day.Day() - int(side)).Between(0.4, 1.6);
    return std::ceil(double(day.Total().volume) * part * luck) * day.Listed().lotSize;
}

// Ten rows for the sellers, then ten for the buyers. Each begins with the code.
QByteArray TwoSidedRanking(Query& query, qsizetype rowSize,
                           const std::function<double(const TradingDay&, Side)>& measure,
                           const std::function<void(ByteWriter&, const TradingDay&, float value)>& putFields)
{
    const Selection watched = MostTraded(ReadSharesOfMarket(query), kWatchedShares);
    ByteWriter out;
    for (const Side side : {Side::Sell, Side::Buy}) {
        const qsizetype end = out.Size() + qsizetype(kDeepRows) * rowSize;
        const std::vector<Ranked> rows = Measured(watched, [&](const TradingDay& day) { return measure(day, side); });
        for (const Ranked& row : SortedPage(rows, Order::Descending, 0, kDeepRows))
            putFields(out.Text(row.day->Listed().code, 6), *row.day, float(*row.value));
        out.PadTo(end);
    }
    return out.Take();
}

} // namespace

QByteArray AnswerRankings(Query& query)
{
    constexpr qsizetype kEntrySize = 15;
    const int category = query.U8();
    const int speedMinutes = query.variant ? std::max<int>(query.Sub(8).U16(), 1) : kUsualSpeedMinutes;
    const size_t count = std::min<size_t>(query.U8(), kLongestRanking);
    const Selection all =
        SelectCategory(query.market, query.now, category, query.settings.Has(QuoteSettings::FundLists));

    ByteWriter out;
    out.U8(count);
    std::map<Column, std::vector<Ranked>> measured;
    for (const RankingList& list : kRankingLists) {
        std::vector<Ranked>& rows = measured[list.column];
        if (rows.empty())
            rows = Measured(all,
                            [&](const TradingDay& day) { return ValueOf(day, list.column, query.now, speedMinutes); });
        const qsizetype end = out.Size() + qsizetype(count) * kEntrySize;
        for (const Ranked& row : SortedPage(rows, list.order, 0, count)) {
            if (row.value)
                PutEntry(out, row.day->Listed()).F32(float(row.day->Price())).F32(float(*row.value));
        }
        out.PadTo(end);
    }
    return out.Take();
}

QByteArray AnswerOrderSizeRanking(Query& query)
{
    const auto waiting = [](const TradingDay& day, Side side) {
        const BookTotals totals = TotalsOf(day.BookAfter(day.LastTrade()));
        return double(side == Side::Buy ? totals.bids : totals.asks) * day.Listed().lotSize;
    };
    return TwoSidedRanking(query, 14, waiting, [](ByteWriter& out, const TradingDay& day, float shares) {
        out.F32(shares).F32(float(SharesTraded(day)));
    });
}

QByteArray AnswerSingleCancelRanking(Query& query)
{
    const auto largest = [](const TradingDay& day, Side side) { return SharesCancelled(day, side, 0.006); };
    return TwoSidedRanking(query, 16, largest, [](ByteWriter& out, const TradingDay& day, float shares) {
        out.U16(0).F32(shares).F32(float(day.Listed().RoundToTick(day.Average())));
    });
}

QByteArray AnswerTotalCancelRanking(Query& query)
{
    const auto all = [](const TradingDay& day, Side side) { return SharesCancelled(day, side, 0.2); };
    return TwoSidedRanking(query, 10, all, [](ByteWriter& out, const TradingDay&, float shares) { out.F32(shares); });
}

QByteArray AnswerIndustryRanking(Query& query)
{
    struct Group {
        QString code;
        double amount = 0;
        Selection shares;
    };
    std::map<std::string_view, Group> byCode;
    double total = 0;
    for (const TradingDay* day : ReadSharesOfMarket(query)) {
        Group& group = byCode[IndustryOf(day->Listed().industry).statisticalCode];
        group.amount += day->Total().amount;
        group.shares.push_back(day);
        total += day->Total().amount;
    }
    std::vector<Group> groups;
    groups.reserve(byCode.size());
    for (const auto& [code, group] : byCode)
        groups.push_back({QString::fromLatin1(code), group.amount, group.shares});
    std::ranges::stable_sort(groups, std::greater(), &Group::amount);
    groups.resize(kDeepRows);

    ByteWriter out;
    out.F32(float(total));
    for (const Group& group : groups)
        out.Text(group.code, 8).F32(float(group.amount));
    for (const Group& group : groups) {
        const qsizetype end = out.Size() + qsizetype(kSharesPerIndustry) * 10;
        for (const TradingDay* day : MostTraded(group.shares, kSharesPerIndustry))
            out.Text(day->Listed().code, 6).F32(float(day->Total().amount));
        out.PadTo(end);
    }
    return out.Take();
}

// Attention is what the clients look at, over a ground of money: today's and the recent looks for the current lists,
// the usual amount and all looks for the lasting ones.
QByteArray AnswerPopularity(Query& query)
{
    constexpr size_t kRows = 80;
    constexpr double kYuanPerWatcher = 2e5;
    constexpr double kWatchersPerLook = 100;
    const Selection shares = SharesOf(query, kAllShares);
    const size_t count = std::min(kRows, shares.size());
    const auto looks = [&query](const TradingDay& day, bool recent) {
        if (!query.attention)
            return 0.0;
        return kWatchersPerLook * kYuanPerWatcher *
               (recent ? query.attention->Recent(day.Listed(), query.now) : query.attention->Total(day.Listed()));
    };
    const Measure current = [&](const TradingDay& day) { return day.Total().amount + looks(day, true); };
    const Measure lasting = [&](const TradingDay& day) {
        return day.Listed().usualVolume * day.Listed().lotValue * day.Price() + looks(day, false);
    };

    ByteWriter out;
    out.U32(query.clientsOnline).U32(query.loginsToday).I32(query.now.second).TerminatedText(query.settings.name, 21);
    out.U16(count).U16(count).U16(count).U16(count);
    for (const Measure& measure : {current, lasting}) {
        const std::vector<Ranked> rows = Measured(shares, measure);
        for (const Order order : {Order::Descending, Order::Ascending}) {
            const qsizetype end = out.Size() + qsizetype(kRows) * 11;
            for (const Ranked& row : SortedPage(rows, order, 0, count))
                PutEntry(out, row.day->Listed()).U32(1 + uint32_t(*row.value / kYuanPerWatcher));
            out.PadTo(end);
        }
    }
    const QByteArray text = ToGbk(u"关注度由模拟成交额推算.");
    return out.I32(int(text.size())).Bytes(text).Take();
}

// The position that a client sends back is the number of steps that it has seen.
QByteArray AnswerBigOrders(Query& query)
{
    constexpr int kStepsLookedBack = 3 * kStepsPerMinute;
    constexpr size_t kMostOrders = 100;
    const int steps = Hours().StepsAt(query.now.second);
    const int seen = query.I32();
    const int first = seen > steps ? steps - kStepsLookedBack : std::max(seen, steps - kStepsLookedBack);
    const int threshold = query.I32();

    std::multimap<int, std::pair<const Security*, Trade>> orders;
    for (const TradingDay* day : MostTraded(SharesOf(query, kAllShares), kWatchedShares)) {
        for (const Trade& trade : day->Trades(first, steps)) {
            if (trade.volume >= threshold)
                orders.insert({trade.step, {&day->Listed(), trade}});
        }
    }
    while (orders.size() > kMostOrders)
        orders.erase(orders.begin());

    ByteWriter out;
    out.I32(steps).U32(orders.size());
    for (const auto& [step, order] : orders) {
        const auto& [security, trade] = order;
        PutEntry(out, *security)
            .U16(security->hours.MinuteOf(step))
            .F32(float(trade.price))
            .U32(trade.volume)
            .U8(uint8_t(trade.side));
    }
    return out.Take();
}

} // namespace practice
