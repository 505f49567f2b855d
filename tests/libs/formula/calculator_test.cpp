#include "libs/formula/calc_interface.h"
#include "libs/formula/catalogue/formula.h"
#include "libs/formula/catalogue/studies.h"
#include "libs/formula/series.h"
#include "platform/files.h"
#include "support/environment.h"

#include <bit>
#include <random>

namespace {

using testing::ElementsAre;

constexpr int kDay = 4, kWeek = 5;
constexpr float kNo = kCalcNoFloat;

// Twenty thousand shares are tradable.
std::vector<calc_bar> SixBars()
{
    // open, high, low, close, amount, volume
    return {{{2024, 6, 3}, 10, 11, 9, 10, 10000, 1000},  {{2024, 6, 4}, 10, 12, 10, 12, 22000, 2000},
            {{2024, 6, 5}, 12, 13, 10, 11, 36000, 3000}, {{2024, 6, 6}, 11, 14, 11, 14, 52000, 4000},
            {{2024, 6, 7}, 14, 15, 13, 14, 28000, 2000}, {{2024, 6, 10}, 14, 14, 9, 10, 55000, 5000}};
}

std::vector<calc_bar> RandomBars(int count)
{
    std::mt19937 dice(7);
    const auto within = [&](float spread) { return spread * float(dice() % 1000) / 1000; };
    std::vector<calc_bar> bars;
    for (float close = 20; std::ssize(bars) < count;) {
        const float open = close + within(0.2f) - 0.1f;
        close = open * (0.95f + within(0.1f));
        const uint32_t volume = 100 + dice() % 9 * (dice() % 9) * 30;
        bars.push_back({{2024, 1, 1},
                        open,
                        std::max(open, close) + within(0.3f),
                        std::min(open, close) - within(0.3f),
                        close,
                        close * float(volume),
                        volume});
    }
    return bars;
}

// Has the six bars, but underestimates how many lie within dates.
int32_t Serve(const char* code, int16_t, int16_t request, void* buffer, int16_t count, tag_NTime start, tag_NTime,
              uint8_t, uintptr_t)
{
    if (QByteArray(code) != "600000")
        return CALC_UNKNOWN_SECURITY;
    if (request == CALC_CAPITAL) {
        std::fill_n(static_cast<calc_capital*>(buffer), count, calc_capital{50000, 20000});
        return 1;
    }
    std::vector<calc_bar> bars = SixBars();
    if (count == CALC_ASK_SIZE)
        return start.IsEmpty() ? int(bars.size()) : 1;
    std::erase_if(bars, [&](const calc_bar& bar) { return bar.time.Date() < start.Date(); });
    const int given = std::min<int>(count, int(bars.size()));
    std::copy(bars.end() - given, bars.end(), static_cast<calc_bar*>(buffer));
    return given;
}

class Calculator : public testing::Test {
protected:
    Calculator() { m_calc.RegisterDataIO(Serve); }

    CalcOutput Compute(int kind, const QString& name, const ParamValues& params)
    {
        m_calc.GetIndexInfo(kind, name)->SetValuesForAllPeriods(params);
        return m_calc.Calc(kind, m_calc.GetIndexNo(kind, name));
    }

    void ForEachFormula(const std::function<void(tag_INDEXINFO&)>& check)
    {
        for (int kind = 0; kind < kFormulaKindCount; ++kind) {
            for (tag_INDEXINFO& formula : m_calc[kind]) {
                SCOPED_TRACE(formula.Title().toStdString());
                check(formula);
            }
        }
    }

