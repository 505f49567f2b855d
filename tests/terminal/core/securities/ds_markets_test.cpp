#include "support/terminal/securities.h"

#include "platform/files.h"
#include "support/prompt_script.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/prices.h"

using namespace testing;

namespace {

QByteArray MarketBytes(int category, const QString& name, int market, int decimals = 0)
{
    return ByteWriter().U8(category).Text(name, 32).U8(market).PadTo(54).U8(decimals).PadTo(64).Take();
}

QByteArray CodeBytes(int market, const QString& code, const QString& name, int timesIndex = 0)
{
    ByteWriter record;
    record.U8(0).U8(market).U8(3).PadTo(5).Text(code, 9).Text(name, 17).PadTo(40).F32(5).F32(2);
    return record.PadTo(54).U16(timesIndex).PadTo(64).Take();
}

ds_list_header Header(const QString& server, int codeVersion, int timesVersion, int codes = 4, int times = 1)
{
    const QByteArray bytes =
        ByteWriter().Text(server, 11).I32(codeVersion).I32(timesVersion).I32(codes).I32(times).I32(0).Take();
    return ByteReader(bytes).Read<ds_list_header>();
}

class DsMarkets : public SecuritiesTest {
protected:
    DsMarkets()
    {
        g_useDsMarkets = true;
        SaveFile(HqCachePath("dsmarket.dat"), MarketBytes(1, "内部", 5) + MarketBytes(3, "上海期货", 30) +
                                                  MarketBytes(4, "基本汇率", 31, 4) + MarketBytes(3, "", 40));
        StoreLists(Header("ds1", 1, 1));
    }

    static void StoreLists(const ds_list_header& header)
    {
        SaveDsCodeCacheHeader(header);
        AppendDsCodeCache(ParseRecords<ds_code_record>(CodeBytes(30, "CU0809", "沪铜连续合约") +
                                                       CodeBytes(5, "X", "x") + CodeBytes(31, "EURUSD", "", 7) +
                                                       CodeBytes(31, "CU0809", "同码")));
        SaveFile(HqCachePath("dstime.dat"), ByteWriter().U8(30).PadTo(6).I16(540).I16(0).I16(900).PadTo(18).Take());
    }

    static bool Reload()
    {
        FillStockTable();
        return g_stockTable->LoadDsCodes();
    }

