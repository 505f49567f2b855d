#include "terminal/core/formula/calc_bridge.h"

#include "platform/files.h"
#include "support/terminal/bars.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calc_conversion.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"

namespace {

using testing::ElementsAre;

constexpr int16_t kDay = 4;
constexpr int16_t kWeek = 5;

class CalcBridge : public BarsTest {
protected:
    struct Options {
        int count = 1;
        int start = 0;
        int end = 0;
        bool adjust = false;
        uintptr_t extra = 0;
    };

    int Ask(StockIndex stock, int request, Options options)
    {
        const stock_code_record* record = RecordOf(stock);
        return ServeCalcDataRequest(record->code.bytes, record->market, int16_t(request), m_buffer.data(),
                                    int16_t(options.count), tag_NTime::FromDate(options.start),
                                    tag_NTime::FromDate(options.end), options.adjust, options.extra);
    }
    // The tests read the answers by offset, as a plug-in does.
    ByteReader At(int offset) const { return ByteReader(m_buffer).At(offset); }

    QByteArray m_buffer{8192, '\x55'};
};

TEST_F(CalcBridge, ServesAdjustedBarsOfARange)
{
    StoreDayBars(kShBank, WeekdayBars(20240101, 20240611));
    StoreChanges({ChangeOf(kShBank, 20240605, CapitalChange::Dividend, 0, 0, 10, 0)});
    ASSERT_EQ(Ask(kShBank, kDay, {.count = 2, .end = 20240605, .adjust = true}), 2);
    EXPECT_EQ(
        m_buffer.first(35),
        ByteWriter().I16(2024).U8(6).U8(4).Zeros(3).F32(5).F32(5).F32(5).F32(5).F32(10000).U32(1000).U32(0).Data());
    EXPECT_EQ(At(35 + 19).F32(), 10);
    EXPECT_EQ(At(70).U8(), 0x55);

    EXPECT_EQ(Ask(kShBank, kDay, {.count = CALC_ASK_SIZE}), 118);
    EXPECT_EQ(Ask(kShBank, kWeek, {.count = CALC_ASK_SIZE, .start = 20240601}), 2);
    EXPECT_EQ(Ask(kShBank, kDay, {.count = CALC_ASK_SIZE, .end = 20240602}), 108);
    EXPECT_EQ(Ask(kShBank, kDay, {.count = CALC_ASK_SIZE, .start = 19850101, .end = 19900111}), 10);
}

TEST_F(CalcBridge, TheCalculatorShowsVolumesInLots)
{
    ASSERT_TRUE(InitFormulaCalculator());
    for (const auto& [stock, lots] : {std::pair(kShTv, 10), {kShIndex, 1000}}) {
        StoreDayBars(stock, WeekdayBars(20240603, 20240607));
        ASSERT_EQ(g_calculator.InputDataInfo(RecordOf(stock)->Code(), MARKET_SH, int(KLINE_PERIOD::Day), 3, false), 3);
        EXPECT_EQ(g_calculator.Calc(FORMULA_INDICATOR, g_calculator.GetIndexNo(FORMULA_INDICATOR, "VOL"))[0].At(0),
                  lots);
    }
}

TEST_F(CalcBridge, MergesTrendRuns)
{
    g_localDataStale = true;
    BarList bars;
    for (const float close : {5, 5, 6, 7, 7, 6, 4, 8})
        bars.push_back(FlatBar(20240501 + int(bars.size()), close));
    StoreDayBars(kShBank, bars);
    ASSERT_EQ(Ask(kShBank, kDay, {.count = 8, .extra = CALC_TREND_RUNS}), 3);
    const auto falling = At(35).Read<calc_bar>();
    EXPECT_EQ(std::tuple(+falling.time.day, +falling.open, +falling.close, +falling.volume), std::tuple(7, 6, 4, 2000));
}

TEST_F(CalcBridge, ConvertsBarsByPeriodAndKind)
{
    const auto convert = [](StockIndex stock, KLINE_PERIOD period, int date) {
        const kline_bar bar{.date = date, .volume = 50'000'000, .risingCount = 9};
        return ConvertBarsForCalc(RecordOf(stock), period, {&bar, 1}).front();
    };
    const calc_bar minute = convert(kShIndex, KLINE_PERIOD::Min5, kline_bar::MinuteStamp(612, 575));
    EXPECT_EQ(BytesOf(minute.time).toByteArray(), QByteArray("\0\0\x06\x0C\x09\x23\0", 7));
    EXPECT_EQ(+minute.rising, 0);
    EXPECT_EQ(+convert(kShIndex, KLINE_PERIOD::Day, 19961231).rising, 0);
    EXPECT_EQ(+convert(kShIndex, KLINE_PERIOD::Day, 19970102).rising, 9);
    EXPECT_EQ(+convert(kShWarrant, KLINE_PERIOD::Day, kTestDate).volume, 50'000'000);
    EXPECT_EQ(+convert(kShWarrant, KLINE_PERIOD::Week, kTestDate).volume, 4'200'000'000);

    const tick_trade tick{575, 8500, 7, 1, 2};
    EXPECT_EQ(BytesOfRecords(ConvertTicksForCalc({&tick, 1}, kTestDate)).toByteArray(),
              ByteWriter().I16(2024).U8(6).U8(12).U8(9).U8(35).U8(0).F32(8.5).U32(7).U32(0).U16(2).Data());
}

// Day bars take their year and month from the bar before while they stay in its month.
TEST_F(CalcBridge, EachDayBarGetsTheDateItHoldsWhateverComesBefore)
{
    const int dates[] = {20240130, 20240131, 20240201, 20240201, 20240299, 20240300, 20231231, 20240101,
                         19991231, 20000100, 0,        -1,       -101,     99,       100,      20240131};
    std::vector<kline_bar> bars;
    for (const int date : dates)
        bars.push_back({.date = date});
    const std::vector<calc_bar> converted = ConvertBarsForCalc(RecordOf(kShBank), KLINE_PERIOD::Day, bars);
    ASSERT_EQ(converted.size(), std::size(dates));
    for (size_t i = 0; i < converted.size(); ++i) {
        SCOPED_TRACE(dates[i]);
        const tag_NTime expected = tag_NTime::FromDate(dates[i]);
        EXPECT_EQ(converted[i].time.year, expected.year);
        EXPECT_EQ(+converted[i].time.month, +expected.month);
        EXPECT_EQ(+converted[i].time.day, +expected.day);
        EXPECT_EQ(BytesOf(converted[i].time).toByteArray().right(3), QByteArray(3, 0));
    }
}

// Day bars without adjustment are read from the day file straight into the caller's room; every other request goes
// through the reader's bars. Both give the bars that the reader, the adjustment and the merge give, to the bit.
TEST_F(CalcBridge, ServesTheBarsThatTheReaderGives)
{
    using enum KLINE_PERIOD;
    const auto readersBars = [](const stock_code_record* record, KLINE_PERIOD period, const Options& options) {
        const int multiple = GetPeriodMultiple(period);
        const DateRange dates{options.start, options.end ? options.end : 99999999};
        std::vector<kline_bar> bars = IsMinutePeriod(period)
                                          ? ReadBarsBeforeEnd(record, period, options.count, 0, multiple)
                                          : ReadBarsInRange(record, period, dates, options.count, multiple);
        if (options.adjust && !IsMinutePeriod(period))
            ApplyRightsAdjustment(record, bars, AdjustMode::Forward, period);
        if (options.extra == CALC_TREND_RUNS)
            bars = MergeTrendRuns(bars);
        std::vector<calc_bar> converted = ConvertBarsForCalc(record, period, bars);
        converted.resize(std::min<size_t>(converted.size(), options.count));
        return BytesOfRecords(converted).toByteArray();
    };
    // Across the old unit of funds, the first year with an index's breadth, and month and year ends.
    BarList bars;
    for (const auto& [from, to] : {std::pair(19961223, 19970110), {20030224, 20030307}, {20240520, 20240611}}) {
        for (kline_bar bar : WeekdayBars(from, to)) {
            bar.open = 1 + float(bars.size() % 37) * 0.37F;
            bar.high = bar.open * 1.1F, bar.low = bar.open * 0.9F, bar.close = bar.open * 1.03F;
            bar.risingCount = uint16_t(bars.size()), bar.fallingCount = 7;
            bars.push_back(bar);
        }
    }
    const auto damaged = [](StockIndex stock) {
        std::vector<day_file_record> records;
        for (const int date : {20240603, -5, 20240605, 99999999, 20240607, 20240606})
            records.push_back({date, 1234, 1300, 1200, 1250, 5e4F, 5000, 3, 4});
        ASSERT_TRUE(
            SaveFile(BarFilePath(RecordOf(stock)->Id(), BarFile::Day), BytesOfRecords(records).toByteArray() + "part"));
    };
    const std::function<void(StockIndex)> files[] = {
        [&](StockIndex stock) { StoreDayBars(stock, bars); },
        damaged,
        [](StockIndex stock) { ASSERT_TRUE(SaveFile(BarFilePath(RecordOf(stock)->Id(), BarFile::Day), "")); },
        [](StockIndex stock) { RemoveFile(BarFilePath(RecordOf(stock)->Id(), BarFile::Day)); },
    };
    const struct {
        KLINE_PERIOD period;
        Options options; // a count of 0: room for every bar
    } requests[] = {
        {Day, {}},
        {Day, {.start = 20030301}},
        {Day, {.end = 20030305}},
        {Day, {.start = 19970102, .end = 20240603}},
        {Day, {.start = 20240606, .end = 20240606}},
        {Day, {.start = 20240601, .end = 20240531}},
        {Day, {.start = 20300101}},
        {Day, {.start = kTestDate}},
        {Day, {.count = 3}},
        {Day, {.count = 3, .end = 20240604}},
        {Day, {.adjust = true}},
        {Day, {.extra = CALC_TREND_RUNS}},
        {Week, {}},
        {Month, {.start = 20030101, .adjust = true}},
        {MultiDay, {}},
        {Min5, {}},
    };
    StoreChanges({ChangeOf(kShBank, 20240605, CapitalChange::Dividend, 0, 0, 10, 0)});
    for (const StockIndex stock : {kShBank, kSzFund, kShIndex, kShWarrant}) {
        const stock_code_record* record = RecordOf(stock);
        for (size_t file = 0; file < std::size(files); ++file) {
            files[file](stock);
            for (const auto& [period, asked] : requests) {
                for (const int today : {0, 1, 2}) { // stale data, no trade yet, a live quote
                    g_localDataStale = today == 0;
                    SetTestQuote(stock, today == 2 ? quote_snapshot{.prevClose = 10,
                                                                    .open = 10,
                                                                    .high = 12,
                                                                    .low = 9,
                                                                    .last = 11,
                                                                    .volume = 7,
                                                                    .amount = 50}
                                                   : quote_snapshot{.prevClose = 8});
                    Options options = asked;
                    if (options.count == 0)
                        options.count = std::max(Ask(stock, int(period), {.count = CALC_ASK_SIZE}), 1);
                    m_buffer.fill('\x55', qsizetype(options.count) * qsizetype(sizeof(calc_bar)));
                    const QByteArray expected = readersBars(record, period, options);
                    SCOPED_TRACE(testing::Message()
                                 << stock << " file " << file << " period " << int(period) << " from " << options.start
                                 << " to " << options.end << " count " << options.count << " today " << today);
                    ASSERT_EQ(Ask(stock, int(period), options) * qsizetype(sizeof(calc_bar)), expected.size());
                    EXPECT_EQ(m_buffer.first(expected.size()), expected);
                }
            }
        }
    }
}

TEST_F(CalcBridge, QuotesAndFinanceLieAtTheirOffsets)
{
    const quote_snapshot quote{.last = 9,
                               .lead = 3,
                               .volume = 70,
                               .bidPrice = {1, 2, 3},
                               .bidVolume = {4, 5, 6},
                               .askPrice = {7, 8, 9},
                               .askVolume = {10, 11, 12},
                               .flags = 0xFD};
    SetTestQuote(kShBank, quote);
    SetTestQuote(kShIndex, quote);
    ASSERT_EQ(Ask(kShBank, CALC_QUOTE, {}), 1);
    EXPECT_EQ(std::tuple(At(18).F32(), At(22).U32(), At(46).U8(), At(51).F32(), At(67).U32(), At(99).U32()),
              std::tuple(9, 70, 1, 7, 4, 12));
    ASSERT_EQ(Ask(kShIndex, CALC_QUOTE, {}), 1);
    EXPECT_EQ(std::tuple(At(47).F32(), At(55).U32(), At(59).U32(), At(79).F32()), std::tuple(3, 4, 10, 8));

    RecordOf(kShBank)->tradableShares = 3;
    RecordOf(kShBank)->base = {
        .industry = 7,
        .listingDate = 19991110,
        .finance = {.zgb = 100, .zzc = 800, .zbgjj = 50, .jzc = 200, .jly = 25, .wfply = 75, .tzmgjz = 6},
        .reportMonths = 3};
    ASSERT_EQ(Ask(kShBank, CALC_FINANCE, {}), 1);
    EXPECT_EQ(std::tuple(At(0).Text(9), At(9).I16(), At(53).I32(), At(59).I16()),
              std::tuple("浦发银行", 100, 19991110, 7));
    const std::pair<int, float> figures[] = {{49, 3e4},   {61, 1e6}, {169, 75e4}, {173, 6}, {177, 12.5},
                                             {181, 0.75}, {185, 1},  {189, 0.5},  {193, 2}, {197, 0.25}};
    for (const auto& [offset, value] : figures)
        EXPECT_FLOAT_EQ(At(offset).F32(), value) << offset;
    RecordOf(kShBank)->base.finance.zgb = 0;
    Ask(kShBank, CALC_FINANCE, {});
    EXPECT_EQ(At(193).F32(), 6);
}

TEST_F(CalcBridge, ListsSecuritiesAndSectors)
{
    EXPECT_EQ(Ask(kShBank, CALC_SECURITY_LIST, {.count = CALC_ASK_SIZE}), 2 + 15 * kTestStockCount);
    ASSERT_EQ(Ask(kShBank, CALC_SECURITY_LIST, {}), 1);
    const QByteArray bank = ToGbk(u"\001600000浦发银行");
    EXPECT_EQ(m_buffer.sliced(2 + 15 * kShBank, 15), bank);

    AddUserBlock("A");
    AddUserBlock("B");
    SaveListAsBlock(StockList{kShBank}, BlockId::User(1));
    RecordOf(kShBank)->base.region = RecordOf(kShBank)->base.industry = 2;
    const std::tuple<int, int, QString> cases[] = {
        {CALC_USER_SECTORS, 2, "B"}, {CALC_REGIONS, 32, "新疆板块"}, {CALC_INDUSTRIES, 52, "首饰加工"}};
    for (const auto& [request, count, secondName] : cases) {
        EXPECT_EQ(Ask(kShBank, request, {.count = CALC_ASK_SIZE}), 2201 + 15);
        ASSERT_EQ(Ask(kShBank, request, {}), 1);
        EXPECT_EQ(std::tuple(At(0).U8(), At(21).Text(20), At(2003).U16()), std::tuple(count, secondName, 1));
        EXPECT_EQ(m_buffer.sliced(2201, 15), bank);
    }
    ASSERT_EQ(Ask(kShBank, CALC_CATEGORIES, {}), 1);
    EXPECT_EQ(std::tuple(At(0).U8(), At(21).Text(20), At(2003).U16()), std::tuple(18, "上证Ｂ股", 1));
    EXPECT_EQ(Ask(kShBank, CALC_COMBINATIONS, {.count = CALC_ASK_SIZE}), 2201);
}

TEST_F(CalcBridge, ServesTheSmallRequests)
{
    StoreChanges({ChangeOf(kShBank, 20240604, CapitalChange::Buyback, 10, 20, 30, 40)});
    const int32_t dates[] = {20240603, 20240604};
    ASSERT_EQ(Ask(kShBank, CALC_CAPITAL, {.count = 2, .extra = uintptr_t(dates)}), 1);
    EXPECT_THAT(ParseRecords<float>(m_buffer.first(16)), ElementsAre(20e4, 10e4, 40e4, 30e4));

    m_buffer.replace(0, 4, BytesOf(10.F));
    ASSERT_EQ(Ask(kShBank, CALC_PRICE_LIMITS, {}), 1);
    EXPECT_THAT(ParseRecords<float>(m_buffer.first(12)), ElementsAre(10, 11, 9));

    MergeExdayFile(RecordOf(kShBank)->Id(), std::vector<exday_record>{{20240603}, {20240604, {77}}});
    ASSERT_EQ(Ask(kShBank, CALC_EXDAY, {.count = 2, .start = 20240604}), 1);
    EXPECT_EQ(std::tuple(At(4).U32(), At(60).U32()), std::tuple(77, 0));

    g_isOnline = true;
    EXPECT_EQ(Ask(kShBank, CALC_DATA_STATE, {}), 0);
    EXPECT_EQ(m_buffer.first(96), ByteWriter().U8(0).I32(kTestDate).U8(1).PadTo(96).Data());
    ASSERT_EQ(Ask(kShBank, CALC_ELAPSED_MINUTES, {}), 1);
    EXPECT_EQ(At(0).U16(), 61);
}

TEST_F(CalcBridge, RefusesWhatItCannotServe)
{
    const QByteArray untouched = m_buffer;
    EXPECT_EQ(ServeCalcDataRequest("123456", MARKET_SH, kDay, m_buffer.data(), 1, {}, {}, 0, 0), CALC_UNKNOWN_SECURITY);
    EXPECT_EQ(ServeCalcDataRequest("600000", MARKET_SH, CALC_QUOTE, nullptr, 1, {}, {}, 0, 0), 0);
    EXPECT_EQ(Ask(kShBank, kDay, {.count = -2}), 0);
    EXPECT_EQ(Ask(kShBank, 13, {}), 0);
    EXPECT_EQ(m_buffer, untouched);

    std::vector<SecurityId> asked;
    const QScopedValueRollback<decltype(g_requestCalcQuotes)> server(
        g_requestCalcQuotes, [&](const std::vector<SecurityId>& securities, int) { asked = securities; });
    m_buffer.replace(0, 7, "\001600839");
    EXPECT_EQ(Ask(kShBank, CALC_FETCH_QUOTES, {}), 0) << "offline";
    g_isOnline = true;
    EXPECT_EQ(Ask(kShBank, CALC_FETCH_QUOTES, {.count = 120}), 0);
    EXPECT_EQ(Ask(kShBank, CALC_FETCH_QUOTES, {}), 1);
    EXPECT_THAT(asked, ElementsAre(RecordOf(kShTv)->Id()));
}

} // namespace
