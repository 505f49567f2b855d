// The everyday troubles of a line: it drops before, during or after a request, the centre refuses, or it falls
// silent. Whatever befalls a query, a list that the centre holds rows for is never shown empty.

#include "journeys/trading/order_journey.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/exports/qx.h"
#include "trading/pages/page_table.h"
#include "trading/query/query_traits.h"
#include "trading/session/requests/order_requests.h"
#include "trading/window/title_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using practice::Fault;
using practice::Mishap;

namespace {

// A page whose first question the line lost, and what shows that its answer came.
struct first_question {
    PageId id;
    const char* title;
    StructId query;
    std::function<bool()> answered;
};

class LostLineJourney : public OrderJourney {
protected:
    CQueryListCtrl& List() { return Get<CQueryListCtrl>("queryList"); }
    int Rows() { return List().RowCount(); }

    // A bid too low to be filled.
    void PlaceOrder()
    {
        const double price = 0.92 * Market().QuoteOf(Market().Get(practice::kShanghai, "600036")).previousClose;
        ASSERT_TRUE(SendOrder(
            {.holder = CurrentSession().holders.Current(), .code = "600036", .price = price, .quantity = 100}, 1));
        Settle();
    }

    void Refresh()
    {
        Click("refresh");
        ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady() && !IsRequestBusy(); }));
        Settle();
    }

    size_t Received(StructId id) { return Centre().Received(practice::TradingCentre::CodeOf(id)).size(); }

    void AwaitLine()
    {
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
        Settle();
    }
    // How the centre falls silent while a page asks its first question: for that question and the quiet re-login that
    // follows it only, or the whole centre, which holds every answer.
    enum class Silence { QuestionAndRelogin, WholeCentre };

    // Opens the page and lets its first question and the quiet re-login time out: the line is down, and the page has
    // no answer. How often the centre was asked the question before.
    size_t OpenPastTheRelogin(const first_question& page, Silence silence)
    {
        const size_t asked = Received(page.query);
        if (silence == Silence::WholeCentre)
            Centre().Inject(Fault::Hold, practice::TcpServer::kAnyCode, practice::TcpServer::kAlways);
        else
            Centre().Inject(Fault::Silence, practice::TradingCentre::CodeOf(page.query));
        OpenPage(page.id, page.title);
        EXPECT_TRUE(Eventually([&] { return Received(page.query) == asked + 1 && IsRequestBusy(); }));
        const size_t logins = Centre().Received(practice::centre::kServerInfo).size();
        if (silence == Silence::QuestionAndRelogin)
            Centre().Inject(Fault::Silence, practice::centre::kServerInfo);
        Clock::Advance(g_tradeSettings.answerTimeout);
        EXPECT_TRUE(Eventually([&] { return Centre().Received(practice::centre::kServerInfo).size() > logins; }));
        Clock::Advance(g_tradeSettings.answerTimeout);
        EXPECT_TRUE(Eventually([] { return CurrentSession().State() == SessionState::Disconnected; }));
        EXPECT_TRUE(Eventually([] { return !IsRequestBusy(); }));
        Settle();
        EXPECT_FALSE(page.answered());
        return asked;
    }
};

const first_question kFirstQuestions[] = {
    {PageId::PortfolioBasket, "组合单买卖", StructId::PortfolioSummary,
     [] { return Get<QComboBox>("basket").count() > 0 && Get<QComboBox>("priceLevel").count() > 0; }},
    {PageId::EtfBasket, "ETF篮子买卖", StructId::EtfStrategies,
     [] { return Get<QComboBox>("basket").count() > 0 && Get<QComboBox>("strategy").count() > 0; }},
    {PageId::ClientInfo, "修改资料", StructId::ClientInfo,
     [] { return !Get<QLineEdit>("mobile").text().isEmpty() && Get("change").isEnabled(); }},
};

struct query_page {
    const char* title;
    PageId id;
};

const query_page kQueryPages[] = {
    {"当日委托", QueryPageId(StructId::TodayOrders, 1)},
    {"撤单", kCancelListPage},
    {"资金股份", kFundsAndPositionsPage},
    {"股份查询", QueryPageId(StructId::Positions, 1)},
};

