// Journeys through the page that subscribes and redeems exchange-listed funds.

#include "journeys/trading/order_journey.h"
#include "platform/clock.h"
#include "practice/centre/trading_centre.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/orders/quote_panel.h"
#include "trading/session/host_api.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using F = FieldId;
using practice::Fault;
using practice::Mishap;

namespace {

constexpr char kAccount[] = "10000001";
constexpr char kFund[] = "160105";

class ListedFundJourney : public OrderJourney {
protected:
    int64_t Held(const QString& code)
    {
        int64_t held = 0;
        for (const auto& position : CustomerOf(kAccount).positions)
            if (position.code == code)
                held += position.quantity;
        return held;
    }
    practice::centre::Money Cash() { return CustomerOf(kAccount).MainCash().balance; }
};

TEST_F(ListedFundJourney, ASubscriptionAndARedemptionReachTheCentreOnceAsConfirmed)
{
    Start(kAccount);
    Open(PageId::ListedFunds, kFund);
    Screenshot(*Page().window(), "listed_fund");
    EXPECT_EQ(Get<QLabel>("name").text(), "南方积配");
    EXPECT_FALSE(Get<QLabel>("funds").text().isEmpty());
    EXPECT_FALSE(Get<QLabel>("maximum").text().isEmpty()); // the money that may be spent
    EXPECT_FALSE(Get<QLabel>("卖一").text().isEmpty());
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::HoldingKind), "76");
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::OrderKind), "-1");
    EXPECT_EQ(Centre().Requests(StructId::MaxQuantity).back().Text(F::Operation), "79");

    // The funds as the fund's prices are, with three decimals; the field takes yuan, and every text says so.
    EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{3})"));
    const QString beyond = QString::number(Get<QLabel>("maximum").text().toLongLong() + 1);
    Answer("申购金额: " + beyond + ".00 元\r\n股东名称: 0100000001\r\n\r\n\r\n申购金额大于申购上限,交易可能不会成功!",
           Button::Cancel);
    Order(beyond);
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
    const auto cash = Cash();
    Answer("操作类别: 基金申购\r\n股票代码: 160105 南方积配\r\n申购金额: 5000.00 元\r\n股东名称: 0100000001\r\n");
    Answer("以股东代码 0100000001进行交易,证券系统返回的合同号:");
    Order("5000");
    EXPECT_THAT(Sent(F::Operation), ElementsAre("79"));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("5000"));
    EXPECT_EQ(Sent(F::Price).value(0).toDouble(), 1);
    EXPECT_EQ(Cash(), cash - 5000 * practice::centre::kYuan);
    const int64_t shares = Held(kFund);
    EXPECT_GT(shares, 0);
    EXPECT_TRUE(Get<QLineEdit>("code").text().isEmpty()); // cleared after the order

    // The redemption's limit is what the chosen shareholder holds, from the holdings fetched again. A double click on
    // the held row takes its fund.
    Choose("operation", "基金赎回");
    auto& list = Get<CQueryListCtrl>("positions");
    int held = 0;
    while (held < list.RowCount() && list.GetCellText(held, 0) != kFund)
        ++held;
    ASSERT_LT(held, list.RowCount());
    emit list.RowDoubleClicked(held);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("code").text(), kFund);
    EXPECT_TRUE(Get<QLineEdit>("quantity").hasFocus());
    EXPECT_EQ(Get<QLabel>("maximum").text(), QString::number(shares));
    const QString more = QString::number(shares + 1);
    Answer("操作类别: 基金赎回\r\n股票代码: 160105 南方积配\r\n赎回份额: " + more +
               " 份\r\n股东名称: 0100000001\r\n\r\n\r\n赎回份额大于赎回上限,交易可能不会成功!",
           Button::Cancel);
    Order(more);
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);

    Answer("操作类别: 基金赎回");
    Answer("证券系统返回的合同号:");
    Order(QString::number(shares));
    EXPECT_THAT(Sent(F::Operation), ElementsAre("79", "80"));
    EXPECT_EQ(Sent(F::Quantity).value(1), QString::number(shares));
    EXPECT_EQ(Held(kFund), 0);
}

// A code that trades in lots elsewhere (a bond) still takes its money and shares here as they are typed and confirmed.
TEST_F(ListedFundJourney, AnAmountGoesOutAsConfirmedWhateverTheCodesLot)
{
    Start(kAccount);
    Open(PageId::ListedFunds, "110001");
    Answer("申购金额: 200.00 元\r\n");
    Answer("");
    Order("200");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("200"));
}

TEST_F(ListedFundJourney, InputsAreCheckedInTheirOrder)
{
    Start(kAccount);
    Open(PageId::ListedFunds, "");
    // Enter goes down the operation, the shareholder and the code; Up goes back.
    Get<QComboBox>("operation").setFocus();
    Press(Qt::Key_Return);
    EXPECT_TRUE(Get<QComboBox>("holder").hasFocus());
    Press(Qt::Key_Down);
    EXPECT_TRUE(Get<QLineEdit>("code").hasFocus());
    Press(Qt::Key_Up);
    EXPECT_TRUE(Get<QComboBox>("holder").hasFocus());
    Press(Qt::Key_Up);
    EXPECT_TRUE(Get<QComboBox>("operation").hasFocus());
    Get<QLineEdit>("quantity").setFocus();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Get<QComboBox>("holder").hasFocus());
    for (const auto& [code, quantity, prompt] : std::vector<std::array<QString, 3>>{
             {"", "100", "请输入基金代码!"}, {"16010", "100", "请输入完整的基金代码!"}}) {
        Get<QLineEdit>("code").setText(code);
        Get<QLineEdit>("quantity").setText(quantity);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    Type("code", kFund);
    Idle();
    Answer("请输入申购金额!");
    Order("0");
    // A text that is no whole amount is kept to mend, and named as invalid rather than as missing.
    for (const QString typed : {"12.5", "abc"}) {
        Answer("输入的申购金额无效!");
        Order(typed);
        EXPECT_EQ(Get<QLineEdit>("quantity").selectedText(), typed);
    }
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
    Choose("operation", "基金赎回");
    EXPECT_TRUE(Get<QLabel>("maximum").text() == "0" || Get<QLabel>("maximum").text().isEmpty());
    Answer("请输入赎回份额!");
    Get<QLineEdit>("quantity").clear();
    Click("submit");
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
}

