#include "libs/dbase/dbf_table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/terminal/bars.h"
#include "terminal/core/caches/info_categories.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/caches/version_maps.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QStringList Captions(const std::vector<info_menu_entry>& entries)
{
    QStringList captions;
    for (const info_menu_entry& entry : entries)
        captions << entry.caption;
    return captions;
}
using testing::SizeIs;

class Caches : public BarsTest {
protected:
    const stock_code_record* m_bank = RecordOf(kShBank); // the fifth of Shanghai's nine
    const std::vector<tick_trade> m_ticks{{570, 8000, 5}, {571, 8010, 6}};
};

TEST_F(Caches, ASecurityKeepsOneSlotForToday)
{
    WriteTickCache(m_bank, m_ticks);
    EXPECT_FALSE(FileExists(HqCachePath("sh.TIK")));

    ASSERT_TRUE(ResetIntradayCaches(MARKET_SH, 9));
    WriteTickCache(m_bank, std::vector<tick_trade>(200, {600}));
    EXPECT_THAT(ReadTickCache(m_bank), SizeIs(180));
    WriteTickCache(m_bank, m_ticks);
    EXPECT_THAT(ReadTickCache(m_bank), SizeIs(2));
    EXPECT_THAT(ReadTickCache(RecordOf(kShTv)), IsEmpty());
    EXPECT_EQ(ReadFile(HqCachePath("sh.TIK")),
              ByteWriter().PadTo(20).U8(1).U32(45).PadTo(45).Bytes(BytesOfRecords(m_ticks)).PadTo(45 + 2880).Data());

    EXPECT_FALSE(ReadMinuteCache(m_bank));
    WriteMinuteCache(m_bank, std::vector<minute_point>{{570, 8.5}});
    EXPECT_EQ(+ReadMinuteCache(m_bank).value()[0].price, 8.5);
    WriteTickStatCache(m_bank, std::vector<book_record>(25, {570}));
    EXPECT_THAT(ReadTickStatCache(m_bank), SizeIs(20));
}

TEST_F(Caches, ADamagedIndexReadsAsEmptyAndIsMended)
{
    for (const uint32_t offset : {0U, 46U, UINT32_MAX}) {
        SaveFile(HqCachePath("sh.TIK"), ByteWriter().PadTo(20).U8(1).U32(offset).Bytes(QByteArray(2900, 7)).Data());
        EXPECT_THAT(ReadTickCache(m_bank), IsEmpty());
        WriteTickCache(m_bank, m_ticks);
        EXPECT_THAT(ReadTickCache(m_bank), SizeIs(2));
    }
}

// Read in a child, which an alarm ends if the FIFO holds it.
TEST_F(Caches, AFifoInPlaceOfTodaysFileReadsAsEmpty)
{
    ASSERT_TRUE(EnsureDirectory(HqCachePath("")));
    ASSERT_EQ(mkfifo(QFile::encodeName(HqCachePath("sh.TIK")).constData(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(60);
            std::exit(ReadTickCache(m_bank).empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Caches, PastDaysAreStoredOnceUntilCleared)
{
    const std::vector<minute_point> points{{570, 8.5}};
    SaveFile(UserPath("zst_cache/sh600000.zst"), "the start of a day");
    WriteMinuteCache(m_bank, 20240610, 1, points);
    WriteMinuteCache(m_bank, 20240611, 2, points);
    WriteMinuteCache(m_bank, 20240611, 3, points);
    EXPECT_EQ(FileSize(UserPath("zst_cache/sh600000.zst")), 2 * 6508);
    EXPECT_EQ(+ReadMinuteCache(m_bank, 20240611).value().value, 2);

    WriteHistoryTickCache(m_bank, 20240610, std::span(m_ticks).first(1));
    WriteHistoryTickCache(m_bank, 20240611, std::span(m_ticks).last(1));
    EXPECT_EQ(+ReadHistoryTickCache(m_bank, 20240611).value().at(0).price, 8010);
    EXPECT_FALSE(ReadHistoryTickCache(RecordOf(kShTv), 20240611));

    ClearHistoryCaches();
    EXPECT_FALSE(ReadMinuteCache(m_bank, 20240611));
    EXPECT_FALSE(ReadHistoryTickCache(m_bank, 20240611));
}

TEST_F(Caches, TheBigOrderListIsBounded)
{
    ASSERT_TRUE(SaveBigOrderList(std::vector<big_order_record>(501)));
    EXPECT_THAT(LoadBigOrderList(), SizeIs(500));
}

TEST_F(Caches, VersionMapsSpareTheFetchOfWhatIsCurrent)
{
    const auto shenzhen = g_stockTable->Records(MARKET_SZ);
    const auto shanghai = g_stockTable->Records(MARKET_SH);
    RecordOf(kShTv)->capitalChanges = RecordOf(kShBank)->capitalChanges = -12;
    ASSERT_TRUE(WriteVersionMap(VersionMap::CapitalChanges, shenzhen, shanghai));
    EXPECT_EQ(ReadFile(HqCachePath("gbbq.map")), "60000012    \r\n60083912    \r\n");
    SaveFile(HqCachePath("base.map"), "600\r\n\xFF\xFF\r\n000001    3\r\n");
    // A map counts only beside its data.
    SaveCapitalChangeFile(
        std::vector<capital_change_record>{{MARKET_SH, {"600839"}, 20240102, CapitalChange::Dividend}});
    DbfTable base({{"GPDM", DbfField::Type::Character, 6}});
    base.AppendRow();
    base.Save(HqCachePath("base.dbf"));

    RecordOf(kShTv)->capitalChanges = 12;
    RecordOf(kShBank)->capitalChanges = 13;
    RecordOf(kSzBank)->baseInfoChanges = 3;
    MarkUpToDateStockData(shenzhen, shanghai);
    EXPECT_EQ(+RecordOf(kShTv)->capitalChanges, -12);
    EXPECT_EQ(+RecordOf(kShBank)->capitalChanges, 13);
    EXPECT_EQ(+RecordOf(kSzBank)->baseInfoChanges, -3);
}

TEST_F(Caches, ServerCategoriesFillTheMenuUpToTwelve)
{
    const QScopedValueRollback configured(g_infoMenu, std::vector<info_menu_entry>(10, {"本地"}));
    const QScopedValueRollback fromServer(g_serverCategories, {});
    ByteWriter list;
    list.U16(3).Text("财经要闻  ", 22).Text("一二三四五六七八九十", 22).Text("丙", 22).U16(117).U16(124).U16(124);
    list.Text("0612", 40).Zeros(80);

    EXPECT_FALSE(SetServerCategories(list.Data().chopped(1)));
    SaveFile(ServerCategoryPath(), list.Data());
    LoadServerCategories();
    EXPECT_THAT(Captions(GetInfoCategories()).sliced(9), ElementsAre("本地", "财经要闻", "一二三四五六七八"));
    EXPECT_EQ(g_serverCategories.at(0).type, 117);
    EXPECT_EQ(g_serverCategories.at(0).path, "0612");

    g_infoMenu.resize(18);
    LoadServerCategories();
    EXPECT_THAT(GetInfoCategories(), SizeIs(19));
}

} // namespace
