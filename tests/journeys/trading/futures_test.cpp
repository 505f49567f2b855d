// Journeys through the futures pages: orders that open and close, the conditional order form and the statement.

#include "journeys/trading/order_journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "practice/centre/trading_centre.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/page_messages.h"
#include "trading/special/parked_order_file.h"
#include "trading/special/parked_order_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using F = FieldId;

namespace {

constexpr char kFuturesAccount[] = "10000005";

class FuturesJourney : public OrderJourney {
protected:
    int64_t Lots(const QString& contract, int direction)
    {
        for (const auto& position : CustomerOf(kFuturesAccount).futuresPositions)
            if (position.contract == contract && position.direction == direction)
                return position.lots;
        return 0;
    }

    void OpenFutures()
    {
        OpenPage(PageId::FuturesOrder, "买卖委托");
        Idle();
    }

    // As a user does it: the contract typed, then on to the price, which the quote fills.
    void TakeContract(const QString& code)
    {
        Type("contract", code);
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
        Idle();
    }

    // Typed on the futures page and kept there: an open buys, a close sells.
    void Park(const QString& contract, const QString& offset, const QString& price, const QString& lots,
              bool hedge = false)
    {
        OpenFutures();
        Choose("direction", offset == "开仓" ? "买入" : "卖出");
        Choose("offset", offset);
        TakeContract(contract);
        Get<QCheckBox>("hedge").setChecked(hedge);
        Type("price", price);
        Type("quantity", lots);
        Answer("开 平 仓: " + offset);
        Answer("埋单委托填写成功!");
        Click("parkOrder");
        Idle();
    }

    void OpenParked()
    {
        OpenPage(PageId::ParkedFuturesOrders, "预埋单");
        Idle();
    }

    static QStringList Column(int column)
    {
        auto& shown = Get<CQueryListCtrl>("parkedOrders");
        QStringList cells;
        for (int row = 0; row < shown.RowCount(); ++row)
            cells << shown.GetCellText(row, column);
        return cells;
    }

    QStringList SentOrders(FieldId field)
    {
        QStringList values;
        for (const auto& request : Centre().Requests(StructId::Order))
            values << (request.fields.Has(field) ? request.Text(field) : "-");
        return values;
    }
};

TEST_F(FuturesJourney, AnOpenAndATodaysCloseMoveThePositionAndTheStatementPagesToItsEnd)
{
    Start(kFuturesAccount);
    Centre().Options().pageLines = 2;
    OpenFutures();
    auto& contracts = Get<CQueryListCtrl>("contracts");
    EXPECT_EQ(contracts.model()->rowCount(), 4);
    EXPECT_EQ(Centre().Requests(StructId::FuturesContracts).size(), 2u);
    EXPECT_EQ(Get<QComboBox>("contract").count(), 4);

    int row = 0;
    while (!contracts.Row(row).cells.contains("IF2701"))
        ++row;
    emit contracts.RowDoubleClicked(row);
    Idle();
    Screenshot(*Page().window(), "futures_order");
    EXPECT_EQ(Get<QLabel>("name").text(), "股指2701");
    EXPECT_EQ(Price(), Get<QLabel>("卖一").text());
    EXPECT_FALSE(Get<QLabel>("funds").text().isEmpty());
    const QString price = Price();
    const auto cash = CustomerOf(kFuturesAccount).MainCash().Available();

    // The confirmation gives the price with three decimals.
    Answer("买卖方向: 买入\r\n开 平 仓: 开仓\r\n合约代码: IF2701 股指2701\r\n委托价格: " +
           Format("%.3f", price.toDouble()) + "\r\n委托数量: 2 ");
    Answer("开仓交易,期货系统返回的合同号:");
    Type("quantity", "2");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Lots("IF2701", 0), 2);

    Choose("direction", "卖出");
    Choose("offset", "平今");
    TakeContract("IF2701");
    Answer("开 平 仓: 平今");
    Answer("平今交易,期货系统返回的合同号:");
    Order("2");
    EXPECT_EQ(Lots("IF2701", 0), 0);
    EXPECT_EQ(CustomerOf(kFuturesAccount).MainCash().Available(), cash); // the margin back, at no gain
    EXPECT_THAT(SentOrders(F::OpenClose), ElementsAre("0", "2"));
    EXPECT_THAT(SentOrders(F::ClosingOrder), ElementsAre("-", ""));
    EXPECT_THAT(SentOrders(F::Unit), ElementsAre("300", "300"));
    EXPECT_THAT(SentOrders(F::Price), ElementsAre(price, price));
    EXPECT_THAT(SentOrders(F::HolderCode), ElementsAre("F500000001", "F500000001"));