TEST_F(LostLineJourney, NoQueryPageShowsAnEmptyListWhenTheLineFails)
{
    Start();
    PlaceOrder();
    for (const auto& [title, id] : kQueryPages) {
        SCOPED_TRACE(title);
        OpenPage(id, title);
        Settle();
        const int rows = Rows();
        ASSERT_GT(rows, 0);
        const bool money = FindWidget("money0_1") != nullptr;
        ASSERT_EQ(money, id == kFundsAndPositionsPage);
        const int code = Centre().CodeOf(TraitsOf(id).query);

        // Dropped before: the page waits for the new line and then asks.
        Centre().DropConnections();
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        Refresh();
        EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));

        // The centre was restarted.
        Centre().Stop();
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        ASSERT_TRUE(Centre().Start());
        Refresh();
        EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));

        // Dropped after a reconnection of its own.
        Centre().DropConnections();
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        AwaitLine();
        Refresh();
        EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));

        // Dropped or silent in the middle, or refused: the last rows stay, and the user is told why.
        for (const Fault fault : {Fault::Drop, Fault::DropHalfway}) {
            Centre().Inject(fault, code);
            Answer("本次查询没有完成");
            Refresh();
            EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));
            AwaitLine();
        }
        Centre().Inject(Fault::Silence, code);
        Answer("本次查询没有完成");
        Click("refresh");
        ASSERT_TRUE(Eventually([&] { return Centre().Requests(TraitsOf(id).query).size() > 0 && IsRequestBusy(); }));
        Clock::Advance(g_tradeSettings.answerTimeout);
        ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady(); }));
        EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));
        AwaitLine();

        Centre().Spoil(Mishap::Refusal, code);
        Answer(Centre().kMishapText);
        Refresh();
        EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));

        Refresh();
        EXPECT_EQ(std::pair(Rows(), FindWidget("money0_1") != nullptr), std::pair(rows, money));
    }
}

// Whichever page asks while the line is being made again, the query waits for the new line and goes out on it, and
// the window says meanwhile what is going on.
TEST_F(LostLineJourney, EveryPageQueriesOnTheLineThatIsBeingMadeAgain)
{
    struct page_case {
        PageId id;
        const char* title;
        std::function<void()> ask;
        std::function<bool()> answered;
    };
    const auto name = [] { return Get<QLabel>("name").text(); };
    const page_case cases[] = {
        {PageId::PortfolioBasket, "组合单买卖", [] {}, [] { return Get<QComboBox>("basket").count() > 0; }},
        {PageId::EtfBasket, "ETF篮子买卖", [] {}, [] { return Get<QComboBox>("basket").count() > 0; }},
        {PageId::FundPurchase, "基金申购", [] { Type("code", "880001"); }, [&] { return name() == "模拟成长基金"; }},
        {PageId::Buy, "买入", [] { Type("code", "600036"); }, [&] { return !name().isEmpty(); }},
        {QueryPageId(StructId::TodayOrders, 1), "当日委托", [] {}, [this] { return Rows() > 0; }},
    };
    Start();
    PlaceOrder();
    const auto notice = [] { return Get<CTradeTitleBar>("titleBar").Notice(); };
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.title);
        Centre().DropConnections();
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        // The new line's first answer waits.
        Centre().Inject(Fault::Hold, practice::centre::kServerInfo);
        const size_t asked = Centre().Received(practice::centre::kServerInfo).size();
        OpenPage(c.id, c.title);
        DeliverEvents();
        c.ask();
        ASSERT_TRUE(Eventually([&] {
            return notice() == "连接已中断,正在重新连接…" && !Page().IsReady() &&
                   Centre().Received(practice::centre::kServerInfo).size() > asked;
        }));
        Centre().ReleaseHeld();
        ASSERT_TRUE(Eventually([&] { return c.answered() && Page().IsReady() && !IsRequestBusy(); }));
        Settle();
        EXPECT_EQ(notice(), "");
        EXPECT_THAT(PromptTexts(), testing::IsEmpty());
    }

    // The centre has gone: the user hears that the line could not be made again, and the page is ready.
    Centre().Stop();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    OpenPage(PageId::FundPurchase, "基金申购");
    DeliverEvents();
    Answer("系统尝试重新连接失败!");
    Type("code", "880002");
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady() && !IsRequestBusy(); }));
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(PromptTexts().size(), 1u);
}

