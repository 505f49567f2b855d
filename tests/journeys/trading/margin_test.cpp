// Journeys through the margin pages of a credit account.

#include "journeys/trading/order_journey.h"
#include "platform/clock.h"
#include "practice/centre/trading_centre.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using F = FieldId;

namespace {

constexpr char kCreditAccount[] = "10000005";

class MarginJourney : public OrderJourney {
protected:
    practice::centre::Customer& CreditCustomer() { return CustomerOf(kCreditAccount); }
    practice::centre::Money Debt() { return CreditCustomer().credit->debt; }
};

TEST_F(MarginJourney, AMarginBuyAtTheBestAskRaisesTheDebtByItsAmount)
{
    Start(kCreditAccount);
    Open(PageId::MarginBuy, "600000");
    Screenshot(*Page().window(), "margin_buy");
    const QString price = Price();
    EXPECT_EQ(price, Get<QLabel>("卖一").text());
    EXPECT_EQ(Get<QLabel>("name").text(), "浦发银行");
    // The credit line, as the prices are: two decimals for a share, three for a fund.
    EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{2})"));

    Answer("操作类别: 融资买入\r\n股票代码: 600000\r\n股票名称: 浦发银行\r\n委托价格: " + price +
           "\r\n委托数量: 100股.");
    Answer("证券系统返回的合同号:");
    Type("quantity", "100");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Idle();
    EXPECT_THAT(Sent(F::Operation), ElementsAre("69"));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100"));
    EXPECT_THAT(Sent(F::Price), ElementsAre(price));
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::HoldingKind), "88");
    EXPECT_EQ(Debt(), qRound64(price.toDouble() * 1000) * 100);
    EXPECT_EQ(Get<QLineEdit>("code").text(), "");
    Type("code", "510050");
    Idle();
    EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{3})"));
}

TEST_F(MarginJourney, EachBusinessSendsItsOperationAndTheReturnsTakeNoPrice)
{
    Start(kCreditAccount);
    AnswerAllOthers(Button::Ok);
    for (const auto& [page, operation] : std::vector<std::pair<PageId, QString>>{{PageId::ShortSell, "70"},
                                                                                 {PageId::BuyToCover, "71"},
                                                                                 {PageId::ReturnShares, "73"},
                                                                                 {PageId::CollateralTransfer, "74"}}) {
        Open(page, "600036");
        if (page == PageId::CollateralTransfer)
            Screenshot(*Page().window(), "margin_transfer");
        Order("100");
        EXPECT_EQ(Sent(F::Operation).last(), operation);
        // Where no price is shown the quote's still goes out.
        EXPECT_GT(Sent(F::Price).last().toDouble(), 0);
        EXPECT_EQ(Centre().Requests(StructId::Order).back().Text(F::OrderKind),
                  page == PageId::CollateralTransfer ? "0" : "-1");
    }
    EXPECT_THAT(PromptTexts().join('\n').toStdString(), HasSubstr("操作类别: 划入"));
    EXPECT_EQ(CreditCustomer().credit->lentShares.at("600036"), 500 + 100 - 100 - 100);
}

TEST_F(MarginJourney, ARepaymentGoesOutAsTheConfirmedAmountAndLowersTheDebt)
{
    Start(kCreditAccount);
    CreditCustomer().credit->debt = 5000 * 1000;
    OpenPage(PageId::RepayCash, "现金还款");
    Idle();
    Screenshot(*Page().window(), "margin_repay");
    EXPECT_EQ(Get<QLabel>("maximum").text(), "5000.00");
    Answer("操作类别: 现金还款\r\n还款金额: 1200.5 元");
    Answer("还款操作成功!");
    Type("quantity", "1200.5");
    Press(Qt::Key_Return);
    Idle();
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("1200.5"));
    EXPECT_THAT(Sent(F::Code), ElementsAre(""));
    EXPECT_EQ(Debt(), (5000 * 1000) - 1'200'500);
    EXPECT_EQ(Get<QLabel>("maximum").text(), "3799.50");
}