    OpenPage(PageId::FuturesStatement, "结算单");
    Idle();
    Click("query");
    Idle();
    Screenshot(*Page().window(), "futures_statement");
    const QString text = Get<QPlainTextEdit>("statement").toPlainText();
    EXPECT_TRUE(text.startsWith("\n模拟期货 日结算单"));
    EXPECT_THAT(text.toStdString(), HasSubstr("IF2701  买    开仓"));
    EXPECT_THAT(text.toStdString(), HasSubstr("IF2701  卖    平今"));
    EXPECT_THAT(text.toStdString(), HasSubstr("共2笔"));
    // Six lines, two to a page.
    QStringList positions;
    for (const auto& request : Centre().Requests(StructId::Statement))
        positions << request.Text(F::Position);
    EXPECT_THAT(positions, ElementsAre("0", "2", "4"));
    EXPECT_EQ(Centre().Requests(StructId::Statement).front().Text(F::Mode), "2");

    // A month of this year.
    Get<QRadioButton>("monthly").click();
    EXPECT_TRUE(Get<QComboBox>("month").isVisible());
    Click("query");
    Idle();
    const practice::CentreRequest monthly = Centre().Requests(StructId::Statement).back();
    EXPECT_EQ(monthly.Text(F::StartDate), QString::number(Clock::Today() / 100));
    EXPECT_EQ(monthly.Text(F::AgreementType), "1");
    EXPECT_THAT(Get<QPlainTextEdit>("statement").toPlainText().toStdString(), HasSubstr("月结算单"));
    EXPECT_THAT(Get<QPlainTextEdit>("statement").toPlainText().toStdString(), HasSubstr("共2笔"));
}

TEST_F(FuturesJourney, FuturesOrdersAndAConversionAreAmongTheDaysOrdersAndAnOpenOneIsCancelledThere)
{
    Start(kFuturesAccount);
    const auto& cash = CustomerOf(kFuturesAccount).MainCash();
    const auto available = cash.Available();
    // One lot at the quote's price fills; two hedging lots bid below it wait.
    OpenFutures();
    TakeContract("cu2702");
    Type("price", "68550");
    Answer("委托价格: 68550");
    Answer("开仓交易,期货系统返回的合同号:");
    Order("1");
    TakeContract("cu2702");
    Get<QCheckBox>("hedge").setChecked(true);
    Type("price", "68000");
    Answer("委托价格: 68000");
    Answer("开仓交易,期货系统返回的合同号:");
    Order("2");
    EXPECT_EQ(Lots("cu2702", 0), 1);
    EXPECT_EQ(available - cash.Available(), (34'275 + 68'000) * practice::centre::kYuan);

    Open(PageId::ConvertibleBonds, "110036");
    Type("quantity", "10"); // lots of ten sheets
    Answer("转股 '110036  招行转债'");
    Answer("证券系统返回的合同号:");
    Click("submit");
    Idle();

    const auto Rows = [&](const QString& function) {
        ChooseFunction(function);
        Settle();
        auto& list = Get<CQueryListCtrl>("queryList");
        const auto columns = list.Contents().columns;
        QStringList rows;
        for (int row = 0; row < list.RowCount(); ++row) {
            QStringList cells;
            for (const QString title : {"证券代码", "买卖标志", "开平", "投保", "状态说明", "成交数量"}) {
                const auto column = std::ranges::find(columns, title, &list_column::title) - columns.begin();
                if (column < qsizetype(columns.size()))
                    cells << list.Row(row).cells.value(column);
            }
            rows << cells.join(' ');
        }
        return rows;
    };
    EXPECT_THAT(Rows("当日委托"),
                testing::IsSupersetOf(
                    {"cu2702 买入 开仓 投机 已成 1", "cu2702 买入 开仓 套期保值 已报 0", "110036 转股   已成 100"}));
    Screenshot(Host(), "futures_day_orders");
    EXPECT_THAT(Rows("当日成交"), testing::IsSupersetOf({"cu2702 买入 开仓 投机 1", "110036 转股   100"}));
    EXPECT_FALSE(Rows("当日成交").join('\n').contains("套期保值")); // the open order has no trade
    ASSERT_THAT(Rows("撤单"), ElementsAre("cu2702 买入 开仓 套期保值 已报 0"));

    Answer("操作类别: 撤单\r\n买卖方向: 买入\r\n合约代码: cu2702 沪铜2702");
    Answer("总撤单次数1");
    auto& list = Get<CQueryListCtrl>("queryList");
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 1)).center());
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(available - cash.Available(), 34'275 * practice::centre::kYuan);
    EXPECT_THAT(Rows("当日委托"), testing::Contains("cu2702 买入 开仓 套期保值 已撤 0"));
}

TEST_F(FuturesJourney, NothingDoubtfulIsSentAndAMarketOrderIsRefused)
{
    Start(kFuturesAccount);
    OpenFutures();
    TakeContract("cu2702");
    for (const auto& [price, quantity, prompt] :
         std::vector<std::array<QString, 3>>{{"", "1", "请输入开仓价格!"},
                                             {"0", "1", "输入的开仓价格无效!"},
                                             {"10", "", "请输入开仓数量!"},
                                             {"10", "0", "输入的开仓数量无效!"}}) {
        Get<QLineEdit>("price").setText(price);
        Get<QLineEdit>("quantity").setText(quantity);
        Answer(prompt);
        Click("submit");
        Idle();
    }
    Answer("暂不支持!");
    Click("marketOrder");
    Answer("买卖方向: 买入", Button::Cancel);
    Get<QLineEdit>("price").setText("68550");
    Order("1");
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
}

