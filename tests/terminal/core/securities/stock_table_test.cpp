#include "support/terminal/securities.h"

#include "libs/dbase/dbf_table.h"
#include "platform/files.h"
#include "platform/format.h"
#include "support/prompt_script.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/settings/user_settings.h"

using namespace testing;

namespace {

using StockTable = SecuritiesTest;

TEST_F(StockTable, IndexesRunThroughShenzhenShanghaiAndTheAdditionalMarkets)
{
    FillDsMarkets();
    EXPECT_EQ(g_stockTable->GetName(kShIndex), "上证指数");
    EXPECT_EQ(g_stockTable->GetName(kDsTencent), "腾讯控股");
    for (const StockIndex stock : {kSzIndex, kShBank, kShBShare, kDsCrude})
        EXPECT_EQ(g_stockTable->GetIndex(RecordOf(stock)), stock);
    for (const StockIndex stock : {kNoStock, int(kTestStockCount), kDsCrude + 1, 0x8000 | kSzBank})
        EXPECT_EQ(RecordOf(stock), nullptr) << stock;
    EXPECT_EQ(g_stockTable->GetStockCount(StockCount::ShanghaiWithoutIndexes), 8);

    g_useDsMarkets = false;
    EXPECT_EQ(RecordOf(kDsCopper), nullptr);
    EXPECT_FALSE(g_stockTable->IsDsCode(47, "CL0"));
    EXPECT_EQ(g_stockTable->FindIndex("CL0", 47), kNoStock);
}

TEST_F(StockTable, RecordsAreFoundInAnyCaseAndIndexesExactly)
{
    FillDsMarkets();
    const struct {
        const char* code;
        int market;
        StockIndex record;
        StockIndex index;
    } cases[] = {
        {"600000", MARKET_SH, kShBank, kShBank},     {"600000xy", MARKET_SH, kShBank, kShBank},
        {"600000", MARKET_SZ, kNoStock, kNoStock},   {"600000", kAnyMarket, kShBank, kShBank},
        {"600000xy", kAnyMarket, kShBank, kNoStock}, {"CL0", 47, kDsCrude, kDsCrude},
        {"cl0", kAnyMarket, kDsCrude, kNoStock},     {"CL0", 30, kNoStock, kDsCrude},
        {"", MARKET_SZ, kNoStock, kNoStock},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(g_stockTable->FindRecord(each.code, each.market), RecordOf(each.record)) << each.code << each.market;
        EXPECT_EQ(g_stockTable->FindIndex(each.code, each.market), each.index) << each.code << each.market;
    }
}

TEST_F(StockTable, ListsByMarketAndKind)
{
    const auto list = [](MarketChoice markets, unsigned mask) { return g_stockTable->ListStocks(markets, mask); };
    EXPECT_THAT(list(MarketChoice::Both, kMaskIndexes), ElementsAre(kSzIndex, kShIndex));
    EXPECT_THAT(list(MarketChoice::Both, kMaskAllButIndexes), SizeIs(kTestStockCount - 2));
    EXPECT_THAT(list(MarketChoice::Shanghai, kMaskWarrants | kMaskTreasuryBonds), ElementsAre(kShBond, kShWarrant));
    EXPECT_THAT(list(MarketChoice(2), kMaskAllButIndexes), IsEmpty());

    EXPECT_THAT(list(MarketChoice::Shenzhen, kMaskOthers), ElementsAre(kSzRepo, kSzEtf));
    g_serverFeatures = uint8_t(ServerFeature::FundCategory);
    EXPECT_THAT(list(MarketChoice::Shenzhen, kMaskFunds), ElementsAre(kSzEtf, kSzFund));
}

TEST_F(StockTable, QuotesReachOnlyTheirOwnSecurity)
{
    FillDsMarkets();
    const quote_extra extra{.totalBidVolume = 77};
    g_stockTable->SetQuote(MARKET_SH, RecordOf(kShBank)->position, {.last = 8.1F}, &extra);
    SetTestQuote(kShBank, {.prevClose = 8, .last = 8.2F});
    // Its market number is far above the number of markets.
    SetTestQuote(kDsCrude, {.prevClose = 99, .last = 101});
    for (const auto& [market, position] : {std::pair{1, 9}, {0, -1}, {47, DS_INDEX_BASE + 3}, {47, 2}, {99, 0}})
        g_stockTable->SetQuote(market, position, {.last = 1});

    EXPECT_EQ(g_stockTable->GetQuoteByCode("600000", MARKET_SH).last, 8.2F);
    EXPECT_EQ(g_stockTable->GetQuoteExtra(RecordOf(kShBank)).totalBidVolume, 77U);
    EXPECT_EQ(GetLastPrice(RecordOf(kDsCrude)), 101);
    EXPECT_EQ(RecordOf(kDsCrude)->prevClose, 99);
    EXPECT_EQ(GetLastPrice(RecordOf(kSzIndex)), 0);
    EXPECT_EQ(GetLastPrice(nullptr), 0);

    ClearLastPrice(RecordOf(kShBank));
    EXPECT_EQ(g_stockTable->GetQuote(RecordOf(kShBank)).LastOrPrevClose(), 8);

    // Where a quote lies is found from the index alone, as through the record.
    for (const bool dsMarkets : {true, false}) {
        g_useDsMarkets = dsMarkets;
        for (const StockIndex stock :
             std::initializer_list<StockIndex>{kSzIndex, kShBank, kShIndex, kDsCrude, kDsCrude + 1, kNoStock,
                                               int(kTestStockCount), 0x8000 | kSzBank}) {
            const quote_snapshot& found = g_stockTable->QuoteOf(stock);
            const quote_snapshot copied = g_stockTable->GetQuote(RecordOf(stock));
            EXPECT_EQ(std::pair(found.prevClose, found.last), std::pair(copied.prevClose, copied.last))
                << stock << (dsMarkets ? "" : " without the additional markets");
        }
    }
}

class CodeTableFiles : public SecuritiesTest {
protected:
    CodeTableFiles()
    {
        SaveFile(CodeTablePath(MARKET_SZ), Header(20240611) + Entry("000001", "平安银行", 10));
        SaveFile(CodeTablePath(MARKET_SH),
                 Header(kTestDate) + Entry("999999", "上证指数", 3000) + Entry("600000", "浦发银行", 8));
        DbfTable({{"GPDM", DbfField::Type::Character, 6}}).Save(HqCachePath("base.dbf"));
    }