    CalcInterface m_calc;
};

TEST_F(Calculator, IndicatorsMatchFiguresWorkedOutByHand)
{
    const struct {
        const char* name;
        ParamValues params;
        int line;
        std::vector<float> newest;
    } cases[] = {
        {"MA", {2, 3}, 1, {kNo, kNo, 11, 12.333f, 13, 12.667f}},
        {"MA", {2, 3}, 2, {kNo, kNo}},
        {"VOL", {2}, 1, {kNo, 15, 25, 35, 30, 35}},
        {"EXPMA", {3}, 0, {10, 11, 11, 12.5, 13.25, 11.625}},
        {"MACD", {1, 3, 3}, 0, {0, 1, 0, 1.5, 0.75, -1.625}},
        {"MACD", {1, 3, 3}, 2, {0, 1, -0.5, 1.25, -0.125, -2.4375}},
        // RSV: 50, 100, 50, 100, 80, 16.667
        {"KDJ", {3, 2, 2}, 0, {50, 75, 62.5, 81.25, 80.625, 48.646f}},
        {"KDJ", {3, 2, 2}, 2, {50, 100, 62.5, 100, 89.375, 21.042f}},
        {"RSI", {2}, 0, {kNo, 100, 66.667f, 88.889f, 88.889f, 19.512f}},
        {"WR", {3}, 0, {50, 0, 50, 0, 20, 83.333f}},
        // True ranges: 2, 3, 3, 2, 5. Up moves: 1, 1, 1, 1, 0; the only down move is the last, 4.
        {"DMI", {2, 2}, 0, {kNo, kNo, 40, 33.333f, 40, 14.286f}},
        {"DMI", {2, 2}, 2, {kNo, kNo, kNo, 100, 100, 80}},
        {"DMA", {2, 3, 2}, 0, {0.5, 0.167f, 1, -0.667f}},
        {"TRIX", {3, 2}, 0, {5.357f, 6.215f, 1.197f}},
        {"BRAR", {2}, 0, {150, 200, 400, 16.667f}},
        {"BRAR", {2}, 1, {400, 16.667f}},
        {"CR", {2}, 0, {400, 300, 1000, 50}},
        {"VR", {3}, 0, {125, 83.333f}},
        {"OBV", {2}, 0, {0, 20, -10, 30, 30, -20}},
        {"ASI", {1}, 0, {-96}},
        {"EMV", {1}, 0, {kNo, 9.091f, 4.348f, 8, 10.714f, -21.739f}},
        {"WVAD", {2}, 0, {0.004f, -0.004f}},
        {"CCI", {3}, 0, {84.615f, -100}},
        {"ROC", {2}, 0, {kNo, kNo, 10, 16.667f, 27.273f, -28.571f}},
        {"MTM", {2, 2}, 1, {kNo, 1.5, 2.5, -0.5}},
        {"BOLL", {3, 2}, 1, {13, 15.388f, 16.464f, 17.285f}},
        {"PSY", {2}, 0, {50, 50, 50, 50, 0}},
        {"BIAS", {2}, 0, {12, 0, -16.667f}},
        {"MCST", {}, 0, {10, 10.1f, 10.385f, 10.908f, 11.217f, 11.163f}},
        {"SAR", {2, 10, 20}, 0, {kNo, kNo, 9, 9.8f, 10, 15}},
        {"ZXNH", {20}, 0, {1, 0, 0, -1, 0, 0}},
    };
    m_calc.InputData("600000", 1, kDay, SixBars());
    for (const auto& [name, params, line, newest] : cases) {
        const std::vector<float> values = Compute(FORMULA_INDICATOR, name, params)[line].series[0];
        EXPECT_THAT(std::span(values).last(newest.size()), testing::Pointwise(testing::FloatNear(0.001f), newest))
            << name << " line " << line;
    }
}

// Equal moves in cents, whose float differences are not equal.
TEST_F(Calculator, EqualPriceMovesCompareEqual)
{
    // open, high, low, close
    m_calc.InputData("600000", 1, kDay,
                     std::vector<calc_bar>{{{2024, 6, 3}, 13, 13.26f, 12.61f, 13, 10000, 1000},
                                           {{2024, 6, 4}, 13, 13.27f, 12.60f, 13, 10000, 1000},
                                           {{2024, 6, 5}, 12.05f, 12.10f, 12.02f, 12.02f, 10000, 1000},
                                           {{2024, 6, 6}, 12.02f, 12.15f, 11.89f, 12.07f, 10000, 1000}});
    const CalcOutput dmi = Compute(FORMULA_INDICATOR, "DMI", {1, 1});
    EXPECT_EQ(dmi[0].series[0][1], 0) << "no up move";
    EXPECT_EQ(dmi[1].series[0][1], 0) << "no down move";
    // The three distances are 0.13 each, so the range is the last of them.
    const std::vector<float> asi = Compute(FORMULA_INDICATOR, "ASI", {1, 1})[0].series[0];
    EXPECT_NEAR(asi[3], 16 * 0.045 * 0.13 / (0.13 + 0.03 / 4), 1e-4);
}

TEST(Series, HighestAgreesWithAScanOfEachWindow)
{
    std::vector<float> values(3, formula::kNone);
    for (const calc_bar& bar : RandomBars(60))
        values.push_back(bar.close);
    for (const int window : {1, 2, 7, 60, 100}) {
        const formula::Series highest = Highest(formula::Series(values), window);
        for (int bar = 3; bar < std::ssize(values); ++bar)
            ASSERT_EQ(highest[bar], *std::max_element(&values[std::max(bar - window + 1, 3)], &values[bar] + 1));
    }
}

TEST_F(Calculator, EveryFormulaFillsItsLinesWhateverTheBarsAndParameters)
{
    std::vector<calc_bar> flat(40, {{2024, 1, 1}, 5, 5, 5, 5});
    for (const std::vector<calc_bar>& bars : {RandomBars(1), RandomBars(300), flat, std::vector<calc_bar>(9)}) {
        m_calc.InputData("600000", 1, kDay, bars);
        ForEachFormula([&](tag_INDEXINFO& formula) {
            for (const float value : {5.f, 0.f, -3.f, 1e6f}) {
                const CalcOutput output =
                    Compute(formula.kind, formula.name, {value, value, value, value, value, value});
                ASSERT_EQ(output.size(), formula.lines.size());
                for (const CalcLine& line : output) {
                    for (const std::vector<float>& series : line.series)
                        ASSERT_EQ(series.size(), bars.size());
                }
            }
        });
    }
}

TEST_F(Calculator, WithItsDefaultsEveryIndicatorHasValuesAndEverySignalFires)
{
    m_calc.InputData("600000", 1, kDay, RandomBars(1500));
    ForEachFormula([&](tag_INDEXINFO& formula) {
        EXPECT_EQ(formula.paramText.count("Param#"), std::ssize(formula.params));
        const std::vector<float> values = m_calc.Calc(formula.kind, formula.index)[0].series[0];
        if (formula.kind == FORMULA_INDICATOR) {
            EXPECT_TRUE(HasCalcValue(values.back()));
        } else {
            EXPECT_THAT(values, testing::Each(testing::AnyOf(0, 1)));
            EXPECT_THAT(values, testing::Contains(1));
        }
    });
}

TEST_F(Calculator, ATradingSystemSignalsAtTheCrossings)
{
    m_calc.InputData("600000", 1, kDay, SixBars());
    const CalcOutput trades = Compute(FORMULA_SYSTEM, "ma", {1, 2});
    EXPECT_THAT(trades[0].series[0], ElementsAre(0, 0, 0, 1, 0, 0));
    EXPECT_THAT(trades[1].series[0], ElementsAre(0, 0, 1, 0, 0, 1));
}

TEST_F(Calculator, FetchesBarsThroughTheCallback)
{
    EXPECT_EQ(m_calc.InputDataInfo("600000", 1, kDay, -1, false), 6);
    EXPECT_EQ(m_calc.InputDataInfo("600000", 1, kDay, 2, false), 2);
    EXPECT_EQ(m_calc.InputDataInfo("600000", 1, kDay, tag_NTime::FromDate(20240605), {}, false), 4);
    EXPECT_EQ(m_calc.Bars().front().time.Date(), 20240605);
    EXPECT_EQ(m_calc.InputDataInfo("999998", 1, kDay, 5, false), 0);
    EXPECT_TRUE(m_calc.Calc(FORMULA_INDICATOR, 0).empty());
}

// A service that counts the questions of size, and has as many bars for a code as its number says.
int g_sizeQuestions = 0;
int g_largestRoom = 0;

int32_t ServeCounted(const char* code, int16_t, int16_t, void* buffer, int16_t count, tag_NTime, tag_NTime, uint8_t,
                     uintptr_t)
{
    const std::vector<calc_bar> bars = RandomBars(QByteArray(code).toInt());
    if (count == CALC_ASK_SIZE)
        return ++g_sizeQuestions, int(bars.size());
    g_largestRoom = std::max<int>(g_largestRoom, count);
    const int given = std::min<int>(count, int(bars.size()));
    std::copy(bars.end() - given, bars.end(), static_cast<calc_bar*>(buffer));
    return given;
}

// All the day bars of one security after another come in one request while they leave room over in the last load's.
// Bars that fill it may have been cut, and are asked for again with their size; how much room a load leaves is the
// vector's, so only a count beyond twice the largest yet is sure to pass it.
TEST(CalculatorLoads, AskTheSizeOfAllDayBarsOnlyWhenTheyFillTheRoomOfTheLastLoad)
{
    CalcInterface calc;
    calc.RegisterDataIO(ServeCounted);
    const std::optional<int> either;
    const std::vector<std::tuple<const char*, int, int, std::optional<int>>> loads = {
        {"9", kDay, -1, 1},  {"5", kDay, -1, 0},  {"9", kDay, -1, either},  {"8", kDay, -1, 0},
        {"40", kDay, -1, 1}, {"39", kDay, -1, 0}, {"40", kDay, -1, either}, {"41", kDay, -1, either},
        {"3", kDay, 2, 0},   {"3", kWeek, -1, 1}, {"200", kDay, -1, 1},     {"0", kDay, -1, 0}};
    for (const auto& [code, period, count, questions] : loads) {
        SCOPED_TRACE(testing::Message() << code << " " << period << " " << count);
        g_sizeQuestions = 0;
        const int expected = count < 0 ? QByteArray(code).toInt() : count;
        ASSERT_EQ(calc.InputDataInfo(code, 1, period, count, false), expected);
        if (questions) {
            EXPECT_EQ(g_sizeQuestions, *questions);
        }
        const std::vector<calc_bar> bars = RandomBars(QByteArray(code).toInt());
        EXPECT_EQ(QByteArrayView(BytesOfRecords(std::vector(calc.Bars().begin(), calc.Bars().end()))),
                  QByteArrayView(BytesOfRecords(std::vector(bars.end() - expected, bars.end()))));
    }
    // Many bars of another kind leave the day bars' room as large as the largest day size, not theirs.
    ASSERT_EQ(calc.InputDataInfo("20000", 1, kWeek, -1, false), 20000);
    g_largestRoom = 0;
    ASSERT_EQ(calc.InputDataInfo("5", 1, kDay, -1, false), 5);
    EXPECT_LE(g_largestRoom, 200);
}

TEST_F(Calculator, EachPeriodHasItsOwnParametersAndTheyAreKept)
{
    ASSERT_TRUE(m_calc.Init(TestDirectory()));
    tag_INDEXINFO& average = *m_calc.GetIndexInfo(FORMULA_INDICATOR, "MA");
    average.params[0].values[PeriodSlotOf(kWeek)] = 2;
    average.params[1].values[kDaySlot] = 9999;
    average.note = "第一行\n[第二行]";
    ASSERT_TRUE(m_calc.SaveFormulas());

    CalcInterface restarted;
    restarted.Init(TestDirectory());
    EXPECT_EQ(restarted[FORMULA_INDICATOR][0].note, average.note);
    EXPECT_EQ(restarted[FORMULA_INDICATOR][0].params[1].values[kDaySlot], 250);
    restarted.InputData("600000", 1, kWeek, SixBars());
    EXPECT_FLOAT_EQ(restarted.Calc(FORMULA_INDICATOR, 0)[0].At(5), 12);
    restarted.InputData("600000", 1, kDay, SixBars());
    EXPECT_FLOAT_EQ(restarted.Calc(FORMULA_INDICATOR, 0)[0].At(5), 12.2f);
}

TEST_F(Calculator, ATextLineNamesItsRecordOfTheTextFile)
{
    m_calc.Init(TestDirectory());
    m_calc.InputData("600000", 1, kDay, SixBars());
    const CalcLine line = Compute(FORMULA_INDICATOR, "JXXH", {1, 2}).back();
    ASSERT_EQ(line.code, DrawCode::Texts);
    EXPECT_EQ(ReadRecords<formula_text_record>(TestDirectory() + kFormulaTextFile).at(int(line.At(2, 2))).Text(),
              "死叉");
}

} // namespace

