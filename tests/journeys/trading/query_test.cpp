#include "journeys/trading/trading_journey.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "trading/controls/list/list_export.h"
#include "trading/controls/list/list_print_job.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/page_table.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/window/folders/function_folders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QTest>

using namespace std::chrono_literals;
using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using F = FieldId;

namespace {

class QueryJourney : public TradingJourney {
protected:
    CQueryListCtrl& List() { return Get<CQueryListCtrl>("queryList"); }

    void Open(StructId query)
    {
        OpenPage(QueryPageId(query, 1), "查询");
        Settle();
    }

    int Column(const QString& title)
    {
        const auto columns = List().Contents().columns;
        return int(std::ranges::find(columns, title, &list_column::title) - columns.begin());
    }

    int RowWith(const QString& text)
    {
        for (int row = 0; row < List().RowCount(); ++row)
            if (List().Row(row).cells.contains(text))
                return row;
        throw std::runtime_error("No row shows " + text.toStdString());
    }

    QPoint CellCentre(int row, int column) { return List().visualRect(List().model()->index(row, column)).center(); }
    void DoubleClick(int row) { QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, CellCentre(row, 1)); }

    void ClickTitle(int column)
    {
        QHeaderView& header = List().Header();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          {header.sectionViewportPosition(column) + header.sectionSize(column) / 2, 5});
    }

    // Bids for 100, 200... shares, too low to be filled.
    void PlaceOrders(int count)
    {
        const double price = 0.92 * Market().QuoteOf(Market().Get(kShanghai, "600036")).previousClose;
        for (int order = 1; order <= count; ++order) {
            ASSERT_TRUE(SendOrder({.holder = CurrentSession().holders.Current(),
                                   .code = "600036",
                                   .price = price,
                                   .quantity = 100 * order},
                                  1));
            Settle();
        }
    }

    std::vector<int64_t> OpenQuantities()
    {
        std::vector<int64_t> quantities;
        for (const practice::centre::Order& order : Centre().FirstCustomer().orders)
            if (order.state == practice::centre::OrderState::Open)
                quantities.push_back(order.quantity);
        return quantities;
    }

    void AwaitPrompts()
    {
        ASSERT_TRUE(Eventually(AllAnswered));
        Settle();
    }

    void ScriptTrades()
    {
        Centre().Script(StructId::TodayTrades, [](const WtLine&) {
            CWtCommon trades;
            for (const auto& [code, quantity, price, amount] : {std::tuple("600036", 900, "10.00", "9000.00"),
                                                                {"000001", 1000, "8.00", "8000.00"},
                                                                {"600036", 100, "20.00", "2000.00"}})
                trades.AddLine(WtLine()
                                   .SetItemValue(F::Code, code)
                                   .SetItemValue(F::Name, "名称")
                                   .SetItemValue(F::TradedQuantity, quantity)
                                   .SetItemValue(F::TradedPrice, price)
                                   .SetItemValue(F::TradedAmount, amount));
            return trades;
        });
    }
};

TEST_F(QueryJourney, CheckedOrdersAreCancelledInOneBatch)
{
    Start();
    g_edition = Edition::Birx;
    PlaceOrders(2);
    Press(Qt::Key_F3);
    Settle();
    Answer("请选择你要撤消的交易单!");
    Click("cancelOrders");
    ClickButton("全部选中");
    Screenshot(Host(), "query_cancel");

    Answer("共有2笔委托需要撤单,请确认");
    Answer("撤单完成,总撤单次数2,成功次数2");
    // The list that the page fetches again by itself is empty, and says nothing over the result.
    Click("cancelOrders");
    AwaitPrompts();
    EXPECT_THAT(OpenQuantities(), ElementsAre());
    EXPECT_EQ(List().RowCount(), 0);
    Answer("没有相应的查询信息!");
    Click("refresh");
    AwaitPrompts();
}