TEST_F(ListedFundJourney, ARefusedSilentOrLostOrderIsReportedOnceAndLeavesThePageReady)
{
    Start(kAccount);
    g_tradeSettings.cleanAfterOrder = false;
    Open(PageId::ListedFunds, kFund);
    const int code = Centre().CodeOf(StructId::Order);
    const auto cash = Cash();
    Centre().Spoil(Mishap::Refusal, code);
    Answer("操作类别: 基金申购");
    Answer("证券系统返回的原因");
    Order("1000");
    EXPECT_EQ(Cash(), cash);

    Centre().Inject(Fault::Silence, code);
    Answer("操作类别: 基金申购");
    Type("quantity", "1000");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 2; }));
    EXPECT_FALSE(Get<QWidget>("submit").isEnabled()); // while the order is out
    Press(Qt::Key_Return);
    Clock::Advance(g_tradeSettings.answerTimeout);
    Answer("系统不会自动重发");
    Idle();
    EXPECT_TRUE(Get<QWidget>("submit").isEnabled());
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 2u);
    // While the line is down nothing goes out, and the page says so as an error.
    Answer("操作类别: 基金申购");
    Answer("错误");
    Order("1000");
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 2u);
    EXPECT_THAT(Prompts(), HasSubstr("基金申购失败!"));

    AwaitNewLine();
    Centre().Inject(Fault::Drop, code);
    Answer("操作类别: 基金申购");
    AnswerAllOthers(Button::Ok);
    Order("1000");
    ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 3u);
    EXPECT_THAT(Prompts(), Not(HasSubstr("合同号")));
    // The silent and the lost one were placed once each, though their answers never came.
    EXPECT_EQ(Cash(), cash - 2000 * practice::centre::kYuan);
}

TEST_F(ListedFundJourney, AQuotePushedByTheHostShowsOnlyForThePagesFund)
{
    Start(kAccount);
    Open(PageId::ListedFunds, kFund);
    const auto push = [&](const char* code, float ask, size_t size = sizeof(pushed_quote)) {
        pushed_quote quote{.prevClose = 1, .last = ask, .askPrice = {ask}};
        quote.code = code;
        SendMsg(&Page(), HOST_PUSH_QUOTE, MsgParam(size), MsgParam(&quote));
    };
    push("160106", 1.5F);
    push(kFund, 1.5F, sizeof(pushed_quote) - 1);
    EXPECT_NE(Get<QLabel>("卖一").text(), "1.500");
    push(kFund, 1.25F);
    EXPECT_EQ(Get<QLabel>("卖一").text(), "1.250");
}

} // namespace

namespace {

// The real confirmation, where the settings want the trading password: the order goes out once it was typed.
TEST_F(ListedFundJourney, TheConfirmationAsksForTheTradingPasswordWhereTheSettingsWantIt)
{
    Start(kAccount);
    Open(PageId::ListedFunds, kFund);
    const auto confirmation = ConfirmWithTradePassword("交易确认");
    Order("1000");
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
}

} // namespace

namespace {

TEST_F(ListedFundJourney, ALineLostWhileThePageAsksAboutTheFundIsAskedAgainOnTheNewLine)
{
    Start(kAccount);
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Quote));
    AnswerAllOthers(Button::Ok);
    Open(PageId::ListedFunds, kFund);
    EXPECT_TRUE(Get<QLabel>("卖一").text().isEmpty());
    AwaitNewLine();
    EXPECT_FALSE(Get<QLabel>("卖一").text().isEmpty());
    EXPECT_EQ(Get<QLabel>("name").text(), "南方积配");
}

} // namespace

namespace {

// In the edition whose centre asks for them, a redemption names the held row's fund account and seat, and its limit
// is that row's shares.
TEST_F(ListedFundJourney, ARedemptionNamesTheHeldRowsAccountsWhereTheCentreAsks)
{
    Start(kAccount);
    Open(PageId::ListedFunds, kFund);
    Answer("操作类别: 基金申购");
    Answer("证券系统返回的合同号:");
    Order("2000");
    g_edition = Edition::Wemb;
    Choose("operation", "基金赎回");
    Type("code", kFund);
    Idle();
    EXPECT_EQ(Get<QLabel>("maximum").text(), QString::number(Held(kFund)));
    Answer("操作类别: 基金赎回");
    Answer("证券系统返回的合同号:");
    Order("100");
    EXPECT_EQ(Sent(F::Seat).value(1), "056001");
    EXPECT_EQ(Sent(F::FundAccount).value(1), kAccount);
    EXPECT_EQ(Sent(F::Seat).value(0), "");
}

} // namespace