    static QStringList MarketNames()
    {
        QStringList names;
        for (const ds_market_entry& entry : g_dsMarkets)
            names << entry.name.Text();
        return names;
    }
};

TEST_F(DsMarkets, SecuritiesOfTheShownMarketsGetDenseIndexes)
{
    ASSERT_TRUE(Reload());
    EXPECT_THAT(MarketNames(), ElementsAre("上海期货", "基本汇率"));
    EXPECT_THAT(g_dsMarketGroups, SizeIs(2));
    EXPECT_THAT(g_stockTable->ListDsMarketStocks(1), ElementsAre(10001, 10002));
    EXPECT_EQ(g_stockTable->FindIndex("CU0809", 31), 10002);
    EXPECT_EQ(g_stockTable->GetDsRecord(2), RecordOf(10002));
    EXPECT_TRUE(g_stockTable->HasLongDsNames());

    const stock_code_record* copper = RecordOf(10000);
    EXPECT_EQ(copper->initials.Text(), "HTLXH");
    EXPECT_EQ(copper->amountFactor, 2);
    EXPECT_EQ(GetPriceDecimals(copper), 3);
    EXPECT_EQ(g_stockTable->GetDsMarketTimes(copper->dsTimesIndex)->secondOpen, 900);

    const stock_code_record* euro = RecordOf(10001);
    EXPECT_EQ(euro->Name(), "EURUSD");
    EXPECT_EQ(GetPriceDecimals(euro), 4);
    EXPECT_EQ(GetDsCategoryText(euro), "外汇 - 基本汇率");
    EXPECT_EQ(g_stockTable->GetDsMarketTimes(euro->dsTimesIndex), nullptr);
}

TEST_F(DsMarkets, TheConfigurationOrdersNamesAndGroupsThem)
{
    g_dsListedMarkets = {{31, "汇市"}, {9, "没有"}, {5, ""}, {30, ""}};
    g_dsMarketGroups = {{"期货", {30}}};
    ASSERT_TRUE(LoadDsMarkets());
    ASSERT_TRUE(LoadDsMarkets());
    EXPECT_THAT(MarketNames(), ElementsAre("汇市", "内部", "上海期货"));
    EXPECT_EQ(g_dsListedMarkets[2].name, "内部");
    EXPECT_THAT(g_dsMarketGroups, ElementsAre(_, FieldsAre("其它品种", ElementsAre(31, 5))));
}

TEST_F(DsMarkets, QuotesOutliveTheRun)
{
    ASSERT_TRUE(Reload());
    const ds_quote_extra extra{.tradingDate = kTestDate};
    g_stockTable->SetDsQuote(RecordOf(10001), {.prevClose = 1.5, .last = 1.6F, .hasExtra = 0xDEADBEEF}, &extra);
    ASSERT_TRUE(Reload());
    EXPECT_EQ(GetLastPrice(RecordOf(10001)), 1.6F);
    EXPECT_EQ(RecordOf(10001)->prevClose, 1.5);
    EXPECT_EQ(g_stockTable->GetDsQuoteExtra(RecordOf(10001)).tradingDate, kTestDate);
    EXPECT_EQ(ReadFilePart(DsQuotesPath(), 150 + 146, 4), QByteArray(4, 0));
}

TEST_F(DsMarkets, QuotesOfAReplacedCodeListAreNotSaved)
{
    ASSERT_TRUE(Reload());
    SetTestQuote(10000, {.last = 60000});
    const ds_list_header newer = Header("ds1", 2, 1);
    CheckDsCodeCache(newer);
    StoreLists(newer);
    ASSERT_TRUE(Reload());
    EXPECT_EQ(GetLastPrice(RecordOf(10000)), 0);
}

TEST_F(DsMarkets, OnlyStaleListsAreFetchedAgain)
{
    const struct {
        ds_list_header server;
        bool codes;
        bool times;
    } cases[] = {
        {Header("DS1", 1, 1), false, false}, {Header("ds2", 1, 1), true, true},
        {Header("ds1", 2, 1), true, false},  {Header("ds1", 1, 1, 5), true, false},
        {Header("ds1", 1, 2), false, true},  {Header("ds1", 1, 1, 4, 2), false, true},
    };
    for (const auto& each : cases) {
        StoreLists(Header("ds1", 1, 1));
        SaveFile(DsQuotesPath(), "quotes");
        EXPECT_THAT(CheckDsCodeCache(each.server), FieldsAre(each.codes, each.times));
        EXPECT_NE(FileExists(HqCachePath("dscode.dat")), each.codes);
        EXPECT_NE(FileExists(HqCachePath("dstime.dat")), each.times);
        EXPECT_NE(FileExists(DsQuotesPath()), each.codes || each.times);
    }
}

TEST_F(DsMarkets, AListWhoseTransferBrokeOffIsFetchedAgain)
{
    SaveDsCodeCacheHeader(Header("ds1", 1, 1));
    RemoveFile(HqCachePath("dstime.dat"));
    EXPECT_THAT(CheckDsCodeCache(Header("ds1", 1, 1)), FieldsAre(true, true));
}

TEST_F(DsMarkets, CountsAreBoundByTheFilesAndTheIndexRange)
{
    StoreLists(Header("ds1", 1, 1, INT32_MAX, INT32_MAX));
    ASSERT_TRUE(Reload());
    EXPECT_THAT(g_stockTable->DsRecords(), SizeIs(3));

    AppendDsCodeCache(ParseRecords<ds_code_record>(CodeBytes(30, "A", "a").repeated(23000)));
    ASSERT_TRUE(Reload());
    EXPECT_EQ(g_stockTable->DsRecords().back().position, INT16_MAX);

    StoreLists(Header("ds1", 1, 1, -5));
    Answer("");
    EXPECT_FALSE(Reload());
    DeleteDsCaches();
    EXPECT_FALSE(Reload());
    EXPECT_FALSE(FileExists(DsQuotesPath()));
}

} // namespace