TEST_F(FuturesJourney, ARefusedOrLostOrderIsReportedOnceAndTheNextOneGoesOut)
{
    Start(kFuturesAccount);
    OpenFutures();
    const int code = Centre().CodeOf(StructId::Order);
    const std::vector<std::pair<std::function<void()>, QString>> faults = {
        {[&] { Centre().Spoil(Mishap::Refusal, code); }, "开仓交易,期货系统返回的原因"},
        {[&] { Centre().Spoil(Mishap::NegativeStatus, code); }, "错误代码"},
        {[] {}, "开仓交易,期货系统返回的合同号:"},
        {[&] { Centre().Inject(Fault::Drop, code); }, "连接已中断"},
    };
    for (size_t n = 0; n < faults.size(); ++n) {
        TakeContract("SR2705");
        faults[n].first();
        Answer("合约代码: SR2705");
        AnswerAllOthers(Button::Ok);
        Order("1");
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
        Idle();
        EXPECT_EQ(Centre().Requests(StructId::Order).size(), n + 1);
        if (!faults[n].second.isEmpty()) {
            EXPECT_THAT(Prompts(), HasSubstr(faults[n].second.toStdString()));
        }
    }
    EXPECT_THAT(Prompts(), Not(HasSubstr("创建字典数据错误")));
}

// What no centre takes comes back with the centre's reason, and moves no money: a price outside the day's band, more
// lots than an order carries, and a margin beyond the funds.
TEST_F(FuturesJourney, AnOrderBeyondWhatTheCentreTakesIsRefusedWithItsReasonAndMovesNoMoney)
{
    Start(kFuturesAccount);
    OpenFutures();
    const practice::centre::Cash cash = CustomerOf(kFuturesAccount).MainCash();
    const struct {
        QString price, lots, reason;
    } orders[] = {
        {"9999999.99", "999999999", "委托价格超出涨跌停范围(61686.00-75394.00)"},
        {"68550", "999999999", "委托数量必须在1到1000手之间"},
        {"68550", "1000", "可用资金不足,需要34275000.00,可用300000.00"},
    };
    for (const auto& order : orders) {
        TakeContract("cu2702");
        Type("price", order.price);
        Answer("委托数量: " + order.lots);
        Answer("开仓交易,期货系统返回的原因:\r\n" + order.reason);
        Order(order.lots);
        EXPECT_TRUE(AllAnswered()) << order.reason.toStdString();
    }
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), std::size(orders));
    EXPECT_EQ(CustomerOf(kFuturesAccount).MainCash().balance, cash.balance);
    EXPECT_EQ(CustomerOf(kFuturesAccount).MainCash().frozen, cash.frozen);
    EXPECT_TRUE(CustomerOf(kFuturesAccount).futuresPositions.empty());
}

// What the user typed stays after an order that the centre refused, and after an accepted one where the settings keep
// it: then the money that the order moved is asked again.
TEST_F(FuturesJourney, ARefusedOrderKeepsWhatWasTypedAndAnAcceptedOneClearsItWhereTheSettingsSay)
{
    Start(kFuturesAccount);
    OpenFutures();
    const auto typed = [] {
        return QStringList{Get<QComboBox>("contract").currentText(), Price(), Get<QLineEdit>("quantity").text()};
    };
    TakeContract("cu2702");
    Type("price", "68550");
    Answer("委托数量: 1000");
    Answer("可用资金不足");
    Order("1000");
    EXPECT_THAT(typed(), ElementsAre("cu2702", "68550", "1000"));
    EXPECT_FALSE(Get<QLabel>("funds").text().isEmpty());

    for (const bool clean : {true, false}) {
        g_tradeSettings.cleanAfterOrder = clean;
        TakeContract("cu2702");
        Type("price", "68550");
        const size_t holdings = Centre().Requests(StructId::HoldingOfCode).size();
        Answer("委托数量: 1");
        Answer("期货系统返回的合同号");
        Order("1");
        if (clean) {
            EXPECT_THAT(typed(), ElementsAre("", "", ""));
            continue;
        }
        EXPECT_THAT(typed(), ElementsAre("cu2702", "68550", "1"));
        EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).size(), holdings + 1);
        EXPECT_FALSE(Get<QLabel>("funds").text().isEmpty());
    }
    EXPECT_THAT(SentOrders(F::Quantity), ElementsAre("1000", "1", "1"));
}

