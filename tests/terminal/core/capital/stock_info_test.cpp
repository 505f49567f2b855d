#include "terminal/core/capital/stock_info.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "support/terminal/bars.h"
#include "terminal/core/common/directories.h"

namespace {

using enum CapitalChange;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class StockInfo : public BarsTest {};

TEST_F(StockInfo, TheCapitalChangeFileIsPartlyEnciphered)
{
    QByteArray record = ByteWriter().U8(1).Text("900901", 7).I32(20240612).U8(1).F32(7.8F).F32(2).F32(3).F32(4).Take();
    CBlowfish("518964185937").EncryptBuffer(std::span(record).first(24));
    const QByteArray file = ByteWriter().I32(1).Bytes(record).Take();

    for (const QByteArray& damaged : {file.chopped(1), file + record, QByteArray("\xFF\xFF")}) {
        SaveFile(HqCachePath("gbbq"), damaged);
        EXPECT_THAT(g_stockInfo.GetCapitalChanges(RecordOf(kShBShare)), IsEmpty());
    }
    SaveFile(HqCachePath("gbbq"), file);
    const auto changes = g_stockInfo.GetCapitalChanges(RecordOf(kShBShare));
    ASSERT_THAT(changes, SizeIs(1));
    EXPECT_FLOAT_EQ(changes[0].a, 1) << "in dollars";
    EXPECT_THAT(g_stockInfo.GetRecentCapitalChanges(), SizeIs(1));

    ASSERT_TRUE(SaveCapitalChangeFile(ReadCapitalChangeFile()));
    EXPECT_EQ(ReadFile(HqCachePath("gbbq")), file);
}

TEST_F(StockInfo, TheCapitalFollowsItsChanges)
{
    capital_change_record sameCodeInShenzhen = ChangeOf(kShBank, 20240101, Buyback, 1, 1, 1, 1);
    sameCodeInShenzhen.market = MARKET_SZ;
    StoreChanges({sameCodeInShenzhen, ChangeOf(kShBank, 9, Buyback, 2, 2, 2, 2),
                  ChangeOf(kShBank, 20240604, CapitalChanged, 10, 20, 30, 40),
                  ChangeOf(kShBank, 20240605, NewIssue, 3, 3, 3, 3), ChangeOf(kShBank, 20240605, Dividend, 4, 4, 4, 4),
                  ChangeOf(kShBank, 20240606, Buyback, 30, 40, 50, 60)});
    stock_code_record* bank = RecordOf(kShBank);
    bank->tradableShares = 77;
    const std::vector<int> dates{20240603, 20240604, 20240605, 20240606};
    const std::vector<ShareCapital> expected{{10, 20}, {30, 40}, {30, 40}, {50, 60}};

    EXPECT_EQ(g_stockInfo.GetCapitalSeries(bank, dates), expected);
    for (size_t i = 0; i < dates.size(); ++i)
        EXPECT_EQ(g_stockInfo.GetCapitalAtDate(bank, dates[i]), expected[i]);
    EXPECT_THAT(g_stockInfo.GetCapitalSeries(bank, std::vector{20240610}), ElementsAre(ShareCapital{77, 0}));
    EXPECT_THAT(g_stockInfo.GetCapitalChanges(bank, CStockInfoTable::Changes::ExRightsOnly), SizeIs(1));
}

TEST_F(StockInfo, RelationsComeInWholeGroups)
{
    ByteWriter file;
    file.I16(3).I16(2).I16(1).I16(2);
    for (const char* code : {"580001", "600005\x01*", "600000", "600005", "0323"})
        file.I16(1).Text(code, 45);

    SaveFile(HqCachePath("relation.dat"), file.Data().chopped(1));
    EXPECT_THAT(g_stockInfo.GetRelations(RecordOf(kShSteel)), IsEmpty());
    SaveFile(HqCachePath("relation.dat"), file.Data());
    const auto related = g_stockInfo.GetRelations(RecordOf(kShSteel));
    ASSERT_THAT(related, SizeIs(4));
    EXPECT_EQ(related[0].code.Text(), "580001");
    EXPECT_EQ(related[3].code.Text(), "0323");
    EXPECT_THAT(g_stockInfo.GetRelations(RecordOf(kShSteel), 4), SizeIs(2));
}

TEST_F(StockInfo, RatingsNeedTheSwitchAndAPlausibleDate)
{
    ByteWriter file;
    for (const int date : {20060101, 20060102, 20231301, kTestDate, kTestDate + 1})
        file.Text("600000", 15).I32(date).Zeros(33);
    SaveFile(HqCachePath("stockgrade.dat"), file.Data());

    EXPECT_THAT(g_stockInfo.GetRatings(RecordOf(kShBank)), IsEmpty());
    const QScopedValueRollback on(g_showRatings, true);
    EXPECT_THAT(g_stockInfo.GetRatings(RecordOf(kShBank)), SizeIs(2));
    EXPECT_THAT(g_stockInfo.GetRatings(RecordOf(kShTv)), IsEmpty());
}

} // namespace
