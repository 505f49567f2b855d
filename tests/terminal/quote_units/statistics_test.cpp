#include "terminal/quote_units/statistics/range_stat_dialog.h"

#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_units/unit_host.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

using testing::ElementsAre;

namespace {

TEST(RangeStatisticsTest, CountsTheEndsOfTheRangeAndTheWholeDaysBetween)
{
    const TickRange range{{2, 840}, {0, 600}, {20240612, 20240611, 20240607}};
    const TicksByDay days{{2, {{839, 9000, 1, 0, 0}, {840, 10000, 600, 0, 0}}},
                          {1, {{570, 12000, 100, 0, 1}, {900, 8000, 2'000'000'000, 0, 2}}},
                          {0, {{600, 11000, 2'000'000'000, 0, 1}, {601, 20000, 1, 0, 1}}}};
    const RangeStatistics sum = CountTicks(range, days, 500);
    EXPECT_THAT((std::array{sum.startPrice, sum.high, sum.low, sum.endPrice}), ElementsAre(10000, 12000, 8000, 11000));
    EXPECT_EQ(sum.trades.all.volume, 4'000'000'700);
    EXPECT_THAT(sum.PieDegrees(), ElementsAre(0, 0, 179, 0, 181));
    ASSERT_EQ(sum.bigOrders.size(), 3u);
    EXPECT_EQ(sum.bigOrders.front().date, 20240612);
    EXPECT_EQ(range.TradingMinutes(kDefaultSessions), 2 * 240 + 31 - 181 + 1);
    EXPECT_TRUE(CountTicks(range, days, std::nullopt).bigOrders.empty());
}

class RangeDialogTest : public QuoteUnitTest {
protected:
    CRangeStatDlg& Show(const QString& code, RangePoint start, RangePoint end)
    {
        m_dialog = std::make_unique<CRangeStatDlg>(g_stockTable->GetRecord(AnyIndex(code))->Id(),
                                                   TickRange{start, end, {kTestDate, 20240611}}, nullptr);
        ShowAndActivate(*m_dialog);
        EXPECT_TRUE(Eventually([this] { return m_dialog->IsComplete(); }));
        return *m_dialog;
    }

    std::unique_ptr<CRangeStatDlg> m_dialog;
};

TEST_F(RangeDialogTest, FetchesNoMoreThanItNeeds)
{
    Show("600000", {0, 625}, {0, 931});
    EXPECT_EQ(Asked(BodyCode::Ticks) + Asked(BodyCode::FundTicks), 1);

    const int64_t volume = Show("600000", {1, 539}, {1, 931}).Statistics().trades.all.volume;
    Quotes().ForgetReceived();
    EXPECT_EQ(Show("600000", {1, 539}, {1, 931}).Statistics().trades.all.volume, volume);
    Settle();
    EXPECT_EQ(Asked(BodyCode::HistoryTicks), 0);
    EXPECT_EQ(Get<QLineEdit>("起始时间").text(), "06/11/09:30");
    EXPECT_EQ(Get<QLineEdit>("分钟数目").text(), "240个");
}

// A page of a past day that fails on the way stops the count, says so and keeps no day cut short.
TEST_F(RangeDialogTest, APageThatFailsOnTheWayStopsTheCountAndKeepsNoDay)
{
    Quotes().Rewrite(int(BodyCode::HistoryTicks),
                     [](const QByteArray& answer) { return answer + QByteArray(40000, 'x'); });
    Answer("分笔数据传输出错");
    m_dialog = std::make_unique<CRangeStatDlg>(g_stockTable->GetRecord(AnyIndex("600000"))->Id(),
                                               TickRange{{1, 539}, {1, 931}, {kTestDate, 20240611}}, nullptr);
    ShowAndActivate(*m_dialog);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_FALSE(m_dialog->IsComplete());
    m_dialog.reset();

    Quotes().Rewrite(int(BodyCode::HistoryTicks), {});
    Quotes().ForgetReceived();
    Show("600000", {1, 539}, {1, 931});
    EXPECT_GT(Asked(BodyCode::HistoryTicks), 0);
}

TEST_F(RangeDialogTest, TheThresholdRecountsAndTheListSortsByNumber)
{
    CRangeStatDlg& dialog = Show("600000", {0, 539}, {0, 931});
    EXPECT_EQ(dialog.Statistics().trades.all.volume, Prices().QuoteOf(Prices().Get(MARKET_SH, "600000")).day.volume);
    EXPECT_TRUE(FindWidget("pie"));
    Screenshot(dialog, "statistics");

    Type("threshold", "9");
    Answer("门限值必须大于10!");
    ClickButton("修改");
    EXPECT_EQ(Get<QLineEdit>("threshold").text(), "10");
    EXPECT_EQ(g_settings.bigVol, 500);
    const size_t before = dialog.Statistics().bigOrders.size();
    ClickButton("修改");
    EXPECT_GT(dialog.Statistics().bigOrders.size(), before);

    Get<QTabWidget>("pages").setCurrentIndex(1);
    auto& list = Get<QTreeWidget>("bigOrders");
    emit list.header()->sectionClicked(2);
    const int smallest = list.topLevelItem(0)->text(2).toInt();
    emit list.header()->sectionClicked(2);
    EXPECT_EQ(list.topLevelItem(list.topLevelItemCount() - 1)->text(2).toInt(), smallest);
    EXPECT_GE(list.topLevelItem(0)->text(2).toInt(), 100);
    Screenshot(dialog, "statistics_orders");
    Get<QTabWidget>("pages").setCurrentIndex(2);
    Screenshot(dialog, "statistics_profile");
}

TEST_F(RangeDialogTest, AnIndexHasNoAverageAndNoPie)
{
    CRangeStatDlg& dialog = Show("999999", {0, 600}, {0, 620});
    EXPECT_EQ(Get<QLineEdit>("区间均价").text(), "");
    EXPECT_FALSE(FindWidget("pie"));
    Get<QTabWidget>("pages").setCurrentIndex(2);
    Screenshot(dialog, "statistics_index");
}

} // namespace
