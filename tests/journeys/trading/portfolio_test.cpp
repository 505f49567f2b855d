#include "journeys/trading/special_journey.h"

#include "support/environment.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/session/trade_session.h"
#include "trading/special/portfolio_file.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using practice::Fault;
using practice::Mishap;
using testing::ElementsAre;
using testing::HasSubstr;
using F = FieldId;

namespace {

constexpr char kMembers[][7] = {"600000", "600036", "000001"};

class PortfolioJourney : public SpecialJourney {
protected:
    // On the portfolio page, through its dialog.
    void AddMember(const QString& portfolio, const QString& code, const QString& picture = {})
    {
        const WhenShown dialog("新增组合或添加成份股", [=](QWidget& window) {
            Type("portfolioCode", portfolio, &window);
            if (Get<QLineEdit>("name", &window).text().isEmpty()) {
                Type("name", "我的组合", &window);
                Type("shortName", "组合", &window);
            }
            Type("code", code, &window);
            ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("securityName", &window).text().isEmpty(); }));
            if (!picture.isEmpty())
                Screenshot(window, picture);
            Answer("你确认要添加成份股");
            Click("ok", &window);
        });
        Click("add");
        Idle();
    }

    void MakePortfolio()
    {
        OpenPage(PageId::CustomPortfolio, "自定义组合单");
        Idle();
        for (const char* code : kMembers)
            AddMember("ZH1", code, code == kMembers[1] ? "portfolio_edit" : "");
        Screenshot(*Page().window(), "custom_portfolio");
        ASSERT_EQ(Get<CQueryListCtrl>("members").RowCount(), 3);
    }

    void OpenOrders()
    {
        OpenPage(PageId::PortfolioOrder, "自定义组合单买卖");
        Idle();
    }

    static CQueryListCtrl& Lines() { return Get<CQueryListCtrl>("lines"); }

    // The portfolio's three lines, prepared for 300 shares in all.
    void PrepareLines()
    {
        Start();
        MakePortfolio();
        OpenOrders();
        Type("total", "300");
        Click("confirm");
        Idle();
        ASSERT_EQ(Lines().RowCount(), 3);
    }

    // The second account, with a portfolio of its own, logged in beside the first and current.
    void AddSecondAccount()
    {
        ASSERT_TRUE(CPortfolioFile(PortfolioFilePath(kSecondAccount))
                        .AddPortfolio({.code = "ZH2", .name = "第二组合", .shortName = "二", .date = "20260101"},
                                      {.code = "600019", .name = "宝钢股份", .holderCode = "A200000001"}));
        LogInThroughTheTitleBar(kSecondAccount);
    }

    static QStringList Codes(const QString& account)
    {
        QStringList codes;
        for (const portfolio_record& portfolio : CPortfolioFile(PortfolioFilePath(account)).Portfolios())
            codes << portfolio.code;
        return codes;
    }
};

// What is typed is what the file keeps: each field stops at the file's width, and the confirmation names what is
// stored.
TEST_F(PortfolioJourney, AFieldStopsAtTheFilesWidthAndTheConfirmationNamesWhatIsStored)
{
    Start();
    OpenPage(PageId::CustomPortfolio, "自定义组合单");
    Idle();
    const WhenShown dialog("新增组合或添加成份股", [](QWidget& window) {
        for (const auto& [field, typed, kept] : {std::tuple{"portfolioCode", "ZUHE12345678", "ZUHE1234"},
                                                 {"name", "ZUHEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "ZUHEAAAA"},
                                                 {"shortName", "我的组合一号", "我的组合"}}) {
            Type(field, typed, &window);
            EXPECT_EQ(Get<QLineEdit>(field, &window).text(), kept);
        }
        Type("code", "600000", &window);
        ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("securityName", &window).text().isEmpty(); }));
        Answer("你确认要添加成份股浦发银行(600000)到组合ZUHEAAAA中吗?");
        Click("ok", &window);
    });
    Click("add");
    Idle();
    const std::optional<portfolio_record> stored =
        CPortfolioFile(PortfolioFilePath(CurrentSession().account)).Find("ZUHE1234");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "ZUHEAAAA");
    EXPECT_EQ(stored->shortName, "我的组合");
}

