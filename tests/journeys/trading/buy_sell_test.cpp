#include "journeys/trading/order_journey.h"

#include "trading/orders/quote_panel.h"
#include "trading/pages/page_messages.h"
#include "trading/pages/page_table.h"
#include "trading/session/host_api.h"
#include "trading/session/settings/trade_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using F = FieldId;

namespace {

class BuySellJourney : public OrderJourney {
protected:
    void Open()
    {
        OpenPage(PageId::BuyAndSell, "对买对卖");
        Idle();
    }

    static QWidget* Left() { return &Get("left"); }
    static QWidget* Right() { return &Get("right"); }
    static QString Text(const QString& name, QWidget* side)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(&Get(name, side)))
            return edit->text();
        return Get<QLabel>(name, side).text();
    }

    void Code(const QString& code, QWidget* side)
    {
        Type("code", code, side);
        Idle();
    }

    void Order(const QString& quantity, QWidget* side)
    {
        Type("quantity", quantity, side);
        Press(Qt::Key_Return);
        Idle();
    }

    void Reconnect()
    {
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
        Idle();
    }
};

TEST_F(BuySellJourney, LinkedSidesShareTheCodeAndEachSendsOnlyItsOwnOrder)
{
    Start();
    Open();
    Code("600036", Left());
    Screenshot(*Page().window(), "order_buy_sell");
    EXPECT_EQ(Text("code", Right()), "600036");
    EXPECT_EQ(Text("name", Left()), "招商银行");
    EXPECT_EQ(Text("name", Right()), "招商银行");
    EXPECT_EQ(Text("price", Left()), Get<QLabel>("卖一").text());
    EXPECT_EQ(Text("price", Right()), Get<QLabel>("买一").text());
    EXPECT_GT(Text("maximum", Left()).toInt(), 0);
    EXPECT_EQ(Text("maximum", Right()), "5000"); // of the first of three holders
    const QString bid = Text("price", Right());

    // The host's quotes of this security show; another's do not.
    for (const char* code : {"600036", "600000"}) {
        pushed_quote quote{.prevClose = 10, .askPrice = {code == QString("600036") ? 10.5F : 20.5F}};
        quote.code = code;
        SendMsg(&Page(), HOST_PUSH_QUOTE, sizeof(quote), MsgParam(&quote));
    }
    EXPECT_EQ(Get<QLabel>("卖一").text(), "10.50");
    EXPECT_EQ(Text("price", Right()), bid); // typed or proposed, a price stays

    Answer("操作类别: 卖出\r\n股票代码: 600036  招商银行 \r\n委托价格: " + bid + "\r\n委托数量: 100股");
    Answer("合同号");
    Order("100", Right());
    EXPECT_THAT(Sent(F::Price), ElementsAre(bid));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100"));
    EXPECT_THAT(Sent(F::Operation), ElementsAre(QString::number(int(OrderOperation::Sell))));
    // Cleared is the side that sent, and the other with the code that it shares.
    EXPECT_EQ(Text("price", Right()), "");
    EXPECT_EQ(Text("code", Left()), "");
    EXPECT_EQ(Text("price", Left()), "");

    // Turning one side turns the other.
    Choose("direction", "卖出", Left());
    EXPECT_EQ(Get<QComboBox>("direction", Right()).currentText(), "买入");
    EXPECT_EQ(Get<QPushButton>("submit", Left()).text(), "卖出确认");
    EXPECT_EQ(Get<QPushButton>("submit", Right()).text(), "买入确认");
}

// Whatever the settings say of splitting, a side sends its order in one request; its confirmation names no limit price,
// and doubts the order's success only against the maximum that the side shows.
TEST_F(BuySellJourney, EachSideSendsItsOrderWholeAndWarnsOnlyOfWhatItShows)
{
    Start();
    g_tradeSettings.stockSplitting = {true, 1};
    g_tradeSettings.cleanAfterOrder = false;
    AnswerAllOthers(Button::Ok);
    Open();
    Code("600036", Left());
    Order("25000", Left());
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("25000"));
    EXPECT_THAT(Prompts(), Not(HasSubstr("自动分仓")));

    const double limitUp = Page().findChild<COrderQuotePanel*>()->Bounds().limitUp;
    ASSERT_GT(limitUp, 0);
    Type("price", PriceText(limitUp + 0.01, 2), Left());
    Order("100", Left());
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("25000", "100"));
    EXPECT_THAT(Prompts(), Not(HasSubstr("涨停价")));
    EXPECT_THAT(Prompts(), Not(HasSubstr("交易可能不会成功")));
    Order("999999", Right());
    EXPECT_THAT(Prompts(), HasSubstr("卖出数量大于最大可卖,交易可能不会成功!"));
}

