#include "journeys/terminal/journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "terminal/app/app_commands.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/quote_refresh_dialog.h"

#include <QPlainTextEdit>

namespace {

using namespace std::chrono_literals;

class ConnectionJourney : public TerminalJourney {
protected:
    ConnectionJourney() { Enter("600000"); }

    void ExpectLiveIndex(double price)
    {
        Prices().SetPrice(Prices().Get(MARKET_SZ, "399001"), price);
        EXPECT_TRUE(InTime([&] { return Status("statusIndex1").contains(QString::number(price, 'f', 2)); }));
    }
};

TEST_F(ConnectionJourney, ComesBackByItselfWhenTheServerDoes)
{
    ExpectLiveIndex(9001);
    const stock_code_record* record = Record("600000");
    Quotes().Stop();
    ASSERT_TRUE(Eventually([] { return Status("statusConnection").contains("正在重连") && !g_connectDlg; }));

    Quotes().Start();
    ASSERT_TRUE(InTime([] { return Status("statusConnection").contains("模拟行情主站"); }));
    EXPECT_TRUE(g_dsOnline);
    EXPECT_EQ(Record("600000"), record) << "The lists are the same, so the table stays";
    EXPECT_EQ(CurrentCode(), "600000");
    ExpectLiveIndex(9002);
}

// The line drops and comes back twice on each chart, and the user logs in again: the chart stays the one the user
// chose, and the frame's title names it. 000001 is a Shenzhen share whose code a Shanghai index shares; the assist area
// shows information.
TEST_F(ConnectionJourney, ReconnectsLeaveTheChartAndTheTitleAsTheyWere)
{
    ASSERT_TRUE(g_commands.Run(CMD_SHOW_ASSIST_BAR));
    Enter("000001");
    const QString name = Record("000001", MARKET_SZ)->Name();
    struct Chart {
        const char* caption;
        const char* unit;
    };
    for (const Chart chart : {Chart{"技术分析", "FXT_UNIT"}, Chart{"分时走势", "ZST_UNIT"}}) {
        if (!FindWidget(chart.unit)) {
            ShowAndActivate(Frame()); // the offscreen screen gives the focus back to no window after a dialog
            Press(Qt::Key_F5);
        }
        const QString title = QString("[%1-%2]").arg(chart.caption, name);
        ASSERT_TRUE(Frame().windowTitle().endsWith(title)) << Frame().windowTitle().toStdString();
        // Twice by itself, then once as the user logs in again.
        for (int drop = 0; drop < 3; ++drop) {
            if (drop < 2) {
                Quotes().DropConnections();
                ASSERT_TRUE(Eventually([] { return !g_isOnline; }));
            } else {
                ChooseMenu("断开行情主站");
                const WhenShown dialog("connectDialog", [](QWidget&) { Click("connect"); });
                ChooseMenu("连接行情主站");
            }
            ASSERT_TRUE(InTime([] { return g_isOnline && Status("statusConnection").contains("模拟行情主站"); }));
            DeliverEvents();
            EXPECT_TRUE(FindWidget(chart.unit)) << chart.caption << " after drop " << drop;
            EXPECT_TRUE(Frame().windowTitle().endsWith(title)) << Frame().windowTitle().toStdString();
            EXPECT_EQ(CurrentCode(), "000001");
        }
    }
}

TEST_F(ConnectionJourney, SaysSoWhenTheServerIsGoneForGoodAndWorksOffline)
{
    Answer("进入脱机运行状态");
    Quotes().Stop();
    ASSERT_TRUE(InTime(AllAnswered));
    EXPECT_THAT(Status("statusConnection").toStdString(), testing::HasSubstr("脱机"));
    Enter("600036");
    EXPECT_EQ(CurrentCode(), "600036");

    Quotes().Start();
    const WhenShown dialog("connectDialog", [](QWidget&) { Click("connect"); });
    ChooseMenu("连接行情主站");
    EXPECT_TRUE(g_isOnline);
    EXPECT_EQ(CurrentCode(), "600036");
    ExpectLiveIndex(9003);
}

TEST_F(ConnectionJourney, AsksFirstWhenTheUserWantsThat)
{
    g_settings.useAutoConnect = false;
    const WhenShown question("提示", [](QWidget& window) { window.close(); });
    Quotes().DropConnections();
    ASSERT_TRUE(Eventually([&] { return question.Done(); }));
    EXPECT_THAT(Status("statusConnection").toStdString(), testing::HasSubstr("脱机"));
}

TEST_F(ConnectionJourney, AdditionalMarketsComeBackWithoutTouchingTheQuoteLine)
{
    Quotes().ForgetReceived();
    Servers().Ext().DropConnections();
    ASSERT_TRUE(Eventually([] { return !g_dsOnline; }));
    ASSERT_TRUE(InTime([] { return g_dsOnline; }));
    EXPECT_TRUE(Quotes().Received(int(BodyCode::Login)).empty());
}

TEST_F(ConnectionJourney, NextDayBringsItsTables)
{
    bool reloaded = false;
    QObject::connect(&FrameEvents::Instance(), &FrameEvents::MarketDataReloaded, [&] { reloaded = true; });
    Clock::Advance(24h);
    ASSERT_TRUE(Eventually([&] { return reloaded; }));
    EXPECT_EQ(g_today, kTestDate + 1);
    EXPECT_EQ(g_localDataDate, kTestDate + 1);
    EXPECT_EQ(CurrentCode(), "600000");
    ExpectLiveIndex(9004);
}

TEST_F(ConnectionJourney, KeepAliveBringsAnUrgentNotice)
{
    Quotes().Settings().urgentNotice = {"临时停市", "交易所", "<b>下午停市</b>"};
    ++Quotes().Settings().urgentNoticeNumber;
    ASSERT_TRUE(InTime([] { return FindWindow("紧急通告"); }));
    EXPECT_TRUE(Get<QPlainTextEdit>("text").toPlainText().startsWith("<b>下午停市</b>"));
    EXPECT_EQ(Status("statusNotice"), "紧急通告:临时停市");
    Screenshot(*FindWindow("紧急通告"), "urgent_notice");

    ClickButton("今天不再提示");
    Restart();
    EXPECT_FALSE(FindWindow("紧急通告"));
}

TEST_F(ConnectionJourney, RefreshFetchesEveryQuoteAndStopsWithTheLine)
{
    EXPECT_TRUE(RefreshAllQuotes());
    for (const SecurityId& share : {SecurityId{MARKET_SZ, "000002"}, {MARKET_SH, "600839"}})
        EXPECT_GT(g_stockTable->GetQuoteByCode(share.code, share.market).last, 0) << share.code;
    EXPECT_THAT(FetchSortedPage({.rowCount = 5}), testing::SizeIs(5));

    Quotes().Inject(practice::Fault::Drop, practice::TcpServer::kAnyCode, 1, 1);
    EXPECT_FALSE(RefreshAllQuotes());
}

} // namespace