namespace {

// The plain loops that the series operations must agree with to the bit.
std::vector<float> PlainWindowSum(const std::vector<float>& x, int window, double factor)
{
    std::vector<float> sums(x.size(), formula::kNone);
    if (window < 1)
        return sums;
    const size_t first = std::ranges::find_if(x, [](float v) { return !std::isnan(v); }) - x.begin();
    double sum = 0;
    for (size_t bar = first; bar < x.size(); ++bar) {
        const size_t held = bar - first + 1;
        sum += held > size_t(window) ? double(x[bar]) - x[bar - window] : x[bar];
        if (held >= size_t(window))
            sums[bar] = float(sum * factor);
    }
    return sums;
}

std::vector<float> PlainCross(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> crossed(a.size(), 0);
    for (size_t bar = 1; bar < a.size(); ++bar)
        crossed[bar] = a[bar - 1] <= b[bar - 1] && a[bar] > b[bar];
    return crossed;
}

std::vector<uint32_t> Bits(const std::vector<float>& values)
{
    std::vector<uint32_t> bits;
    for (const float value : values)
        bits.push_back(std::bit_cast<uint32_t>(value));
    return bits;
}

} // namespace

TEST(Series, WindowsAndCrossingsGiveTheBitsOfThePlainLoops)
{
    std::mt19937 dice(11);
    std::uniform_real_distribution<float> price(5, 50);
    for (const size_t head : {0, 1, 9}) {
        std::vector<float> x(head, formula::kNone), y(head, formula::kNone);
        for (int bar = 0; bar < 997; ++bar) {
            x.push_back(price(dice));
            y.push_back(bar % 50 == 7 ? x.back() : price(dice)); // ties too
        }
        for (const int window : {-1, 0, 1, 2, 7, 8, 9, 250, 996, 997, 998, 2000}) {
            SCOPED_TRACE(testing::Message() << head << " " << window);
            ASSERT_EQ(Bits(formula::Ma(formula::Series(x), window).Take()),
                      Bits(PlainWindowSum(x, window, 1.0 / std::max(window, 1))));
            ASSERT_EQ(Bits(formula::Sum(formula::Series(x), window).Take()), Bits(PlainWindowSum(x, window, 1)));
        }
        ASSERT_EQ(Bits(formula::Cross(formula::Series(x), formula::Series(y)).Take()), Bits(PlainCross(x, y)));
        ASSERT_EQ(Bits(formula::Cross(formula::Series(x), 20).Take()),
                  Bits(PlainCross(x, std::vector<float>(x.size(), 20))));
    }
}