// The order goes straight to its checks and its confirmation, whether its contract's holding was refused or never
// asked; a refused holding says so, once.
TEST_F(FuturesJourney, AnOrderGoesOutWhateverBecameOfItsContractsHolding)
{
    Start(kFuturesAccount);
    OpenFutures();
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::HoldingOfCode));
    Answer("查询合约SR2705的持仓失败,期货系统返回的原因:");
    TakeContract("SR2705");
    EXPECT_TRUE(AllAnswered());
    Type("price", "5800");
    Answer("合约代码: SR2705");
    Answer("开仓交易,期货系统返回的合同号:");
    Order("1");
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).size(), 1u);

    // Another contract, chosen while the focus was past the price: its holding was never asked.
    Get<QLineEdit>("quantity").setFocus();
    Get<QComboBox>("contract").setEditText("IF2701");
    Get<QLineEdit>("price").setText("3850.2");
    Answer("合约代码: IF2701");
    Answer("开仓交易,期货系统返回的合同号:");
    Order("1");
    EXPECT_THAT(SentOrders(F::Code), ElementsAre("SR2705", "IF2701"));
    EXPECT_THAT(SentOrders(F::Unit), ElementsAre("0", "0"));
}

// Beside the field stands only the contract that it names: its name, its quote and the price that the quote filled
// go as soon as the text names no contract, or another, and come back with it. A price the user typed stays.
TEST_F(FuturesJourney, TheNameAndQuoteOfAContractGoWhenTheFieldNoLongerNamesIt)
{
    Start(kFuturesAccount);
    OpenFutures();
    auto& contract = Get<QComboBox>("contract");
    const auto shown = [] {
        return QStringList{Get<QLabel>("name").text(), Get<QLabel>("卖一").text(), Get<QLabel>("funds").text(),
                           Price()};
    };
    const auto expectShown = [&](const QString& name, const QString& typedPrice = {}) {
        const QStringList now = shown();
        EXPECT_EQ(now[0], name) << contract.currentText().toStdString();
        EXPECT_EQ(now[1].isEmpty(), name.isEmpty()) << contract.currentText().toStdString();
        EXPECT_EQ(now[2].isEmpty(), name.isEmpty()) << contract.currentText().toStdString();
        if (!typedPrice.isEmpty())
            EXPECT_EQ(now[3], typedPrice);
        else
            EXPECT_EQ(now[3], name.isEmpty() ? QString() : now[1]) << contract.currentText().toStdString();
    };

    Type("contract", "cu27");
    Idle();
    ASSERT_EQ(contract.currentText(), "cu2702");
    expectShown("沪铜2702");

    // On to a text that is no contract code, and back.
    TypeKeys(".0");
    Idle();
    EXPECT_EQ(contract.currentText(), "cu27.0");
    expectShown({});
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    TypeKeys("02");
    Idle();
    ASSERT_EQ(contract.currentText(), "cu2702");
    expectShown("沪铜2702");

    // A price of the user's own stays through a slip of the code, and the quote does not take its place.
    Type("price", "68550");
    Idle();
    contract.setFocus();
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Idle();
    expectShown({}, "68550");
    TypeKeys("2");
    Idle();
    expectShown("沪铜2702", "68550");

    // A code that names no contract at all is looked up in vain: nothing of the last one stays beside it.
    Answer("查询合约cu2799的持仓失败");
    Type("contract", "cu2799");
    Idle();
    EXPECT_TRUE(AllAnswered());
    EXPECT_EQ(contract.currentText(), "cu2799");
    expectShown({});
    EXPECT_EQ(Centre().Requests(StructId::HoldingOfCode).back().Text(F::Code), "cu2799");
}

// A contract typed while the page waits for the centre is looked up once the page is free: its name, quote and money
// come without the user going on to the price.
TEST_F(FuturesJourney, AContractTypedWhileThePageWaitsIsLookedUpOnceItIsFree)
{
    Start(kFuturesAccount);
    OpenFutures();
    Centre().Inject(Fault::Hold, Centre().CodeOf(StructId::FuturesContracts));
    SendMsg(&Page(), UM_PAGE_REFRESH);
    DeliverEvents();
    ASSERT_FALSE(Page().IsReady());
    Type("contract", "cu2702");
    DeliverEvents();
    EXPECT_TRUE(Centre().Requests(StructId::HoldingOfCode).empty());
    Centre().ReleaseHeld();
    Idle();
    ASSERT_EQ(Centre().Requests(StructId::HoldingOfCode).size(), 1u);
    EXPECT_EQ(Get<QLabel>("name").text(), "沪铜2702");
    EXPECT_FALSE(Get<QLabel>("卖一").text().isEmpty());
    EXPECT_FALSE(Get<QLabel>("funds").text().isEmpty());
    EXPECT_TRUE(Get("contract").hasFocus());
}

TEST_F(FuturesJourney, TheConditionalFormLoadsTheContractsAtEachShowing)
{
    Start(kFuturesAccount);
    for (int showing = 1; showing <= 2; ++showing) {
        OpenPage(PageId::ConditionalOrder, "条件单");
        Idle();
        EXPECT_EQ(Get<QComboBox>("contract").count(), 4);
        EXPECT_EQ(Centre().Requests(StructId::FuturesContracts).size(), size_t(showing));
    }
    EXPECT_THAT(Get<QComboBox>("tradingCode").currentText().toStdString(), HasSubstr("F500000001"));
    Screenshot(*Page().window(), "futures_conditional");
}

