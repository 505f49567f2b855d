#include "journeys/trading/order_journey.h"

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/exports/qx.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/page_messages.h"
#include "trading/pages/page_table.h"
#include "trading/session/host_api.h"
#include "trading/session/settings/trade_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;
using practice::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using F = FieldId;

namespace {

TEST_F(OrderJourney, BuysAtTheBestAskByKeyboardAloneAndOnlyOnce)
{
    Start();
    Open(PageId::Buy, "600000");
    Screenshot(*Page().window(), "order_buy");
    const QString price = Price();
    EXPECT_EQ(price, Get<QLabel>("卖一").text());
    EXPECT_EQ(Get<QLabel>("name").text(), "浦发银行");
    EXPECT_GT(Get<QLabel>("maximum").text().toInt(), 0);

    Press(Qt::Key_Return);
    TypeKeys("100");
    Answer("委托价格: " + price + "\r\n委托数量: 100股");
    Answer("合同号");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    AnswerAllOthers(Button::Ok);
    Idle();
    EXPECT_THAT(Sent(F::Price), ElementsAre(price));
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100"));
    EXPECT_EQ(Get<QLineEdit>("code").text(), "");
}

TEST_F(OrderJourney, SellsAPositionAtTheMarket)
{
    Start();
    Open(PageId::MarketSell, "");
    auto& list = Get<CQueryListCtrl>("positions");
    emit list.RowDoubleClicked(0);
    Idle();
    const QString code = Get<QLineEdit>("code").text();
    EXPECT_TRUE(list.Row(0).cells.contains(code));
    EXPECT_GT(Get<QLabel>("maximum").text().toInt(), 0);
    Screenshot(*Page().window(), "order_sell");
    Answer("操作类别: 卖出");
    Answer("合同号");
    Order("100");
    EXPECT_THAT(Sent(F::Code), ElementsAre(code));
    EXPECT_EQ(Sent(F::Price).value(0).toDouble(), 1);
}

// The buy page marks the position of its code that its shareholder holds, also the row that was double-clicked for
// another shareholder of the code; a code typed takes the first row's shareholder.
TEST_F(OrderJourney, TheBuyPageMarksThePositionOfItsShareholder)
{
    Start();
    Open(PageId::Buy, "");
    auto& list = Get<CQueryListCtrl>("positions");
    ASSERT_GT(list.RowCount(), 1);
    const QString code = list.GetCellText(0, 0);
    ASSERT_EQ(list.GetCellText(1, 0), code); // held by another shareholder too
    for (const int row : {1, 0}) {
        list.selectRow(row);
        emit list.RowDoubleClicked(row);
        Idle();
        EXPECT_EQ(list.GetSelectedRow(), row);
    }

    Type("code", "");
    Idle();
    TypeKeys(code);
    Idle();
    EXPECT_EQ(list.GetSelectedRow(), 0);
}

TEST_F(OrderJourney, LotsGoOutAsSheetsEveryTimeAndSharesAsShares)
{
    Start();
    g_serverOptions.shanghaiBondUnit = 1;
    g_tradeSettings.cleanAfterOrder = false;
    AnswerAllOthers(Button::Ok);
    Open(PageId::Buy, "010107");
    Order("10");
    Order("10");
    Type("code", "600000");
    Idle();
    Order("100");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100", "100", "100"));
    EXPECT_THAT(Prompts(), HasSubstr("委托数量: 10手"));
}

// The funds available are shown as the prices are: two decimals for a share, three for a fund.
TEST_F(OrderJourney, TheFundsAvailableHaveTheDecimalsOfThePrices)
{
    Start();
    for (const PageId page : {PageId::Buy, PageId::BuyAndSell, PageId::BatchBuy}) {
        Open(page, "600000");
        EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), MatchesRegex(R"([0-9]+\.[0-9]{2})")) << int(page);
        Type("code", "510050");
        Idle();
        EXPECT_THAT(Get<QLabel>("funds").text().toStdString(), MatchesRegex(R"([0-9]+\.[0-9]{3})")) << int(page);
    }
}

TEST_F(OrderJourney, SplitsIntoPiecesWithOneSummary)
{
    Start();
    g_tradeSettings.stockSplitting = {true, 1};
    Open(PageId::Buy, "600000");
    Answer("委托数量: 35000股");
    Answer("自动分仓功能");
    Answer("成功次数4");
    Order("35000");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("10000", "10000", "10000", "5000"));
}