TEST_F(QueryJourney, WealthOrdersAreListedAsProductsAndCancelled)
{
    Start();
    const auto folders = BuildFolders();
    ChooseFolder(int(std::ranges::find(folders, FolderId::Wealth, &function_folder::id) - folders.begin()));
    ChooseFunction("理财撤单");
    Screenshot(Host(), "query_wealth_cancel");
    EXPECT_LT(Column("产品名称"), List().Contents().columns.size());
    const int row = RowWith("模拟稳健理财");
    ASSERT_EQ(List().RowCount(), 1);
    List().SetRowCheck(row, true);

    Answer("理财代码: 880101 模拟稳健理财\r\n合同编号: 9004");
    Answer("总撤单次数1,撤单已发次数1");
    Click("cancelOrders");
    AwaitPrompts();
    EXPECT_TRUE(Centre().FirstCustomer().wealthOrders.front().cancelled);
    EXPECT_FALSE(Centre().FirstCustomer().fundOrders.front().cancelled);
}

TEST_F(QueryJourney, DoubleClickCancelsTheRowThatIsShownAfterSorting)
{
    Start();
    PlaceOrders(3);
    ChooseFunction("撤单");
    ClickTitle(0);
    ClickTitle(Column("委托数量"));
    ASSERT_EQ(RowWith("300"), 0);
    ClickButton("全部选中");

    Answer("股票代码: 600036");
    Answer("总撤单次数1");
    DoubleClick(0);
    AwaitPrompts();
    EXPECT_THAT(OpenQuantities(), ElementsAre(100, 200));
    EXPECT_EQ(RowWith("200"), 0);
}

TEST_F(QueryJourney, BatchGoesOnAfterARefusalAndStopsWithItsLine)
{
    Start();
    PlaceOrders(4);
    ChooseFunction("撤单");
    const int cancel = Centre().CodeOf(StructId::CancelOrder);
    Centre().Spoil(Mishap::Refusal, cancel, 3);
    ClickButton("全部选中");
    Answer("共有4笔");
    Answer(QString("次数1\r\n\r\n证券系统返回的原因:") + Centre().kMishapText);
    Click("cancelOrders");
    AwaitPrompts();

    Centre().Inject(Fault::Drop, cancel);
    ClickButton("全部选中");
    AnswerAllOthers(Button::Ok);
    Click("cancelOrders");
    ASSERT_TRUE(Eventually([] { return PromptTexts().join("").contains("网络连接处于断开状态"); }));
    Settle();
    EXPECT_EQ(Centre().Requests(StructId::CancelOrder).size(), 5u);
}

TEST_F(QueryJourney, ClosingTheWindowEndsABatch)
{
    Start();
    PlaceOrders(3);
    ChooseFunction("撤单");
    Centre().Inject(Fault::Hold, Centre().CodeOf(StructId::CancelOrder));
    ClickButton("全部选中");
    Answer("共有3笔");
    Click("cancelOrders");
    ASSERT_TRUE(Eventually([&] { return OpenQuantities().size() == 2; }));
    Centre().ReleaseHeld();
    Restart();
    EXPECT_FALSE(g_batchRunning);
    EXPECT_EQ(OpenQuantities().size(), 2u);
}

TEST_F(QueryJourney, MoneyAgreesWithTheBooksAndAHoldingOpensTheSellPage)
{
    static order_input handedOver;
    struct SellPage : CTradeView {
        using CTradeView::CTradeView;
        void OnOpening(const order_input& input) override { handedOver = input; }
    };
    Start();
    RegisterPages({PageId::Sell}, {MakePage<SellPage>});
    PlaceOrders(1);
    ChooseFunction("资金股份");
    Screenshot(Host(), "query_positions");
    const practice::centre::Cash cash = Centre().FirstCustomer().MainCash();
    EXPECT_EQ(Get<QLabel>("money0_1").text(), Format("余额:%.2f", cash.balance / 1000.0));
    EXPECT_EQ(Get<QLabel>("money0_2").text(), Format("可用:%.2f", cash.Available() / 1000.0));
    const std::vector<money_amount> shown = List().Contents().money.at(0).amounts;
    const auto amount = [&](const char* label) { return std::ranges::find(shown, label, &money_amount::label)->value; };
    EXPECT_GT(amount("市值"), 0);
    EXPECT_NEAR(amount("资产"), amount("余额") + amount("市值"), 0.02);

    DoubleClick(RowWith("600019"));
    EXPECT_EQ(Page().Id(), PageId::Sell);
    EXPECT_EQ(handedOver.code, "600019");
    EXPECT_GT(handedOver.availableQuantity.toInt(), 0);
}

