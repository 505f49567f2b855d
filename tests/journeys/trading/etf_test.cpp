// Journeys through the ETF pages: creation and redemption with money, and subscription with a component share.

#include "journeys/trading/order_journey.h"
#include "platform/clock.h"
#include "practice/centre/trading_centre.h"
#include "trading/session/environment.h"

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
constexpr char kHolder[] = "A100000001";
constexpr char kEtf[] = "510050";

class EtfJourney : public OrderJourney {
protected:
    // A creation hands in the components that cash may not stand in for: 400 of 600028 in each unit.
    EtfJourney()
    {
        practice::centre::Customer& customer = CustomerOf(kAccount);
        customer.AddShares(*customer.FindHolder(kHolder), "600028", 4000, 0);
    }

    int64_t Held(const QString& code)
    {
        for (const auto& position : CustomerOf(kAccount).positions)
            if (position.code == code && position.holder.code == kHolder)
                return position.quantity;
        return 0;
    }
    practice::centre::Money Cash() { return CustomerOf(kAccount).MainCash().balance; }
    QStringList SentEtf(FieldId field) { return SentOf(StructId::EtfSubscription, field); }
    QStringList SentOf(StructId id, FieldId field)
    {
        QStringList values;
        for (const auto& request : Centre().Requests(id))
            values << request.Text(field);
        return values;
    }
};

TEST_F(EtfJourney, ACreationAndARedemptionReachTheCentreOnceAsConfirmed)
{
    Start(kAccount);
    Open(PageId::EtfOrder, kEtf);
    Screenshot(*Page().window(), "etf_order");
    EXPECT_EQ(Get<QLabel>("name").text(), "50ETF");
    // The ETF's own answer gives the funds in yuan and fen.
    EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{2})"));
    EXPECT_FALSE(Get<QLabel>("maximum").text().isEmpty());
    EXPECT_THAT(SentOf(StructId::EtfSubscriptionInfo, F::EtfOperation), ElementsAre("0"));
    EXPECT_FALSE(Page().findChild<QWidget*>("explanation")->isVisible()); // only beside the subscription with shares

    const auto cash = Cash();
    Answer("操作类别: 申购\r\nETF 代码: 510050 50ETF\r\n股东代码: A100000001\r\n申购份额: 10000 份");
    Answer("以股东代码 A100000001进行交易,证券系统返回的合同号:");
    Order("10000");
    EXPECT_THAT(SentEtf(F::EtfOperation), ElementsAre("0"));
    EXPECT_THAT(SentEtf(F::EtfCode), ElementsAre(kEtf));
    EXPECT_THAT(SentEtf(F::EtfQuantity), ElementsAre("10000"));
    EXPECT_THAT(SentEtf(F::Code), ElementsAre(""));
    EXPECT_THAT(SentEtf(F::HolderCode), ElementsAre(kHolder));
    EXPECT_EQ(Held(kEtf), 10000);
    EXPECT_LT(Cash(), cash);
    EXPECT_TRUE(Get<QLineEdit>("code").text().isEmpty());

    Choose("operation", "ETF赎回");
    Type("code", kEtf);
    Idle();
    EXPECT_EQ(Get<QLabel>("maximum").text(), "10000");
    Answer("操作类别: 赎回\r\nETF 代码: 510050 50ETF\r\n股东代码: A100000001\r\n赎回份额: 10001 份\r\n\r\n\r\n"
           "赎回份额大于赎回上限,交易可能不会成功!",
           Button::Cancel);
    Order("10001");
    Answer("赎回份额: 10000 份");
    Answer("证券系统返回的合同号:");
    Order("10000");
    EXPECT_THAT(SentEtf(F::EtfOperation), ElementsAre("0", "1"));
    EXPECT_EQ(Held(kEtf), 0);
}