    static QByteArray Header(int date) { return ByteWriter().Text("10.0.0.1", 40).U16(7709).I32(date).I32(930).Take(); }

    static QByteArray Entry(const QString& code, const QString& name, float prevClose)
    {
        ByteWriter entry;
        entry.Text(code, 9).U8(2).I16(0).F32(100).PadTo(24).Text(name, 9).PadTo(42).U32(555).PadTo(232).F32(prevClose);
        return entry.U8(code[0] > u'3').U8(1).PadTo(250).Take();
    }

    static bool Load(bool offline = false)
    {
        g_stockTable = std::make_unique<CStockTable>();
        return g_stockTable->LoadFromCache(offline);
    }
};

TEST_F(CodeTableFiles, AreReadAndWrittenByteForByte)
{
    ASSERT_TRUE(Load());
    const stock_code_record& bank = *RecordOf(2);
    EXPECT_EQ(bank.Id(), (SecurityId{MARKET_SH, "600000"}));
    EXPECT_EQ(bank.Name(), "浦发银行");
    EXPECT_EQ(bank.averageMinuteVolume, 555U);
    EXPECT_EQ(bank.amountFactor, 1);
    EXPECT_EQ(bank.base.reportMonths, 12);
    EXPECT_EQ(g_localDataDate, kTestDate);
    EXPECT_FALSE(g_localDataStale);

    const QByteArray entry = Entry("600000", "浦发银行", 8);
    ASSERT_TRUE(SaveCodeTable(MARKET_SH, *ReadCodeTableHeader(MARKET_SH), ParseRecords<stock_code_record>(entry)));
    EXPECT_EQ(ReadFile(HqCachePath("shex.tnf")), Header(kTestDate) + entry);
}

TEST_F(CodeTableFiles, QuotesAndMarksOutliveTheRunButThePreviousCloseIsTheTables)
{
    ASSERT_TRUE(Load());
    SetTestQuote(2, {.prevClose = 7, .last = 8.5F});
    SetStockMark(RecordOf(2), 3);
    g_tradingDate = kTestDate + 1;

    ASSERT_TRUE(Load());
    EXPECT_EQ(GetLastPrice(RecordOf(2)), 8.5F);
    EXPECT_EQ(g_stockTable->GetPrevClose(RecordOf(2)), 8);
    EXPECT_EQ(RecordOf(2)->mark, 3);
    EXPECT_TRUE(g_localDataStale);
    EXPECT_EQ(FileSize(HqCachePath("sh.TCU")), 2 * 150);
    EXPECT_EQ(FileSize(HqCachePath("sh.TH2")), 2 * 300);
}

TEST_F(CodeTableFiles, OldQuotesAreNotWrittenBesideANewTable)
{
    ASSERT_TRUE(Load());
    SetTestQuote(1, {.last = 3001});
    SaveCodeTable(MARKET_SH, {}, std::array{MakeStockRecord(MARKET_SH, "600005", "武钢股份")});
    ASSERT_TRUE(Load());
    EXPECT_EQ(GetLastPrice(RecordOf(1)), 0);
}

TEST_F(CodeTableFiles, ADamagedTableIsRefusedAndTheQuoteCacheKept)
{
    const QByteArray quotes(150, 'q');
    SaveFile(QuoteCachePath(MARKET_SZ), quotes);
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(49, 0), "存盘数据出错"},
        {Header(1) + QByteArray(249, '1'), "存盘数据出错"},
        {Header(1) + Entry("000001", "", 1).repeated(6001), "存盘数据出错"},
        {Header(1) + Entry("0001", "", 1), "数据结构不是深交所V4.0新数据!"},
        {QByteArray(1000, '\xFF'), "数据结构不是深交所V4.0新数据!"},
    };
    for (const auto& [bytes, message] : cases) {
        SaveFile(CodeTablePath(MARKET_SZ), bytes);
        Answer(message);
        EXPECT_FALSE(Load());
    }
    RemoveFile(CodeTablePath(MARKET_SZ));
    Answer("初始化数据没有取得!");
    EXPECT_FALSE(Load());
    Answer("不能脱机运行");
    EXPECT_FALSE(Load(true));
    EXPECT_EQ(ReadFile(QuoteCachePath(MARKET_SZ)), quotes);
}