// The funds lines show yuan and Hong Kong dollars with two decimals, US dollars with three.
TEST_F(QueryJourney, USDollarsShowThreeDecimals)
{
    Centre().Script(StructId::Funds, [](const WtLine&) {
        CWtCommon funds;
        for (const int currency : {0, 1, 2})
            funds.AddLine(WtLine()
                              .SetItemValue(F::Currency, currency)
                              .SetItemValue(F::Balance, "1234.5")
                              .SetItemValue(F::Available, "1000.25"));
        return funds;
    });
    Start();
    ChooseFunction("资金股份");
    for (const auto& [currency, balance, available] : {std::tuple(0, "余额:1234.50", "可用:1000.25"),
                                                       {1, "余额:1234.500", "可用:1000.250"},
                                                       {2, "余额:1234.50", "可用:1000.25"}}) {
        EXPECT_EQ(Get<QLabel>(Format("money%d_1", currency)).text(), balance);
        EXPECT_EQ(Get<QLabel>(Format("money%d_2", currency)).text(), available);
    }
}

// The sell page takes the row's own shareholder, not the first one of the market.
TEST_F(QueryJourney, AHoldingOpensTheSellPageWithItsShareholderAndQuantity)
{
    Start();
    ChooseFunction("资金股份");
    DoubleClick(RowWith("A100000002"));
    Settle();
    Screenshot(Host(), "query_holding_sell");
    EXPECT_EQ(Page().Id(), PageId::Sell);
    EXPECT_EQ(Get<QLineEdit>("code").text(), "600036");
    EXPECT_TRUE(Get<QComboBox>("holder").currentText().contains("A100000002"));
    EXPECT_TRUE(Eventually([&] { return Get<QLabel>("maximum").text() == "3000"; }));
}

TEST_F(QueryJourney, PositionsFollowTheAccountAndRefreshThemselves)
{
    LogIn();
    AddAccount();
    ShowWindow();
    ChooseFunction("资金股份");
    const QStringList first = List().Row(0).cells;
    ChooseAccount(kSecondAccount);
    EXPECT_NE(List().Row(0).cells, first);

    g_tradeSettings.idleLock = 60min;
    RestartIdleTimers();
    const size_t asked = Centre().Requests(StructId::Positions).size();
    Clock::Advance(5min);
    EXPECT_TRUE(Eventually([&] { return Centre().Requests(StructId::Positions).size() > asked; }));
}

TEST_F(QueryJourney, CellsChangeTheCostAndTheQuantityToGiveUp)
{
    Start();
    ChooseFunction("资金股份");
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CellCentre(RowWith("600019"), Column("成本价")));
    // A key that a price does not take is kept, refused whole and put back for mending: never 3.25 from "3.x25".
    TypeKeys("3.x25");
    Answer("成本价: 请输入一个数字。");
    Press(Qt::Key_Return);
    AwaitPrompts();
    EXPECT_EQ(Get<QLineEdit>("cellEdit").selectedText(), "3.x25");
    EXPECT_TRUE(Centre().Requests(StructId::ChangeCostPrice).empty());
    TypeKeys("3.25");
    Answer("修改为 3.250 吗?");
    Answer("修改成本价成功!");
    Press(Qt::Key_Return);
    AwaitPrompts();
    EXPECT_EQ(List().GetCellText(RowWith("600019"), Column("成本价")).toDouble(), 3.25);

    Open(StructId::Allotments);
    Click("refresh");
    Settle();
    const int row = RowWith("730801");
    for (const auto& [typed, kept] : {std::pair("99999", "1000"), {"400", "400"}}) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CellCentre(row, 3));
        TypeKeys(typed);
        Press(Qt::Key_Return);
        DeliverEvents();
        EXPECT_EQ(List().GetCellText(row, 3), kept);
    }
    Answer("个中签吗?");
    Answer("放弃中签");
    DoubleClick(row);
    AwaitPrompts();
    EXPECT_EQ(Centre().Requests(StructId::GiveUpAllotment).at(0).Text(F::HeldQuantity), "400");
}

