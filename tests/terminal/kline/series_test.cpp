#include "chart_fixture.h"
#include "terminal/core/common/market_state.h"
#include "terminal/kline/series/bar_info.h"

namespace {

using enum KLINE_PERIOD;

quote_snapshot QuoteOf(float last, uint32_t volume, float amount = 0)
{
    quote_snapshot quote{
        .prevClose = 10, .open = 10, .high = std::max(last, 10.0F), .low = std::min(last, 10.0F), .last = last};
    quote.volume = volume;
    quote.amount = amount;
    return quote;
}

class SeriesTest : public ChartTest {
protected:
    BarSeries& series = chart.series;
};

TEST_F(SeriesTest, PagesJoinInFrontUntilAShortOneEndsTheHistory)
{
    const BarList all = WeekdayBars(20240603, 20240612);
    series.Reset(RecordOf(kShTv)->Id(), Day);
    series.AddPage({all[6], all[7], FlatBar(20240613, 0), FlatBar(20240614, 0)}, 4);
    EXPECT_EQ(series.Count(), 2);
    EXPECT_EQ(series.NextPageStart(), 4) << "the dropped bars count for the server";
    EXPECT_FALSE(series.HasAllHistory());

    series.AddPage({all[3], all[4], all[5], all[6]}, 4); // the server has gained a bar meanwhile
    series.AddPage({all[0], all[1], all[2]}, 4);
    EXPECT_EQ(series.Bars(), all);
    EXPECT_TRUE(series.HasAllHistory());
}

TEST_F(SeriesTest, TodaysBarSurvivesEveryChangeOfFormAndAdjustment)
{
    StoreChanges({ChangeOf(kShTv, 20240611, CapitalChange::Dividend, 0, 0, 10, 0)});
    Load({FlatBar(20240607, 18), FlatBar(20240610, 20), FlatBar(20240611, 10)});
    ASSERT_TRUE(series.UpdateLastBar(QuoteOf(11, 30)));
    EXPECT_FALSE(series.UpdateLastBar(QuoteOf(11, 30)));
    EXPECT_EQ(series.Bars().back().volume, 3000);

    const struct {
        int tqType, partTq;
        std::vector<float> closes;
    } cases[] = {{1, 0, {9, 10, 10, 11}}, {2, 0, {18, 20, 20, 22}}, {3, 1, {18, 20, 20, 22}}, {0, 0, {18, 20, 10, 11}}};
    for (const auto& [tqType, partTq, closes] : cases) {
        g_settings.tqType = tqType;
        g_settings.partTq = partTq;
        series.Rebuild();
        EXPECT_EQ(Column(series.Bars(), &kline_bar::close), closes) << tqType;
    }

    series.SetMode(ChartMode::UpDown);
    series.UpdateLastBar(QuoteOf(12, 40));
    EXPECT_EQ(Column(series.Bars(), &kline_bar::close), (std::vector<float>{20, 10, 12}));
    series.SetMode(ChartMode::Regular);
    EXPECT_EQ(series.Count(), 4);

    g_settings.tqType = 2;
    series.Rebuild();
    EXPECT_FALSE(series.UpdateLastBar(QuoteOf(13, 50))) << "no live bar under a backward adjustment";
}

TEST_F(SeriesTest, AQuoteWithoutPricesOrOfAnotherDayNeverSpoilsTheDayBars)
{
    Load({FlatBar(20240611, 9)});
    EXPECT_FALSE(series.UpdateLastBar({}));
    g_localDataStale = true;
    EXPECT_FALSE(series.UpdateLastBar(QuoteOf(11, 30)));
    g_localDataStale = false;
    series.UpdateLastBar({.prevClose = 9});
    EXPECT_EQ(series.Bars().back(), (kline_bar{kTestDate, 9, 9, 9, 9}));
}

TEST_F(SeriesTest, AWeekBarTakesOnlyWhatWasTradedSinceItWasLoaded)
{
    const struct {
        StockIndex stock;
        uint32_t volume;
    } cases[] = {{kShTv, 1000 + 250 * 100}, {kShWarrant, 1000 + 2}, {kShTv, 1000 + 250 * 100}};
    for (const auto& [stock, volume] : cases) {
        Load({FlatBar(kTestDate, 10)}, Week, stock);
        for (const uint32_t traded : {5000, 5150, 5250})
            series.UpdateLastBar(QuoteOf(12, traded));
        EXPECT_EQ(series.Bars().back().volume, volume);
        EXPECT_EQ(series.Bars().back().high, 12);
    }
}

TEST_F(SeriesTest, MinuteBarsOpenWithTheClockAndTakeTheRestOfTheDaysVolume)
{
    Clock::Set(kTestDate, {9, 20});
    const kline_bar yesterday = FlatBar(kline_bar::MinuteStamp(611, 900), 9);
    Load({yesterday}, Min5);
    EXPECT_FALSE(series.UpdateLastBar({.prevClose = 9})) << "before the open, yesterday's last bar stays";

    Clock::Set(kTestDate, {9, 31});
    series.UpdateLastBar(QuoteOf(10, 20));
    series.UpdateLastBar(QuoteOf(11, 30));
    Clock::Set(kTestDate, {9, 36});
    series.UpdateLastBar(QuoteOf(12, 40));
    EXPECT_EQ(series.Bars().back(), (kline_bar{kline_bar::MinuteStamp(612, 580), 12, 12, 12, 12}));
    series.UpdateLastBar(QuoteOf(11.5, 70));
    EXPECT_EQ(Column(series.Bars(), &kline_bar::volume), (std::vector<uint32_t>{1000, 3000, 4000}));
    EXPECT_EQ(series.Bars().front(), yesterday);
}

TEST_F(SeriesTest, EventsMarkTheirBarsAndTellOfThemselves)
{
    const auto marked = [&](EventKind kind) {
        std::vector<int> dates;
        for (const auto& [bar, mark] : chart.events.Marks(kind))
            dates.push_back(series.Dates()[bar]);
        return dates;
    };
    StoreChanges({ChangeOf(kShTv, 20231229, CapitalChange::Dividend, 1, 0, 0, 0),
                  ChangeOf(kShTv, 20240608, CapitalChange::Dividend, 2.5, 0, 3, 0)});
    std::vector<DatedText> mines(9, {20240608, "标题"});
    mines.insert(mines.begin(), {20240701, "最新"});
    chart.events.SetTitles(mines, {{20240701, "日记"}});
    Load(WeekdayBars(20240603, kTestDate));

    // A Saturday's change shows on Monday, its news on Friday.
    EXPECT_EQ(marked(EventKind::CapitalChange), std::vector{20240610});
    EXPECT_EQ(marked(EventKind::Mine), (std::vector{20240607, kTestDate}));
    EXPECT_EQ(marked(EventKind::Diary), std::vector{kTestDate});
    const auto describe = [&](EventKind kind) {
        return chart.events.Describe(kind, chart.events.Marks(kind).begin()->second, *RecordOf(kShTv));
    };
    EXPECT_EQ(describe(EventKind::CapitalChange),
              "权息资料变动\n除权,除息:2024/06/08\n每10股派现金2.500元\n每10股送股比例3.000股");
    EXPECT_EQ(describe(EventKind::Mine).count("标题"), 8);
    EXPECT_TRUE(describe(EventKind::Mine).endsWith("........"));

    Load({FlatBar(kline_bar::MinuteStamp(1229, 600), 9), FlatBar(kline_bar::MinuteStamp(102, 600), 9)}, Min30);
    EXPECT_EQ(marked(EventKind::CapitalChange), std::vector{20231229});
    EXPECT_TRUE(marked(EventKind::Mine).empty());
}

TEST_F(SeriesTest, ABarIsDescribedAgainstTheOneBeforeIt)
{
    RecordOf(kShTv)->tradableShares = 500;
    const BarList bars = {FlatBar(20240304, 10), {20240305, 10, 11.5, 9.5, 11, 2.2e6, 200000}};
    Load(bars);
    const bar_info_texts texts = FillBarInfo(series, 1);
    EXPECT_EQ(
        (QStringList{texts.date, texts.volume, texts.change, texts.changePercent, texts.amplitude, texts.turnover})
            .join(' '),
        "2024/03/05/二 2000.0 1.00 10.00% 20.00% 4.00%");
    // Only the previous close keeps the blanks of its width, and it has three decimals even for a share, or none.
    EXPECT_EQ((QStringList{texts.open, texts.high, texts.low, texts.close, texts.prevClose}).join('|'),
              "10.00|11.50|9.50|11.00|   10.000");
    EXPECT_EQ(FillBarInfo(series, 0).change, "");
    EXPECT_EQ(FillBarInfo(series, 0).prevClose, "    0.000");

    Load(bars, Day, kShIndex);
    EXPECT_EQ(FillBarInfo(series, 1).volume, "20.0万手");
    EXPECT_EQ(FillBarInfo(series, 1).turnover, "");
}

TEST_F(SeriesTest, AnIntervalSumsItsBarsAndFollowsItsDates)
{
    RecordOf(kShTv)->tradableShares = 100;
    const BarList bars = {
        FlatBar(20240606, 8), {20240607, 9, 12, 8, 10, 100000, 10000}, {20240610, 10, 11, 9, 10, 320000, 30000}};
    const interval_texts texts = ComputeInterval(*RecordOf(kShTv), Day, bars, {1, 2});
    EXPECT_EQ((QStringList{texts.volume, texts.average, texts.change, texts.amplitude, texts.turnover, texts.count})
                  .join(' '),
              "400 10.50 2.00(25.00%)  50.00%   4.00% 2个");
    EXPECT_EQ(texts.high, "    12.00");
    EXPECT_EQ(ComputeInterval(*RecordOf(kShIndex), Day, bars, {0, 2}).average, "");

    EXPECT_EQ(FindInterval(bars, 20240607, 20240609), (BarRange{1, 1}));
    EXPECT_EQ(FindInterval(bars, 20200101, 20300101), (BarRange{0, 2}));
    EXPECT_EQ(FindInterval(bars, 20240610, 20240606), (BarRange{1, 1}));
}

} // namespace
