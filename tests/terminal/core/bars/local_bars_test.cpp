#include "terminal/core/bars/local_bars.h"

#include "platform/files.h"
#include "support/terminal/bars.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"

namespace {

using enum KLINE_PERIOD;
using testing::ElementsAre;
using testing::IsEmpty;

class LocalBars : public BarsTest {};

QByteArray DayRecord(int date, uint32_t price)
{
    return ByteWriter()
        .I32(date)
        .U32(price)
        .U32(price + 20)
        .U32(price - 10)
        .U32(price + 10)
        .F32(5e6)
        .U32(700)
        .U16(3)
        .U16(4)
        .Take();
}

TEST_F(LocalBars, DayFilesAreScaledByTheKindOfSecurityAndWrittenBackTheSame)
{
    const struct {
        StockIndex stock;
        const char* path;
        int date;
        float open;
    } cases[] = {
        {kShBank, "SH/LDAY/sh600000.day", 20030302, 123.45F}, {kShBShare, "SH/LDAY/sh900901.day", 20030302, 12.345F},
        {kSzRepo, "sz/lday/sz131801.day", 20030302, 123.45F}, {kSzFund, "sz/lday/sz184688.day", 20030302, 123.45F},
        {kShFund, "SH/LDAY/sh500001.day", 20030303, 12.345F}, {kShIndex, "SH/LDAY/sh999999.day", 20030302, 123.45F},
    };
    for (const auto& [stock, path, date, open] : cases) {
        SCOPED_TRACE(path);
        const QByteArray stored = DayRecord(date, 12345);
        SaveFile(DataPath(path), stored + "partial");
        const BarList bars = ReadBarFile(RecordOf(stock), Day);
        ASSERT_EQ(bars.size(), 1);
        EXPECT_FLOAT_EQ(bars[0].open, open);
        EXPECT_EQ(bars[0].risingCount, stock == kShIndex ? 3 : 0);

        StoreDayBars(stock, bars);
        EXPECT_EQ(ReadFile(DataPath(path)), stock == kShIndex ? stored : stored.chopped(4) + QByteArray(4, 0));
    }
}

TEST_F(LocalBars, AdditionalMarketsKeepFloats)
{
    FillDsMarkets();
    const BarList bars = WeekdayBars(20240603, 20240607, 1.23456F);
    StoreDayBars(kDsCrude, bars);
    EXPECT_EQ(ReadRecords<kline_bar>(DataPath("ds/lday/47#CL0.day")), bars);
    EXPECT_EQ(ReadBarFile(RecordOf(kDsCrude), Day, 2), BarList(bars.end() - 2, bars.end()));
    EXPECT_EQ(DayFileName({32, "08001"}), "31#08001.day");
}

TEST_F(LocalBars, LongPeriodsGiveTheNewestBars)
{
    StoreDayBars(kShBank, WeekdayBars(20220101, 20240611));
    const std::pair<KLINE_PERIOD, std::vector<int>> cases[] = {
        {Week, {20240531, 20240607, 20240611}},     {Month, {20240430, 20240531, 20240611}},
        {Quarter, {20231229, 20240329, 20240611}},  {Year, {20221230, 20231229, 20240611}},
        {MultiDay, {20240530, 20240605, 20240611}}, {Min1, {}},
    };
    for (const auto& [period, dates] : cases)
        EXPECT_EQ(DatesOf(ReadBarFile(RecordOf(kShBank), period, 3, 4)), dates) << int(period);
    EXPECT_EQ(GetBarFileCount(RecordOf(kShBank), MultiDay, 100), 7);
    EXPECT_EQ(GetBarFileCount(RecordOf(kShTv), Day), 1);
    EXPECT_THAT(ReadBars(nullptr, Day), IsEmpty());
}

TEST_F(LocalBars, AggregationSumsWhatAddsUp)
{
    const BarList days = {{20240603, 10, 12, 9, 11, 100, 4'000'000'000, 5, 6},
                          {20240604, 11, 11, 8, 9, 50, 400'000'000, 1, 2}};
    EXPECT_THAT(AggregateBars(RecordOf(kShIndex), days, Week),
                ElementsAre(kline_bar{20240604, 10, 12, 8, 9, 150, UINT32_MAX, 6, 8}));
    EXPECT_THAT(AggregateBars(RecordOf(kShWarrant), days, Week),
                ElementsAre(kline_bar{20240604, 10, 12, 8, 9, 150, 44'000'000, 1, 2}));
}

TEST_F(LocalBars, MinuteBarsAreGroupedFromTheOldestAndCountBeyondSixteenBits)
{
    BarList records;
    for (int i = 0; i < 40'000; ++i)
        records.push_back(FlatBar(kline_bar::MinuteStamp(611, i % 1000), float(i)));
    SaveRecords(DataPath("sh/fzline/sh600000.lc5"), records);

    const BarList bars = ReadBars(RecordOf(kShBank), Min15);
    ASSERT_EQ(bars.size(), 13'333); // the last record is left over
    EXPECT_EQ(bars[1], (kline_bar{kline_bar::MinuteStamp(611, 5), 3, 5, 3, 5, 12'000, 3000}));
    EXPECT_EQ(GetBarFileCount(RecordOf(kShBank), Min5), 40'001);
    EXPECT_EQ(ReadBarsBeforeEnd(RecordOf(kShBank), Min15, 2, 1), BarList(bars.end() - 3, bars.end() - 1));
}

TEST_F(LocalBars, TheLiveQuoteMakesOrExtendsTheNewestBar)
{
    const stock_code_record* bank = RecordOf(kShBank);
    StoreDayBars(kShBank, WeekdayBars(20240603, 20240611));
    EXPECT_EQ(ReadBars(bank, Day).back(), (kline_bar{kTestDate, 8, 8, 8, 8})) << "no trade yet";
    EXPECT_EQ(ReadBars(bank, Week).back(), (kline_bar{kTestDate, 10, 10, 10, 10, 20'000, 2000}));

    // Seven lots and 37 odd shares.
    constexpr uint16_t kOddShares = 37 << 6;
    SetTestQuote(kShBank, {.prevClose = 10,
                           .open = 10,
                           .high = 12,
                           .low = 9,
                           .last = 11,
                           .volume = 7,
                           .amount = 50,
                           .flags = kOddShares});
    EXPECT_THAT(ReadBars(bank, Day, 2),
                ElementsAre(FlatBar(20240611, 10), kline_bar{kTestDate, 10, 12, 9, 11, 50, 737}));
    EXPECT_EQ(ReadBars(bank, Week).back(), (kline_bar{kTestDate, 10, 12, 9, 11, 20'050, 2737}));
    EXPECT_THAT(DatesOf(ReadBars(bank, MultiDay, 9, 5)), ElementsAre(20240604, kTestDate));

    g_tradingDate = 20240617;
    EXPECT_THAT(DatesOf(ReadBars(bank, Week, 2)), ElementsAre(20240611, 20240617));
    g_localDataStale = true;
    EXPECT_EQ(ReadBars(bank, Day).back().date, 20240611);
    g_localDataStale = false;
    g_tradingDate = 20240611;
    EXPECT_EQ(ReadBars(bank, Day), ReadBarFile(bank, Day)) << "the file has the day";
}

TEST_F(LocalBars, ARangeEndsAtTheFirstBarOnOrAfterItsEnd)
{
    g_localDataStale = true;
    StoreDayBars(kShBank, {FlatBar(20050104, 1), FlatBar(20050106, 2), FlatBar(20050110, 3)});
    const struct {
        DateRange range;
        int maximum;
        std::vector<int> dates;
    } cases[] = {
        {{20050105, 20050107}, 9, {20050106, 20050110}},
        {{0, 20050106}, 9, {20050104, 20050106}},
        {{0, 99999999}, 2, {20050106, 20050110}},
        {{20050107, 20050109}, 9, {}},
        {{20040101, 20041231}, 9, {}},
        {{20060101, 20061231}, 9, {}},
        {{20050110, 20050104}, 9, {}},
    };
    for (const auto& [range, maximum, dates] : cases)
        EXPECT_EQ(DatesOf(ReadBarsInRange(RecordOf(kShBank), Day, range, maximum)), dates) << range.first;
    EXPECT_THAT(DatesOf(ReadBarsBeforeEnd(RecordOf(kShBank), Day, 5, 1)), ElementsAre(20050104, 20050106));
    EXPECT_THAT(ReadBarsBeforeEnd(RecordOf(kShBank), Day, 5, 3), IsEmpty());
}

} // namespace