TEST_F(QueryJourney, EveryFailureLeavesAMessageAndAReadyPage)
{
    Start();
    ChooseFunction("资金股份");
    const auto refresh = [&](const QString& message) {
        Answer(message);
        Click("refresh");
        AwaitPrompts();
    };
    for (const StructId query : {StructId::Positions, StructId::Funds}) {
        const int code = Centre().CodeOf(query);
        Centre().Spoil(Mishap::Refusal, code);
        refresh(Centre().kMishapText);
        Centre().Spoil(Mishap::UnreadableRecord, code);
        refresh("创建字典数据失败!");
        Centre().Spoil(Mishap::NegativeStatus, code);
        refresh("错误代码:-3");
    }
    EXPECT_EQ(FindWidget("money0_1"), nullptr);

    const size_t asked = Centre().Requests(StructId::Positions).size();
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Positions));
    Click("refresh");
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Positions).size() > asked; }));
    Answer("本次查询没有完成");
    Clock::Advance(g_tradeSettings.answerTimeout);
    AwaitPrompts();
    ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn(); }));
    Settle();
    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Positions));
    refresh("本次查询没有完成");
    EXPECT_TRUE(Get("refresh").isEnabled());
}

TEST_F(QueryJourney, ACodeThatHoldsMoreThanDigitsIsRefusedWhole)
{
    Centre().Script(StructId::EtfComponents, [](const WtLine&) { return CWtCommon(); }, {F::Code, F::Name});
    Start();
    Open(StructId::EtfComponents);
    const size_t asked = Centre().Requests(StructId::EtfComponents).size();
    Type("code", "51005a");
    EXPECT_EQ(Get<QLineEdit>("code").text(), "51005a");
    Answer("输入的证券代码无效!");
    Click("refresh");
    AwaitPrompts();
    EXPECT_EQ(Centre().Requests(StructId::EtfComponents).size(), asked);
}

TEST_F(QueryJourney, LongHistoryComesInBlocksAndIsCachedOnlyWhenWhole)
{
    Centre().MakeHistory(Centre().FirstCustomer(), 5000);
    Start();
    g_serverOptions.queryAtOnce = false;
    Open(StructId::HistoryOrders);
    Get<QDateEdit>("startDate").setDate(DateOf(kTestDate).addDays(-61));
    Answer("查询间隔不能大于60天");
    Click("refresh");

    g_serverOptions.maxHistoryDays = 0;
    Get<QDateEdit>("startDate").setDate(DateOf(kTestDate).addYears(-20));
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::HistoryOrders), 1, 1);
    Answer(Centre().kMishapText);
    Click("refresh");
    AwaitPrompts();
    EXPECT_GT(List().RowCount(), 0);

    Click("refresh");
    Settle();
    EXPECT_EQ(List().RowCount(), 5000);
    Screenshot(Host(), "query_history");
    const size_t asked = Centre().Requests(StructId::HistoryOrders).size();
    Click("refresh");
    Settle();
    EXPECT_EQ(Centre().Requests(StructId::HistoryOrders).size(), asked);
}

// Until a query has been answered, an empty list says that it was not asked, also after a query that went unanswered.
TEST_F(QueryJourney, ADateRangeListSaysItWasNotAskedUntilAnAnswerCame)
{
    Start();
    g_serverOptions.queryAtOnce = false;
    Open(StructId::HistoryOrders);
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(Get<QLabel>("rowCount").text(), "请选择日期后查询");
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::HistoryOrders));
    Click("refresh");
    ASSERT_TRUE(Eventually([&] { return !Centre().Requests(StructId::HistoryOrders).empty(); }));
    Answer("本次查询没有完成");
    Clock::Advance(g_tradeSettings.answerTimeout);
    AwaitPrompts();
    ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn(); }));
    Settle();
    EXPECT_EQ(Get<QLabel>("rowCount").text(), "请选择日期后查询");
    Click("refresh");
    Settle();
    EXPECT_EQ(Get<QLabel>("rowCount").text(), QString("共%1条").arg(List().RowCount()));
}

