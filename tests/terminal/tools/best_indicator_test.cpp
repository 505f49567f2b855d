#include "terminal/tools/best_indicator.h"

#include <gtest/gtest.h>

namespace {

using enum TradeSignal;

std::vector<calc_bar> BarsOf(std::initializer_list<float> closes)
{
    std::vector<calc_bar> bars;
    for (const float close : closes) {
        calc_bar bar{};
        bar.open = bar.high = bar.low = bar.close = close;
        bar.amount = 1000;
        bars.push_back(bar);
    }
    return bars;
}

} // namespace

TEST(BestIndicator, TripsCloseOnABuyAfterAQuietBar)
{
    const auto bars = BarsOf({10, 12, 12, 11, 13});
    EXPECT_FALSE(ScoreRoundTrips(bars, std::vector(5, Sell), 0));

    // Buy, sell, quiet, buy: the second buy closes the first trip and opens the last one.
    const auto two = ScoreRoundTrips(bars, std::vector{Buy, Sell, None, Buy, Sell}, 0);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->wins, 2);
    EXPECT_NEAR(two->score, 0.2 + (13.0 - 11) / (2 * 11), 1e-6);

    // Buy, sell, buy: one trip, still open at the end, at the weighted prices of its bars.
    const auto one = ScoreRoundTrips(bars, std::vector{Buy, Sell, Buy, Sell, Sell}, 0);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->wins + one->losses, 1);
    const double bought = 11, sold = (12.0 + 11 + 13) / 3;
    EXPECT_NEAR(one->score, (sold - bought) / (2 * bought), 1e-6);
    // Target 2 does not halve the open trip, and takes the best trip off.
    EXPECT_NEAR(ScoreRoundTrips(bars, std::vector{Buy, Sell, Buy, Sell, Sell}, 2)->score, 0, 1e-6);
}

TEST(BestIndicator, EachBarWeighsByItsOwnAmount)
{
    // Two buys at 10: the price bought is 10, whatever their order.
    auto bars = BarsOf({10, 10, 20});
    const auto trip = ScoreRoundTrips(bars, std::vector{Buy, Buy, Sell}, 5);
    ASSERT_TRUE(trip);
    EXPECT_NEAR(trip->score, 0.5, 1e-6);
    // A trip without money in it is passed over rather than divided by.
    for (calc_bar& bar : bars)
        bar.amount = 0;
    bars.back().open = 0;
    EXPECT_FALSE(ScoreRoundTrips(bars, std::vector{Buy, Buy, Sell}, 0));
    // Target 7 without gains is the drops themselves.
    const auto falling = BarsOf({10, 8, 8, 9, 7});
    EXPECT_NEAR(ScoreRoundTrips(falling, std::vector{Buy, Sell, None, Buy, Sell}, 7)->score, -2 - 1, 1e-6);
}

TEST(BestIndicator, TheAverageWinCountsAmountsInWholeNumbers)
{
    auto bars = BarsOf({10, 20, 30});
    bars[0].amount = 1.5;
    bars[1].amount = 1;
    // Bought at (10 x 1 + 20 x 1) / 2 = 15, not at (10 x 1.5 + 20) / 2.5 = 14; the open trip counts half.
    const std::pair<int, double> cases[] = {{3, 15.0 / 30}, {0, 16.0 / 28}};
    for (const auto& [target, score] : cases)
        EXPECT_NEAR(ScoreRoundTrips(bars, std::vector{Buy, Buy, Sell}, target)->score, score, 1e-6) << target;
}
