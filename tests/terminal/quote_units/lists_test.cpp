#include "platform/files.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/quote_units/lists/book_list_unit.h"
#include "terminal/quote_units/lists/day_report_unit.h"
#include "terminal/quote_units/lists/price_table_unit.h"
#include "terminal/quote_units/lists/tick_by_tick_unit.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/quote_units/unit_host.h"

#include <QScopedValueRollback>

using namespace std::chrono_literals;
using enum UnitType;

namespace {

class ListTest : public QuoteUnitTest {
protected:
    CTickUnit& OpenTicks(const QString& code = "600000", int date = 0)
    {
        return Open<CTickUnit>(TICK_UNIT, TICK_SMALL, AnyIndex(code), {0, 0, 188, 300}, date);
    }

    static int64_t VolumeOf(const CTickUnit& list)
    {
        int64_t volume = 0;
        for (const tick_trade& tick : list.Trades())
            volume += tick.volume;
        return volume;
    }

    const QString m_path = TestDirectory() + "ticks.txt";
};

TEST_F(ListTest, PagingPastTheOldestTickFetchesOnePage)
{
    CTickUnit& ticks = OpenTicks();
    const int held = ticks.Count();
    while (ticks.FirstShown() > 0)
        Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Settle();
    EXPECT_EQ(ticks.Count(), held + kTickPageSize);
    EXPECT_EQ(ticks.LastShown(), kTickPageSize - 1);

    Trade(10s);
    EXPECT_EQ(ticks.Count(), held + kTickPageSize + 1);
    EXPECT_EQ(ticks.LastShown(), kTickPageSize - 1) << "a push leaves an older page alone";
    Press(Qt::Key_Down);
    EXPECT_EQ(ticks.FirstShown(), kTickPageSize);
}

TEST_F(ListTest, TheFirstPageOfABigListIsFullAndEndsAtTheNewestTick)
{
    auto& ticks = Open<CTickUnit>(TICK_UNIT, TICK_BIG, AnyIndex("600000"), {0, 0, 1200, 700});
    Settle();
    ASSERT_GT(ticks.RowsPerPage(), kTickPageSize);
    EXPECT_GE(ticks.Count(), ticks.RowsPerPage());
    EXPECT_EQ(ticks.LastShown(), ticks.Count() - 1);
    EXPECT_EQ(ticks.LastShown() - ticks.FirstShown() + 1, ticks.RowsPerPage());
}

TEST_F(ListTest, AnExportHoldsEachTradeOfTheDayOnce)
{
    CTickUnit& ticks = OpenTicks();
    Trade(30s);
    Trade(30s);
    bool written = false;
    ticks.StartTextExport(m_path, [&] { written = FileExists(m_path); });
    ASSERT_TRUE(Eventually([&] { return written; }));
    EXPECT_EQ(VolumeOf(ticks), g_stockTable->GetQuote(Record("600000")).volume);

    const QString text = FromGbk(*ReadFile(m_path));
    EXPECT_TRUE(text.startsWith(
        "                  0 浦发银行 (600000)\r\n\r\r\n 时间\t    价格\t    现量\t笔数\t\r\r\n09:30\t"))
        << text.left(90);
    EXPECT_EQ(text.count('\n'), ticks.Count() + 3);
}

TEST_F(ListTest, AnExportIsCancelledByAnotherStockAndReportsFailure)
{
    CTickUnit& ticks = OpenTicks();
    const auto never = [] { ADD_FAILURE(); };
    ticks.StartTextExport(m_path, never);
    SendMsg(&ticks, UM_SET_STOCK, Index("600036"));
    m_host.Units().ReloadAll();
    Settle();
    EXPECT_FALSE(FileExists(m_path));

    GoOffline();
    CTickUnit& cached = OpenTicks("600036");
    ASSERT_GT(cached.Count(), 0);
    cached.StartTextExport(m_path, [] {});
    EXPECT_TRUE(FileExists(m_path));
    Answer("文件创建错误!");
    cached.StartTextExport(m_path + "/below_a_file.txt", never);
}

TEST_F(ListTest, FuturesTicksNameTheirNatureAndInvalidOnesTakeNoRow)
{
    const tick_trade served[] = {
        {600, 80000000, 10, 0, 0},    {0, 80000000, 1, 0, 0},        {600, 0, 1, 0, 0},
        {600, 80000000, -1, 0, 0},    {600, 80000000, 10, 0, 11000}, {599, 80000000, 10, 0, 500},
        {601, 80000000, 10, 0, 10200}};
    // These are all the day has: an older page has none.
    int pages = 0;
    Servers().Ext().Rewrite(int(BodyCode::ExtTicks), [&](const QByteArray& answer) {
        const qsizetype head = 14; // the security and an index
        const auto ticks = std::span(served).first(pages++ == 0 ? std::size(served) : 0);
        return ByteWriter().Bytes(answer.first(head)).U16(ticks.size()).Bytes(BytesOfRecords(ticks)).Take();
    });
    const CTickUnit& ticks = OpenTicks("CUL0");
    QStringList rows;
    for (int i = 0; i < ticks.Count(); ++i)
        rows << ticks.Row(i)[0].text + ' ' + ticks.Row(i)[3].text + ticks.Row(i)[4].text;
    EXPECT_EQ(rows.join(','), "10:00 10双开,10:00 -10双平,10:00 0多换,10:01 6空开");
}

TEST_F(ListTest, ATickMadeFromAQuoteNeverStandsBeforeTheServersOwn)
{
    CTickUnit& ticks = OpenTicks("CUL0");
    ASSERT_GT(ticks.Count(), 0);
    const int newest = ticks.Trades().back().minute;
    // The local clock hours behind the market's, as when the server's lead was too great to correct.
    const QScopedValueRollback behind(g_dsClockOffset, -4 * 3600);
    const int before = ticks.Count();
    for (int round = 0; round < 5 && ticks.Count() == before; ++round)
        Trade(10s);
    ASSERT_GT(ticks.Count(), before);
    EXPECT_GE(ticks.Trades().back().minute, newest);
}

TEST_F(ListTest, APastDayIsColouredAgainstItsOwnPreviousClose)
{
    constexpr int kDay = 20240605;
    Open<CUnit>(ZST_UNIT, ZST_BIG, Index("600000"), {200, 0, 600, 300}, kDay, 1);
    const float prevClose = FindPrevClose(*Record("600000"), kDay);
    ASSERT_GT(prevClose, 0);
    const CTickUnit& ticks = OpenTicks("600000", kDay);
    ASSERT_EQ(ticks.Count(), kTickPageSize);
    EXPECT_EQ(ticks.Row(0)[1].color, PriceColor(ticks.Row(0)[1].text.toFloat(), prevClose));
    Trade(10s);
    EXPECT_EQ(ticks.Count(), kTickPageSize);
}

TEST_F(ListTest, SingleTradesArePolledByCountAndThenFetched)
{
    auto& trades = Open<CTick2Unit>(TICK2_UNIT, TICK_BIG, Index("600000"));
    const auto poll = [&] {
        trades.OnHostTimer(HostTimer::EverySecond);
        Settle();
        return trades.Count();
    };
    const int held = trades.Count();
    ASSERT_GT(held, 0);
    EXPECT_EQ(poll(), held);
    Clock::Advance(20s);
    EXPECT_EQ(poll(), held);
    EXPECT_GT(poll(), held);
    EXPECT_EQ(trades.LastShown(), trades.Count() - 1);
}

TEST_F(ListTest, TheBookListGrowsBothWaysAndSparesAnIndex)
{
    auto& books = Open<CMmpUnit>(MMP_UNIT, MMP_BIG, Index("600000"));
    ASSERT_EQ(books.Count(), 20);
    Press(Qt::Key_PageUp);
    Press(Qt::Key_PageUp);
    Settle();
    Trade(5s);
    EXPECT_EQ(books.Count(), 41);
    EXPECT_EQ(books.LastShown(), 40);

    Quotes().ForgetReceived();
    EXPECT_EQ(Open<CMmpUnit>(MMP_UNIT, MMP_BIG, Index("999999")).Count(), 0);
    EXPECT_EQ(Asked(BodyCode::BookHistory), 0);
}

TEST_F(ListTest, TheDayReportMeasuresEachBarAgainstTheOneBefore)
{
    const auto& share = Open<CKListUnit>(KLIST_UNIT, 0, Index("600000"));
    ASSERT_EQ(share.Count(), g_barPageSize);
    const ListRow row = share.Row(1);
    ASSERT_EQ(row.size(), 11u);
    EXPECT_NEAR(row[5].text.toDouble(), row[4].text.toDouble() - share.Row(0)[4].text.toDouble(), 0.001);
    EXPECT_EQ(share.Row(share.LastShown())[0].text, "2024-06-12,三");
    EXPECT_EQ(Open<CKListUnit>(KLIST_UNIT, 0, Index("999999")).Row(0).size(), 10u);
}

TEST_F(ListTest, ThePriceTableIsAskedAgainAfterATrade)
{
    auto& table = Open<CFjbUnit>(FJB_UNIT, FJB_SMALL, Index("600839"), {0, 0, 188, 300});
    Trade(5s);
    table.OnHostTimer(HostTimer::TwoRefreshes);
    Settle();
    ASSERT_GT(table.Count(), 1);
    EXPECT_GT(table.Row(0)[0].text.toDouble(), table.Row(1)[0].text.toDouble());
    EXPECT_EQ(Asked(BodyCode::PriceTable), 2);
}

TEST_F(ListTest, EveryListPaintsWithDataSuspendedAndOffline)
{
    const std::tuple<UnitType, int, const char*> panels[] = {
        {TICK_UNIT, TICK_SMALL, "000002"}, {TICK_UNIT, TICK_SMALL, "999999"},  {TICK_UNIT, TICK_SMALL, "510050"},
        {TICK_UNIT, TICK_SMALL, "CUL0"},   {TICK2_UNIT, TICK_SMALL, "600519"}, {FJB_UNIT, FJB_SMALL, "600000"},
        {FSB_UNIT, FSB_SMALL, "600000"},   {MMP_UNIT, MMP_SMALL, "600000"}};
    const std::pair<UnitType, int> pages[] = {
        {TICK_UNIT, TICK_BIG}, {TICK2_UNIT, TICK_BIG}, {FJB_UNIT, FJB_BIG}, {MMP_UNIT, MMP_BIG}, {KLIST_UNIT, 0}};
    const auto show = [&](const QString& name, const char* onlyCode) {
        int slot = 0;
        for (const auto& [type, style, code] : panels) {
            Open<CUnit>(type, style, AnyIndex(onlyCode ? onlyCode : code), {slot * 188, 0, 188, 240}, 0, slot);
            ++slot;
        }
        for (int i = 0; const auto& [type, style] : pages) {
            Open<CUnit>(type, style, Index(onlyCode ? onlyCode : "600000"), {i % 2 * 800, 245 + i / 2 * 220, 800, 215},
                        0, slot++);
            ++i;
        }
        Screenshot(m_host, name);
    };
    m_host.resize(1600, 900);
    show("lists", nullptr);
    show("lists_suspended", "600003");
    GoOffline();
    show("lists_offline", "600000");
}

} // namespace