// MACD works out its three averages in one pass; they must be those of Ema, one after the other.
TEST(Series, MacdInOnePassGivesTheBitsOfItsAveragesOneAfterTheOther)
{
    std::mt19937 dice(5);
    std::uniform_real_distribution<float> price(5, 50);
    const float kInfinite = std::numeric_limits<float>::infinity();
    for (const auto& [head, odd] : {std::pair(0, 0.f), {1, 0.f}, {9, 0.f}, {3, formula::kNone}, {0, kInfinite}}) {
        std::vector<float> close(size_t(head), formula::kNone);
        for (int bar = 0; bar < 500; ++bar)
            close.push_back(bar == 200 && odd != 0 ? odd : price(dice));
        for (const auto& [fast, slow, signal] :
             {std::tuple(12, 26, 9), {2, 2, 2}, {1, 250, 1}, {0, 26, 9}, {12, 26, -1}}) {
            SCOPED_TRACE(testing::Message() << head << " " << odd << " " << fast << " " << slow << " " << signal);
            const formula::Series series(close);
            const formula::Series dif = formula::Ema(series, fast) - formula::Ema(series, slow);
            const formula::MacdLines macd = formula::Macd(series, fast, slow, signal);
            ASSERT_EQ(Bits(std::vector(macd.dif.Data(), macd.dif.Data() + macd.dif.Size())),
                      Bits(formula::Series(dif).Take()));
            ASSERT_EQ(Bits(std::vector(macd.dea.Data(), macd.dea.Data() + macd.dea.Size())),
                      Bits(formula::Ema(dif, signal).Take()));
        }
    }
}

