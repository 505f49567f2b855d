#include "platform/clock.h"
#include "platform/gbk.h"
#include "practice/market/bars.h"
#include "support/environment.h"

#include <set>

using namespace practice;
using namespace std::chrono_literals;

namespace {

constexpr MarketOptions kSmall{.securities = 100};

void ExpectSame(const Bar& a, const Bar& b)
{
    EXPECT_EQ(std::tuple(a.open, a.high, a.low, a.close, a.volume),
              std::tuple(b.open, b.high, b.low, b.close, b.volume));
    EXPECT_NEAR(a.amount, b.amount, b.amount * 1e-9);
}

Bar Sum(const std::vector<DatedBar>& bars)
{
    Bar total;
    for (const DatedBar& dated : bars)
        total.Append(dated.bar);
    return total;
}

TEST(PracticeMarket, ListsAsManyAsAskedWithCodesAndNamesThatFitTheWire)
{
    for (const int count : {100, 6000}) {
        const Market market({.securities = count});
        for (const int exchange : {kShenzhen, kShanghai}) {
            std::set<QString> codes;
            for (const Security& security : market.Securities(exchange)) {
                codes.insert(security.code);
                ASSERT_EQ(security.code.size(), 6);
                ASSERT_LE(GbkWidth(security.name), 8) << security.name;
                ASSERT_EQ(FromGbk(ToGbk(security.name)), security.name);
            }
            EXPECT_EQ(std::ssize(codes), count);
        }
        EXPECT_EQ(market.Get(kShanghai, "600000").name, "浦发银行");
    }
}

TEST(PracticeMarket, PricesFollowTheSeedAndNotTheSizeOrTheDayOfAsking)
{
    const auto closeOf = [](MarketOptions options) {
        const Market market(options);
        return BarsBetween(market, market.Get(kShanghai, "600519"), Period::Day, 20240603, 20240603, 1).at(0).bar.close;
    };
    const double close = closeOf(kSmall);
    Clock::Set(20250301, QTime(20, 0));
    EXPECT_EQ(closeOf({.securities = 300}), close);
    EXPECT_NE(closeOf({.securities = 100, .seed = 2}), close);
}

TEST(PracticeMarket, QuotesTicksMinutesAndBarsAgree)
{
    Market market(kSmall);
    market.SetPrice(market.Get(kShanghai, "600839"), 5.55, 9000);
    Clock::Advance(3h + 17s);
    for (const auto& [exchange, code] : {std::pair(kShanghai, "600000"),
                                         {kShanghai, "600839"},
                                         {kShanghai, "999999"},
                                         {kShenzhen, "159901"},
                                         {kShanghai, "010107"},
                                         {kIndexFutures, "IFL0"}}) {
        SCOPED_TRACE(code);
        const Security& security = market.Get(exchange, code);
        const Quote quote = market.QuoteOf(security);
        const TradingDay& today = market.Today(security, market.Now());

        Bar ticks, minutes;
        for (const Trade& trade : today.Trades(0, today.Steps()))
            ticks.Append({trade.price, trade.price, trade.price, trade.price, trade.amount, trade.volume});
        for (const Minute& minute : today.Minutes())
            minutes.Append(minute.bar);
        ExpectSame(ticks, quote.day);
        ExpectSame(minutes, quote.day);
        ExpectSame(Sum(BarsBetween(market, security, Period::Minutes5, kTestDate, kTestDate, 1000)), quote.day);
        ExpectSame(Sum(BarsOf(market, security, Period::Day, 1, 0, 1)), quote.day);

        const Bar always = Sum(BarsOf(market, security, Period::Day, 1, 0, 2000));
        for (const Period period : {Period::Week, Period::Month, Period::Quarter, Period::Year, Period::ManyDays})
            ExpectSame(Sum(BarsOf(market, security, period, 45, 0, 2000)), always);
    }
}

TEST(PracticeMarket, PagesOfBarsJoinWithoutGapOrOverlap)
{
    const Market market(kSmall);
    const Security& share = market.Get(kShenzhen, "000001");
    for (int period = 0; period <= int(Period::Year); ++period) {
        const auto stamps = [&](int skip, int count) {
            std::vector<std::pair<int, int>> all;
            for (const DatedBar& dated : BarsOf(market, share, Period(period), 7, skip, count))
                all.emplace_back(dated.date, dated.minute);
            return all;
        };
        auto joined = stamps(2, 70);
        std::ranges::copy(stamps(0, 2), std::back_inserter(joined));
        EXPECT_EQ(joined, stamps(0, 72)) << period;
        EXPECT_EQ(std::ranges::adjacent_find(joined, std::greater_equal()), joined.end()) << period;
        EXPECT_EQ(joined.back().first, kTestDate);
    }
    EXPECT_THAT(BarsOf(market, share, Period::Minutes60, 1, 2, 4),
                testing::Pointwise(testing::Truly([](const auto& pair) { return get<0>(pair).minute == get<1>(pair); }),
                                   {630, 690, 840, 900}));
}

TEST(PracticeMarket, EachDayKeepsItsLimitsAndStartsFromTheLastCloseLessItsPayout)
{
    const Market market(kSmall);
    const Moment now = market.Now();
    for (const Security& security : market.Securities()) {
        std::map<int, Payout> payouts;
        for (const Payout& payout : market.Payouts(security, now))
            payouts[now.DateOf(payout.day)] = payout;
        const std::vector<DatedBar> bars = BarsOf(market, security, Period::Day, 1, 0, 270);
        for (size_t i = 1; i < bars.size(); ++i) {
            const auto& [date, minute, previousClose, bar] = bars[i];
            const Payout payout = payouts.contains(date) ? payouts[date] : Payout{};
            const double expected = (bars[i - 1].bar.close * 10 - payout.cashPerTen) / (10 + payout.bonusPerTen);
            ASSERT_NEAR(previousClose, expected, payout.day ? security.tick : 1e-9) << security.code << " " << date;
            ASSERT_GT(bar.low, 0);
            ASSERT_GE(bar.low, security.LowerLimit(previousClose));
            ASSERT_TRUE(security.limit == 0 || bar.high <= security.UpperLimit(previousClose));
        }
    }
}

TEST(PracticeMarket, HeldPriceShowsAtOnceAndLeavesItsMarkWhenReleased)
{
    Market market(kSmall);
    const Security& share = market.Get(kShanghai, "600000");
    const double limit = market.QuoteOf(share).upperLimit;
    market.SetPrice(share, limit);
    Clock::Advance(1min);
    const Quote sealed = market.QuoteOf(share);
    EXPECT_EQ(sealed.day.close, limit);
    EXPECT_EQ(sealed.book.bids[0].price, limit);
    EXPECT_EQ(sealed.book.asks[0].volume, 0);

    market.ReleasePrice(share);
    Clock::Advance(5s);
    EXPECT_LT(market.QuoteOf(share).day.close, limit);
    EXPECT_EQ(market.QuoteOf(share).day.high, limit);
}

TEST(PracticeMarket, NothingTradesBeforeTheOpenOrWhileSuspendedButASundayTrades)
{
    constexpr int kSunday = 20240616;
    Clock::Set(kSunday, QTime(23, 0));
    Market market(kSmall);
    const Security& share = market.Get(kShanghai, "600000");
    const auto lastDate = [&](const Security& security) {
        return BarsOf(market, security, Period::Day, 1, 0, 1).at(0).date;
    };

    market.SetTime(QTime(9, 29));
    EXPECT_EQ(market.QuoteOf(share).day.volume, 0);
    EXPECT_EQ(lastDate(share), 20240614);

    Clock::Advance(1min);
    EXPECT_GT(market.QuoteOf(share).day.volume, 0);
    EXPECT_EQ(lastDate(share), kSunday);
    EXPECT_EQ(market.QuoteOf(market.Get(kShanghai, "600003")).day.volume, 0);
    EXPECT_EQ(lastDate(market.Get(kShanghai, "600003")), 20240614);
}

} // namespace