// A repo is lent in pieces by whichever switch of splitting is on, and the sell page goes back to the quantity.
TEST_F(OrderJourney, ARepoSaleIsSplitByTheSharesSwitchInTheReposVolume)
{
    Start();
    g_tradeSettings.stockSplitting = {true, 5};
    g_tradeSettings.repoSplitting = {false, 1};
    g_tradeSettings.cleanAfterOrder = false;
    g_serverOptions.shanghaiBondUnit = 0;
    Open(PageId::Sell, "201001");
    Answer("委托数量: 15000张");
    Answer("按确定分仓发送");
    Answer("自动分仓融券交易请求提交成功,成功次数2");
    Order("15000");
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("10000", "5000"));
    EXPECT_TRUE(Get("quantity").hasFocus());
}

TEST_F(OrderJourney, AnOrderWhoseQuestionsOutlastTheIdleLockIsNotSent)
{
    Start();
    g_tradeSettings.stockSplitting = {true, 1};
    g_tradeSettings.idleLock = 3min;
    Open(PageId::Buy, "600000");
    // The user walks away from the question about splitting and the window locks; a passer-by's 取消 there would
    // mean "send it whole".
    SetPromptHandler([](const Prompt& prompt) {
        if (!prompt.text.contains("自动分仓功能"))
            return Button::Ok;
        Clock::Advance(3min);
        EXPECT_TRUE(Eventually([] { return g_tradingLocked; }));
        return Button::Cancel;
    });
    Order("35000");
    EXPECT_TRUE(g_tradingLocked);
    EXPECT_THAT(Sent(F::Quantity), testing::IsEmpty());
}

TEST_F(OrderJourney, NothingDoubtfulIsSent)
{
    Start();
    g_tradeSettings.autoConfirmCode = false;
    g_serverOptions.unlimitedPriceDecimals = true;
    Open(PageId::Buy, "600000");
    Press(Qt::Key_Return);
    Idle();
    RefuseDoubtfulInputs();
    Answer("操作类别: 买入", Button::Cancel);
    Order("100");

    // A code that was changed, but not yet looked up.
    Type("code", "000001");
    Order("100");
    EXPECT_EQ(Get<QLabel>("name").text(), "平安银行");
    EXPECT_THAT(Sent(F::Code), testing::IsEmpty());
}

TEST_F(OrderJourney, ATypedNumberIsTakenWholeOrRefused)
{
    Start();
    Open(PageId::Buy, "");
    // The habit of a user who thinks the price comes next: the code's sixth digit has moved on to the price.
    TypeKeys("600036");
    Idle();
    Press(Qt::Key_Return);
    TypeKeys("57.60");
    EXPECT_EQ(Get<QLineEdit>("quantity").text(), "57.60");
    Answer("输入的交易数量无效!");
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("quantity").selectedText(), "57.60");

    Type("price", "10.5x");
    Type("quantity", "100");
    Answer("输入的交易价格无效!");
    Click("submit");
    Idle();

    Get<QLineEdit>("code").clear();
    Type("code", "6000a3");
    EXPECT_EQ(Get<QLineEdit>("code").text(), "6000a3");
    Answer("输入的证券代码无效!");
    Click("submit");
    Idle();
    EXPECT_THAT(Sent(F::Code), testing::IsEmpty());
}

TEST_F(OrderJourney, ALostLineNeitherRepeatsNorReportsAnOrder)
{
    Start();
    g_tradeSettings.stockSplitting = {true, 1};
    AnswerAllOthers(Button::Ok);
    Open(PageId::Buy, "600000");
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Order("20000");
    ASSERT_TRUE(Eventually([] { return Prompts().find("有0次成功") != std::string::npos; }));
    Idle();
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("10000"));
}

TEST_F(OrderJourney, PushedQuotesLeaveATypedPriceAlone)
{
    Start();
    Open(PageId::Buy, "600000");
    Type("price", "9.87");
    pushed_quote quote{.prevClose = 10, .askPrice = {10.5F}};
    quote.code = "600000";
    SendMsg(&Page(), HOST_PUSH_QUOTE, sizeof(quote), MsgParam(&quote));
    EXPECT_EQ(Get<QLabel>("卖一").text(), "10.50");
    EXPECT_EQ(Price(), "9.87");
}