TEST_F(EtfJourney, ASubscriptionWithSharesHandsInTheComponent)
{
    Start(kAccount);
    SetIni(BrokerConfigPath(), "WTURL", "ETFURL", "http://localhost/etf.html");
    Open(PageId::EtfStockSubscription, kEtf);
    Screenshot(*Page().window(), "etf_stock_subscription");
    EXPECT_EQ(Get<QLabel>("name").text(), "50ETF");
    EXPECT_TRUE(Get<QLineEdit>("component").hasFocus());
    EXPECT_TRUE(Get<QWidget>("explanation").isVisible());
    EXPECT_FALSE(Page().findChild<QWidget*>("operation")->isVisible());
    Answer("请输入成份股代码!");
    Click("submit");
    Idle();

    TypeKeys("600036");
    Idle();
    EXPECT_EQ(Get<QLabel>("maximum").text(), "5000"); // what the shareholder holds of it
    EXPECT_TRUE(Get<QLineEdit>("quantity").hasFocus());
    Answer("请输入用于认购的成份股数量!");
    Order("0");
    Answer("认购数量: 6000 股\r\n\r\n\r\n\r\n\r\n用于认购的股数大于该股票的持仓!交易可能不会成功!", Button::Cancel);
    Order("6000");
    EXPECT_TRUE(Centre().Requests(StructId::EtfSubscription).empty());

    Answer("操作类别: ETF股票认购\r\n股票代码: 600036\r\nETF 代码: 510050 50ETF\r\n股东代码: A100000001\r\n认购数量: "
           "1000 股");
    Answer("证券系统返回的合同号:");
    const size_t queries = Centre().Requests(StructId::Positions).size();
    Order("1000");
    EXPECT_THAT(SentEtf(F::EtfOperation), ElementsAre("2"));
    EXPECT_THAT(SentEtf(F::Code), ElementsAre("600036"));
    EXPECT_EQ(Held("600036"), 4000);
    EXPECT_GT(Held(kEtf), 0);
    EXPECT_GT(Centre().Requests(StructId::Positions).size(), queries); // the holdings afresh

    // Enter in the code asks the centre about the holding for a subscription with shares.
    Type("code", kEtf);
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::Operation), "2");
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::HoldingKind), "76");
    // Here the holding gives the funds in yuan and fen, though the ETF's prices have three decimals.
    EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{2})"));
}

TEST_F(EtfJourney, IncompleteInputsAreRefusedAndNothingIsSent)
{
    Start(kAccount);
    Open(PageId::EtfOrder, "");
    for (const auto& [code, prompt] :
         std::vector<std::pair<QString, QString>>{{"", "请输入ETF代码!"}, {"51005", "请输入完整的证券代码!"}}) {
        Get<QLineEdit>("code").setText(code);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    Type("code", kEtf);
    Idle();
    Answer("请输入申购份额!");
    Click("submit");
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::EtfSubscription).empty());
}

TEST_F(EtfJourney, ARefusedSilentOrLostOrderIsReportedOnceAndLeavesThePageReady)
{
    Start(kAccount);
    g_tradeSettings.cleanAfterOrder = false;
    Open(PageId::EtfOrder, kEtf);
    const int code = Centre().CodeOf(StructId::EtfSubscription);
    Centre().Spoil(Mishap::Refusal, code);
    Answer("操作类别: 申购");
    Answer("以股东代码 A100000001进行交易,证券系统返回的原因:\r\n");
    Order("10000");
    EXPECT_EQ(Held(kEtf), 0);

    Centre().Inject(Fault::Silence, code);
    Answer("操作类别: 申购");
    Type("quantity", "10000");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::EtfSubscription).size() == 2; }));
    EXPECT_FALSE(Get<QWidget>("submit").isEnabled()); // while the order is out
    Press(Qt::Key_Return);
    Clock::Advance(g_tradeSettings.answerTimeout);
    Answer("系统不会自动重发");
    Idle();
    EXPECT_TRUE(Get<QWidget>("submit").isEnabled());
    // While the line is down nothing goes out, and the page tells it as a notice.
    std::vector<std::pair<QString, PromptIcon>> shown;
    SetPromptHandler([&](const Prompt& prompt) {
        shown.emplace_back(prompt.text, prompt.icon);
        return Button::Ok;
    });
    Order("10000");
    StartPromptScript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::pair(QString("下单请求提交失败"), PromptIcon::Information));
    EXPECT_EQ(Centre().Requests(StructId::EtfSubscription).size(), 2u);

    AwaitNewLine();
    Centre().Inject(Fault::Drop, code);
    Answer("操作类别: 申购");
    AnswerAllOthers(Button::Ok);
    Order("10000");
    ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::EtfSubscription).size(), 3u);
    EXPECT_THAT(Prompts(), Not(HasSubstr("合同号")));
    EXPECT_EQ(Held(kEtf), 20000); // the silent and the lost one, once each
}

} // namespace

