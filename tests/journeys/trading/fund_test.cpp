// Open-end funds and wealth products bought, redeemed, converted and set, as a customer does it.

#include "journeys/trading/special_journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "practice/centre/trading_centre.h"
#include "trading/session/environment.h"
#include "trading/session/trade_session.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using practice::Fault;
using practice::Mishap;
using practice::centre::kYuan;
using practice::centre::Money;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using F = FieldId;

namespace {

class FundJourney : public SpecialJourney {
protected:
    practice::centre::Customer& Customer() { return Centre().FirstCustomer(); }
    Money Cash() { return Customer().MainCash().balance; }
    int64_t SharesOf(const QString& code)
    {
        for (const auto& holding : Customer().fundHoldings)
            if (holding.code == code)
                return holding.shares;
        return 0;
    }

    void Open(PageId id, const QString& title)
    {
        OpenPage(id, title);
        Idle();
    }

    // Types the code and waits for what the centre says of the fund.
    void Code(const QString& code)
    {
        Type("code", code);
        Idle();
    }

    void Order(const QString& size, const QString& confirmation, const QString& result)
    {
        Type("quantity", size);
        Answer(confirmation);
        Answer(result);
        Click("submit");
        Idle();
    }

    static QString Label(const QString& name) { return Get<QLabel>(name).text(); }
};

TEST_F(FundJourney, APurchaseBuysSharesThatTheRedemptionPageThenShows)
{
    Start();
    Open(PageId::FundPurchase, "基金申购");
    Screenshot(*Page().window(), "fund_purchase");
    // Funds still being offered are subscribed to, not bought.
    EXPECT_THAT(Column("list", 0), ElementsAre("880001", "880002", "880003"));
    Code("880001");
    EXPECT_EQ(Label("name"), "模拟成长基金");
    EXPECT_EQ(Label("netValue"), "1.236");
    const Money cash = Cash();
    const int64_t shares = SharesOf("880001");

    Order("5000",
          "操作类别: 基金申购\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n申购金额: 5000.00\r\n推 荐 人: \r\n\r\n",
          "基金申购申请已经提交,系统返回的合同号:");
    const auto orders = Centre().Requests(StructId::FundOrder);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].Text(F::FundOperation), "1");
    EXPECT_EQ(orders[0].Text(F::FundCode), "880001");
    EXPECT_EQ(orders[0].Text(F::FundAmount), "5000");
    EXPECT_EQ(orders[0].Text(F::FundCompany), "81");
    EXPECT_EQ(Cash(), cash - 5000 * kYuan);
    EXPECT_EQ(SharesOf("880001"), shares + 5000 * kYuan / 1236);
    EXPECT_EQ(Get<QLineEdit>("code").text(), "");

    Open(PageId::FundRedemption, "基金赎回");
    Screenshot(*Page().window(), "fund_redemption");
    Code("880001");
    EXPECT_EQ(Label("maximum"), QString::number(shares + 5000 * kYuan / 1236) + ".000");
    Order("1000", "操作类别: 基金赎回\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n赎回份数: 1000.00\r\n\r\n",
          "基金赎回申请已经提交,系统返回的合同号:");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).back().Text(F::FundShares), "1000");
    EXPECT_EQ(SharesOf("880001"), shares + 5000 * kYuan / 1236 - 1000);
    EXPECT_EQ(Cash(), cash - 5000 * kYuan + 1000 * 1236);
}

// The confirmation comes back when the password is not given; declined, it leaves the page and the window ready.
TEST_F(FundJourney, ACancelledPasswordCheckLeavesThePageAndTheWindowReady)
{
    Start();
    Open(PageId::FundPurchase, "基金申购");
    Code("880001");
    Type("quantity", "100");
    g_tradeSettings.checkOrderPassword = true;
    SetPromptHandler({});
    std::optional<WhenShown> again;
    const WhenShown confirmation("tradeMessage", [](QWidget& box) { ClickButton("确定", &box); });
    const WhenShown password("密码确认", [&](QWidget& dialog) {
        again.emplace("tradeMessage", [](QWidget& box) {
            EXPECT_THAT(Get<QLabel>("messageText", &box).text().toStdString(), HasSubstr("申购金额: 100.00"));
            ClickButton("取消", &box);
        });
        ClickButton("取消", &dialog);
    });
    Click("submit");
    ASSERT_TRUE(Eventually([&] { return again && again->Done(); }));
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::FundOrder).empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Get<QLineEdit>("quantity").text(), "100");
    EXPECT_TRUE(Get("submit").isEnabled());

    ChooseFunction("买入");
    EXPECT_EQ(Page().Id(), PageId::Buy);
    EXPECT_TRUE(Page().IsReady());
    StartPromptScript();
    Type("code", "600000");
    Idle();
    EXPECT_EQ(Get<QLabel>("name").text(), "浦发银行");
}