// A member's quantity goes out without a bond's unit: no bond or repo gets into a portfolio, whichever way its code
// is entered.
TEST_F(PortfolioJourney, ABondOrRepoCodeIsRefusedOnEveryWayIn)
{
    Start();
    OpenPage(PageId::CustomPortfolio, "自定义组合单");
    Idle();
    enum class Way { Typed, Enter, Ok };
    for (const auto& [autoConfirm, code, way] : {std::tuple{true, "110036", Way::Typed},
                                                 {false, "110036", Way::Enter},
                                                 {false, "110036", Way::Ok},
                                                 {false, "201001", Way::Ok},
                                                 {false, "010107", Way::Enter}}) {
        g_tradeSettings.autoConfirmCode = autoConfirm;
        const WhenShown dialog("新增组合或添加成份股", [&](QWidget& window) {
            Type("portfolioCode", "ZH1", &window);
            Type("name", "我的组合", &window);
            Type("shortName", "组合", &window);
            Answer("债券存在单位换算问题,请不要添加债券代码到自定义组合中.");
            Type("code", code, &window);
            if (way == Way::Enter)
                Press(Qt::Key_Return);
            else if (way == Way::Ok)
                Click("ok", &window);
            EXPECT_TRUE(AllAnswered()) << code;
            EXPECT_TRUE(Get<QLineEdit>("code", &window).hasFocus()) << code;
            Click("cancel", &window);
        });
        Click("add");
        Idle();
    }
    EXPECT_TRUE(Codes(CurrentSession().account).isEmpty());
}

TEST_F(PortfolioJourney, EqualAmountsGoOutAtEachMembersOwnPriceWithItsOwnResult)
{
    Start();
    MakePortfolio();
    OpenOrders();
    Choose("strategy", "等额委托");
    Type("total", "100000");
    Click("confirm");
    Idle();
    ASSERT_THAT(Column("lines", 1), ElementsAre("600000", "600036", "000001"));
    const QStringList prices = Column("lines", 4);
    const QStringList quantities = Column("lines", 3);
    EXPECT_THAT(Column("lines", 5), ElementsAre("33333.333", "33333.333", "33333.333"));
    EXPECT_THAT(Column("lines", 7), ElementsAre("33", "33", "33"));
    Screenshot(*Page().window(), "portfolio_order");

    Centre().Spoil(Mishap::Refusal, Centre().CodeOf(StructId::Order), 1, 1);
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Click("confirm");
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036", "000001"));
    EXPECT_EQ(Sent(F::Quantity), quantities);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(Sent(F::Price)[line].toDouble(), prices[line].toDouble()) << line;
    auto& results = Get<CQueryListCtrl>("results");
    ASSERT_EQ(results.RowCount(), 3);
    // Each result names the order it stands for.
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(results.GetCellText(line, 1), Sent(F::Code)[line]);
        EXPECT_EQ(results.GetCellText(line, 2).toDouble(), prices[line].toDouble());
        EXPECT_EQ(results.GetCellText(line, 3), quantities[line]);
    }
    EXPECT_THAT(results.GetCellText(0, 5).toStdString(), HasSubstr("A100000001进行交易成功"));
    EXPECT_THAT(results.GetCellText(1, 5).toStdString(), HasSubstr(practice::TradingCentre::kMishapText));
    EXPECT_THAT(results.GetCellText(2, 5).toStdString(), HasSubstr("0100000001进行交易成功"));
    Screenshot(*results.window(), "portfolio_results");
    EXPECT_FALSE(g_batchRunning);
    EXPECT_EQ(Lines().RowCount(), 0); // ready for the next

    // Enter twice prepares once.
    Get<QLineEdit>("total").setFocus();
    Type("total", "100000");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::Quote).size(), 6u);
}

// The price goes out with the security's decimals, so the list takes no more than those: what it shows is what is sent.
TEST_F(PortfolioJourney, AnEditedPriceTakesTheSecuritysDecimalsAndGoesOutAsShown)
{
    ASSERT_NO_FATAL_FAILURE(PrepareLines());
    const QRect cell = Lines().visualRect(Lines().model()->index(0, 4));
    ShowAndActivate(*Page().window());
    QTest::mouseClick(Lines().viewport(), Qt::LeftButton, {}, cell.center());
    TypeKeys("10.005");
    Answer("委托价格: 请输入一个数字。");
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Get<QLineEdit>("cellEdit").selectedText(), "10.005");
    TypeKeys("10.01");
    Press(Qt::Key_Return);
    Idle();
    EXPECT_EQ(Lines().GetCellText(0, 4), "10.01");
    EXPECT_EQ(Lines().GetCellText(0, 5), "1001.000");

    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Click("confirm");
    Idle();
    ASSERT_EQ(Sent(F::Price).size(), 3);
    EXPECT_EQ(Sent(F::Price)[0], "10.01");
}