TEST_F(FuturesJourney, ASilentCentreEndsTheOrderWithoutRepeatingIt)
{
    Start(kFuturesAccount);
    OpenFutures();
    TakeContract("ru2705");
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Order));
    Answer("合约代码: ru2705");
    AnswerAllOthers(Button::Ok);
    Type("quantity", "1");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Order).size() == 1; }));
    Press(Qt::Key_Return);
    Clock::Advance(g_tradeSettings.answerTimeout);
    Idle();
    EXPECT_THAT(Prompts(), HasSubstr("系统不会自动重发"));
    EXPECT_THAT(Prompts(), Not(HasSubstr("合同号")));
    EXPECT_TRUE(Get<QWidget>("submit").isEnabled());
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
    // The contract stays, and its quote goes on refreshing.
    EXPECT_EQ(Get<QComboBox>("contract").currentText(), "ru2705");
    const size_t quotes = Centre().Requests(StructId::Quote).size();
    Clock::Advance(g_tradeSettings.quoteRefresh);
    EXPECT_TRUE(Eventually([&] { return Centre().Requests(StructId::Quote).size() > quotes; }));
}

TEST_F(FuturesJourney, AFailedContractListOrStatementIsToldAndLeavesThePageUsable)
{
    Start(kFuturesAccount);
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::FuturesContracts));
    OpenFutures();
    EXPECT_EQ(Get<CQueryListCtrl>("contracts").model()->rowCount(), 0);
    EXPECT_TRUE(Get<QWidget>("submit").isEnabled());

    OpenPage(PageId::FuturesStatement, "结算单");
    Idle();
    const int code = Centre().CodeOf(StructId::Statement);
    Centre().Spoil(Mishap::Refusal, code);
    Answer(practice::TradingCentre::kMishapText);
    Click("query");
    Idle();

    // The part that came before a failure stays shown.
    Centre().Options().pageLines = 2;
    Centre().Spoil(Mishap::UnreadableRecord, code, 1, 1);
    Answer("创建字典数据失败!");
    Click("query");
    Idle();
    EXPECT_THAT(Get<QPlainTextEdit>("statement").toPlainText().toStdString(), HasSubstr("模拟期货 日结算单"));
    EXPECT_EQ(Centre().Requests(StructId::Statement).size(), 3u);
}

TEST_F(FuturesJourney, APresetOrderIsKeptForTheAccountAndAnOrderCanFollowAtOnce)
{
    Start(kFuturesAccount);
    OpenFutures();
    Choose("offset", "平仓");
    TakeContract("cu2702");
    Get<QCheckBox>("hedge").setChecked(true);
    Type("quantity", "3");
    Answer("开 平 仓: 平仓\r\n合约代码: cu2702");
    Answer("埋单委托填写成功!");
    Click("parkOrder");
    Idle();
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
    const auto stored = LoadFuturesParkedOrders(kFuturesAccount);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].contract.Text(), "cu2702");
    EXPECT_EQ(stored[0].openClose, 1);
    EXPECT_EQ(stored[0].lots, 3);
    EXPECT_EQ(stored[0].tradingCode.Text(), "F500000001");
    EXPECT_EQ(stored[0].seat.Text(), "F0001");
    EXPECT_EQ(stored[0].exchange.Text(), "7");
    EXPECT_EQ(stored[0].deliveryMonth.Text(), "2702");
    EXPECT_EQ(stored[0].hedge, 1);
    EXPECT_EQ(stored[0].date, Clock::Today());
    EXPECT_FLOAT_EQ(stored[0].price, Price().toFloat());

    Choose("offset", "开仓");
    Answer("开 平 仓: 开仓");
    Answer("开仓交易,期货系统返回的合同号:");
    Click("submit");
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
}

// Keeping a file of pre-set orders with stray bytes as it is leaves the order on the form as typed, and the rows
// ticked on the list.
TEST_F(FuturesJourney, KeepingADamagedPresetFileLeavesTheOrderAsTyped)
{
    Start(kFuturesAccount);
    Park("cu2702", "开仓", "68550", "2");
    const QString path = ParkedOrderPath(ParkedKind::Futures, kFuturesAccount);
    const QByteArray damaged = ReadFile(path).value() + QByteArray(3, 'x');
    ASSERT_TRUE(SaveFile(path, damaged));
    Type("price", "68560");
    Type("quantity", "3");
    Answer("委托价格: 68560.000\r\n");
    Answer("3个字节", Button::Cancel);
    Click("parkOrder");
    Idle();
    EXPECT_EQ(Price(), "68560");
    EXPECT_EQ(Get<QLineEdit>("quantity").text(), "3");
    EXPECT_EQ(ReadFile(path).value(), damaged);

    // Asked when the list is read, and kept; then asked again before a deletion would drop the bytes.
    Answer("3个字节", Button::Cancel);
    OpenParked();
    Click("checkAll");
    Answer("你确定要撤消该埋单吗?");
    Answer("3个字节", Button::Cancel);
    Click("delete");
    Idle();
    EXPECT_EQ(Get<CQueryListCtrl>("parkedOrders").CheckedRows().size(), 1u);
    EXPECT_EQ(ReadFile(path).value(), damaged);
}