TEST_F(CodeTableFiles, GarbageRecordsAndShortQuoteCachesAreHarmless)
{
    SaveFile(CodeTablePath(MARKET_SH), QByteArray(50 + 2 * 250, '\xFF'));
    SaveFile(QuoteCachePath(MARKET_SH), QByteArray(150 + 30, 1));
    ASSERT_TRUE(Load());
    EXPECT_EQ(RecordOf(2)->Code().size(), 6);
    EXPECT_EQ(g_stockTable->GetIndex(RecordOf(2)), 2);
    EXPECT_EQ(g_stockTable->GetQuote(RecordOf(1)).volume, 0x01010101U);
    EXPECT_EQ(g_stockTable->GetQuote(RecordOf(2)).volume, 0U);
}

// They are read at the first question, which may come long after the load: from the file as it is then, but with
// the B shares' dividends at the exchange rates of the load.
TEST_F(CodeTableFiles, CapitalChangesAreReadWhenFirstNeededAtTheRatesOfTheLoad)
{
    SaveFile(CodeTablePath(MARKET_SH),
             Header(kTestDate) + Entry("600000", "浦发银行", 8) + Entry("900901", "电子B股", 1));
    capital_change_record dividend{MARKET_SH, {}, 20240612, CapitalChange::Dividend, 7.8F, 0, 0, 0};
    dividend.code = QString("900901");
    ASSERT_TRUE(SaveCapitalChangeFile(std::array{dividend}));
    g_settings.dollarRate = 7.8F;
    ASSERT_TRUE(Load());
    g_settings.dollarRate = 2;
    dividend.a = 15.6F;
    ASSERT_TRUE(SaveCapitalChangeFile(std::array{dividend}));

    const auto changes = g_stockInfo.GetCapitalChanges(RecordOf(2));
    ASSERT_THAT(changes, SizeIs(1));
    EXPECT_EQ(changes[0].a, 2) << "15.6 yuan in dollars at 7.8";
    EXPECT_THAT(g_stockInfo.GetCapitalChanges(RecordOf(1)), IsEmpty());

    SaveFile(HqCachePath("gbbq"), "\xFF\xFF");
    ASSERT_TRUE(Load());
    EXPECT_THAT(g_stockInfo.GetCapitalChanges(RecordOf(2)), IsEmpty()) << "silently, as before";
}

TEST_F(CodeTableFiles, ACacheThatCannotBeCreatedFailsTheLoad)
{
    const FullDisk disk;
    Answer("文件创建错误!");
    EXPECT_FALSE(Load());
}

} // namespace