TEST_F(PortfolioJourney, ASilentQuoteCostsTheLineAndGivesNoPriceToAnotherMember)
{
    Start();
    MakePortfolio();
    OpenOrders();
    Type("total", "300");
    const size_t before = Centre().Requests(StructId::Quote).size();
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::Quote), 1, 1);
    Click("confirm");
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::Quote).size() == before + 2; }));
    Clock::Advance(g_tradeSettings.answerTimeout);
    AnswerAllOthers(Button::Ok);
    Idle();
    EXPECT_THAT(Column("lines", 3), ElementsAre("100", "100", "100"));
    const QStringList prices = Column("lines", 4);
    EXPECT_FALSE(prices[0].isEmpty());
    EXPECT_TRUE(prices[1].isEmpty());
    EXPECT_TRUE(prices[2].isEmpty());

    // The silence cost the line, and the last quote was never asked.
    ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Click("confirm");
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000"));
    auto& results = Get<CQueryListCtrl>("results");
    ASSERT_EQ(results.RowCount(), 3);
    EXPECT_EQ(results.GetCellText(1, 5), "委托数量,委托价格为0,委托单无效!");
    EXPECT_EQ(results.GetCellText(2, 5), "委托数量,委托价格为0,委托单无效!");
    EXPECT_FALSE(g_batchRunning);
}

TEST_F(PortfolioJourney, EqualQuantitiesAreWholeLotsAndTooSmallATotalIsRefused)
{
    Start();
    MakePortfolio();
    OpenOrders();
    Type("total", "250");
    Answer("委托数量必须是300的整数倍!");
    Click("confirm");
    Idle();
    EXPECT_EQ(Lines().RowCount(), 0);
    // A text that is no whole number is named as invalid; an amount takes cents at most.
    for (const auto& [strategy, typed, refusal] : {std::tuple{"等量委托", "12.5", "输入的交易数量无效!"},
                                                   {"等量委托", "1e3", "输入的交易数量无效!"},
                                                   {"等额委托", "100000.005", "输入的委托金额无效!"}}) {
        Choose("strategy", strategy);
        Type("total", typed);
        Answer(refusal);
        Click("confirm");
        Idle();
        EXPECT_EQ(Lines().RowCount(), 0) << typed;
    }
    // A total takes nine digits, as every quantity does: a tenth could make each member's share wrap.
    Choose("strategy", "等量委托");
    Type("total", "99999999999");
    EXPECT_EQ(Get<QLineEdit>("total").text(), "999999999");
    Click("confirm");
    Idle();
    EXPECT_THAT(Column("lines", 3), ElementsAre("333333300", "333333300", "333333300"));
    Answer("您确认要重置数据吗?");
    Click("reset");
    Idle();
    Type("total", "1000");
    Click("confirm");
    Idle();
    EXPECT_THAT(Column("lines", 3), ElementsAre("300", "300", "300"));
}

} // namespace

TEST_F(PortfolioJourney, ResetStartsOverFromTheFirstOfEveryChoice)
{
    Start();
    MakePortfolio();
    OpenOrders();
    Choose("operation", "卖出平仓");
    Choose("priceLevel", "二档价");
    Choose("strategy", "等额委托");
    Type("total", "100000");
    Click("confirm");
    Idle();
    ASSERT_EQ(Lines().RowCount(), 3);

    Answer("您确认要重置数据吗?");
    Click("reset");
    Idle();
    EXPECT_EQ(Lines().RowCount(), 0);
    for (const char* combo : {"holder", "operation", "portfolio", "priceLevel", "strategy"})
        EXPECT_EQ(Get<QComboBox>(combo).currentIndex(), 0) << combo;
    EXPECT_EQ(Get<QLabel>("totalLabel").text(), "委托数量:");
    EXPECT_TRUE(Get<QLineEdit>("total").isEnabled());
}

