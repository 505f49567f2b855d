// The single-order pages on the paths that are easy to miss: exercise, the Shenzhen market kinds, a bond sold in lots,
// a quote that the centre refuses, a silent centre.
#include "journeys/trading/order_journey.h"

#include "trading/pages/page_messages.h"
#include "trading/pages/page_table.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/settings/trade_settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;

namespace {

TEST_F(OrderJourney, AWarrantIsExercisedUpToWhatIsHeld)
{
    Start();
    Open(PageId::WarrantExercise, "580000");
    EXPECT_EQ(Get<QLabel>("maximum").text(), "10000");
    EXPECT_FALSE(Get<QLineEdit>("price").text().isEmpty());
    Answer("操作类别: 行权\r\n股票代码: 580000  宝钢JTB1 ");
    Answer("合同号");
    Order("1000");
    EXPECT_THAT(Sent(F::Code), ElementsAre("580000"));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("1000"));
    EXPECT_THAT(Sent(F::Operation), ElementsAre(QString::number(int(OrderOperation::Exercise))));
}

TEST_F(OrderJourney, AShenzhenMarketOrderOffersItsExchangesKinds)
{
    Start();
    Open(PageId::MarketBuy, "000001");
    auto& kinds = Get<QComboBox>("kind");
    ASSERT_EQ(kinds.count(), 5);
    EXPECT_EQ(kinds.itemText(4), "全额成交或撤销");
    kinds.setCurrentIndex(4);
    Answer("委托方式: 全额成交或撤销");
    Answer("合同号");
    Order("100");
    EXPECT_THAT(Sent(F::OrderKind), ElementsAre("5"));
    EXPECT_THAT(Sent(F::Operation), ElementsAre(QString::number(int(OrderOperation::MarketBuy))));
    EXPECT_EQ(Sent(F::Price).value(0).toDouble(), 0);
    EXPECT_TRUE(Sent(F::HolderCode).value(0).startsWith("01")); // a Shenzhen shareholder
}

TEST_F(OrderJourney, ABondIsSoldInLotsTwiceAlike)
{
    Start();
    g_serverOptions.shanghaiBondUnit = 1;
    g_tradeSettings.cleanAfterOrder = false;
    AnswerAllOthers(Button::Ok);
    Open(PageId::Sell, "010107");
    EXPECT_EQ(Get<QLabel>("maximum").text(), "100"); // of 1,000 sheets
    Order("10");
    Order("10");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100"));
    EXPECT_THAT(Prompts(), HasSubstr("委托数量: 10手"));
}

TEST_F(OrderJourney, ARefusedOrUnreadableQuoteLeavesTheSellPageReadyWithItsMaximum)
{
    Start();
    AnswerAllOthers(Button::Ok);
    for (const Mishap mishap : {Mishap::Refusal, Mishap::UnreadableRecord}) {
        Centre().Spoil(mishap, Centre().CodeOf(StructId::Quote));
        Open(PageId::Sell, "600036");
        EXPECT_EQ(Get<QLabel>("买一").text(), "");
        EXPECT_EQ(Get<QLabel>("maximum").text(), "5000");
        Type("price", "57.00");
        Order("100");
    }
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100"));
}

// A maximum that cannot be read is told; one that the centre refuses leaves the maximum as it was, silently. Either
// way the page stays ready and the order can still go.
TEST_F(OrderJourney, AnUnreadableMaximumIsToldAndTheBuyPageStaysReady)
{
    Start();
    AnswerAllOthers(Button::Ok);
    for (const auto& [mishap, told] : {std::pair(Mishap::UnreadableRecord, true), {Mishap::Refusal, false}}) {
        SCOPED_TRACE(told);
        const qsizetype before = PromptTexts().count("创建字典数据错误");
        Centre().Spoil(mishap, Centre().CodeOf(StructId::MaxQuantity));
        Open(PageId::Buy, "600036");
        EXPECT_EQ(Get<QLabel>("maximum").text(), "");
        EXPECT_EQ(PromptTexts().count("创建字典数据错误"), before + (told ? 1 : 0));
        Order("100");
    }
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100"));
}

TEST_F(OrderJourney, AnOrderAnswerThatHoldsNothingIsToldAsUnsuccessful)
{
    Start();
    AnswerAllOthers(Button::Ok);
    const int order = Centre().CodeOf(StructId::Order);
    Open(PageId::Sell, "600036");
    Centre().Spoil(Mishap::EmptyRecord, order);
    Order("100");
    EXPECT_THAT(Prompts(), HasSubstr("卖出交易请求不成功!"));

    Centre().Spoil(Mishap::EmptyRecord, order);
    const WhenShown popUp("闪电买入", [](QWidget& dialog) {
        Type("quantity", "100", &dialog);
        Click("submit", &dialog);
    });
    EXPECT_TRUE(g_runQuickOrder({QuickOrderSide::Buy, "600000", "浦发银行", "8.00"}, MainTradeWindow()));
    EXPECT_THAT(Prompts(), HasSubstr("买入交易请求不成功!"));
    EXPECT_THAT(Prompts(), testing::Not(HasSubstr("合同号")));
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 2U);
}

// While its order is out the quick order stays open, since the order's fate must be known, and says what it waits for.
TEST_F(OrderJourney, AQuickOrderOutSaysItWaitsForTheAnswerAndStays)
{
    Start();
    AnswerAllOthers(Button::Ok);
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    const WhenShown popUp("闪电买入", [this](QWidget& dialog) {
        const auto* waiting = dialog.findChild<QLabel*>("waiting");
        ASSERT_TRUE(waiting);
        EXPECT_FALSE(waiting->isVisible());
        Type("quantity", "100", &dialog);
        Click("submit", &dialog);
        ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 1; }));
        EXPECT_TRUE(Get<QLabel>("waiting", &dialog).isVisible());
        EXPECT_EQ(Get<QLabel>("waiting", &dialog).text(), "委托已发送,等待应答…");
        EXPECT_FALSE(Get("cancel", &dialog).isEnabled());
        Screenshot(dialog, "quick_order_waiting");
        Press(Qt::Key_Escape);
        DeliverEvents();
        EXPECT_TRUE(dialog.isVisible());
        Clock::Advance(g_tradeSettings.answerTimeout);
    });
    g_runQuickOrder({QuickOrderSide::Buy, "600000", "浦发银行", "8.00"}, MainTradeWindow());
    EXPECT_THAT(Prompts(), HasSubstr("系统不会自动重发"));
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1U);
}

TEST_F(OrderJourney, ASilentCentreGetsTheOrderOnceAndThePageComesBack)
{
    Start();
    g_tradeSettings.cleanAfterOrder = false;
    AnswerAllOthers(Button::Ok);
    Open(PageId::Buy, "600036");
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    Type("quantity", "100");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 1; }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("系统不会自动重发"));
    EXPECT_THAT(Prompts(), testing::Not(HasSubstr("合同号")));

    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
    Idle();
    Order("100");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100"));
    EXPECT_THAT(Prompts(), HasSubstr("合同号"));
}

} // namespace