// MACD reads the closes from the bars in its own pass; it must give the bits of MACD over the column of closes, whose
// rule a filler takes.
TEST(Series, MacdOfTheBarsGivesTheBitsOfMacdOfTheirCloses)
{
    const float kNoNumber = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [bar, close] : {std::pair(-1, 0.f),
                                     {0, 1e31f},
                                     {1, 1e31f},
                                     {17, 1e31f},
                                     {17, kNoNumber},
                                     {39, -std::numeric_limits<float>::infinity()}}) {
        std::vector<calc_bar> bars = RandomBars(40);
        if (bar >= 0)
            bars[size_t(bar)].close = close;
        const formula::Input input(bars, {}, 100, [] { return std::vector<float>(); });
        for (const auto& [fast, slow, signal] : {std::tuple(12, 26, 9), {1, 1, 1}, {0, 26, 9}}) {
            SCOPED_TRACE(testing::Message() << bar << " " << close << " " << fast << " " << slow << " " << signal);
            const formula::MacdLines ofBars = formula::Macd(input, fast, slow, signal);
            const formula::MacdLines ofCloses = formula::Macd(input.Close(), fast, slow, signal);
            ASSERT_EQ(Bits(formula::Series(ofBars.dif).Take()), Bits(formula::Series(ofCloses.dif).Take()));
            ASSERT_EQ(Bits(formula::Series(ofBars.dea).Take()), Bits(formula::Series(ofCloses.dea).Take()));
        }
    }
}

