#include "support/terminal/bars.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/tools/combined_engine.h"
#include "terminal/tools/custom_quantities.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

scheme_condition Indicator(const QString& text, int16_t op, int date = 20240105)
{
    scheme_condition c;
    c.kind = kIndicatorCondition;
    c.item = 3;
    c.op = op;
    c.left = {kFormulaLine, 0, 0};
    c.right = {{kFormulaLine, 1, 0}};
    c.date = date;
    c.text = text;
    c.params = ParamsOfConditionText(text);
    return c;
}

WindowValues W(float a, float b, float c, float d)
{
    return {a, b, c, d};
}

} // namespace

TEST(CombinedScheme, FileKeepsConditionsAndTakesValuesAndDateFromTheText)
{
    CSelectScheme scheme;
    scheme.AddCondition(Indicator("24-01-05 MACD(12,26,9):DIF大于DEA", kGreaterThan));
    scheme.AddCondition(Indicator("24-01-05 MACD(5,10,3):DIF大于DEA", kGreaterThan));
    scheme_condition kindTwo;
    kindTwo.kind = kSystemDataCondition;
    kindTwo.op = kRankedTop;
    kindTwo.left = {kSystemData, 0, 0};
    kindTwo.right = {{kConstant, 0, 3}};
    kindTwo.date = 20240105;
    kindTwo.text = "24-01-05 净资产(股东权益)排名前3万元";
    scheme.AddCondition(kindTwo);
    const QByteArray bytes = scheme.FileBytes();
    EXPECT_EQ(bytes.back(), '\0'); // the trailing text is empty

    CSelectScheme read;
    ASSERT_TRUE(read.ReadFile(bytes, 20261228));
    ASSERT_EQ(read.Conditions().size(), 3u);
    const scheme_condition& first = read.Conditions()[0];
    EXPECT_EQ(first.text, "26-12-28 MACD(12,26,9):DIF大于DEA");
    EXPECT_EQ(first.date, 20261228);
    EXPECT_EQ(first.params, (std::vector<float>{12, 26, 9}));
    EXPECT_EQ(read.Conditions()[1].params, (std::vector<float>{5, 10, 3}));
    EXPECT_TRUE(read.Conditions()[2].params.empty());
    EXPECT_EQ(read.Conditions()[2].right.front().value, 3.0F);
    EXPECT_TRUE(read.RegisterLoadedRankings());
    EXPECT_EQ(read.RankingPositions(), std::vector<int>{2});
    EXPECT_EQ(read.CountPlainConditions(), 2);
    // Writing again gives the same bytes but for the dates.
    CSelectScheme again;
    ASSERT_TRUE(again.ReadFile(read.FileBytes(), 20261228));
    EXPECT_EQ(again.FileBytes(), read.FileBytes());
}

TEST(CombinedScheme, ShortOrOutOfRangeFilesAreRefusedAndKeepTheList)
{
    CSelectScheme scheme;
    scheme.AddCondition(Indicator("24-01-05 MA (5,10)", kGreaterThan));
    const QByteArray good = scheme.FileBytes();
    QByteArray badOperator = good;
    badOperator[12] = 40; // the operator
    QByteArray badField = good;
    badField[14] = 0; // left source: a price field
    badField[16] = 9; // with no such field
    QByteArray tooMany = good;
    tooMany[0] = 31;
    for (const QByteArray& bytes : {good.left(good.size() - 1), good.left(10), badOperator, badField, tooMany}) {
        CSelectScheme target;
        target.AddCondition(Indicator("24-01-05 KEEP", kLessThan));
        EXPECT_FALSE(target.ReadFile(bytes, 20240105));
        ASSERT_EQ(target.Conditions().size(), 1u);
        EXPECT_EQ(target.Conditions()[0].text, "24-01-05 KEEP");
    }
}

TEST(CombinedScheme, ArchiveStringPrefixesAndRestamping)
{
    for (const auto& [size, prefix] : {std::pair{254, 1}, {255, 3}, {0xFFFD, 3}, {0xFFFE, 7}}) {
        ByteWriter writer;
        WriteArchiveString(writer, QByteArray(size, 'x'));
        EXPECT_EQ(writer.Size(), size + prefix) << size;
        ByteReader reader(writer.Data());
        EXPECT_EQ(ReadArchiveString(reader)->size(), size);
    }
    EXPECT_EQ(RestampConditionText("24-01-05 A 24-01-05 B", 20261228), "26-12-28 A 26-12-28 B");
    EXPECT_EQ(RestampConditionText("noblank", 20261228), "noblank");
}