TEST_F(OrderJourney, AHandedOverPriceIsTakenOnceAndThenLeftToTheUser)
{
    Start();
    QX_DoLevin(QX_BUY_PAGE, 0, "600036", "", "30.00", 0);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("code").text(), "600036");
    EXPECT_EQ(Price(), "30.00");

    Type("price", "31.00");
    pushed_quote quote{.prevClose = 57, .askPrice = {57.5F}};
    quote.code = "600036";
    SendMsg(&Page(), HOST_PUSH_QUOTE, sizeof(quote), MsgParam(&quote));
    EXPECT_EQ(Price(), "31.00");

    // The next opening hands nothing over.
    Open(PageId::Buy, "600036");
    EXPECT_EQ(Price(), Get<QLabel>("卖一").text());
}

TEST_F(OrderJourney, AQuickOrderShowsItsMaximumAndSendsLotsAsSheets)
{
    Start();
    g_serverOptions.shanghaiBondUnit = 1;
    for (const auto& [side, title] : {std::pair{QuickOrderSide::Buy, "闪电买入"}, {QuickOrderSide::Sell, "闪电卖出"}}) {
        Settle();
        const WhenShown popUp(title, [](QWidget& dialog) {
            EXPECT_TRUE(Eventually([&] { return Get<QLabel>("maximum", &dialog).text().toInt() > 0; }));
            if (dialog.windowTitle() == "闪电卖出") {
                EXPECT_EQ(Get<QLabel>("maximum", &dialog).text(), "100"); // of 1,000 sheets
            }
            Screenshot(dialog, "order_quick");
            Click("submit", &dialog);
        });
        Answer("委托数量: 2手");
        Answer("合同号");
        EXPECT_TRUE(g_runQuickOrder({side, "010107", "21国债⑺", "101.00", "2"}, MainTradeWindow()));
    }
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("20", "20"));
}

TEST_F(OrderJourney, AQuickOrderRefusesDoubtfulInputAndShowsTodaysOrdersOnlyWhenAccepted)
{
    Start();
    g_serverOptions.unlimitedPriceDecimals = true;
    Open(PageId::Buy, "600000");
    const QByteArray price = Price().toLatin1();
    const WhenShown doubtful("闪电买入", [](QWidget& dialog) {
        for (const auto& [typed, quantity, prompt] : std::vector<std::array<QString, 3>>{{"", "100", "请输入委托价格!"},
                                                                                         {"0", "100", "价格无效"},
                                                                                         {"8.123", "100", "价格无效"},
                                                                                         {"8", "", "请输入委托数量!"},
                                                                                         {"8", "0", "数量无效"}}) {
            Get<QLineEdit>("price", &dialog).setText(typed);
            Get<QLineEdit>("quantity", &dialog).setText(quantity);
            Answer(prompt);
            Click("submit", &dialog);
            ASSERT_TRUE(Eventually(AllAnswered));
        }
        ClickButton("取 消", &dialog);
    });
    EXPECT_EQ(QX_DoLevin(QX_QUICK_BUY, 0, "600000", "", price.constData(), 0), 0);
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());

    // Refused, then accepted; each time submitted twice.
    Centre().Spoil(practice::Mishap::Refusal, Centre().CodeOf(StructId::Order));
    AnswerAllOthers(Button::Ok);
    for (const bool accepted : {false, true}) {
        const WhenShown popUp("闪电买入", [](QWidget& dialog) {
            Type("quantity", "100", &dialog);
            Click("submit", &dialog);
            Click("submit", &dialog);
        });
        EXPECT_EQ(QX_DoLevin(QX_QUICK_BUY, 0, "600000", "", price.constData(), 0), 1);
        Idle();
        EXPECT_EQ(Page().Id() != PageId::Buy, accepted);
    }
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 2U);
    EXPECT_THAT(Prompts(), HasSubstr(practice::TradingCentre::kMishapText));
}