namespace {

// The real confirmation, where the settings want the trading password: the order goes out once it was typed.
TEST_F(EtfJourney, TheConfirmationAsksForTheTradingPasswordWhereTheSettingsWantIt)
{
    Start(kAccount);
    Open(PageId::EtfOrder, kEtf);
    const auto confirmation = ConfirmWithTradePassword("提示");
    Order("10000");
    EXPECT_EQ(Centre().Requests(StructId::EtfSubscription).size(), 1u);
    EXPECT_EQ(Held(kEtf), 10000);
}

} // namespace

namespace {

TEST_F(EtfJourney, ALineLostWhileThePageAsksAboutTheCodeIsAskedAgainOnTheNewLine)
{
    Start(kAccount);
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::EtfSubscriptionInfo));
    AnswerAllOthers(Button::Ok);
    Open(PageId::EtfOrder, kEtf);
    EXPECT_TRUE(Get<QLabel>("name").text().isEmpty());
    AwaitNewLine();
    EXPECT_EQ(Get<QLabel>("name").text(), "50ETF");
    EXPECT_EQ(Centre().Requests(StructId::EtfSubscriptionInfo).size(), 2u);
}

} // namespace

namespace {

TEST_F(EtfJourney, WithoutAutomaticCodesOnlyEnterAsksAboutTheCode)
{
    Start(kAccount);
    g_tradeSettings.autoConfirmCode = false;
    Open(PageId::EtfOrder, kEtf);
    EXPECT_TRUE(Centre().Requests(StructId::EtfSubscriptionInfo).empty());
    EXPECT_TRUE(Get<QLabel>("name").text().isEmpty());
    // Enter asks about the holding alone, which gives the upper limit, and the funds as the ETF's prices are.
    Press(Qt::Key_Return);
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::EtfSubscriptionInfo).empty());
    ASSERT_EQ(Centre().Requests(StructId::HoldingOfCode).size(), 1u);
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::Code), kEtf);
    EXPECT_TRUE(Get<QLineEdit>("quantity").hasFocus());
    EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), testing::MatchesRegex(R"([0-9]+\.[0-9]{3})"));
    EXPECT_FALSE(Get<QLabel>("maximum").text().isEmpty());

    // The quantity reads as the number that goes out.
    TypeKeys("00200");
    EXPECT_EQ(Get<QLineEdit>("quantity").text(), "200");
}

// The holding names no operation: its upper limit stands for a redemption as for a creation. A bond's units give way to
// shares with the code that follows it.
TEST_F(EtfJourney, TheHoldingGivesARedemptionItsLimitAndABondsUnitsGiveWayToShares)
{
    Centre().Script(StructId::HoldingOfCode, [](const WtLine&) {
        CWtCommon holding;
        holding.AddLine(WtLine().SetItemValue(F::Available, "1.234").SetItemValue(F::MaxQuantity, "7777"));
        return holding;
    });
    Start(kAccount);
    g_tradeSettings.autoConfirmCode = false;
    OpenPage(PageId::EtfOrder, "委托");
    Idle();
    Choose("operation", "ETF赎回");
    const auto enterCode = [this](const QString& code) {
        Type("code", code);
        Press(Qt::Key_Return);
        Idle();
    };
    enterCode(kEtf);
    EXPECT_EQ(Get<QLabel>("maximum").text(), "7777");

    const auto units = [this] {
        QStringList texts;
        for (const QLabel* label : Page().findChildren<QLabel*>())
            if (label->isVisible() && QStringList{"份", "股", "手", "张"}.contains(label->text()))
                texts << label->text();
        return texts;
    };
    enterCode("010107");
    EXPECT_THAT(units(), Not(testing::Contains("股")));
    enterCode("600036");
    EXPECT_THAT(units(), testing::Each(testing::Eq("股")));
    EXPECT_FALSE(units().isEmpty());
}

} // namespace