TEST_F(QueryJourney, TradesAreSummedExportedAndPrinted)
{
    ScriptTrades();
    Start();
    ChooseFunction("当日成交");
    {
        WhenShown dialog("查询汇总条件", [&, column = Column("证券代码")](QWidget& window) {
            Get<CQueryListCtrl>("summaryColumns").SetRowCheck(column, true);
            Click("summaryOnly");
            Screenshot(window, "query_summary_dialog");
            ClickButton("确定");
        });
        emit List().SummaryRequested();
    }
    ASSERT_EQ(List().RowCount(), 2);
    // A sum of money has three decimals, an average price those of the security.
    EXPECT_THAT(List().Row(RowWith("600036")).cells, testing::IsSupersetOf({"名称", "1000", "11.00", "11000.000"}));

    for (const auto& [choice, cell] : {std::pair("textChoice", "000001  "), {"excelChoice", "=\"000001\"\t"}}) {
        WhenShown dialog("输出", [choice = choice](QWidget& window) {
            Click(choice);
            Screenshot(window, "query_export_dialog");
            ClickButton("确定");
        });
        Click("output");
        EXPECT_TRUE(DesktopRequests().back().target.contains("20240612 当日成交查询"));
        EXPECT_TRUE(ReadLines(DesktopRequests().back().target).value(2).contains(cell)) << choice;
    }

    list_contents contents = List().Contents();
    contents.rows.resize(100, contents.rows.front());
    QPrinter printer;
    printer.setOutputFileName(TestDirectory() + "list.pdf");
    ASSERT_TRUE(CListPrintJob(contents, printer).DoPrint());
    EXPECT_GT(ReadFile(printer.outputFileName())->count("/Type /Page\n"), 1);
}

TEST(ListExport, NoCellBecomesAFormula)
{
    const list_contents list{.columns = {{"名称", ColumnMark::Text}, {"数量", ColumnMark::Number}},
                             .rows = {{{"a\"&b\tc", "=1+1"}}, {{"007", " -1.5"}}}};
    EXPECT_THAT(ExportExcel(list).mid(1), ElementsAre("=\"a\"\"&b c\"\t=\"=1+1\"\t", "=\"007\"\t-1.5\t"));
}

TEST_F(QueryJourney, ColumnOrderOutlastsARestart)
{
    ScriptTrades();
    Start();
    ChooseFunction("当日成交");
    const int column = Column("证券代码");
    {
        WhenShown dialog("调整栏目顺序", [&](QWidget& window) {
            Get<QListWidget>("columns").setCurrentRow(column);
            Click("moveDown");
            Screenshot(window, "query_order_dialog");
            ClickButton("确定");
        });
        emit List().Header().ColumnOrderRequested();
    }
    Restart();
    ChooseFunction("当日成交");
    EXPECT_EQ(Column("证券代码"), column + 1);
    EXPECT_EQ(List().GetCellText(0, column + 1), "600036");
}

TEST_F(QueryJourney, StatementReplacesItsFileOnlyWhenComplete)
{
    Centre().MakeHistory(Centre().FirstCustomer(), 5000);
    Start();
    Open(StructId::Statement);
    const QString path = TestDirectory() + "statement.txt";
    ASSERT_TRUE(SaveFile(path, "old"));
    Type("statementPath", path);
    Get<QDateEdit>("startDate").setDate(DateOf(kTestDate).addYears(-20));
    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Statement), 1, 1);
    Answer(Centre().kMishapText);
    Click("statementExport");
    AwaitPrompts();
    EXPECT_EQ(ReadFile(path), "old");

    Click("statementExport");
    Settle();
    EXPECT_GT(ReadLines(path).size(), 5000);
    EXPECT_EQ(DesktopRequests().back().target, path);

    // With the line down it waits for the new one; with the centre gone it says that there is no statement.
    ASSERT_TRUE(SaveFile(path, "old"));
    Centre().DropConnections();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    // The wait may end between the closed line and the end of the page's request that the close posted; a user's click
    // comes after it.
    DeliverEvents();
    Click("statementExport");
    ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy() && ReadFile(path) != "old"; }));
    Settle();
    Centre().Stop();
    ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
    Answer("系统尝试重新连接失败");
    Answer("取对帐单信息失败!");
    Click("statementExport");
    AwaitPrompts();
}