// The desktop may activate another window when the box goes; what is typed next still goes to the password.
TEST_F(OrderJourney, AfterThePasswordIsAskedForTheKeysGoToThePassword)
{
    Start();
    Open(PageId::Buy, "600000");
    Type("quantity", "100");
    g_tradeSettings.checkOrderPassword = true;
    SetPromptHandler({});
    const WhenShown confirmation("tradeMessage", [](QWidget& box) { ClickButton("确定", &box); });
    std::optional<WhenShown> refusal, again;
    const WhenShown password("密码确认", [&](QWidget& dialog) {
        refusal.emplace("tradeMessage", [&](QWidget& box) {
            EXPECT_EQ(Get<QLabel>("messageText", &box).text(), "请输入您的交易密码.");
            Page().window()->activateWindow();
            ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == Page().window(); }));
            ClickButton("确定", &box);
        });
        ClickButton("确定", &dialog);
        ASSERT_TRUE(refusal->Done());
        DeliverEvents();
        EXPECT_EQ(QApplication::activeWindow(), &dialog);
        EXPECT_EQ(QApplication::focusWidget(), FindWidget("confirmPassword", &dialog));
        StartPromptScript();
        if (QApplication::focusWidget() != FindWidget("confirmPassword", &dialog) ||
            QApplication::activeWindow() != &dialog) {
            // The keys would go elsewhere: no password is given, and the confirmation that comes back is declined.
            again.emplace("tradeMessage", [](QWidget& box) { ClickButton("取消", &box); });
            dialog.close();
            return;
        }
        Answer("合同号");
        TypeKeys(kPracticePassword);
        Press(Qt::Key_Return);
    });
    Click("submit");
    Idle();
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100"));
}

// Enter held down in the quantity sends the order once: the confirmation that it brings and the result after it each
// wait for a press of their own, and the page behind them takes none of the repeats.
TEST_F(OrderJourney, AHeldEnterAnswersNothingThatCameAfterItsPress)
{
    Start();
    Open(PageId::Buy, "600000");
    Type("quantity", "100");
    SetPromptHandler({});
    std::optional<HeldKey> enter;
    const auto staysThenTakesAPress = [&](QWidget& box, const QString& text) {
        EXPECT_THAT(Get<QLabel>("messageText", &box).text().toStdString(), HasSubstr(text.toStdString()));
        ASSERT_TRUE(Eventually([&] { return enter->RepeatsAt("tradeMessage") >= 3; }));
        enter->RepeatUnmarked();
        EXPECT_TRUE(box.isVisible());
        enter.reset();
        enter.emplace(Qt::Key_Return);
    };
    std::optional<WhenShown> result;
    const WhenShown confirmation("tradeMessage", [&](QWidget& box) {
        staysThenTakesAPress(box, "委托数量: 100股");
        result.emplace("tradeMessage", [&](QWidget& next) { staysThenTakesAPress(next, "合同号"); });
    });
    Get("quantity").setFocus();
    enter.emplace(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return result && result->Done() && !FindWindow("tradeMessage"); }));
    QWidget& window = *Page().window();
    ShowAndActivate(window); // as the window manager gives it the keyboard back
    QWidget* const focus = QApplication::focusWidget();
    ASSERT_TRUE(Eventually([&] { return enter->RepeatsAt(window.windowTitle()) >= 3; }));
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_FALSE(FindWindow("tradeMessage"));
    enter.reset();
    StartPromptScript();
    Idle();
    EXPECT_THAT(Sent(F::Quantity), ElementsAre("100"));
}

TEST_F(OrderJourney, APageStillWorksAfterAPopUpHasHadItsAnswers)
{
    Start();
    Open(PageId::Buy, "600000");
    const WhenShown popUp("闪电买入", [this](QWidget& dialog) {
        SendMsg(&Page(), UM_PAGE_REFRESH);
        Settle();
        ClickButton("取 消", &dialog);
    });
    EXPECT_FALSE(g_runQuickOrder({QuickOrderSide::Buy, "600000"}, MainTradeWindow()));
    g_answerTargetWnd = &Page();
    ShowAndActivate(*Page().window());
    Type("code", "000001");
    Idle();
    EXPECT_EQ(Get<QLabel>("name").text(), "平安银行");
}

TEST_F(OrderJourney, TheUsersFloorIsComparedInThousandths)
{
    g_tradeSettings = {.limitOrders = true, .sellLowPercent = 5, .maxQuantity = 1000};
    stock_order order{.side = OrderSide::Sell, .price = 9.69, .quantity = 100};
    EXPECT_FALSE(CheckOrder(order, {.prevClose = 10.2F}));
    order.price = 9.68;
    EXPECT_TRUE(CheckOrder(order, {.prevClose = 10.2F}));
}

} // namespace