TEST_F(PortfolioJourney, ALineLostWithinTheSendingSendsNoMoreAndPreparesAfresh)
{
    ASSERT_NO_FATAL_FAILURE(PrepareLines());

    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::Order), 1, 1);
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    AnswerAllOthers(Button::Ok);
    Click("confirm");
    ASSERT_TRUE(Prompted("另有1笔委托没有发送,请查询当日委托!"));
    Idle();
    EXPECT_THAT(Sent(F::Code), ElementsAre("600000", "600036"));
    auto& results = Get<CQueryListCtrl>("results");
    ASSERT_EQ(results.RowCount(), 2);
    EXPECT_THAT(results.GetCellText(0, 5).toStdString(), HasSubstr("进行交易成功"));
    EXPECT_EQ(results.GetCellText(1, 5), "委托请求没有得到应答,请查询当日委托!");
    EXPECT_FALSE(g_batchRunning);
    EXPECT_TRUE(CurrentSession().positionsChanged);

    // Nothing that went out goes again: the next 确认 asks the quotes afresh.
    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
    Settle();
    const size_t quotes = Centre().Requests(StructId::Quote).size();
    Type("total", "300");
    Click("confirm");
    Idle();
    EXPECT_EQ(Centre().Requests(StructId::Quote).size(), quotes + 3);
    EXPECT_EQ(Sent(F::Code).size(), 2);
}

TEST_F(PortfolioJourney, ADeletedPortfolioOrMemberLeavesTheOtherRowsAsTheyWere)
{
    Start();
    CPortfolioFile file(PortfolioFilePath(CurrentSession().account));
    for (const char* code : {"ZH1", "ZH2", "ZH3"})
        ASSERT_TRUE(file.AddPortfolio({.code = code, .name = "组合", .shortName = "组", .date = "20260101"},
                                      {.code = "600000", .name = "浦发银行", .holderCode = "A100000001"}));
    for (const char* code : {"600036", "000001"})
        ASSERT_TRUE(file.AddMember(1, {.code = code, .name = "成份", .holderCode = "A100000001"}));
    OpenPage(PageId::CustomPortfolio, "自定义组合单");
    Idle();
    auto& portfolios = Get<CQueryListCtrl>("portfolios");
    ASSERT_EQ(portfolios.RowCount(), 3);

    portfolios.selectRow(1);
    Answer("确认删除该组合吗?");
    Click("deletePortfolio");
    Idle();
    EXPECT_THAT(Column("portfolios", 0), ElementsAre("1", "3"));
    EXPECT_THAT(Column("portfolios", 1), ElementsAre("ZH1", "ZH3"));

    portfolios.selectRow(0);
    portfolios.setFocus();
    Press(Qt::Key_Return);
    Idle();
    ASSERT_THAT(Column("members", 1), ElementsAre("600000", "600036", "000001"));
    Get<CQueryListCtrl>("members").selectRow(1);
    Click("deleteMember");
    Idle();
    EXPECT_THAT(Column("members", 0), ElementsAre("1", "3"));
    EXPECT_THAT(Column("members", 1), ElementsAre("600000", "000001"));
    EXPECT_EQ(file.Members(1).size(), 2u);
    EXPECT_EQ(file.Portfolios().size(), 2u);
}

TEST_F(PortfolioJourney, ResultsClosedWithCancelStopTheRestAndTheHoldingsAreFetchedAgain)
{
    Start();
    MakePortfolio();
    OpenOrders();
    const auto prepare = [this] {
        Type("total", "300");
        Click("confirm");
        Idle();
        ASSERT_EQ(Lines().RowCount(), 3);
    };
    prepare();
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Click("confirm");
    Idle();
    auto& results = Get<CQueryListCtrl>("results");
    ASSERT_EQ(results.RowCount(), 3);
    results.window()->close();

    // 取消 as soon as the first result shows.
    prepare();
    CurrentSession().positionsChanged = false;
    const QMetaObject::Connection cancel =
        QObject::connect(results.model(), &QAbstractItemModel::modelReset, &results, [&] {
            if (results.RowCount() == 1)
                QMetaObject::invokeMethod(results.window(), "reject");
        });
    Answer("您确认按列表中设定的价格跟数量买入这些股票吗?");
    Click("confirm");
    Idle();
    QObject::disconnect(cancel);
    EXPECT_EQ(Sent(F::Code).size(), 4);
    EXPECT_FALSE(g_batchRunning);
    EXPECT_TRUE(CurrentSession().positionsChanged);
    EXPECT_TRUE(Get<QComboBox>("strategy").isEnabled());
}