TEST(CombinedScheme, RankingRegisterFollowsRemovals)
{
    CSelectScheme scheme;
    for (int i = 0; i < 3; ++i)
        scheme.AddCondition(Indicator(QString("24-01-05 C%1").arg(i), i == 2 ? kRankedTop : kGreaterThan));
    scheme.RegisterRanking(2);
    scheme.RemoveCondition(0);
    EXPECT_EQ(scheme.RankingPositions(), std::vector<int>{1});
    scheme.RemoveCondition(1);
    EXPECT_FALSE(scheme.HasRanking());
    EXPECT_TRUE(scheme.HasConditionText("24-01-05 C1"));
    EXPECT_FALSE(scheme.HasConditionText("24-01-05 C2"));
}

TEST(CombinedEngine, OperatorsOnTheDay)
{
    const float none = kCalcNoFloat;
    struct Case {
        int op;
        WindowValues left, right;
        int32_t truth;
    };
    const Case cases[] = {
        {kEqualTo, W(0, 0, 0, 1.00005F), W(0, 0, 0, 1), 1},
        {kGreaterThan, W(0, 0, 0, 2), W(0, 0, 0, 1), 1},
        {kGreaterThan, W(0, 0, 0, none), W(0, 0, 0, 1), 0},
        {kLessThan, W(0, 0, 0, 0), W(0, 0, 0, 1), 1},
        {kCrossesAbove, W(0, 0, 1, 3), W(0, 0, 2, 2), 1},
        {kCrossesAbove, W(0, 0, 3, 3), W(0, 0, 2, 2), 0},
        {kCrossesBelow, W(0, 0, 3, 1), W(0, 0, 2, 2), 1},
        // The line against itself: rising, falling and turns.
        {kRisingOp, W(0, 0, 1, 2), W(0, 0, 1, 2), 1},
        {kFallingOp, W(0, 0, 2, 1), W(0, 0, 2, 1), 1},
        {kTurnsUpOp, W(0, 3, 1, 2), W(0, 3, 1, 2), 1},
        {kTurnsUpOp, W(0, 0, 1, 2), W(0, 0, 1, 2), 0},
        {kTurnsDownOp, W(0, 1, 3, 2), W(0, 1, 3, 2), 1},
        {kTurnsDownOp, W(0, none, 3, 2), W(0, none, 3, 2), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyOperator(c.op, c.left, c.right), c.truth) << c.op;
}

TEST(CombinedEngine, CombiningUnderAndOr)
{
    struct Case {
        std::vector<int32_t> rows;
        int32_t all, any;
    };
    const Case cases[] = {
        {{1, 1}, 1, 1},       {{1, 0}, 0, 1},       {{0, 0}, 0, 0},     {{1, -1}, 0, 0},
        {{-888888, 1}, 1, 1}, {{1, -888888}, 1, 1}, {{1, 12345}, 1, 1}, {{0, -1}, 0, -1},
    };
    for (const Case& c : cases) {
        for (const bool all : {true, false}) {
            int32_t combined = c.rows[0];
            for (const int32_t v : c.rows)
                combined = CombineTruth(combined, v, all);
            EXPECT_EQ(combined, all ? c.all : c.any) << c.rows[0] << ' ' << c.rows[1] << ' ' << all;
        }
    }
}

TEST(CombinedEngine, RankingsResolveAndMerge)
{
    RankingCollection ranking;
    ranking.Add(5, 10);
    ranking.Add(9, 11);
    ranking.Add(5, 12); // equal to 10's value, so before it
    ranking.Add(1, 13);
    EXPECT_EQ(ranking.Resolve(kRankedTop, 3), (StockList{11, 12, 10}));
    EXPECT_EQ(ranking.Resolve(kRankedBottom, 2), (StockList{13, 10}));
    EXPECT_EQ(ranking.Resolve(kRankedAt, 2), StockList{12});
    EXPECT_EQ(ranking.Resolve(kRankedAt, 9), StockList{});
    EXPECT_EQ(ranking.Resolve(kRankedTop, 9).size(), 4u);
    EXPECT_EQ(ranking.Resolve(kRankedTop, 0), StockList{});

    const StockList picks[] = {{11, 12, 10}};
    EXPECT_EQ(MergeRankings({10, 11, 20}, picks, true), (StockList{11, 10}));
    EXPECT_EQ(MergeRankings({10, 11, 20}, picks, false), (StockList{11, 12, 10, 20}));
}

namespace {

class CombinedSelection : public BarsTest {
protected:
    CombinedSelection()
    {
        InitFormulaCalculator();
        // Flat at 10 with a last close of 12; flat at 4; flat at 20.
        BarList bars = WeekdayBars(20240101, 20240612, 10);
        bars.back() = FlatBar(bars.back().date, 12);
        StoreDayBars(kShBank, bars);
        StoreDayBars(kShSteel, WeekdayBars(20240101, 20240612, 4));
        StoreDayBars(kSzBank, WeekdayBars(20240101, 20240612, 20));
    }

    // The close compared with a number, or ranked.
    static scheme_condition Close(int16_t op, float value, int date)
    {
        scheme_condition c;
        c.kind = kIndicatorCondition;
        c.item = g_calculator.GetIndexNo(FORMULA_INDICATOR, "MACD");
        c.op = op;
        c.left = {kPriceField, kCloseField, 0};
        c.right = {{kConstant, 0, value}};
        c.date = date;
        c.text = "24-06-12 MACD(12,26,9):收盘价";
        c.params = {12, 26, 9};
        return c;
    }

    static StockList Run(const CSelectScheme& scheme, const StockList& range)
    {
        CombinedEvaluator evaluator(g_calculator, scheme, {kDaySlot, false, 20230101, scheme.LatestConditionDate()});
        StockList selected;
        for (const StockIndex stock : range) {
            if (evaluator.Selects(stock, *RecordOf(stock)))
                selected.push_back(stock);
        }
        return evaluator.Finish(selected, range);
    }
};

} // namespace

TEST_F(CombinedSelection, EachConditionIsTestedOnItsOwnDay)
{
    const StockList range = {kShBank, kShSteel};
    CSelectScheme today;
    today.AddCondition(Close(kGreaterThan, 11, 20240612));
    EXPECT_EQ(Run(today, range), StockList{kShBank});
    // A month back the close was 10: a day four or more bars back is tested on its own bars.
    CSelectScheme monthBack;
    monthBack.AddCondition(Close(kGreaterThan, 9, 20240510));
    EXPECT_EQ(Run(monthBack, range), StockList{kShBank});
    monthBack.AddCondition(Close(kGreaterThan, 11, 20240510));
    EXPECT_EQ(Run(monthBack, range), StockList{});
    monthBack.SetLogic(1);
    EXPECT_EQ(Run(monthBack, range), StockList{kShBank});
    // Before the first bar there is nothing to test.
    CSelectScheme before;
    before.AddCondition(Close(kGreaterThan, 0, 20231229));
    EXPECT_EQ(Run(before, range), StockList{});
}

TEST_F(CombinedSelection, RankingsChooseOverTheWholeRun)
{
    const StockList range = {kShBank, kShSteel, kSzBank};
    CSelectScheme top;
    top.AddCondition(Close(kRankedTop, 2, 20240612));
    top.RegisterRanking(0);
    EXPECT_EQ(Run(top, range), (StockList{kSzBank, kShBank}));
    // With a plain condition as well, under AND only the ranked ones that pass it.
    top.AddCondition(Close(kLessThan, 15, 20240612));
    EXPECT_EQ(Run(top, range), StockList{kShBank});
    CSelectScheme bottom;
    bottom.AddCondition(Close(kRankedBottom, 1, 20240612));
    bottom.RegisterRanking(0);
    EXPECT_EQ(Run(bottom, range), StockList{kShSteel});
}

TEST_F(CombinedSelection, PastDaysTakeTheQuoteFiguresFromTheirBars)
{
    stock_code_record record = *RecordOf(kShBank);
    const quote_snapshot live{};
    const auto bar = [](float close, uint32_t volume) {
        calc_bar b{};
        b.open = b.low = close;
        b.high = close * 1.1F;
        b.close = close;
        b.volume = volume;
        return b;
    };
    const std::vector<calc_bar> bars = {bar(10, 100), bar(10, 100), bar(10, 100),
                                        bar(10, 100), bar(10, 100), bar(11, 300)};
    QuantitySource source{record, live, kShBank, false, true, bars};
    EXPECT_NEAR(*QuantityValue(47, source), 10.0, 1e-4);            // 涨幅
    EXPECT_NEAR(*QuantityValue(48, source), 10.0, 1e-4);            // 振幅, of the day's close
    EXPECT_NEAR(*QuantityValue(51, source), 300.0 * 5 / 700, 1e-4); // 量比 over five days
    source.history = std::span(bars).first(2);
    EXPECT_EQ(*QuantityValue(47, source), 0.0); // an unchanged close
    // The per-share figures have no value without shares.
    record.base.finance.zgb = 0;
    EXPECT_FALSE(QuantityValue(28, source));
    EXPECT_EQ(QuantityValue(28, {record, live, kShBank}), 0.0);
}