TEST_F(MarginJourney, NothingDoubtfulIsSent)
{
    Start(kCreditAccount);
    g_tradeSettings.autoConfirmCode = false;
    Open(PageId::MarginBuy, "600000");
    Press(Qt::Key_Return);
    Idle();
    for (const auto& [code, price, quantity, prompt] :
         std::vector<std::array<QString, 4>>{{"", "10", "100", "请输入证券代码!"},
                                             {"60000", "10", "100", "输入的证券代码无效!"},
                                             {"600000", "", "100", "请输入交易价格!"},
                                             {"600000", "0", "100", "输入的交易价格无效!"},
                                             {"600000", "10", "", "请输入交易数量!"},
                                             {"600000", "10", "0", "输入的交易数量无效!"}}) {
        Get<QLineEdit>("code").setText(code);
        Get<QLineEdit>("price").setText(price);
        Get<QLineEdit>("quantity").setText(quantity);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    Answer("操作类别: 融资买入", Button::Cancel);
    Get<QLineEdit>("code").setText("600000");
    Order("100");
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
    EXPECT_EQ(Debt(), 0);
}

TEST_F(MarginJourney, ARefusedLostOrFailedOrderIsReportedOnceAndLeavesThePageReady)
{
    Start(kCreditAccount);
    g_tradeSettings.cleanAfterOrder = false;
    Open(PageId::MarginBuy, "600000");
    const int code = Centre().CodeOf(StructId::Order);
    const std::vector<std::pair<std::function<void()>, QString>> faults = {
        {[&] { Centre().Spoil(Mishap::Refusal, code); }, "证券系统返回的原因"},
        {[&] { Centre().Spoil(Mishap::NegativeStatus, code); }, "错误代码"},
        {[&] { Centre().Inject(Fault::Drop, code); }, ""},
    };
    for (size_t n = 0; n < faults.size(); ++n) {
        faults[n].first();
        Answer("操作类别: 融资买入");
        AnswerAllOthers(Button::Ok);
        Order("100");
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
        Idle();
        EXPECT_EQ(Centre().Requests(StructId::Order).size(), n + 1);
        if (!faults[n].second.isEmpty()) {
            EXPECT_THAT(Prompts(), HasSubstr(faults[n].second.toStdString()));
        }
        EXPECT_THAT(Prompts(), Not(HasSubstr("合同号")));
    }
}

TEST_F(MarginJourney, ASilentCentreEndsTheOrderWithoutRepeatingIt)
{
    Start(kCreditAccount);
    Open(PageId::MarginBuy, "600000");
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    Answer("操作类别: 融资买入");
    AnswerAllOthers(Button::Ok);
    Type("quantity", "100");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 1; }));
    Press(Qt::Key_Return);
    Clock::Advance(g_tradeSettings.answerTimeout);
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("系统不会自动重发"));
    EXPECT_THAT(Prompts(), Not(HasSubstr("合同号")));
    EXPECT_TRUE(Get<QWidget>("submit").isEnabled());
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
}

// The habit of typing the price after the code, when the code has already moved on to the price: what lands in the
// quantity is refused as it stands, and never asked to be confirmed as 5,760 shares.
TEST_F(MarginJourney, APriceTypedIntoTheQuantityIsRefusedAsTyped)
{
    Start(kCreditAccount);
    Open(PageId::MarginBuy, "600036");
    Press(Qt::Key_Return);
    Answer("输入的交易数量无效!");
    TypeKeys("57.60");
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("quantity").text(), "57.60");
    EXPECT_THAT(Prompts(), Not(HasSubstr("5760")));
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());

    Answer("委托数量: 100股.");
    Answer("证券系统返回的合同号:");
    Order("100");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100"));
}

} // namespace