TEST_F(FundJourney, AWealthProductIsJoinedOnlyOnceItsAgreementIsRead)
{
    Start();
    Open(PageId::JoinWealth, "参与理财");
    EXPECT_THAT(Column("list", 0), ElementsAre("880101"));
    Code("880101");
    EXPECT_EQ(Label("name"), "模拟稳健理财");

    // The same code again keeps what the centre said of the product: it still wants its agreement.
    Get<QLineEdit>("code").setFocus();
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::FundInfo).size(), 1u);

    // Without the agreement's text nothing can be agreed to.
    RemoveFile(g_tradeHomeDir + "lcxy.txt");
    Order("2000", "操作类别: 理财参与\r\n产品代码: 880101", "理财协议文件不存在!");
    EXPECT_EQ(Centre().Requests(StructId::ProductAgreement).size(), 1u);

    SaveFile(g_tradeHomeDir + "lcxy.txt", ToGbk(QString("模拟理财协议")));
    for (const bool agreed : {false, true}) {
        if (agreed)
            Answer("参与理财申请已经提交,系统返回的合同号:");
        const WhenShown agreement("风险揭示", [&](QWidget& shown) {
            EXPECT_THAT(shown.findChild<QPlainTextEdit*>()->toPlainText().toStdString(), HasSubstr("模拟理财协议"));
            ClickButton(agreed ? "确定" : "取消");
        });
        Type("quantity", "2000");
        Answer("操作类别: 理财参与");
        Click("submit");
        Idle();
        EXPECT_EQ(Centre().Requests(StructId::FundOrder).size(), agreed ? 1u : 0u);
    }
    EXPECT_THAT(Sent(F::Mode, StructId::ProductAgreement), ElementsAre("0", "0", "0", "1"));
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).at(0).Text(F::FundCode), "880101");
    EXPECT_EQ(SharesOf("880101"), 10'000 + 2000);

    // Signed once, the next participation goes out at once.
    Code("880101");
    Order("1000", "参与金额: 1000.00", "参与理财申请已经提交");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).size(), 2u);
    EXPECT_THAT(Sent(F::Mode, StructId::ProductAgreement), ElementsAre("0", "0", "0", "1", "0"));

    Open(PageId::LeaveWealth, "退出理财");
    EXPECT_THAT(Column("list", 0), ElementsAre("880101"));
    Code("880101");
    EXPECT_EQ(Label("maximum"), "13000.000");
    Order("1000", "操作类别: 退出理财\r\n产品代码: 880101\r\n产品名称: 模拟稳健理财\r\n退出份数: 1000.00\r\n\r\n",
          "退出理财申请已经提交,系统返回的合同号:");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).back().Text(F::FundOperation), "2");
    EXPECT_EQ(SharesOf("880101"), 12'000);
    EXPECT_THAT(Column("list", 2), ElementsAre("12000"));
}

