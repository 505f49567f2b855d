#include "terminal/core/securities/ranges.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/quote_refresh.h"

using namespace testing;
using namespace std::chrono_literals;

namespace {

using Ranges = SecuritiesTest;

TEST_F(Ranges, CategoriesDependOnWhetherTheServerListsFundsApart)
{
    EXPECT_THAT(GetCategoryStocks(kCategorySzA), ElementsAre(kSzBank, kSzVanke, kSzSme, kSzFund));
    EXPECT_THAT(GetCategoryStocks(kCategoryBonds), ElementsAre(kSzWarrant, kSzRepo, kSzEtf, kShBond, kShWarrant));
    EXPECT_THAT(GetCategoryStocks(kCategorySmeBoard), IsEmpty());

    g_serverFeatures = uint8_t(ServerFeature::FundCategory) | uint8_t(ServerFeature::SmeBoard);
    EXPECT_THAT(GetCategoryStocks(kCategorySzA), ElementsAre(kSzBank, kSzVanke, kSzSme));
    EXPECT_THAT(GetCategoryStocks(kCategoryBonds), ElementsAre(kSzRepo, kShBond));
    EXPECT_THAT(GetCategoryStocks(kCategoryFunds), ElementsAre(kSzEtf, kSzFund, kShFund));
    EXPECT_THAT(GetCategoryStocks(kCategorySmeBoard), ElementsAre(kSzSme));
}

TEST_F(Ranges, EachKindOfRangeGivesItsSecurities)
{
    FillDsMarkets();
    SaveLines(UserPath("blocknew/ZXG.blk"), {"1600000", "0000001"});
    RecordOf(kShTv)->base = {.region = 32, .industry = 52, .listingDate = 20230613};
    RecordOf(kShBank)->base = {.region = 33, .industry = 53, .listingDate = 20230612};
    RecordOf(kShSteel)->base.listingDate = kTestDate;
    g_conceptSectors = {
        {"银行", {kShBank, kDsCopper, kSzBank}}, {"退市警示", {kShBank}}, {"次新股", {}}, {"中小企业", {}}};

    const std::tuple<int, int, StockList> cases[] = {
        {-1, 14, {kShBank, kSzBank}},
        {-1, 51, {kDsTencent}},
        {-1, 53, {}},
        {-1, 18, {}},
        {131, -1, {kShTv}},
        {132, -1, {}},
        {251, -1, {kShTv}},
        {252, -1, {}},
        {300, -1, {kShBank, kSzBank}},
        {301, -1, {kShRisky}},
        {302, -1, {kShTv}},
        {303, -1, {kSzSme}},
        {304, -1, {}},
        {400, -1, {}},
    };
    for (const auto& [range, category, stocks] : cases)
        EXPECT_EQ(GetRangeStocks(range, category), stocks) << range << " " << category;

    const stock_range_entry entries[] = {{RangeType::Region, 31}, {RangeType::Category, 14}, {RangeType::Concept, 0}};
    EXPECT_THAT(CollectRangeStocks(entries), ElementsAre(kShTv, kShBank, kSzBank));
    EXPECT_EQ(GetDaysSinceListing(kShTv), 365);
    EXPECT_EQ(GetDaysSinceListing(kSzBank), 0);
}

TEST_F(Ranges, ABShareIsLinkedOnlyToAnAShareOfEqualCapital)
{
    RecordOf(kSzBank)->base.finance.zgb = 5000;
    RecordOf(kSzVanke)->base.finance.zgb = RecordOf(kSzBShare)->base.finance.zgb = 1100;
    EXPECT_EQ(FindLinkedAShare("200002", MARKET_SZ), (SecurityId{MARKET_SZ, "000002"}));
    EXPECT_EQ(FindLinkedAShare("900901", MARKET_SH), std::nullopt);
    EXPECT_EQ(FindLinkedAShare("000002", MARKET_SZ), std::nullopt);
}

TEST_F(Ranges, BenchmarkIndexes)
{
    EXPECT_EQ(GetBenchmarkIndex(kSzBank), kSzIndex);
    EXPECT_EQ(GetBenchmarkIndex(kShBank), kShIndex);
    EXPECT_EQ(GetBenchmarkIndex(kNoStock), kShIndex);
    g_stockTable->SetRecords(MARKET_SZ,
                             {MakeStockRecord(MARKET_SZ, "300001", ""), MakeStockRecord(MARKET_SZ, "399006", "")});
    EXPECT_EQ(GetBenchmarkIndex(0), 1);
}

TEST_F(Ranges, AllQuotesAreRefreshedOnlyWhileTheyCanChange)
{
    bool shown = true;
    StockList requested;
    SetQuoteRefresher({[&] { return shown; }, [&](const StockList& stocks) { requested = stocks; }});
    const auto refreshesAfter = [&](std::chrono::seconds wait) {
        requested.clear();
        Clock::Advance(wait);
        StartQuoteRefreshIfDue(120);
        return requested.size() == kTestStockCount;
    };

    EXPECT_FALSE(refreshesAfter(0s));
    g_isOnline = true;
    EXPECT_TRUE(refreshesAfter(0s));
    EXPECT_FALSE(refreshesAfter(120s));
    shown = false;
    EXPECT_FALSE(refreshesAfter(1s));
    shown = true;
    EXPECT_TRUE(refreshesAfter(5h)) << "once after the close";
    EXPECT_FALSE(refreshesAfter(1h));
    EXPECT_TRUE(refreshesAfter(17h)) << "the next morning";
    g_localDataStale = true;
    EXPECT_FALSE(refreshesAfter(1h));
    SetQuoteRefresher({});
}

} // namespace