TEST(PracticeMarket, AMainIndexTradesWhatItsSharesTrade)
{
    Market market(kSmall);
    const struct {
        int exchange;
        const char* index;
        std::vector<Kind> kinds;
    } indexes[] = {
        {kShanghai, "999999", {Kind::AShare, Kind::BShare}},
        {kShanghai, "000002", {Kind::AShare}},
        {kShanghai, "000003", {Kind::BShare}},
        {kShenzhen, "399001", {Kind::AShare, Kind::BShare}},
        {kShenzhen, "399106", {Kind::AShare, Kind::BShare}},
        {kShenzhen, "399108", {Kind::BShare}},
    };
    for (const QTime time : {QTime(10, 30), QTime(15, 30)}) {
        market.SetTime(time);
        for (const auto& [exchange, code, kinds] : indexes) {
            SCOPED_TRACE(code);
            Bar shares;
            for (const Security& share : market.Securities(exchange)) {
                if (std::ranges::count(kinds, share.kind) > 0)
                    shares.Append(market.QuoteOf(share).day);
            }
            const Bar index = market.QuoteOf(market.Get(exchange, code)).day;
            ASSERT_GT(shares.volume, 0);
            if (time.hour() >= 15) {
                EXPECT_EQ(index.volume, shares.volume);
                EXPECT_NEAR(index.amount, shares.amount, shares.amount * 1e-9);
            } else {
                // Spread over the day by its own path, much as the shares spread theirs.
                EXPECT_NEAR(double(index.volume), double(shares.volume), 0.2 * double(shares.volume));
                EXPECT_NEAR(index.amount, shares.amount, 0.2 * shares.amount);
            }
        }
    }
}
