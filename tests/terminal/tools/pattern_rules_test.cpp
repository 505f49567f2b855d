#include "support/terminal/bars.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/tools/pattern_catalogue.h"

#include <set>

namespace {

// The market scan's.
constexpr PatternTolerance kScan{.flatBody = 0.0001F, .maxSegments = 120};

kline_bar Bar(float open, float high, float low, float close)
{
    return {20240603, open, high, low, close, 0, 0};
}

} // namespace

TEST(PatternRules, ABarIsClassifiedByItsDirectionBodyAndShadows)
{
    struct Case {
        kline_bar bar;
        int16_t direction, body, shape;
    };
    const Case cases[] = {
        {Bar(10, 11, 9, 10), kFlat, kSmallBody, kEqualShadows}, // a cross with both shadows
        {Bar(10, 11, 10, 10), kFlat, kSmallBody, kUpperShadowOnly},
        {Bar(10, 10, 10, 10), kFlat, kSmallBody, kNoShadows},
        {Bar(11.5F, 12.5F, 11.5F, 12.5F), kRising, kMediumBody, kNoShadows}, // exactly 8 % of the close is medium
        {Bar(11.25F, 12.5F, 11.25F, 12.5F), kRising, kLargeBody, kNoShadows},
        {Bar(12.25F, 12.5F, 12, 12.5F), kRising, kMediumBody, kLowerShadowOnly}, // and so is exactly 2 %
        {Bar(10, 10.2F, 9.8F, 10.2F), kRising, kSmallBody, kLowerShadowOnly},
        {Bar(10, 14, 9.9F, 10.5F), kRising, kMediumBody, kLongUpperShadow},
        {Bar(10.5F, 10.6F, 7, 10), kFalling, kMediumBody, kLongLowerShadow},
        {Bar(0, 0, 0, 0), kFlat, kSmallBody, kNoShadows},
        {Bar(1, 1, 0, 0), kFalling, kLargeBody, kNoShadows},
    };
    for (const Case& test : cases) {
        const BarList bars{test.bar};
        EXPECT_EQ(ClassifyDirection(bars, 0, kScan), test.direction) << test.bar.open << ' ' << test.bar.close;
        EXPECT_EQ(ClassifyBodySize(bars, 0), test.body) << test.bar.open << ' ' << test.bar.close;
        EXPECT_EQ(ClassifyCandle(bars, 0), test.shape) << test.bar.open << ' ' << test.bar.close;
    }
}

TEST(PatternRules, PairsAndTheirCompositesMatchOnTheirOwnNumber)
{
    // A falling bar engulfed by a rising one.
    const BarList engulfing{Bar(10, 10, 10, 10), Bar(10.5F, 10.6F, 9.9F, 10), Bar(9.8F, 11, 9.7F, 10.9F)};
    EXPECT_EQ(MatchPair(engulfing, 2, 22, kScan), 22);
    EXPECT_EQ(MatchPair(engulfing, 2, 20, kScan), 20);
    EXPECT_EQ(MatchPair(engulfing, 2, 21, kScan), 0);
    EXPECT_EQ(MatchPair(engulfing, 2, 27, kScan), 0);
    EXPECT_EQ(MatchPair(engulfing, 0, 22, kScan), 0);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(MatchPair(engulfing, i, 37, kScan), 0);
    // Two rising bars side by side.
    const BarList sideBySide{Bar(10, 10, 10, 10), Bar(10, 10.5F, 10, 10.5F), Bar(10.05F, 10.6F, 10, 10.55F)};
    EXPECT_EQ(MatchPair(sideBySide, 2, 18, kScan), 18);
    EXPECT_EQ(MatchPair(sideBySide, 2, 17, kScan), 17);
}