// A futures price keeps its three decimals; a fourth is refused with the text kept, not cut to a price of its own.
TEST_F(FuturesJourney, APriceKeepsItsThreeDecimalsAndAFourthIsRefusedWhole)
{
    Start(kFuturesAccount);
    OpenFutures();
    TakeContract("IF2701");
    Type("price", "3850.1255");
    EXPECT_EQ(Price(), "3850.1255");
    Type("quantity", "1");
    Answer("输入的开仓价格无效!");
    Press(Qt::Key_Return);
    Idle();

    Type("price", "3850.125");
    EXPECT_EQ(Price(), "3850.125");
    Answer("委托价格: 3850.125\r\n委托数量: 1 ", Button::Cancel);
    Order("1");
    EXPECT_TRUE(Centre().Requests(StructId::Order).empty());
}

TEST_F(FuturesJourney, APresetOrderIsListedAndGoesOutOnceAtItsStoredPrice)
{
    Start(kFuturesAccount);
    Park("IF2701", "开仓", "3852.125", "2");
    Park("IF2701", "平仓", "3513.375", "2", true);
    OpenParked();
    Screenshot(*Page().window(), "parked_futures_orders");
    EXPECT_THAT(Column(1), ElementsAre("IF2701", "IF2701"));
    EXPECT_THAT(Column(2), ElementsAre("买入", "卖出"));
    EXPECT_THAT(Column(3), ElementsAre("开仓", "平仓"));
    EXPECT_THAT(Column(4), ElementsAre("3852.125", "3513.375"));
    EXPECT_THAT(Column(10), ElementsAre("投机", "保值"));
    EXPECT_THAT(Column(12), ElementsAre("1", "2"));
    EXPECT_FALSE(Page().findChild<QPushButton*>("add")->isVisible());

    auto& list = Get<CQueryListCtrl>("parkedOrders");
    list.SetRowCheck(0, true);
    Answer("买卖方向: 买入\r\n开 平 仓: 开仓\r\n合约代码: IF2701\r\n委托价格: 3852.125\r\n委托数量: 2 ");
    Answer("预埋单交易完成,总共交易次数1,成功1次,");
    Click("send");
    Idle();
    EXPECT_THAT(SentOrders(F::Price), ElementsAre("3852.125"));
    EXPECT_THAT(SentOrders(F::Code), ElementsAre("IF2701"));
    EXPECT_THAT(Column(3), ElementsAre("平仓"));
    EXPECT_EQ(Lots("IF2701", 0), 2);

    // The panel sends the order shown, at the lots typed there, and keeps it in the file.
    emit list.RowDoubleClicked(0);
    EXPECT_EQ(Get<QLineEdit>("panelContract").text(), "IF2701");
    EXPECT_EQ(Get<QLineEdit>("panelSeat").text(), "F0001,7");
    EXPECT_EQ(Get<QLineEdit>("panelHedge").text(), "保值");
    EXPECT_EQ(Get<QLineEdit>("panelPrice").text(), "3513.375");
    struct refused {
        const char* price;
        const char* lots;
        const char* text;
    };
    for (const refused& input :
         {refused{"", "1", "请输入价格!"}, refused{"1e3", "1", "输入的价格无效"}, refused{"0", "1", "输入的价格无效"},
          refused{"3513.375", "", "请输入数量!"}, refused{"3513.375", "1.5", "输入的数量无效!"}}) {
        Type("panelPrice", input.price);
        Type("panelLots", input.lots);
        Answer(input.text);
        Click("panelSend");
        Idle();
    }
    EXPECT_EQ(SentOrders(F::Price).size(), 1);

    // A refusal comes with the centre's reason, and the order stays to be sent.
    Type("panelPrice", "3513.375");
    Type("panelLots", "1");
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order));
    Answer("委托数量: 1 ");
    Answer(practice::TradingCentre::kMishapText);
    Click("panelSend");
    Idle();
    EXPECT_EQ(Lots("IF2701", 0), 2);
    EXPECT_THAT(Column(11), ElementsAre("未发送"));

    Screenshot(*Page().window(), "parked_futures_panel");
    Answer("合约代码: IF2701\r\n委托价格: 3513.375\r\n委托数量: 1 ");
    Answer("平仓交易,期货系统返回的合同号:");
    Click("panelSend");
    Idle();
    ASSERT_EQ(SentOrders(F::Price).size(), 3);
    EXPECT_EQ(SentOrders(F::Price).back(), "3513.375");
    EXPECT_EQ(Lots("IF2701", 0), 1);
    EXPECT_EQ(SentOrders(F::OpenClose).back(), "1");
    EXPECT_EQ(SentOrders(F::Hedge).back(), "1");
    EXPECT_EQ(SentOrders(F::Quantity).back(), "1");

    // Placed from the panel, the order stays in the file marked as sent, and goes no more: neither from the panel
    // nor from the list, before or after a restart.
    const auto goesNoMore = [&](bool inThePanel) {
        EXPECT_THAT(Column(11), ElementsAre("已发送"));
        ASSERT_EQ(LoadFuturesParkedOrders(kFuturesAccount).size(), 1u);
        EXPECT_EQ(LoadFuturesParkedOrders(kFuturesAccount)[0].sent, 1);
        if (inThePanel) {
            Answer("这笔预埋单已经发送,不能再次发送!");
            Click("panelSend");
            Idle();
        }
        Click("checkAll");
        EXPECT_TRUE(Get<CQueryListCtrl>("parkedOrders").CheckedRows().empty());
        Get<CQueryListCtrl>("parkedOrders").SetRowCheck(0, true);
        Answer("这笔预埋单已经发送,不能再次发送!");
        Click("send");
        Idle();
        Answer("这笔预埋单已经发送,不能再次发送!");
        emit Get<CQueryListCtrl>("parkedOrders").RowDoubleClicked(0);
        Idle();
        EXPECT_EQ(SentOrders(F::Price).size(), 3);
    };
    goesNoMore(true);
    Restart();
    OpenParked();
    goesNoMore(false);
    // Told, and the panel stays empty.
    EXPECT_TRUE(Page().findChild<QLineEdit*>("panelContract")->text().isEmpty());

    // It is deleted as any other.
    Get<CQueryListCtrl>("parkedOrders").SetRowCheck(0, true);
    Answer("你确定要撤消该埋单吗?");
    Click("delete");
    Idle();
    EXPECT_TRUE(LoadFuturesParkedOrders(kFuturesAccount).empty());
}