// The centre goes away while a page is on show: the page says so at once, before the user asks for anything, and
// keeps what it showed. Once the centre is back, the line is made again as before.
TEST_F(LostLineJourney, ThePageOnShowSaysAtOnceThatTheCentreHasGone)
{
    Start();
    PlaceOrder();
    OpenPage(kCancelListPage, "撤单");
    Settle();
    ASSERT_EQ(Rows(), 1);
    Answer("系统尝试重新连接失败!");
    Centre().Stop();
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_FALSE(CurrentSession().IsLoggedIn());
    EXPECT_EQ(Rows(), 1);

    ASSERT_TRUE(Centre().Start());
    AwaitLine();
    Refresh();
    EXPECT_EQ(Rows(), 1);
}

// Dropped while the page is on show: once the line is made again the page asks by itself, and until the details
// came nothing can be sent as the customer's.
TEST_F(LostLineJourney, APageAsksOnTheNewLineForWhatTheOldOneLost)
{
    Start();
    AnswerAllOthers(Button::Ok);
    for (const first_question& page : kFirstQuestions) {
        SCOPED_TRACE(page.title);
        const size_t asked = Received(page.query);
        Centre().Inject(Fault::Drop, practice::TradingCentre::CodeOf(page.query));
        OpenPage(page.id, page.title);
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        ASSERT_TRUE(Eventually([] { return !IsRequestBusy(); }));
        Settle();
        EXPECT_FALSE(page.answered());
        if (page.id == PageId::ClientInfo) {
            EXPECT_FALSE(Get("change").isEnabled());
            Get("email").setFocus();
            Press(Qt::Key_Return);
            DeliverEvents();
        }
        AwaitLine();
        ASSERT_TRUE(Eventually([&] { return page.answered() && Page().IsReady() && !IsRequestBusy(); }));
        EXPECT_GE(Received(page.query), asked + 2);
        for (const practice::CentreRequest& request : Centre().Requests(StructId::ClientInfo))
            EXPECT_EQ(request.Text(FieldId::Mode), "0");
    }
    EXPECT_TRUE(PromptTexts().join('\n').contains("本次查询没有完成"));
}

// The centre fell silent, past the time-out of the quiet re-login too: the page that lost its first question asks
// again the next time that it is shown.
TEST_F(LostLineJourney, APageAsksAgainWhenShownAfterASilentCentreAndATimedOutRelogin)
{
    Start();
    AnswerAllOthers(Button::Ok);
    for (const first_question& page : kFirstQuestions) {
        SCOPED_TRACE(page.title);
        const size_t asked = OpenPastTheRelogin(page, Silence::QuestionAndRelogin);
        if (HasFailure())
            return;

        // Elsewhere meanwhile, where the line is made again.
        OpenPage(QueryPageId(StructId::TodayOrders, 1), "当日委托");
        AwaitLine();
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
        OpenPage(page.id, page.title);
        ASSERT_TRUE(Eventually([&] { return page.answered() && Page().IsReady() && !IsRequestBusy(); }));
        EXPECT_EQ(Received(page.query), asked + 2);
    }
}

// The same, with the page still showing when the line is back: it asks by itself.
TEST_F(LostLineJourney, ThePageOnShowAsksAgainOnceTheLineIsBackAfterATimedOutRelogin)
{
    Start();
    AnswerAllOthers(Button::Ok);
    for (const first_question& page : kFirstQuestions) {
        SCOPED_TRACE(page.title);
        const size_t asked = OpenPastTheRelogin(page, Silence::QuestionAndRelogin);
        if (HasFailure())
            return;

        AwaitLine();
        ASSERT_TRUE(Eventually([&] { return page.answered() && Page().IsReady() && !IsRequestBusy(); }));
        EXPECT_EQ(Received(page.query), asked + 2);
    }
}