TEST(PatternRules, RunSearchesLookBackWithinTheirWindowAndNeverAtTheFirstBar)
{
    // Rising, falling, rising, rising, falling, rising.
    const BarList bars{Bar(10, 11, 10, 11), Bar(11, 11, 10, 10), Bar(10, 11, 10, 11),
                       Bar(11, 12, 11, 12), Bar(12, 12, 11, 11), Bar(11, 12, 11, 12)};
    EXPECT_EQ(FindCandleRun(bars, 5, 5, kRising, 0, 0, 1, true, kScan), 5);
    EXPECT_EQ(FindCandleRun(bars, 5, 5, kRising, 0, 0, 2, true, kScan), 3);
    EXPECT_EQ(FindCandleRun(bars, 5, 5, kRising, 0, 0, 3, false, kScan), 5);
    EXPECT_EQ(FindCandleRun(bars, 5, 5, kRising, 0, 0, 4, false, kScan), -1); // bar 0 does not count
    EXPECT_EQ(FindCandleRun(bars, 2, 5, kFalling, 0, 0, 1, true, kScan), 4);
    EXPECT_EQ(FindCandleRun(bars, 1, 5, kFalling, 0, 0, 1, true, kScan), -1);
    EXPECT_EQ(FindCandleRun(bars, 20, 2, kFalling, 0, 0, 1, true, kScan), 1);
    EXPECT_EQ(FindCandleRun(bars, -1, 5, kRising, 0, 0, 1, true, kScan), -1);
    EXPECT_EQ(FindPairRun(bars, 5, 5, 4, 1, true, kScan), -1);
}

class TrendConditions : public BarsTest {
protected:
    TrendConditions() { InitFormulaCalculator(); }
};

TEST_F(TrendConditions, TheTrendComesFromTheTurnsAndFlatClosesHaveNoPosition)
{
    // Down from 20 to 10 over 40 days, then up to 15 over 20.
    BarList bars;
    for (int day = 0; day < 60; ++day) {
        const float close = day < 40 ? 20 - day * 0.25F : 10 + (day - 39) * 0.25F;
        bars.push_back(FlatBar(20240101 + day, close));
    }
    const std::optional<TrendFacts> facts = AnalyseTrend(g_calculator, *RecordOf(kShBank), bars, kScan);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->segments, 2);
    EXPECT_EQ(facts->newestLength, 21);
    EXPECT_GT(facts->slope, 0);
    ASSERT_TRUE(facts->position);
    EXPECT_NEAR(*facts->position, (14.5 - 10.25) / (20 - 10.25), 1e-6);
    EXPECT_TRUE(HoldsTrendCondition(*facts, 5));
    EXPECT_TRUE(TestTrendCondition(g_calculator, *RecordOf(kShBank), bars, 5, kScan));
    EXPECT_FALSE(HoldsTrendCondition(*facts, 6));
    for (int condition = 15; condition <= 26; ++condition)
        EXPECT_FALSE(HoldsTrendCondition(*facts, condition)) << condition;

    const BarList flat = WeekdayBars(20240101, 20240331, 10);
    const std::optional<TrendFacts> level = AnalyseTrend(g_calculator, *RecordOf(kShBank), flat, kScan);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->position);
    for (const int condition : {1, 2, 5, 6, 7, 8, 27, 34})
        EXPECT_FALSE(HoldsTrendCondition(*level, condition)) << condition;
    EXPECT_TRUE(HoldsTrendCondition(*level, 3));
    EXPECT_FALSE(AnalyseTrend(g_calculator, *RecordOf(kShBank), std::span(flat).first(29), kScan));
}

TEST_F(TrendConditions, TheCallersToleranceDecidesWhatIsFlatAndHowManyMovesCount)
{
    // A pattern as a selection condition: finer about bodies, and fewer moves.
    constexpr PatternTolerance kCondition{.flatBody = 0.00001F, .maxSegments = 60};
    const BarList nearlyFlat{Bar(10, 10.1F, 9.9F, 10.00005F)};
    EXPECT_EQ(ClassifyDirection(nearlyFlat, 0, kScan), kFlat);
    EXPECT_EQ(ClassifyDirection(nearlyFlat, 0, kCondition), kRising);

    // Up and down by a fifth every five days, for 500 days: 100 moves, and a level market beyond 75 of them.
    BarList bars;
    for (int day = 0; day < 500; ++day) {
        const int step = day % 10;
        bars.push_back(FlatBar(20200101 + day, 10 + 0.4F * float(step < 5 ? step : 10 - step)));
    }
    const std::optional<TrendFacts> all = AnalyseTrend(g_calculator, *RecordOf(kShBank), bars, kScan);
    const std::optional<TrendFacts> fewer = AnalyseTrend(g_calculator, *RecordOf(kShBank), bars, kCondition);
    ASSERT_TRUE(all && fewer);
    EXPECT_EQ(all->segments, 100);
    EXPECT_EQ(fewer->segments, 60);
    EXPECT_EQ(fewer->slope, all->slope);
    EXPECT_TRUE(TestTrendCondition(g_calculator, *RecordOf(kShBank), bars, 3, kScan));
    EXPECT_FALSE(TestTrendCondition(g_calculator, *RecordOf(kShBank), bars, 3, kCondition));
}

