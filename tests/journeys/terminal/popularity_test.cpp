#include "journeys/terminal/journey.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/commands.h"
#include "terminal/tools/online_popularity.h"
#include "terminal/workspace/commands.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr int kPopularityCode = 4051;
constexpr char kWaiting[] = "正在请求挖掘数据...";

class PopularityJourney : public TerminalJourney {
protected:
    static QWidget* Dialog() { return dynamic_cast<COnlinePopularityDlg*>(FindWindow("在线人气")); }
    static QTreeWidget& Ranking() { return Get<QTreeWidget>("ranking", Dialog()); }
    static QString Status() { return Get<QLabel>("status", Dialog()).text(); }
    static bool Answered() { return Dialog() && Status().startsWith("就绪.统计时间:"); }
};

} // namespace

TEST_F(PopularityJourney, TheFourListsRankTheStocksAndGoToTheAnalysisViewOrASector)
{
    ShowAndActivate(Frame());
    Enter("33");
    ASSERT_TRUE(Dialog());
    ASSERT_TRUE(Eventually(Answered));
    EXPECT_THAT(Quotes().Received(kPopularityCode), testing::SizeIs(1));
    EXPECT_TRUE(Get<QLabel>("info", Dialog()).text().startsWith("主站名:模拟行情主站 当前在线人数:1 今日总在线数:"));

    QTreeWidget& ranking = Ranking();
    ASSERT_GT(ranking.topLevelItemCount(), 1);
    EXPECT_EQ(ranking.headerItem()->text(3), "当前关注度");
    EXPECT_EQ(ranking.topLevelItem(0)->text(0), "1");
    double shares = 0;
    for (int row = 0; row < ranking.topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = ranking.topLevelItem(row);
        shares += item->text(4).toDouble();
        if (row > 0) {
            EXPECT_GE(ranking.topLevelItem(row - 1)->text(3).toUInt(), item->text(3).toUInt());
        }
    }
    EXPECT_NEAR(shares, 100, 0.05);
    Screenshot(*Dialog(), "online_popularity");

    auto& tabs = Get<QTabBar>("tabs", Dialog());
    for (const auto& [tab, title] : {std::pair{1, "持续关注度"}, {2, "当前关注度"}, {3, "持续关注度"}}) {
        tabs.setCurrentIndex(tab);
        EXPECT_EQ(Ranking().headerItem()->text(3), title) << tab;
    }
    tabs.setCurrentIndex(4);
    EXPECT_TRUE(Get<QPlainTextEdit>("explanation", Dialog()).toPlainText().startsWith("在线人气: "));
    EXPECT_FALSE(Get<QPushButton>("analyse", Dialog()).isEnabled());
    EXPECT_FALSE(Get<QPushButton>("saveAsBlock", Dialog()).isEnabled());
    tabs.setCurrentIndex(0);
    ASSERT_TRUE(Get<QPushButton>("saveAsBlock", Dialog()).isEnabled());

    StockList ranked;
    for (int row = 0; row < Ranking().topLevelItemCount(); ++row)
        ranked.push_back(StockIndex(Ranking().topLevelItem(row)->data(0, Qt::UserRole).toInt()));
    const WhenShown chooser("请选择板块", [](QWidget& window) {
        Get<QListWidget>("sectors", &window).setCurrentRow(BlockId::Condition().Number());
        ClickButton("确定", &window);
    });
    AnswerAllOthers(Button::Ok);
    Click("saveAsBlock", Dialog());
    EXPECT_EQ(ReadBlockFile(BlockId::Condition()), ranked);

    Ranking().setCurrentItem(Ranking().topLevelItem(1));
    Click("analyse", Dialog());
    EXPECT_EQ(CurrentCode(), g_stockTable->GetRecord(ranked[1])->Code());

    // While it is open the command only brings it back.
    QWidget* first = Dialog();
    g_commands.Run(CMD_ONLINE_POPULARITY);
    EXPECT_EQ(Dialog(), first);
    EXPECT_THAT(Quotes().Received(kPopularityCode), testing::SizeIs(1));
}

TEST_F(PopularityJourney, ASilentServerLeavesItWaitingAndADroppedLineAsksAgainWhenBack)
{
    Quotes().Inject(practice::Fault::Silence, kPopularityCode);
    ShowAndActivate(Frame());
    Enter("33");
    ASSERT_TRUE(Dialog());
    DeliverEvents();
    EXPECT_EQ(Status(), kWaiting);
    EXPECT_EQ(Ranking().topLevelItemCount(), 0);
    EXPECT_FALSE(Get<QPushButton>("analyse", Dialog()).isEnabled());
    EXPECT_FALSE(Get<QPushButton>("saveAsBlock", Dialog()).isEnabled());
    ClickButton("关闭", Dialog());
    DeliverEvents();
    EXPECT_FALSE(Dialog());

    Quotes().Inject(practice::Fault::Drop, kPopularityCode);
    ShowAndActivate(Frame());
    Enter("33");
    ASSERT_TRUE(Dialog());
    ASSERT_TRUE(Eventually(Answered));
    EXPECT_THAT(Quotes().Received(kPopularityCode), testing::SizeIs(3));
}

TEST_F(PopularityJourney, AnAnswerThatFailsOnTheWayEndsTheWaitAndSaysSo)
{
    Quotes().Rewrite(kPopularityCode, [](const QByteArray& answer) { return answer + QByteArray(40000, 'x'); });
    ShowAndActivate(Frame());
    Enter("33");
    ASSERT_TRUE(Dialog());
    ASSERT_TRUE(Eventually([] { return Status() == "挖掘数据传输出错,请关闭后再打开."; }));
    EXPECT_EQ(Ranking().topLevelItemCount(), 0);
}

TEST_F(PopularityJourney, OfflineThereIsNobodyToAsk)
{
    g_isOnline = false;
    EXPECT_FALSE(g_commands.IsEnabled(CMD_ONLINE_POPULARITY));
    g_commands.Run(CMD_ONLINE_POPULARITY);
    DeliverEvents();
    EXPECT_FALSE(Dialog());
    g_isOnline = true;
}