// A row taken into the panel and then placed with the list's 下单, whose record the file could not lose, is no
// more sent from the panel than from the list.
TEST_F(FuturesJourney, ARowInThePanelThatTheListPlacedGoesNoMore)
{
    Start(kFuturesAccount);
    Park("cu2702", "开仓", "68550", "2");
    Park("cu2702", "开仓", "68560", "3");
    OpenParked();
    auto& list = Get<CQueryListCtrl>("parkedOrders");
    emit list.RowDoubleClicked(0);
    ASSERT_EQ(Get<QLineEdit>("panelContract").text(), "cu2702");
    list.SetRowCheck(0, true);
    std::optional<FullDisk> full;
    Answer("合约代码: cu2702");
    Answer("预埋单交易完成,总共交易次数1,成功1次,", Button::Ok, [&] { full.emplace(); });
    Answer("删除文件内容失败!没有真正删除!");
    Click("send");
    Idle();
    full.reset();
    ASSERT_EQ(SentOrders(F::Code).size(), 1);
    EXPECT_THAT(Column(11), ElementsAre("已发送", "未发送"));
    EXPECT_EQ(Get<QLineEdit>("panelContract").text(), "cu2702");
    Answer("这笔预埋单已经发送,不能再次发送!");
    Click("panelSend");
    Idle();
    EXPECT_EQ(SentOrders(F::Code).size(), 1);
}

// Two windows on one account, as the shell beside the terminal's trading bar: an order that one of them sent, or is
// sending, goes neither from the other's list nor from its panel, which still show what they read.
TEST_F(FuturesJourney, APresetOrderThatAnotherWindowSentGoesNoMore)
{
    Start(kFuturesAccount);
    Park("cu2702", "开仓", "65030", "1");
    Park("cu2702", "开仓", "65040", "1");
    OpenParked();
    CParkedOrderView other(PageId::ParkedFuturesOrders);
    other.resize(1000, 400);
    other.show();
    other.ProcessMsg(UM_PAGE_REFRESH, 0, 0);
    auto& mine = Get<CQueryListCtrl>("parkedOrders", &Page());
    auto& theirs = Get<CQueryListCtrl>("parkedOrders", &other);
    ASSERT_EQ(theirs.RowCount(), 2);
    theirs.selectRow(0);
    emit theirs.RowDoubleClicked(0);
    ASSERT_EQ(Get<QLineEdit>("panelPrice", &other).text(), "65030.00");

    // From the other's panel while this one's report is still open.
    mine.SetRowCheck(0, true);
    Answer("委托价格: 65030.00");
    Answer("委托价格: 65030.00");
    Answer("这笔预埋单已经在另一个窗口发送,这次没有发送!");
    Answer("预埋单交易完成,总共交易次数1,成功1次,", Button::Ok, [&] { Click("panelSend", &other); });
    Click("send", &Page());
    Idle();
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_THAT(SentOrders(F::Price), ElementsAre("65030.00"));
    // It shows the file as it was at its refusal, before the accepted order left it.
    const auto states = [&] {
        QStringList cells;
        for (int row = 0; row < theirs.RowCount(); ++row)
            cells << theirs.GetCellText(row, 11);
        return cells;
    };
    EXPECT_THAT(states(), ElementsAre("已发送", "未发送"));

    // From the other's list once this one's batch is over: its row is no longer the file's.
    mine.SetRowCheck(0, true);
    Answer("委托价格: 65040.00");
    Answer("预埋单交易完成,总共交易次数1,成功1次,");
    Click("send", &Page());
    Idle();
    theirs.SetRowCheck(1, true);
    Answer("委托价格: 65040.00");
    Answer("这笔预埋单在另一个窗口已有变动(发送、修改或删除),这次没有发送!");
    Click("send", &other);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_THAT(SentOrders(F::Price), ElementsAre("65030.00", "65040.00"));
    EXPECT_EQ(theirs.RowCount(), 0);
}