// As a user meets it: the page is open and showing when the whole centre stops answering, past the time-out of its
// question and of the quiet re-login, and then goes on; once the line is back the page that is showing asks again.
TEST_F(LostLineJourney, ThePageOnShowAsksAgainWhenAFrozenCentreGoesOn)
{
    Start();
    AnswerAllOthers(Button::Ok);
    for (const first_question& page : kFirstQuestions) {
        SCOPED_TRACE(page.title);
        const size_t asked = OpenPastTheRelogin(page, Silence::WholeCentre);
        if (HasFailure())
            return;

        // It goes on while the next try at a line waits for its answers.
        const size_t tries = Centre().Received(practice::centre::kServerInfo).size();
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([&] { return Centre().Received(practice::centre::kServerInfo).size() > tries; }));
        Centre().ClearFaults();
        Centre().ReleaseHeld();
        ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
        ASSERT_TRUE(Eventually([&] { return page.answered() && Page().IsReady() && !IsRequestBusy(); }));
        EXPECT_GE(Received(page.query), asked + 2);
    }
}

// The futures page asks again on the new line for its contracts, a holding or a quote that the old one lost, and its
// refresh goes on; while the quote cannot be renewed, the panel says that the prices on show are old.
TEST_F(LostLineJourney, TheFuturesPageAsksAgainForWhatItLostAndSaysWhenTheQuoteIsOld)
{
    Start("10000005");
    AnswerAllOthers(Button::Ok);
    Centre().Inject(Fault::Drop, practice::TradingCentre::CodeOf(StructId::FuturesContracts));
    OpenPage(PageId::FuturesOrder, "买卖委托");
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    AwaitLine();
    Idle();
    EXPECT_GT(Get<CQueryListCtrl>("contracts").RowCount(), 0);
    const auto outdated = [this] { return Page().findChild<QLabel*>("quoteOutdated")->isVisible(); };
    const auto ask = [] { return Get<QLabel>("卖一").text(); };

    Centre().Inject(Fault::Drop, practice::TradingCentre::CodeOf(StructId::HoldingOfCode));
    Type("contract", "cu2702");
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    AwaitLine();
    Idle();
    EXPECT_FALSE(Get<QLabel>("name").text().isEmpty());
    EXPECT_FALSE(ask().isEmpty());
    EXPECT_FALSE(outdated());

    // The notice tells how old the quote on show is, which no clock of the machine's or the market's zone can make
    // wrong, and it grows while the quote is not renewed.
    const size_t earlier = Received(StructId::Quote);
    Clock::Advance(g_tradeSettings.quoteRefresh);
    ASSERT_TRUE(Eventually([&] { return Received(StructId::Quote) > earlier && !IsRequestBusy(); }));

    const QString shown = ask();
    const size_t quotes = Received(StructId::Quote);
    Centre().Inject(Fault::Drop, practice::TradingCentre::CodeOf(StructId::Quote));
    Clock::Advance(g_tradeSettings.quoteRefresh);
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    ASSERT_TRUE(Eventually(outdated));
    EXPECT_EQ(ask(), shown);
    const auto notice = [] { return Get<QLabel>("quoteOutdated").text(); };
    EXPECT_EQ(notice(), Format("行情未能刷新\n显示的是%d秒前的行情", int(g_tradeSettings.quoteRefresh.count())));
    Screenshot(Page(), "futures_quote_outdated");
    AwaitLine();
    ASSERT_TRUE(Eventually([&] { return Received(StructId::Quote) >= quotes + 2 && !outdated(); }));
    EXPECT_EQ(ask(), shown);

    const size_t renewed = Received(StructId::Quote);
    Clock::Advance(g_tradeSettings.quoteRefresh);
    ASSERT_TRUE(Eventually([&] { return Received(StructId::Quote) == renewed + 1; }));
    EXPECT_FALSE(outdated());
}