// Once a maximum is in, the user goes on at the price, or past it where the kind takes none or he confirmed it; one
// who has gone to another box meanwhile stays there. A maximum that cannot be read is told, a refused one is not.
TEST_F(BuySellJourney, AMaximumTakesTheUserOnToThePriceOrTheQuantity)
{
    Start();
    Open();
    Code("600036", Left());
    EXPECT_TRUE(Get("price", Left()).hasFocus());
    for (const auto& [kind, next] : {std::pair("五档即成剩撤", "quantity"), {"限价委托", "price"}}) {
        Get("kind", Left()).setFocus();
        Choose("kind", kind, Left());
        Idle();
        EXPECT_TRUE(Get(next, Left()).hasFocus()) << kind;
    }
    const size_t asked = Centre().Requests(StructId::MaxQuantity).size();
    Type("price", "37.10", Left());
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::MaxQuantity).size(), asked + 1);
    EXPECT_TRUE(Get("quantity", Left()).hasFocus());

    Centre().Inject(Fault::Hold, Centre().CodeOf(StructId::MaxQuantity));
    Type("price", "37.20", Left());
    Press(Qt::Key_Tab);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::MaxQuantity).size() == asked + 2; }));
    Get("code", Right()).setFocus();
    Centre().ReleaseHeld();
    Idle();
    EXPECT_TRUE(Get("code", Right()).hasFocus());

    for (const auto& [mishap, price, told] :
         {std::tuple(Mishap::UnreadableRecord, "37.30", 1), {Mishap::Refusal, "37.40", 0}}) {
        const qsizetype before = PromptTexts().count("创建字典数据错误");
        const QString maximum = Text("maximum", Left());
        Centre().Spoil(mishap, Centre().CodeOf(StructId::MaxQuantity));
        if (told)
            Answer("创建字典数据错误");
        Type("price", price, Left());
        Press(Qt::Key_Return);
        Idle();
        EXPECT_EQ(PromptTexts().count("创建字典数据错误"), before + told) << price;
        EXPECT_EQ(Text("maximum", Left()), maximum) << price;
        EXPECT_TRUE(Get("quantity", Left()).hasFocus()) << price;
    }
}

// A quote whose choice of price holds none empties the price boxes that follow the quotes.
TEST_F(BuySellJourney, AQuoteWithoutTheChosenPriceEmptiesThePricesThatFollowIt)
{
    Start();
    g_tradeSettings.traceQuotes = true;
    Open();
    Code("600036", Left());
    ASSERT_FALSE(Text("price", Left()).isEmpty());
    ASSERT_FALSE(Text("price", Right()).isEmpty());
    pushed_quote quote{};
    quote.code = "600036";
    SendMsg(&Page(), HOST_PUSH_QUOTE, sizeof(quote), MsgParam(&quote));
    EXPECT_EQ(Text("price", Left()), "");
    EXPECT_EQ(Text("price", Right()), "");
}

TEST_F(BuySellJourney, ABondOnOneSideAndAShareOnTheOtherKeepTheirOwnUnitsAndLimits)
{
    Start();
    g_serverOptions.shanghaiBondUnit = 1;
    g_tradeSettings.cleanAfterOrder = false;
    // Against the other side's previous close, either order would be refused.
    g_tradeSettings.limitOrders = true;
    g_tradeSettings.buyUpPercent = g_tradeSettings.sellLowPercent = 10;
    g_tradeSettings.maxQuantity = 10'000;
    AnswerAllOthers(Button::Ok);
    Open();
    Click("linked");
    Type("quantity", "100", Left());
    Code("010107", Left());
    EXPECT_EQ(Text("quantity", Left()), ""); // typed in shares, it would now read as lots
    Code("600036", Right());
    Order("10", Left());
    Order("100", Right());
    Order("10", Left());
    EXPECT_THAT(Sent(F::Code), ElementsAre("010107", "600036", "010107"));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100", "100"));
    EXPECT_THAT(Prompts(), HasSubstr("委托数量: 10手"));
    EXPECT_THAT(Prompts(), HasSubstr("委托数量: 100股"));
}