TEST_F(FundJourney, EachModeSendsWhatItConfirmed)
{
    g_tradeSettings.cleanAfterOrder = false;
    Start();
    AnswerAllOthers(Button::Ok);
    const QString tomorrow = Clock::Now().date().addDays(1).toString("yyyyMMdd");

    Open(PageId::FundSubscription, "基金认购");
    EXPECT_THAT(Column("list", 0), ElementsAre("880004"));
    Code("880004");
    Order("3000", "操作类别: 基金认购\r\n基金代码: 880004", "基金认购申请已经提交");

    Open(PageId::BookedFundSubscription, "预约认购");
    Code("880004");
    Order("600", "操作类别: 预约认购", "预约认购申请已经提交,系统返回的合同号:");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).back().Text(F::FundOperation), "6");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).back().Text(F::ReservedDate), tomorrow);

    Open(PageId::BookedFundPurchase, "预约申购");
    Code("880002");
    Order("800", Format("申购金额: 800.00\r\n预约日期: %s.", Clock::Now().date().addDays(1).toString("yyyy年MM月dd日")),
          "预约申购申请已经提交");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).back().Text(F::ReservedDate), tomorrow);

    Open(PageId::BookedFundRedemption, "预约赎回");
    Code("880001");
    // Not later than now.
    Get<QDateEdit>("date").setDate(Clock::Now().date());
    Type("quantity", "100");
    Answer("请输入有效的预赎日期!");
    Click("submit");
    Idle();
    Get<QDateEdit>("date").setDate(Clock::Now().date().addDays(1));
    // More than held is only warned of.
    Order("900000", "赎回份数大于已有份数,交易可能不会成功!", "预约赎回申请已经提交");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).back().Text(F::FundOperation), "4");

    Open(PageId::FundConversion, "基金转换");
    Code("880001");
    Type("targetCode", "880001");
    Type("quantity", "100");
    Answer("转入代码和转出代码相同，请重新输入!");
    Click("submit");
    Idle();
    Type("targetCode", "880002");
    Order("100", "操作类别: 基金转换\r\n转换基金: 880001\r\n目标基金: 880002\r\n转换份额: 100\r\n",
          "开放式基金转换申请已经提交,系统返回的合同号:");
    const auto conversion = Centre().Requests(StructId::FundConversion);
    ASSERT_EQ(conversion.size(), 1u);
    EXPECT_EQ(conversion[0].Text(F::TargetFundCode), "880002");
    EXPECT_EQ(conversion[0].Text(F::FundAmount), "100");
    EXPECT_EQ(SharesOf("880002"), 100 * 1236 / 1052);

    Open(PageId::FundDividendMethod, "基金分红设置");
    Code("880001");
    Choose("dividendMethod", "现金分红");
    Answer("操作类别: 基金分红设置\r\n基金代码: 880001\r\n基金名称: 模拟成长基金\r\n分红方式: 现金分红");
    Answer("开放式基金分红设置申请已经提交,系统返回的合同号:");
    Click("submit");
    Idle();
    EXPECT_THAT(Sent(F::DividendMethod, StructId::SetDividendMethod), ElementsAre("1"));
    EXPECT_EQ(Customer().dividendMethods.at("880001"), 1);
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).size(), 4u);
}

TEST_F(FundJourney, APurchaseWithItsDividendMethodTellsBothResultsAtOnce)
{
    g_edition = Edition::Wemb;
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "JJSGRGFHFS", 1);
    Start();
    Open(PageId::FundPurchase, "基金申购");
    Code("880001");
    Choose("dividendMethod", "现金分红");
    Type("quantity", "1000");
    Answer("申购金额: 1000.00\r\n分红方式: 现金分红\r\n\r\n");
    Answer("基金申购申请已经提交,系统返回的合同号:");
    Click("submit");
    Idle();
    ASSERT_EQ(PromptTexts().size(), 2);
    EXPECT_THAT(PromptTexts().at(1).toStdString(), HasSubstr("\r\n分红设置申请已经提交,系统返回的合同号:"));
    EXPECT_THAT(Sent(F::DividendMethod, StructId::SetDividendMethod), ElementsAre("1"));
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).size(), 1u);
}

TEST_F(FundJourney, EditionOneChoosesNoDividendMethodAndSendsNone)
{
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "JJSGRGFHFS", 1);
    Start();
    Open(PageId::FundPurchase, "基金申购");
    EXPECT_EQ(FindWidget("dividendMethod"), nullptr);
    Code("880001");
    Order("1000", "申购金额: 1000.00\r\n推 荐 人: \r\n\r\n", "基金申购申请已经提交,系统返回的合同号:");
    EXPECT_EQ(Centre().Requests(StructId::FundOrder).size(), 1u);
    EXPECT_TRUE(Centre().Requests(StructId::SetDividendMethod).empty());
}