TEST_F(PortfolioJourney, AfterAnAccountSwitchThePagesShowAndChangeTheNewAccountsPortfolios)
{
    Start();
    MakePortfolio();
    AddSecondAccount();
    // The list that the user sees is the one that a deletion changes.
    ASSERT_THAT(Column("portfolios", 1), ElementsAre("ZH2"));
    Get<CQueryListCtrl>("portfolios").selectRow(0);
    Answer("确认删除该组合吗?");
    Click("deletePortfolio");
    Idle();
    EXPECT_TRUE(Codes(kSecondAccount).isEmpty());
    EXPECT_THAT(Codes(kFirstAccount), ElementsAre("ZH1"));
    ChooseAccount(kFirstAccount);
    EXPECT_THAT(Column("portfolios", 1), ElementsAre("ZH1"));

    // The order page lists the members of the portfolio that its combo names.
    ASSERT_TRUE(CPortfolioFile(PortfolioFilePath(kSecondAccount))
                    .AddPortfolio({.code = "ZH3", .name = "第三组合", .shortName = "三", .date = "20260101"},
                                  {.code = "600019", .name = "宝钢股份", .holderCode = "A200000001"}));
    OpenOrders();
    ASSERT_EQ(Get<QComboBox>("portfolio").currentText(), "ZH1");
    ChooseAccount(kSecondAccount);
    EXPECT_EQ(Get<QComboBox>("portfolio").currentText(), "ZH3");
    Type("total", "100");
    Click("confirm");
    Idle();
    EXPECT_THAT(Column("lines", 1), ElementsAre("600019"));
}

TEST_F(PortfolioJourney, ADeletionThatTheFileDoesNotTakeIsToldAndTheListsShowTheFile)
{
    Start();
    MakePortfolio();
    {
        const FullDisk full;
        Get<CQueryListCtrl>("members").selectRow(1);
        Answer("写入自定义组合文件失败!");
        Click("deleteMember");
        Idle();
        EXPECT_THAT(Column("members", 1), ElementsAre("600000", "600036", "000001"));

        Get<CQueryListCtrl>("portfolios").selectRow(0);
        Answer("确认删除该组合吗?");
        Answer("写入自定义组合文件失败!");
        Click("deletePortfolio");
        Idle();
        EXPECT_THAT(Column("portfolios", 1), ElementsAre("ZH1"));
    }
    EXPECT_THAT(Codes(kFirstAccount), ElementsAre("ZH1"));
    EXPECT_EQ(CPortfolioFile(PortfolioFilePath(kFirstAccount)).Members(1).size(), 3u);
}

// Each deletion of the portfolio page waits for a folder that another program holds a moment: the events of the wait
// may delete the page, and the file takes the deletion all the same.
TEST_F(PortfolioJourney, ADeletionIsWrittenWhateverBecomesOfThePageDuringTheWaitForTheFolder)
{
    Start();
    MakePortfolio();
    const QString account = CurrentSession().account;
    CPortfolioFile file(PortfolioFilePath(account));
    ASSERT_TRUE(file.AddPortfolio({.code = "ZH2", .name = "组合", .shortName = "组", .date = "20260101"},
                                  {.code = "600000", .name = "浦发银行", .holderCode = "A100000001"}));
    const struct {
        const char* button;
        const char* question;
        QStringList portfolios;
        size_t members;
    } cases[] = {{"deleteMember", nullptr, {"ZH1", "ZH2"}, 2},
                 {"deletePortfolio", "确认删除该组合吗?", {"ZH2"}, 1},
                 {"deleteAll", "数据清除后将不可恢复,确认清除吗?", {}, 0}};
    for (const auto& [button, question, portfolios, members] : cases) {
        SCOPED_TRACE(button);
        OpenPage(PageId::CustomPortfolio, "自定义组合单");
        Idle();
        const QPointer page(&Page());
        auto& list = Get<CQueryListCtrl>("portfolios", page);
        list.selectRow(0);
        ShowAndActivate(*page->window());
        list.setFocus();
        Press(Qt::Key_Return);
        Idle();
        Get<CQueryListCtrl>("members", page).selectRow(0);
        if (question)
            Answer(question);
        {
            HeldFolder held(QFileInfo(PortfolioFilePath(account)).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { delete page.data(); });
            Click(button, page);
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_FALSE(page);
        EXPECT_TRUE(AllAnswered()) << Prompts();
        EXPECT_EQ(Codes(account), portfolios);
        const std::vector<portfolio_record> left = file.Portfolios();
        EXPECT_EQ(left.empty() ? 0 : file.Members(left.front().section).size(), members);
    }
}