TEST_F(FuturesJourney, RefusedLostOrUnreadablePresetOrdersStayAndNothingIsLeftBusy)
{
    futures_parked_order order;
    order.date = Clock::Today();
    order.contract = "IF2701";
    order.lots = 1;
    order.tradingCode = "F500000001";
    order.seat = "F0001";
    order.exchange = "7";
    for (const float price : {3512.125F, 3512.25F, 3512.375F}) {
        order.price = price;
        ASSERT_TRUE(AppendFuturesParkedOrder(kFuturesAccount, order));
    }
    Start(kFuturesAccount);
    OpenParked();
    Click("checkAll");
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order), 1, 1);
    Answer("你确定要发送这些预埋单吗?");
    Answer("预埋单交易完成,总共交易次数3,成功2次,\r\n期货系统返回的可能原因:");
    Click("send");
    Idle();
    EXPECT_THAT(SentOrders(F::Price), ElementsAre("3512.125", "3512.25", "3512.375"));
    EXPECT_THAT(Column(4), ElementsAre("3512.25"));
    EXPECT_FALSE(g_batchRunning);

    // An answer that cannot be read is told, and the order stays.
    const size_t sent = SentOrders(F::Price).size();
    emit Get<CQueryListCtrl>("parkedOrders").RowDoubleClicked(0);
    Centre().Spoil(Mishap::UnreadableRecord, Centre().CodeOf(StructId::Order));
    Answer("委托价格: 3512.25\r\n");
    Answer("创建字典数据错误,建议立刻查询当日委托!");
    Click("panelSend");
    Idle();
    EXPECT_EQ(SentOrders(F::Price).size(), sent + 1);
    EXPECT_EQ(LoadFuturesParkedOrders(kFuturesAccount).size(), 1u);
    EXPECT_FALSE(IsRequestBusy());
    // The centre may have placed it: it goes again only when the user, sent to the day's orders, says so.
    EXPECT_THAT(Column(11), ElementsAre("状态未知"));
    Answer("请先查询当日委托", Button::Cancel);
    Click("panelSend");
    Idle();
    EXPECT_EQ(SentOrders(F::Price).size(), sent + 1);

    // An answer for another while the panel's order is out leaves the page waiting for the order's, and then ready.
    Centre().Inject(Fault::Hold, Centre().CodeOf(StructId::Order));
    Answer("委托价格: 3512.25\r\n");
    AnswerAllOthers(Button::Ok);
    Click("panelSend");
    ASSERT_TRUE(Eventually([&] { return SentOrders(F::Price).size() == qsizetype(sent) + 2; }));
    g_requester.DeliverAnswer({.session = g_nKhhIndex, .kind = kQueryKind, .tag = uint16_t(Page().Tag() + 1)});
    DeliverEvents();
    EXPECT_FALSE(Page().IsReady());
    Centre().ReleaseHeld();
    Idle();
    EXPECT_TRUE(Page().IsReady());
    EXPECT_FALSE(IsRequestBusy());

    // So is a line lost under the panel's order.
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Answer("委托价格: 3512.25\r\n");
    AnswerAllOthers(Button::Ok);
    Click("panelSend");
    Idle();
    EXPECT_EQ(SentOrders(F::Price).size(), sent + 3);
    EXPECT_FALSE(IsRequestBusy());
    EXPECT_EQ(LoadFuturesParkedOrders(kFuturesAccount).size(), 1u);

    // A lost line fails the order and ends the batch. An order of unknown fate is ticked by hand, never by 全选.
    Click("checkAll");
    EXPECT_TRUE(Get<CQueryListCtrl>("parkedOrders").CheckedRows().empty());
    Get<CQueryListCtrl>("parkedOrders").SetRowCheck(0, true);
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order));
    Answer("委托价格: 3512.25\r\n");
    AnswerAllOthers(Button::Ok);
    Click("send");
    Idle();
    EXPECT_FALSE(g_batchRunning);
    EXPECT_FALSE(IsRequestBusy());
    EXPECT_EQ(LoadFuturesParkedOrders(kFuturesAccount).size(), 1u);
}

} // namespace
