#include "terminal/core/capital/adjustment.h"

#include "support/terminal/bars.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/common/market_state.h"

namespace {

using enum AdjustMode;
using enum KLINE_PERIOD;
using testing::Each;
using testing::ElementsAre;
using testing::FloatEq;
using testing::FloatNear;
using testing::Pointwise;

class Adjustment : public BarsTest {
protected:
    static capital_change_record Bonus(int date)
    {
        return ChangeOf(kShBank, date, CapitalChange::Dividend, 0, 0, 10, 0);
    }

    static BarList Adjusted(BarList bars, AdjustMode mode, KLINE_PERIOD period = Day, int last = INT_MAX)
    {
        ApplyRightsAdjustment(RecordOf(kShBank), bars, mode, period, last);
        return bars;
    }
    static std::vector<float> Closes(const BarList& bars) { return Column(bars, &kline_bar::close); }

    // 20 until a ten-for-ten bonus on Wednesday 22 May, then 10.
    static BarList HalvedInMay()
    {
        StoreChanges({Bonus(20240522)});
        BarList days = WeekdayBars(20240506, 20240521, 20);
        std::ranges::copy(WeekdayBars(20240522, kTestDate, 10), std::back_inserter(days));
        return days;
    }
    static void ExpectAllAt(const BarList& bars, float price)
    {
        for (const auto field : {&kline_bar::open, &kline_bar::high, &kline_bar::low, &kline_bar::close})
            EXPECT_THAT(Column(bars, field), Each(FloatEq(price)));
    }
};

TEST_F(Adjustment, EachKindOfEventClosesItsGapInBothDirections)
{
    const struct {
        CapitalChange type;
        float a, b, c, d;
        float after; // of a price of 10
    } cases[] = {
        {CapitalChange::Dividend, 0, 0, 10, 0, 5},         {CapitalChange::Dividend, 2, 0, 0, 0, 9.8F},
        {CapitalChange::Dividend, 5, 4, 2, 3, 107 / 15.F}, {CapitalChange::Split, 0, 0, 4, 0, 2.5},
        {CapitalChange::Split, 0, 0, 0.5, 0, 10},          {CapitalChange::CapitalChanged, 1, 2, 3, 4, 10},
        {CapitalChange::Dividend, 0, 0, -10, 0, 10},
    };
    for (const auto& [type, a, b, c, d, after] : cases) {
        StoreChanges({ChangeOf(kShBank, 20240608, type, a, b, c, d)}); // a Saturday
        const BarList bars{FlatBar(20240607, 10), FlatBar(20240610, after), FlatBar(20240611, after)};
        ExpectAllAt(Adjusted(bars, Forward), after);
        ExpectAllAt(Adjusted(bars, Backward), 10);
        EXPECT_THAT(Column(Adjusted(bars, Forward), &kline_bar::volume), Each(1000));
    }
}

TEST_F(Adjustment, EventsCompoundInTheirOrderAndOnlyThoseInViewCount)
{
    StoreChanges({Bonus(20240101), ChangeOf(kShBank, 20240604, CapitalChange::Dividend, 20, 0, 0, 0), Bonus(20240605)});
    const BarList bars{FlatBar(20240603, 22), FlatBar(20240604, 20), FlatBar(20240605, 10)};
    ExpectAllAt(Adjusted(bars, Forward), 10);
    ExpectAllAt(Adjusted(bars, Backward), 22);
    EXPECT_THAT(Closes(Adjusted(bars, Forward, Day, 1)), ElementsAre(20, 20, 10));
    EXPECT_EQ(Adjusted(bars, None), bars);

    g_settings.tqType = 3;
    g_settings.tqStart = 20240604;
    EXPECT_THAT(Closes(Adjusted(bars, FixedForward)), ElementsAre(20, 20, 10));
    g_settings.tqStart = 20240605;
    EXPECT_THAT(Closes(Adjusted(bars, FixedBackward)), ElementsAre(22, 20, 20));
}

TEST_F(Adjustment, VolumesFollowOnRequest)
{
    g_settings.volTq = true;
    const BarList bars = WeekdayBars(20240603, 20240605);
    StoreChanges({ChangeOf(kShBank, 20240604, CapitalChange::Dividend, 2, 0, 10, 0)});
    EXPECT_THAT(Column(Adjusted(bars, Forward), &kline_bar::volume), ElementsAre(2000, 1000, 1000));
    EXPECT_THAT(Column(Adjusted(bars, Forward), &kline_bar::amount), ElementsAre(9800, 10000, 10000));
    EXPECT_THAT(Column(Adjusted(bars, Backward), &kline_bar::volume), ElementsAre(1000, 1000, 500));
    EXPECT_THAT(Column(Adjusted(bars, Backward), &kline_bar::amount), ElementsAre(10000, 10000, 10100));
    StoreChanges({ChangeOf(kShBank, 20240604, CapitalChange::Split, 0, 0, 4, 0)});
    EXPECT_EQ(Adjusted(bars, Forward).front().volume, 4000);
}

TEST_F(Adjustment, LongBarsAreRebuiltFromTheDayFile)
{
    g_settings.dayNNum = 4;
    g_todayDayDataComplete = true;
    StoreDayBars(kShBank, HalvedInMay());
    for (const bool online : {false, true}) {
        for (const KLINE_PERIOD period : {Week, MultiDay}) {
            SCOPED_TRACE(testing::Message() << "online " << online << ", period " << int(period));
            g_isOnline = online;
            const BarList bars = ReadBars(RecordOf(kShBank), period, kAllBars, 4);
            ExpectAllAt(Adjusted(bars, Forward, period), 10);
            EXPECT_EQ(DatesOf(Adjusted(bars, Forward, period)), DatesOf(bars));
            EXPECT_THAT(Closes(Adjusted(bars, Backward, period)), Each(FloatEq(20)));
        }
    }
}

TEST_F(Adjustment, APastRangeKeepsItsDatesOffline)
{
    StoreDayBars(kShBank, HalvedInMay());
    const BarList weeks = Adjusted(ReadBarsInRange(RecordOf(kShBank), Week, {20240513, 20240524}), Forward, Week);
    EXPECT_THAT(DatesOf(weeks), ElementsAre(20240517, 20240524));
    ExpectAllAt(weeks, 10);
}

TEST_F(Adjustment, WithoutDayBarsAStraddlingBarIsEstimated)
{
    StoreChanges({Bonus(20240522)});
    const BarList weeks{FlatBar(20240517, 20), {20240524, 20, 22, 10.5, 11}, FlatBar(20240531, 12)};
    const auto prices = [](const kline_bar& bar) { return std::vector{bar.open, bar.high, bar.low, bar.close}; };
    const auto near = [](const std::vector<float>& expected) { return Pointwise(FloatNear(0.001F), expected); };

    EXPECT_THAT(prices(Adjusted(weeks, Forward, Week)[1]), near({11.236F, 11.236F, 11, 11}));
    EXPECT_THAT(prices(Adjusted(weeks, Backward, Week)[1]), near({22.472F, 22.472F, 22.472F, 22.472F}));
    EXPECT_THAT(prices(Adjusted(weeks, Forward, Week, 1)[1]), near({10, 11, 9.5, 11}));
    const BarList exOnMonday{FlatBar(20240517, 20), {20240524, 10, 11, 9, 11}};
    EXPECT_EQ(Adjusted(exOnMonday, Forward, Week)[1], exOnMonday[1]);
}

TEST_F(Adjustment, CachedPagesStandInForAnOutdatedDayFile)
{
    g_isOnline = true;
    BarList days = HalvedInMay();
    days[11].high = 30; // of the day before the bonus
    WriteBarCache(RecordOf(kShBank), Day, 1, days);
    EXPECT_EQ(Adjusted(AggregateBars(RecordOf(kShBank), days, Week), Forward, Week)[2].high, 15);
}

TEST_F(Adjustment, MinuteBarsOfTheLastTwoYearsAreAdjusted)
{
    StoreChanges({Bonus(20221230), Bonus(20231229), Bonus(20240101)});
    BarList bars;
    for (const auto& [monthDay, price] : {std::pair(1229, 80), {301, 40}, {1229, 20}, {1229, 20}, {102, 10}})
        bars.push_back(FlatBar(kline_bar::MinuteStamp(monthDay, 600), float(price)));
    EXPECT_THAT(Closes(Adjusted(bars, Forward, Min5)), ElementsAre(80, 10, 10, 10, 10));
    EXPECT_THAT(Closes(Adjusted(bars, Backward, Min5)), ElementsAre(80, 40, 40, 40, 40));
}

} // namespace