TEST(PatternCatalogue, TheFourTablesHoldEachPatternOnce)
{
    std::set<int16_t> ids;
    size_t entries = 0;
    for (const auto group :
         {PatternGroup::LowEntry, PatternGroup::HighEntry, PatternGroup::HighExit, PatternGroup::LowExit}) {
        const std::vector<pattern_entry>& table = PatternTable(group);
        ASSERT_TRUE(table.back().name.IsEmpty());
        for (const pattern_entry& entry : std::span(table).first(table.size() - 1)) {
            EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
            EXPECT_GE(entry.trend, 1);
            EXPECT_LE(entry.trend, kTrendConditionCount);
            ++entries;
        }
    }
    EXPECT_EQ(entries, 121U);
    EXPECT_EQ(PatternTable(PatternGroup::LowEntry).size(), 32U);
    EXPECT_EQ(FindPattern(4)->name.Text(), "低档多条并列阳线");
    EXPECT_EQ(FindPattern(135)->trend, 6);
    EXPECT_FALSE(FindPattern(36));
}

TEST(PatternCatalogue, TestsFindTheirBarAndNeverLookPastTheLastOne)
{
    BarList bars(20, Bar(10, 10, 10, 10));
    bars.push_back(Bar(10, 11.5F, 9.9F, 11.4F)); // a large rising bar
    const int last = int(bars.size()) - 1;
    EXPECT_EQ(TestPattern(12, bars, last, kScan), last);
    EXPECT_EQ(TestPattern(12, bars, last - 1, kScan), -1);
    bars.push_back(Bar(11.4F, 11.4F, 11.4F, 11.4F));
    EXPECT_EQ(TestPattern(12, bars, last + 1, kScan), -1); // it must be the last bar
    EXPECT_EQ(TestPattern(38, bars, last + 1, kScan), -1); // no gap up
    EXPECT_EQ(TestPattern(999, bars, last + 1, kScan), -1);
    EXPECT_EQ(TestPattern(12, bars, int(bars.size()), kScan), -1);
}

TEST(PatternCatalogue, ABarBeyondAGapIsTestedByItsShapeAndBody)
{
    struct Case {
        kline_bar bar;
        int pattern;
    };
    const Case cases[] = {
        {Bar(10.5F, 10.6F, 10.4F, 10.5F), 43},   // a cross above the gap
        {Bar(10.5F, 10.52F, 10.2F, 10.51F), 44}, // a small body with a long lower shadow
        {Bar(10.5F, 10.8F, 10.49F, 10.51F), 45}, // ... and with a long upper one
        {Bar(10.5F, 11.5F, 10.5F, 11.45F), 38},  // a large rising body
        {Bar(9.5F, 9.6F, 9.4F, 9.5F), 18},       // the same below the gap
        {Bar(9.51F, 9.52F, 9.2F, 9.5F), 19},     {Bar(9.51F, 9.8F, 9.49F, 9.5F), 20},
    };
    for (const Case& test : cases) {
        BarList bars(20, Bar(10, 10, 10, 10));
        bars.push_back(test.bar);
        const int last = int(bars.size()) - 1;
        for (const int pattern : {18, 19, 20, 38, 43, 44, 45})
            EXPECT_EQ(TestPattern(pattern, bars, last, kScan), pattern == test.pattern ? last : -1)
                << test.pattern << " tested as " << pattern;
    }
}

TEST_F(TrendConditions, DetectionListsTheNewestHitsInCatalogueOrder)
{
    // Down from 20 to 10, then three rising bars side by side: low in the range.
    BarList bars;
    for (int day = 0; day < 60; ++day)
        bars.push_back(FlatBar(20240101 + day, 20 - day * 10.F / 59));
    for (const float open : {10.F, 10.05F, 10.1F})
        bars.push_back(Bar(open, open + 0.55F, open - 0.05F, open + 0.5F));
    const int last = int(bars.size()) - 1;
    const std::vector<int16_t> ids = DetectPatterns(g_calculator, *RecordOf(kShBank), bars, last, kScan);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 4); // 低档多条并列阳线, the first of the catalogue
    EXPECT_TRUE(DetectPatterns(g_calculator, *RecordOf(kShBank), std::span(bars).first(14), 13, kScan).empty());
}
