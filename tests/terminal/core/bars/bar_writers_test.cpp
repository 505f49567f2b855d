#include "terminal/core/bars/bar_writers.h"

#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"

namespace {

using enum KLINE_PERIOD;
using testing::ElementsAre;
using testing::IsEmpty;

const SecurityId kBank{MARKET_SH, "600000"};

kline_bar MinuteBar(int monthDay, int minute, float price = 1)
{
    return FlatBar(kline_bar::MinuteStamp(monthDay, minute), price);
}

class BarWriters : public BarsTest {};

TEST_F(BarWriters, ABatchReplacesTheDaysThatItSpans)
{
    StoreDayBars(kShBank, WeekdayBars(20240603, 20240607, 1));
    StoreDayBars(kShBank, {FlatBar(20240604, 2), FlatBar(20240606, 2)});
    StoreDayBars(kShBank, {FlatBar(20240531, 3)});
    StoreDayBars(kShBank, {FlatBar(20240610, 4)});
    const BarList bars = ReadDayFile(RecordOf(kShBank));
    EXPECT_THAT(DatesOf(bars), ElementsAre(20240531, 20240603, 20240604, 20240606, 20240607, 20240610));
    EXPECT_THAT(Column(bars, &kline_bar::close), ElementsAre(3, 1, 2, 2, 1, 4));
}

TEST_F(BarWriters, MinuteBarsStayInOrderAcrossTheNewYear)
{
    g_tradingDate = g_localDataDate = 20240103;
    MergeMin5File(kBank, BarList{MinuteBar(1228, 575), MinuteBar(1229, 575), MinuteBar(1229, 580)});
    MergeMin5File(kBank, BarList{MinuteBar(102, 575)});
    MergeMin5File(kBank, BarList{MinuteBar(1229, 900, 2)});
    const BarList expected{MinuteBar(1228, 575), MinuteBar(1229, 900, 2), MinuteBar(102, 575)};
    EXPECT_EQ(ReadFile(DataPath("sh/fzline/sh600000.lc5")), BytesOfRecords(expected).toByteArray());
}

TEST_F(BarWriters, AFailureIsReportedAndLosesNothing)
{
    const BarList stored = WeekdayBars(20240603, 20240607);
    StoreDayBars(kShBank, stored);
    {
        const FullDisk full(100);
        Answer("写文件失败");
        EXPECT_FALSE(MergeDayBars(RecordOf(kShBank), WeekdayBars(20240603, 20240611, 5)));
    }
    EXPECT_EQ(ReadDayFile(RecordOf(kShBank)), stored);

    const std::vector<exday_record> extra{{20240611}};
    SaveFile(DataPath("sh/exday"), "a file in the folder's place");
    Answer("文件打开或创建失败", Button::Cancel);
    EXPECT_FALSE(MergeExdayFile(kBank, extra));
    Answer("文件打开或创建失败", Button::Ok);
    EXPECT_TRUE(MergeExdayFile({MARKET_SZ, "/../../x"}, extra));
    EXPECT_THAT(ListFiles(DataPath("sz")), IsEmpty());
}

class Completeness : public BarsTest {
protected:
    ~Completeness() override { g_runDayDataDownload = {}; }