TEST_F(BuySellJourney, AMarketSaleNamesNoPriceAndAClickedPriceFillsItsSide)
{
    Start();
    Open();
    Code("000001", Left());
    auto& kinds = Get<QComboBox>("kind", Right());
    kinds.setCurrentIndex(kinds.findData(4));
    Answer("委托方式: 五档即成剩撤");
    Answer("合同号");
    Order("100", Right());
    EXPECT_THAT(Sent(F::Price).value(0).toDouble(), 0);
    EXPECT_THAT(Sent(F::OrderKind), ElementsAre("4"));
    EXPECT_THAT(Sent(F::Operation), ElementsAre(QString::number(int(OrderOperation::MarketSell))));
    EXPECT_THAT(Prompts(), testing::Not(HasSubstr("委托价格")));

    // A right double click on a price orders on the right side at it.
    Code("600036", Left());
    kinds.setCurrentIndex(0);
    Type("quantity", "200", Right());
    const QString bid = Get<QLabel>("买二").text();
    Answer("委托价格: " + bid + "\r\n委托数量: 200股");
    Answer("合同号");
    auto& label = Get<QLabel>("买二");
    QTest::mouseDClick(&label, Qt::RightButton);
    Idle();
    EXPECT_EQ(Sent(F::Price).value(1), bid);
}

TEST_F(BuySellJourney, ACodeOfEitherExchangeIsAskedAboutAndARepoIsLent)
{
    Start();
    Open();
    Type("code", "000", Right());
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Text("code", Left()), "600000");
    EXPECT_EQ(Text("name", Left()), "浦发银行");
    {
        const WhenShown choice("请选择", [](QWidget& dialog) { Click("shenzhen", &dialog); });
        Code("159901", Left());
    }
    EXPECT_EQ(Text("name", Left()), "深100ETF");
    EXPECT_THAT(Get<QComboBox>("holder", Right()).currentText().toStdString(), testing::StartsWith("深A"));

    Code("201001", Left());
    const auto captions = [](QWidget* side) {
        QStringList texts;
        for (const QLabel* label : side->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(' ').toStdString();
    };
    EXPECT_THAT(captions(Right()), HasSubstr("融券数量:"));
    EXPECT_THAT(captions(Left()), HasSubstr("买入数量:"));
    Choose("direction", "买入", Right());
    EXPECT_THAT(captions(Left()), HasSubstr("融券数量:"));
}

TEST_F(BuySellJourney, NothingDoubtfulIsSentAndNothingTwice)
{
    Start();
    g_tradeSettings.autoConfirmCode = false;
    g_serverOptions.unlimitedPriceDecimals = true;
    g_tradeSettings.cleanAfterOrder = false;
    Open();
    Type("code", "600036", Right());
    Press(Qt::Key_Return);
    Idle();
    RefuseDoubtfulInputs(Right());
    // A code that was changed, but not yet looked up, is looked up first.
    Type("code", "000001", Left());
    Order("100", Left());
    EXPECT_EQ(Text("name", Right()), "平安银行");
    EXPECT_THAT(Sent(F::Code), IsEmpty());

    // Enter twice, one order.
    Type("quantity", "100", Left());
    Answer("操作类别: 买入");
    Answer("合同号");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("000001"));
}

TEST_F(BuySellJourney, AnOrderThatClearsBothCodesClearsWhatTheyDescribed)
{
    Start();
    g_tradeSettings.cleanAfterOrder = true;
    Open();
    Code("600036", Left());
    ASSERT_FALSE(Text("name", Right()).isEmpty());
    Answer("操作类别: 买入");
    Answer("合同号");
    Order("100", Left());
    for (QWidget* side : {Left(), Right()})
        for (const char* field : {"code", "name", "price", "maximum", "funds"})
            EXPECT_EQ(Text(field, side), "") << field;
    Answer("请输入证券代码!");
    Click("submit", Right());
    Idle();
}

TEST_F(BuySellJourney, ARefusingASilentOrALostCentreLeavesTheOrderUnrepeatedAndThePageReady)
{
    Start();
    g_tradeSettings.cleanAfterOrder = false;
    AnswerAllOthers(Button::Ok);
    Open();
    Code("600036", Left());
    Answer("卖出数量大于最大可卖,交易可能不会成功!");
    Answer("证券系统返回的原因");
    Order("99900", Right());
    EXPECT_EQ(Text("maximum", Right()), "5000");

    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    Type("quantity", "100", Left());
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 2; }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("系统不会自动重发"));
    EXPECT_TRUE(Get<QPushButton>("submit", Left()).isEnabled());
    // While the line is down, nothing goes out, and the user is told so.
    Answer("交易请求提交不成功!\r\n可能由于网络故障没有连接服务器");
    Order("150", Right());
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 2u);
    Reconnect();

    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Type("quantity", "200", Right());
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 3; }));
    ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !MainSession().IsLoggedIn(); }));
    Reconnect();
    Order("300", Right());
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("99900", "100", "200", "300"));
    EXPECT_EQ(QString::fromStdString(Prompts()).count("合同号"), 1);
}

} // namespace