TEST_F(FundJourney, ATypedCodeIsCheckedBeforeAnythingIsSent)
{
    g_tradeSettings.autoConfirmCode = false;
    Start();
    Open(PageId::FundPurchase, "基金申购");
    // Money is counted in cents, also where the centre lifts the limit on a price's decimals.
    g_serverOptions.unlimitedPriceDecimals = true;
    for (const auto& [code, amount, prompt] : std::vector<std::array<QString, 3>>{
             {"", "100", "请输入基金代码!"},
             {"88000", "100", "请输入完整的基金代码!"},
             {"880001", "", "请输入申购金额"},
             {"880001", "0", "输入的申购金额无效"},
             {"880001", "12.345", "输入的申购金额无效"},
             {"880001", "1e3", "输入的申购金额无效"},
             {"880001", "abc-5", "输入的申购金额无效"},
         }) {
        Get<QLineEdit>("code").setText(code);
        Get<QLineEdit>("quantity").setText(amount);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    // Enter completes a short code, and the centre is asked about it before any order.
    for (const auto& [typed, code] : std::vector<std::pair<QString, QString>>{{"123", "600123"}, {"1234", "001234"}}) {
        Type("code", typed);
        Press(Qt::Key_Return);
        Idle();
        EXPECT_EQ(Get<QLineEdit>("code").text(), code);
    }
    EXPECT_THAT(Sent(F::FundCode, StructId::FundInfo), ElementsAre("600123", "001234"));
    // An order for a code that was not looked up asks about it first.
    Get<QLineEdit>("code").setText("880001");
    Get<QLineEdit>("quantity").setText("100");
    Click("submit");
    Idle();
    EXPECT_EQ(Get<QLabel>("name").text(), "模拟成长基金");
    EXPECT_TRUE(Centre().Requests(StructId::FundOrder).empty());
}

TEST_F(FundJourney, ARefusalALostLineAndASilentCentreLeaveThePageReadyAndSendNothingTwice)
{
    g_tradeSettings.cleanAfterOrder = false;
    Start();
    AnswerAllOthers(Button::Ok);
    Open(PageId::FundPurchase, "基金申购");
    Code("880001");
    const int code = Centre().CodeOf(StructId::FundOrder);
    const Money cash = Cash();
    const std::vector<std::pair<std::function<void()>, QString>> faults = {
        {[&] { Centre().Spoil(Mishap::Refusal, code); }, "基金申购申请已经提交,系统返回的原因:\r\n"},
        {[&] { Centre().Inject(Fault::Drop, code); }, ""},
        {[&] { Centre().Inject(Fault::Silence, code); }, ""},
    };
    for (size_t n = 0; n < faults.size(); ++n) {
        faults[n].first();
        Type("quantity", "100");
        Click("submit");
        ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::FundOrder).size() == n + 1; }));
        if (n == 2)
            Clock::Advance(g_tradeSettings.answerTimeout);
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
        Settle();
        EXPECT_EQ(Centre().Requests(StructId::FundOrder).size(), n + 1);
        EXPECT_TRUE(Get("submit").isEnabled());
        if (!faults[n].second.isEmpty()) {
            EXPECT_THAT(Prompts(), HasSubstr(faults[n].second.toStdString()));
        }
    }
    // The two whose answers were lost were placed, once each.
    EXPECT_EQ(Cash(), cash - 2 * 100 * kYuan);
    for (const QString& prompt : PromptTexts())
        EXPECT_FALSE(prompt.contains("合同号")) << prompt.toStdString();

    // The queries too: nothing is shown as known that was not, the page is ready again, and asks afresh.
    const auto lineDown = [&] {
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
    };
    const std::vector<std::pair<StructId, std::function<void()>>> queries = {
        {StructId::FundInfo,
         [] {
             Get<QLineEdit>("code").clear();
             Type("code", "880002");
         }},
        {StructId::FundList,
         [&] {
             CurrentSession().fundLists.clear();
             Open(PageId::FundRedemption, "基金赎回");
             OpenPage(PageId::FundPurchase, "基金申购");
         }},
        {StructId::FundShares,
         [&] {
             Open(PageId::FundPurchase, "基金申购");
             OpenPage(PageId::FundRedemption, "基金赎回");
         }},
    };
    for (const auto& [query, ask] : queries) {
        for (const int fault : {0, 1, 2}) {
            const size_t before = Centre().Requests(query).size();
            const int queryCode = Centre().CodeOf(query);
            if (fault == 0)
                Centre().Spoil(Mishap::Refusal, queryCode);
            else
                Centre().Inject(fault == 1 ? Fault::Drop : Fault::Silence, queryCode);
            ask();
            ASSERT_TRUE(Eventually([&] { return Centre().Requests(query).size() == before + 1; }));
            if (fault == 2)
                Clock::Advance(g_tradeSettings.answerTimeout);
            ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
            if (fault > 0)
                lineDown();
            Settle();
            EXPECT_TRUE(Get("submit").isEnabled());
            EXPECT_EQ(Centre().Requests(query).size(), before + 1);
            if (query == StructId::FundInfo) {
                EXPECT_EQ(Label("name"), "");
            }
        }
    }
    Open(PageId::FundPurchase, "基金申购");
    Code("880003");
    EXPECT_EQ(Label("name"), "模拟货币基金");
}