    static void StoreIndexDays(int first, int last)
    {
        SaveRecords(BarFilePath(CompositeIndex(), BarFile::Day), std::vector<day_file_record>{{first}, {last}});
    }
};

TEST_F(Completeness, DayDataMayLagOneWeekday)
{
    StoreIndexDays(20000101, 20010101);
    EXPECT_EQ(GetLastLocalDayDate(), 20020808);

    StoreIndexDays(20230101, 20240611);
    EXPECT_TRUE(ConfirmLocalDataComplete());
    StoreIndexDays(20240401, 20240611);
    Answer("本地日线数据太少");
    EXPECT_TRUE(ConfirmLocalDataComplete());
    StoreIndexDays(20230101, 20240610);
    Answer("本地日线数据不全", Button::Cancel);
    EXPECT_FALSE(ConfirmLocalDataComplete());
}

TEST_F(Completeness, ADownloadIsOfferedOnlineAndMustComplete)
{
    bool completes = false;
    g_runDayDataDownload = [&] { g_todayDayDataComplete = completes; };
    EXPECT_FALSE(OfferDayDataDownload("offline"));

    g_isOnline = true;
    Answer("是否下载", Button::No);
    EXPECT_TRUE(ConfirmLocalDataComplete());
    for (const bool outcome : {false, true}) {
        completes = outcome;
        Answer("是否下载", Button::Yes);
        if (!outcome)
            Answer("日线数据没有下载完整");
        EXPECT_EQ(ConfirmLocalDataComplete(), outcome);
        EXPECT_TRUE(AllAnswered());
    }
}

TEST_F(Completeness, TheLastMinuteBarIsDatedAndComparedWithTheClock)
{
    g_isOnline = true;
    const struct {
        int today;
        BarList stored;
        LastMin5Day expected;
    } cases[] = {
        {20070201, {}, {20070107}},
        {20070110, {}, {20070101}},
        {20070110, {MinuteBar(65535, 900)}, {20070101}},
        {20240105, {MinuteBar(1229, 900)}, {20231229}},
        {kTestDate, {MinuteBar(612, 900)}, {kTestDate}},
        {kTestDate, {MinuteBar(612, 600)}, {kTestDate, true}},
    };
    for (const auto& [today, stored, expected] : cases) {
        g_tradingDate = g_localDataDate = today;
        SaveRecords(BarFilePath(CompositeIndex(), BarFile::Min5), stored);
        EXPECT_EQ(GetLastLocalMin5Date().date, expected.date);
        EXPECT_EQ(GetLastLocalMin5Date().todayIncomplete, expected.todayIncomplete);
    }
    Answer("本地5分钟线数据不全", Button::Ok);
    EXPECT_TRUE(ConfirmLocalDataComplete(LocalData::Min5));
}

class PageCache : public BarsTest {
protected:
    const QScopedValueRollback<int> m_pageSize{g_barPageSize, 5};
    const stock_code_record* m_bank = RecordOf(kShBank);
    const BarList m_newest = WeekdayBars(20240606, kTestDate);
    const BarList m_older = WeekdayBars(20240603, 20240605);
};

TEST_F(PageCache, PagesAreKeptInOrderUntilAShortOneEndsTheHistory)
{
    WriteBarCache(m_bank, Week, 1, m_older);
    WriteBarCache(m_bank, Day, 1, m_newest);
    WriteBarCache(m_bank, Day, 3, m_older);
    EXPECT_EQ(ReadBarCache(m_bank, Day, 1, 99), m_newest);
    EXPECT_THAT(ReadBarCache(m_bank, Day, 2, 99), IsEmpty());
    EXPECT_THAT(ReadBarCache(m_bank, Day, kWholeHistory, 99), IsEmpty());

    WriteBarCache(m_bank, Day, 2, m_older);
    WriteBarCache(m_bank, Day, kWholeHistory, m_older);
    EXPECT_EQ(ReadBarCache(m_bank, Day, 2, 99), m_older);
    EXPECT_THAT(ReadBarCache(m_bank, Day, 3, 99), IsEmpty());
    EXPECT_EQ(ReadFile(UserPath("cache/sh600000.day")),
              ByteWriter().I16(1000).I16(0).Bytes(BytesOfRecords(m_newest)).Bytes(BytesOfRecords(m_older)).Data());
    EXPECT_THAT(ReadDayFile(m_bank), IsEmpty());
}

TEST_F(PageCache, ADamagedFileIsStartedAnew)
{
    SaveFile(UserPath("cache/sh600000.day"), ByteWriter().I16(2).I16(0).Bytes(BytesOfRecords(m_older)).Data());
    EXPECT_THAT(ReadBarCache(m_bank, Day, 1, 99), IsEmpty());
    WriteBarCache(m_bank, Day, 1, m_newest);
    EXPECT_EQ(ReadBarCache(m_bank, Day, 1, 99), m_newest);
}

TEST_F(PageCache, FinishedDaysFeedTheDayFilesOfShenzhenAndShanghai)
{
    g_settings.dayWriteDisk = true;
    FillDsMarkets();
    const stock_code_record composite = MakeStockRecord(MARKET_SH, "000001", "上证指数");
    const stock_code_record* copper = RecordOf(kDsCopper);
    for (const stock_code_record* record : {m_bank, &composite, copper})
        WriteBarCache(record, Day, 1, m_newest);
    EXPECT_EQ(ReadDayFile(m_bank), WeekdayBars(20240606, 20240611));
    EXPECT_THAT(ReadDayFile(&composite), IsEmpty());
    EXPECT_THAT(ReadDayFile(copper), IsEmpty());
}

} // namespace
