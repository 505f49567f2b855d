// Further accounts, lost lines and notices, as the user of the trading window meets them.

#include "journeys/trading/trading_journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "practice/proxy/proxy_server.h"
#include "trading/exports/qx.h"
#include "trading/pages/page_table.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/requests/query_requests.h"

using namespace std::chrono_literals;
using practice::Fault;

namespace {

class AccountsJourney : public TradingJourney {
protected:
    static QString Customer()
    {
        qx_client_info info{};
        QX_GetClientInfo(reinterpret_cast<char*>(&info));
        return FromGbk(info.customerLine);
    }

    void OpenPlainPage()
    {
        RegisterPages({PageId::DesignatedTrading}, {MakePage<CTradeView>});
        OpenPage(PageId::DesignatedTrading, "指定交易");
        Settle();
    }

    void Order()
    {
        EndRequest(Page(), false);
        ASSERT_TRUE(
            SendOrder({.holder = CurrentSession().holders.Current(), .code = "600000", .price = 1, .quantity = 100},
                      Page().Tag()));
    }
};

TEST_F(AccountsJourney, AddedAccountSendsItsOwnOrdersAndCannotBeAddedTwice)
{
    Start();
    OpenPlainPage();
    const QString first = Customer();
    Answer("模拟营业部帐号10000002登录成功!");
    AddAccountInTheDialog(kSecondAccount);
    EXPECT_NE(Customer(), first);
    EXPECT_TRUE(Get<QComboBox>("accountSelector").currentText().contains(kSecondAccount));

    Answer("帐号 10000002 已经成功登录!");
    AddAccountInTheDialog(kSecondAccount);
    EXPECT_EQ(LoggedInCount(), 2);

    Order();
    ASSERT_TRUE(Eventually([] { return !IsRequestBusy(); }));
    EXPECT_EQ(Centre().Requests(StructId::Order).back().Text(FieldId::Account), kSecondAccount);
    EndRequest(Page(), true);
    ChooseAccount(kFirstAccount);
    EXPECT_EQ(Customer(), first);
}

// The pages start on the holder that the user logged in with, or its market's; after a login by fund account, on
// Shanghai's A-share holder.
TEST_F(AccountsJourney, TheHolderChoiceStartsOnTheTypeOfTheLogin)
{
    struct login_case {
        const char* account;
        AccountType type;
        const char* shown;
    };
    const login_case cases[] = {
        {"10000001", AccountType::FundAccount, "沪A A100000001"},
        {"0100000002", AccountType::ShenzhenA, "深A 0100000002"},
        {"A100000002", AccountType::ShanghaiA, "沪A A100000002"},
        {"2100000001", AccountType::ShenzhenB, "深B 2100000001"},
    };
    for (const login_case& c : cases) {
        SCOPED_TRACE(c.account);
        login_form form = FormFor(c.account);
        form.credentials.type = c.type;
        ASSERT_EQ(TryLogIn(form), "");
        ShowWindow();
        OpenPage(PageId::Buy, "买入");
        Settle();
        EXPECT_EQ(Get<QComboBox>("holder").currentText(), c.shown);
        Leave();
    }
}

TEST_F(AccountsJourney, WindowStaysLockedAcrossARestartOfTheCentreBehindSocks)
{
    practice::ProxyServer proxy;
    ASSERT_TRUE(proxy.Listen());
    ASSERT_TRUE(SaveProxySettings({true, ProxyKind::Socks5, "127.0.0.1", proxy.Port()}, g_tradeUserDir));
    Start();
    Answer("锁定确认");
    Click("lockTrading");

    Centre().Stop();
    ASSERT_TRUE(Eventually([] { return QX_GetJyStatus(nullptr, nullptr) == QX_LOCKED; }));
    ASSERT_TRUE(Centre().Start());
    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(Eventually([] { return QX_GetJyStatus(nullptr, nullptr) == (QX_LOGGED_IN | QX_LOCKED); }));
    EXPECT_EQ(FindWidget("functionTree"), nullptr);

    TypeKeys(kPracticePassword);
    Press(Qt::Key_Return);
    EXPECT_NE(FindWidget("functionTree"), nullptr);
}

TEST_F(AccountsJourney, LostAnswerLeavesAMessageAndAReadyPage)
{
    Start();
    OpenPlainPage();
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::TodayOrders));
    Answer("本次查询没有完成");
    EndRequest(Page(), false);
    ASSERT_TRUE(SendQuery({StructId::TodayOrders}, Page().Tag()));
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady() && MainSession().IsLoggedIn(); }));

    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Answer("系统不会自动重发");
    Order();
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady(); }));
    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
    EXPECT_EQ(MainTradeWindow()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AccountsJourney, ClosingInTheMiddleOfABatchSendsNoMoreAndSparesItsPage)
{
    Start();
    OpenPlainPage();
    const QPointer page = &Page();
    const trade_order order{
        .holder = CurrentSession().holders.Current(), .code = "600000", .price = 1, .quantity = 100};
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    ASSERT_TRUE(SendOrder(order, page->Tag()));
    ASSERT_TRUE(Eventually([&] { return !Centre().Requests(StructId::Order).empty(); }));

    QTimer::singleShot(0, QX_Uninit);
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(SendOrder(order, page->Tag()));
    EXPECT_TRUE(Eventually([&] { return !page; }));
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
}

TEST_F(AccountsJourney, InformationPageCanBePutOffForTheDay)
{
    Centre().Options().remoteSettings.SetText("WTCONTROL", "LOGINURLINFO", "http://127.0.0.1:9/");
    Start();
    ASSERT_NE(FindWindow("信息提示"), nullptr);
    Screenshot(*FindWindow("信息提示"), "trade_info_page");
    Get<QCheckBox>("notAgainToday").click();
    Restart();
    EXPECT_EQ(FindWindow("信息提示"), nullptr);
    Clock::Advance(24h);
    Restart();
    EXPECT_NE(FindWindow("信息提示"), nullptr);
}

TEST_F(AccountsJourney, NoticesGreetTheUserAndARiskNoticeGuardsItsPage)
{
    Centre().Options().urgent = {"紧急通知", "今晚系统维护", 20301231};
    LogIn();
    MainSession().security.certificateExpiring = true;
    MainSession().security.daysLeft = 9;
    {
        Answer("您的证书将在9天后到期");
        const WhenShown notice("紧急通知", [](QWidget&) { ClickButton("关闭"); });
        ShowWindow();
    }

    SaveFile("zzfx.txt", "risk");
    RegisterPages({PageId::BankTransfer}, {.create = MakePage<CTradeView>, .riskNotice = "zzfx.txt"});
    for (const bool accepted : {false, true}) {
        const WhenShown risk("风险揭示", [=](QWidget&) { ClickButton(accepted ? "确定" : "取消"); });
        OpenPage(PageId::BankTransfer, "银证转帐");
        EXPECT_EQ(CurrentPage() != nullptr, accepted);
    }
}

} // namespace