TEST_F(FundJourney, AConversionOffersTheCompanysFunds)
{
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "JJZHDM", 1);
    Start();
    Open(PageId::FundConversion, "基金转换");
    Code("880001");
    Screenshot(*Page().window(), "fund_conversion");
    auto& offered = Get<QListWidget>("conversionList");
    QStringList items;
    for (int row = 0; row < offered.count(); ++row)
        items << offered.item(row)->text();
    EXPECT_THAT(items, ElementsAre("880001,模拟成长基金", "880002,模拟债券基金", "880004,模拟新发基金"));
    emit offered.itemDoubleClicked(offered.item(1));
    EXPECT_EQ(Get<QLineEdit>("targetCode").text(), "880002");
    EXPECT_TRUE(Get<QLineEdit>("targetCode").hasFocus());
}

TEST_F(FundJourney, TheDividendPageShowsTheMethodInForce)
{
    Centre().Options().remoteSettings.SetInt("WTFUNC", "KFSJJFHXX", 1);
    Customer().dividendMethods["880001"] = 1;
    Start();
    Open(PageId::FundDividendMethod, "基金分红设置");
    Code("880001");
    EXPECT_EQ(Label("funds"), "现金分红");
    EXPECT_THAT(Sent(F::FundCode, StructId::DividendMethod), ElementsAre("880001"));
}

TEST_F(FundJourney, TheHoldingsQueryHandsAFundToTheRedemptionPage)
{
    Start();
    OpenPage(QueryPageId(StructId::FundShares, 1), "基金份额");
    Settle();
    auto& holdings = Get<CQueryListCtrl>("queryList");
    ASSERT_EQ(holdings.RowCount(), 1);
    QTest::mouseDClick(holdings.viewport(), Qt::LeftButton, {},
                       holdings.visualRect(holdings.model()->index(0, 0)).center());
    Idle();
    EXPECT_EQ(Page().Id(), PageId::FundRedemption);
    EXPECT_EQ(Get<QLineEdit>("code").text(), "880001");
    EXPECT_EQ(Label("name"), "模拟成长基金");
    EXPECT_EQ(Label("maximum"), "20000.000");
}

