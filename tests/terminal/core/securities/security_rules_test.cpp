// Kinds, decimals, limits and warrants.
#include "platform/files.h"
#include "support/terminal/securities.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"

namespace {

using SecurityRules = SecuritiesTest;

TEST_F(SecurityRules, TheCodeDecidesKindIndexAndDecimals)
{
    const struct {
        int market;
        const char* code;
        int kind;
        int decimals;
        bool isIndex;
    } cases[] = {
        {0, "000001", 0, 2},        {0, "000300", 0, 2},        {0, "002001", 0, 2},        {0, "038002", 1, 3},
        {0, "080001", 1, 3},        {0, "100303", 2, 2},        {0, "111015", 3, 2},        {0, "125002", 4, 2},
        {0, "131801", 5, 3},        {0, "160105", 19, 3},       {0, "184688", 6, 3},        {0, "200002", 7, 2},
        {0, "400001", 20, 2},       {0, "420008", 20, 3},       {0, "399001", 9, 2, true},  {0, "880001", 9, 2, true},
        {0, "00A001", 9, 2},        {1, "600000", 10, 2},       {1, "580001", 11, 3},       {1, "500001", 16, 3},
        {1, "010107", 12, 2},       {1, "751001", 12, 2},       {1, "120001", 13, 2},       {1, "110001", 14, 2},
        {1, "204001", 15, 3},       {1, "900901", 17, 3},       {1, "000016", 18, 2, true}, {1, "000030", 18, 2},
        {1, "000300", 12, 2, true}, {1, "000905", 12, 2, true}, {1, "999999", 18, 2, true}, {1, "60000", 18, 2},
    };
    for (const auto& each : cases) {
        const stock_code_record record = MakeStockRecord(each.market, each.code, "");
        EXPECT_EQ(int(GetSecurityKind(each.market, each.code)), each.kind) << each.code;
        EXPECT_EQ(GetPriceDecimals(&record), each.decimals) << each.code;
        EXPECT_EQ(IsIndexCode(each.code, each.market), each.isIndex) << each.code;
    }
    EXPECT_EQ(int(GetSecurityKind(47, "CL0")), 47);
    EXPECT_FALSE(IsIndexCode("880001", 47));
    EXPECT_TRUE(IsVolumeInLots(MARKET_SH, "000300"));
    EXPECT_FALSE(IsVolumeInLots(MARKET_SH, "580001"));
    g_serverFeatures = uint8_t(ServerFeature::SmeBoard);
    EXPECT_EQ(GetSecurityKind(MARKET_SZ, "002001"), SecurityKind::SzSmeBoard);
}

// Every list, dialog and chart shows a price as its security has it: two decimals for a share, three for a fund.
TEST_F(SecurityRules, APriceIsShownWithTheDecimalsOfItsSecurity)
{
    const stock_code_record share = MakeStockRecord(MARKET_SZ, "000001", "");
    const stock_code_record fund = MakeStockRecord(MARKET_SZ, "160105", "");
    const stock_code_record index = MakeStockRecord(MARKET_SH, "000001", "");
    const struct {
        const stock_code_record* record;
        double price;
        int width;
        const char* shown;
    } cases[] = {
        {&share, 8.56, 0, "8.56"},          {&share, 8.56, 7, "   8.56"},   {&fund, 1.146, 0, "1.146"},
        {&fund, 1.146, 7, "  1.146"},       {&index, 3210.5, 0, "3210.50"}, {nullptr, 12.3, 0, "12.30"},
        {&share, 12345.678, 5, "12345.68"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FormatPrice(each.record, each.price, each.width), each.shown) << each.shown;
}

TEST_F(SecurityRules, HighPricesOfTheAdditionalMarketsLoseDecimals)
{
    using enum MarketCategory;
    FillDsMarkets();
    stock_code_record* record = RecordOf(kDsCopper);
    record->dsDecimals = 3;
    const std::tuple<MarketCategory, float, int> cases[] = {{Futures, 999, 3},   {Futures, 1000, 2},
                                                            {Futures, 10000, 1}, {HongKong, 4001, 0},
                                                            {Index, 5, 2},       {Index, 10001, 1}};
    for (const auto& [category, price, decimals] : cases) {
        record->category = category;
        SetTestQuote(kDsCopper, {.prevClose = price});
        EXPECT_EQ(GetPriceDecimals(record), decimals) << price;
    }
    record->category = Forex;
    EXPECT_EQ(PriceToInt(record, 1.2345F, 2), 12345);
    EXPECT_EQ(PriceToInt(nullptr, 10.01F, 2), 10010);
    EXPECT_EQ(IntToPrice(nullptr, 123456, 5), 1.23456F);
}

TEST_F(SecurityRules, AveragePrice)
{
    const quote_snapshot traded{.prevClose = 8, .last = 2, .volume = 10, .amount = 8925, .flags = 50 << 6};
    EXPECT_EQ(GetAveragePrice(RecordOf(kShBank), traded), 8.5);
    EXPECT_EQ(GetAveragePrice(RecordOf(kShBank), {.prevClose = 8}), 8);
    EXPECT_EQ(GetAveragePrice(RecordOf(kSzRepo), traded), 2);
    EXPECT_EQ(GetAveragePrice(RecordOf(kShIndex), {.prevClose = 3000, .askPrice = {0, 0, 3010}}), 3010);
    EXPECT_EQ(GetAveragePrice(RecordOf(kShIndex), {.furtherPrice = 3020, .askPrice = {0, 0, 3010}}), 3020);
}

TEST_F(SecurityRules, PriceLimits)
{
    const struct {
        const char* code;
        const char* name;
        float price, lower, upper;
    } cases[] = {
        {"000001", "平安银行", 10, 9, 11},    {"000001", "平安银行", 10.05F, 9.05F, 11.06F},
        {"000004", "*ST国农", 10, 9.5, 10.5}, {"000005", "S星源", 3.3F, 3.14F, 3.47F},
        {"002500", "N新股", 10, 0, 0},        {"100303", "国债0303", 100, 0, 0},
        {"400001", "大自然5", 10, 9.5, 10.5}, {"184688", "基金开元", 1.234F, 1.111F, 1.357F},
    };
    for (const auto& each : cases) {
        const stock_code_record record = MakeStockRecord(MARKET_SZ, each.code, each.name);
        EXPECT_FLOAT_EQ(CalcPriceLimit(&record, each.price, PriceLimit::Lower), each.lower) << each.name;
        EXPECT_FLOAT_EQ(CalcPriceLimit(&record, each.price, PriceLimit::Upper), each.upper) << each.name;
    }
}

class Warrants : public SecuritiesTest {
protected:
    Warrants()
    {
        ByteWriter file;
        file.I16(2).I16(2).I16(3);
        for (const StockIndex stock : {kShWarrant, kShSteel, kSzBShare, kSzWarrant, kSzVanke})
            file.I16(RecordOf(stock)->market).Text(RecordOf(stock)->Code(), 45);
        SaveFile(HqCachePath("relation.dat"), file.Data());
        g_stockInfo = {};
    }
};

TEST_F(Warrants, LimitsFollowTheShare)
{
    RecordOf(kShWarrant)->base.finance.wxzc = 0.5;
    EXPECT_FLOAT_EQ(CalcPriceLimit(RecordOf(kShWarrant), 0, PriceLimit::Upper), 1.25);
    EXPECT_FLOAT_EQ(CalcPriceLimit(RecordOf(kShWarrant), 0, PriceLimit::Lower), 0.75);
    EXPECT_FLOAT_EQ(CalcPriceLimit(RecordOf(kSzWarrant), 0, PriceLimit::Upper), 1.438F);
    EXPECT_FLOAT_EQ(CalcPriceLimit(RecordOf(kSzWarrant), 0, PriceLimit::Lower), 0.001F);

    RecordOf(kShWarrant)->base.finance.wxzc = 3;
    EXPECT_EQ(CalcPriceLimit(RecordOf(kShWarrant), 0, PriceLimit::Lower), 0);
    SetTestQuote(kShSteel, {});
    EXPECT_EQ(CalcPriceLimit(RecordOf(kShWarrant), 0, PriceLimit::Upper), 0);
}

TEST_F(Warrants, MeasuresOfACallAndAPut)
{
    using testing::FieldsAre, testing::FloatEq;
    EXPECT_THAT(CalcWarrantMeasures(RecordOf(kShWarrant), {.last = 1}), FieldsAre(0, 0, 0));

    RecordOf(kShWarrant)->base.finance = {.wxzc = 0.5, .tzmgjz = 3};
    SetTestQuote(kShSteel, {.prevClose = 4, .last = 5});
    EXPECT_THAT(CalcWarrantMeasures(RecordOf(kShWarrant), {.last = 1.25}), FieldsAre(2, 1, FloatEq(10)));

    RecordOf(kSzWarrant)->base.finance.tzmgjz = 8;
    EXPECT_EQ(FindWarrantUnderlying(RecordOf(kSzWarrant)), RecordOf(kSzVanke));
    EXPECT_THAT(CalcWarrantMeasures(RecordOf(kSzWarrant), {.prevClose = 2}), FieldsAre(3.75, 0.5, FloatEq(20)));
}

} // namespace