// A maximum lost with the line is asked again on the new one, for the same terms: in the quick order and on the buy
// page.
TEST_F(LostLineJourney, AMaximumLostWithTheLineIsAskedAgain)
{
    Start();
    AnswerAllOthers(Button::Ok);
    const int maximum = practice::TradingCentre::CodeOf(StructId::MaxQuantity);
    OpenPage(PageId::Buy, "买入");
    Idle();
    Type("code", "600036");
    Idle();
    ASSERT_GT(Get<QLabel>("maximum").text().toInt(), 0);
    const size_t before = Received(StructId::MaxQuantity);
    Centre().Inject(Fault::Drop, maximum);
    Type("price", "30.00");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    AwaitLine();
    Idle();
    EXPECT_EQ(Received(StructId::MaxQuantity), before + 2);
    EXPECT_EQ(Get<QLineEdit>("price").text(), "30.00");
    EXPECT_GT(Get<QLabel>("maximum").text().toInt(), 0);

    const size_t asked = Received(StructId::MaxQuantity);
    Centre().Inject(Fault::Drop, maximum);
    const WhenShown popUp("闪电买入", [&](QWidget& dialog) {
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        EXPECT_TRUE(Get<QLabel>("maximum", &dialog).text().isEmpty());
        AwaitLine();
        EXPECT_TRUE(Eventually([&] { return Get<QLabel>("maximum", &dialog).text().toInt() > 0; }));
        EXPECT_EQ(Received(StructId::MaxQuantity), asked + 2);
        Click("cancel", &dialog);
    });
    EXPECT_FALSE(g_runQuickOrder({QuickOrderSide::Buy, "600000", "浦发银行", "8.00"}, MainTradeWindow()));
}

// The centre fell silent past the quiet re-login: the account is still the user's, so the quick order opens; while its
// line is down an order says so and nothing goes out, and once the line is back it goes without a refresh.
TEST_F(LostLineJourney, TheQuickOrderOutlastsALineThatIsDownAndGoesOnceItIsBack)
{
    Start();
    AnswerAllOthers(Button::Ok);
    OpenPage(QueryPageId(StructId::TodayOrders, 1), "当日委托");
    Settle();
    Centre().DropConnections();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    Centre().Inject(Fault::Silence, practice::centre::kServerInfo);
    const size_t logins = Centre().Received(practice::centre::kServerInfo).size();
    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(Eventually([&] { return Centre().Received(practice::centre::kServerInfo).size() > logins; }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([] { return MainSession().State() == SessionState::Disconnected && !IsRequestBusy(); }));
    Idle();

    // The pop-up's own question makes the line again; the centre is still silent.
    Centre().Inject(Fault::Silence, practice::centre::kServerInfo);
    const size_t orders = Received(StructId::Order);
    const size_t relogins = Centre().Received(practice::centre::kServerInfo).size();
    bool shown = false;
    const WhenShown popUp("闪电买入", [&](QWidget& dialog) {
        shown = true;
        EXPECT_TRUE(Eventually([&] { return Centre().Received(practice::centre::kServerInfo).size() > relogins; }));
        Type("quantity", "100", &dialog);
        Answer("买入交易请求提交不成功!\r\n可能由于网络故障没有连接服务器");
        Click("submit", &dialog);
        EXPECT_TRUE(Eventually(AllAnswered));
        EXPECT_EQ(Received(StructId::Order), orders);
        Clock::Advance(g_tradeSettings.answerTimeout);
        EXPECT_TRUE(Eventually([] { return MainSession().State() == SessionState::Disconnected; }));
        Clock::Advance(g_serverOptions.reconnectInterval);
        EXPECT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && !IsRequestBusy(); }));
        Click("submit", &dialog);
        EXPECT_TRUE(Eventually([&] { return Received(StructId::Order) == orders + 1; }));
    });
    QX_DoLevin(QX_QUICK_BUY, 0, "600036", "", "9.00", 0);
    Idle();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(PromptTexts().join('\n').contains("您尚未登录交易系统"));
}