// The dividend method, the conversion and the agreement's question, each refused, lost and unanswered.
TEST_F(FundJourney, TheOtherRequestsAreSentOnceWhateverTheCentreDoes)
{
    g_tradeSettings.cleanAfterOrder = false;
    Start();
    AnswerAllOthers(Button::Ok);
    struct page_case {
        PageId page;
        const char* title;
        StructId request;
        std::function<void()> fill;
    };
    const page_case cases[] = {
        {PageId::FundDividendMethod, "基金分红设置", StructId::SetDividendMethod, [] {}},
        {PageId::FundConversion, "基金转换", StructId::FundConversion,
         [] {
             Type("targetCode", "880002");
             Type("quantity", "10");
         }},
        {PageId::JoinWealth, "参与理财", StructId::ProductAgreement, [] { Type("quantity", "100"); }},
    };
    const int64_t shares = SharesOf("880001");
    for (const page_case& page : cases) {
        Open(page.page, page.title);
        Code(page.page == PageId::JoinWealth ? "880101" : "880001");
        const int code = Centre().CodeOf(page.request);
        for (const int fault : {0, 1, 2}) {
            const size_t before = Centre().Requests(page.request).size();
            if (fault == 0)
                Centre().Spoil(Mishap::Refusal, code);
            else
                Centre().Inject(fault == 1 ? Fault::Drop : Fault::Silence, code);
            page.fill();
            Click("submit");
            ASSERT_TRUE(Eventually([&] { return Centre().Requests(page.request).size() == before + 1; })) << page.title;
            if (fault == 2)
                Clock::Advance(g_tradeSettings.answerTimeout);
            ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); })) << page.title;
            if (fault > 0) {
                Clock::Advance(g_serverOptions.reconnectInterval);
                ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
            }
            Settle();
            EXPECT_EQ(Centre().Requests(page.request).size(), before + 1) << page.title;
            EXPECT_TRUE(Get("submit").isEnabled()) << page.title;
        }
    }
    // Nothing went on from an agreement whose answer was refused or lost.
    EXPECT_TRUE(Centre().Requests(StructId::FundOrder).empty());
    EXPECT_EQ(SharesOf("880001"), shares - 10 - 10); // the lost and the unanswered conversions were made
    for (const QString& prompt : PromptTexts())
        EXPECT_FALSE(prompt.contains("合同号")) << prompt.toStdString();
}

TEST_F(FundJourney, ALongFundListComesPageByPageFromWhereTheCentreLeftOff)
{
    Centre().Options().pageLines = 2;
    Centre().Options().askBeforeNextPage = true;
    Start();
    Answer("记录太多,是否继续查询未完记录?", Button::Yes);
    Open(PageId::FundPurchase, "基金申购");
    EXPECT_THAT(Column("list", 0), ElementsAre("880001", "880002", "880003"));
    EXPECT_EQ(Centre().Requests(StructId::FundList).size(), 2u);
    // Asked for afresh, the list starts again at its top.
    CurrentSession().fundLists.clear();
    Open(PageId::FundRedemption, "基金赎回");
    Answer("记录太多,是否继续查询未完记录?", Button::No);
    Open(PageId::FundPurchase, "基金申购");
    EXPECT_THAT(Column("list", 0), UnorderedElementsAre("880001", "880002"));
    EXPECT_EQ(Centre().Requests(StructId::FundList).size(), 3u);
}

// The holdings come in pages: each is shown as it comes, and the page is ready for an order meanwhile.
TEST_F(FundJourney, HoldingsInPagesAreShownAsEachPageComes)
{
    Centre().Options().pageLines = 100;
    Customer().fundHoldings.clear();
    for (int n = 1; n <= 250; ++n)
        Customer().fundHoldings.push_back({"880001", n, n * kYuan});
    const int code = Centre().CodeOf(StructId::FundShares);
    Centre().Inject(Fault::Hold, code, 1, 1);
    Centre().Inject(Fault::Hold, code, 1, 2);
    Start();
    OpenPage(PageId::FundRedemption, "基金赎回");
    const auto rows = [] { return Get<CQueryListCtrl>("list").RowCount(); };
    for (const int shown : {100, 200}) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(Eventually([&] { return rows() == shown && Page().IsReady(); }));
        EXPECT_TRUE(Get("submit").isEnabled());
        EXPECT_TRUE(Get("code").isEnabled());
        // The next page is being asked for.
        ASSERT_TRUE(
            Eventually([&] { return Centre().Requests(StructId::FundShares).size() == size_t(shown / 100 + 1); }));
        Centre().ReleaseHeld();
    }
    ASSERT_TRUE(Eventually([&] { return rows() == 250 && !IsRequestBusy(); }));
    Settle();
    EXPECT_EQ(rows(), 250);
    Code("880001");
    EXPECT_EQ(Label("maximum"), "31375.000");

    // The line is lost after the first page: what came stays, and the page is ready.
    Centre().Inject(Fault::Drop, code, 1, 1);
    Answer("本次查询没有完成");
    Open(PageId::FundRedemption, "基金赎回");
    ASSERT_TRUE(Eventually([&] { return !CurrentSession().IsLoggedIn() && AllAnswered() && Page().IsReady(); }));
    Settle();
    EXPECT_EQ(rows(), 100);
    EXPECT_TRUE(Get("submit").isEnabled());
}

} // namespace