TEST(Series, ColumnsCarryTheLastCloseOverFillersAndNothingBeforeTheFirstTrade)
{
    constexpr float kFiller = 1e31f;
    std::vector<calc_bar> bars = RandomBars(40);
    for (const size_t bar : {0, 1, 17, 39})
        bars[bar] = {{2024, 1, 1}, kFiller, kFiller, kFiller, kFiller, 0, 0};
    const formula::Input input(bars, {}, 100, [] { return std::vector<float>(); });
    const formula::Series close = input.Close(), open = input.Open();
    for (const size_t bar : {0, 1}) {
        EXPECT_TRUE(std::isnan(close[bar]));
        EXPECT_TRUE(std::isnan(open[bar]));
    }
    EXPECT_EQ(close[17], bars[16].close);
    EXPECT_EQ(open[17], bars[16].close);
    EXPECT_EQ(close[39], bars[38].close);
    for (const size_t bar : {2, 16, 18, 38})
        EXPECT_EQ(std::bit_cast<uint32_t>(close[bar]), std::bit_cast<uint32_t>(bars[bar].close)) << bar;
    const formula::Input plain(std::span<const calc_bar>(bars).subspan(2, 15), ParamValues{}, 100,
                               [] { return std::vector<float>(); });
    for (size_t bar = 0; bar < 15; ++bar)
        EXPECT_EQ(plain.Close()[bar], bars[bar + 2].close);
}

TEST_F(Calculator, MissingValuesLeaveTheCalculatorAsItsOwnMark)
{
    const std::vector<calc_bar> bars = RandomBars(300);
    m_calc.InputData("600000", 1, kDay, bars);
    std::vector<float> closes;
    for (const calc_bar& bar : bars)
        closes.push_back(bar.close);
    std::vector<float> expected = PlainWindowSum(closes, 7, 1.0 / 7);
    for (float& value : expected)
        value = std::isfinite(value) ? value : kCalcNoFloat;
    EXPECT_EQ(Bits(Compute(FORMULA_INDICATOR, "MA", {7, 10, 20, 60})[0].series[0]), Bits(expected));
}