TEST_F(LostLineJourney, AQueryThatWaitedForAQuietReloginSaysWhyItFailed)
{
    Start();
    PlaceOrder();
    OpenPage(QueryPageId(StructId::TodayOrders, 1), "当日委托");
    Settle();
    ASSERT_EQ(Rows(), 1);
    Centre().DropConnections();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    // The library makes the line again by itself, and the centre does not answer.
    Centre().Inject(Fault::Silence, practice::centre::kServerInfo);
    const size_t asked = Centre().Received(practice::centre::kServerInfo).size();
    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(Eventually([&] { return Centre().Received(practice::centre::kServerInfo).size() > asked; }));
    Click("refresh");
    Answer("应答超时");
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady(); }));
    EXPECT_EQ(Rows(), 1);
}

TEST_F(LostLineJourney, TheCheckThatTheUserIsToldToMakeShowsTheOrder)
{
    Start();
    OpenPage(PageId::Buy, "买入");
    Idle();
    Type("code", "600036");
    Idle();
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Answer("交易确认");
    Answer("请先查询确认,避免重复操作!");
    Order("100");
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    ASSERT_EQ(Centre().Requests(StructId::Order).size(), 1u);

    OpenPage(QueryPageId(StructId::TodayOrders, 1), "当日委托");
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady() && !IsRequestBusy(); }));
    Settle();
    EXPECT_EQ(Rows(), 1);
}

TEST_F(LostLineJourney, AnOrderPageLooksACodeUpAgainOnTheNewLine)
{
    Start();
    OpenPage(PageId::Buy, "买入");
    Idle();
    const auto described = [] { return !Get<QLabel>("name").text().isEmpty() && !Price().isEmpty(); };

    // The line was down when the code was typed, and the centre was asked nothing.
    Centre().DropConnections();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    TypeKeys("600036");
    ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
    Idle();
    EXPECT_TRUE(described());

    // The answer was lost, and no order of an unknown security is confirmed: Enter asks about it again.
    const int quote = Centre().CodeOf(StructId::Quote);
    Centre().Inject(Fault::Drop, quote);
    Answer("本次查询没有完成");
    Type("code", "600000");
    Idle();
    EXPECT_TRUE(Get<QLabel>("name").text().isEmpty());
    Type("quantity", "100");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
    Idle();
    EXPECT_TRUE(described());
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());

    // Silent: once the line is made again the quote is asked for anew.
    Centre().Inject(Fault::Silence, quote);
    Answer("本次查询没有完成");
    Type("code", "000001");
    ASSERT_TRUE(Eventually([&] { return IsRequestBusy(); }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
    Idle();
    EXPECT_TRUE(described());
    Answer("交易确认");
    Answer("合同号");
    Order("100");
    EXPECT_EQ(Sent(FieldId::Code), QStringList{"000001"});
}

TEST_F(LostLineJourney, AnOrderPageFetchesItsHoldingsOnTheNewLine)
{
    Start();
    OpenPage(PageId::Buy, "买入");
    Idle();
    Centre().DropConnections();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    const size_t asked = Centre().Requests(StructId::Positions).size();
    CurrentSession().positionsChanged = true;
    OpenPage(PageId::Sell, "卖出");
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::Positions).size(), asked + 1);
    EXPECT_FALSE(CurrentSession().positionsChanged);
}

TEST_F(LostLineJourney, TheOtherOrderPagesLookTheirCodesUpAgain)
{
    Start();
    const std::pair<PageId, const char*> pages[] = {{PageId::BuyAndSell, "left"}, {PageId::BatchBuy, nullptr}};
    for (const auto& [id, side] : pages) {
        SCOPED_TRACE(int(id));
        OpenPage(id, "委托");
        Idle();
        QWidget* root = side ? &Get(side) : nullptr;
        Centre().DropConnections();
        ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        Type("code", "600036", root);
        ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
        Idle();
        EXPECT_FALSE(Get<QLabel>("name", root).text().isEmpty());
        EXPECT_FALSE(Get<QLineEdit>("price", root).text().isEmpty());
    }
}

} // namespace