// The centre goes away while the user is asked whether to fetch the rest: the next lines cannot be asked for, and the
// page says so, names the statement that failed and keeps the old file.
TEST_F(QueryJourney, AStatementWhoseNextLinesCannotBeAskedForSaysWhichFailed)
{
    Centre().MakeHistory(Centre().FirstCustomer(), 50);
    Centre().Options().askBeforeNextPage = true;
    Centre().Options().pageLines = 2;
    Start();
    Open(StructId::Statement);
    Get<QDateEdit>("startDate").setDate(DateOf(kTestDate).addYears(-20));
    for (const auto& [key, failure] :
         {std::pair("statement", "取对帐单信息失败!"), {"summary", "取汇总对帐单信息失败!"}}) {
        SCOPED_TRACE(key);
        const QString path = TestDirectory() + key + ".txt";
        ASSERT_TRUE(SaveFile(path, "old"));
        Type(QString(key) + "Path", path);
        Answer("记录太多", Button::Yes, [this] {
            Centre().Stop();
            ASSERT_TRUE(Eventually([] { return !CurrentSession().IsLoggedIn(); }));
        });
        Answer("系统尝试重新连接失败");
        Answer(failure);
        Click(QString(key) + "Export");
        AwaitPrompts();
        EXPECT_EQ(ReadFile(path), "old");
        ASSERT_TRUE(Centre().Start());
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn() && CurrentSession().IsIdle(); }));
        Settle();
    }
}

TEST_F(QueryJourney, TheShareholderListSaysItWasNotAskedUntilTheCentreAnswered)
{
    Start();
    // As after a login whose list never came.
    CurrentSession().holders = {};
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::HolderList));
    OpenPage(PageId::HolderList, "股东列表");
    ASSERT_TRUE(Eventually([&] { return !Centre().Requests(StructId::HolderList).empty(); }));
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(Get<QLabel>("rowCount").text(), "尚未查询");

    // The centre is asked again after the first time-out; the second gives the query up.
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::HolderList).size() == 2; }));
    Answer("本次查询没有完成");
    Clock::Advance(g_tradeSettings.answerTimeout);
    AwaitPrompts();
    ASSERT_TRUE(Eventually([] { return CurrentSession().IsLoggedIn(); }));
    EXPECT_EQ(CurrentSession().holders.state, ListState::NotLoaded);
    EXPECT_EQ(Get<QLabel>("rowCount").text(), "尚未查询");

    Click("refresh");
    Settle();
    ASSERT_GT(List().RowCount(), 0);
    EXPECT_EQ(Get<QLabel>("rowCount").text(), QString("共%1条").arg(List().RowCount()));
}

TEST_F(QueryJourney, DoubleClickMakesAShareholderCurrent)
{
    Start();
    ChooseFunction("股东列表");
    ClickTitle(0);
    const int last = List().RowCount() - 1;
    DoubleClick(last);
    EXPECT_EQ(CurrentSession().holders.Current().code, List().GetCellText(last, 0).remove("(主)"));
}

// Another account's shorter texts leave the columns as wide as they were, so that they do not jump at each refill.
TEST_F(QueryJourney, ShareholderColumnsNeverNarrowWhenTheListIsRefilled)
{
    Start();
    ChooseFunction("股东列表");
    Settle();
    ASSERT_GT(List().RowCount(), 0);
    ASSERT_THAT(List().GetCellText(0, 0).toStdString(), testing::HasSubstr("(主)"));
    std::vector<int> widths;
    for (int column = 0; column < std::ssize(List().Contents().columns); ++column)
        widths.push_back(List().columnWidth(column));

    holder_list& holders = CurrentSession().holders;
    holders.defaults = {};
    for (holder_entry& entry : holders.entries)
        entry.name = "王";
    Click("refresh");
    Settle();
    ASSERT_EQ(List().GetCellText(0, 1), "王");
    ASSERT_THAT(List().GetCellText(0, 0).toStdString(), testing::Not(testing::HasSubstr("(主)")));
    for (int column = 0; column < int(widths.size()); ++column)
        EXPECT_GE(List().columnWidth(column), widths[column]) << column;
}

TEST_F(QueryJourney, EveryOfferedQueryOpensAndSettles)
{
    Start();
    g_serverOptions.queryAtOnce = true;
    AnswerAllOthers(Button::Ok);
    for (const function_entry& entry : ListFunctions(BuildFolders())) {
        if (!IsQueryPage(entry.page) && entry.page != PageId::HolderList)
            continue;
        OpenPage(entry.page, entry.text);
        Settle();
        Screenshot(Host(), Format("query_page_%d", FunctionOf(entry.page)));
    }
    // A list that opens empty is simply empty.
    EXPECT_THAT(PromptTexts(), testing::IsEmpty());
}

} // namespace
